// Many columns: the layout functions over a table of 32,000 columns against
// the same number of cells in one column, and what finding a column's edges
// costs near the left and at the far end.
#pragma once

#include <windows.h>
#include <vector>

constexpr int ManyColumns = 32000;

// Milliseconds of each run, the calls' paints included: TB_BestFit over 1 row
// by ManyColumns and over ManyColumns rows by 1 column; TB_SetupTable with
// ManyColumns widths on the wide table, against what it cannot go below:
// ManyColumns messages that only read a width, and one full repaint.
// Microseconds of one TBM_GETCELLRECT at column 1 and at the last column,
// the left column being 0.
struct ColumnFigures {
    std::vector<double> bestFitWide, bestFitTall, setup, setupFloor, rectNear, rectFar;
    long setupPaints = 0;  // WM_PAINTs the wide table received for the last TB_SetupTable
};
ColumnFigures MeasureColumns(HWND frame, int runs);

// The frame's answers to the wide and the tall table; false for other windows.
bool AnswerShapedTable(UINT message, WPARAM wParam, LPARAM lParam);
