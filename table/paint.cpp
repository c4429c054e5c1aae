// Painting, and the change notifications that painting reports.
#include "paint.h"
#include "../access/accessible.h"
#include "geometry.h"
#include "draw.h"
#include "../edit/incell.h"
#include "grid.h"
#include "lookup.h"
#include "notify.h"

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
    if (selectionChanged && !RaiseCurrentCellEvents(table))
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
    return !scrolled || RaiseScrollEvent(table);
}

static void ValidateOnly(TableState* table)
{
    PAINTSTRUCT paint;
    BeginPaint(table->window, &paint);
    EndPaint(table->window, &paint);
}

static void RememberPainted(TableState* table)
{
    table->paintedTopRow = table->topRow;
    table->paintedLeftColumn = table->leftColumn;
    table->paintedRow = table->currentRow;
    table->paintedColumn = table->currentColumn;
}

// Row r of the view lies in slot r - topRow; rows outside the view fall outside
// the client area and are clipped away.
static bool PaintRowInView(TableState* table, HDC dc, const RECT& client, int row, int column, GridPass& grid)
{
    int top = (row - table->topRow) * table->rowHeight;
    RECT slot = {client.left, top, client.right, top + table->rowHeight};
    return PaintRow(table, dc, slot, row, column, grid);
}

static bool AskPastEnd(TableState* table)
{
    g_cellRecord.param1 = 1;
    g_cellRecord.param2 = table->rowCount;
    return SendNotification(table, TBN_PASTEND);
}

static void RepaintAll(TableState* table)
{
    // A partial invalidation repaints everything too.
    InvalidateRect(table->window, nullptr, FALSE);
    PAINTSTRUCT paint;
    RECT client;
    HDC dc = BeginTablePaint(table, &paint, &client);

    int height = table->rowHeight;
    int next = 0;  // the first slot not painted yet
    GridPass grid(dc);
    bool alive = true;
    for (int i = 0; alive && i * height < client.bottom; ++i) {
        // The parent may add rows while it handles TBN_PASTEND; they are
        // painted in this pass, also in the slots before whose reports
        // added none.
        // Slots past the largest row count still ask for rows past the end.
        if (SaturatingSum(table->topRow, i) >= table->rowCount)
            alive = AskPastEnd(table);
        for (; alive && next <= i && SaturatingSum(table->topRow, next) < table->rowCount; ++next)
            alive = PaintRowInView(table, dc, client, table->topRow + next, -1, grid);
    }
    int paintedBottom = client.top + next * height;
    if (alive)
        grid.Flush();
    if (alive && paintedBottom < client.bottom) {
        RECT below = {client.left, paintedBottom, client.right, client.bottom};
        SetBkColor(dc, table->backColor);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &below, "", 0, nullptr);
    }
    EndPaint(table->window, &paint);
}

// Without an update region the table has moved its current cell or scrolled by
// one row. Shifting the picture is only right for one row of the same columns;
// and a shift down onto the last row would leave that row shown twice, since
// the vacated slot is not repainted there.
static bool CanShiftPicture(const TableState* table)
{
    int shift = table->topRow - table->paintedTopRow;
    if (table->leftColumn != table->paintedLeftColumn || shift < -1 || shift > 1)
        return false;
    return shift != 1 || SaturatingSum(table->topRow, table->visibleRows) <= table->rowCount;
}

static void RepaintChangedRows(TableState* table)
{
    HDC dc = GetTableDC(table);
    ClipOutEditChild(table, dc);
    RECT client;
    GetClientRect(table->window, &client);
    int height = table->rowHeight;
    GridPass grid(dc);
    // The second row is not painted when the parent destroyed the table
    // while the first one was asked for.
    if (table->topRow == table->paintedTopRow) {
        // The old current row loses its highlight and frame.
        if (table->paintedRow == table->currentRow || PaintRowInView(table, dc, client, table->paintedRow, -1, grid))
            PaintRowInView(table, dc, client, table->currentRow, -1, grid);
    } else if (table->topRow < table->paintedTopRow) {
        RECT below = client;
        below.top += height;
        ScrollPicture(table->window, dc, height, below);
        if (PaintRowInView(table, dc, client, table->topRow, -1, grid))
            PaintRowInView(table, dc, client, table->topRow + 1, -1, grid);
    } else {
        RECT above = client;
        above.bottom -= height;
        ScrollPicture(table->window, dc, -height, above);
        int bottomRow = table->topRow + table->visibleRows - 1;
        if (PaintRowInView(table, dc, client, bottomRow, -1, grid))
            PaintRowInView(table, dc, client, bottomRow - 1, -1, grid);
    }
    if (!TableDead(table))
        grid.Flush();
    ReleaseDC(table->window, dc);
}

// Whether part of the window waits to be painted. Asked at every paint, also
// of a one-row step: GetUpdateRgn gives the answer with one call to the
// window system where GetUpdateRect makes two.
static bool HasUpdateRegion(HWND window)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool pending = GetUpdateRgn(window, region, FALSE) > NULLREGION;
    DeleteObject(region);
    return pending;
}

// The parent may move the view while it answers a report or a cell request
// of a paint. The rows painted before, and the rest of the row being painted,
// then lie where other rows are now: the table is painted again.
class ViewWatch {
public:
    explicit ViewWatch(const TableState* table) : topRow_(table->topRow), leftColumn_(table->leftColumn) {}
    void RepaintIfMoved(TableState* table) const
    {
        if (!TableDead(table) && (table->topRow != topRow_ || table->leftColumn != leftColumn_))
            InvalidateTable(table);
    }

private:
    int topRow_, leftColumn_;
};

LRESULT OnPaint(TableState* table)
{
    if (table->rowCount == 0 || table->columnCount == 0) {
        PaintEmpty(table);
        return 0;
    }
    if (!ReportChanges(table))
        return 0;
    // With painting off nothing is drawn and nothing is marked as painted, so
    // the same changes are reported again at the next paint.
    if (!table->redraw) {
        ValidateOnly(table);
        return 0;
    }
    ViewWatch view(table);
    if (!CanShiftPicture(table) || HasUpdateRegion(table->window))
        RepaintAll(table);
    else
        RepaintChangedRows(table);
    view.RepaintIfMoved(table);
    if (!TableDead(table))
        RememberPainted(table);
    return 0;
}

LRESULT RedrawRow(TableState* table, int row, int column)
{
    // Rows that do not exist are not asked for: the full repaint shows the
    // table's background there.
    if (row < table->topRow || row > SaturatingSum(table->topRow, table->visibleRows) || row >= table->rowCount)
        return 0;
    HDC dc = GetTableDC(table);
    ClipOutEditChild(table, dc);
    RECT client;
    GetClientRect(table->window, &client);
    GridPass grid(dc);
    ViewWatch view(table);
    if (PaintRowInView(table, dc, client, row, column, grid))
        grid.Flush();
    ReleaseDC(table->window, dc);
    view.RepaintIfMoved(table);
    return 0;
}
