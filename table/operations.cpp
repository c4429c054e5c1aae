// Small operations that several areas of the table share.
#include "state.h"
#include "lookup.h"

// The caller releases the context with ReleaseDC for the same window; a null font leaves the
// context's default font selected.
HDC GetFontDC(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    if (font)
        SelectObject(dc, font);
    return dc;
}

TEXTMETRICA MeasureWindowFont(HWND window, HFONT font)
{
    TEXTMETRICA metrics = {};
    HDC dc = GetFontDC(window, font);
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(window, dc);
    return metrics;
}

HDC GetTableDC(TableState* table)
{
    return GetFontDC(table->window, table->font);
}

static TEXTMETRICA MeasureFont(TableState* table)
{
    return MeasureWindowFont(table->window, table->font);
}

int MeasureFontHeight(TableState* table)
{
    return MeasureFont(table).tmHeight;
}

int MeasureAveCharWidth(TableState* table)
{
    return MeasureFont(table).tmAveCharWidth;
}

void ReapplySize(TableState* table)
{
    RECT outer;
    GetWindowRect(table->window, &outer);
    // Even at an unchanged size this sends WM_WINDOWPOSCHANGING, so size handling runs again.
    SetWindowPos(table->window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void SetRowHeight(TableState* table, int height)
{
    // Row arithmetic everywhere divides by the row height.
    table->rowHeight = height < 1 ? 1 : height;
}

void InvalidateWindow(HWND window)
{
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

void InvalidateTable(TableState* table)
{
    InvalidateWindow(table->window);
}

// Sent directly, WM_PAINT arrives even when nothing is invalid, and the parent's notifications run
// before this returns, so the table may be dead afterwards.
void PaintNow(HWND window)
{
    if (window)
        SendMessageA(window, WM_PAINT, 0, 0);
}

void RepaintNow(HWND window)
{
    InvalidateWindow(window);
    PaintNow(window);
}

// Moves the pixels of area by dy, down when positive. With area 20 to 100 and dy 20, the strip 20
// to 40 is uncovered, and the caller must paint it.
void ScrollPicture(HWND window, HDC dc, int dy, const RECT& area)
{
    HRGN stale = CreateRectRgn(0, 0, 0, 0);
    ScrollDC(dc, 0, dy, &area, &area, stale, nullptr);
    RECT uncovered = area;
    if (dy > 0)
        uncovered.bottom = area.top + dy;
    else
        uncovered.top = area.bottom + dy;
    HRGN painted = CreateRectRgnIndirect(&uncovered);
    // Only what the scroll could not fill beyond that strip, such as parts another window covered,
    // waits for a later paint.
    if (CombineRgn(stale, stale, painted, RGN_DIFF) != NULLREGION)
        InvalidateRgn(window, stale, FALSE);
    DeleteObject(painted);
    DeleteObject(stale);
}

void RepaintWithHeading(TableState* table, HWND heading)
{
    RepaintNow(table->window);
    if (!TableDead(table))
        RepaintNow(heading);
}

bool IsPrintableCharacter(unsigned code)
{
    // Without the range check the cast would cut 0x141 to 0x41 and accept it as a letter.
    if (code <= 0xFF && IsCharAlphaNumericA(CHAR(code)))
        return true;
    return (code >= 0x20 && code <= 0x2E) || (code >= 0x3A && code <= 0x3F);
}

int ColumnWidth(const TableState* table, int column)
{
    // As unsigned, -1 becomes 4294967295, so one comparison rejects negative columns too.
    if (unsigned(column) >= unsigned(table->columnCapacity))
        return 0;
    return table->columnWidths[column];
}

ColumnSums ColumnsOf(const TableState* table)
{
    return ColumnSums(table->columnWidths, table->columnCapacity);
}

void StoreColumnWidth(TableState* table, int column, int width)
{
    ColumnsOf(table).Store(column, width);
}
