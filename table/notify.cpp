// Notifications from a table to its parent, and the message hook.
#include "notify.h"
#include "answer_text.h"
#include "lookup.h"

#include <cstring>

CellRecord g_cellRecord;
CellRecordW g_cellRecordW;

// The two records differ only in the text and its buffer; the fields before
// and between lie at the same offsets, so they are carried as two blocks.
static_assert(offsetof(CellRecordW, text) == offsetof(CellRecord, text), "fields before the text line up");
static_assert(offsetof(CellRecordW, flags) == offsetof(CellRecord, flags), "fields after the text line up");
static_assert(offsetof(CellRecordW, textBuffer) == offsetof(CellRecord, textBuffer), "fields end together");

template <typename To, typename From>
static void CarryFields(To& to, const From& from)
{
    constexpr size_t afterText = offsetof(CellRecord, flags);
    std::memcpy(&to, &from, offsetof(CellRecord, text));
    std::memcpy(reinterpret_cast<char*>(&to) + afterText, reinterpret_cast<const char*>(&from) + afterText,
                offsetof(CellRecord, textBuffer) - afterText);
}

void* PublishedCellRecord(TableState* table)
{
    return WithAnswerRecord(table, [](auto& record) -> void* { return &record; });
}

void EmptyAnsweredText(TableState* table)
{
    WithAnswerRecord(table, [](auto& record) {
        record.text = record.textBuffer;
        record.textBuffer[0] = 0;
    });
}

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
static bool answeredWide;

bool AnsweredWide()
{
    return answeredWide;
}

void SendCommand(TableState* table, CellRecord& record, int code, int senderId, HWND sender)
{
    WPARAM wParam = MAKEWPARAM(LOWORD(senderId), LOWORD(code));
    // Set once the parent returns: the notifications it sent meanwhile, to
    // tables of either form, have returned before.
    if (!TableIsUnicode(table)) {
        SendMessageA(table->notifyWindow, WM_COMMAND, wParam, LPARAM(sender));
        answeredWide = false;
        return;
    }
    CarryFields(g_cellRecordW, record);
    SendMessageA(table->notifyWindow, WM_COMMAND, wParam, LPARAM(sender));
    answeredWide = true;
    CarryFields(record, g_cellRecordW);
}

bool DeliverNotification(TableState* table, int code)
{
    if (TableDead(table))
        return false;
    // While the parent handles the notification, the moves it makes are its
    // own: they collapse the selected range even when the table is extending
    // it by a Shift key or a drag at that moment (selection.h).
    int& extending = PrivateOf<TablePrivate>(table).selection.extending;
    int extendingBefore = extending;
    extending = 0;
    SendCommand(table, g_cellRecord, code, table->controlId, table->window);
    if (TableDead(table))
        return false;
    extending = extendingBefore;
    return true;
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
    EmptyAnsweredText(table);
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
