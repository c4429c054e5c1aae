// Hit tests, clicks, drag selection with autoscroll, and tracking mode.
#include "mouse.h"
#include "geometry.h"
#include "lifecycle.h"
#include "lookup.h"
#include "notify.h"
#include "scrollbars.h"
#include "scrolling.h"
#include "selection.h"

static CellLayout LayoutOf(const TableState* table)
{
    return {table->clientRect.right, table->clientRect.bottom, table->rowHeight, table->topRow,
            table->rowCount, ColumnsOf(table), table->leftColumn, table->columnCount};
}

static POINT PointOf(LPARAM point)
{
    return {MouseCoordinate(LOWORD(point)), MouseCoordinate(HIWORD(point))};
}

static void RecordRowHit(TableState* table, const AxisHit& row)
{
    table->hitRect.top = row.start;
    table->hitRect.bottom = row.end;
    table->hitY = row.offset;
}

static void RecordColumnHit(TableState* table, const AxisHit& column)
{
    table->hitRect.left = column.start;
    table->hitRect.right = column.end;
    table->hitX = column.offset;
}

static bool IsPaintedCell(const TableState* table, int row, int column)
{
    return row == table->paintedRow && column == table->paintedColumn;
}

// Finds the cell under a point inside the client area and records the hit
// data found on the way: a point right of the last column still leaves the
// row's part behind, and the next report carries it.
static bool HitCell(TableState* table, int x, int y, int* row, int* column)
{
    CellLayout layout = LayoutOf(table);
    AxisHit rowHit = RowAtY(layout, y);
    if (rowHit.index < 0)
        return false;
    RecordRowHit(table, rowHit);
    AxisHit columnHit = ColumnAtX(layout, x);
    if (columnHit.index < 0)
        return false;
    RecordColumnHit(table, columnHit);
    *row = rowHit.index;
    *column = columnHit.index;
    return true;
}

int CellFromClientPoint(TableState* table, int x, int y, int* column, int* row)
{
    *column = *row = -1;
    if (!InsideClient(LayoutOf(table), x, y) || !HitCell(table, x, y, row, column))
        return -1;
    return IsPaintedCell(table, *row, *column) ? 0 : 1;
}

int SelectCellAtPoint(TableState* table, int x, int y)
{
    if (!InsideClient(LayoutOf(table), x, y))
        return -1;
    table->hitX = table->hitY = -1;
    int row, column;
    if (!HitCell(table, x, y, &row, &column))
        return -1;
    table->currentRow = row;
    table->currentColumn = column;
    if (table->topRow < 0)
        table->topRow = 0;
    if (IsPaintedCell(table, table->currentRow, table->currentColumn))
        return 0;
    // The cell was found inside the view, so nothing scrolls; the bars only
    // catch up with a view that messages may have moved unseen.
    UpdateVerticalScrollPos(table);
    UpdateHorizontalScrollPos(table);
    return 1;
}

// SelectCellAtPoint for a click or a drag: extending moves only the active end
// of the selected range; otherwise the range collapses onto the cell hit,
// also onto the current cell clicked again.
static int SelectCellForRange(TableState* table, POINT at, bool extend)
{
    if (extend) {
        ExtendingSelection extending(table);
        return SelectCellAtPoint(table, at.x, at.y);
    }
    int result = SelectCellAtPoint(table, at.x, at.y);
    if (result != -1)
        CollapseSelection(table);
    return result;
}

void CellFromScreenPoint(TableState* table, int x, int y, int* column, int* row)
{
    *column = *row = -1;
    POINT point = {x, y};
    ScreenToClient(table->window, &point);
    CellLayout layout = LayoutOf(table);
    if (!InsideClient(layout, point.x, point.y))
        return;
    AxisHit rowHit = RowAtY(layout, point.y);
    AxisHit columnHit = ColumnAtX(layout, point.x);
    if (rowHit.index < 0 || columnHit.index < 0)
        return;
    *row = rowHit.index;
    *column = columnHit.index;
}

bool IsMessageWaiting(HWND window)
{
    MSG message;
    return PeekMessageA(&message, window, 0, 0, PM_NOREMOVE) != FALSE;
}

// Every mouse report carries the cell, the modifier keys, whether a button
// is down, and the hit data that the last hit test left, hit or not.
static bool ReportMouse(TableState* table, int code, int row, int column, int pressed)
{
    g_cellRecord.row = row;
    g_cellRecord.column = column;
    g_cellRecord.param1 = ModifierKeys();
    g_cellRecord.param2 = pressed;
    g_cellRecord.rect = table->hitRect;
    g_cellRecord.hitX = table->hitX;
    g_cellRecord.hitY = table->hitY;
    return SendNotification(table, code);
}

static void ReportCellAtPoint(TableState* table, int code, POINT point, int pressed)
{
    int column, row;
    CellFromClientPoint(table, point.x, point.y, &column, &row);
    ReportMouse(table, code, row, column, pressed);
}

static bool ReportCurrentCell(TableState* table, int code)
{
    return ReportMouse(table, code, table->currentRow, table->currentColumn, 1);
}

// One step of autoscroll: the current row or column moves by one toward the
// pointer and the table paints as for a key press.
struct AutoscrollStep {
    void (*scroll)(TableState* table, int action, int position, int moveCurrent);
    int action;
};

// The table goes on scrolling until a message waits for it. It also stops
// when the parent destroyed it during a report of the step, or took the
// capture away: then no release could reach the table to end the loop.
static bool KeepsScrolling(TableState* table, HWND window)
{
    return !TableDead(table) && GetCapture() == window && !IsMessageWaiting(window);
}

// Repeats the step: a pointer held still outside keeps the table running,
// and the next input, timer tick or pending repaint stops it. Nothing is
// dispatched here.
static void Autoscroll(TableState* table, AutoscrollStep step)
{
    HWND window = table->window;
    while (KeepsScrolling(table, window)) {
        ExtendingSelection extending(table);
        step.scroll(table, step.action, 0, 1);
    }
}

// Only the left button alone drags: Ctrl, or a second button, leave the
// current cell where it is. With the range selection on, a drag extends the
// range whether drag selection is on or not, with Shift held too, as a
// Shift+click that goes on into a drag.
static bool Drags(const TableState* table, WPARAM buttons)
{
    if (table->trackMode)
        return false;
    if (SelectionOn(table))
        return (buttons & ~WPARAM(MK_SHIFT)) == MK_LBUTTON;
    return table->dragSelect && buttons == MK_LBUTTON;
}

LRESULT OnMouseMove(TableState* table, WPARAM buttons, LPARAM point)
{
    if (!Drags(table, buttons))
        return 0;
    POINT at = PointOf(point);
    if (at.y < 0)
        Autoscroll(table, {ScrollRows, SB_LINEUP});
    else if (at.y > table->clientRect.bottom)
        Autoscroll(table, {ScrollRows, SB_LINEDOWN});
    else if (at.x < 0)
        Autoscroll(table, {ScrollColumns, SB_LINELEFT});
    else if (at.x > table->clientRect.right)
        Autoscroll(table, {ScrollColumns, SB_LINERIGHT});
    else if (SelectCellForRange(table, at, true) == 1)
        PaintNow(table->window);
    return 0;
}

LRESULT OnLeftButtonDown(TableState* table, WPARAM keys, LPARAM point)
{
    HWND window = table->window;
    SetCapture(window);
    POINT at = PointOf(point);
    switch (SelectCellForRange(table, at, (keys & MK_SHIFT) != 0)) {
    case 0:
        ReportCurrentCell(table, TBN_CLICKCURRENT);
        break;
    case 1:
        // The click is reported first; the paint then reports the new cell.
        if (ReportCurrentCell(table, TBN_LBUTTON))
            PaintNow(window);
        break;
    }
    return 0;
}

LRESULT OnLeftDoubleClick(TableState* table, LPARAM point)
{
    // The first press of the double click has already selected the cell.
    ReportCellAtPoint(table, TBN_DBLCLK, PointOf(point), 1);
    return 0;
}

LRESULT OnRightButtonDown(TableState* table, LPARAM point)
{
    HWND window = table->window;
    POINT at = PointOf(point);
    int result = SelectCellAtPoint(table, at.x, at.y);
    if (result == -1)
        return 0;
    if (ReportCurrentCell(table, TBN_RBUTTON) && result == 1)
        PaintNow(window);
    return 0;
}

LRESULT OnButtonUp(TableState* table, int code, LPARAM point)
{
    ReleaseCapture();
    if (table->trackMode) {
        EndTracking(table);
        code = TBN_TRACK;
    }
    ReportCellAtPoint(table, code, PointOf(point), 0);
    return 0;
}

LRESULT OnTrackTimer(TableState* table)
{
    // Any other nonzero mode keeps the capture but reports nothing.
    if (table->trackMode != 1)
        return 0;
    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(table->window, &pointer);
    ReportCellAtPoint(table, TBN_TRACK, pointer, 1);
    return 0;
}
