// Per-table state record and the table window procedure's shared helpers.
#pragma once

#include "tq3220.h"
#include "../frame/control_record.h"
#include "cell_range.h"
#include "column_sums.h"

#include <cstdint>

// One record per table window, in a movable zero-filled global block that stays
// locked while the window lives. The order is fixed because the library's
// exported functions reach it through TBQ_GETSTATE. Every field is 32 bits on
// x86; on x64 the addresses and handles are 64, at their natural alignment.
struct TableState {
    HFONT font;
    int rowHeight;
    int fontHeight;
    int sizedRowHeight;
    int requestedHeight;
    int hasFocus;
    int highlightSelection;
    int rowSelect;
    int visibleRows;
    int controlId;
    int currentRow;
    int paintedRow;
    int rowCount;
    int topRow;
    int paintedTopRow;
    int maxTopRow;
    int proportionalScroll;
    int columnCount;
    int* columnWidths;
    int columnCapacity;
    int leftColumn;
    int paintedLeftColumn;
    int currentColumn;
    int paintedColumn;
    int rowSpacing;
    int columnLines;
    int rowLines;
    HWND columnHeading;
    HWND rowHeading;
    HWND notifyWindow;
    HWND window;
    HWND editWindow;
    RECT clientRect;
    int dragSelect;
    int redraw;
    int textMargin;
    int clearMargin;
    int multiLine;
    HPEN rowLinePen;
    HPEN columnLinePen;
    int forwardMessages;
    int fillLastColumn;
    void* cacheData;
    int cacheOn;
    HGLOBAL cacheMemory;
    int cacheKilobytes;
    int cacheSlots;
    int cacheNext;
    int editColumn;
    int editRow;
    int acceptDrops;
    int hitX;
    int hitY;
    RECT hitRect;
    HPEN shadowPen;
    HPEN lightPen;
    int frameWidth;
    COLORREF backColor;
    COLORREF textColor;
    int thumbTrack;
    int limitHScroll;
    int trackMode;
    int copyMode;  // Ctrl+C and Ctrl+Insert copy (TBM_SETCOPYMODE)
};

#if defined(_WIN64)
static_assert(offsetof(TableState, columnWidths) == 80, "TableState layout");
static_assert(offsetof(TableState, clientRect) == 160, "TableState layout");
static_assert(offsetof(TableState, hitRect) == 280, "TableState layout");
static_assert(offsetof(TableState, copyMode) == 336, "TableState layout");
static_assert(sizeof(TableState) == 344, "TableState layout");
#else
static_assert(offsetof(TableState, columnWidths) == 72, "TableState layout");
static_assert(offsetof(TableState, clientRect) == 128, "TableState layout");
static_assert(offsetof(TableState, hitRect) == 224, "TableState layout");
static_assert(offsetof(TableState, copyMode) == 272, "TableState layout");
static_assert(sizeof(TableState) == 276, "TableState layout");
#endif

// Window extra slots of a table (WindowSlot: 0, 4 and 8 on x86).
constexpr int StateHandleWord = WindowSlot(0);
constexpr int StateAddressWord = WindowSlot(1);
constexpr int WidthsHandleWord = WindowSlot(2);
// The table class has room for four slots; a heading keeps its mark in the last.
constexpr int ControlWindowBytes = WindowSlot(4);

// What a table keeps beside its published record, in the same block: the
// record's layout leaves no room for it.
struct TablePrivate {
    HGLOBAL cacheIndexMemory;  // the cell text cache's index (cache_layout.h)
    int16_t* cacheIndex;
    int unicode;               // TableIsUnicode
    unsigned cacheStores;  // entries stored so far, to tell whether a parent's answer stored any
    int wheelRest;  // what the wheel turned short of a step, in 120ths of one
    int tiltRest;   // the same for the horizontal wheel
    SelectionRecord selection;  // selection.h
    unsigned rowLoads;  // TBM_SETROWCOUNT calls so far (RowLoads)
    PaintNesting paintNesting;  // a paint asked for while one runs waits for it
};

// Whether the table is Unicode (TBS_UNICODE, TBM_SETUNICODEFORMAT): its
// parent and the parent of its headings see the wide record g_cellRecordW, so
// the texts they answer and are handed are UTF-16 in that record, while the
// other fields are worked on in g_cellRecord as for every table (notify.h).
// Every text path of the library asks this, and nothing else, to choose.
inline bool TableIsUnicode(const TableState* table)
{
    return PrivateOf<TablePrivate>(table).unicode != 0;
}

// How often the rows were loaded anew (TBM_SETROWCOUNT). A handler compares it
// across a report: rows the parent loaded meanwhile may lie where the handler
// painted others, and a paint the parent ran meanwhile (its own message loop)
// may have drawn them, or the empty table, and taken the repaint the load asked
// for.
inline unsigned RowLoads(const TableState* table)
{
    return PrivateOf<TablePrivate>(table).rowLoads;
}


// The column-width array always has one spare zero entry past the capacity:
// the row painter reads the width of the column after the last one. The
// running sums of the widths follow it in the same block (column_sums.h).
constexpr int DefaultColumnCapacity = 200;
constexpr int MaxColumnCapacity = 32000;
constexpr int DefaultColumnWidth = 180;
constexpr int EditChildId = 123;
constexpr UINT_PTR TrackTimerId = 143;

LRESULT TableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shared operations of the table.
int MeasureFontHeight(TableState* table);
int MeasureAveCharWidth(TableState* table);
HDC GetTableDC(TableState* table);  // window DC with the table font selected (when set)
// A window DC with a font selected when it is nonzero; the metrics of that
// font measured on such a DC. Tables and headings measure their fonts alike.
HDC GetFontDC(HWND window, HFONT font);
TEXTMETRICA MeasureWindowFont(HWND window, HFONT font);
void ReapplySize(TableState* table);
void SetRowHeight(TableState* table, int height);
void InvalidateTable(TableState* table);
void InvalidateWindow(HWND window);  // whole client area, no erase; ignores 0
void PaintNow(HWND window);          // sends WM_PAINT so the changed rows repaint at once
void RepaintNow(HWND window);        // invalidates, then paints at once; ignores 0
// Moves the pixels of the area by dy for a one-row scroll. What could not be
// moved because it lay hidden (beyond the parent's edge, say) is
// invalidated, all but the strip the move uncovers, which the caller paints.
void ScrollPicture(HWND window, HDC dc, int dy, const RECT& area);
// Repaints the table at once, then its heading, unless the parent destroyed
// the table during the table's paint.
void RepaintWithHeading(TableState* table, HWND heading);
bool IsPrintableCharacter(unsigned code);
int ColumnWidth(const TableState* table, int column);  // 0 outside the width array
// The widths with their running sums. Every width is stored through it, so
// that the sums never fall behind the widths.
ColumnSums ColumnsOf(const TableState* table);
void StoreColumnWidth(TableState* table, int column, int width);  // column inside the width array
