// Copying cells to the clipboard as tab-separated text: by key while the
// table's copy mode is on, and any range through TB_CopyCells.
#pragma once

#include "state.h"

// TBM_SETCOPYMODE: on only for exactly 1.
LRESULT SetCopyMode(TableState* table, WPARAM on);

// Whether the key, pressed now, asks for a copy: C or Insert with Ctrl held,
// Shift and Alt not.
bool IsCopyKey(WPARAM key);

// Copies the selected range while the selection mode is on, reporting each
// row and the result with TBN_COPYPROGRESS, Escape cancelling; otherwise the
// current cell, or the current row in row-select mode, without reports.
// Nothing without a cell.
void CopyByKey(TableState* table);
