// The VOR_Edit window procedure: a single-line edit whose every change goes
// through the mask engine. It reports focus, changes and exit keys to its
// parent in WM_COMMAND and leaves what happens next to the parent.
#include "edit_control.h"

#include <cstring>

#include "tq3220.h"
#include "../frame/control_record.h"
#include "clipboard.h"
#include "edit_view.h"
#include "mask.h"

namespace {

const char DefaultMask[] = "aaaaaaaaaa";

// Shared by every edit window of the process: only one window can hold the
// mouse capture, so one drag flag suffices.
RecordLookup editLookup;
int lastMouseX;
int dragging;

EditObjectAnswer answerObject = nullptr;

EditState* LookUpEdit(HWND window)
{
    return static_cast<EditState*>(LookUpRecord(editLookup, window, EditAddressWord));
}

bool KeyDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

void Invalidate(EditState* edit, bool erase)
{
    InvalidateRect(edit->window, nullptr, erase);
}

// WM_COMMAND to the parent; false when the parent destroyed the edit.
bool Notify(EditState* edit, int code)
{
    WPARAM wParam = MAKEWPARAM(LOWORD(edit->controlId), LOWORD(code));
    SendMessageA(GetParent(edit->window), WM_COMMAND, wParam, LPARAM(edit->window));
    return !RecordDead(edit);
}

// Copies a string with its zero when the buffer is larger than the string.
LRESULT CopyOut(const char* source, WPARAM size, char* buffer)
{
    size_t length = strnlen(source, MaxEditText);
    if (!buffer || size_t(size) <= length)
        return 0;
    memcpy(buffer, source, length + 1);
    return 1;
}

// Stores a string of at most MaxEditText characters; false (nothing stored)
// for a longer one. A null string counts as empty.
bool StoreString(char* field, const char* value)
{
    if (!value)
        value = "";
    size_t length = strnlen(value, MaxEditText + 1);
    if (length > size_t(MaxEditText))
        return false;
    memmove(field, value, length);
    field[length] = '\0';
    return true;
}

LRESULT OnNcCreate(HWND window)
{
    auto* edit = AllocateRecord<EditState>(nullptr);
    if (!edit)
        return FALSE;
    edit->window = window;
    StoreInWindow(window, EditHandleWord, LifeOf(edit).block);
    StoreInWindow(window, EditAddressWord, edit);
    RememberRecord(editLookup, window, edit);
    return TRUE;
}

LRESULT OnSetFont(EditState* edit, HFONT font)
{
    edit->font = font;
    MeasureEditFont(edit);
    Invalidate(edit, false);
    return 0;
}

LRESULT OnCreate(EditState* edit, HWND window)
{
    LONG style = GetWindowLongA(window, GWL_STYLE);
    edit->window = window;
    edit->controlId = GetWindowLongA(window, GWL_ID);
    edit->maxLength = int(sizeof DefaultMask - 1);
    memcpy(edit->mask, DefaultMask, sizeof DefaultMask);
    edit->leftMargin = 1;
    edit->textColor = GetSysColor(COLOR_WINDOWTEXT);
    edit->backColor = GetSysColor(COLOR_WINDOW);
    edit->wantReturn = (style & TES_WANTRETURN) != 0;
    edit->wantTab = (style & TES_WANTTAB) != 0;
    OnSetFont(edit, nullptr);
    return 0;
}

LRESULT OnNcDestroy(EditState* edit, HWND window)
{
    StoreInWindow(window, EditHandleWord, nullptr);
    StoreInWindow(window, EditAddressWord, nullptr);
    ForgetRecord(editLookup, window);
    if (GetCapture() == window)
        dragging = 0;
    MarkRecordDead(edit);
    return 0;
}

LRESULT SetPrompt(EditState* edit, const char* prompt)
{
    if (!StoreString(edit->prompt, prompt))
        return 0;
    edit->hasPrompt = edit->prompt[0] != '\0';
    Invalidate(edit, true);
    return 1;
}

LRESULT SetMask(EditState* edit, const char* mask)
{
    if (!StoreString(edit->mask, mask))
        return 0;
    edit->maxLength = int(strlen(edit->mask));
    RebuildText(edit);
    if (edit->caret > EditTextLength(edit))
        edit->caret = EditTextLength(edit);
    Invalidate(edit, true);
    return 1;
}

LRESULT SetText(EditState* edit, const char* text)
{
    // The caller's string is only read, up to the mask's length.
    if (!text)
        text = "";
    size_t length = strnlen(text, size_t(edit->maxLength));
    memmove(edit->text, text, length);
    edit->text[length] = '\0';
    edit->caret = 0;
    RebuildText(edit);
    Invalidate(edit, true);
    return 1;
}

LRESULT OnSetFocus(EditState* edit)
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

LRESULT OnKillFocus(EditState* edit)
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

LRESULT OnGetDlgCode(EditState* edit, WPARAM key)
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
void UpdateSelection(EditState* edit, bool extend)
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

void MoveCaret(EditState* edit, int position)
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

void CopySelection(EditState* edit)
{
    char text[EditTextSize];
    BuildSelectionText(edit, text);
    PutTextOnClipboard(text);
}

LRESULT OnKeyDown(EditState* edit, WPARAM key, LPARAM details)
{
    if (int exitKey = ExitKeyCode(key)) {
        // What an exit key does is the parent's decision.
        edit->exitKey = exitKey;
        Notify(edit, TEN_EXITKEY);
        return 0;
    }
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
            SendMessageA(edit->window, WM_CHAR, WPARAM(PasteCode), 0);
        break;
    case VK_DELETE:
        SendMessageA(edit->window, WM_CHAR, WPARAM(DeleteCode), details);
        break;
    }
    return 0;
}

LRESULT OnChar(EditState* edit, int code)
{
    edit->changed = 0;
    char paste[MaxPasteText + 1] = "";
    if (code == PasteCode)
        ReadPasteText(paste);
    // Any report of Shift counts for the cut, not only a key held down now.
    bool shift = code == DeleteCode && GetAsyncKeyState(VK_SHIFT) != 0;
    char cut[EditTextSize];
    if (ApplyCharacter(edit, code, shift, paste, cut))
        PutTextOnClipboard(cut);
    Invalidate(edit, false);
    if (edit->changed)
        Notify(edit, TEN_CHANGE);
    return 0;
}

// The pointer's x: a negative x, whose low word reads above 32000, gives 0.
LRESULT OnMouseMove(EditState* edit, LPARAM lParam)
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
LRESULT OnLeftButtonDown(EditState* edit)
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
void EndMouseSelection(EditState* edit)
{
    dragging = 0;
    if (edit->selStart == edit->selEnd) {
        edit->selActive = 0;
        edit->selStart = -1;
    }
}

LRESULT OnLeftButtonUp(EditState* edit)
{
    EndMouseSelection(edit);
    ReleaseCapture();
    return 0;
}

// Another window took the mouse in the middle of a selection (a menu, a
// dialog, a switch to another application): the selection ends where it
// was, so a later move without the button no longer extends it.
LRESULT OnCaptureChanged(EditState* edit, HWND newCapture)
{
    if (dragging && newCapture != edit->window)
        EndMouseSelection(edit);
    return 0;
}

LRESULT OnMouseActivate(EditState* edit)
{
    HWND window = edit->window;
    edit->caret = EditHitTest(edit, lastMouseX);
    if (GetFocus() == window)
        return MA_ACTIVATE;
    SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
    if (!RecordDead(edit))
        SetFocus(window);
    return MA_ACTIVATEANDEAT;
}

LRESULT OnGetObject(EditState* edit, WPARAM wParam, LPARAM lParam)
{
    if (!answerObject)
        return DefWindowProcA(edit->window, WM_GETOBJECT, wParam, lParam);
    return answerObject(edit->window, wParam, lParam);
}

LRESULT RouteMessage(EditState* edit, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Window life
    case WM_CREATE:        return OnCreate(edit, window);
    case WM_NCDESTROY:     return OnNcDestroy(edit, window);
    case WM_SETFONT:       return OnSetFont(edit, HFONT(wParam));
    case WM_PAINT:         PaintEdit(edit); return 0;
    case WM_SETCURSOR:     SetCursor(LoadCursorA(nullptr, IDC_IBEAM)); return 0;

    // Text, mask and prompt
    case WM_SETTEXT:       return SetText(edit, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:       return CopyOut(edit->text, wParam, reinterpret_cast<char*>(lParam));
    case TEM_SETPROMPT:    return SetPrompt(edit, reinterpret_cast<const char*>(lParam));
    case TEM_GETPROMPT:    return CopyOut(edit->prompt, wParam, reinterpret_cast<char*>(lParam));
    case TEM_SETMASK:      return SetMask(edit, reinterpret_cast<const char*>(lParam));
    case TEM_GETMASK:      return CopyOut(edit->mask, wParam, reinterpret_cast<char*>(lParam));
    case TEM_GETEXITKEY:   return edit->exitKey;
    case TEM_SETMARGIN:    return edit->leftMargin = int(wParam);
    case TEM_SETTEXTCOLOR: return edit->textColor = COLORREF(lParam);
    case TEM_SETBKCOLOR:   return edit->backColor = COLORREF(lParam);

    // Focus and keys
    case WM_SETFOCUS:      return OnSetFocus(edit);
    case WM_KILLFOCUS:     return OnKillFocus(edit);
    case WM_GETDLGCODE:    return OnGetDlgCode(edit, wParam);
    case WM_KEYDOWN:       return OnKeyDown(edit, wParam, lParam);
    case WM_CHAR:          return OnChar(edit, int(wParam));

    // Mouse
    case WM_MOUSEMOVE:     return OnMouseMove(edit, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(edit, HWND(lParam));
    case WM_LBUTTONDOWN:   return OnLeftButtonDown(edit);
    case WM_LBUTTONUP:     return OnLeftButtonUp(edit);
    case WM_MOUSEACTIVATE: return OnMouseActivate(edit);
    case WM_GETOBJECT:     return OnGetObject(edit, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void SetEditObjectAnswer(EditObjectAnswer answer)
{
    answerObject = answer;
}

LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* edit = LookUpEdit(window);
    if (!edit)
        return message == WM_NCCREATE ? OnNcCreate(window) : DefWindowProcA(window, message, wParam, lParam);
    RunningHandler<EditState> running(edit);
    return RouteMessage(edit, window, message, wParam, lParam);
}
