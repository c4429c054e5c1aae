// What must hold after every step, and in every notification, whatever the
// parent did: the table's state read through the state query against the
// rules of its messages, painting and input.
#pragma once

#include "world.h"

// Fails the run when the condition does not hold; the first argument after
// the message is the name of what is checked.
#define EXPECT(condition, ...)                                   \
    do {                                                         \
        if (!(condition))                                        \
            Fail(InvariantBroken, "%s: " __VA_ARGS__);           \
    } while (0)

// Every live table of the world.
void CheckTables();

// A notification as the parent receives it; slot -1 for a window that is no
// table of the world (one being destroyed, or one already destroyed).
void CheckNotification(HWND from, int slot, WPARAM wParam, const CellRecord& record);

// The parent emptied the table (TBM_SETROWCOUNT 0) while it answered a report
// of a move past the end or the start: unless the storm acts again in the
// step, the table ends it without rows, current row or top row.
void NoteEmptiedInReport(HWND table);

// After a paint with an update region: the painted values are the current ones.
void CheckFullPaint(HWND table);
