// The window procedure of VOR_Edit and VOR_EditW: a single-line edit whose
// every change goes through the mask engine. It reports focus, changes and
// exit keys to its parent in WM_COMMAND and leaves what happens next to the
// parent. One procedure for both classes, by the record's character type;
// EditForm holds what the two do differently.
#include "edit_control.h"

#include <algorithm>

#include "tq3220.h"
#include "../frame/control_record.h"
#include "edit_form.h"
#include "edit_view.h"
#include "mask.h"

namespace {

const char DefaultMask[] = "aaaaaaaaaa";

// One lookup for each class.
template <typename Char>
RecordLookup editLookup;
// Shared by every edit window of the process, of both classes: only one
// window can hold the mouse capture, so one drag flag suffices.
int lastMouseX;
int dragging;

EditObjectAnswer answerObject = nullptr;

template <typename Char>
EditRecord<Char>* LookUpEdit(HWND window)
{
    return static_cast<EditRecord<Char>*>(LookUpRecord(editLookup<Char>, window, EditAddressWord));
}

bool KeyDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

template <typename Char>
void Invalidate(EditRecord<Char>* edit, bool erase)
{
    InvalidateRect(edit->window, nullptr, erase);
}

// WM_COMMAND to the parent; false when the parent destroyed the edit.
template <typename Char>
bool Notify(EditRecord<Char>* edit, int code)
{
    WPARAM wParam = MAKEWPARAM(LOWORD(edit->controlId), LOWORD(code));
    SendMessageA(GetParent(edit->window), WM_COMMAND, wParam, LPARAM(edit->window));
    return !RecordDead(edit);
}

// The caller's string of the window's form, from its message.
template <typename Char>
const typename EditForm<Char>::Text* TextOf(LPARAM lParam)
{
    return reinterpret_cast<const typename EditForm<Char>::Text*>(lParam);
}

// Copies a field with its zero when the buffer is larger than the string.
template <typename Char>
LRESULT CopyOut(const Char* source, WPARAM size, LPARAM buffer)
{
    int length = 0;
    while (length < MaxEditText && source[length])
        ++length;
    return EditForm<Char>::Write(source, length, size, reinterpret_cast<typename EditForm<Char>::Text*>(buffer));
}

// Stores a string of at most MaxEditText characters; false (nothing stored)
// for a longer one. A null string counts as empty.
template <typename Char>
bool StoreString(Char* field, const typename EditForm<Char>::Text* value)
{
    using Form = EditForm<Char>;
    if (!value) {
        field[0] = Char(0);
        return true;
    }
    if (Form::Count(value, MaxEditText + 1) > MaxEditText)
        return false;
    field[Form::Read(value, MaxEditText, field)] = Char(0);
    return true;
}

template <typename Char>
LRESULT OnNcCreate(HWND window)
{
    auto* edit = AllocateRecord<EditRecord<Char>>(nullptr);
    if (!edit)
        return FALSE;
    edit->window = window;
    StoreInWindow(window, EditHandleWord, LifeOf(edit).block);
    StoreInWindow(window, EditAddressWord, edit);
    RememberRecord(editLookup<Char>, window, edit);
    return TRUE;
}

template <typename Char>
LRESULT OnSetFont(EditRecord<Char>* edit, HFONT font)
{
    edit->font = font;
    MeasureEditFont(edit);
    Invalidate(edit, false);
    return 0;
}

template <typename Char>
LRESULT OnCreate(EditRecord<Char>* edit, HWND window)
{
    LONG style = GetWindowLongA(window, GWL_STYLE);
    edit->window = window;
    edit->controlId = GetWindowLongA(window, GWL_ID);
    edit->maxLength = int(sizeof DefaultMask - 1);
    std::copy(DefaultMask, DefaultMask + sizeof DefaultMask, edit->mask);
    edit->leftMargin = 1;
    edit->textColor = GetSysColor(COLOR_WINDOWTEXT);
    edit->backColor = GetSysColor(COLOR_WINDOW);
    edit->wantReturn = (style & TES_WANTRETURN) != 0;
    edit->wantTab = (style & TES_WANTTAB) != 0;
    OnSetFont(edit, nullptr);
    return 0;
}

template <typename Char>
LRESULT OnNcDestroy(EditRecord<Char>* edit, HWND window)
{
    StoreInWindow(window, EditHandleWord, nullptr);
    StoreInWindow(window, EditAddressWord, nullptr);
    ForgetRecord(editLookup<Char>, window);
    if (GetCapture() == window)
        dragging = 0;
    MarkRecordDead(edit);
    return 0;
}

template <typename Char>
LRESULT SetPrompt(EditRecord<Char>* edit, LPARAM prompt)
{
    if (!StoreString(edit->prompt, TextOf<Char>(prompt)))
        return 0;
    edit->hasPrompt = edit->prompt[0] != Char(0);
    Invalidate(edit, true);
    return 1;
}

template <typename Char>
LRESULT SetMask(EditRecord<Char>* edit, LPARAM mask)
{
    if (!StoreString(edit->mask, TextOf<Char>(mask)))
        return 0;
    edit->maxLength = 0;
    while (edit->mask[edit->maxLength])
        ++edit->maxLength;
    RebuildText(edit);
    if (edit->caret > EditTextLength(edit))
        edit->caret = EditTextLength(edit);
    Invalidate(edit, true);
    return 1;
}

template <typename Char>
LRESULT SetText(EditRecord<Char>* edit, LPARAM lParam)
{
    // The caller's string is only read, up to the mask's length.
    if (const auto* text = TextOf<Char>(lParam))
        edit->text[EditForm<Char>::Read(text, edit->maxLength, edit->text)] = Char(0);
    else
        edit->text[0] = Char(0);
    edit->caret = 0;
    RebuildText(edit);
    Invalidate(edit, true);
    return 1;
}

template <typename Char>
LRESULT OnSetFocus(EditRecord<Char>* edit)
{
    HWND window = edit->window;
    RECT client;
    GetClientRect(window, &client);
    CreateCaret(window, nullptr, 1, client.bottom - 2);
    PlaceEditCaret(edit);
    ShowCaret(window);
    edit->selStart = -1;
    edit->selActive = 0;
    int length = EditTextLength(edit);
    if (length > 0 && (GetWindowLongA(window, GWL_STYLE) & TES_SELECTONFOCUS)) {
        edit->caret = length;
        edit->selStart = 0;
        edit->selEnd = length;
        edit->selActive = 1;
        edit->selAnchor = 0;
        PaintEdit(edit);
    }
    Notify(edit, TEN_SETFOCUS);
    return 0;
}

template <typename Char>
LRESULT OnKillFocus(EditRecord<Char>* edit)
{
    HWND window = edit->window;
    if (edit->selActive) {
        edit->selActive = 0;
        edit->selStart = -1;
        PaintEdit(edit);
    }
    HideCaret(window);
    SetCaretPos(0, 1);
    DestroyCaret();
    Notify(edit, TEN_KILLFOCUS);
    return 0;
}

template <typename Char>
LRESULT OnGetDlgCode(EditRecord<Char>* edit, WPARAM key)
{
    const LRESULT arrows = DLGC_WANTARROWS, allKeys = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    if (key == VK_TAB)
        return edit->wantTab ? allKeys : arrows;
    if (key == VK_RETURN)
        return edit->wantReturn ? allKeys : arrows;
    return allKeys;
}

// After the caret moved: drop the selection, or extend it from its anchor.
// A new selection is anchored where the caret was at the last paint.
template <typename Char>
void UpdateSelection(EditRecord<Char>* edit, bool extend)
{
    if (!extend) {
        edit->selStart = -1;
        edit->selActive = 0;
        return;
    }
    if (edit->selStart == -1) {
        edit->selActive = 1;
        edit->selAnchor = edit->selStart = edit->paintedCaret;
    }
    edit->selStart = edit->selAnchor < edit->caret ? edit->selAnchor : edit->caret;
    edit->selEnd = edit->selAnchor > edit->caret ? edit->selAnchor : edit->caret;
}

template <typename Char>
void MoveCaret(EditRecord<Char>* edit, int position)
{
    if (position == edit->caret)
        return;
    edit->caret = position;
    UpdateSelection(edit, KeyDown(VK_SHIFT));
    Invalidate(edit, false);
}

// TEK_ code of an exit key, 0 for any other key.
int ExitKeyCode(WPARAM key)
{
    switch (key) {
    case VK_TAB:    return KeyDown(VK_SHIFT) ? TEK_BACKTAB : TEK_TAB;
    case VK_RETURN: return TEK_RETURN;
    case VK_ESCAPE: return TEK_ESCAPE;
    case VK_PRIOR:  return TEK_PAGEUP;
    case VK_NEXT:   return TEK_PAGEDOWN;
    case VK_UP:     return TEK_UP;
    case VK_DOWN:   return TEK_DOWN;
    }
    if (key >= VK_F1 && key <= VK_F9)
        return TEK_F1 + int(key - VK_F1);
    return 0;
}

template <typename Char>
void CopySelection(EditRecord<Char>* edit)
{
    Char text[EditTextSize];
    BuildSelectionText(edit, text);
    EditForm<Char>::PutOnClipboard(text);
}

template <typename Char>
LRESULT OnKeyDown(EditRecord<Char>* edit, WPARAM key, LPARAM details)
{
    if (int exitKey = ExitKeyCode(key)) {
        // What an exit key does is the parent's decision.
        edit->exitKey = exitKey;
        Notify(edit, TEN_EXITKEY);
        return 0;
    }
    // The engine's own codes go in the window's own form, which the system
    // passes on unconverted.
    using Form = EditForm<Char>;
    int length = EditTextLength(edit);
    switch (key) {
    case VK_END:   MoveCaret(edit, length); break;
    case VK_HOME:  MoveCaret(edit, 0); break;
    case VK_LEFT:  MoveCaret(edit, edit->caret > 0 ? edit->caret - 1 : 0); break;
    case VK_RIGHT: MoveCaret(edit, edit->caret < length ? edit->caret + 1 : length); break;
    case VK_INSERT:
        if (KeyDown(VK_CONTROL) && edit->selActive)
            CopySelection(edit);
        if (KeyDown(VK_SHIFT))
            Form::Send(edit->window, WM_CHAR, WPARAM(PasteCode), 0);
        break;
    case VK_DELETE:
        Form::Send(edit->window, WM_CHAR, WPARAM(DeleteCode), details);
        break;
    }
    return 0;
}

template <typename Char>
LRESULT OnChar(EditRecord<Char>* edit, WPARAM wParam)
{
    using Form = EditForm<Char>;
    int code = Form::CharacterCode(edit, wParam);
    edit->changed = 0;
    Char paste[MaxPasteText + 1] = {};
    if (code == PasteCode)
        Form::ReadPaste(paste);
    // Any report of Shift counts for the cut, not only a key held down now.
    bool shift = code == DeleteCode && GetAsyncKeyState(VK_SHIFT) != 0;
    Char cut[EditTextSize];
    if (ApplyCharacter(edit, code, shift, paste, cut))
        Form::PutOnClipboard(cut);
    Invalidate(edit, false);
    if (edit->changed)
        Notify(edit, TEN_CHANGE);
    return 0;
}

// The pointer's x: a negative x, whose low word reads above 32000, gives 0.
template <typename Char>
LRESULT OnMouseMove(EditRecord<Char>* edit, LPARAM lParam)
{
    unsigned x = LOWORD(lParam);
    lastMouseX = x > 32000 ? 0 : int(x);
    if (!dragging)
        return 0;
    int before = edit->caret;
    edit->caret = EditHitTest(edit, lastMouseX);
    if (edit->caret != before) {
        UpdateSelection(edit, true);
        Invalidate(edit, false);
    }
    return 0;
}

// The press itself carries no position that is used: the last move's x is.
template <typename Char>
LRESULT OnLeftButtonDown(EditRecord<Char>* edit)
{
    edit->caret = EditHitTest(edit, lastMouseX);
    dragging = 1;
    edit->selAnchor = edit->selStart = edit->selEnd = edit->caret;
    edit->selActive = 1;
    SetCapture(edit->window);
    Invalidate(edit, false);
    return 0;
}

// The end of a mouse selection: an empty one is no selection.
template <typename Char>
void EndMouseSelection(EditRecord<Char>* edit)
{
    dragging = 0;
    if (edit->selStart == edit->selEnd) {
        edit->selActive = 0;
        edit->selStart = -1;
    }
}

template <typename Char>
LRESULT OnLeftButtonUp(EditRecord<Char>* edit)
{
    EndMouseSelection(edit);
    ReleaseCapture();
    return 0;
}

// Another window took the mouse in the middle of a selection (a menu, a
// dialog, a switch to another application): the selection ends where it
// was, so a later move without the button no longer extends it.
template <typename Char>
LRESULT OnCaptureChanged(EditRecord<Char>* edit, HWND newCapture)
{
    if (dragging && newCapture != edit->window)
        EndMouseSelection(edit);
    return 0;
}

template <typename Char>
LRESULT OnMouseActivate(EditRecord<Char>* edit)
{
    HWND window = edit->window;
    edit->caret = EditHitTest(edit, lastMouseX);
    if (GetFocus() == window)
        return MA_ACTIVATE;
    EditForm<Char>::Send(window, WM_LBUTTONDOWN, 0, 0);
    if (!RecordDead(edit))
        SetFocus(window);
    return MA_ACTIVATEANDEAT;
}

template <typename Char>
LRESULT OnGetObject(EditRecord<Char>* edit, WPARAM wParam, LPARAM lParam)
{
    if (!answerObject)
        return EditForm<Char>::Default(edit->window, WM_GETOBJECT, wParam, lParam);
    return answerObject(edit->window, wParam, lParam);
}

template <typename Char>
LRESULT RouteMessage(EditRecord<Char>* edit, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Window life
    case WM_CREATE:        return OnCreate(edit, window);
    case WM_NCDESTROY:     return OnNcDestroy(edit, window);
    case WM_SETFONT:       return OnSetFont(edit, HFONT(wParam));
    case WM_PAINT:         PaintEdit(edit); return 0;
    case WM_SETCURSOR:     SetCursor(LoadCursorA(nullptr, IDC_IBEAM)); return 0;

    // Text, mask and prompt, as strings of the window's form
    case WM_SETTEXT:       return SetText(edit, lParam);
    case WM_GETTEXT:       return CopyOut(edit->text, wParam, lParam);
    case TEM_SETPROMPT:    return SetPrompt(edit, lParam);
    case TEM_GETPROMPT:    return CopyOut(edit->prompt, wParam, lParam);
    case TEM_SETMASK:      return SetMask(edit, lParam);
    case TEM_GETMASK:      return CopyOut(edit->mask, wParam, lParam);
    case TEM_GETEXITKEY:   return edit->exitKey;
    case TEM_SETMARGIN:    return edit->leftMargin = int(wParam);
    case TEM_SETTEXTCOLOR: return edit->textColor = COLORREF(lParam);
    case TEM_SETBKCOLOR:   return edit->backColor = COLORREF(lParam);

    // Focus and keys
    case WM_SETFOCUS:      return OnSetFocus(edit);
    case WM_KILLFOCUS:     return OnKillFocus(edit);
    case WM_GETDLGCODE:    return OnGetDlgCode(edit, wParam);
    case WM_KEYDOWN:       return OnKeyDown(edit, wParam, lParam);
    case WM_CHAR:          return OnChar(edit, wParam);

    // Mouse
    case WM_MOUSEMOVE:     return OnMouseMove(edit, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(edit, HWND(lParam));
    case WM_LBUTTONDOWN:   return OnLeftButtonDown(edit);
    case WM_LBUTTONUP:     return OnLeftButtonUp(edit);
    case WM_MOUSEACTIVATE: return OnMouseActivate(edit);
    case WM_GETOBJECT:     return OnGetObject(edit, wParam, lParam);
    }
    return EditForm<Char>::Default(window, message, wParam, lParam);
}

template <typename Char>
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditRecord<Char>* edit = LookUpEdit<Char>(window);
    if (!edit) {
        return message == WM_NCCREATE ? OnNcCreate<Char>(window)
                                      : EditForm<Char>::Default(window, message, wParam, lParam);
    }
    RunningHandler<EditRecord<Char>> running(edit);
    return RouteMessage(edit, window, message, wParam, lParam);
}

}  // namespace

void SetEditObjectAnswer(EditObjectAnswer answer)
{
    answerObject = answer;
}

LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return EditProc<char>(window, message, wParam, lParam);
}

LRESULT CALLBACK WideEditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return EditProc<char32_t>(window, message, wParam, lParam);
}
