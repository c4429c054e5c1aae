// Drawing routines for cell decorations and the focus frame.
#pragma once

#include "state.h"

// The text alignment for a cell's answered alignment. Only the horizontal
// placement comes from the parent, and the text always hangs from its top: a
// vertical or update-position bit would move it off the line or out of the
// cell. Anything but left or right is centred.
UINT CellTextAlign(int alignment);

// Fills a rectangle with the device context's background colour.
void FillBackground(HDC dc, const RECT& rect);
// The same in the given colour; the context keeps its own background colour.
void FillWithColor(HDC dc, const RECT& rect, COLORREF color);

// Draws a bitmap at the left of a rectangle, margin pixels in from the left
// edge, over a strip filled with the background colour. A bitmap more than 4
// pixels too tall for the rectangle (less both margins) is scaled down to fit,
// its width scaled by the same whole percentage. Returns the width used:
// both margins plus the drawn width. A bitmap whose size cannot be read, or
// that has no pixels, draws nothing and uses no width.
int DrawCellBitmap(HDC dc, HBITMAP bitmap, const RECT& rect, int margin, COLORREF background);

// Draws a check box at the left of a rectangle, sized from the table's font
// and centred in its row; centred in the cell when the answered text is empty
// and the record's alignment centred. Returns the width used.
int DrawCheckBox(HDC dc, const TableState* table, const CellRecord* record, bool noText, const RECT& rect,
                 bool checked);

// Draws width nested one-pixel outlines inside a rectangle whose right edge is
// drawn and whose bottom edge is not: the light pen on the top and left edges
// of a raised frame, the shadow pen on the bottom and right, exchanged for a
// sunken one. The device context keeps the pen it had.
void DrawFrame3D(HDC dc, const RECT& rect, int width, bool raised, HPEN shadowPen, HPEN lightPen);

// Inverts a dotted focus rectangle. It is drawn over freshly painted cells;
// a table that loses the focus is painted again without it.
void DrawFocusFrame(HDC dc, const RECT* rect);

// TBM_DRAWRAISED and TBM_DRAWSUNKEN: a frame in the table's width and pens.
LRESULT DrawTableFrame(TableState* table, HDC dc, const RECT* rect, bool raised);
