// Column borders and cells of the column heading.
#include "borders.h"
#include "../table/geometry.h"

// The running sums are kept wide, as the table's: widths set in characters
// may add up past an int.

ColumnBorder FindColumnBorder(const int* widths, int count, int leftColumn, int x)
{
    long long sum = 0;
    for (int c = leftColumn < 0 ? count : leftColumn; c < count; ++c) {
        sum += widths[c];
        if (sum - 6 < x && x < sum + 6) {
            while (x > sum && c + 1 < count && sum + widths[c + 1] <= x + 6)
                sum += widths[++c];
            return {c, HeldSum(sum)};
        }
    }
    return {-1, 0};
}

int HeadingColumnAt(const int* widths, int count, int leftColumn, int x)
{
    long long sum = 0;
    for (int c = leftColumn < 0 ? count : leftColumn; c < count; ++c) {
        sum += widths[c];
        if (x < sum)
            return c;
    }
    return -1;
}
