// Painting, and the change notifications that painting reports.
#include "paint.h"
#include "geometry.h"
#include "draw.h"
#include "../edit/incell.h"
#include "grid.h"
#include "lookup.h"
#include "notify.h"
#include "readers.h"
#include "row_context.h"
#include "selection.h"

#include <algorithm>
#include <climits>

// A paint cycle with the table font selected.
static HDC BeginTablePaint(TableState* table, PAINTSTRUCT* paint, RECT* client)
{
    HDC dc = BeginPaint(table->window, paint);
    if (table->font)
        SelectObject(dc, table->font);
    GetClientRect(table->window, client);
    ClipOutEditChild(table, dc);
    return dc;
}

static void PaintEmpty(TableState* table)
{
    // Also a paint sent without invalidating fills everything: the parent may
    // have emptied the table without invalidating it while it heard of a move.
    InvalidateRect(table->window, nullptr, FALSE);
    PAINTSTRUCT paint;
    RECT client;
    HDC dc = BeginTablePaint(table, &paint, &client);
    HBRUSH brush = CreateSolidBrush(table->backColor);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(table->window, &paint);
}

// Changes are reported when they are painted, so any number of moves between
// two paints give one notification of each kind. The parent may change the
// state while it handles one; every test reads the state again. Gives
// whether the table is still alive.
static bool ReportChanges(TableState* table)
{
    bool selectionChanged = false;
    if (table->currentRow != table->paintedRow) {
        if (!NotifyCell(table, TBN_ROWCHANGED, table->currentRow, table->currentColumn))
            return false;
        selectionChanged = true;
    }
    if (table->currentColumn != table->paintedColumn) {
        if (!NotifyCell(table, TBN_COLCHANGED, table->currentRow, table->currentColumn))
            return false;
        selectionChanged = true;
    }
    if (selectionChanged && !NotifyCell(table, TBN_SELCHANGED, table->currentRow, table->currentColumn))
        return false;
    // Screen readers hear of the move after the parent.
    if (selectionChanged && !Readers().currentCellMoved(table))
        return false;
    bool scrolled = false;
    if (table->topRow != table->paintedTopRow) {
        if (!NotifyCell(table, TBN_TOPROWCHANGED, table->topRow, table->leftColumn))
            return false;
        scrolled = true;
    }
    if (table->leftColumn != table->paintedLeftColumn) {
        if (!NotifyCell(table, TBN_LEFTCOLCHANGED, table->topRow, table->leftColumn))
            return false;
        scrolled = true;
    }
    return !scrolled || Readers().scrolled(table);
}

static void ValidateOnly(TableState* table)
{
    PAINTSTRUCT paint;
    BeginPaint(table->window, &paint);
    EndPaint(table->window, &paint);
}

static void RememberPainted(TableState* table)
{
    MarkSelectionPainted(table);
    table->paintedTopRow = table->topRow;
    table->paintedLeftColumn = table->leftColumn;
    table->paintedRow = table->currentRow;
    table->paintedColumn = table->currentColumn;
}

namespace {

// What the rows of one paint share: the device context, kept to each row in
// turn, and the grid lines and fills the rows leave for the end.
struct RowsPaint {
    explicit RowsPaint(HDC dc) : dc(dc), context(dc), grid(dc) {}
    // Draws what the rows left, in the paint's own clip.
    void Finish()
    {
        context.EndRows();
        grid.Flush();
    }
    // The device context as it was, before it is released.
    void End() { context.End(); }

    HDC dc;
    RowContext context;
    GridPass grid;
};

}  // namespace

// Row r of the view lies in slot r - topRow; rows outside the view fall outside
// the client area and are clipped away. A row that does not exist is not
// asked for, also when the parent removed it while it answered for another.
// Whatever the parent answers, nothing lands outside the row's slot, and the
// device context is as it was for the next row.
static bool PaintRowInView(TableState* table, RowsPaint& rows, const RECT& client, int row, int column)
{
    if (row >= table->rowCount)
        return true;
    // With rows hundreds of millions of pixels high, a slot a few rows away
    // lies beyond what a coordinate holds; it would wrap round into the view.
    long long top = ((long long)row - table->topRow) * table->rowHeight;
    if (top < INT_MIN || top + table->rowHeight > INT_MAX)
        return true;
    RECT slot = {client.left, int(top), client.right, int(top + table->rowHeight)};
    rows.context.BeginRow(slot);
    if (!PaintRow(table, rows.dc, slot, row, column, rows.grid))
        return false;
    rows.context.EndRow();
    return true;
}

static bool AskPastEnd(TableState* table)
{
    g_cellRecord.param1 = 1;
    g_cellRecord.param2 = table->rowCount;
    return SendNotification(table, TBN_PASTEND);
}

static void PaintAllRows(TableState* table, HDC dc, const RECT& client)
{
    int height = table->rowHeight;
    int next = 0;  // the first slot not painted yet
    int countBefore = table->rowCount;
    RowsPaint rows(dc);
    bool alive = true;
    for (int i = 0; alive && i * height < client.bottom; ++i) {
        // The parent may add rows while it handles TBN_PASTEND; they are
        // painted in this pass, also in the slots before whose reports
        // added none.
        // Slots past the largest row count still ask for rows past the end.
        if (SaturatingSum(table->topRow, i) >= table->rowCount)
            alive = AskPastEnd(table);
        for (; alive && next <= i && SaturatingSum(table->topRow, next) < table->rowCount; ++next)
            alive = PaintRowInView(table, rows, client, table->topRow + next, -1);
    }
    int paintedBottom = client.top + next * height;
    if (alive)
        rows.Finish();
    // The row heading shows the rows the parent added, too.
    if (alive && table->rowCount != countBefore)
        InvalidateWindow(table->rowHeading);
    if (alive && paintedBottom < client.bottom) {
        RECT below = {client.left, paintedBottom, client.right, client.bottom};
        SetBkColor(dc, table->backColor);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &below, "", 0, nullptr);
    }
}

// Whether the paint cycle's context reaches the whole client area: the
// region waiting to be painted covers it (or all of it that can be seen).
static bool PaintCoversClient(HDC dc, const RECT& client)
{
    RECT reach;
    return GetClipBox(dc, &reach) == SIMPLEREGION && EqualRect(&reach, &client);
}

// Inside a paint cycle: the whole table. When only a part of it waits to be
// painted, the cycle's context reaches no further: that cycle ends, the whole
// client area waits and a second one paints it.
static void PaintWholeTable(TableState* table, PAINTSTRUCT* paint, HDC* dc)
{
    RECT client;
    GetClientRect(table->window, &client);
    if (!PaintCoversClient(*dc, client)) {
        EndPaint(table->window, paint);
        InvalidateRect(table->window, nullptr, FALSE);
        *dc = BeginPaint(table->window, paint);
    }
    if (table->font)
        SelectObject(*dc, table->font);
    ClipOutEditChild(table, *dc);
    PaintAllRows(table, *dc, client);
}

static void RepaintAll(TableState* table)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(table->window, &paint);
    PaintWholeTable(table, &paint, &dc);
    EndPaint(table->window, &paint);
}

// The slots a shift down by one row paints anew: those that the bottom two
// row heights of the client area meet, since the strip it moves leaves out the
// bottom one. Below the whole rows of a table sized without snapping to them,
// they take in the part of one more row that it shows.
static SlotSpan SlotsBelowShiftedPicture(int clientBottom, int rowHeight)
{
    // Two row heights may be more than an int holds.
    long long top = (long long)clientBottom - 2LL * rowHeight;
    return SlotsMeeting(top < 0 ? 0 : int(top), clientBottom, rowHeight);
}

// Without an update region the table has moved its current cell or scrolled by
// one row. Shifting the picture is only right for one row of the same columns;
// and a shift down is only right while every slot it paints anew holds a row:
// a slot past the last row would keep the row moved out of it, where a full
// repaint asks the parent for more rows.
static bool CanShiftPicture(const TableState* table)
{
    int shift = table->topRow - table->paintedTopRow;
    if (table->leftColumn != table->paintedLeftColumn || shift < -1 || shift > 1)
        return false;
    int lastSlot = SlotsBelowShiftedPicture(table->clientRect.bottom, table->rowHeight).last;
    return shift != 1 || SaturatingSum(table->topRow, lastSlot) < table->rowCount;
}

// The rows of the view whose part of the range changed, but for those the
// step painted already. Gives whether the table is still alive.
template <typename PaintedAlready>
static bool PaintSelectionChanges(TableState* table, RowsPaint& rows, const RECT& client, RowSpan changed,
                                  PaintedAlready paintedAlready)
{
    if (changed.first < 0)
        return true;
    SlotSpan slots = SlotsMeeting(client.top, client.bottom, table->rowHeight);
    // The range may reach far beyond the view: only the rows in it are asked for.
    long long first = std::max<long long>(changed.first, (long long)table->topRow + slots.first);
    long long last = std::min<long long>(changed.last, (long long)table->topRow + slots.last);
    for (long long row = first; row <= last; ++row)
        if (!paintedAlready(int(row)) && !PaintRowInView(table, rows, client, int(row), -1))
            return false;
    return true;
}

static void RepaintChangedRows(TableState* table)
{
    HDC dc = GetTableDC(table);
    ClipOutEditChild(table, dc);
    RECT client;
    GetClientRect(table->window, &client);
    int height = table->rowHeight;
    RowSpan changed = UnpaintedSelectionRows(table);
    RowsPaint rows(dc);
    // The next row is not painted when the parent destroyed the table while
    // one before was asked for.
    bool alive = true;
    if (table->topRow == table->paintedTopRow) {
        // The old current row loses its highlight and frame.
        int oldRow = table->paintedRow, newRow = table->currentRow;
        alive = (oldRow == newRow || PaintRowInView(table, rows, client, oldRow, -1)) &&
                PaintRowInView(table, rows, client, newRow, -1) &&
                PaintSelectionChanges(table, rows, client, changed,
                                      [=](int row) { return row == oldRow || row == newRow; });
    } else if (table->topRow < table->paintedTopRow) {
        RECT below = client;
        below.top += height;
        ScrollPicture(table->window, dc, height, below);
        int top = table->topRow;
        alive = PaintRowInView(table, rows, client, top, -1) && PaintRowInView(table, rows, client, top + 1, -1) &&
                PaintSelectionChanges(table, rows, client, changed,
                                      [=](int row) { return row == top || row == top + 1; });
    } else {
        RECT above = client;
        above.bottom -= height;
        ScrollPicture(table->window, dc, -height, above);
        SlotSpan slots = SlotsBelowShiftedPicture(client.bottom, height);
        for (int slot = slots.last; alive && slot >= slots.first; --slot)
            alive = PaintRowInView(table, rows, client, SaturatingSum(table->topRow, slot), -1);
        int firstNew = SaturatingSum(table->topRow, slots.first);
        alive = alive && PaintSelectionChanges(table, rows, client, changed,
                                               [=](int row) { return row >= firstNew; });
    }
    if (alive)
        rows.Finish();
    rows.End();
    ReleaseDC(table->window, dc);
}

// Nothing moved since the last paint: the window system asks for a paint,
// or the table asked itself after a change that moved nothing. The paint
// cycle tells which without a question to the window system: what waits is
// painted with the whole table; when nothing waits, the current row is.
static void RepaintWaiting(TableState* table)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(table->window, &paint);
    bool waiting = !IsRectEmpty(&paint.rcPaint);
    if (waiting)
        PaintWholeTable(table, &paint, &dc);
    EndPaint(table->window, &paint);
    if (!waiting)
        RepaintChangedRows(table);
}

static bool MovedSincePainted(const TableState* table)
{
    return table->topRow != table->paintedTopRow || table->currentRow != table->paintedRow ||
           table->currentColumn != table->paintedColumn;
}

// Whether part of the window waits to be painted, asked after a one-row step
// or a move of the current cell: GetUpdateRgn gives the answer with one call
// to the window system where GetUpdateRect makes two (and asking the queue
// whether any window waits costs as much).
static bool HasUpdateRegion(HWND window)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool pending = GetUpdateRgn(window, region, FALSE) > NULLREGION;
    DeleteObject(region);
    return pending;
}

static bool IsEmpty(const TableState* table)
{
    return table->rowCount == 0 || table->columnCount == 0;
}

// The parent may move the view or the current cell, or change the range,
// while it answers a report or a cell request of a paint. The rows painted
// before, and the rest of the row being painted, then lie where other rows
// are now or show the old current cell's highlight and frame or the old
// range: the table is painted again. So it is when the parent loads rows
// anew: its own message loop may have painted the table empty meanwhile,
// over rows this paint counts as drawn, and the row heading with it.
class ViewWatch {
public:
    explicit ViewWatch(const TableState* table)
        : topRow_(table->topRow), leftColumn_(table->leftColumn), currentRow_(table->currentRow),
          currentColumn_(table->currentColumn), rowLoads_(RowLoads(table)), selected_(SelectedRange(table))
    {
    }
    void RepaintIfMoved(TableState* table) const
    {
        if (TableDead(table))
            return;
        bool reloaded = RowLoads(table) != rowLoads_;
        if (reloaded || table->topRow != topRow_ || table->leftColumn != leftColumn_ ||
            table->currentRow != currentRow_ || table->currentColumn != currentColumn_ ||
            SelectedRange(table) != selected_)
            InvalidateTable(table);
        if (reloaded)
            InvalidateWindow(table->rowHeading);
    }

private:
    int topRow_, leftColumn_, currentRow_, currentColumn_;
    unsigned rowLoads_;
    CellRange selected_;
};

static void Paint(TableState* table)
{
    // A move the table is extending the range by has moved its active end
    // before the parent hears of the move, so that the parent, reading the
    // range then, finds it extended.
    SyncSelection(table);
    // The parent may remove every row or column while it hears of the changes;
    // then, too, only the background is left to show.
    if (!IsEmpty(table) && !ReportChanges(table))
        return;
    // The range follows the moves just reported; the paint below brings the
    // rows whose part of it changed up to date.
    if (!ReportSelection(table))
        return;
    if (IsEmpty(table)) {
        PaintEmpty(table);
        MarkSelectionPainted(table);
        return;
    }
    // With painting off nothing is drawn and nothing is marked as painted, so
    // the same changes are reported again at the next paint.
    if (!table->redraw) {
        ValidateOnly(table);
        return;
    }
    ViewWatch view(table);
    if (!CanShiftPicture(table))
        RepaintAll(table);
    else if (!MovedSincePainted(table))
        RepaintWaiting(table);
    else if (HasUpdateRegion(table->window))
        RepaintAll(table);
    else
        RepaintChangedRows(table);
    view.RepaintIfMoved(table);
    if (!TableDead(table))
        RememberPainted(table);
}

LRESULT OnPaint(TableState* table)
{
    return PaintUnnested(table, PrivateOf<TablePrivate>(table).paintNesting, table->window, [](TableState* t) {
        Paint(t);
        return LRESULT(0);
    });
}

LRESULT RedrawRow(TableState* table, int row, int column)
{
    // Rows that do not exist are not asked for: the full repaint shows the
    // table's background there.
    if (row < table->topRow || row > SaturatingSum(table->topRow, table->visibleRows) || row >= table->rowCount)
        return 0;
    // The row shows the range as it stands; should the rest of the picture
    // show another, the rows between the two wait to be painted.
    SyncSelection(table);
    InvalidateUnpaintedSelection(table);
    HDC dc = GetTableDC(table);
    ClipOutEditChild(table, dc);
    RECT client;
    GetClientRect(table->window, &client);
    RowsPaint rows(dc);
    ViewWatch view(table);
    if (PaintRowInView(table, rows, client, row, column))
        rows.Finish();
    rows.End();
    ReleaseDC(table->window, dc);
    view.RepaintIfMoved(table);
    return 0;
}
