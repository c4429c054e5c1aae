// The arithmetic of a selected range of cells: a rectangle between an anchor
// cell and the active end, stretched over whole rows or columns on request.
// No window system here, so the native tests build it too.
#pragma once

// A rectangle of cells, all four bounds included; an empty range has first
// row -1 and holds no cell.
struct CellRange {
    int firstColumn = -1;
    int firstRow = -1;
    int lastColumn = -1;
    int lastRow = -1;

    bool empty() const { return firstRow < 0; }
    bool Holds(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    // Whether the range holds any cell of the row (every cell, in a range of whole rows).
    bool HoldsRow(int row) const { return row >= firstRow && row <= lastRow; }
    bool operator==(const CellRange&) const = default;
};

// The range stretches over every row of its columns, or every column of its rows.
constexpr int RangeWholeRows = 0x0001;
constexpr int RangeWholeColumns = 0x0002;

// The two ends of a selection, with the stretching bits; an anchor row of -1
// means there is no selection.
struct SelectionEnds {
    int anchorColumn = -1;
    int anchorRow = -1;
    int activeColumn = -1;
    int activeRow = -1;
    int whole = 0;

    bool empty() const { return anchorRow < 0; }
    bool operator==(const SelectionEnds&) const = default;
};

// The cells of a table of rowCount x columnCount that the ends select. In
// row-select mode the range is always a run of whole rows. Empty without
// ends, rows or columns.
CellRange RangeOf(const SelectionEnds& ends, int rowCount, int columnCount, bool rowSelect);

// The ends collapsed onto one cell.
SelectionEnds EndsAt(int row, int column);

// The ends pulled back inside a table of rowCount x columnCount, the active
// end onto the current cell (the table clamps that first); empty when the
// table has no cell or no current cell.
SelectionEnds ClampEnds(SelectionEnds ends, int rowCount, int columnCount, int currentRow, int currentColumn);

// The rows of a first..last run that change between two ranges: the rows in
// one and not the other, and the rows of both whose columns differ. First is
// -1 when no row changes. The rows lie within the two ranges' rows.
struct RowSpan {
    int first = -1;
    int last = -1;
};
RowSpan ChangedRows(const CellRange& before, const CellRange& after);

// What a table keeps of its selection.
struct SelectionRecord {
    int on = 0;
    int extending = 0;         // ExtendingSelection scopes alive
    int settling = 0;          // TBM_SETSELECTION moving the row, then the column
    SelectionEnds ends;
    CellRange painted;         // the range the whole picture last showed
    SelectionEnds reportedEnds;
    CellRange reportedRange;   // as TBN_RANGECHANGED last gave them
};
