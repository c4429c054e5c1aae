// What the edit shows: measuring its text, the caret, the hit test and painting.
// For both forms of the edit record (EditState, WideEditState).
#pragma once

#include <windows.h>
#include "edit_state.h"

// Reads tmHeight and tmAveCharWidth of the edit's font into the record.
template <typename Char>
void MeasureEditFont(EditRecord<Char>* edit);

// x of the caret position `count` characters into the text.
template <typename Char>
int TextPrefixX(EditRecord<Char>* edit, int count);

// Places the system caret after the first `caret` characters of the text.
template <typename Char>
void PlaceEditCaret(EditRecord<Char>* edit);

// The caret position nearest to x; `avgCharWidth` 0 shows "equal 0000" and gives 0.
template <typename Char>
int EditHitTest(EditRecord<Char>* edit, int x);

// Draws the whole edit at once, the prompt gray in blank positions and the
// selection highlighted; the edit's own WM_PAINT.
template <typename Char>
void PaintEdit(EditRecord<Char>* edit);
