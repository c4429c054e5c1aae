// In-cell editing. The table places its edit child exactly over a cell and
// gives it the focus; an edit runs exactly while the edit child has the
// focus. The table never starts, moves or ends an edit by itself: the
// application does, answering the edit's reports that the table passes on.
#include "incell.h"

#include <cctype>
#include <string>

#include "../table/lookup.h"
#include "../table/notify.h"
#include "../table/readers.h"

namespace {

// The edit's text is read with this buffer size at the end of an edit.
constexpr int EditTextExchange = 250;

// The table whose edit is being ended in TB_StartEditEx while its parent
// hears TBN_EDITEND: a start from inside that notification does not end
// the same edit a second time.
TableState* endingTable;

// The table whose hidden edit is handing a focus it was given back to the
// table: that brief focus is no edit and reports nothing.
TableState* refocusingTable;

bool EditRunning(const TableState* table)
{
    return table->editWindow && GetFocus() == table->editWindow;
}

// Whether the buffer the parent left in the record can take the edit's text:
// 250 bytes of committed, writable memory. A parent that pointed the record
// at a constant for its cell answers, or at memory since released, cannot.
bool TakesEditText(const char* buffer)
{
    if (!buffer)
        return false;
    const char* end = buffer + EditTextExchange;
    for (const char* at = buffer; at < end;) {
        MEMORY_BASIC_INFORMATION region;
        if (!VirtualQuery(at, &region, sizeof region) || region.State != MEM_COMMIT)
            return false;
        const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        if (!(region.Protect & writable))
            return false;
        at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

// Copies the edit's text into the buffer that the record's text designates.
// A text the edit does not hand over in 250 bytes is read whole into the
// record's own buffer, or given as empty in one the parent supplied, so the
// parent never takes an earlier cell's text for this one.
void ReadEditText(TableState* table)
{
    CellRecord& record = g_cellRecord;
    HWND edit = table->editWindow;
    if (edit && SendMessageA(edit, WM_GETTEXT, EditTextExchange, LPARAM(record.text)))
        return;
    if (edit && record.text == record.textBuffer)
        SendMessageA(edit, WM_GETTEXT, sizeof record.textBuffer, LPARAM(record.textBuffer));
    else
        record.text[0] = '\0';
}

bool NotifyEditCell(TableState* table, int code)
{
    g_cellRecord.row = table->editRow;
    g_cellRecord.column = table->editColumn;
    return SendNotification(table, code);
}

// Hands the edit's text to the parent with TBN_EDITEND. It goes where the
// record's text points; when that cannot take it, into the record's own
// buffer for this notification, and the parent's pointer is put back after.
bool ReportEditEnd(TableState* table)
{
    CellRecord& record = g_cellRecord;
    char* parentText = record.text;
    bool ownBuffer = !TakesEditText(parentText);
    if (ownBuffer)
        record.text = record.textBuffer;
    ReadEditText(table);
    bool alive = NotifyEditCell(table, TBN_EDITEND);
    if (ownBuffer && parentText && record.text == record.textBuffer)
        record.text = parentText;
    return alive;
}

// Hands the running edit's text to the parent for its cell and parks the
// edit at zero size; it keeps the focus for the edit that follows.
bool EndEditForNewStart(TableState* table)
{
    TableState* outer = endingTable;
    endingTable = table;
    bool alive = ReportEditEnd(table);
    endingTable = outer;
    if (!alive)
        return false;
    SetWindowPos(table->editWindow, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    return true;
}

// Makes the asked cell current; painting the move reports it to the parent.
bool MoveToCell(TableState* table, int column, int row)
{
    HWND window = table->window;
    table->highlightSelection = 0;
    if (column >= 0)
        SendMessageA(window, TBM_SETCURCOL, WPARAM(column), 0);
    if (TableDead(table))
        return false;
    if (row >= 0)
        SendMessageA(window, TBM_SETCURROW, 0, row);
    if (TableDead(table))
        return false;
    table->highlightSelection = 1;
    return true;
}

// Asks the parent for the text of the cell to edit, as painting would.
bool AskForCellText(TableState* table, int column, int row)
{
    CellRecord& record = g_cellRecord;
    record.flags = 0;
    record.alignment = 0;
    record.ownerDrawn = 0;
    record.hdc = nullptr;
    record.bitmap = nullptr;
    record.column = column;
    record.row = row;
    record.param1 = 1;
    record.param2 = 0;
    if (!record.text)
        record.text = record.textBuffer;
    return SendNotification(table, TBN_GETCELL);
}

bool IsPrintableCode(int code)
{
    return code >= 0 && code <= 255 && isprint(code);
}

int StartEdit(TableState* table, std::string text, const std::string& mask, const std::string& prompt,
              int firstCharacter, int column, int row)
{
    HWND window = table->window;
    if (EditRunning(table) && endingTable != table && !EndEditForNewStart(table))
        return 0;
    if (!MoveToCell(table, column, row))
        return 0;

    CellGeometry cell = {};
    cell.column = int(SendMessageA(window, TBM_GETCURCOL, 0, 0));
    cell.row = int(SendMessageA(window, TBM_GETCURROW, 0, 0));
    // A cell that starts beyond the right edge leaves the visibility as it
    // was: it is not shown.
    cell.visibility = 0;
    SendMessageA(window, TBM_GETCELLRECT, 0, LPARAM(&cell));
    if (cell.visibility == 0 || cell.row < 0 || cell.column < 0 || !table->editWindow)
        return 0;
    if (table->rowLines)
        cell.bottom -= 1;
    table->editRow = cell.row;
    table->editColumn = cell.column;

    HWND edit = table->editWindow;
    SendMessageA(edit, WM_SETFONT, WPARAM(table->font), 0);
    SendMessageA(edit, TEM_SETMASK, 0, LPARAM(mask.c_str()));
    SendMessageA(edit, TEM_SETPROMPT, 0, LPARAM(prompt.c_str()));
    if (text.empty()) {
        if (!AskForCellText(table, cell.column, cell.row))
            return 0;
        text = g_cellRecord.text ? g_cellRecord.text : "";
        edit = table->editWindow;  // the parent may have replaced the edit class meanwhile
        if (!edit)
            return 0;
    }
    SendMessageA(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
    SetWindowPos(edit, nullptr, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, SWP_NOZORDER);
    ShowWindow(edit, SW_SHOW);
    // Posted: typed after the focus handling below, at the end of the text
    // or over a text selected on focus.
    if (IsPrintableCode(firstCharacter))
        PostMessageA(edit, WM_CHAR, WPARAM(firstCharacter), 0);
    SetFocus(edit);
    if (TableDead(table))
        return 0;
    // Repeats the focus handling (caret, select-all) when the edit already
    // had the focus.
    SendMessageA(edit, WM_SETFOCUS, WPARAM(edit), 0);
    return TableDead(table) ? 0 : 1;
}

}  // namespace

HWND CreateEditChild(TableState* table, const char* className, DWORD style)
{
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrA(table->window, GWLP_HINSTANCE));
    HWND edit = CreateWindowExA(0, className, "", style, 1, 1, 10, 10, table->window, HMENU(EditChildId), instance,
                                nullptr);
    if (edit)
        ShowWindow(edit, SW_HIDE);
    return edit;
}

LRESULT OnChildCommand(TableState* table, WPARAM wParam)
{
    CellRecord& record = g_cellRecord;
    int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id != EditChildId) {
        record.param1 = id;
        record.param2 = code;
        SendNotification(table, TBN_COMMAND);
        return 1;
    }
    int notification;
    switch (code) {
    case TEN_EXITKEY:
        record.param1 = int(SendMessageA(table->editWindow, TEM_GETEXITKEY, 0, 0));
        notification = TBN_EDITKEY;
        break;
    case TEN_SETFOCUS:
        if (!(GetWindowLongA(table->editWindow, GWL_STYLE) & WS_VISIBLE)) {
            // Only a start shows the edit. A dialog that restores the focus
            // it saved before an edit ended gives it to the hidden edit:
            // the table takes it, and the parent hears nothing.
            TableState* outer = refocusingTable;
            refocusingTable = table;
            SetFocus(table->window);
            refocusingTable = outer;
            return 1;
        }
        notification = TBN_EDITSTART;
        break;
    case TEN_KILLFOCUS:
        if (refocusingTable == table)
            return 1;
        // What the edit uncovers, and whatever else waited, the table paints
        // when its WM_PAINT comes: the edited row may lie elsewhere by now.
        ShowWindow(table->editWindow, SW_HIDE);
        if (ReportEditEnd(table))
            Readers().editEnded(table, table->editRow, table->editColumn);
        return 1;
    case TEN_CHANGE:
        notification = TBN_EDITCHANGE;
        break;
    default:
        return 0;
    }
    NotifyEditCell(table, notification);
    return 1;
}

void ClipOutEditChild(TableState* table, HDC dc)
{
    HWND edit = table->editWindow;
    if (!edit || !(GetWindowLongA(edit, GWL_STYLE) & WS_VISIBLE))
        return;
    RECT place;
    GetWindowRect(edit, &place);
    MapWindowPoints(nullptr, table->window, reinterpret_cast<POINT*>(&place), 2);
    ExcludeClipRect(dc, place.left, place.top, place.right, place.bottom);
}

void EndEditOfDestroyedTable(TableState* table)
{
    // The system need not move the focus off a destroyed window's child.
    if (EditRunning(table))
        SetFocus(GetParent(table->window));
}

extern "C" int WINAPI TB_StartEditEx(HWND window, const char* text, const char* mask, const char* prompt,
                                     int firstCharacter, int column, int row)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    // Copies: the texts may live in the record, which the end of a running
    // edit overwrites.
    return StartEdit(table, text ? text : "", mask ? mask : "", prompt ? prompt : "", firstCharacter, column, row);
}

extern "C" int WINAPI TB_StartEdit(HWND window, const char* text, const char* mask, const char* prompt,
                                   int firstCharacter)
{
    return TB_StartEditEx(window, text, mask, prompt, firstCharacter, -1, -1);
}

extern "C" int WINAPI TB_EndEdit(HWND window)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    // The edit's loss of the focus reports TBN_EDITEND. Hiding it may move
    // the focus already; a parent that started the edit again meanwhile
    // keeps it running.
    HWND edit = table->editWindow;
    if (EditRunning(table)) {
        ShowWindow(edit, SW_HIDE);
        if (!TableDead(table) && GetFocus() == edit && !(GetWindowLongA(edit, GWL_STYLE) & WS_VISIBLE))
            SetFocus(window);
    }
    return 1;
}

extern "C" int WINAPI TB_SetEditClassEx(HWND window, const char* className, DWORD style)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    TB_EndEdit(window);
    if (TableDead(table))
        return 0;
    if (table->editWindow)
        DestroyWindow(table->editWindow);
    table->editWindow = className ? CreateEditChild(table, className, style) : nullptr;
    if (!table->editWindow) {
        // Until a later call succeeds the table has no edit control.
        MessageBoxA(window, "New Edit Class Not Found!", "Msg", MB_OK);
        return 0;
    }
    return 1;
}

extern "C" int WINAPI TB_SetEditClass(HWND window, const char* className)
{
    return TB_SetEditClassEx(window, className, DefaultEditStyle);
}
