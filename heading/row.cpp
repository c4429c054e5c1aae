// The row heading: one cell per visible row of the linked table, beside the
// table's row slots, with captions from the table's parent, following the
// table's scrolling (a one-row scroll moves the picture and asks for one
// cell); clicks on the cells.
#include "strip.h"
#include "../table/cell_text.h"
#include "../table/draw.h"
#include "../table/geometry.h"

#include <algorithm>
#include <cstdlib>

static RecordLookup rowLookup;

namespace {

// A window device context: the row heading paints outside a paint cycle, so
// that a paint without an update region can move the picture by one row.
struct HeadingDC {
    explicit HeadingDC(HeadingState* heading) : window(heading->window), dc(GetHeadingDC(heading)) {}
    ~HeadingDC() { ReleaseDC(window, dc); }
    HWND window;
    HDC dc;
};

}  // namespace

static void DrawRowCaption(HeadingState* heading, TableState* table, HDC dc, const RECT& cell)
{
    const CellRecord& answer = *heading->cellRecord;
    RECT area = cell;
    area.left = std::min(area.left + DrawAnswerBitmap(heading, dc, area), area.right);
    Placement placement = TextPlacement(answer);
    int x = placement == Placement::Right    ? area.right - 1
          : placement == Placement::Centre ? area.left + (area.right - area.left) / 2
                                           : area.left + heading->frameWidth + 1;
    int y = area.top + (table->rowHeight - heading->fontHeight) / 2;
    WriteText(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, area, AnsweredText(answer));
}

// Paints the heading cell of a row into a rectangle; a row that does not
// exist is only filled. False when the heading died or lost its table while
// the parent answered.
static bool PaintRowCell(HeadingState* heading, HDC dc, int row, const RECT& cell)
{
    CellRecord* record = heading->cellRecord;
    PresetHeadingCell(heading, heading->cellTextColor, heading->cellBackColor);
    if (row >= heading->table->rowCount) {
        SetTextColor(dc, record->textColor);
        FillWithColor(dc, cell, record->backColor);
        return true;
    }
    record->param1 = 1;
    record->row = row;
    // The parent's changes to the rectangle are not used: the cell is drawn into its slot.
    if (!AskForHeadingCell(heading, dc, cell))
        return false;
    TableState* table = heading->table;
    ApplyAnswerColours(dc, *record);
    if (!record->ownerDrawn)
        DrawRowCaption(heading, table, dc, cell);
    if (record->flags)
        DrawFrame3D(dc, {cell.left, cell.top, cell.right - 1, cell.bottom}, heading->frameWidth,
                    record->flags == TBF_RAISED, table->shadowPen, table->lightPen);
    else if (heading->rowLines)
        DrawLine(dc, 0, cell.bottom - 1, cell.right, cell.bottom - 1);
    return true;
}

static bool RepaintAllRows(HeadingState* heading, HDC dc, const RECT& client)
{
    ValidateRect(heading->window, nullptr);
    int bottom = 0;
    for (int i = 0;; ++i) {
        // Read afresh for every cell: the parent may change the table meanwhile.
        TableState* table = heading->table;
        int y = i * table->rowHeight;
        int row = SaturatingSum(table->topRow, i);
        if (y >= client.bottom || row >= table->rowCount)
            break;
        RECT cell = {client.left, y, client.right, y + table->rowHeight};
        if (!PaintRowCell(heading, dc, row, cell))
            return false;
        bottom = cell.bottom;
    }
    if (bottom < client.bottom)
        FillWithColor(dc, {client.left, bottom, client.right, client.bottom}, heading->cellBackColor);
    return true;
}

// The table scrolled by exactly one row and painted without invalidating:
// the picture moves by one row and only the rows that came into view are
// drawn: at the bottom, the last whole row and, in a heading sized without
// snapping to whole rows, the part of the row below it.
static bool ShiftByOneRow(HeadingState* heading, HDC dc, RECT client)
{
    TableState* table = heading->table;
    int height = table->rowHeight;
    if (heading->paintedTopRow > table->topRow) {
        ScrollPicture(heading->window, dc, height, client);
        return PaintRowCell(heading, dc, table->topRow, {client.left, 0, client.right, height});
    }
    if (heading->paintedTopRow < table->topRow) {
        ScrollPicture(heading->window, dc, -height, client);
        SlotSpan uncovered = SlotsMeeting(client.bottom - height, client.bottom, height);
        for (int slot = uncovered.first; slot <= uncovered.last; ++slot) {
            // Read afresh for every cell: the parent may change the table meanwhile.
            int row = SaturatingSum(heading->table->topRow, slot);
            if (!PaintRowCell(heading, dc, row, {client.left, slot * height, client.right, (slot + 1) * height}))
                return false;
        }
    }
    return true;
}

static LRESULT OnRowPaint(HeadingState* heading)
{
    HeadingDC paint(heading);
    heading->cellBackColor = heading->backColor;
    heading->cellTextColor = heading->textColor;
    TableState* table = LinkedTable(heading);
    if (StartStripPaint(heading, table && table->rowCount > 0, paint.dc, heading->cellBackColor) != StripPaint::Cells)
        return 0;  // paintedTopRow stays: nothing was drawn
    RECT client;
    GetClientRect(heading->window, &client);
    // Only a picture one row off can be moved; any other one is drawn anew.
    bool invalidated = GetUpdateRect(heading->window, nullptr, TRUE) != 0;
    bool drawn = invalidated || std::abs(heading->paintedTopRow - table->topRow) > 1
                     ? RepaintAllRows(heading, paint.dc, client)
                     : ShiftByOneRow(heading, paint.dc, client);
    if (drawn)
        heading->paintedTopRow = heading->table->topRow;
    return 0;
}

// The row whose cell lies under the pointer; -1 for none.
static int ClickedRow(HeadingState* heading, LPARAM lParam)
{
    TableState* table = LinkedTable(heading);
    if (!table)
        return -1;
    int row = SaturatingSum(int(HIWORD(lParam)) / table->rowHeight, table->topRow);
    return row >= 0 && row < table->rowCount ? row : -1;
}

static LRESULT OnRowClick(HeadingState* heading, UINT message, LPARAM lParam)
{
    int row = ClickedRow(heading, lParam);
    if (row >= 0)
        NotifyButton(heading, ButtonReportFor(message), row, 0);
    return 0;
}

// A press on a caption is reported, then selects its row.
static LRESULT OnRowCaptionPress(HeadingState* heading, WPARAM keys, LPARAM lParam)
{
    int row = ClickedRow(heading, lParam);
    if (row >= 0 && NotifyButton(heading, ButtonReportFor(WM_LBUTTONDOWN), row, 0))
        SelectFromCaption(heading, keys, TBSR_WHOLEROWS, row);
    return 0;
}

static LRESULT RouteRowMessage(HeadingState* heading, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:          return PaintStrip(heading, OnRowPaint);
    case WM_LBUTTONDOWN:    return OnRowCaptionPress(heading, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:      return OnRowClick(heading, message, lParam);
    case TBM_SETROWLINES:   return Store(heading->rowLines, int(wParam));
    }
    return CommonHeadingMessage(heading, rowLookup, message, wParam, lParam);
}

LRESULT RowHeadingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunHeadingProc(rowLookup, RouteRowMessage, window, message, wParam, lParam);
}
