/*
 * Supplies the cell texts, the shared fonts and colours, and the scroll thumb arithmetic. The look
 * is built on first use and kept until ReleaseLook.
 */
#include "scene.h"

int CellText(int row, int column, char* buffer)
{
    return wsprintfA(buffer, "Row %d, %d", row, column);
}

int CellTextW(int row, int column, WCHAR* buffer)
{
    return wsprintfW(buffer, L"Row %d, %d", row, column);
}

static Look look;

const Look& SceneLook()
{
    if (!look.font) {
        look.font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
        HDC screen = GetDC(nullptr);
        HGDIOBJ old = SelectObject(screen, look.font);
        TEXTMETRICA metrics;
        GetTextMetricsA(screen, &metrics);
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
        look.fontHeight = metrics.tmHeight;
        look.linePen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
        look.text = GetSysColor(COLOR_WINDOWTEXT);
        look.back = GetSysColor(COLOR_WINDOW);
        look.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        look.highlight = GetSysColor(COLOR_HIGHLIGHT);
    }
    return look;
}

void ReleaseLook()
{
    DeleteObject(look.font);
    DeleteObject(look.linePen);
    // Clearing the font handle makes the next SceneLook build everything again instead of
    // returning deleted objects.
    look = {};
}

int ThumbForTopRow(int topRow, int maxTopRow)
{
    // Small ranges map one to one; this also keeps a zero maxTopRow out of the division.
    if (maxTopRow <= ThumbPositions)
        return topRow;
    int position = int(double(topRow) / double(maxTopRow) * ThumbPositions - 1.0);
    // Row 0 computes to -1 and is raised to 0; the last row gives ThumbPositions - 1.
    return position < 0 ? 0 : position;
}
