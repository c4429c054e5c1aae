// Table messages that shape the table and move its current cell, and the
// WM_USER queries.
#pragma once

#include "cell_text.h"
#include "state.h"
#include "../frame/control_record.h"

LRESULT SetRowCount(TableState* table, int count);
LRESULT AddRows(TableState* table, int delta);
LRESULT SetColumnCount(TableState* table, unsigned count);
LRESULT SetColumnWidth(TableState* table, unsigned column, int width);
LRESULT GetColumnWidth(TableState* table, unsigned column);
LRESULT SetColumnWidthChars(TableState* table, unsigned column, int characters);
LRESULT SetColumnCapacity(TableState* table, unsigned capacity);
LRESULT SetCurrentRow(TableState* table, int row);
LRESULT SetCurrentColumn(TableState* table, int column);
LRESULT SetTopRow(TableState* table, int row);
LRESULT HideCurrentRow(TableState* table);
LRESULT GetCellRect(TableState* table, CellGeometry* geometry);
// Where a cell lies in the client area: the rectangle TBM_GETCELLRECT gives
// for a cell in view, between the column lines left and right of it (x = 1
// for the left column). A cell out of view lies where the same arithmetic
// puts it: left of leftColumn at negative x, above topRow at negative y.
RECT CellClientRect(const TableState* table, int row, int column);
// The width of a text (a null one is empty) in the table's font.
LRESULT GetTextWidth(TableState* table, const TextSpan& text);
LRESULT AttachHeading(TableState* table, WPARAM kind, HWND heading);
LRESULT AnswerQuery(TableState* table, WPARAM query);

// A layout function setting the widths of many columns. While it lives,
// TBM_SETCOLWIDTH for its table stores each width at once, so the parent's
// queries answer the new width inside its handlers, but leaves invalidating
// the table and its column heading to the function, which repaints them once
// when all widths are in (TB_RedrawTable). The record stays alive meanwhile.
class ManyWidths {
public:
    explicit ManyWidths(TableState* table);
    ~ManyWidths();
    ManyWidths(const ManyWidths&) = delete;
    ManyWidths& operator=(const ManyWidths&) = delete;

private:
    RunningHandler<TableState> running_;
    TableState* outer_;
};
