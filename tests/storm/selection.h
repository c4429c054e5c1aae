// Selected ranges in the storm: the mode switched either way with any
// argument, ranges set with ends and flags inside and outside the table,
// Ctrl+A; the range checked after every step and in every report of it.
#pragma once

#include "world.h"

// The action, also run by the parent inside a report of the range.
void SelectionAction(Random& random, int slot);

// What TBM_GETSELECTION answers must lie inside the table, end at the
// current cell and span the rectangle of its ends; with the mode off, or
// without a current cell, it answers 0 and -1 everywhere.
void CheckSelection(const char* name, HWND window, const TableState* state);

// A TBN_RANGECHANGED record says what TBM_GETSELECTION answers right then.
void CheckRangeReport(const char* name, HWND table, const CellRecord& record);

// What the run did and checked of ranges, for its summary.
void PrintSelectionCounts(const char* prefix);

// TBM_SETCURROW and TBM_SETCURCOL collapse the range onto a current cell
// they moved: the current cell is noted before the message, checked after.
struct CurrentCellWatch {
    HWND table;
    int row;
    int column;
    unsigned acts;     // g_stormActs before the message
    long long nested;  // actions the parent ran inside notifications so far
};
CurrentCellWatch WatchCurrentCell(HWND table);
void CheckMoveCollapsed(const CurrentCellWatch& watch);
