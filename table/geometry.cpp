#include "geometry.h"

#include <climits>

int HeldSum(long long sum)
{
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

int SaturatingSum(int a, int b)
{
    return HeldSum((long long)a + b);
}

int ScrollExtent(int rowCount, int visibleRows)
{
    int extent = rowCount - visibleRows;
    return extent < 1 ? 0 : extent;
}

int VerticalRangeEnd(int maxTopRow)
{
    if (maxTopRow > 100)
        return 99;
    return maxTopRow < 1 ? 1 : maxTopRow;
}

int VerticalThumbPos(int topRow, int maxTopRow)
{
    if (maxTopRow <= 100)
        return topRow;
    double position = double(topRow) / double(maxTopRow) * 100.0 - 1.0;
    return position < 0 ? 0 : int(position);
}

int ThreePositionThumb(int topRow, int rowCount, int visibleRows)
{
    if (topRow == 0)
        return 0;
    return topRow == rowCount - visibleRows ? 2 : 1;
}

int MaxLeftColumn(const int* widths, int count, int clientWidth)
{
    long long sum = 0;
    for (int column = count - 1; column >= 0; --column) {
        sum += widths[column];
        if (sum > clientWidth) {
            // A last column wider than the window alone would give count,
            // a view with no column at all; stop at the last column instead.
            return column + 1 < count ? column + 1 : count - 1;
        }
    }
    return 0;
}

int WholeRows(int height, int rowHeight)
{
    return height - height % rowHeight;
}

SlotSpan SlotsMeeting(int top, int bottom, int rowHeight)
{
    if (top < 0)
        top = 0;
    if (bottom <= top)
        return {0, -1};
    return {top / rowHeight, (bottom - 1) / rowHeight};
}

int MouseCoordinate(unsigned word)
{
    return word > 32000 ? -1 : int(word);
}

bool InsideClient(const CellLayout& layout, int x, int y)
{
    return x >= 0 && y >= 0 && x <= layout.clientWidth && y <= layout.clientHeight;
}

static constexpr AxisHit NoHit = {-1, 0, 0, 0};

AxisHit RowAtY(const CellLayout& layout, int y)
{
    if (y < 0 || layout.rowHeight < 1)
        return NoHit;
    int slot = y / layout.rowHeight;
    int row = SaturatingSum(layout.topRow, slot);
    // An empty table keeps topRow at -1; a row before the first is no hit.
    if (row < 0 || row >= layout.rowCount)
        return NoHit;
    int top = slot * layout.rowHeight;
    return {row, top, top + layout.rowHeight, y - top};
}

AxisHit ColumnAtX(const CellLayout& layout, int x)
{
    if (x < 0 || layout.leftColumn < 0)
        return NoHit;
    long long right = 0;
    for (int column = layout.leftColumn; column < layout.columnCount; ++column) {
        right += layout.widths[column];
        if (right >= x) {
            // The sum before this column was below x, so the left edge is an int.
            int left = int(right - layout.widths[column]);
            return {column, left, HeldSum(right), x - left};
        }
    }
    return NoHit;
}

int TopRowForThumb(int position, int maxTopRow)
{
    if (maxTopRow <= 100)
        return position;
    int top = int(double(position) * (1.0 / 99.0) * double(maxTopRow));
    return top > maxTopRow ? maxTopRow : top;
}

int LeftColumnShowing(const int* widths, int leftColumn, int column, int clientWidth)
{
    if (column < leftColumn)
        return column;
    long long sum = 0;
    for (int c = leftColumn; c <= column; ++c)
        sum += widths[c];
    // A column wider than the client area ends up as the left column.
    while (sum > clientWidth && leftColumn < column)
        sum -= widths[leftColumn++];
    return leftColumn;
}

WheelTurn TurnWheel(int rest, int delta, int perNotch)
{
    constexpr int Notch = 120;
    bool otherWay = (rest < 0 && delta > 0) || (rest > 0 && delta < 0);
    long long turned = (otherWay ? 0 : rest) + (long long)delta * perNotch;
    return {HeldSum(turned / Notch), int(turned % Notch)};
}
