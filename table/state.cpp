// Table creation, size, font, focus and destruction.
#include "lifecycle.h"
#include "../edit/incell.h"
#include "../frame/control_record.h"
#include "draw.h"
#include "geometry.h"
#include "lookup.h"
#include "notify.h"
#include "scrollbars.h"

#include <algorithm>

int* AllocateColumnWidths(int capacity, HGLOBAL* handle)
{
    auto* widths = static_cast<int*>(AllocateLocked(ColumnBlockBytes(capacity), handle));
    if (!widths)
        return nullptr;
    ColumnSums columns(widths, capacity);
    for (int column = 0; column < capacity; ++column)
        widths[column] = DefaultColumnWidth;
    columns.Rebuild();
    return widths;
}

void FreeColumnWidths(HWND window)
{
    FreeLocked(ReadFromWindow(window, WidthsHandleWord));
    StoreInWindow(window, WidthsHandleWord, nullptr);
}

// What a table owns besides its state block, freed together with it once no
// handler of the table runs any more. The cache block is freed whenever it
// exists, also when the cache is off.
static void ReleaseTable(void* record)
{
    auto* table = static_cast<TableState*>(record);
    if (table->columnWidths)
        FreeLocked(GlobalHandle(table->columnWidths));
    FreeLocked(table->cacheMemory);
    FreeLocked(PrivateOf<TablePrivate>(table).cacheIndexMemory);
}

LRESULT OnNcCreate(HWND window)
{
    auto* table = AllocateRecord<TableState, TablePrivate>(ReleaseTable);
    if (!table)
        return FALSE;
    HGLOBAL widthsMemory;
    int* widths = AllocateColumnWidths(DefaultColumnCapacity, &widthsMemory);
    if (!widths) {
        // Failing WM_NCCREATE fails the window creation; leave nothing behind.
        MarkRecordDead(table);
        return FALSE;
    }
    StoreInWindow(window, StateHandleWord, LifeOf(table).block);
    StoreInWindow(window, StateAddressWord, table);
    StoreInWindow(window, WidthsHandleWord, widthsMemory);
    RememberTable(window, table);

    // Every new table points the shared records' texts back at their own buffers.
    g_cellRecord.text = g_cellRecord.textBuffer;
    g_cellRecordW.text = g_cellRecordW.textBuffer;

    // The block comes zero-filled; an empty selection is not all zeros.
    PrivateOf<TablePrivate>(table).selection = SelectionRecord{};
    table->columnWidths = widths;
    table->columnCapacity = DefaultColumnCapacity;
    table->font = nullptr;
    table->rowLinePen = nullptr;
    table->columnLinePen = nullptr;
    return TRUE;
}

static void SetInitialValues(TableState* table, HWND window)
{
    table->window = window;
    table->notifyWindow = GetParent(window);
    table->highlightSelection = 1;
    table->currentRow = 0;
    table->paintedRow = -1;
    table->rowCount = 0;
    table->topRow = 0;
    table->paintedTopRow = -1;
    table->proportionalScroll = 1;
    table->leftColumn = 0;
    table->paintedLeftColumn = 0;
    table->currentColumn = 0;
    table->paintedColumn = 0;
    table->rowSpacing = 2;
    table->columnLines = 1;
    table->dragSelect = 1;
    table->redraw = 1;
    table->textMargin = 2;
    table->hitX = -1;
    table->hitY = -1;
    table->frameWidth = 2;
    table->backColor = GetSysColor(COLOR_WINDOW);
    table->textColor = GetSysColor(COLOR_WINDOWTEXT);
    table->shadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    table->lightPen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
}

LRESULT OnCreate(TableState* table, HWND window)
{
    SetInitialValues(table, window);
    table->controlId = GetWindowLongA(window, GWL_ID);
    PrivateOf<TablePrivate>(table).unicode = (GetWindowLongA(window, GWL_STYLE) & TBS_UNICODE) != 0;
    int fontHeight = MeasureFontHeight(table);
    SetRowHeight(table, fontHeight + table->rowSpacing);
    table->fontHeight = fontHeight;
    ReapplySize(table);
    table->editWindow = CreateOwnEditChild(table);
    return 0;
}

LRESULT OnSize(TableState* table)
{
    GetClientRect(table->window, &table->clientRect);
    if (table->rowHeight < 1)
        return 0;  // sized before WM_CREATE measured the font
    table->visibleRows = table->clientRect.bottom / table->rowHeight;
    UpdateVerticalScrollRange(table);
    InvalidateTable(table);
    return 0;
}

static int FrameHeight(HWND window)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    return (outer.bottom - outer.top) - (client.bottom - client.top);
}

LRESULT OnWindowPosChanging(TableState* table, WINDOWPOS* position)
{
    if (position->flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))
        return 1;
    if (position->cy < 2 || table->rowHeight < 1)
        return 0;
    if (table->sizedRowHeight && table->sizedRowHeight != table->rowHeight) {
        // The row height changed since the application last sized the table:
        // snap the height it asked for, not the height snapped for the old rows.
        table->sizedRowHeight = table->rowHeight;
        position->cy = table->requestedHeight;
    } else {
        table->sizedRowHeight = table->rowHeight;
        table->requestedHeight = position->cy;
    }
    // A window lower than its own frame (borders, a horizontal bar) has no
    // room for any row: it grows to the frame, as it does for any height
    // short of one row, and shows none.
    int frame = FrameHeight(table->window);
    int clientHeight = WholeRows(std::max(0, position->cy - frame), table->rowHeight);
    position->cy = frame + clientHeight;
    table->visibleRows = clientHeight / table->rowHeight;
    return 0;
}

LRESULT OnSetFont(TableState* table, HFONT font)
{
    table->font = font;
    int fontHeight = MeasureFontHeight(table);
    SetRowHeight(table, fontHeight + table->rowSpacing);
    table->fontHeight = fontHeight;
    RECT client;
    GetClientRect(table->window, &client);
    table->visibleRows = client.bottom / table->rowHeight;
    ReapplySize(table);
    return 0;
}

LRESULT OnSetFocus(TableState* table, HWND previous, WPARAM wParam, LPARAM lParam)
{
    table->hasFocus = 1;
    InvalidateTable(table);
    // Focus coming back from the table's own edit child is no focus change.
    if (!IsChild(table->window, previous)) {
        g_cellRecord.row = table->currentRow;
        g_cellRecord.column = table->currentColumn;
        SendNotification(table, TBN_SETFOCUS);
    }
    return DefWindowProcA(table->window, WM_SETFOCUS, wParam, lParam);
}

void EndTracking(TableState* table)
{
    ReleaseCapture();
    table->trackMode = 0;
    KillTimer(table->window, TrackTimerId);
}

LRESULT OnKillFocus(TableState* table, HWND next)
{
    // The frame goes with a repaint: where it was drawn may since have been
    // painted over, moved by a one-row scroll or scrolled away, and inverting
    // that place again would draw a frame there.
    table->hasFocus = 0;
    InvalidateTable(table);
    if (!IsChild(table->window, next)) {
        g_cellRecord.row = table->currentRow;
        g_cellRecord.column = table->currentColumn;
        SendNotification(table, TBN_KILLFOCUS);
    }
    if (table->trackMode)
        EndTracking(table);
    return 0;
}

LRESULT OnMouseActivate(TableState* table, WPARAM wParam, LPARAM lParam)
{
    SetFocus(table->window);
    return DefWindowProcA(table->window, WM_MOUSEACTIVATE, wParam, lParam);
}

LRESULT OnGetDlgCode(WPARAM key)
{
    // Tab leaves the table; arrows, Enter, Escape and the rest stay with it.
    return key == VK_TAB ? DLGC_WANTARROWS : DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

LRESULT OnDestroy(TableState* table)
{
    EndEditOfDestroyedTable(table);
    DeleteObject(table->shadowPen);
    DeleteObject(table->lightPen);
    table->shadowPen = table->lightPen = nullptr;
    return 0;
}

LRESULT OnNcDestroy(TableState* table, HWND window)
{
    if (table->columnHeading)
        SendMessageA(table->columnHeading, WM_USER, TBQ_LINK, 0);
    if (table->rowHeading)
        SendMessageA(table->rowHeading, WM_USER, TBQ_LINK, 0);
    StoreInWindow(window, StateHandleWord, nullptr);
    StoreInWindow(window, StateAddressWord, nullptr);
    StoreInWindow(window, WidthsHandleWord, nullptr);
    ForgetTable(window);
    // A handler further up the stack may still be waiting for a notification:
    // the state and what it owns are freed when the last one returns.
    MarkRecordDead(table);
    return 0;
}
