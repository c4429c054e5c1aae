// The per-table cell text cache: TB_StartCache, TB_RefreshCache and the
// diverted cell request.
#pragma once

#include "state.h"

// Answers every TBN_GETCELL a table sends (the library registers it as the
// cell request handler). With the table's cache on it pre-fills the record
// from the cache when it holds the cell (param2 1), always sends the request
// to the parent, and stores the parent's answer when it did not hold the
// cell; with it off the request goes to the parent as it is. Gives whether
// the table is still alive after the notification.
bool CacheGetCell(CellRecord& record, TableState* table);

// Frees every slot of the table's cache when it is on (TB_RefreshCache). A
// table whose format changes between ANSI and Unicode empties it too: its
// entries hold texts in the form they were answered in.
void EmptyCache(TableState* table);
