// The cells of a selected range as a reader walks them and hears of their
// changes: counted, numbered row by row, and compared between two ranges
// without visiting the cells the two share. No window system here, so the
// native tests build it too.
#pragma once

#include "../table/cell_range.h"

struct CellPlace {
    int row;
    int column;
};

// The number of cells; up to 2^31-1 rows by 32,000 columns, so 64 bits.
long long CellCount(const CellRange& range);

// The part of the range inside a table of rowCount x columnCount.
CellRange Within(const CellRange& range, int rowCount, int columnCount);

// The cells both ranges hold.
CellRange Overlap(const CellRange& a, const CellRange& b);

// The cells one range holds and the other does not, both ways.
long long CellsChanged(const CellRange& before, const CellRange& after);

// The cell at a place in the range's order, rows first (0 .. CellCount - 1).
CellPlace CellAt(const CellRange& range, long long ordinal);

// Visits the cells of range that other does not hold, row by row, left to
// right. The strips beside other are walked only where the range reaches
// past other's columns, so the work follows the cells visited, not the
// rows the two share.
template <typename Visit>
bool EachCellOutside(const CellRange& range, const CellRange& other, Visit visit)
{
    if (range.empty())
        return true;
    CellRange shared = Overlap(range, other);
    auto row = [&](int r, int firstColumn, int lastColumn) {
        for (int c = firstColumn; c <= lastColumn; ++c)
            if (!visit(CellPlace{r, c}))
                return false;
        return true;
    };
    auto rows = [&](int first, int last) {
        for (int r = first; r <= last; ++r)
            if (!row(r, range.firstColumn, range.lastColumn))
                return false;
        return true;
    };
    if (shared.empty())
        return rows(range.firstRow, range.lastRow);
    if (!rows(range.firstRow, shared.firstRow - 1))
        return false;
    if (range.firstColumn < shared.firstColumn || range.lastColumn > shared.lastColumn) {
        for (int r = shared.firstRow; r <= shared.lastRow; ++r)
            if (!row(r, range.firstColumn, shared.firstColumn - 1) || !row(r, shared.lastColumn + 1, range.lastColumn))
                return false;
    }
    return rows(shared.lastRow + 1, range.lastRow);
}
