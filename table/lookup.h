// Finding a table's state from its window, and whether it is still alive.
#pragma once

#include "state.h"
#include "../frame/control_record.h"

// The state of a table window, or null before WM_NCCREATE and after WM_NCDESTROY.
// A one-entry cache spares the window-word read for the table that received
// the last message.
TableState* LookUpTable(HWND window);
void RememberTable(HWND window, TableState* table);
void ForgetTable(HWND window);
// Whether the one-entry lookup holds the window: then it is known to carry a
// table's state without a window word being read.
bool TableInLookup(HWND window);

// Whether the parent destroyed the table while a handler waited for one of
// its notifications. The state stays readable until that handler returns;
// nothing more is sent or drawn for the table then.
inline bool TableDead(TableState* table)
{
    return RecordDead(table);
}

// Whether a window belongs to this process: the records behind the window
// words of another process's controls are not in this address space.
bool WindowOfThisProcess(HWND window);

// The state of a window handed to an exported function, or null when it is
// not a live table of this process (0, a destroyed window, a heading, even
// one styled as a table, or another class): the window words of other
// windows mean something else.
TableState* TableOfWindow(HWND window);
