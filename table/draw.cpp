// Cell decorations (bitmap, check box, 3D frame) and the focus frame.
#include "draw.h"

#include <algorithm>

// Paints cell decorations with GDI straight into the caller's device context and keeps nothing
// between calls. Colour fills go through FillWithColor, which sets the background colour, lets
// FillBackground paint with it and puts the old colour back. DrawCellBitmap and DrawCheckBox
// return the width they took, counted from rect.left. DrawCheckBox draws its outline and cross
// with whatever pen the context holds, while DrawFrame3D selects its own two pens and then
// restores the earlier one.
UINT CellTextAlign(int alignment)
{
    // The whole value is compared, so TA_RIGHT combined with another bit is centred.
    if (alignment == TA_LEFT || alignment == TA_RIGHT)
        return UINT(alignment) | TA_TOP;
    return TA_CENTER | TA_TOP;
}

void FillBackground(HDC dc, const RECT& rect)
{
    // With a length of 0 no glyph is drawn; ETO_OPAQUE alone paints the rectangle, without a brush
    // to create and delete.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
}

void FillWithColor(HDC dc, const RECT& rect, COLORREF color)
{
    COLORREF previous = SetBkColor(dc, color);
    FillBackground(dc, rect);
    SetBkColor(dc, previous);
}

static bool ReadBitmapSize(HBITMAP bitmap, SIZE* size)
{
    // A handle of another kind would fill BITMAP with unrelated bytes.
    BITMAP info;
    if (GetObjectType(bitmap) != OBJ_BITMAP || GetObjectA(bitmap, sizeof info, &info) != sizeof info)
        return false;
    size->cx = info.bmWidth;
    size->cy = info.bmHeight;
    // The positive height also protects the division by source.cy in DrawCellBitmap.
    return size->cx > 0 && size->cy > 0;
}

int DrawCellBitmap(HDC dc, HBITMAP bitmap, const RECT& rect, int margin, COLORREF background)
{
    SIZE source;
    if (!ReadBitmapSize(bitmap, &source))
        return 0;
    int available = rect.bottom - rect.top - 2 * margin;
    // With a rectangle 20 high and a margin of 2, 16 pixels are available: a bitmap 20 high is
    // copied as it is, while one 40 wide and 30 high is scaled by 53 percent to 21 by 16.
    bool scaled = source.cy > available + 4;
    SIZE drawn = source;
    if (scaled) {
        // The width follows the height in whole percent, rounded down.
        int percent = std::max(0, available) * 100 / source.cy;
        drawn.cy = std::max(0, available);
        drawn.cx = percent * source.cx / 100;
    }

    RECT strip = {rect.left, rect.top, rect.left + 2 * margin + drawn.cx, rect.bottom};
    FillWithColor(dc, strip, background);

    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // SelectObject gives null when the bitmap cannot be selected, for instance while another
    // context holds it; the filled strip and the returned width stay the same.
    if (old && drawn.cx > 0 && drawn.cy > 0) {
        if (scaled)
            StretchBlt(dc, rect.left + margin, rect.top + margin, drawn.cx, drawn.cy, memory, 0, 0, source.cx,
                       source.cy, SRCCOPY);
        else
            BitBlt(dc, rect.left + margin, rect.top + (rect.bottom - rect.top - drawn.cy) / 2, drawn.cx, drawn.cy,
                   memory, 0, 0, SRCCOPY);
    }
    if (old)
        SelectObject(memory, old);
    DeleteDC(memory);
    return 2 * margin + drawn.cx;
}

static void Line(HDC dc, int fromX, int fromY, int toX, int toY)
{
    MoveToEx(dc, fromX, fromY, nullptr);
    LineTo(dc, toX, toY);
}

int DrawCheckBox(HDC dc, const TableState* table, const CellRecord* record, bool noText, const RECT& rect,
                 bool checked)
{
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, "", 0, nullptr);
    int box = 2 * table->fontHeight / 3;
    // With a font height of 16 and a row height of 20, the box is 10 and the inset 5. Alone in a
    // centred cell 60 wide it shifts by 20, starts at 25 and the function returns 40.
    int inset = (table->rowHeight - box) / 2;
    int shift = 0;
    if (noText && record->alignment == TA_CENTER)
        shift = (rect.right - rect.left - box) / 2 - inset;  // a lone box sits in the cell's middle

    int left = rect.left + inset + shift;
    int top = rect.top + inset;
    int right = left + box;
    int bottom = top + box;
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, right, top);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    LineTo(dc, left, top);
    // The inside of every box shows the table's own background, whatever the cell's.
    RECT inside = {left + 1, top + 1, right, bottom};
    FillWithColor(dc, inside, table->backColor);

    if (checked) {
        // Two diagonals, three pixels thick.
        int l = left + 1, t = top + 1, r = right - 1, b = bottom - 1;
        // LineTo leaves out its end point, so with l = 1 and r = 9 the strokes cover pixels 2 to
        // 8, one pixel clear of the outline's inner edge on every side.
        Line(dc, l + 1, t + 1, r, b);
        Line(dc, l + 1, t + 2, r - 1, b);
        Line(dc, l + 2, t + 1, r, b - 1);
        Line(dc, r - 1, t + 1, l, b);
        Line(dc, r - 2, t + 1, l, b - 1);
        Line(dc, r - 1, t + 2, l + 1, b);
    }
    return box + 2 * inset + shift;
}

void DrawFrame3D(HDC dc, const RECT& rect, int width, bool raised, HPEN shadowPen, HPEN lightPen)
{
    // Outlines that no longer fit inside the rectangle would be drawn outside it.
    int outlines = std::min({width, int(rect.right - rect.left + 1), int(rect.bottom - rect.top)});
    if (outlines <= 0)
        return;
    HGDIOBJ previous = SelectObject(dc, raised ? lightPen : shadowPen);
    for (int i = 0; i < outlines; ++i) {
        Line(dc, rect.left, rect.top + i, rect.right - i + 1, rect.top + i);
        Line(dc, rect.left + i, rect.top, rect.left + i, rect.bottom - i - 1);
    }
    SelectObject(dc, raised ? shadowPen : lightPen);
    for (int i = 0; i < outlines; ++i) {
        Line(dc, rect.left + i, rect.bottom - i - 1, rect.right - i, rect.bottom - i - 1);
        // Continues from the bottom right corner where Line left the current position, so nothing
        // may move it in between. The end point at the top right is left out and keeps the first
        // pen's colour.
        LineTo(dc, rect.right - i, rect.top + i);
    }
    SelectObject(dc, previous);
}

void DrawFocusFrame(HDC dc, const RECT* rect)
{
    // The frame is XORed, so drawing the same rectangle again with the same colours removes it.
    DrawFocusRect(dc, rect);
}

LRESULT DrawTableFrame(TableState* table, HDC dc, const RECT* rect, bool raised)
{
    // A null rectangle draws nothing, but the answer is still 1.
    if (rect)
        DrawFrame3D(dc, *rect, table->frameWidth, raised, table->shadowPen, table->lightPen);
    return 1;
}
