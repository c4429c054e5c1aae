// In-cell editing: the table's edit child and its reports to the table.
#pragma once

#include "../table/state.h"

// The style of the edit child a table makes for itself: a child that wants
// Return and Tab.
constexpr DWORD DefaultEditStyle = WS_CHILD | TES_WANTRETURN | TES_WANTTAB;

// Creates a hidden edit child of the table, id 123, at (1, 1), 10 by 10;
// null when the class does not exist.
HWND CreateEditChild(TableState* table, const char* className, DWORD style);

// The table's WM_COMMAND from one of its children: the edit child's reports
// become TBN_EDIT notifications, any other child's TBN_COMMAND.
LRESULT OnChildCommand(TableState* table, WPARAM wParam);

// A table being destroyed ends its running edit, so that the parent hears
// TBN_EDITEND with the text, as for any other loss of the focus.
void EndEditOfDestroyedTable(TableState* table);

// Keeps the table's painting off its edit child while the edit is shown: the
// table does not clip its children, and a repaint of the table alone would
// draw over the edit.
void ClipOutEditChild(TableState* table, HDC dc);
