/* The message hook: with TBM_SETMESSAGEHOOK on, the table offers every
 * message to its parent first as TBN_MESSAGE. The record's code, param1 and
 * param2 carry the message, wParam and lParam; the parent may rewrite them.
 * Here Enter moves down like the arrow key, and the wheel scrolls by pages.
 *
 * Every message the table receives is offered, also those the parent itself
 * sends: a hook handler that sent the table a message would be asked about
 * that one first, in the same record. So the record's address is read once,
 * before the hook is switched on, and the handler sends the table nothing. */
#include <stdio.h>
#include "example.h"

static CellRecord* record;

static void RewriteMessage(CellRecord* message)
{
    if (message->code == WM_KEYDOWN && message->param1 == VK_RETURN)
        message->param1 = VK_DOWN;
    else if (message->code == WM_MOUSEWHEEL) {
        message->code = WM_VSCROLL;
        message->param1 = (short)HIWORD(message->param1) > 0 ? SB_PAGEUP : SB_PAGEDOWN;
        message->param2 = 0;
    }
}

static INT_PTR CALLBACK HookDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    UNREFERENCED_PARAMETER(lParam); /* the record's address was read before the hook went on */
    switch (message) {
    case WM_INITDIALOG:
        TB_SetupTable(table, NULL, NULL, 1000, 3, NULL, 2, 0);
        record = RecordOf((LPARAM)table);
        SendMessageA(table, TBM_SETMESSAGEHOOK, 1, 0);
        SetFocus(table);
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(wParam) == TBN_MESSAGE)
            RewriteMessage(record);
        else if (HIWORD(wParam) == TBN_GETCELL)
            sprintf(record->text, "row %d, column %d", record->row, record->column);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, HookDialog);
}
