// Counting and numbering the cells of a range.
#include "range_cells.h"

#include <algorithm>

long long CellCount(const CellRange& range)
{
    if (range.empty() || range.lastRow < range.firstRow || range.lastColumn < range.firstColumn)
        return 0;
    // Both ends belong to the range, hence the + 1: rows 2..4 by columns 1..3 make 3 * 3 = 9. Each
    // side is widened first, so neither step overflows an int.
    return ((long long)range.lastRow - range.firstRow + 1) * ((long long)range.lastColumn - range.firstColumn + 1);
}

CellRange Within(const CellRange& range, int rowCount, int columnCount)
{
    // The order is first column, first row, last column, last row. A count of 0 makes the last
    // index -1, which Overlap turns into {}.
    return Overlap(range, {0, 0, columnCount - 1, rowCount - 1});
}

CellRange Overlap(const CellRange& a, const CellRange& b)
{
    if (a.empty() || b.empty())
        return {};
    CellRange both = {std::max(a.firstColumn, b.firstColumn), std::max(a.firstRow, b.firstRow),
                      std::min(a.lastColumn, b.lastColumn), std::min(a.lastRow, b.lastRow)};
    if (both.firstRow > both.lastRow || both.firstColumn > both.lastColumn)
        return {};
    return both;
}

long long CellsChanged(const CellRange& before, const CellRange& after)
{
    return CellCount(before) + CellCount(after) - 2 * CellCount(Overlap(before, after));
}

CellPlace CellAt(const CellRange& range, long long ordinal)
{
    long long width = (long long)range.lastColumn - range.firstColumn + 1;
    // The range must hold a cell, or width may be 0. From row 2, column 1, width 3, ordinal 4
    // gives row 3, column 2.
    return {int(range.firstRow + ordinal / width), int(range.firstColumn + ordinal % width)};
}
