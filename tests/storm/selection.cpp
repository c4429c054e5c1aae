#include "selection.h"
#include "actions.h"
#include "checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct {
    int modeSwitches;
    int rangesSet;
    int rangesRefused;
    int selectAlls;
    long long rangesChecked;  // after steps, with the mode on and a current cell
    long long reportsChecked;
    int collapsesChecked;
} counts;

// Read while the parent only answers: nothing acts inside the read, so the
// answer is the table's state as the step left it.
LRESULT Read(HWND table, UINT message, LPARAM l = 0)
{
    ++g_world.passive;
    LRESULT result = SendMessageA(table, message, 0, l);
    --g_world.passive;
    return result;
}

TableRange ReadRange(HWND table, LRESULT* answer)
{
    TableRange range;
    std::memset(&range, 0x5A, sizeof range);  // fields left alone show
    *answer = Read(table, TBM_GETSELECTION, LPARAM(&range));
    return range;
}

bool Unset(const TableRange& r)
{
    const int* field = &r.anchorColumn;
    return std::all_of(field, field + sizeof r / sizeof(int), [](int value) { return value == -1; });
}

bool Same(const TableRange& a, const TableRange& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool HasCurrentCell(const TableState* t)
{
    return t->rowCount > 0 && t->columnCount > 0 && t->currentRow >= 0 && t->currentRow < t->rowCount &&
           t->currentColumn >= 0 && t->currentColumn < t->columnCount;
}

bool IsCell(const TableState* t, int row, int column)
{
    return row >= 0 && row < t->rowCount && column >= 0 && column < t->columnCount;
}

// Whether anything but the action's one message may have changed the table:
// the parent acted inside a notification (it sent a message, added rows,
// destroyed a table, or ran an action that may pump), or the slot holds
// another table now.
bool Disturbed(const CurrentCellWatch& watch)
{
    return g_stormActs - watch.acts > 1 || g_world.counts.nestedActions != watch.nested || SlotOf(watch.table) < 0;
}

// The mode switched with 1, 0 or any argument: only 1 switches it on, and a
// range switched on starts collapsed onto the current cell.
void SwitchMode(Random& random, HWND table)
{
    WPARAM on = WPARAM(random.Percent(85) ? random.Below(2) : random.Edgy());
    CurrentCellWatch watch = WatchCurrentCell(table);
    LRESULT stored = Send(table, TBM_SETSELECTMODE, on);
    ++counts.modeSwitches;
    // A parent that destroyed the table in the message hook's report gets 0.
    if (Disturbed(watch))
        return;
    const char* name = "TBM_SETSELECTMODE";
    EXPECT(stored == (on == 1 ? 1 : 0), "%d answers %ld", name, int(on), long(stored));
    EXPECT(Read(table, TBM_GETSELECTMODE) == stored, "TBM_GETSELECTMODE differs from %ld", name, long(stored));
    const TableState* t = StateOf(table);
    LRESULT answer;
    TableRange r = ReadRange(table, &answer);
    if (stored && HasCurrentCell(t))
        EXPECT(r.anchorRow == t->currentRow && r.anchorColumn == t->currentColumn && r.flags == 0,
               "switched on, the anchor is %d, %d (flags %d), the current cell %d, %d", name, r.anchorRow,
               r.anchorColumn, r.flags, t->currentRow, t->currentColumn);
}

// An end of a range: mostly a cell of the table, in or near the view or
// anywhere; else any argument, at and beyond the edges.
int RowEnd(Random& random, HWND table)
{
    const TableState* t = StateOf(table);
    if (t->rowCount == 0 || random.Percent(25))
        return RowArgument(random, table);
    if (random.Percent(40))
        return random.Between(0, t->rowCount - 1);
    return std::clamp(t->topRow + random.Between(-2, t->visibleRows + 2), 0, t->rowCount - 1);
}

int ColumnEnd(Random& random, HWND table)
{
    const TableState* t = StateOf(table);
    if (t->columnCount == 0 || random.Percent(25))
        return ColumnArgument(random, table);
    return random.Between(0, t->columnCount - 1);
}

// Ends as above; flags of the two bits or any int.
TableRange RandomRange(Random& random, HWND table)
{
    TableRange r;
    r.anchorColumn = ColumnEnd(random, table);
    r.anchorRow = RowEnd(random, table);
    r.activeColumn = ColumnEnd(random, table);
    r.activeRow = RowEnd(random, table);
    r.flags = random.Percent(85) ? random.Below(4) : random.Edgy();
    // Not read by the table.
    r.firstColumn = random.Edgy();
    r.firstRow = random.Edgy();
    r.lastColumn = random.Edgy();
    r.lastRow = random.Edgy();
    return r;
}

// TBM_SETSELECTION takes ends that are cells of the table while the mode is
// on, and makes the active end the current cell; anything else answers 0
// and changes nothing.
void SetRange(Random& random, HWND table)
{
    TableRange wanted = RandomRange(random, table);
    const TableState* t = StateOf(table);
    bool valid = Read(table, TBM_GETSELECTMODE) == 1 && IsCell(t, wanted.anchorRow, wanted.anchorColumn) &&
                 IsCell(t, wanted.activeRow, wanted.activeColumn);
    LRESULT answer;
    TableRange before = ReadRange(table, &answer);
    CurrentCellWatch watch = WatchCurrentCell(table);
    bool given = random.Percent(97);
    LRESULT result = Send(table, TBM_SETSELECTION, 0, given ? LPARAM(&wanted) : 0);
    ++(result ? counts.rangesSet : counts.rangesRefused);
    if (Disturbed(watch))
        return;
    const char* name = "TBM_SETSELECTION";
    EXPECT(result == (valid && given), "answers %ld for anchor %d, %d and active end %d, %d (flags %d) of %d x %d",
           name, long(result), wanted.anchorRow, wanted.anchorColumn, wanted.activeRow, wanted.activeColumn,
           wanted.flags, t->rowCount, t->columnCount);
    TableRange after = ReadRange(table, &answer);
    if (!result) {
        EXPECT(Same(before, after) && t->currentRow == watch.row && t->currentColumn == watch.column,
               "refused, but the range or the current cell changed", name);
        return;
    }
    int activeColumn = t->rowSelect ? watch.column : wanted.activeColumn;
    EXPECT(after.anchorRow == wanted.anchorRow && after.anchorColumn == wanted.anchorColumn &&
               after.activeRow == wanted.activeRow && after.activeColumn == activeColumn &&
               after.flags == (wanted.flags & (TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS)),
           "set anchor %d, %d, active end %d, %d, flags %d; reads %d, %d, %d, %d, %d", name, wanted.anchorRow,
           wanted.anchorColumn, wanted.activeRow, activeColumn, wanted.flags, after.anchorRow, after.anchorColumn,
           after.activeRow, after.activeColumn, after.flags);
}

// Ctrl+A, now and then with Shift too: whatever it selects, the current cell
// stays where it is.
void SelectAll(Random& random, HWND table)
{
    const TableState* t = StateOf(table);
    CurrentCellWatch watch = WatchCurrentCell(table);
    bool hook = t->forwardMessages;  // the parent may turn the key into another
    SendWithKeys(table, WM_KEYDOWN, 'A', 1, random.Percent(10), true);
    ++counts.selectAlls;
    if (Disturbed(watch) || hook)
        return;
    EXPECT(t->currentRow == watch.row && t->currentColumn == watch.column,
           "the current cell moved from %d, %d to %d, %d", "Ctrl+A", watch.row, watch.column, t->currentRow,
           t->currentColumn);
}

}  // namespace

void SelectionAction(Random& random, int slot)
{
    HWND table = g_world.slots[slot].window;
    switch (random.Below(8)) {
    case 0:
    case 1: SwitchMode(random, table); break;
    case 2: SelectAll(random, table); break;
    default: SetRange(random, table); break;
    }
}

void CheckSelection(const char* name, HWND window, const TableState* t)
{
    LRESULT mode = Read(window, TBM_GETSELECTMODE);
    EXPECT(mode == 0 || mode == 1, "TBM_GETSELECTMODE answers %ld", name, long(mode));
    LRESULT answer;
    TableRange r = ReadRange(window, &answer);
    if (!mode || !HasCurrentCell(t)) {
        EXPECT(answer == 0 && Unset(r), "mode %ld, no current cell, yet TBM_GETSELECTION answers %ld, anchor %d, %d",
               name, long(mode), long(answer), r.anchorRow, r.anchorColumn);
        return;
    }
    EXPECT(answer == 1, "TBM_GETSELECTION answers %ld with the mode on", name, long(answer));
    ++counts.rangesChecked;
    EXPECT(r.activeRow == t->currentRow && r.activeColumn == t->currentColumn,
           "the active end %d, %d is not the current cell %d, %d", name, r.activeRow, r.activeColumn, t->currentRow,
           t->currentColumn);
    EXPECT(IsCell(t, r.anchorRow, r.anchorColumn), "the anchor %d, %d lies outside %d x %d", name, r.anchorRow,
           r.anchorColumn, t->rowCount, t->columnCount);
    EXPECT((r.flags & ~(TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS)) == 0, "flags %d", name, r.flags);
    // The rectangle of the two ends, stretched over every row or column as
    // the flags and row-select mode say.
    bool allRows = r.flags & TBSR_WHOLECOLUMNS, allColumns = (r.flags & TBSR_WHOLEROWS) || t->rowSelect;
    int firstRow = allRows ? 0 : std::min(r.anchorRow, r.activeRow);
    int lastRow = allRows ? t->rowCount - 1 : std::max(r.anchorRow, r.activeRow);
    int firstColumn = allColumns ? 0 : std::min(r.anchorColumn, r.activeColumn);
    int lastColumn = allColumns ? t->columnCount - 1 : std::max(r.anchorColumn, r.activeColumn);
    EXPECT(r.firstRow == firstRow && r.lastRow == lastRow && r.firstColumn == firstColumn && r.lastColumn == lastColumn,
           "rows %d..%d, columns %d..%d; the ends %d, %d and %d, %d (flags %d) span rows %d..%d, columns %d..%d", name,
           r.firstRow, r.lastRow, r.firstColumn, r.lastColumn, r.anchorRow, r.anchorColumn, r.activeRow,
           r.activeColumn, r.flags, firstRow, lastRow, firstColumn, lastColumn);
}

void CheckRangeReport(const char* name, HWND table, const CellRecord& record)
{
    // Copied first: the read goes through the message hook, whose report
    // fills the same record (which the table does not read back after this one).
    const CellRecord reported = record;
    LRESULT answer;
    TableRange r = ReadRange(table, &answer);
    ++counts.reportsChecked;
    EXPECT(reported.column == r.activeColumn && reported.row == r.activeRow && reported.param1 == r.anchorColumn &&
               reported.param2 == r.anchorRow && reported.rect.left == r.firstColumn &&
               reported.rect.top == r.firstRow && reported.rect.right == r.lastColumn &&
               reported.rect.bottom == r.lastRow && reported.flags == r.flags,
           "reports active %d, %d, anchor %lld, %lld, rows %ld..%ld, columns %ld..%ld, flags %d; TBM_GETSELECTION "
           "answers active %d, %d, anchor %d, %d, rows %d..%d, columns %d..%d, flags %d",
           name, reported.row, reported.column, (long long)reported.param2, (long long)reported.param1,
           reported.rect.top, reported.rect.bottom, reported.rect.left, reported.rect.right, reported.flags,
           r.activeRow, r.activeColumn, r.anchorRow, r.anchorColumn, r.firstRow, r.lastRow, r.firstColumn,
           r.lastColumn, r.flags);
}

CurrentCellWatch WatchCurrentCell(HWND table)
{
    const TableState* t = StateOf(table);
    return {table, t->currentRow, t->currentColumn, g_stormActs, g_world.counts.nestedActions};
}

void CheckMoveCollapsed(const CurrentCellWatch& watch)
{
    if (Disturbed(watch))
        return;
    const TableState* t = StateOf(watch.table);
    if ((t->currentRow == watch.row && t->currentColumn == watch.column) || Read(watch.table, TBM_GETSELECTMODE) != 1)
        return;
    LRESULT answer;
    TableRange r = ReadRange(watch.table, &answer);
    ++counts.collapsesChecked;
    EXPECT(answer == 0 || (r.anchorRow == r.activeRow && r.anchorColumn == r.activeColumn && r.flags == 0),
           "the current cell moved from %d, %d to %d, %d, but the anchor stayed at %d, %d (flags %d)",
           "a move by message", watch.row, watch.column, t->currentRow, t->currentColumn, r.anchorRow, r.anchorColumn,
           r.flags);
}

void PrintSelectionCounts(const char* prefix)
{
    std::printf("%s%d selection mode switches, %d ranges set and %d refused, %d Ctrl+A, %lld ranges checked after "
                "steps, %lld range reports checked, %d collapses by a move checked\n",
                prefix, counts.modeSwitches, counts.rangesSet, counts.rangesRefused, counts.selectAlls,
                counts.rangesChecked, counts.reportsChecked, counts.collapsesChecked);
}
