// The row painter: asks the parent for each visible cell of a row and draws
// whatever it answers.
#include "cell_text.h"
#include "draw.h"
#include "grid.h"
#include "notify.h"
#include "paint.h"
#include "selection.h"

#include <algorithm>

namespace {

struct CellColours {
    COLORREF text;
    COLORREF back;
};

// What stays the same for every cell of one row.
struct RowLayout {
    int row;
    int top;
    int bottom;  // exclusive; the row line's pixel row is left out
    int textY;
    int clientRight;
    CellColours colours;
    COLORREF fillerBack;    // the table's background as the row began, also in a highlighted row
    bool holdsCurrentCell;  // cell-select mode, the current row
    CellRange selected;     // the selected range, empty when the row holds none of it
    CellColours selectedColours;  // what cells of the range are preset to
};

}  // namespace

static CellColours HighlightColours()
{
    return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
}

// The last column reaches the right edge of the client area; its stored width
// grows to match and is never lowered here.
static int ReachRightEdge(TableState* table, int column, int left, int right, int clientRight)
{
    if (!table->fillLastColumn || column != table->columnCount - 1)
        return right;
    if (clientRight - left > ColumnWidth(table, column) && unsigned(column) < unsigned(table->columnCapacity))
        StoreColumnWidth(table, column, clientRight - left);
    return clientRight;
}

static int TextAnchor(const TableState* table, const RECT& area, int alignment)
{
    if (alignment == TA_LEFT)
        return area.left + table->textMargin;
    if (alignment == TA_RIGHT)
        return area.right - table->textMargin - 1;
    return area.left + (area.right - area.left) / 2;
}

static void DrawCellText(TableState* table, HDC dc, const RECT& area, int textY, const TextSpan& text)
{
    const CellRecord& answer = g_cellRecord;
    if (!table->multiLine) {
        SetTextAlign(dc, CellTextAlign(answer.alignment));
        WriteText(dc, TextAnchor(table, area, answer.alignment), textY, ETO_OPAQUE | ETO_CLIPPED, area, text);
        return;
    }
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    FillBackground(dc, area);
    UINT format = answer.alignment == TA_RIGHT ? DT_RIGHT : answer.alignment == TA_CENTER ? DT_CENTER : DT_LEFT;
    DrawTextBox(dc, text, area, format);
}

// Blanks the margin at the far side of the text, so that text running over the
// cell edge stops a margin short of it.
static void ClearMargin(TableState* table, HDC dc, const RECT& cell, int alignment)
{
    RECT strip = cell;
    if (alignment == TA_LEFT || alignment == TA_CENTER)
        strip.left = strip.right - table->textMargin;
    else if (alignment == TA_RIGHT)
        strip.right = strip.left + table->textMargin;
    else
        return;
    if (IntersectRect(&strip, &strip, &cell))
        FillBackground(dc, strip);
}

static void DrawCellContents(TableState* table, HDC dc, const RECT& cell, int textY)
{
    const CellRecord& answer = g_cellRecord;
    TextSpan text = AnsweredText(answer);
    SetTextColor(dc, answer.textColor);
    SetBkColor(dc, answer.backColor);
    RECT area = cell;
    if (answer.bitmap)
        area.left += DrawCellBitmap(dc, answer.bitmap, area, 2, answer.backColor);
    if (answer.flags & TBF_CHECKED)
        area.left += DrawCheckBox(dc, table, &answer, text.length == 0, area, true);
    if (answer.flags & TBF_UNCHECKED)
        area.left += DrawCheckBox(dc, table, &answer, text.length == 0, area, false);
    area.left = std::min(area.left, area.right);  // decorations wider than the cell leave no text area
    DrawCellText(table, dc, area, textY, text);
    if (table->clearMargin)
        ClearMargin(table, dc, cell, answer.alignment);
    RECT frame = {cell.left, cell.top, cell.right - 1, cell.bottom};
    if (answer.flags & TBF_RAISED)
        DrawFrame3D(dc, frame, table->frameWidth, true, table->shadowPen, table->lightPen);
    else if (answer.flags & TBF_SUNKEN)
        DrawFrame3D(dc, frame, table->frameWidth, false, table->shadowPen, table->lightPen);
}

// A line that cannot wait may leave pixels of its place undrawn: the gaps of
// a styled pen under a transparent background, or every pixel of a null pen.
// Its place belongs to the row, so it is filled with the row's background
// first and shows that rather than whatever was there before the paint. A
// line down runs along the place's left edge, one across along its top.
static void LineWithPen(HDC dc, HPEN pen, const RECT& place, bool down, COLORREF back)
{
    FillWithColor(dc, place, back);
    HGDIOBJ previous = pen ? SelectObject(dc, pen) : nullptr;
    MoveToEx(dc, place.left, place.top, nullptr);
    LineTo(dc, down ? place.left : place.right, down ? place.bottom : place.top);
    if (previous)
        SelectObject(dc, previous);
}

// A row's lines, fill and focus frame wait in the paint's grid pass while
// every cell keeps to its rectangle. From the first cell that may draw beyond
// it on, everything waiting is drawn and the rest of the row draws in place,
// each piece right after its cell, as the parent's drawing may overlap it.
struct RowGrid {
    GridPass& pass;
    bool waiting;

    void StopWaiting()
    {
        if (waiting)
            pass.FlushRow();
        waiting = false;
    }
};

// Without a pen of its own a line is drawn with the pen the device context holds.
static HPEN LinePen(HDC dc, HPEN pen)
{
    return pen ? pen : HPEN(GetCurrentObject(dc, OBJ_PEN));
}

static void DrawGridLines(TableState* table, HDC dc, const RECT& cell, COLORREF back, RowGrid& grid)
{
    if (table->columnLines) {
        HPEN pen = LinePen(dc, table->columnLinePen);
        if (grid.waiting && grid.pass.CanWait(pen)) {
            grid.pass.AddColumnLine(pen, cell.right, cell.top, cell.bottom);
        } else {
            grid.StopWaiting();
            LineWithPen(dc, table->columnLinePen, {cell.right, cell.top, cell.right + 1, cell.bottom}, true, back);
        }
    }
    if (table->rowLines) {
        HPEN pen = LinePen(dc, table->rowLinePen);
        if (grid.waiting && grid.pass.CanWait(pen)) {
            grid.pass.AddRowLine(pen, cell.bottom, cell.left, cell.right + 1);
        } else {
            grid.StopWaiting();
            LineWithPen(dc, table->rowLinePen, {cell.left, cell.bottom, cell.right + 1, cell.bottom + 1}, false,
                        back);
        }
    }
}

// Columns set further apart than one pixel leave a gap right of each column
// line that belongs to no cell; it shows the row's background, like the area
// right of the last column.
static void FillColumnGap(TableState* table, HDC dc, int right, const RECT& slot, COLORREF back, RowGrid& grid)
{
    if (table->columnLines <= 1)
        return;
    RECT gap = {right + 1, slot.top, int(std::min<long long>((long long)right + table->columnLines, slot.right)),
                slot.bottom};
    if (gap.left >= gap.right)
        return;
    if (grid.waiting)
        grid.pass.AddFill(gap, back);
    else
        FillWithColor(dc, gap, back);
}

// Whether what is drawn for the answer stays inside the rectangle the cell
// was given: an owner-drawn cell may draw anywhere in the row, and a bitmap
// or a check box may reach beyond a narrow cell.
static bool KeepsToCell(const CellRecord& answer, const RECT& given, const RECT& cell)
{
    return !answer.ownerDrawn && !answer.bitmap && !(answer.flags & (TBF_CHECKED | TBF_UNCHECKED)) &&
           cell.left >= given.left && cell.top == given.top && cell.bottom == given.bottom;
}

// Fills the record for TBN_GETCELL, asks the parent and returns the rectangle
// it leaves, which the rest of the row follows.
static RECT AskForCell(TableState* table, HDC dc, const RowLayout& layout, int column, const RECT& cell,
                       CellColours colours, int flags, bool* alive)
{
    CellRecord& record = g_cellRecord;
    record.param2 = 0;
    record.column = column;
    record.row = layout.row;
    record.textColor = colours.text;
    record.backColor = colours.back;
    record.alignment = 0;
    record.flags = flags;
    record.bitmap = nullptr;
    record.ownerDrawn = 0;
    record.hdc = dc;
    record.rect = cell;
    *alive = SendNotification(table, TBN_GETCELL);
    return record.rect;
}

static RowLayout LayOutRow(TableState* table, const RECT& slot, int row)
{
    RowLayout layout;
    layout.row = row;
    layout.top = slot.top;
    layout.bottom = table->rowLines ? slot.bottom - 1 : slot.bottom;
    layout.textY = slot.top + (slot.bottom - slot.top - table->fontHeight) / 2;
    RECT client;
    GetClientRect(table->window, &client);
    layout.clientRight = client.right;
    layout.colours = {table->textColor, table->backColor};
    layout.fillerBack = table->backColor;
    layout.holdsCurrentCell = false;
    g_cellRecord.param1 = 0;
    if (row == table->currentRow) {
        if (table->rowSelect) {
            g_cellRecord.param1 = 1;
            if (table->highlightSelection)
                layout.colours = HighlightColours();
        } else {
            layout.holdsCurrentCell = true;
        }
    }
    layout.selected = SelectedRange(table);
    if (!layout.selected.HoldsRow(row))
        layout.selected = CellRange{};
    else if (table->highlightSelection)
        layout.selectedColours = HighlightColours();
    else
        layout.selectedColours = layout.colours;
    return layout;
}

static void DrawFocus(TableState* table, HDC dc, const RECT& frame, RowGrid& grid)
{
    if (grid.waiting) {
        grid.pass.AddFocusFrame(frame, table->backColor, table->textColor);
        return;
    }
    SetBkColor(dc, table->backColor);
    SetTextColor(dc, table->textColor);
    DrawFocusFrame(dc, &frame);
}

bool PaintRow(TableState* table, HDC dc, const RECT& slot, int row, int column, GridPass& pass)
{
    if (row < 0)
        return true;
    RowLayout layout = LayOutRow(table, slot, row);
    pass.BeginRow();
    RowGrid grid = {pass, true};

    bool focusCellDrawn = false;
    RECT focusCell = {0, layout.top, 0, layout.bottom};
    int left = 0;
    int c = table->leftColumn;
    // Without column lines the first column is one pixel wider.
    int right = ColumnWidth(table, c) + (table->columnLines ? 0 : 1);
    right = ReachRightEdge(table, c, left, right, layout.clientRight);
    while (c >= 0 && c < table->columnCount) {
        if (column < 1 || c == column) {
            CellColours colours = layout.colours;
            if (layout.holdsCurrentCell) {
                bool current = c == table->currentColumn;
                g_cellRecord.param1 = current;
                if (current) {
                    if (table->highlightSelection)
                        colours = HighlightColours();
                    focusCell.left = left;
                    focusCell.right = right;
                    focusCellDrawn = true;
                }
            }
            // Cells of the range look as the current cell does.
            int flags = 0;
            if (layout.selected.Holds(layout.row, c)) {
                flags = TBF_SELECTED;
                colours = layout.selectedColours;
            }
            bool alive;
            RECT given = {left, layout.top, right, layout.bottom};
            RECT answer = AskForCell(table, dc, layout, c, given, colours, flags, &alive);
            if (!alive)
                return false;
            // A right edge left of the left edge makes an empty cell. The
            // line and the next cell still start from the previous line when
            // the cell has no width, so a zero-width column moves no line.
            RECT cell = {answer.left, answer.top, std::max(answer.right, answer.left),
                         std::max(answer.bottom, answer.top)};
            if (!KeepsToCell(g_cellRecord, given, cell))
                grid.StopWaiting();
            if (!g_cellRecord.ownerDrawn)
                DrawCellContents(table, dc, cell, layout.textY);
            cell.right = std::max(answer.right, answer.left - table->columnLines);
            DrawGridLines(table, dc, cell, layout.fillerBack, grid);
            FillColumnGap(table, dc, cell.right, {0, slot.top, layout.clientRight, slot.bottom}, layout.fillerBack,
                          grid);
            right = cell.right;
        }
        left = right + table->columnLines;
        right += ColumnWidth(table, c + 1);
        right = ReachRightEdge(table, c + 1, left, right, layout.clientRight);
        if (left > layout.clientRight)
            break;
        ++c;
    }

    // The area right of the last column belongs to no cell and is never highlighted.
    if (left < layout.clientRight) {
        RECT filler = {left, slot.top, layout.clientRight, slot.bottom};
        if (grid.waiting)
            pass.AddFill(filler, layout.fillerBack);
        else
            FillWithColor(dc, filler, layout.fillerBack);
    }
    if (table->hasFocus) {
        if (table->rowSelect && row == table->currentRow)
            DrawFocus(table, dc, {0, layout.top, layout.clientRight, layout.bottom}, grid);
        else if (focusCellDrawn)
            DrawFocus(table, dc, focusCell, grid);
    }
    return true;
}
