// The edit control and in-cell editing in the storm: every edit message
// with masks, prompts and texts up to and beyond 256 characters, reads into
// small buffers watched by guard bytes, every character typed, pastes of
// long and binary text through the clipboard, and the tables' edits
// started, moved, ended and replaced at random cells while the parent ends
// or restarts them inside their reports. The message box a failed class
// change shows is dismissed before it appears, so nothing waits on time.
#include "actions.h"
#include "checks.h"
#include "controls.h"
#include "edit/edit_control.h"
#include "edit/edit_state.h"
#include "import_hook.h"
#include "pictures.h"
#include "wide.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int PasteCode = -45;
constexpr int DeleteCode = -46;
ATOM editAtom;
ATOM systemEditAtom;

// The classes that report the focus as the table expects of its edit.
bool ReportsFocus(HWND window)
{
    ATOM atom = ATOM(GetClassLongA(window, GCW_ATOM));
    return atom == editAtom || atom == systemEditAtom || IsWideMaskEdit(window);
}

bool IsMaskEdit(HWND window)
{
    return window && IsWindow(window) && ATOM(GetClassLongA(window, GCW_ATOM)) == editAtom;
}

template <typename Record = EditState>
Record* EditOf(HWND window)
{
    return static_cast<Record*>(ReadFromWindow(window, EditAddressWord));
}

template <typename Char>
int LengthOf(const Char* text)
{
    int length = 0;
    while (length < EditTextSize && text[length])
        ++length;
    return length;
}

// Message boxes of this thread never open: the box is taken as answered at
// once, and its modal loop, which would run whatever is queued, never runs.
LRESULT CALLBACK DismissBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        LPCSTR name = create->lpcs->lpszClass;
        bool dialog = (HIWORD(name) == 0 && LOWORD(name) == 32770) || (HIWORD(name) && lstrcmpA(name, "#32770") == 0);
        if (dialog) {
            ++g_controls.counts.boxesDismissed;
            Journal('b', HWND(wParam), 0, 0, 0);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The edit styles, each drawn at random, added to the base style.
DWORD EditStyle(Random& random, DWORD style)
{
    if (random.Percent(50))
        style |= TES_WANTRETURN;
    if (random.Percent(50))
        style |= TES_WANTTAB;
    if (random.Percent(30))
        style |= TES_SELECTONFOCUS;
    return style;
}

void CreateFreeEdit(Random& random)
{
    HWND& edit = g_controls.edit;
    if (edit) {
        Journal('-', edit, WM_DESTROY, 2, 0);
        DestroyWindow(edit);
        g_controls.destroyed.push_back(edit);
    }
    DWORD style = EditStyle(random, WS_CHILD | WS_VISIBLE);
    edit = CreateWindowExA(0, TQ3220_EDIT_CLASS, "", style, random.Between(0, 600), random.Between(0, 600),
                           random.Between(0, 400), random.Between(0, 40), g_world.host, HMENU(300),
                           GetModuleHandleA(nullptr), nullptr);
    Journal('+', edit, WM_CREATE, WPARAM(style), 300);
    if (!edit)
        Fail(InvariantBroken, "an edit could not be created");
}

// Mask characters: the classes, and literals.
void FillMask(Random& random, char* mask, int length)
{
    static const char classes[] = "AaBbLlNn";
    static const char literals[] = "-/.:() 0x";
    char run = 'a';
    for (int i = 0; i < length; ++i) {
        if (i == 0 || random.Percent(30))
            run = random.Percent(80) ? classes[random.Below(8)]
                : random.Percent(80) ? literals[random.Below(9)] : char(random.Between(1, 255));
        mask[i] = run;
    }
    mask[length] = 0;
}

// Lengths round 256 as often as short ones.
int EditLength(Random& random)
{
    switch (random.Below(4)) {
    case 0: return random.Between(0, 12);
    case 1: return random.Between(250, 300);
    case 2: return random.Between(0, 60);
    }
    return random.Between(0, 300);
}

// Any bytes but the zero.
void FillBytes(Random& random, char* text, int length)
{
    for (int i = 0; i < length; ++i)
        text[i] = char(random.Percent(60) ? random.Between(0x20, 0x7E) : random.Between(1, 255));
    text[length] = 0;
}

void FillPastedBytes(Random& random, char* data, int length, bool ended)
{
    for (int i = 0; i < length; ++i)
        data[i] = char(random.Percent(50) ? random.Between(0x20, 0x7E) : random.Between(1, 255));
    if (ended)
        data[length] = 0;
}

char* EditText(Random& random, char* buffer)
{
    int length = EditLength(random);
    if (random.Percent(40))
        FillMask(random, buffer, length);
    else
        FillBytes(random, buffer, length);
    return buffer;
}

// A read into a buffer of the given size: nothing is written past it.
void ReadInto(HWND window, UINT message, int size)
{
    static char buffer[700];
    memset(buffer, 0xA5, sizeof buffer);
    Send(window, message, WPARAM(size), LPARAM(buffer));
    for (int i = std::max(size, 0); i < int(sizeof buffer); ++i)
        if (buffer[i] != char(0xA5))
            Fail(InvariantBroken, "message 0x%X to %p with a buffer of %d bytes wrote byte %d", message, (void*)window,
                 size, i);
}

int BufferSize(Random& random)
{
    switch (random.Below(5)) {
    case 0: return random.Between(0, 3);
    case 1: return random.Between(250, 260);
    case 2: return random.Between(0, 40);
    case 3: return 600;
    }
    return random.Between(0, 600);
}

void MessageToEdit(Random& random, HWND edit)
{
    static char text[400];
    bool wide = IsWideMaskEdit(edit);
    bool mine = IsMaskEdit(edit) || wide;
    int which = random.Below(16);
    if (wide && which <= 6) {
        // The texts of the wide edit's messages are UTF-16.
        MessageToWideEdit(random, edit);
        return;
    }
    if (!mine) {
        // Another class as the table's edit gets plain typing only.
        if (random.Percent(50))
            Send(edit, WM_CHAR, WPARAM(random.Between(0x20, 0x7E)), 0);
        else
            Send(edit, WM_KEYDOWN, random.Percent(50) ? VK_LEFT : VK_END, 0);
        return;
    }
    switch (which) {
    case 0: Send(edit, TEM_SETMASK, 0, LPARAM(EditText(random, text))); break;
    case 1: {
        int length = EditLength(random);
        FillMask(random, text, length);
        Send(edit, TEM_SETMASK, 0, LPARAM(text));
        break;
    }
    case 2: Send(edit, TEM_SETPROMPT, 0, LPARAM(EditText(random, text))); break;
    case 3:
    case 4: Send(edit, WM_SETTEXT, 0, LPARAM(random.Percent(95) ? EditText(random, text) : nullptr)); break;
    case 5: ReadInto(edit, WM_GETTEXT, BufferSize(random)); break;
    case 6: ReadInto(edit, random.Percent(50) ? TEM_GETMASK : TEM_GETPROMPT, BufferSize(random)); break;
    case 7: {
        static const UINT messages[] = {TEM_GETEXITKEY, TEM_SETMARGIN, TEM_SETTEXTCOLOR, TEM_SETBKCOLOR,
                                        WM_GETTEXTLENGTH, WM_GETDLGCODE, WM_GETFONT};
        UINT message = random.Pick(messages);
        WPARAM w = WPARAM(message == TEM_SETMARGIN && random.Percent(80) ? random.Between(-5, 50) : random.Edgy());
        // Between the forms the system converts the message WM_GETDLGCODE's
        // lParam points at: a wide edit gets a real one.
        static MSG asked = {nullptr, WM_CHAR, 'x', 0, 0, {0, 0}};
        LPARAM l = wide && message == WM_GETDLGCODE ? LPARAM(&asked) : LPARAM(random.Next());
        Send(edit, message, w, l);
        break;
    }
    case 8:
    case 9:
    case 10: {
        // Every character; now and then the delete and paste codes.
        int code = random.Percent(90) ? random.Below(256) : random.Percent(50) ? DeleteCode : int(random.Next());
        if (code == DeleteCode && random.Percent(50))
            SendWithKeys(edit, WM_CHAR, WPARAM(code), 0, true, false);
        else
            Send(edit, WM_CHAR, WPARAM(code), 0);
        break;
    }
    case 11: {
        static const int keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_INSERT, VK_DELETE, VK_RETURN, VK_TAB,
                                   VK_ESCAPE, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_F2};
        WPARAM key = WPARAM(random.Percent(90) ? random.Pick(keys) : random.Below(256));
        SendWithKeys(edit, WM_KEYDOWN, key, 0, random.Percent(40), random.Percent(30));
        break;
    }
    case 12: {
        RECT client;
        GetClientRect(edit, &client);
        static const UINT messages[] = {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEACTIVATE};
        UINT message = random.Pick(messages);
        int x = random.Percent(85) ? random.Between(-10, client.right + 10) : random.Between(0, 65535);
        if (message == WM_MOUSEACTIVATE)
            Send(edit, message, WPARAM(g_world.host), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        else
            Send(edit, message, message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                 MAKELPARAM(x, client.bottom / 2));
        break;
    }
    case 13: Send(edit, WM_SETFONT, WPARAM(random.Percent(85) ? g_world.fonts[random.Below(int(g_world.fonts.size()))] : nullptr), 1); break;
    case 14:
        InvalidateRect(edit, nullptr, random.Percent(50));
        Journal('>', edit, WM_PAINT, 1, 0);
        UpdateWindow(edit);
        break;
    default:
        Journal('f', edit, WM_SETFOCUS, 0, 0);
        SetFocus(random.Percent(80) ? edit : g_world.host);
        break;
    }
}

template <typename Record>
void CheckEdit(HWND window, const char* owner)
{
    char name[64];
    snprintf(name, sizeof name, "edit %p (%s)", (void*)window, owner);
    Record* e = EditOf<Record>(window);
    EXPECT(e && e->window == window, "the record does not name the window", name);
    int mask = LengthOf(e->mask), text = LengthOf(e->text), prompt = LengthOf(e->prompt);
    EXPECT(mask <= MaxEditText && e->maxLength == mask, "mask of %d characters, maxLength %d", name, mask,
           e->maxLength);
    EXPECT(text <= e->maxLength, "text of %d characters, the mask allows %d", name, text, e->maxLength);
    EXPECT(prompt <= MaxEditText && e->hasPrompt == (prompt > 0 ? 1 : 0), "prompt of %d characters, hasPrompt %d",
           name, prompt, e->hasPrompt);
    EXPECT(e->caret >= 0 && e->caret <= text, "caret %d in a text of %d characters", name, e->caret, text);
    if (e->selActive)
        EXPECT(e->selStart >= 0 && e->selStart <= e->selEnd && e->selEnd <= MaxEditText, "selection %d..%d", name,
               e->selStart, e->selEnd);
}

// The edit of a table: none (after a failed class change) or a hidden or
// shown child; focused, it is shown, since only a start shows it.
void CheckInCell(int slot)
{
    HWND table = g_world.slots[slot].window;
    TableState* t = StateOf(table);
    HWND edit = t->editWindow;
    char name[48];
    snprintf(name, sizeof name, "table %p (slot %d)", (void*)table, slot);
    if (!edit)
        return;
    EXPECT(IsWindow(edit) && GetParent(edit) == table, "edit child %p", name, (void*)edit);
    if (GetFocus() == edit && ReportsFocus(edit))
        EXPECT(GetWindowLongA(edit, GWL_STYLE) & WS_VISIBLE, "its hidden edit has the focus", name);
    if (IsMaskEdit(edit))
        CheckEdit<EditState>(edit, name);
    else if (IsWideMaskEdit(edit))
        CheckEdit<WideEditState>(edit, name);
}

HWND EditOfSlot(int slot)
{
    return StateOf(g_world.slots[slot].window)->editWindow;
}

void ChangeEditClass(Random& random, HWND table)
{
    constexpr DWORD DefaultEditStyle = WS_CHILD | TES_WANTRETURN | TES_WANTTAB;
    // Not the system's "EDIT": Wine 8's edit corrupts the heap when it is
    // typed into again inside its own EN_CHANGE, as a parent answering the
    // table's TBN_EDITCHANGE does; that is no fault of the table.
    static const char* classes[] = {TQ3220_EDIT_CLASS, TQ3220_EDIT_CLASS, TQ3220_EDIT_CLASS, TQ3220_EDIT_CLASS,
                                    "Static", "StormNoSuchClass", nullptr, TQ3220_CLASS};
    int which = random.Below(8);
    const char* name = classes[which];
    if (random.Percent(40)) {
        Journal('x', table, CallSetEditClass, DefaultEditStyle, which);
        TB_SetEditClass(table, name);
        return;
    }
    DWORD style = EditStyle(random, WS_CHILD);
    if (random.Percent(10))
        style |= WS_VISIBLE | WS_BORDER;
    Journal('x', table, CallSetEditClass, WPARAM(style), which);
    TB_SetEditClassEx(table, name, style);
}

void StartEditAt(Random& random, HWND table)
{
    if (SpeaksWide(table) && random.Percent(50)) {
        ++g_controls.counts.editsStarted;
        StartWideEditAt(random, table);
        return;
    }
    static char text[400], mask[400], prompt[400];
    TableState none = {};
    TableState* t = SlotOf(table) >= 0 ? StateOf(table) : &none;  // also on a window that is no table
    const char* textArgument = random.Percent(40) ? "" : random.Percent(10) ? nullptr : EditText(random, text);
    const char* maskArgument = nullptr;
    if (random.Percent(70)) {
        FillMask(random, mask, EditLength(random));
        maskArgument = mask;
    }
    const char* promptArgument = random.Percent(50) ? nullptr : random.Percent(50) ? "_" : EditText(random, prompt);
    int first = random.Percent(60) ? 0 : random.Percent(80) ? random.Below(256) : random.Edgy();
    ++g_controls.counts.editsStarted;
    if (random.Percent(30)) {
        Journal('x', table, CallStartEdit, WPARAM(first), 0);
        TB_StartEdit(table, textArgument, maskArgument, promptArgument, first);
        NoteEditStart(table);
        return;
    }
    int column = random.Percent(80) ? random.Between(-1, std::max(t->columnCount - 1, 0)) : random.Edgy();
    int row = random.Percent(40)   ? random.Between(t->topRow - 1, t->topRow + t->visibleRows + 1)
            : random.Percent(50) ? random.Between(-1, std::max(t->rowCount - 1, 0))
                                 : random.Edgy();
    Journal('x', table, CallStartEdit, WPARAM(column), LPARAM(row));
    TB_StartEditEx(table, textArgument, maskArgument, promptArgument, first, column, row);
    NoteEditStart(table);
}

void EndEdit(HWND table)
{
    Journal('x', table, CallEndEdit, 0, 0);
    TB_EndEdit(table);
}

}  // namespace

void CreateControls(Random& random)
{
    SetWindowsHookExA(WH_CBT, DismissBoxes, nullptr, GetCurrentThreadId());
    WatchLibraryBlocks();
    CreateStrips(random);
    CreateFreeEdit(random);
    editAtom = ATOM(GetClassLongA(g_controls.edit, GCW_ATOM));
    WNDCLASSA info;
    systemEditAtom = ATOM(GetClassInfoA(nullptr, "EDIT", &info));
}

int ControlReport(HWND receiver, HWND from, WPARAM wParam, const CellRecord& record)
{
    if (from != g_controls.edit) {
        if (std::find(g_controls.destroyed.begin(), g_controls.destroyed.end(), from) != g_controls.destroyed.end())
            Fail(InvariantBroken, "notification %d from %p, which was destroyed before", HIWORD(wParam), (void*)from);
        return StripReport(receiver, from, wParam, record);
    }
    char name[48];
    snprintf(name, sizeof name, "report %d of edit %p", HIWORD(wParam), (void*)from);
    EXPECT(receiver == g_world.host, "sent to %p", name, (void*)receiver);
    EXPECT(LOWORD(wParam) == 300, "control id %d", name, LOWORD(wParam));
    // The parent now and then destroys the edit inside its report.
    if (!g_world.passive && g_run.depth < MaxDepth && g_random->Below(150) == 0) {
        ++g_run.depth;
        CreateFreeEdit(*g_random);
        --g_run.depth;
    }
    return -1;
}

void CheckEditNotification(HWND table, const TableState* t, int code, const CellRecord& r)
{
    if (code < TBN_EDITKEY || code > TBN_EDITSTART)
        return;
    char name[64];
    snprintf(name, sizeof name, "notification %s from %p", NotificationName(code), (void*)table);
    EXPECT(r.row == t->editRow && r.column == t->editColumn, "cell %d, %d, the edited one is %d, %d", name, r.column,
           r.row, t->editColumn, t->editRow);
    EXPECT(t->editWindow, "the table has no edit", name);
    if (code == TBN_EDITEND && r.text) {
        // The text handed over is the edit's and fits its record.
        EXPECT(strnlen(r.text, 300) < 300, "a text without end", name);
    }
}

// The parent ends, restarts, moves or replaces the edit inside its reports.
void AnswerEditReport(Random& random, HWND table, int slot, int code, CellRecord& r)
{
    if (code < TBN_EDITKEY || code > TBN_EDITSTART || g_run.depth >= MaxDepth)
        return;
    int chance = code == TBN_EDITCHANGE ? 20 : code == TBN_EDITKEY ? 70 : 25;
    if (!random.Percent(chance))
        return;
    const CellRecord answer = r;
    ++g_run.depth;
    switch (random.Below(6)) {
    case 0:
    case 1:
    case 2: StartEditAt(random, table); break;
    case 3: EndEdit(table); break;
    case 4: ChangeEditClass(random, table); break;
    default:
        if (g_world.slots[slot].window == table && EditOfSlot(slot))
            MessageToEdit(random, EditOfSlot(slot));
        break;
    }
    --g_run.depth;
    r = answer;
}

void CheckControls()
{
    CheckStrips();
    CheckEdit<EditState>(g_controls.edit, "free");
    for (int slot = 0; slot < TableSlots; ++slot)
        if (g_world.slots[slot].window)
            CheckInCell(slot);
}

void EditMessage(Random& random, int slot)
{
    HWND edit = random.Percent(50) ? g_controls.edit : EditOfSlot(slot);
    if (!edit)
        return;
    if (edit == g_controls.edit && random.Percent(1)) {
        CreateFreeEdit(random);
        return;
    }
    for (int count = random.Percent(70) ? 1 : random.Between(2, 20); count > 0 && IsWindow(edit); --count)
        MessageToEdit(random, edit);
}

void InCellEdit(Random& random, int slot)
{
    HWND table = g_world.slots[slot].window;
    HWND target = random.Percent(97) ? table : g_world.host;  // also on a window that is no table
    switch (random.Below(10)) {
    case 0:
    case 1:
    case 2:
    case 3: StartEditAt(random, target); break;
    case 4:
    case 5: EndEdit(target); break;
    case 6: ChangeEditClass(random, target); break;
    default:
        // The user types into the running edit, or leaves it by an exit key.
        if (HWND edit = EditOfSlot(slot)) {
            static const int keys[] = {VK_RETURN, VK_TAB, VK_ESCAPE, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_LEFT};
            if (random.Percent(50))
                SendWithKeys(edit, WM_KEYDOWN, WPARAM(random.Pick(keys)), 0, random.Percent(20), false);
            else
                MessageToEdit(random, edit);
        }
        break;
    }
}

// Long and binary text put on the clipboard, then pasted into an edit: bytes
// as CF_TEXT, or for the wide edit UTF-16 as CF_UNICODETEXT, with pairs, lone
// halves and characters of every script.
void Paste(Random& random, int slot)
{
    HWND edit = random.Percent(50) ? g_controls.edit : EditOfSlot(slot);
    bool wide = IsWideMaskEdit(edit);
    if (!IsMaskEdit(edit) && !wide)
        return;  // the system's edit: see MessageToEdit
    int length = random.Percent(50) ? random.Between(0, 120) : random.Between(0, 5000);
    bool ended = random.Percent(95);
    size_t unit = wide ? sizeof(WCHAR) : 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (SIZE_T(length + (ended ? 1 : 0)) + (length == 0 && !ended)) * unit);
    void* data = GlobalLock(block);
    if (wide)
        FillWideUnits(random, static_cast<WCHAR*>(data), length, ended || length == 0);
    else
        FillPastedBytes(random, static_cast<char*>(data), length, ended || length == 0);
    GlobalUnlock(block);
    if (!OpenClipboard(g_world.host)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(wide ? CF_UNICODETEXT : CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
    Journal('c', edit, WM_PASTE, WPARAM(length), ended);
    if (random.Percent(33)) {
        SendWithKeys(edit, WM_KEYDOWN, VK_INSERT, 0, true, random.Percent(30));
    } else if (wide) {
        Journal('>', edit, WM_CHAR, WPARAM(PasteCode), 1);
        SendMessageW(edit, WM_CHAR, WPARAM(PasteCode), 0);
    } else {
        Send(edit, WM_CHAR, WPARAM(PasteCode), 0);
    }
}

// The library frees only the blocks it allocated itself, each once: a second
// free of a handle would free whatever block the handle names by then.
namespace {
std::vector<HGLOBAL> libraryBlocks;
decltype(&GlobalAlloc) realAlloc;
decltype(&GlobalFree) realFree;

HGLOBAL WINAPI WatchedAlloc(UINT flags, SIZE_T bytes)
{
    HGLOBAL block = realAlloc(flags, bytes);
    if (block)
        libraryBlocks.push_back(block);
    return block;
}

HGLOBAL WINAPI WatchedFree(HGLOBAL block)
{
    auto found = std::find(libraryBlocks.begin(), libraryBlocks.end(), block);
    if (found == libraryBlocks.end())
        Fail(InvariantBroken, "the library frees block %p, which it does not hold", (void*)block);
    libraryBlocks.erase(found);
    return realFree(block);
}
}  // namespace

void WatchLibraryBlocks()
{
    static ImportHook* alloc = new ImportHook("KERNEL32.dll", "GlobalAlloc", reinterpret_cast<void*>(WatchedAlloc));
    static ImportHook* free = new ImportHook("KERNEL32.dll", "GlobalFree", reinterpret_cast<void*>(WatchedFree));
    realAlloc = reinterpret_cast<decltype(&GlobalAlloc)>(alloc->original());
    realFree = reinterpret_cast<decltype(&GlobalFree)>(free->original());
    if (!alloc->installed() || !free->installed())
        Fail(InvariantBroken, "the library imports no GlobalAlloc or GlobalFree to watch");
}
