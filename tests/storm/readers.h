// Actions of the clipboard and of screen readers (readers.cpp).
#pragma once

#include "world.h"

// TB_CopyCells on any range, with a progress function that answers anything.
void CopyCellsAction(Random& random, int slot);
// Copy mode, and Ctrl+C or Ctrl+Insert with the key state held as given.
void CopyKeysAction(Random& random, int slot);
// Accessible objects of tables and headings: taken, asked, kept, released.
void ReaderAction(Random& random, int slot);

// The parent's answer to a cell request, as the reader asking for a name sees it.
void NoteCellAnswer(HWND from, const CellRecord& record);
// Whether the cell request arriving now is a reader's, asked for a name: it
// passes the cache by, so the cache neither serves nor stores it.
bool IsReaderRequest();
