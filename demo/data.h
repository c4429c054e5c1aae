// The demo's order book: a million orders, each cell computed from its row,
// so nothing is stored per order.
#pragma once

#include "tq3220.h"

constexpr int OrderCount = 1000000;
constexpr int OrderColumnCount = 12;

// Width in average characters and text alignment of a column.
struct OrderColumn {
    int widthChars;
    int alignment;  // 0 left, 2 right, 6 centred
};
extern const OrderColumn OrderColumns[OrderColumnCount];

// The status column shows a coloured mark per status; the bitmaps belong to
// the application and are made once, for cells of the given height.
void CreateStatusMarks(HDC screen, int cellHeight);
void DeleteStatusMarks();

// Answers TBN_GETCELL: writes the text and decorations of cell.row, cell.column.
void DescribeOrderCell(CellRecord& cell);

// Answers a heading's TBN_GETCELL: the column's title, or the order number of
// the row in the row heading.
void DescribeHeadingCell(CellRecord& cell, bool rowHeading);

// "1,234,567"
void FormatGrouped(char* out, int size, long long value);
