// The selected cells of a table as a reader enumerates them: an
// IEnumVARIANT over a range that makes each cell's object only when it is
// fetched, so a range of any size takes the same little memory.
#pragma once

#include "../table/cell_range.h"
#include "../table/state.h"

#include <oleauto.h>

// The columns a reader reaches: those the width array holds.
int UsableColumns(const TableState* table);

// The part of a range a reader reaches in the table as it is now.
CellRange ReadableCells(const TableState* table, const CellRange& range);

// The object of one cell of a live table, or null when out of memory.
using CellObjectMaker = IDispatch* (*)(TableState* table, int row, int column);

// The range as it is now; cells are fetched in reading order. Each call
// looks the table up again and walks only the part of the range still
// inside it: after the table's end nothing more is fetched
// (CO_E_OBJNOTCONNECTED), after its counts fall the walk ends sooner.
IEnumVARIANT* NewSelectedCells(TableState* table, const CellRange& range, CellObjectMaker makeCell);
