// The mouse wheel, vertical and horizontal.
#pragma once

#include "state.h"

// WM_MOUSEWHEEL: scrolls the rows by the system's lines per notch, or a page
// a notch, through the vertical bar's requests. With Ctrl or Shift held the
// turn goes on to the parent as before.
LRESULT OnMouseWheel(TableState* table, WPARAM wParam, LPARAM lParam);

// WM_MOUSEHWHEEL: scrolls the columns one a notch through the horizontal
// bar's requests; with Ctrl or Shift held the turn goes on to the parent.
LRESULT OnMouseTilt(TableState* table, WPARAM wParam, LPARAM lParam);
