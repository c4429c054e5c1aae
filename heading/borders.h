// Where the column heading's cells and column borders lie. No window system
// here, so this builds and tests natively too.
#pragma once

#include "../table/column_sums.h"

// A column's right border: the column and the border's x (the running total
// of the widths from the left column on), column -1 when none is in reach.
struct ColumnBorder {
    int column;
    int x;
};

// The border the pointer at x grabs: the first one at most 5 pixels away,
// then, right of it, the rightmost of the following borders that lie at most
// 6 pixels right of x. So of borders close together (narrow or zero-width
// columns) the one right of the pointer wins, and a column of width 0 can be
// widened again by grabbing just right of its border. Only the first count
// columns count.
ColumnBorder FindColumnBorder(const ColumnSums& columns, int count, int leftColumn, int x);

// The heading cell under x: the first column from leftColumn whose border lies
// right of x (a pixel on a separator belongs to the column on its right);
// -1 right of the last column.
int HeadingColumnAt(const ColumnSums& columns, int count, int leftColumn, int x);
