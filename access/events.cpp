// The events a screen reader follows: the current cell's moves, the
// selected range's changes, scrolling and the end of an edit; and the ids
// that name the cells in them.
#include "accessible.h"
#include "event_cells.h"
#include "platform.h"
#include "range_cells.h"
#include "selected_cells.h"
#include "../table/lookup.h"
#include "../table/selection.h"

namespace {

struct EventCellEntry {
    HWND table;
    LONG id;
    int row;
    int column;
};

constexpr unsigned KeptEventCells = 256;
EventCellEntry eventCells[KeptEventCells];
unsigned raisedEventCells = 0;

}  // namespace

LONG EventIdForCell(HWND table, int row, int column)
{
    // Ids run from -1 down to -2^30 and round again; 0 is the object itself.
    unsigned number = raisedEventCells++ & 0x3fffffff;
    LONG id = -LONG(number) - 1;
    eventCells[number % KeptEventCells] = {table, id, row, column};
    return id;
}

bool EventCell(HWND table, LONG id, int* row, int* column)
{
    if (id >= 0)
        return false;
    const EventCellEntry& entry = eventCells[unsigned(-(id + 1)) % KeptEventCells];
    if (entry.id != id || entry.table != table)
        return false;
    *row = entry.row;
    *column = entry.column;
    return true;
}

static bool HasCells(const TableState* table)
{
    return table->rowCount > 0 && table->columnCount > 0;
}

// TBM_HIDECURROW leaves a table with cells but without a current row.
static bool HasCurrentCell(const TableState* table)
{
    return HasCells(table) && table->currentRow >= 0 && table->currentRow < table->rowCount &&
           table->currentColumn >= 0;
}

bool RaiseCurrentCellEvents(TableState* table)
{
    const AccessPlatform* platform = ActiveAccessPlatform();
    if (!platform || !HasCurrentCell(table))
        return true;
    HWND window = table->window;
    LONG id = EventIdForCell(window, table->currentRow, table->currentColumn);
    // A listener inside this process runs during the call and may destroy the table.
    if (GetFocus() == window) {
        platform->notifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, id);
        if (TableDead(table))
            return false;
    }
    // With the selection on, the range's own events tell what is selected.
    if (SelectionOn(table))
        return true;
    platform->notifyWinEvent(EVENT_OBJECT_SELECTION, window, OBJID_CLIENT, id);
    return !TableDead(table);
}

namespace {

// Up to this many cells joining or leaving the range are named one by one;
// a larger change is told as a change within the table, which a reader
// answers by reading the selection again.
constexpr long long CellsNamedOneByOne = 20;

bool RaiseCellEvent(const AccessPlatform& platform, TableState* table, DWORD event, CellPlace cell)
{
    platform.notifyWinEvent(event, table->window, OBJID_CLIENT, EventIdForCell(table->window, cell.row, cell.column));
    return !TableDead(table);
}

}  // namespace

bool RaiseRangeEvents(TableState* table, const CellRange& before, const CellRange& after)
{
    const AccessPlatform* platform = ActiveAccessPlatform();
    if (!platform || !SelectionOn(table))
        return true;
    // Cells the parent removed since have left the table, not the range.
    CellRange was = ReadableCells(table, before), now = ReadableCells(table, after);
    long long changed = CellsChanged(was, now);
    if (changed == 0)
        return true;
    if (CellCount(now) == 1)
        return RaiseCellEvent(*platform, table, EVENT_OBJECT_SELECTION, {now.firstRow, now.firstColumn});
    if (changed > CellsNamedOneByOne) {
        platform->notifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, table->window, OBJID_CLIENT, CHILDID_SELF);
        return !TableDead(table);
    }
    auto removed = [&](CellPlace cell) { return RaiseCellEvent(*platform, table, EVENT_OBJECT_SELECTIONREMOVE, cell); };
    auto added = [&](CellPlace cell) { return RaiseCellEvent(*platform, table, EVENT_OBJECT_SELECTIONADD, cell); };
    return EachCellOutside(was, now, removed) && EachCellOutside(now, was, added);
}

bool RaiseScrollEvent(TableState* table)
{
    const AccessPlatform* platform = ActiveAccessPlatform();
    if (!platform)
        return true;
    platform->notifyWinEvent(EVENT_SYSTEM_SCROLLINGEND, table->window, OBJID_CLIENT, CHILDID_SELF);
    return !TableDead(table);
}

bool RaiseEditEndEvents(TableState* table, int row, int column)
{
    const AccessPlatform* platform = ActiveAccessPlatform();
    if (!platform || !HasCells(table))
        return true;
    HWND window = table->window;
    platform->notifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, EventIdForCell(window, row, column));
    if (TableDead(table))
        return false;
    // The focus went back from the edit to the table: the reader follows it
    // to the current cell.
    if (GetFocus() == window && HasCurrentCell(table)) {
        platform->notifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT,
                                 EventIdForCell(window, table->currentRow, table->currentColumn));
    }
    return !TableDead(table);
}
