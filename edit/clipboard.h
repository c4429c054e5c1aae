// The system clipboard as plain text: the edit control's copy and paste, and
// the table's copying of cells.
#pragma once

#include "edit_state.h"

#include <windows.h>

// Replaces the clipboard's contents by `length` bytes of text as CF_TEXT, or
// `length` UTF-16 code units as CF_UNICODETEXT, the clipboard opened for
// `owner`; the system offers the other form from it. False when there is no
// memory for the text or the clipboard cannot be opened (the clipboard is then
// left as it was), or when the system refuses the text after emptying the
// clipboard.
bool PlaceTextOnClipboard(HWND owner, const char* text, size_t length);
bool PlaceTextOnClipboard(HWND owner, const WCHAR* text, size_t length);

// Replaces the clipboard's contents by the zero-terminated text, for the
// window that has the focus.
void PutTextOnClipboard(const char* text);
void PutTextOnClipboard(const WCHAR* text);

// The clipboard's text, at most MaxPasteText characters, into `out` (room for
// MaxPasteText + 1); empty when there is no text or the clipboard is busy.
// The wide form reads CF_UNICODETEXT as code points, a surrogate pair as one.
void ReadPasteText(char* out);
void ReadPasteText(char32_t* out);
