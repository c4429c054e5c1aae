#include "draw.h"

// The focus frame drawn last by any table.
static RECT lastFocusRect;

void DrawFocusFrame(HDC dc, const RECT* rect, bool draw)
{
    if (draw) {
        DrawFocusRect(dc, rect);
        lastFocusRect = *rect;
    } else {
        DrawFocusRect(dc, &lastFocusRect);
    }
}
