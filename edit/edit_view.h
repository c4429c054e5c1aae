// What the edit shows: measuring its text, the caret, the hit test and painting.
#pragma once

#include <windows.h>
#include "edit_state.h"

// Reads tmHeight and tmAveCharWidth of the edit's font into the record.
void MeasureEditFont(EditState* edit);

// x of the caret position `count` characters into the text.
int TextPrefixX(EditState* edit, int count);

// Places the system caret after the first `caret` characters of the text.
void PlaceEditCaret(EditState* edit);

// The caret position nearest to x; `avgCharWidth` 0 shows "equal 0000" and gives 0.
int EditHitTest(EditState* edit, int x);

// Draws the whole edit at once, the prompt gray in blank positions and the
// selection highlighted; the edit's own WM_PAINT.
void PaintEdit(EditState* edit);
