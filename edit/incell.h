// In-cell editing: the table's edit child and its reports to the table.
#pragma once

#include "../table/state.h"

// The style of the edit child a table makes for itself: a child that wants
// Return and Tab.
constexpr DWORD DefaultEditStyle = WS_CHILD | TES_WANTRETURN | TES_WANTTAB;

// Creates the table's own hidden edit child, id 123, at (1, 1), 10 by 10:
// VOR_Edit, or VOR_EditW for a Unicode table; null when that fails.
HWND CreateOwnEditChild(TableState* table);

// After the table's format changed (its running edit ended before): the
// table's own edit of the other form is replaced by the one of this form, as
// TB_SetEditClassEx replaces it, with the same style. An edit of another
// class stays.
void MatchEditToFormat(TableState* table);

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
