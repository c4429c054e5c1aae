// The order table: a million generated orders answered from the row number
// (data.cpp) through the cell cache, column titles and order numbers in
// heading strips, and in-place editing of the product code, unit price and
// date with masks.
#include <windows.h>
#include <cstdio>

#include "data.h"
#include "demo.h"

constexpr int CacheKilobytes = 31;  // the most the library keeps

static bool discardEdit = false;  // Escape: the next TBN_EDITEND keeps nothing

void SetListLook(HWND table)
{
    SendMessageA(table, TBM_SETFILLLAST, 1, 0);
    // Light grid lines between rows and columns, the current cell highlighted.
    SendMessageA(table, TBM_SETROWLINES, 1, 0);
    SendMessageA(table, TBM_SETLINEPEN, 0, LPARAM(demo.gridPen));
    SendMessageA(table, TBM_SETLINEPEN, 1, LPARAM(demo.gridPen));
    SendMessageA(table, TBM_SETHIGHLIGHT, 1, 0);
    // The edit's text lines up with the cells' text.
    SendMessageA(table, TBM_SETTEXTMARGIN, 2, 0);
    // Shift with the arrows or a click, the headings' captions and Ctrl+A
    // select a block of cells, painted in the highlight colours.
    SendMessageA(table, TBM_SETSELECTMODE, 1, 0);
    // Ctrl+C and Ctrl+Insert copy the block, or the current cell, to the
    // clipboard (as Unicode text from a Unicode table).
    SendMessageA(table, TBM_SETCOPYMODE, 1, 0);
}

static void SetUpOrderTable(HWND table)
{
    SendMessageA(table, WM_SETFONT, WPARAM(demo.font), 0);
    SendMessageA(table, TBM_SETROWSPACING, 6, 0);  // row height = font height + 6
    SendMessageA(table, TBM_SETCOLCOUNT, OrderColumnCount, 0);
    for (int column = 0; column < OrderColumnCount; ++column)
        SendMessageA(table, TBM_SETCOLWIDTHCHARS, column, OrderColumns[column].widthChars);
    SetListLook(table);

    int rowHeight = int(SendMessageA(table, TBM_GETROWHEIGHT, 0, 0));
    HDC screen = GetDC(nullptr);
    CreateStatusMarks(screen, rowHeight - 1);  // the row line takes the last pixel row
    ReleaseDC(nullptr, screen);

    SendMessageA(table, TBM_SETROWCOUNT, 0, OrderCount);
    // Every cell costs a few formatting calls: the cache answers the rows
    // that scroll back into view, and the best fit's second look at them.
    TB_StartCache(table, CacheKilobytes);
    // Files from the shell are listed in the picked list.
    DragAcceptFiles(table, TRUE);
}

bool CreateOrderTable()
{
    demo.table = CreateChild(TQ3220_CLASS, "", WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, OrderTableId);
    if (!demo.table)
        return false;
    demo.cell = reinterpret_cast<CellRecord*>(SendMessageA(demo.table, TBM_GETCELLRECORD, 0, 0));
    SetUpOrderTable(demo.table);
    return CreateOrderHeadings();
}

static HWND CreateHeading(DWORD kind, int id)
{
    HWND heading = CreateChild(TQ3220_CLASS, "", TBS_HEADING | (demo.look3D ? TBS_3D : 0) | kind, id);
    if (heading)
        SendMessageA(heading, WM_SETFONT, WPARAM(demo.font), 0);
    return heading;
}

// Titles above the columns, order numbers beside the rows; the columns are
// resized by dragging their borders in the titles. A heading takes its look
// when it is made, so a change of look makes both again.
bool CreateOrderHeadings()
{
    for (HWND* old : {&demo.columnHeading, &demo.rowHeading}) {
        if (*old)
            DestroyWindow(*old);
        *old = nullptr;
    }
    demo.headingHeight = int(SendMessageA(demo.table, TBM_GETROWHEIGHT, 0, 0)) + 4;
    int charWidth = int(SendMessageA(demo.table, TBM_GETAVECHARWIDTH, 0, 0));
    demo.rowHeadingWidth = 10 * charWidth + 8;  // "1,000,000" and a margin
    demo.columnHeading = CreateHeading(0, ColumnHeadingId);
    demo.rowHeading = CreateHeading(TBS_ROWHEADING, RowHeadingId);
    if (!demo.columnHeading || !demo.rowHeading)
        return false;
    SendMessageA(demo.table, TBM_ATTACHHEADING, 0, LPARAM(demo.columnHeading));
    SendMessageA(demo.table, TBM_ATTACHHEADING, 1, LPARAM(demo.rowHeading));
    SendMessageA(demo.table, TBM_ENABLECOLRESIZE, 1, 0);
    return true;
}

void ShowCurrentOrder()
{
    int row = int(SendMessageA(demo.table, TBM_GETCURROW, 0, 0));
    char number[32], total[32], text[256];
    FormatGrouped(number, sizeof number, row + 1);
    FormatGrouped(total, sizeof total, OrderCount);
    snprintf(text, sizeof text,
             "Order %s of %s.  F2 edits the code, price or date; drag a row, or press Insert, to pick it; "
             "Shift with the arrows or a click selects a block; Ctrl+C copies.",
             number, total);
    SetStatus(text);
}

// The block as its report gives it: the orders and columns it spans, and what
// the keys do with it. A single cell shows the current order instead.
static void ShowSelectedBlock(const CellRecord& range)
{
    const RECT& block = range.rect;
    if (block.top < 0 || (block.top == block.bottom && block.left == block.right)) {
        ShowCurrentOrder();
        return;
    }
    char first[32], last[32], count[32], text[256];
    FormatGrouped(first, sizeof first, block.top + 1);
    FormatGrouped(last, sizeof last, block.bottom + 1);
    FormatGrouped(count, sizeof count, block.bottom - block.top + 1LL);
    snprintf(text, sizeof text,
             "Orders %s to %s (%s), %s to %s, selected.  Ctrl+C copies the block; Ctrl+P adds the orders to the "
             "picked list.",
             first, last, count, OrderColumnTitles[block.left], OrderColumnTitles[block.right]);
    SetStatus(text);
}

void PickSelectedOrders()
{
    TableRange block;
    if (!SendMessageA(demo.table, TBM_GETSELECTION, 0, LPARAM(&block)))
        return;
    int added = PickOrders(block.firstRow, block.lastRow);
    char count[32], text[128];
    FormatGrouped(count, sizeof count, added);
    snprintf(text, sizeof text, added ? "%s orders added to the picked list." : "The picked list is full.", count);
    SetStatus(text);
}

// Edits an editable cell, starting from the value the cell shows.
bool StartCellEdit(int column, int row)
{
    const EditFormat* format = EditFormatOf(column);
    if (!format || row < 0 || row >= OrderCount || BestFitRunning())
        return false;
    char text[64];
    EditTextOf(row, column, text, sizeof text);
    return TB_StartEditEx(demo.table, text, format->mask, format->prompt, 0, column, row) != 0;
}

void FollowEditKey(HWND table, int key, int column, int row, CellEditStart start, NextColumnOf next, bool* discard)
{
    bool wrapped = false;
    int to;
    switch (key) {
    case TEK_TAB:
        to = next(column, 1, &wrapped);
        if (start(to, wrapped ? row + 1 : row))
            return;
        break;
    case TEK_BACKTAB:
        to = next(column, -1, &wrapped);
        if (start(to, wrapped ? row - 1 : row))
            return;
        break;
    case TEK_UP:
        if (start(column, row - 1))
            return;
        break;
    case TEK_DOWN:
    case TEK_RETURN:
        if (start(column, row + 1))
            return;
        break;
    case TEK_ESCAPE:
        *discard = true;
        break;
    case TEK_PAGEUP:
    case TEK_PAGEDOWN:
        break;
    default:
        return;  // function keys: go on editing
    }
    TB_EndEdit(table);
}

static void OnEditEnd(const CellRecord& cell)
{
    if (!discardEdit && KeepEditedCell(cell.row, cell.column, cell.text))
        TB_RefreshCache(demo.table);  // the cache holds the old text, and the old total
    discardEdit = false;
    // The table leaves the cell under the edit to the application: paint the
    // row now, the total included.
    SendMessageA(demo.table, TBM_REDRAWROW, 0, cell.row);
}

static void OnOrderKey(const CellRecord& cell)
{
    switch (-cell.param1) {
    case VK_F2:     StartCellEdit(cell.column, cell.row); break;
    case VK_INSERT:
        if (GetKeyState(VK_CONTROL) >= 0)  // Ctrl+Insert copies the cell
            PickOrder(cell.row);
        break;
    case VK_TAB:    SetFocus(demo.picked); break;
    }
}

// A press on a row starts a drag once the mouse moves with the button held;
// with Shift it extends the selected block instead.
static void OnOrderPressed(const CellRecord& cell)
{
    constexpr int ShiftHeld = 2;  // of the keys in param1
    if (cell.param1 & ShiftHeld)
        return;
    DWORD at = GetMessagePos();
    POINT start = {short(LOWORD(at)), short(HIWORD(at))};
    int row = cell.row;
    if (row >= 0 && DragDetect(demo.table, start))
        DragOrder(row);
}

// Every notification points at the same record; the code comes in the high word.
LRESULT OnOrderNotification(int code)
{
    const CellRecord& cell = *demo.cell;
    switch (code) {
    case TBN_GETCELL:
        if (cell.param2 != 1)  // 1: answered from the cache already
            DescribeOrderCell(*demo.cell);
        break;
    case TBN_ROWCHANGED:   ShowCurrentOrder(); break;
    case TBN_RANGECHANGED: ShowSelectedBlock(cell); break;
    case TBN_ENTER:
    case TBN_DBLCLK:       StartCellEdit(cell.column, cell.row); break;
    case TBN_KEY:          OnOrderKey(cell); break;
    case TBN_LBUTTON:
        if (cell.param2 == 1)
            OnOrderPressed(cell);
        break;
    case TBN_CLICKCURRENT: OnOrderPressed(cell); break;
    case TBN_EDITKEY:
        FollowEditKey(demo.table, cell.param1, cell.column, cell.row, StartCellEdit, NextEditableColumn, &discardEdit);
        break;
    case TBN_EDITEND:      OnEditEnd(cell); break;
    case TBN_DROP:         ListDroppedFiles(cell); break;  // the table takes no rows, only files
    }
    return 0;
}

// The headings ask for their captions the same way; clicks and resizes need no answer.
LRESULT OnOrderHeadingNotification(HWND heading, int code)
{
    if (code == TBN_GETCELL)
        DescribeHeadingCell(*demo.cell, heading == demo.rowHeading);
    return 0;
}
