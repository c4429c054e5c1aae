// Finding a table's state from its window.
#pragma once

#include "state.h"

// The state of a table window, or null before WM_NCCREATE and after WM_NCDESTROY.
// A one-entry cache spares the window-word read for the table that received
// the last message.
TableState* LookUpTable(HWND window);
void RememberTable(HWND window, TableState* table);
void ForgetTable(HWND window);

// Whether the window still is the table with this state. The parent may
// destroy a table while it handles a notification; the state is freed then
// and must not be touched again. Only the address is compared.
inline bool TableStillExists(HWND window, const TableState* table)
{
    return LookUpTable(window) == table;
}
