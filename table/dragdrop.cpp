// Drag and drop. TB_DragStart runs a modal loop while the left button is held
// after a press on the source table: the source holds the capture, the loop
// takes the source's messages itself and shows whether a release would drop.
// At the release the table under the pointer, when it accepts drops, reports
// the strings to its parent with TBN_DROP. Files dropped by the shell arrive
// as WM_DROPFILES and are reported the same way.
#include "dragdrop.h"
#include "../frame/control_record.h"
#include "lookup.h"
#include "mouse.h"
#include "notify.h"

#include <shellapi.h>

// Class names of the library's windows begin with this.
static const char LibraryClassPrefix[] = "VORTQ";


// A point packed in two words, each a signed 16-bit number: left of and
// above the origin, the words are negative.
static POINT SignedPoint(DWORD words)
{
    return {short(LOWORD(words)), short(HIWORD(words))};
}

static POINT LastMessagePoint()
{
    return SignedPoint(GetMessagePos());
}

// Fills the drop record for the cell of the table under the last message's
// point and reports it to the table's parent. The first text goes into the
// record's own buffer, cut to fit: a buffer the parent pointed the record at
// (for its cell answers, often a constant string) has a size nobody knows.
// The parent's pointer is put back after the report.
static bool ReportDrop(TableState* table, INT_PTR value, char** strings, const char* firstText)
{
    CellRecord& record = g_cellRecord;
    POINT at = LastMessagePoint();
    CellFromScreenPoint(table, at.x, at.y, &record.column, &record.row);
    record.param2 = reinterpret_cast<INT_PTR>(strings);
    record.param1 = value;
    char* parentText = record.text;
    record.text = record.textBuffer;
    lstrcpynA(record.textBuffer, firstText, int(sizeof record.textBuffer));
    bool alive = SendNotification(table, TBN_DROP);
    if (record.text == record.textBuffer)
        record.text = parentText;
    return alive;
}

// The cursor that says a release here would not drop: the system's own
// refusal cursor where it has one, else the standard no-drop cursor.
static HCURSOR RefusalCursor()
{
    HCURSOR cursor = nullptr;
    if (HMODULE user = GetModuleHandleA("USER.EXE"))
        cursor = LoadCursorA(user, MAKEINTRESOURCEA(100));
    return cursor ? cursor : LoadCursorA(nullptr, IDC_NO);
}

// A window of the library in this process that says it takes drops. A
// window of another process cannot be handed the drag's strings.
static bool AcceptsDrops(HWND window)
{
    char name[51] = "";
    if (!WindowOfThisProcess(window) || !GetClassNameA(window, name, sizeof name))
        return false;
    name[sizeof LibraryClassPrefix - 1] = '\0';
    return lstrcmpA(name, LibraryClassPrefix) == 0 && SendMessageA(window, MSG_DROPQUERY, 0, 0) != 0;
}

// The drop target under a mouse move of the source, or null. The source
// holds the capture, so the point lies anywhere on the screen, also left of
// or above the source; the table's own mouse rule, which takes such words as
// -1, would look in the wrong place.
static HWND TargetUnder(HWND source, LPARAM point)
{
    POINT at = SignedPoint(DWORD(point));
    ClientToScreen(source, &at);
    HWND window = WindowFromPoint(at);
    return AcceptsDrops(window) ? window : nullptr;
}

// Runs until the left button is released; gives the accepting window under
// the pointer at the release, or null. The drag ends without a target when
// the source is destroyed, loses the capture or is told to cancel its mode
// (WM_CANCELMODE, posted as well as sent), and when the application quits
// (the quit message is posted again for the application's own loop).
static HWND DragLoop(TableState* table, HCURSOR dragCursor)
{
    HWND source = table->window;
    HCURSOR previous = GetCursor();
    SetCapture(source);
    HCURSOR refusal = RefusalCursor();
    SetCursor(dragCursor);
    HWND target = nullptr;
    bool released = false;
    bool missedPaint = false;
    while (!released) {
        if (TableDead(table) || GetCapture() != source)
            break;
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            break;
        }
        if (message.hwnd != source) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // The source's own messages end here: it is deaf while the drag lasts.
        // A paint left pending would come back at once and for ever, ahead of
        // every timer; the source paints what it missed after the drag.
        if (message.message == WM_PAINT) {
            ValidateRect(source, nullptr);
            missedPaint = true;
        } else if (message.message == WM_MOUSEMOVE) {
            target = TargetUnder(source, message.lParam);
            SetCursor(target ? dragCursor : refusal);
        } else if (message.message == WM_LBUTTONUP) {
            released = true;
        } else if (message.message == WM_CANCELMODE) {
            break;  // as a sent one would, by taking the capture away: no drop
        }
    }
    if (!TableDead(table)) {
        if (GetCapture() == source)
            ReleaseCapture();
        if (missedPaint)
            InvalidateRect(source, nullptr, FALSE);
    }
    SetCursor(previous);
    return released ? target : nullptr;
}

extern "C" int WINAPI TB_DragStart(HWND source, HCURSOR dragCursor, char** strings, INT_PTR value)
{
    TableState* sourceTable = TableOfWindow(source);
    if (!sourceTable)
        return 0;
    HWND target;
    {
        RunningHandler<TableState> running(sourceTable);
        target = DragLoop(sourceTable, dragCursor);
    }
    // The target said it takes drops; only a table can report one.
    TableState* table = target ? TableOfWindow(target) : nullptr;
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    ReportDrop(table, value, strings, strings && strings[0] ? strings[0] : "");
    return 1;
}

static void NotifyDroppedFiles(TableState* table, HDROP drop)
{
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (count == 0)
        return;  // nothing was dropped, nothing to report
    SIZE_T bytes = 0;
    for (UINT i = 0; i < count; ++i)
        bytes += DragQueryFileA(drop, i, nullptr, 0) + 1;
    HGLOBAL namesMemory, addressesMemory;
    // One zero byte more than the names take: it ends every name cut short.
    auto* names = static_cast<char*>(AllocateLocked(bytes + 1, &namesMemory));
    auto* addresses = static_cast<char**>(AllocateLocked(count * sizeof(char*), &addressesMemory));
    if (names && addresses) {
        // Each name is copied within what is left of the block: a handle
        // whose list is not well terminated may answer other lengths the
        // second time it is read.
        char* next = names;
        SIZE_T left = bytes;
        for (UINT i = 0; i < count; ++i) {
            addresses[i] = next;
            if (left == 0)
                continue;  // empty, at the block's last byte
            DragQueryFileA(drop, i, next, UINT(left));
            SIZE_T length = SIZE_T(lstrlenA(next)) + 1;
            next += length;
            left -= length;
        }
        // The names are valid only during the notification.
        ReportDrop(table, INT_PTR(count), addresses, addresses[0]);
    }
    FreeLocked(namesMemory);
    FreeLocked(addressesMemory);
}

LRESULT OnDropFiles(TableState* table, HDROP drop)
{
    NotifyDroppedFiles(table, drop);
    DragFinish(drop);
    return 0;
}
