// The record of a heading strip, shared by the column and the row heading.
#pragma once

#include "tq3220.h"
#include "../table/state.h"

// One record per heading window, in a movable zero-filled block that stays
// locked while the window lives. Every field is 32 bits on x86, in this
// order; on x64 the addresses and handles are 64.
struct HeadingState {
    CellRecord* cellRecord;   // the linked table's record; notifications are built in it
    TableState* table;        // the linked table, 0 = not linked
    HFONT font;               // 0 = the device context's default font
    int fontHeight;
    int sizingState;          // column heading: 0 idle, 1 on a border (captured), 2 dragging
    int sizingColumn;         // column heading: the column whose right border was found
    int sizingBorderX;        // column heading: x of that border when it was found
    int sizingStartWidth;     // column heading: the column's width then
    int allowSizing;          // column heading: borders may be dragged
    int look3D;               // TBS_3D at creation
    int frameWidth;           // cell frames; vertical inset of the text in the 3D look
    int columnLines;          // column heading: the text area stops before the separator
    int rowLines;             // row heading: a line under every cell without a frame
    int controlId;
    int paintedTopRow;        // row heading: the table's top row at the last paint
    HWND window;
    COLORREF cellTextColor;   // row heading: the colours of the current paint
    COLORREF cellBackColor;
    COLORREF backColor;
    COLORREF textColor;
    // The linked table's window. The table may be destroyed without telling a
    // heading it replaced; its window word then no longer names `table`, and
    // the heading knows it is unlinked without touching the freed record.
    HWND tableWindow;
};

static_assert(offsetof(HeadingState, cellRecord) == 0, "HeadingState layout");
#if defined(_WIN64)
static_assert(offsetof(HeadingState, table) == 8, "HeadingState layout");
static_assert(offsetof(HeadingState, sizingState) == 28, "HeadingState layout");
static_assert(offsetof(HeadingState, allowSizing) == 44, "HeadingState layout");
static_assert(offsetof(HeadingState, controlId) == 64, "HeadingState layout");
static_assert(offsetof(HeadingState, window) == 72, "HeadingState layout");
static_assert(offsetof(HeadingState, textColor) == 92, "HeadingState layout");
static_assert(sizeof(HeadingState) == 104, "HeadingState layout");
#else
static_assert(offsetof(HeadingState, table) == 4, "HeadingState layout");
static_assert(offsetof(HeadingState, sizingState) == 16, "HeadingState layout");
static_assert(offsetof(HeadingState, allowSizing) == 32, "HeadingState layout");
static_assert(offsetof(HeadingState, controlId) == 52, "HeadingState layout");
static_assert(offsetof(HeadingState, window) == 60, "HeadingState layout");
static_assert(offsetof(HeadingState, textColor) == 76, "HeadingState layout");
static_assert(sizeof(HeadingState) == 84, "HeadingState layout");
#endif

// Window extra words of a heading; HeadingMarkWord (control_record.h) marks
// the record as a heading's.
constexpr int HeadingHandleWord = WindowSlot(0);
constexpr int HeadingAddressWord = WindowSlot(1);

LRESULT ColumnHeadingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RowHeadingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
