// Column borders and cells of the column heading.
#include "borders.h"
#include "../table/geometry.h"

namespace {

// The borders of the columns from the left column on: the running sums of
// their widths, kept wide as the table's, since widths set in characters may
// add up past an int.
struct Borders {
    const ColumnSums& columns;
    int leftColumn;
    long long start;

    // The border right of a column.
    long long At(int column) const { return columns.Before(column + 1) - start; }
    // The first column from the left column whose border lies at x or right of it.
    int FirstReaching(long long x) const
    {
        int column = columns.FirstEndReaching(start + x) - 1;
        return column < leftColumn ? leftColumn : column;
    }
};

}  // namespace

ColumnBorder FindColumnBorder(const ColumnSums& columns, int count, int leftColumn, int x)
{
    if (leftColumn < 0 || leftColumn >= count)
        return {-1, 0};
    Borders borders = {columns, leftColumn, columns.Before(leftColumn)};
    int column = borders.FirstReaching((long long)x - 5);
    if (column >= count || borders.At(column) > (long long)x + 5)
        return {-1, 0};
    if (borders.At(column) < x) {
        // Right of the pointer: the borders up to the first at or right of
        // it, as long as that one lies at most 6 pixels away.
        int next = borders.FirstReaching(x);
        column = next < count && borders.At(next) <= (long long)x + 6 ? next : (next < count ? next : count) - 1;
    }
    return {column, HeldSum(borders.At(column))};
}

int HeadingColumnAt(const ColumnSums& columns, int count, int leftColumn, int x)
{
    if (leftColumn < 0 || leftColumn >= count)
        return -1;
    Borders borders = {columns, leftColumn, columns.Before(leftColumn)};
    int column = borders.FirstReaching((long long)x + 1);
    return column < count ? column : -1;
}
