// What screen readers ask of a table and hear from it. The table knows
// nothing of readers: the layer that serves them registers its handlers at
// library start-up. Until then a table answers WM_GETOBJECT as a plain
// window and its moves raise no events.
#pragma once

#include "state.h"

struct TableReaders {
    // WM_GETOBJECT of the table window.
    LRESULT (*answerObject)(TableState* table, WPARAM wParam, LPARAM lParam);
    // The events. A listener in this process may destroy the table while it
    // hears one: each gives whether the table is still alive afterwards.
    bool (*currentCellMoved)(TableState* table);
    bool (*scrolled)(TableState* table);
    bool (*editEnded)(TableState* table, int row, int column);  // the cell's text may be new; focus is back
    // The selected range went from before to after (TBM_SETSELECTMODE); the
    // parent has heard of it.
    bool (*rangeChanged)(TableState* table, const CellRange& before, const CellRange& after);
};

void SetTableReaders(const TableReaders& readers);

// The registered handlers, or the plain window's answers when none are.
const TableReaders& Readers();
