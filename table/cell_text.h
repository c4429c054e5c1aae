// Texts as the parent answers them and as the table draws and measures them:
// bytes of the ANSI code page for an ANSI table, UTF-16 for a Unicode one.
// Drawing and measuring go through here, the one place that chooses between
// the platform's A and W text functions.
#pragma once

#include "state.h"

struct CellText {
    const char* narrow;  // the ANSI text, or null for a wide one
    const WCHAR* wide;   // the wide text, or null for an ANSI one
    int length;          // in bytes or UTF-16 units, without the terminating zero
};

// A text of either form; a missing text is empty. The length is measured
// with lstrlenA and lstrlenW, which also survive a pointer the parent left
// dangling.
CellText NarrowText(const char* text);
CellText WideText(const WCHAR* text);

// The text the parent answered to the notification that returned last, built
// in `record` (the table's or a heading's): the wide record's when the table
// was Unicode as it asked.
CellText AnsweredText(const CellRecord& record);

// ExtTextOut, DrawText and the text's extent in the form of the text.
void WriteText(HDC dc, int x, int y, UINT options, const RECT& clip, const CellText& text);
void DrawTextBox(HDC dc, const CellText& text, RECT box, UINT format);
SIZE TextExtent(HDC dc, const CellText& text);
