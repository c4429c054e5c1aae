// Notifications from a table to its parent, and the message hook.
#include "notify.h"
#include "lookup.h"

CellRecord g_cellRecord;

static CellRequestHandler cellRequestHandler = nullptr;

void SetCellRequestHandler(CellRequestHandler handler)
{
    cellRequestHandler = handler;
}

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
bool DeliverNotification(TableState* table, int code)
{
    if (TableDead(table))
        return false;
    WPARAM wParam = MAKEWPARAM(LOWORD(table->controlId), LOWORD(code));
    SendMessageA(table->notifyWindow, WM_COMMAND, wParam, LPARAM(table->window));
    return !TableDead(table);
}

bool SendNotification(TableState* table, int code)
{
    g_cellRecord.code = code;
    if (code == TBN_GETCELL && cellRequestHandler)
        return cellRequestHandler(g_cellRecord, table);
    return DeliverNotification(table, code);
}

bool NotifyCell(TableState* table, int code, int row, int column)
{
    g_cellRecord.row = row;
    g_cellRecord.column = column;
    g_cellRecord.param1 = ModifierKeys();
    return SendNotification(table, code);
}

void PresetCellRequest(TableState* table, int row, int column, HDC dc)
{
    CellRecord& record = g_cellRecord;
    record.flags = 0;
    record.bitmap = nullptr;
    record.param1 = 0;
    record.rect = {};
    record.column = column;
    record.row = row;
    record.textColor = table->textColor;
    record.backColor = table->backColor;
    record.alignment = 0;
    record.ownerDrawn = 0;
    record.hdc = dc;
}

void PresetTextRequest(TableState* table, int row, int column)
{
    PresetCellRequest(table, row, column, nullptr);
    g_cellRecord.text = g_cellRecord.textBuffer;
    g_cellRecord.textBuffer[0] = '\0';
}

bool ForwardMessage(TableState* table, UINT* message, WPARAM* wParam, LPARAM* lParam)
{
    // The record carries the message itself; the notification code is TBN_MESSAGE.
    g_cellRecord.code = int(*message);
    g_cellRecord.param1 = INT_PTR(*wParam);
    g_cellRecord.param2 = *lParam;
    if (!DeliverNotification(table, TBN_MESSAGE))
        return false;
    *message = UINT(g_cellRecord.code);
    *wParam = WPARAM(g_cellRecord.param1);
    *lParam = LPARAM(g_cellRecord.param2);
    return true;
}
