// Table messages that shape the table and move its current cell, and the
// WM_USER queries.
#pragma once

#include "state.h"

// Setters change the counts, widths or positions in TableState, then refresh what depends on them;
// several refuse out-of-range input by returning the value still in force.
LRESULT SetRowCount(TableState* table, int count);
LRESULT AddRows(TableState* table, int delta);
LRESULT SetColumnCount(TableState* table, unsigned count);
LRESULT SetColumnWidth(TableState* table, unsigned column, int width);
LRESULT GetColumnWidth(TableState* table, unsigned column);
LRESULT SetColumnWidthChars(TableState* table, unsigned column, int characters);
// Success resets each width to the default, so set widths afterwards.
LRESULT SetColumnCapacity(TableState* table, unsigned capacity);
LRESULT SetCurrentRow(TableState* table, int row);
// With rowSelect on, moves and returns leftColumn, not currentColumn.
LRESULT SetCurrentColumn(TableState* table, int column);
LRESULT SetTopRow(TableState* table, int row);
LRESULT HideCurrentRow(TableState* table);
// The caller fills in row and column first; the result is 0 even on success.
LRESULT GetCellRect(TableState* table, CellGeometry* geometry);
LRESULT GetTextWidth(TableState* table, const char* text);
LRESULT AttachHeading(TableState* table, WPARAM kind, HWND heading);
LRESULT AnswerQuery(TableState* table, WPARAM query);
