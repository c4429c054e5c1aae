// Small operations that several areas of the table share.
#include "state.h"
#include "lookup.h"

HDC GetTableDC(TableState* table)
{
    HDC dc = GetDC(table->window);
    if (table->font)
        SelectObject(dc, table->font);
    return dc;
}

static TEXTMETRICA MeasureFont(TableState* table)
{
    TEXTMETRICA metrics = {};
    HDC dc = GetTableDC(table);
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(table->window, dc);
    return metrics;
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

void RepaintWithHeading(TableState* table, HWND heading)
{
    RepaintNow(table->window);
    if (!TableDead(table))
        RepaintNow(heading);
}

bool IsPrintableCharacter(unsigned code)
{
    if (code <= 0xFF && IsCharAlphaNumericA(CHAR(code)))
        return true;
    return (code >= 0x20 && code <= 0x2E) || (code >= 0x3A && code <= 0x3F);
}

int ColumnWidth(const TableState* table, int column)
{
    if (unsigned(column) >= unsigned(table->columnCapacity))
        return 0;
    return table->columnWidths[column];
}
