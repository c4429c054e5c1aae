// Movement of the current cell and of the view, shared by the keyboard, the
// scroll bars and the mouse. Movement only changes the state and repaints;
// the paint step reports the changes.
#pragma once

#include "state.h"

// action is a scroll-bar request code (SB_LINEUP...SB_THUMBTRACK); others
// move nothing. With moveCurrent 1 the current row or column moves and the
// view follows it; with 0 the view moves and the current cell stays.
// position is the thumb position of SB_THUMBPOSITION and SB_THUMBTRACK.
// A parent that destroys the table while it handles TBN_PASTSTART or
// TBN_PASTEND ends the move there: nothing touches the freed state again.
void ScrollRows(TableState* table, int action, int position, int moveCurrent);
void ScrollColumns(TableState* table, int action, int position, int moveCurrent);

// WM_VSCROLL and WM_HSCROLL: request code in the low word, thumb position in
// the high word.
LRESULT OnVerticalScroll(TableState* table, WPARAM request);
LRESULT OnHorizontalScroll(TableState* table, WPARAM request);
