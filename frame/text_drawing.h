// Drawing and measuring a text in the form it is held: bytes of the ANSI code
// page or UTF-16. The one place that chooses between the platform's A and W
// text functions and Uniscribe, for the table's cells, the headings'
// captions and the edit's characters alike.
#pragma once

#include <windows.h>

struct TextSpan {
    const char* narrow;  // the ANSI text, or null for a wide one
    const WCHAR* wide;   // the wide text, or null for an ANSI one
    int length;          // in bytes or UTF-16 units, without the terminating zero
};

// A text of either form; a missing text is empty. The length is measured
// with lstrlenA and lstrlenW, which also survive a pointer the parent left
// dangling.
TextSpan NarrowText(const char* text);
TextSpan WideText(const WCHAR* text);

// ExtTextOut, DrawText and the text's extent in the form of the text.
void WriteText(HDC dc, int x, int y, UINT options, const RECT& clip, const TextSpan& text);
void DrawTextBox(HDC dc, const TextSpan& text, RECT box, UINT format);
SIZE TextExtent(HDC dc, const TextSpan& text);
