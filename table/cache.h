// The per-table cell text cache: TB_StartCache, TB_RefreshCache and the
// diverted cell request.
#pragma once

#include "state.h"

// Answers a TBN_GETCELL for a table whose cache is on: pre-fills the record
// from the cache when it holds the cell (param2 1), always sends the request
// to the parent, and stores the parent's answer when it did not hold the cell.
// Gives whether the table is still alive after the notification.
bool CacheGetCell(CellRecord& record, TableState* table);
