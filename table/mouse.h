// Mouse input of the table: hit tests, clicks, drag selection with
// autoscroll, and the tracking mode that reports the cell under the pointer.
#pragma once

#include "state.h"

// The cell under a client point into column and row, -1 and -1 when none.
// Records the hit data; the current cell stays. Gives -1 for no cell, 0 for
// the painted current cell, 1 for any other cell.
int CellFromClientPoint(TableState* table, int x, int y, int* column, int* row);

// Makes the cell under a client point current and records the hit data.
// Gives -1 for no cell (the current cell stays), 0 when the cell is the
// painted current cell, 1 when another cell is now current.
int SelectCellAtPoint(TableState* table, int x, int y);

// The cell under a screen point, -1 and -1 when none; the hit data stay.
void CellFromScreenPoint(TableState* table, int x, int y, int* column, int* row);

// A message for the window waits in this thread's queue; nothing is removed.
bool IsMessageWaiting(HWND window);

LRESULT OnMouseMove(TableState* table, WPARAM buttons, LPARAM point);
// Shift in keys extends the selected range to the cell clicked.
LRESULT OnLeftButtonDown(TableState* table, WPARAM keys, LPARAM point);
LRESULT OnLeftDoubleClick(TableState* table, LPARAM point);
LRESULT OnRightButtonDown(TableState* table, LPARAM point);
// Left or right release: ends tracking with TBN_TRACK, else reports code.
LRESULT OnButtonUp(TableState* table, int code, LPARAM point);
LRESULT OnTrackTimer(TableState* table);
