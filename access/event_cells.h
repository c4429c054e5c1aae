// The child ids of the cells that events name: each event about a cell
// takes a new negative id, bound to the table's window and the cell's row
// and column, and the last ones are kept so that a client that reads the
// event later still finds the cell it was raised for.
#pragma once

#include <windows.h>

LONG EventIdForCell(HWND table, int row, int column);
// The cell an id names on that table; false when the id is unknown or too old.
bool EventCell(HWND table, LONG id, int* row, int* column);
