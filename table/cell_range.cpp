// The arithmetic of a selected range of cells.
#include "cell_range.h"

#include <algorithm>

CellRange RangeOf(const SelectionEnds& ends, int rowCount, int columnCount, bool rowSelect)
{
    CellRange range;
    if (ends.empty() || rowCount <= 0 || columnCount <= 0)
        return range;
    // Either end may lie first: anchor row 5 with active row 2 gives rows 2..5.
    range.firstRow = std::min(ends.anchorRow, ends.activeRow);
    range.lastRow = std::max(ends.anchorRow, ends.activeRow);
    range.firstColumn = std::min(ends.anchorColumn, ends.activeColumn);
    range.lastColumn = std::max(ends.anchorColumn, ends.activeColumn);
    // Both bits together select the whole table, since each stretches only its own direction.
    if (ends.whole & RangeWholeColumns) {
        range.firstRow = 0;
        range.lastRow = rowCount - 1;
    }
    if ((ends.whole & RangeWholeRows) || rowSelect) {
        range.firstColumn = 0;
        range.lastColumn = columnCount - 1;
    }
    // Ends beyond counts the parent lowered since are held at the last cell.
    range.firstRow = std::min(range.firstRow, rowCount - 1);
    // Both bounds are lowered, so rows 6..9 in a table cut to 4 rows become 3..3 rather than an
    // empty range.
    range.lastRow = std::min(range.lastRow, rowCount - 1);
    range.firstColumn = std::min(range.firstColumn, columnCount - 1);
    range.lastColumn = std::min(range.lastColumn, columnCount - 1);
    return range;
}

SelectionEnds EndsAt(int row, int column)
{
    SelectionEnds ends;
    ends.anchorColumn = ends.activeColumn = column;
    ends.anchorRow = ends.activeRow = row;
    return ends;
}

SelectionEnds ClampEnds(SelectionEnds ends, int rowCount, int columnCount, int currentRow, int currentColumn)
{
    if (rowCount <= 0 || columnCount <= 0 || currentRow < 0 || currentColumn < 0)
        return {};
    // A selection without an anchor starts afresh at the current cell, with no stretching bits.
    if (ends.empty())
        return EndsAt(currentRow, currentColumn);
    // The counts are at least 1 here, so the upper bound never falls below 0. The stretching bits
    // stay as they were.
    ends.anchorRow = std::clamp(ends.anchorRow, 0, rowCount - 1);
    ends.anchorColumn = std::clamp(ends.anchorColumn, 0, columnCount - 1);
    ends.activeRow = currentRow;
    ends.activeColumn = currentColumn;
    return ends;
}

RowSpan ChangedRows(const CellRange& before, const CellRange& after)
{
    if (before == after)
        return {};
    // An empty range has rows of -1, which must not reach the minimum below.
    if (before.empty())
        return {after.firstRow, after.lastRow};
    if (after.empty())
        return {before.firstRow, before.lastRow};
    // Rows in both ranges keep their picture only when the columns are the
    // same; then just the rows at the ends that one range has and the other
    // lacks change.
    if (before.firstColumn != after.firstColumn || before.lastColumn != after.lastColumn)
        return {std::min(before.firstRow, after.firstRow), std::max(before.lastRow, after.lastRow)};
    RowSpan span;
    // Widens the span to take in a run. An edge that did not move gives a run with first above
    // last, which adds nothing.
    auto add = [&span](int first, int last) {
        if (first > last)
            return;
        span.first = span.first < 0 ? first : std::min(span.first, first);
        span.last = std::max(span.last, last);
    };
    // Rows 2..5 becoming 4..7 add 2..3 here and 6..7 next; the single span 2..7 also covers the
    // unchanged rows 4 and 5.
    add(std::min(before.firstRow, after.firstRow), std::max(before.firstRow, after.firstRow) - 1);
    add(std::min(before.lastRow, after.lastRow) + 1, std::max(before.lastRow, after.lastRow));
    return span;
}
