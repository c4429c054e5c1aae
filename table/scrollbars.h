// The table's vertical (rows) and horizontal (columns) scroll bars.
#pragma once

#include "state.h"

// Recomputes maxTopRow from the row count and applies the vertical range.
void UpdateVerticalScrollRange(TableState* table);

// Applies the vertical range for the stored maxTopRow (clamped at 0).
void ApplyVerticalScrollRange(TableState* table);

// Sets one bar's range, only when the table has that bar; the vertical bar
// becomes 0..2 in three-position mode, the horizontal one stops at the last
// useful left column under the horizontal limit and is never narrower than
// 0..1, so that the bar stays.
void SetTableScrollRange(TableState* table, int bar, int min, int max, BOOL redraw);

// Horizontal range 0..columnCount - 1.
void UpdateHorizontalScrollRange(TableState* table);

// Vertical thumb from topRow; horizontal thumb from leftColumn.
void UpdateVerticalScrollPos(TableState* table);
void UpdateHorizontalScrollPos(TableState* table);

// Last useful left column for the current client width.
int MaxLeftColumn(TableState* table);
