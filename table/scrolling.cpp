// Vertical and horizontal movement: the current cell, the view, and the
// repaint each kind of move asks for.
#include "scrolling.h"
#include "geometry.h"
#include "lookup.h"
#include "notify.h"
#include "scrollbars.h"

#include <climits>

// A line or page move beyond the first or last row. The parent may change
// the table while it handles the report, adding rows in particular, or
// destroy it; gives whether the table is still there.
static bool ReportOvershoot(TableState* table, int code, int rows)
{
    g_cellRecord.param1 = rows;
    g_cellRecord.param2 = table->rowCount;
    return SendNotification(table, code);
}

// A line move reports one row beyond the end; a page move all the rows it
// asked for beyond it. Above row 0 the move stops first, so the parent never
// finds a negative row during the report. Each gives whether the table is
// still there.
static bool MoveCurrentRowUp(TableState* table, int rows, bool line)
{
    table->currentRow -= rows;
    if (table->currentRow >= 0)
        return true;
    int beyond = line ? 1 : -table->currentRow;
    table->currentRow = 0;
    return ReportOvershoot(table, TBN_PASTSTART, beyond);
}

// Rows asked for beyond the last one; near the largest row count the row
// asked for lies past what an int holds.
static int RowsBeyond(int row, int rows, int end)
{
    long long beyond = (long long)row + rows - end;
    return beyond > INT_MAX ? INT_MAX : int(beyond);
}

static bool MoveCurrentRowDown(TableState* table, int rows, bool line)
{
    int beyond = RowsBeyond(table->currentRow, rows, table->rowCount - 1);
    table->currentRow = SaturatingSum(table->currentRow, rows);
    if (beyond <= 0)
        return true;
    if (!ReportOvershoot(table, TBN_PASTEND, line ? 1 : beyond))
        return false;
    // Rows the parent added during the report: the move lands on the new last row.
    table->currentRow = table->rowCount - 1;
    return true;
}

static void KeepCurrentRowInView(TableState* table)
{
    // TBM_ADDROWS with a negative count may have left it past the end.
    if (table->currentRow > table->rowCount - 1)
        table->currentRow = table->rowCount - 1;
    if (table->currentRow < 0)
        table->currentRow = 0;
    if (table->topRow > table->currentRow)
        table->topRow = table->currentRow;
    if (SaturatingSum(table->topRow, table->visibleRows) <= table->currentRow)
        table->topRow = table->currentRow - table->visibleRows + 1;
    if (table->topRow < 0)
        table->topRow = 0;
}

static bool MoveCurrentRow(TableState* table, int action)
{
    bool exists = true;
    switch (action) {
    case SB_LINEUP:   exists = MoveCurrentRowUp(table, 1, true); break;
    case SB_LINEDOWN: exists = MoveCurrentRowDown(table, 1, true); break;
    case SB_PAGEUP:   exists = MoveCurrentRowUp(table, table->visibleRows, false); break;
    case SB_PAGEDOWN: exists = MoveCurrentRowDown(table, table->visibleRows, false); break;
    }
    if (!exists)
        return false;
    KeepCurrentRowInView(table);
    return true;
}

static bool MoveTopRowUp(TableState* table, int rows, bool line)
{
    table->topRow -= rows;
    if (table->topRow >= 0)
        return true;
    int beyond = line ? 1 : -table->topRow;
    table->topRow = 0;
    return ReportOvershoot(table, TBN_PASTSTART, beyond);
}

static bool MoveTopRowDown(TableState* table, int rows, bool line)
{
    int beyond = RowsBeyond(table->topRow, rows, table->rowCount - table->visibleRows);
    table->topRow = SaturatingSum(table->topRow, rows);
    if (beyond <= 0)
        return true;
    if (!ReportOvershoot(table, TBN_PASTEND, line ? 1 : beyond))
        return false;
    table->topRow = table->rowCount - table->visibleRows;
    return true;
}

static bool MoveTopRow(TableState* table, int action, int position)
{
    bool exists = true;
    switch (action) {
    case SB_LINEUP:   exists = MoveTopRowUp(table, 1, true); break;
    case SB_LINEDOWN: exists = MoveTopRowDown(table, 1, true); break;
    case SB_PAGEUP:   exists = MoveTopRowUp(table, table->visibleRows, false); break;
    case SB_PAGEDOWN: exists = MoveTopRowDown(table, table->visibleRows, false); break;
    case SB_THUMBTRACK:
        if (table->thumbTrack != 1)
            break;
        [[fallthrough]];
    case SB_THUMBPOSITION:
        // Nothing to scroll: the bar's range is 0..1 then.
        if (table->maxTopRow > 0)
            table->topRow = TopRowForThumb(position, table->maxTopRow);
        break;
    }
    if (!exists)
        return false;
    // Also after a request that moves nothing: TBM_ADDROWS with a negative
    // count may have left the top row past the end.
    if (table->topRow < 0)
        table->topRow = 0;
    if (table->topRow >= table->rowCount)
        table->topRow = table->rowCount - 1;
    return true;
}

// Each paint may end with the parent having destroyed the table; the rest
// of the steps are left out then.
static void RepaintAfterVerticalMove(TableState* table, int oldTop)
{
    int shift = table->topRow - oldTop;
    if (shift == 1 || shift == -1) {
        // No invalidation: the paint steps move the picture by one row and
        // draw only what the move uncovered.
        if (table->currentRow == table->paintedRow)
            PaintNow(table->window);
        if (TableDead(table))
            return;
        PaintNow(table->rowHeading);
    } else if (shift != 0) {
        RepaintWithHeading(table, table->rowHeading);
    }
    if (TableDead(table))
        return;
    if (shift != 0)
        UpdateVerticalScrollPos(table);
    if (table->currentRow != table->paintedRow)
        PaintNow(table->window);
}

// Without rows after the move there is no row to make current or to show at
// the top. A table that had none keeps its positions (the report of the move
// still told the parent, which may have added some); one the parent emptied
// while it handled the report has none left, as TBM_SETROWCOUNT with 0 leaves
// it, whichever message emptied it.
static void PlaceWithoutRows(TableState* table, bool hadRows, int oldCurrent, int oldTop)
{
    table->currentRow = hadRows ? -1 : oldCurrent;
    table->topRow = hadRows ? -1 : oldTop;
}

// Whether the view shows a slot below the last row, partly visible ones included.
static bool ShowsSlotPastEnd(const TableState* table)
{
    int slots = SlotsMeeting(0, table->clientRect.bottom, table->rowHeight).last + 1;
    return SaturatingSum(table->topRow, slots) > table->rowCount;
}

void ScrollRows(TableState* table, int action, int position, int moveCurrent)
{
    int oldTop = table->topRow, oldCurrent = table->currentRow, oldCount = table->rowCount;
    unsigned oldLoads = RowLoads(table);
    bool hadRows = table->rowCount > 0;
    bool showedPastEnd = ShowsSlotPastEnd(table);
    bool exists = moveCurrent ? MoveCurrentRow(table, action) : MoveTopRow(table, action, position);
    if (!exists)
        return;
    if (table->rowCount == 0)
        PlaceWithoutRows(table, hadRows, oldCurrent, oldTop);
    // Rows the parent added while it heard of a move past the end may land in
    // slots shown empty, which a move by one row or none leaves as they were;
    // fewer rows than before leave rows shown that are gone. Rows loaded anew
    // may go into a table the parent emptied and had painted so meanwhile, as
    // many as before or more.
    bool changed = table->rowCount != oldCount && (showedPastEnd || table->rowCount < oldCount);
    if (changed || RowLoads(table) != oldLoads) {
        InvalidateTable(table);
        InvalidateWindow(table->rowHeading);
    }
    RepaintAfterVerticalMove(table, oldTop);
}

// The left column limit of the view: where the remaining columns fit under
// the horizontal limit, else the last column.
static int LastLeftColumn(TableState* table)
{
    return table->limitHScroll ? MaxLeftColumn(table) : table->columnCount - 1;
}

static void MakeColumnCurrent(TableState* table, int column)
{
    table->currentColumn = column;
    table->leftColumn = LeftColumnShowing(ColumnsOf(table), table->leftColumn, column, table->clientRect.right);
}

// Line and page requests are the same single step for the current column.
static void MoveCurrentColumn(TableState* table, int action)
{
    switch (action) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        if (table->currentColumn > 0)
            MakeColumnCurrent(table, table->currentColumn - 1);
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        if (table->currentColumn < table->columnCount - 1)
            MakeColumnCurrent(table, table->currentColumn + 1);
        break;
    }
}

static void MoveLeftColumn(TableState* table, int action, int position)
{
    // Without columns there is no left column; the limit would still read 0.
    if (table->columnCount == 0)
        return;
    switch (action) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        if (table->leftColumn > 0)
            --table->leftColumn;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        if (table->leftColumn < LastLeftColumn(table))
            ++table->leftColumn;
        break;
    case SB_THUMBPOSITION:
        // The bar's range does not keep the thumb within the columns: a
        // one-column range is widened to 0..1.
        table->leftColumn = position < LastLeftColumn(table) ? position : LastLeftColumn(table);
        break;
    }
}

static void RepaintAfterHorizontalMove(TableState* table, int oldLeft)
{
    if (table->leftColumn != oldLeft) {
        // The table repaints when its WM_PAINT comes from the queue, together
        // with whatever else is pending; the heading at once.
        InvalidateTable(table);
        RepaintNow(table->columnHeading);
        if (TableDead(table))
            return;
        UpdateHorizontalScrollPos(table);
    }
    if (table->paintedColumn != table->currentColumn)
        PaintNow(table->window);
}

void ScrollColumns(TableState* table, int action, int position, int moveCurrent)
{
    int oldLeft = table->leftColumn;
    if (moveCurrent)
        MoveCurrentColumn(table, action);
    else
        MoveLeftColumn(table, action, position);
    RepaintAfterHorizontalMove(table, oldLeft);
}

LRESULT OnVerticalScroll(TableState* table, WPARAM request)
{
    if (table->rowCount >= 1)
        ScrollRows(table, LOWORD(request), HIWORD(request), 0);
    return 0;
}

LRESULT OnHorizontalScroll(TableState* table, WPARAM request)
{
    // A table without the bar ignores requests for it.
    if (GetWindowLongA(table->window, GWL_STYLE) & WS_HSCROLL)
        ScrollColumns(table, LOWORD(request), HIWORD(request), 0);
    return 0;
}
