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

int MaxLeftColumn(const ColumnSums& columns, int count, int clientWidth)
{
    if (count <= 0)
        return 0;
    // The columns from c on overflow the client area while the widths left
    // of c sum to less than this.
    int end = columns.FirstEndReaching(columns.Before(count) - clientWidth);
    if (end == 0)
        return 0;
    // A last column wider than the window alone would give count, a view
    // with no column at all; stop at the last column instead.
    return end < count ? end : count - 1;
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
    if (x < 0 || layout.leftColumn < 0 || layout.leftColumn >= layout.columnCount)
        return NoHit;
    const ColumnSums& columns = layout.columns;
    // The first column whose right edge, counted from the left column, reaches x.
    long long start = columns.Before(layout.leftColumn);
    int column = columns.FirstEndReaching(start + x) - 1;
    if (column < layout.leftColumn)
        column = layout.leftColumn;
    if (column >= layout.columnCount)
        return NoHit;
    long long right = columns.Before(column + 1) - start;
    // The edge before this column lies left of x, so it is an int.
    int left = int(right - columns.width(column));
    return {column, left, HeldSum(right), x - left};
}

int TopRowForThumb(int position, int maxTopRow)
{
    if (maxTopRow <= 100)
        return position;
    int top = int(double(position) * (1.0 / 99.0) * double(maxTopRow));
    return top > maxTopRow ? maxTopRow : top;
}

int LeftColumnShowing(const ColumnSums& columns, int leftColumn, int column, int clientWidth)
{
    if (column < leftColumn)
        return column;
    // The columns from l to column fit while the widths left of l sum to at least this.
    int first = columns.FirstEndReaching(columns.Before(column + 1) - clientWidth);
    // A column wider than the client area ends up as the left column.
    return first < leftColumn ? leftColumn : first > column ? column : first;
}

WheelTurn TurnWheel(int rest, int delta, int perNotch)
{
    constexpr int Notch = 120;
    bool otherWay = (rest < 0 && delta > 0) || (rest > 0 && delta < 0);
    long long turned = (otherWay ? 0 : rest) + (long long)delta * perNotch;
    return {HeldSum(turned / Notch), int(turned % Notch)};
}
