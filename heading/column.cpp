// The column heading: one cell per visible column of the linked table, at the
// table's x positions, with captions from the table's parent; clicks on the
// cells; and resizing a column by dragging its right border.
#include "column.h"
#include "borders.h"
#include "strip.h"
#include "../table/cell_text.h"
#include "../table/draw.h"
#include "../table/scrollbars.h"

#include <algorithm>
#include <climits>

static RecordLookup columnLookup;

// The table's columns that exist in its current width array.
static int UsableColumns(const TableState* table)
{
    return std::min(table->columnCount, table->columnCapacity);
}

static RECT ClientRect(HeadingState* heading)
{
    RECT client;
    GetClientRect(heading->window, &client);
    return client;
}

namespace {

// A paint cycle with the heading font selected and its background colour set.
struct HeadingPaint {
    explicit HeadingPaint(HeadingState* heading) : window(heading->window)
    {
        dc = BeginPaint(window, &paint);
        if (heading->font)
            SelectObject(dc, heading->font);
        SetBkColor(dc, heading->backColor);
    }
    ~HeadingPaint() { EndPaint(window, &paint); }
    HWND window;
    PAINTSTRUCT paint;
    HDC dc;
};

// What stays the same for every cell of one paint.
struct StripLayout {
    int height;
    int clientRight;
    int textY;
    CaptionBand band;
};

}  // namespace

CaptionBand ColumnCaptionBand(HeadingState* heading)
{
    int inset = heading->look3D ? heading->frameWidth : 0;
    return {inset, ClientRect(heading).bottom - inset};
}

static StripLayout LayOutStrip(HeadingState* heading)
{
    RECT client = ClientRect(heading);
    StripLayout layout;
    layout.height = client.bottom;
    layout.clientRight = client.right;
    layout.textY = (client.bottom - heading->fontHeight) / 2;
    layout.band = ColumnCaptionBand(heading);
    return layout;
}

static void DrawCaption(HeadingState* heading, TableState* table, HDC dc, const RECT& area, int textY)
{
    const CellRecord& answer = *heading->cellRecord;
    TextSpan text = AnsweredText(answer);
    if (table->multiLine) {
        SetTextAlign(dc, 0);
        FillBackground(dc, area);
        UINT format = answer.alignment == TA_RIGHT ? DT_RIGHT : answer.alignment == TA_CENTER ? DT_CENTER : DT_LEFT;
        DrawTextBox(dc, text, area, format);
        return;
    }
    Placement placement = TextPlacement(answer);
    int x = placement == Placement::Right    ? area.right - 2
          : placement == Placement::Centre ? area.left + (area.right - 1 - area.left) / 2
                                           : area.left + 3;
    // Without column lines the text area takes in the separator's pixel too.
    RECT clip = {area.left, area.top, heading->columnLines ? area.right : area.right + 1, area.bottom};
    WriteText(dc, x, textY, ETO_OPAQUE | ETO_CLIPPED, clip, text);
}

static void DrawSeparator(HDC dc, const RECT& cell)
{
    DrawLine(dc, cell.right, 0, cell.right, cell.bottom);
}

static void DrawColumnCell(HeadingState* heading, TableState* table, HDC dc, int column, const RECT& cell,
                           const StripLayout& layout)
{
    const CellRecord& answer = *heading->cellRecord;
    if (answer.ownerDrawn) {
        DrawSeparator(dc, cell);
        return;
    }
    ApplyAnswerColours(dc, answer);
    // A column of width 0 has no caption area: its cell ends left of where it
    // starts, and an opaque caption there would paint over the frame before.
    if (cell.right >= cell.left) {
        RECT area = cell;
        area.left = std::min(area.left + DrawAnswerBitmap(heading, dc, area), area.right);
        DrawCaption(heading, table, dc, area, layout.textY);
    }

    RECT frame = cell;
    if (heading->look3D) {
        frame.top -= heading->frameWidth;
        frame.bottom += heading->frameWidth;
    }
    if (answer.flags) {
        DrawFrame3D(dc, frame, heading->frameWidth, answer.flags == TBF_RAISED, table->shadowPen, table->lightPen);
        return;
    }
    if (heading->look3D) {
        // No frame covers the inset above and below the text: it takes the cell's background.
        FillBackground(dc, {frame.left, frame.top, frame.right + 1, cell.top});
        FillBackground(dc, {frame.left, cell.bottom, frame.right + 1, frame.bottom});
    }
    DrawSeparator(dc, cell);
    if (column == 1)
        DrawLine(dc, cell.left - 1, 0, cell.left - 1, cell.bottom);
}

// Paints the cells from the table's left column on. The parent may change
// the table, or destroy it or the heading, while it answers a cell: the table
// is looked at again after every answer. False when the heading died.
static bool PaintColumnCells(HeadingState* heading, HDC dc, const StripLayout& layout, int* nextLeft)
{
    TableState* table = LinkedTable(heading);
    int left = 0;
    int right = 0;
    for (int c = table->leftColumn; table && c >= 0 && c < UsableColumns(table); ++c) {
        right += ColumnWidth(table, c);
        if (table->fillLastColumn && c == table->columnCount - 1)
            right = layout.clientRight - 1;
        PresetHeadingCell(heading, heading->textColor, heading->backColor);
        CellRecord* record = heading->cellRecord;
        record->param1 = 0;
        record->column = c;
        record->row = 0;
        if (!AskForHeadingCell(heading, dc, {left, layout.band.top, right, layout.band.bottom})) {
            if (RecordDead(heading))
                return false;
            break;  // the table is gone: the rest shows the background
        }
        table = heading->table;
        RECT cell = record->rect;
        DrawColumnCell(heading, table, dc, c, cell, layout);
        right = cell.right;
        left = cell.right + 1;
        if (left > layout.clientRight)
            break;
    }
    *nextLeft = left;
    return true;
}

static LRESULT OnColumnPaint(HeadingState* heading)
{
    HeadingPaint paint(heading);
    TableState* table = LinkedTable(heading);
    StripPaint start = StartStripPaint(heading, table && UsableColumns(table) > 0, paint.dc, heading->backColor);
    if (start != StripPaint::Cells)
        return start == StripPaint::Nothing ? 1 : 0;
    StripLayout layout = LayOutStrip(heading);
    int left = 0;
    if (!PaintColumnCells(heading, paint.dc, layout, &left))
        return 0;
    // Right of the last cell, in the background the last cell left behind.
    if (left < layout.clientRight)
        FillBackground(paint.dc, {left, 0, layout.clientRight, layout.height});
    return 0;
}

// Back to idle: the pointer left the border, or the drag cannot go on.
static void StopSizing(HeadingState* heading)
{
    heading->sizingState = 0;
    if (GetCapture() == heading->window)
        ReleaseCapture();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The dragged column may be gone: the parent can lower the column count or
// replace the width array while the border is dragged.
static bool SizingColumnExists(HeadingState* heading, TableState* table)
{
    return heading->sizingColumn >= 0 && heading->sizingColumn < UsableColumns(table);
}

static void DragBorder(HeadingState* heading, TableState* table, LPARAM lParam)
{
    if (!SizingColumnExists(heading, table)) {
        StopSizing(heading);
        return;
    }
    int x = short(LOWORD(lParam));
    int clientRight = ClientRect(heading).right;
    if (x >= clientRight)
        x = clientRight - 1;
    // A drag past the column's left edge makes it empty, never negative.
    int width = std::max(0, heading->sizingStartWidth + x - heading->sizingBorderX);
    StoreColumnWidth(table, heading->sizingColumn, width);
    CellRecord* record = heading->cellRecord;
    record->param1 = width;
    record->column = heading->sizingColumn;
    record->row = 0;
    if (!NotifyFromHeading(heading, TBN_RESIZING)) {
        if (!RecordDead(heading))
            StopSizing(heading);
        return;
    }
    table = heading->table;
    if (heading->sizingState != 2 || !SizingColumnExists(heading, table)) {
        StopSizing(heading);
        return;
    }
    // The parent may fix the width it wants; below 0 it is 0, and on x64 a
    // width past an int's range is the widest an int holds.
    StoreColumnWidth(table, heading->sizingColumn, int(std::clamp<INT_PTR>(record->param1, 0, INT_MAX)));
    InvalidateRect(heading->window, nullptr, TRUE);
}

static LRESULT OnColumnMouseMove(HeadingState* heading, LPARAM lParam)
{
    TableState* table = LinkedTable(heading);
    if (!table || heading->allowSizing != 1) {
        // Unlinked or no longer allowed while a border is held: let it go.
        if (heading->sizingState != 0)
            StopSizing(heading);
        return 0;
    }
    if (heading->sizingState == 2) {
        DragBorder(heading, table, lParam);
        return 0;
    }
    // Points left of or above the strip arrive during the capture as large
    // unsigned values and so lie outside it too.
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);
    ColumnBorder border = FindColumnBorder(ColumnsOf(table), UsableColumns(table), table->leftColumn, x);
    if (y < 1 || y > ClientRect(heading).bottom - 1 || border.column < 0) {
        if (heading->sizingState == 1)
            StopSizing(heading);
        return 0;
    }
    // The border found first stays the one that will be dragged.
    if (heading->sizingState == 0) {
        heading->sizingState = 1;
        heading->sizingColumn = border.column;
        heading->sizingBorderX = border.x;
        heading->sizingStartWidth = table->columnWidths[border.column];
        SetCapture(heading->window);
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
    }
    return 0;
}

// The column whose cell lies under the pointer; -1 for none.
static int ClickedColumn(HeadingState* heading, LPARAM lParam)
{
    TableState* table = LinkedTable(heading);
    if (!table)
        return -1;
    return HeadingColumnAt(ColumnsOf(table), UsableColumns(table), table->leftColumn, LOWORD(lParam));
}

static LRESULT OnColumnClick(HeadingState* heading, UINT message, LPARAM lParam)
{
    int column = ClickedColumn(heading, lParam);
    if (column >= 0)
        NotifyButton(heading, ButtonReportFor(message), 0, column);
    return 0;
}

// A press on a caption is reported, then selects its column.
static LRESULT OnColumnCaptionPress(HeadingState* heading, WPARAM keys, LPARAM lParam)
{
    int column = ClickedColumn(heading, lParam);
    if (column >= 0 && NotifyButton(heading, ButtonReportFor(WM_LBUTTONDOWN), 0, column))
        SelectFromCaption(heading, keys, TBSR_WHOLECOLUMNS, column);
    return 0;
}

static LRESULT OnColumnLeftDown(HeadingState* heading, WPARAM keys, LPARAM lParam)
{
    // The border found may be gone while the pointer rested on it: the
    // column count lowered, or the heading linked elsewhere or unlinked.
    // The press is then a plain click, never a resize of a missing column.
    TableState* table = LinkedTable(heading);
    if (heading->sizingState == 1 && (!table || !SizingColumnExists(heading, table)))
        StopSizing(heading);
    if (heading->sizingState != 1)
        return OnColumnCaptionPress(heading, keys, lParam);
    CellRecord* record = heading->cellRecord;
    record->param1 = 1;
    record->column = heading->sizingColumn;
    record->row = 0;
    if (!NotifyFromHeading(heading, TBN_BEGINRESIZE)) {
        if (!RecordDead(heading))
            StopSizing(heading);
        return 0;
    }
    // The mouse is captured already.
    if (record->param1 && heading->sizingState == 1)
        heading->sizingState = 2;
    return 0;
}

// A cell being edited moves with its column's new left edge or width. False
// when the heading died or lost its table meanwhile.
static bool MoveEditWithCell(HeadingState* heading, TableState* table)
{
    CellGeometry geometry = {};
    geometry.column = table->currentColumn;
    geometry.row = table->currentRow;
    SendMessageA(table->window, TBM_GETCELLRECT, 0, LPARAM(&geometry));
    if (RecordDead(heading) || !(table = LinkedTable(heading)))
        return false;
    int height = geometry.bottom - geometry.top - (table->rowLines ? 1 : 0);
    SetWindowPos(table->editWindow, nullptr, geometry.left, geometry.top, geometry.right - geometry.left, height,
                 SWP_NOZORDER);
    return !RecordDead(heading) && LinkedTable(heading);
}

// The table repaints with the widths a drag wrote into it, and so does a
// heading attached to it after this one.
static void ShowDraggedWidths(HeadingState* heading, TableState* table)
{
    if (table->limitHScroll)
        UpdateHorizontalScrollRange(table);
    InvalidateRect(table->window, nullptr, TRUE);
    if (table->columnHeading && table->columnHeading != heading->window)
        InvalidateRect(table->columnHeading, nullptr, FALSE);
}

// Ends a drag: the edit follows its cell, the parent hears the final width
// and the table repaints with it. False when the heading died or lost its
// table on the way (then nothing of the drag is left).
static bool FinishDrag(HeadingState* heading)
{
    TableState* table = LinkedTable(heading);
    if (table && table->editWindow && GetFocus() == table->editWindow && !MoveEditWithCell(heading, table))
        table = nullptr;
    if (RecordDead(heading))
        return false;
    // The column may be gone, or the heading linked to another table, since
    // the last move: then there is no drag left to report.
    if (!table || !(table = LinkedTable(heading)) || !SizingColumnExists(heading, table)) {
        StopSizing(heading);
        return false;
    }
    CellRecord* record = heading->cellRecord;
    record->param1 = ColumnWidth(table, heading->sizingColumn);
    record->column = heading->sizingColumn;
    if (!NotifyFromHeading(heading, TBN_ENDRESIZE)) {
        if (!RecordDead(heading))
            StopSizing(heading);
        return false;
    }
    ShowDraggedWidths(heading, heading->table);
    return true;
}

static LRESULT OnColumnLeftUp(HeadingState* heading, WPARAM wParam, LPARAM lParam)
{
    if (heading->sizingState != 2)
        return OnColumnClick(heading, WM_LBUTTONUP, lParam);
    // Back on the border before the parent hears of the end, so a capture
    // taken away inside TBN_ENDRESIZE does not end the drag a second time.
    heading->sizingState = 1;
    if (!FinishDrag(heading))
        return 0;
    if (GetCapture() != heading->window)
        heading->sizingState = 0;
    // Lets the capture go unless the pointer still rests on a border.
    SendMessageA(heading->window, WM_MOUSEMOVE, wParam, lParam);
    return 0;
}

// Another window took the mouse (a menu, a dialog, a switch to another
// application): a drag under way ends with the width it reached, and the
// heading no longer waits on a border it cannot follow.
static LRESULT OnColumnCaptureChanged(HeadingState* heading, HWND newCapture)
{
    if (newCapture == heading->window || heading->sizingState == 0)
        return 0;
    bool dragging = heading->sizingState == 2;
    heading->sizingState = 0;
    if (dragging)
        FinishDrag(heading);
    return 0;
}

// The heading is linked anew or unlinked (attached to another table, or told
// by a table that still names it that it goes) while it drags a border: the
// table it leaves holds the widths the drag wrote and would repaint only at
// the drag's end, which is not to come for it, so it repaints now.
static LRESULT OnColumnLink(HeadingState* heading, WPARAM query, LPARAM lParam)
{
    TableState* table = LinkedTable(heading);
    if (query == TBQ_LINK && heading->sizingState == 2 && table)
        ShowDraggedWidths(heading, table);
    return CommonHeadingMessage(heading, columnLookup, WM_USER, query, lParam);
}

// Column count and widths are the table's: the heading passes these on.
static LRESULT ForwardToTable(HeadingState* heading, UINT message, WPARAM wParam, LPARAM lParam)
{
    TableState* table = LinkedTable(heading);
    if (!table)
        return message == TBM_GETCOLWIDTH ? -1 : 0;
    return SendMessageA(table->window, message, wParam, lParam);
}

static LRESULT SetColumnLines(HeadingState* heading, WPARAM value)
{
    InvalidateRect(heading->window, nullptr, FALSE);
    return Store(heading->columnLines, int(value));
}

static LRESULT RouteColumnMessage(HeadingState* heading, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:             return PaintStrip(heading, OnColumnPaint);
    case WM_MOUSEMOVE:         return OnColumnMouseMove(heading, lParam);
    case WM_LBUTTONDOWN:       return OnColumnLeftDown(heading, wParam, lParam);
    case WM_LBUTTONUP:         return OnColumnLeftUp(heading, wParam, lParam);
    case WM_CAPTURECHANGED:    return OnColumnCaptureChanged(heading, HWND(lParam));
    case WM_USER:              return OnColumnLink(heading, wParam, lParam);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:         return OnColumnClick(heading, message, lParam);
    case TBM_SETCOLCOUNT:
    case TBM_GETCOLWIDTH:
    case TBM_GETCOLCOUNT:      return ForwardToTable(heading, message, wParam, lParam);
    case TBM_ENABLECOLRESIZE:  return Store(heading->allowSizing, wParam ? 1 : 0);
    case TBM_SETCOLLINES:      return SetColumnLines(heading, wParam);
    }
    return CommonHeadingMessage(heading, columnLookup, message, wParam, lParam);
}

LRESULT ColumnHeadingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunHeadingProc(columnLookup, RouteColumnMessage, window, message, wParam, lParam);
}
