// Row, column and scroll arithmetic of the table. No window system here, so
// this builds and tests natively too.
#pragma once

#include "column_sums.h"

// Sums of rows and of column widths are formed in 64 bits and held at the
// limits of int: TBM_SETCOLWIDTHCHARS stores widths far above 1023 pixels,
// and thousands of them add up to more than an int holds.
int HeldSum(long long sum);

// a + b held at the limits of int instead of wrapping round: a table may have
// up to 2^31 - 1 rows, and a row plus a number of rows may lie beyond that.
int SaturatingSum(int a, int b);

// rowCount - visibleRows, never below 0: how far the top row can scroll.
int ScrollExtent(int rowCount, int visibleRows);

// End of the proportional vertical range for a scroll extent: 0..99 for large
// tables, 0..1 when nothing scrolls, else the extent itself.
int VerticalRangeEnd(int maxTopRow);

// Thumb position of the proportional bar for a top row.
int VerticalThumbPos(int topRow, int maxTopRow);

// Thumb of the three-position bar: 0 at the top, 2 on the last page, 1 between.
int ThreePositionThumb(int topRow, int rowCount, int visibleRows);

// Smallest left column from which all remaining columns of the first count
// fit into clientWidth, never past the last column.
int MaxLeftColumn(const ColumnSums& columns, int count, int clientWidth);

// Largest multiple of rowHeight not above height (rowHeight at least 1).
int WholeRows(int height, int rowHeight);

// The row slots of a view (slot k covers y = k * rowHeight up to the next
// slot) that meet the pixel rows top .. bottom - 1, none above y 0; first is
// past last when no slot does.
struct SlotSpan {
    int first;
    int last;
};
SlotSpan SlotsMeeting(int top, int bottom, int rowHeight);

// A mouse coordinate from one 16-bit word of a mouse message's lParam.
// Points left of or above the window arrive during capture as large
// unsigned values; anything above 32000 reads as -1.
int MouseCoordinate(unsigned word);

// The parts of a table's layout that decide which cell a point hits.
struct CellLayout {
    int clientWidth;
    int clientHeight;
    int rowHeight;
    int topRow;
    int rowCount;
    ColumnSums columns;  // at least columnCount of them
    int leftColumn;
    int columnCount;
};

// One axis of a hit: the row or column hit (-1 = none), the cell's two edges
// on that axis and the point's offset from its top or left edge.
struct AxisHit {
    int index;
    int start;
    int end;
    int offset;
};

// The client rectangle including its right and bottom edges.
bool InsideClient(const CellLayout& layout, int x, int y);

// The row under y: a y on a row boundary belongs to the lower row.
AxisHit RowAtY(const CellLayout& layout, int y);

// The column under x, from leftColumn on: an x equal to a column's right
// edge belongs to that column, x = 0 to leftColumn.
AxisHit ColumnAtX(const CellLayout& layout, int x);

// Top row for a position of the proportional vertical thumb (maxTopRow at
// least 1): the position itself up to 100 scrollable rows, else the share
// position / 99 of them, never past maxTopRow.
int TopRowForThumb(int position, int maxTopRow);

// The left column that brings column into view from leftColumn: column
// itself when it lies to the left; else leftColumn advanced until the
// columns from it to column fit into clientWidth or it reaches column.
int LeftColumnShowing(const ColumnSums& columns, int leftColumn, int column, int clientWidth);

// A turn of the mouse wheel as whole steps. delta is the turn in 120ths of a
// notch, perNotch the steps a whole notch makes; rest is what the turns
// before left over, in 120ths of a step. High-resolution wheels turn in
// small deltas, which add up until they make a step; a turn the other way
// drops what was left. Steps count in the direction of delta.
struct WheelTurn {
    int steps;
    int rest;
};
WheelTurn TurnWheel(int rest, int delta, int perNotch);
