// The library's exported functions in the storm: the layout functions, the
// text cache, dragging and dropped files, and the formatters, each called with
// random arguments and followed by the checks its results make possible.
#pragma once

#include "world.h"

void Layout(Random& random, int slot);
void Cache(Random& random, int slot);
void Drag(Random& random, int slot);
void DropFiles(Random& random, int slot);
void Format(Random& random, int slot);

// Now and then a text of a length that matters to the cache: around the
// edges of its blocks, of what a hit serves and of the record's own buffer.
// False when the parent answers as usual.
bool AnswerEdgeLengthText(Random& random, CellRecord& record);

// What the parent saw of a notification as it arrived, for the checks once
// it has answered: a cell the cache served must be the one it stored last,
// and every drop must be one the storm made.
struct NotificationWatch {
    HWND from;
    int slot;
    int code;
    bool throughCache;  // the table's cache was on: the request went through it
    bool hit;           // and the cache served it
    INT_PTR param1;
};
NotificationWatch WatchNotification(HWND from, int slot, int code, const CellRecord& record);
void WatchAnswered(const NotificationWatch& watch, const CellRecord& record);

// TB_RefreshCache, as the application calls it when its data changed.
void RefreshCache(HWND table);

// The table's answers may go where the parent does not see them (a null
// notification window): what its cache stores is no longer known.
void LoseSightOfCache(HWND table);

// What the run did of each kind, for its summary.
void PrintCallCounts(const char* prefix);
