// The edit control's use of the system clipboard, as plain text.
#pragma once

#include "edit_state.h"

// Replaces the clipboard's contents by the zero-terminated text.
void PutTextOnClipboard(const char* text);

// The clipboard's text, at most MaxPasteText characters, into `out` (room for
// MaxPasteText + 1); empty when there is no text or the clipboard is busy.
void ReadPasteText(char* out);
