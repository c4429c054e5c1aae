#include "checks.h"
#include "controls.h"
#include "selection.h"

#include "table/column_sums.h"
#include "table/geometry.h"

#include <algorithm>
#include <cstdio>

namespace {

std::pair<int, int> Range(HWND window, int bar)
{
    // If the call leaves them unwritten, the result is -1..-1, which matches no expected range,
    // since those start at 0.
    int low = -1, high = -1;
    GetScrollRange(window, bar, &low, &high);
    return {low, high};
}

TableState* QueryState(HWND table)
{
    // The parent answers the message hook plainly while the state is read.
    ++g_world.passive;
    // A count, not a flag: a query made while the parent is already passive leaves it passive
    // afterwards.
    auto* state = reinterpret_cast<TableState*>(SendMessageA(table, WM_USER, TBQ_GETSTATE, 0));
    --g_world.passive;
    return state;
}

// The running sums follow every width change: a stale sum puts columns in
// the wrong place. About 64 ends a check, a different stretch each time.
void CheckColumnSums(const char* name, const TableState* t)
{
    static int offset = 0;
    ++offset;
    ColumnSums columns(t->columnWidths, t->columnCapacity);
    int stride = std::max(1, t->columnCapacity / 64);
    long long plain = 0;
    for (int end = 0; end <= t->columnCapacity; ++end) {
        if ((end + offset) % stride == 0 || end == t->columnCapacity)
            EXPECT(columns.Before(end) == plain, "the widths before column %d sum to %lld, the running sum says %lld",
                   name, end, plain, columns.Before(end));
        if (end < t->columnCapacity)
            plain += t->columnWidths[end];
    }
}

struct Emptied {
    HWND table;
    int step;
    unsigned acts;  // g_stormActs right after the parent emptied it
} emptied;

void CheckEmptied(const TableState* t, const char* name)
{
    if (t->window != emptied.table || emptied.step != g_run.step || emptied.acts != g_stormActs)
        return;
    EXPECT(t->rowCount == 0 && t->currentRow == -1 && t->topRow <= 0,
           "emptied in a report of a move, it has %d rows, current row %d, top row %d", name, t->rowCount,
           t->currentRow, t->topRow);
}

void CheckTable(int slot)
{
    const Slot& s = g_world.slots[slot];
    HWND window = s.window;
    char name[48];
    snprintf(name, sizeof name, "table %p (slot %d)", (void*)window, slot);
    EXPECT(IsWindow(window), "the window is gone", name);
    TableState* t = QueryState(window);
    EXPECT(t && t == StateOf(window), "the state query does not give the table's state", name);
    EXPECT(t->window == window, "the state names another window", name);

    EXPECT(t->rowHeight >= 1, "row height %d below 1", name, t->rowHeight);
    EXPECT(t->rowCount >= 0, "row count %d", name, t->rowCount);
    EXPECT(t->visibleRows >= 0, "visible rows %d", name, t->visibleRows);
    EXPECT(t->maxTopRow >= 0 && t->maxTopRow <= t->rowCount, "maxTopRow %d outside 0..rowCount %d", name,
           t->maxTopRow, t->rowCount);
    if (t->rowCount > 0)
        EXPECT(t->topRow >= 0 && t->currentRow >= -1, "top row %d, current row %d of %d rows", name, t->topRow,
               t->currentRow, t->rowCount);

    EXPECT(t->columnCapacity >= 1 && t->columnCapacity <= MaxColumnCapacity, "column capacity %d", name,
           t->columnCapacity);
    EXPECT(t->columnCount >= 0 && t->columnCount <= t->columnCapacity, "column count %d of capacity %d", name,
           t->columnCount, t->columnCapacity);
    if (t->columnCount == 0)
        EXPECT((t->leftColumn == -1 && t->currentColumn == -1) || (t->leftColumn == 0 && t->currentColumn == 0),
               "no columns but left column %d, current column %d", name, t->leftColumn, t->currentColumn);
    else
        EXPECT(t->leftColumn >= 0 && t->leftColumn < t->columnCount && t->currentColumn >= 0
                   && t->currentColumn < t->columnCount,
               "left column %d, current column %d of %d columns", name, t->leftColumn, t->currentColumn,
               t->columnCount);
    for (int column = 0; column < t->columnCapacity; ++column)
        EXPECT(t->columnWidths[column] >= 0, "column %d has width %d", name, column, t->columnWidths[column]);
    EXPECT(t->columnWidths[t->columnCapacity] == 0, "the spare width entry is %d", name,
           t->columnWidths[t->columnCapacity]);
    CheckColumnSums(name, t);

    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    // Known and reported: a window too low for its horizontal bar loses the
    // bar, and the height snapping, which measures the frame with or without
    // it, can then count a row more than fits. Such tiny windows are left out.
    // Heights below 2 pixels are not snapped at all, so visibleRows stays what it was.
    int height = outer.bottom - outer.top;
    bool tiny = height < 2 || ((s.style & WS_HSCROLL) && height < 3 * GetSystemMetrics(SM_CYHSCROLL));
    EXPECT(tiny || t->visibleRows == client.bottom / t->rowHeight, "visible rows %d, but %d rows of %d fit into %ld", name,
           t->visibleRows, int(client.bottom / t->rowHeight), t->rowHeight, client.bottom);

    LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT((style & (WS_VSCROLL | WS_HSCROLL)) == LONG(s.style & (WS_VSCROLL | WS_HSCROLL)),
           "scroll bar styles 0x%lX, created with 0x%lX", name, style & (WS_VSCROLL | WS_HSCROLL),
           s.style & (WS_VSCROLL | WS_HSCROLL));
    if (style & WS_VSCROLL) {
        auto expected = t->proportionalScroll ? std::make_pair(0, VerticalRangeEnd(t->maxTopRow)) : std::make_pair(0, 2);
        auto range = Range(window, SB_VERT);
        EXPECT(range == expected, "vertical range %d..%d, expected %d..%d (maxTopRow %d)", name, range.first,
               range.second, expected.first, expected.second, t->maxTopRow);
    }
    if ((style & WS_HSCROLL) && !t->limitHScroll) {
        auto range = Range(window, SB_HORZ);
        int end = std::max(1, t->columnCount - 1);
        EXPECT(range == std::make_pair(0, end), "horizontal range %d..%d, expected 0..%d", name, range.first,
               range.second, end);
    }

    EXPECT(t->hasFocus == (GetFocus() == window ? 1 : 0), "hasFocus %d while the focus is on %p", name, t->hasFocus,
           (void*)GetFocus());
    EXPECT(GetObjectType(t->shadowPen) == OBJ_PEN && GetObjectType(t->lightPen) == OBJ_PEN,
           "3D pens %p, %p", name, (void*)t->shadowPen, (void*)t->lightPen);
    EXPECT(t->notifyWindow == s.notifyWindow, "notify window %p, set %p", name, (void*)t->notifyWindow,
           (void*)s.notifyWindow);
    CheckEmptied(t, name);
    CheckSelection(name, window, t);
}

}  // namespace

void CheckTables()
{
    for (int slot = 0; slot < TableSlots; ++slot)
        if (g_world.slots[slot].window)
            CheckTable(slot);
    // Comes after the tables because it reads each table's edit through StateOf without a null
    // test, which CheckTable has made by then.
    CheckControls();
}

void NoteEmptiedInReport(HWND table)
{
    emptied = {table, g_run.step, g_stormActs};
}

void CheckNotification(HWND from, int slot, WPARAM wParam, const CellRecord& r)
{
    char name[48];
    snprintf(name, sizeof name, "notification %s from %p", NotificationName(HIWORD(wParam)), (void*)from);
    if (slot < 0) {
        EXPECT(!WasDestroyed(from), "the table was destroyed before", name);
        return;
    }
    const Slot& s = g_world.slots[slot];
    TableState* t = StateOf(from);
    EXPECT(t, "the window has no state", name);
    int code = HIWORD(wParam);
    EXPECT(LOWORD(wParam) == LOWORD(s.id), "control id %d, the table's is %d", name, LOWORD(wParam), LOWORD(s.id));
    if (code != TBN_MESSAGE)
        EXPECT(r.code == code, "the record's code is %d", name, r.code);
    CheckEditNotification(from, t, code, r);
    switch (code) {
    case TBN_ROWCHANGED:
    case TBN_COLCHANGED:
    case TBN_SELCHANGED:
        EXPECT(r.row == t->currentRow && r.column == t->currentColumn, "row %d column %d, current cell %d, %d", name,
               r.row, r.column, t->currentRow, t->currentColumn);
        break;
    case TBN_TOPROWCHANGED:
    case TBN_LEFTCOLCHANGED:
        EXPECT(r.row == t->topRow && r.column == t->leftColumn, "row %d column %d, view %d, %d", name, r.row,
               r.column, t->topRow, t->leftColumn);
        break;
    case TBN_GETCELL:
        EXPECT(r.row >= 0, "row %d", name, r.row);
        // A parent that scrolled inside an answer still gets the rest of the row it was in.
        EXPECT(r.column >= 0 && r.column < t->columnCount, "column %d of %d columns", name, r.column, t->columnCount);
        break;
    case TBN_PASTEND:
    case TBN_PASTSTART:
        EXPECT(r.param2 == t->rowCount, "param2 %lld, row count %d", name, (long long)r.param2, t->rowCount);
        break;
    case TBN_RANGECHANGED: CheckRangeReport(name, from, r); break;
    }
}

void CheckFullPaint(HWND table)
{
    RECT client;
    GetClientRect(table, &client);
    TableState* t = StateOf(table);
    // With an area still waiting to be painted, the painted values may rightly lag behind. FALSE
    // keeps the query from erasing the background.
    if (!t || !IsWindowVisible(table) || IsRectEmpty(&client) || GetUpdateRect(table, nullptr, FALSE))
        return;
    if (!t->redraw || t->rowCount == 0 || t->columnCount == 0)
        return;
    char name[48];
    snprintf(name, sizeof name, "paint of %p", (void*)table);
    EXPECT(t->paintedRow == t->currentRow && t->paintedColumn == t->currentColumn && t->paintedTopRow == t->topRow
               && t->paintedLeftColumn == t->leftColumn,
           "painted %d, %d, top %d, left %d; state %d, %d, top %d, left %d", name, t->paintedRow, t->paintedColumn,
           t->paintedTopRow, t->paintedLeftColumn, t->currentRow, t->currentColumn, t->topRow, t->leftColumn);
}
