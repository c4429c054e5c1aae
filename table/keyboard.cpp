// Keys and characters typed into the table: arrows and page keys move (with
// Shift extending the selected range), Ctrl+A selects every cell, Enter and a
// set of editing and function keys are reported to the parent.
#include "keyboard.h"
#include "copy.h"
#include "lookup.h"
#include "notify.h"
#include "scrolling.h"
#include "selection.h"

// param1 is a character code, or minus a virtual-key code. Gives whether the
// table is still alive afterwards.
static bool ReportKey(TableState* table, int key, LPARAM details)
{
    g_cellRecord.param1 = key;
    g_cellRecord.param2 = int(details);
    g_cellRecord.row = table->currentRow;
    g_cellRecord.column = table->currentColumn;
    return SendNotification(table, TBN_KEY);
}

// Keys the table does not act on but hands to the parent. F11 and F12 are not
// among them.
static bool IsReportedKey(WPARAM key)
{
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
    case VK_END:
    case VK_HOME:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    }
    return key >= VK_F1 && key <= VK_F10;
}

static bool Held(int key)
{
    return GetKeyState(key) < 0;
}

using ScrollStep = void (*)(TableState* table, int action, int position, int moveCurrent);

// An arrow or page key. Moving the current cell with Shift extends the range
// from the anchor; without Shift the range collapses first, so a key at an
// end of the table, which moves nothing, collapses it too. Scrolling the
// columns in row-select mode leaves the range alone.
static void MoveForKey(TableState* table, ScrollStep scroll, int action, int moveCurrent)
{
    if (moveCurrent && Held(VK_SHIFT)) {
        ExtendingSelection extending(table);
        scroll(table, action, 0, moveCurrent);
        return;
    }
    if (moveCurrent)
        CollapseSelection(table);
    scroll(table, action, 0, moveCurrent);
}

static bool IsSelectAllKey(WPARAM key)
{
    return key == 'A' && Held(VK_CONTROL) && !Held(VK_SHIFT) && !Held(VK_MENU);
}

static void ReportEnter(TableState* table)
{
    if (table->rowCount > 0 && table->columnCount > 0)
        NotifyCell(table, TBN_ENTER, table->currentRow, table->currentColumn);
}

LRESULT OnKeyDown(TableState* table, WPARAM key, LPARAM details)
{
    g_cellRecord.param1 = int(key);
    g_cellRecord.param2 = int(details);
    // The table goes on with the key whatever the parent did, unless the
    // parent destroyed it (Escape closing a window, say).
    if (!SendNotification(table, TBN_KEYDOWN))
        return 0;
    // In row-select mode there is no current column to move: the arrows
    // scroll the columns.
    int moveColumn = table->rowSelect ? 0 : 1;
    switch (key) {
    case VK_DOWN:   MoveForKey(table, ScrollRows, SB_LINEDOWN, 1); break;
    case VK_UP:     MoveForKey(table, ScrollRows, SB_LINEUP, 1); break;
    case VK_NEXT:   MoveForKey(table, ScrollRows, SB_PAGEDOWN, 1); break;
    case VK_PRIOR:  MoveForKey(table, ScrollRows, SB_PAGEUP, 1); break;
    case VK_RIGHT:  MoveForKey(table, ScrollColumns, SB_LINERIGHT, moveColumn); break;
    case VK_LEFT:   MoveForKey(table, ScrollColumns, SB_LINELEFT, moveColumn); break;
    case VK_RETURN: ReportEnter(table); break;
    default:
        if (IsReportedKey(key) && !ReportKey(table, -int(key), details))
            return 0;
        // Ctrl+A does nothing while the range selection is off.
        if (IsSelectAllKey(key))
            StretchSelection(table, RangeWholeRows | RangeWholeColumns, false);
        // Copying comes after the key's reports, and only when switched on.
        if (table->copyMode && IsCopyKey(key))
            CopyByKey(table);
    }
    return 0;
}

LRESULT OnChar(TableState* table, WPARAM character, LPARAM details)
{
    if (IsPrintableCharacter(unsigned(character)))
        ReportKey(table, int(character), details);
    return 0;
}
