// Keys and characters typed into the table: arrows and page keys move, Enter
// and a set of editing and function keys are reported to the parent.
#include "keyboard.h"
#include "copy.h"
#include "lookup.h"
#include "notify.h"
#include "scrolling.h"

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
    case VK_DOWN:   ScrollRows(table, SB_LINEDOWN, 0, 1); break;
    case VK_UP:     ScrollRows(table, SB_LINEUP, 0, 1); break;
    case VK_NEXT:   ScrollRows(table, SB_PAGEDOWN, 0, 1); break;
    case VK_PRIOR:  ScrollRows(table, SB_PAGEUP, 0, 1); break;
    case VK_RIGHT:  ScrollColumns(table, SB_LINERIGHT, 0, moveColumn); break;
    case VK_LEFT:   ScrollColumns(table, SB_LINELEFT, 0, moveColumn); break;
    case VK_RETURN: ReportEnter(table); break;
    default:
        if (IsReportedKey(key) && !ReportKey(table, -int(key), details))
            return 0;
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
