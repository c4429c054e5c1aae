// In-cell editing. The table places its edit child exactly over a cell and
// gives it the focus; an edit runs exactly while the edit child has the
// focus. The table never starts, moves or ends an edit by itself: the
// application does, answering the edit's reports that the table passes on.
#include "incell.h"

#include <string>

#include "../table/lookup.h"
#include "../table/notify.h"
#include "../table/readers.h"
#include "mask.h"
#include "utf16.h"

namespace {

// What sets the texts of an ANSI table and of a Unicode one apart: the
// record the parent reads and writes, the message functions that carry the
// texts to and from the edit (the system converts them for an edit window of
// the other form), and which first characters are typed.
template <typename Text>
struct TableTexts;

template <>
struct TableTexts<char> {
    static CellRecord& record() { return g_cellRecord; }
    static LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageA(window, message, wParam, lParam);
    }
    static bool Typable(int code) { return IsTypableCode<char>(code); }
    static void PostCharacter(HWND edit, int code) { PostMessageA(edit, WM_CHAR, WPARAM(code), 0); }
};

template <>
struct TableTexts<wchar_t> {
    static CellRecordW& record() { return g_cellRecordW; }
    static LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageW(window, message, wParam, lParam);
    }
    static bool Typable(int code) { return IsTypableCode<char32_t>(code); }
    // A character beyond the BMP goes as its two halves, as typed ones come.
    static void PostCharacter(HWND edit, int code)
    {
        wchar_t units[2];
        char32_t character = char32_t(code);
        for (int i = 0, count = EncodeUtf16(&character, 1, units); i < count; ++i)
            PostMessageW(edit, WM_CHAR, WPARAM(units[i]), 0);
    }
};

// Texts from the ANSI functions for a Unicode table, and from the wide ones
// for an ANSI table, are converted by the ANSI code page.
std::wstring Widened(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(size_t(MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), int(wide.size()))));
    return wide;
}

std::string Narrowed(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

template <typename Text>
std::basic_string<Text> InForm(const std::string& text);
template <>
std::string InForm<char>(const std::string& text) { return text; }
template <>
std::wstring InForm<wchar_t>(const std::string& text) { return Widened(text); }

template <typename Text>
std::basic_string<Text> InForm(const std::wstring& text);
template <>
std::string InForm<char>(const std::wstring& text) { return Narrowed(text); }
template <>
std::wstring InForm<wchar_t>(const std::wstring& text) { return text; }

// The edit's mask and prompt messages are the library's own: the system
// passes their strings unconverted, so they go in the edit window's form.
template <typename Text>
void SendEditString(HWND edit, UINT message, const std::basic_string<Text>& text)
{
    if (IsWindowUnicode(edit))
        SendMessageW(edit, message, 0, LPARAM(InForm<wchar_t>(text).c_str()));
    else
        SendMessageA(edit, message, 0, LPARAM(InForm<char>(text).c_str()));
}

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
// 250 characters of committed, writable memory. A parent that pointed the
// record at a constant for its cell answers, or at memory since released,
// cannot.
template <typename Text>
bool TakesEditText(const Text* text)
{
    if (!text)
        return false;
    const char* buffer = reinterpret_cast<const char*>(text);
    const char* end = buffer + EditTextExchange * sizeof(Text);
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
// A text the edit does not hand over in 250 characters is read whole into the
// record's own buffer, or given as empty in one the parent supplied, so the
// parent never takes an earlier cell's text for this one.
template <typename Text>
void ReadEditText(TableState* table)
{
    using Texts = TableTexts<Text>;
    auto& record = Texts::record();
    HWND edit = table->editWindow;
    if (edit && Texts::Send(edit, WM_GETTEXT, EditTextExchange, LPARAM(record.text)))
        return;
    if (edit && record.text == record.textBuffer)
        Texts::Send(edit, WM_GETTEXT, std::size(record.textBuffer), LPARAM(record.textBuffer));
    else
        record.text[0] = Text(0);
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
template <typename Text>
bool ReportEditEndIn(TableState* table)
{
    auto& record = TableTexts<Text>::record();
    Text* parentText = record.text;
    bool ownBuffer = !TakesEditText(parentText);
    if (ownBuffer)
        record.text = record.textBuffer;
    ReadEditText<Text>(table);
    bool alive = NotifyEditCell(table, TBN_EDITEND);
    if (ownBuffer && parentText && record.text == record.textBuffer)
        record.text = parentText;
    return alive;
}

// In the record the table's parent sees.
bool ReportEditEnd(TableState* table)
{
    return TableIsUnicode(table) ? ReportEditEndIn<wchar_t>(table) : ReportEditEndIn<char>(table);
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
template <typename Text>
bool AskForCellText(TableState* table, int column, int row)
{
    CellRecord& record = g_cellRecord;
    auto& answered = TableTexts<Text>::record();
    record.flags = 0;
    record.alignment = 0;
    record.ownerDrawn = 0;
    record.hdc = nullptr;
    record.bitmap = nullptr;
    record.column = column;
    record.row = row;
    record.param1 = 1;
    record.param2 = 0;
    if (!answered.text)
        answered.text = answered.textBuffer;
    return SendNotification(table, TBN_GETCELL);
}

// The texts in the form of the table's record.
template <typename Text>
int StartEdit(TableState* table, std::basic_string<Text> text, const std::basic_string<Text>& mask,
              const std::basic_string<Text>& prompt, int firstCharacter, int column, int row)
{
    using Texts = TableTexts<Text>;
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
    SendEditString(edit, TEM_SETMASK, mask);
    SendEditString(edit, TEM_SETPROMPT, prompt);
    if (text.empty()) {
        if (!AskForCellText<Text>(table, cell.column, cell.row))
            return 0;
        const Text* answer = Texts::record().text;
        text = answer ? answer : std::basic_string<Text>();
        edit = table->editWindow;  // the parent may have replaced the edit class meanwhile
        if (!edit)
            return 0;
    }
    Texts::Send(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
    SetWindowPos(edit, nullptr, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, SWP_NOZORDER);
    ShowWindow(edit, SW_SHOW);
    // Posted: typed after the focus handling below, at the end of the text
    // or over a text selected on focus.
    if (Texts::Typable(firstCharacter))
        Texts::PostCharacter(edit, firstCharacter);
    SetFocus(edit);
    if (TableDead(table))
        return 0;
    // Repeats the focus handling (caret, select-all) when the edit already
    // had the focus.
    SendMessageA(edit, WM_SETFOCUS, WPARAM(edit), 0);
    return TableDead(table) ? 0 : 1;
}

}  // namespace

namespace {

HWND CreateWindowIn(HINSTANCE instance, const char* className, DWORD style, HWND parent)
{
    return CreateWindowExA(0, className, "", style, 1, 1, 10, 10, parent, HMENU(EditChildId), instance, nullptr);
}

HWND CreateWindowIn(HINSTANCE instance, const wchar_t* className, DWORD style, HWND parent)
{
    return CreateWindowExW(0, className, L"", style, 1, 1, 10, 10, parent, HMENU(EditChildId), instance, nullptr);
}

// The table's own edit class for its format: VOR_EditW for a Unicode table.
template <typename Text>
const Text* OwnEditClass();
template <>
const char* OwnEditClass<char>() { return TQ3220_EDIT_CLASS; }
template <>
const wchar_t* OwnEditClass<wchar_t>() { return TQ3220_EDIT_CLASSW; }

bool IsOwnEditClass(HWND edit, bool unicode)
{
    WCHAR name[16] = L"";
    GetClassNameW(edit, name, 16);
    return lstrcmpW(name, unicode ? TQ3220_EDIT_CLASSW : Widened(TQ3220_EDIT_CLASS).c_str()) == 0;
}

// A hidden edit child of the table, id 123, at (1, 1), 10 by 10; null when
// the class does not exist.
template <typename Name>
HWND CreateEditChild(TableState* table, const Name* className, DWORD style)
{
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrA(table->window, GWLP_HINSTANCE));
    HWND edit = CreateWindowIn(instance, className, style, table->window);
    if (edit)
        ShowWindow(edit, SW_HIDE);
    return edit;
}

template <typename Name>
int ReplaceEditChild(HWND window, const Name* className, DWORD style)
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

// A start from the ANSI functions or the wide ones, in the table's format.
template <typename Caller>
int StartEditFrom(HWND window, const Caller* text, const Caller* mask, const Caller* prompt, int firstCharacter,
                  int column, int row)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    // Copies: the texts may live in the record, which the end of a running
    // edit overwrites.
    const Caller none[1] = {};
    std::basic_string<Caller> texts[] = {text ? text : none, mask ? mask : none, prompt ? prompt : none};
    // Only the ASCII characters are typable in both forms.
    bool sameForm = TableIsUnicode(table) == (sizeof(Caller) == sizeof(wchar_t));
    int first = sameForm || (firstCharacter >= 0 && firstCharacter < 0x80) ? firstCharacter : 0;
    if (TableIsUnicode(table))
        return StartEdit<wchar_t>(table, InForm<wchar_t>(texts[0]), InForm<wchar_t>(texts[1]),
                                  InForm<wchar_t>(texts[2]), first, column, row);
    return StartEdit<char>(table, InForm<char>(texts[0]), InForm<char>(texts[1]), InForm<char>(texts[2]), first,
                           column, row);
}

}  // namespace

HWND CreateOwnEditChild(TableState* table)
{
    if (TableIsUnicode(table))
        return CreateEditChild(table, OwnEditClass<wchar_t>(), DefaultEditStyle);
    return CreateEditChild(table, OwnEditClass<char>(), DefaultEditStyle);
}

void MatchEditToFormat(TableState* table)
{
    bool unicode = TableIsUnicode(table);
    HWND edit = table->editWindow;
    if (!edit || !IsOwnEditClass(edit, !unicode))
        return;
    DWORD style = DWORD(GetWindowLongA(edit, GWL_STYLE)) & ~WS_VISIBLE;
    if (unicode)
        ReplaceEditChild(table->window, OwnEditClass<wchar_t>(), style);
    else
        ReplaceEditChild(table->window, OwnEditClass<char>(), style);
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
    return StartEditFrom(window, text, mask, prompt, firstCharacter, column, row);
}

extern "C" int WINAPI TB_StartEdit(HWND window, const char* text, const char* mask, const char* prompt,
                                   int firstCharacter)
{
    return TB_StartEditEx(window, text, mask, prompt, firstCharacter, -1, -1);
}

extern "C" int WINAPI TB_StartEditExW(HWND window, const WCHAR* text, const WCHAR* mask, const WCHAR* prompt,
                                      int firstCharacter, int column, int row)
{
    return StartEditFrom(window, text, mask, prompt, firstCharacter, column, row);
}

extern "C" int WINAPI TB_StartEditW(HWND window, const WCHAR* text, const WCHAR* mask, const WCHAR* prompt,
                                    int firstCharacter)
{
    return TB_StartEditExW(window, text, mask, prompt, firstCharacter, -1, -1);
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
    return ReplaceEditChild(window, className, style);
}

extern "C" int WINAPI TB_SetEditClass(HWND window, const char* className)
{
    return TB_SetEditClassEx(window, className, DefaultEditStyle);
}

extern "C" int WINAPI TB_SetEditClassExW(HWND window, const WCHAR* className, DWORD style)
{
    return ReplaceEditChild(window, className, style);
}

extern "C" int WINAPI TB_SetEditClassW(HWND window, const WCHAR* className)
{
    return TB_SetEditClassExW(window, className, DefaultEditStyle);
}
