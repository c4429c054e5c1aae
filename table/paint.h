// Painting the table: the WM_PAINT handler, the row painter and the messages
// that repaint one row or cell at once.
#pragma once

#include "state.h"

class GridPass;

LRESULT OnPaint(TableState* table);

// Paints one row into a row slot of the client area: asks the parent for each
// visible cell (TBN_GETCELL) and draws its answer, then the grid lines, the
// area right of the last column and the focus frame. The device context has
// the table font selected and is clipped to the slot by the caller, which
// also undoes what the parent changes in it (row_context.h). A negative row
// draws nothing; a column below 1 paints every visible column, 1 or more only
// that column. The grid lines, the fill right of the last column and the
// focus frame may be left in the pass, to be drawn at its Flush, together
// with those of the paint's other rows.
bool PaintRow(TableState* table, HDC dc, const RECT& slot, int row, int column,
              GridPass& pass);  // false: the table died

// TBM_REDRAWROW (column -1) and TBM_REDRAWCELL: paints a row of the view at
// once, without reporting changes of the current cell.
LRESULT RedrawRow(TableState* table, int row, int column);
