// The scene every variant shows: its size, its data and its look.
#pragma once

#include <windows.h>

constexpr int ClientWidth = 1280;
constexpr int ClientHeight = 1000;
constexpr int RowHeight = 20;
constexpr int VisibleRows = ClientHeight / RowHeight;
constexpr int ColumnWidth = 120;  // the column line included
constexpr int ColumnCount = 10;
constexpr int RowCount = 1000000;
constexpr int TextMargin = 2;
constexpr int ThumbPositions = 100;

// The text of a cell, the same for every variant; gives its length.
int CellText(int row, int column, char* buffer);
// The same text for a Unicode table.
int CellTextW(int row, int column, WCHAR* buffer);

// The one font, the line pen and the colours every variant uses.
struct Look {
    HFONT font;
    int fontHeight;  // tmHeight
    HPEN linePen;
    COLORREF text, back, highlightText, highlight;
};
const Look& SceneLook();
void ReleaseLook();

// Thumb position of a vertical bar with ThumbPositions positions for a top row.
int ThumbForTopRow(int topRow, int maxTopRow);
