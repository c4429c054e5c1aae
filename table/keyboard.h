// Keys and characters typed into the table.
#pragma once

#include "state.h"

// WM_KEYDOWN: reports the key (TBN_KEYDOWN), then moves or reports as the
// key asks.
LRESULT OnKeyDown(TableState* table, WPARAM key, LPARAM details);

// WM_CHAR: reports printable characters (TBN_KEY).
LRESULT OnChar(TableState* table, WPARAM character, LPARAM details);
