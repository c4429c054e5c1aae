// Notifications from a table to its parent, and the message hook.
#include "notify.h"

CellRecord g_cellRecord;

int ModifierKeys()
{
    int keys = 0;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000)
        keys |= 1;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000)
        keys |= 2;
    return keys;
}

// WM_COMMAND with the code in the high word and the control id in the low word.
// The parent answers through the record, never through the result.
static void Deliver(TableState* table, int code)
{
    WPARAM wParam = MAKEWPARAM(LOWORD(table->controlId), LOWORD(code));
    SendMessageA(table->notifyWindow, WM_COMMAND, wParam, LPARAM(table->window));
}

void SendNotification(TableState* table, int code)
{
    g_cellRecord.code = code;
    Deliver(table, code);
}

void NotifyCell(TableState* table, int code, int row, int column)
{
    g_cellRecord.row = row;
    g_cellRecord.column = column;
    g_cellRecord.param1 = ModifierKeys();
    SendNotification(table, code);
}

void ForwardMessage(TableState* table, UINT* message, WPARAM* wParam, LPARAM* lParam)
{
    // The record carries the message itself; the notification code is TBN_MESSAGE.
    g_cellRecord.code = int(*message);
    g_cellRecord.param1 = int(*wParam);
    g_cellRecord.param2 = int(*lParam);
    Deliver(table, TBN_MESSAGE);
    *message = UINT(g_cellRecord.code);
    *wParam = WPARAM(unsigned(g_cellRecord.param1));
    *lParam = LPARAM(g_cellRecord.param2);
}
