// Copying cells to the clipboard as tab-separated text: by key while the
// table's copy mode is on, and any range through TB_CopyCells.
#pragma once

#include "state.h"

// TBM_SETCOPYMODE: on only for exactly 1.
LRESULT SetCopyMode(TableState* table, WPARAM on);

// Whether the key, pressed now, asks for a copy: C or Insert with Ctrl held,
// Shift and Alt not.
bool IsCopyKey(WPARAM key);

// Copies the current cell, or the current row in row-select mode; nothing
// without rows or columns.
void CopyCurrentCell(TableState* table);
