// Table messages that set how a table looks and behaves.
#pragma once

#include "state.h"

LRESULT EnableColumnResize(TableState* table, WPARAM enable);
LRESULT SetRowSpacing(TableState* table, int spacing);
LRESULT SetRowHeightMessage(TableState* table, int height);
LRESULT SetRedraw(TableState* table, WPARAM on);
LRESULT SetTextMargin(TableState* table, WPARAM margin);
LRESULT SetLinePen(TableState* table, WPARAM which, HPEN pen);
LRESULT SetPropScroll(TableState* table, WPARAM on);
LRESULT SetHScrollLimit(TableState* table, WPARAM on);
LRESULT SetTrackMode(TableState* table, WPARAM mode);
LRESULT ReplacePen(HPEN* pen, COLORREF color);
// Makes the table Unicode (nonzero) or ANSI and repaints it and its headings,
// whose texts now come from the other record; answers the format before, 0 or 1.
LRESULT SetUnicodeFormat(TableState* table, WPARAM unicode);

// Invalidates the table and both headings.
void RedrawTableAndHeadings(TableState* table);

// How a flag argument is stored: as given, nonzero as 1, or 1 only for exactly 1.
inline int NonzeroFlag(WPARAM value) { return value != 0; }
inline int ExactlyOneFlag(WPARAM value) { return value == 1; }
