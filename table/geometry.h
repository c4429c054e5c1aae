// Row, column and scroll arithmetic of the table. No window system here, so
// this builds and tests natively too.
#pragma once

// rowCount - visibleRows, never below 0: how far the top row can scroll.
int ScrollExtent(int rowCount, int visibleRows);

// End of the proportional vertical range for a scroll extent: 0..99 for large
// tables, 0..1 when nothing scrolls, else the extent itself.
int VerticalRangeEnd(int maxTopRow);

// Thumb position of the proportional bar for a top row.
int VerticalThumbPos(int topRow, int maxTopRow);

// Thumb of the three-position bar: 0 at the top, 2 on the last page, 1 between.
int ThreePositionThumb(int topRow, int rowCount, int visibleRows);

// Smallest left column from which all remaining columns fit into clientWidth,
// never past the last column.
int MaxLeftColumn(const int* widths, int count, int clientWidth);

// Largest multiple of rowHeight not above height (rowHeight at least 1).
int WholeRows(int height, int rowHeight);
