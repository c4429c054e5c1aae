// The selected range of cells (TBM_SETSELECTMODE): an anchor and the active
// end, which is always the current cell.
//
// Every path that moves the current cell keeps working on currentRow and
// currentColumn alone; the selection catches up with it whenever it is read
// (SyncSelection). A current cell that moved since then collapses the range
// onto itself, unless the move happened inside an ExtendingSelection scope
// (Shift with a key or a click, a drag), which moves only the active end.
#pragma once

#include "cell_range.h"
#include "state.h"

// TBM_SETSELECTMODE: on only for exactly 1; the range starts collapsed onto
// the current cell.
LRESULT SetSelectMode(TableState* table, WPARAM on);
bool SelectionOn(const TableState* table);

// Brings the ends up to the current cell and the counts. Gives the range,
// empty while the mode is off. The picture catches up at the next paint,
// which compares the range with the one it last painted.
CellRange SyncSelection(TableState* table);

// The range as last brought up to date, for painting: cells of this range are
// drawn selected.
CellRange SelectedRange(const TableState* table);

// The rows whose picture the range changed since the whole table last showed
// it; first is -1 when none did. A paint that brings every row up to date
// then marks the range painted.
RowSpan UnpaintedSelectionRows(const TableState* table);
void MarkSelectionPainted(TableState* table);

// After a paint of some rows only: the rows that now show a range other than
// the one the rest of the picture shows wait for the next paint.
void InvalidateUnpaintedSelection(TableState* table);

// Moves of the current cell while one lives extend the range from the anchor.
class ExtendingSelection {
public:
    explicit ExtendingSelection(TableState* table);
    ~ExtendingSelection();
    ExtendingSelection(const ExtendingSelection&) = delete;
    ExtendingSelection& operator=(const ExtendingSelection&) = delete;

private:
    TableState* table_;
};

// Stretches the range over whole rows and/or columns (RangeWholeRows,
// RangeWholeColumns), from the anchor kept (extend) or set to the current
// cell; Ctrl+A and the headings' captions select through it.
void StretchSelection(TableState* table, int whole, bool extend);

// Collapses the range onto the current cell also when that did not move: a
// click on it, a key without Shift at an end of the table.
inline void CollapseSelection(TableState* table)
{
    StretchSelection(table, 0, false);
}

// Sends TBN_RANGECHANGED when the range differs from the one last reported;
// painting calls it with the other change reports. Gives whether the table is
// still alive.
bool ReportSelection(TableState* table);

// TBM_GETSELECTION and TBM_SETSELECTION.
LRESULT GetSelection(TableState* table, TableRange* range);
LRESULT SetSelection(TableState* table, const TableRange* range);
