// The selected range of cells: kept up with the current cell, painted through
// SelectedRange and reported as TBN_RANGECHANGED.
#include "selection.h"
#include "messages.h"
#include "lookup.h"
#include "notify.h"
#include "options.h"
#include "readers.h"

#include <algorithm>

static SelectionRecord& SelectionOf(TableState* table)
{
    return PrivateOf<TablePrivate>(table).selection;
}

static const SelectionRecord& SelectionOf(const TableState* table)
{
    return PrivateOf<TablePrivate>(table).selection;
}

bool SelectionOn(const TableState* table)
{
    return SelectionOf(table).on != 0;
}

static bool HasCurrentCell(const TableState* table)
{
    return table->rowCount > 0 && table->columnCount > 0 && table->currentRow >= 0 &&
           table->currentRow < table->rowCount && table->currentColumn >= 0 &&
           table->currentColumn < table->columnCount;
}

// The ends as they stand after the moves since the last look.
static SelectionEnds CurrentEnds(const TableState* table)
{
    const SelectionRecord& selection = SelectionOf(table);
    if (!selection.on || !HasCurrentCell(table))
        return {};
    const SelectionEnds& ends = selection.ends;
    bool moved = ends.activeRow != table->currentRow || ends.activeColumn != table->currentColumn;
    if (ends.empty() || (moved && !selection.extending))
        return EndsAt(table->currentRow, table->currentColumn);
    return ClampEnds(ends, table->rowCount, table->columnCount, table->currentRow, table->currentColumn);
}

static CellRange RangeOfEnds(const TableState* table, const SelectionEnds& ends)
{
    return RangeOf(ends, table->rowCount, table->columnCount, table->rowSelect != 0);
}

// The rows' slots of the view, first..last, held inside the client area.
static void InvalidateRows(TableState* table, RowSpan rows)
{
    if (rows.first < 0)
        return;
    RECT client;
    GetClientRect(table->window, &client);
    long long top = ((long long)rows.first - table->topRow) * table->rowHeight;
    long long bottom = ((long long)rows.last - table->topRow + 1) * table->rowHeight;
    if (bottom <= 0 || top >= client.bottom)
        return;
    RECT slots = {0, int(std::max(top, 0LL)), client.right, int(std::min<long long>(bottom, client.bottom))};
    InvalidateRect(table->window, &slots, FALSE);
}

CellRange SyncSelection(TableState* table)
{
    SelectionRecord& selection = SelectionOf(table);
    selection.ends = CurrentEnds(table);
    return RangeOfEnds(table, selection.ends);
}

CellRange SelectedRange(const TableState* table)
{
    return RangeOfEnds(table, SelectionOf(table).ends);
}

RowSpan UnpaintedSelectionRows(const TableState* table)
{
    return ChangedRows(SelectionOf(table).painted, SelectedRange(table));
}

void MarkSelectionPainted(TableState* table)
{
    SelectionOf(table).painted = SelectedRange(table);
}

void InvalidateUnpaintedSelection(TableState* table)
{
    InvalidateRows(table, UnpaintedSelectionRows(table));
}

LRESULT SetSelectMode(TableState* table, WPARAM on)
{
    SelectionRecord& selection = SelectionOf(table);
    selection.on = ExactlyOneFlag(on);
    selection.ends = {};
    SyncSelection(table);
    // No move of the current cell paints the change.
    InvalidateUnpaintedSelection(table);
    return selection.on;
}

ExtendingSelection::ExtendingSelection(TableState* table) : table_(table)
{
    // Moves made before the scope without Shift collapse the range first.
    SyncSelection(table_);
    ++SelectionOf(table_).extending;
}

ExtendingSelection::~ExtendingSelection()
{
    // A parent that destroyed the table during the move has taken its window.
    if (!TableDead(table_))
        SyncSelection(table_);
    --SelectionOf(table_).extending;
}

void StretchSelection(TableState* table, int whole, bool extend)
{
    SyncSelection(table);
    SelectionRecord& selection = SelectionOf(table);
    if (selection.ends.empty())
        return;
    if (!extend)
        selection.ends = EndsAt(table->currentRow, table->currentColumn);
    selection.ends.whole = whole;
    SyncSelection(table);
    InvalidateUnpaintedSelection(table);
}

bool ReportSelection(TableState* table)
{
    CellRange range = SyncSelection(table);
    SelectionRecord& selection = SelectionOf(table);
    if (selection.settling || (selection.ends == selection.reportedEnds && range == selection.reportedRange))
        return true;
    // Recorded before the parent hears of it: a range the parent changes
    // while it handles the report is reported again at the next paint.
    CellRange before = selection.reportedRange;
    selection.reportedEnds = selection.ends;
    selection.reportedRange = range;
    CellRecord& record = g_cellRecord;
    record.column = selection.ends.activeColumn;
    record.row = selection.ends.activeRow;
    record.param1 = selection.ends.anchorColumn;
    record.param2 = selection.ends.anchorRow;
    record.rect = {range.firstColumn, range.firstRow, range.lastColumn, range.lastRow};
    // No range: -1 everywhere, as TBM_GETSELECTION answers then.
    record.flags = range.empty() ? -1 : selection.ends.whole;
    // Screen readers hear of the change after the parent.
    return SendNotification(table, TBN_RANGECHANGED) && Readers().rangeChanged(table, before, range);
}

LRESULT GetSelection(TableState* table, TableRange* answer)
{
    if (!answer)
        return 0;
    CellRange range = SyncSelection(table);
    const SelectionEnds& ends = SelectionOf(table).ends;
    *answer = {ends.anchorColumn, ends.anchorRow, ends.activeColumn, ends.activeRow, ends.whole,
               range.firstColumn, range.firstRow, range.lastColumn, range.lastRow};
    if (range.empty())
        answer->flags = -1;
    return range.empty() ? 0 : 1;
}

static bool IsCell(const TableState* table, int row, int column)
{
    return row >= 0 && row < table->rowCount && column >= 0 && column < table->columnCount;
}

LRESULT SetSelection(TableState* table, const TableRange* wanted)
{
    if (!wanted || !SelectionOn(table) || !IsCell(table, wanted->anchorRow, wanted->anchorColumn) ||
        !IsCell(table, wanted->activeRow, wanted->activeColumn))
        return 0;
    SelectionRecord& selection = SelectionOf(table);
    {
        ExtendingSelection extending(table);
        selection.ends.anchorColumn = wanted->anchorColumn;
        selection.ends.anchorRow = wanted->anchorRow;
        selection.ends.whole = wanted->flags & (RangeWholeRows | RangeWholeColumns);
        // The row and the column move one after the other, each painted at
        // once; the range between the two moves is not reported.
        ++selection.settling;
        SetCurrentRow(table, wanted->activeRow);
        // In row-select mode there is no current column to move.
        if (!table->rowSelect && !TableDead(table))
            SetCurrentColumn(table, wanted->activeColumn);
        --selection.settling;
    }
    // The range is reported once both ends are in place.
    if (!TableDead(table))
        PaintNow(table->window);
    return 1;
}
