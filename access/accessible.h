// What a screen reader sees of the controls: the accessible objects that a
// table and its headings give for WM_GETOBJECT, the edit's, and the events
// raised when the current cell moves, the selected range changes, the table
// scrolls or an edit ends.
// This layer sits above the controls: they reach it only through the
// handlers it registers with them.
//
// The table is a table whose children are its rows (child ids 1..rowCount);
// a row's children are its cells (1..columnCount). The column heading is a
// row of column headers (1..columnCount), the row heading a column of row
// headers (1..rowCount). Objects are made when a client asks for them and
// hold only the window and the row and column they stand for: each call
// looks the window's record up again, so an object kept past its window's
// end answers CO_E_OBJNOTCONNECTED.
//
// Events about a cell name it on the table's window, OBJID_CLIENT, with a
// negative child id that the table's object resolves to that cell through
// get_accChild: the id stays bound to the cell it was raised for, whatever
// moves afterwards, for the last 256 events.
#pragma once

#include "../table/state.h"

// Registers with tables, headings and edit controls the answers to their
// WM_GETOBJECT and the events below; called once at library start-up.
// For WM_GETOBJECT a control gives its own object for OBJID_CLIENT and the
// default window procedure's answer for anything else; the edit child reads
// as a standard edit field whose text is the value.
void ConnectReaders();

// Raised only once a client has asked for an object in this process. A
// client listening in the process may call back into the table while the
// event is raised; each gives whether the table is still alive afterwards.
// Focus (when the table has it) and, with the selection off, selection.
bool RaiseCurrentCellEvents(TableState* table);
// With the selection on: the cell a range of one cell is, the cells that
// joined and left a range that changed by a few, or a change within the
// table for more.
bool RaiseRangeEvents(TableState* table, const CellRange& before, const CellRange& after);
bool RaiseScrollEvent(TableState* table);
bool RaiseEditEndEvents(TableState* table, int row, int column);  // the cell's name changed, focus back
