// The picture check: what the screen shows of a pictured table, and of the
// heading strips it names as its headings, is what a full repaint of them
// draws. A pictured table's parent answers every cell and caption from the
// cell and the generation of its data alone (parent.cpp), so two paints of the
// same cell draw the same pixels; the storm bumps the generation when it
// changes the data and then refreshes the tables as an application must.
#pragma once

#include "world.h"

// How many steps lie between two checks (0: none), the step from which on
// every step is checked, and where the pictures of a failed check are written
// (null: nowhere).
extern int g_pictureEvery;
extern int g_pictureFrom;
extern const char* g_picturesFolder;

// After every step: which tables and strips other windows overlap. They are
// not compared until a check repainted them while nothing overlapped them.
void NoteOverlaps();

// Paints what waits to be painted, captures the pictured windows, repaints
// them in full and compares the part of each that no other window covers.
void CheckPictures();

// What an application does after a change the library leaves to it to show:
// empty a pictured table's cache, which keeps the colours the cells had, and
// invalidate the table and its headings (TB_RedrawTable); or the strip.
void RefreshTable(HWND table);
void RefreshStrip(HWND strip);

// An in-cell edit was started on the table (TB_StartEdit or TB_StartEditEx).
void NoteEditStart(HWND table);

// Table messages that change what a table or its headings show without
// repainting them.
bool LeavesPictureToApplication(UINT message);

// The action: the data changes, and the application empties the caches of
// the pictured tables and redraws them.
void ChangeData(Random& random, int slot);
