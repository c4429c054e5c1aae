// Finding a table's state from its window.
#pragma once

#include "state.h"

// The state of a table window, or null before WM_NCCREATE and after WM_NCDESTROY.
// A one-entry cache spares the window-word read for the table that received
// the last message.
TableState* LookUpTable(HWND window);
void RememberTable(HWND window, TableState* table);
void ForgetTable(HWND window);
