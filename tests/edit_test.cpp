// The VOR_Edit control: its messages, keys, focus, mouse, painting and the
// clipboard, driven the way an application and a user drive it.
#include "edit_fixture.h"
#include "import_hook.h"
#include "message_box.h"
#include "pixels.h"

#include <cstring>

namespace {

// If the edit refuses to copy, the buffer keeps its initial zero and the result is an empty
// string.
std::string Prompt(HWND edit)
{
    char prompt[EditTextSize] = "";
    SendMessageA(edit, TEM_GETPROMPT, sizeof prompt, LPARAM(prompt));
    return prompt;
}

std::string Mask(HWND edit)
{
    char mask[EditTextSize] = "";
    SendMessageA(edit, TEM_GETMASK, sizeof mask, LPARAM(mask));
    return mask;
}

// The block includes the terminating zero. After SetClipboardData succeeds the clipboard owns the
// block, so it is not freed here.
void SetClipboardText(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Raw bytes in the clipboard's text slot, without a terminating zero.
void SetClipboardBytes(const std::string& bytes)
{
    // Sized for the bytes alone, so a reader has to find the end from the size of the block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

std::string ClipboardText()
{
    std::string text = "<none>";
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // The handle stays the clipboard's property, so the characters are copied out before it is
        // unlocked and the clipboard closed.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Sends each character straight to the window procedure, so the result is there on return without
// pumping. The cast keeps bytes above 0x7F from being sign-extended into a huge WPARAM.
void Type(HWND edit, const char* characters)
{
    for (const char* c = characters; *c; ++c)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
}

// Each coordinate is cut to 16 bits, so a negative x such as -5 travels as 0xFFFB.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

}  // namespace

TEST_F(EditTest, NewEditHasItsDefaults)
{
    // Created directly because MakeEdit sends WM_SETFONT, which would hide the defaults for a
    // missing font.
    HWND edit = CreateWindowExA(0, TQ3220_EDIT_CLASS, "", WS_CHILD | TES_WANTTAB, 0, 0, 100, 20, host->window(),
                                HMENU(77), GetModuleHandleA(nullptr), nullptr);
    EditState* state = Edit(edit);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->window, edit);
    EXPECT_EQ(state->controlId, 77);
    EXPECT_EQ(state->font, nullptr);
    EXPECT_EQ(state->fontHeight, MeasureFont(nullptr).tmHeight);
    EXPECT_EQ(state->avgCharWidth, MeasureFont(nullptr).tmAveCharWidth);
    EXPECT_EQ(state->maxLength, 10);
    EXPECT_EQ(state->leftMargin, 1);
    EXPECT_EQ(state->selStart, 0);
    EXPECT_EQ(state->hasPrompt, 0);
    EXPECT_EQ(state->wantTab, 1);
    EXPECT_EQ(state->wantReturn, 0);
    EXPECT_EQ(state->textColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(state->backColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Mask(edit), "aaaaaaaaaa");
    EXPECT_EQ(Prompt(edit), "");

    // Eleven characters go into a mask of ten positions; the "k" is dropped.
    Type(edit, "abcdefghijk");
    EXPECT_EQ(Text(edit), "abcdefghij");
    // The answer depends on the key asked about: Tab is claimed because of TES_WANTTAB, while
    // Return is left to the dialog.
    EXPECT_EQ(Send(edit, WM_GETDLGCODE, VK_TAB), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
    EXPECT_EQ(Send(edit, WM_GETDLGCODE, VK_RETURN), DLGC_WANTARROWS);
    EXPECT_EQ(Send(edit, WM_GETDLGCODE, 'A'), DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, DestructionFreesTheRecord)
{
    // The spy has to exist before the edit does, or it would miss the allocation. One block serves
    // the whole life of the edit; typing adds none.
    GlobalAllocSpy spy;
    HWND edit = MakeEdit();
    Type(edit, "abc");
    DestroyWindow(edit);
    EXPECT_EQ(spy.allocations, 1);
    EXPECT_EQ(spy.frees, 1);
}

TEST_F(EditTest, SetTextCutsToTheMaskAndLeavesTheCallersString)
{
    HWND edit = MakeEdit();
    // The call gets a copy of the string, so that comparing it with the original shows whether the
    // edit cut the text in the caller's memory.
    const char original[] = "abcdefghijkl";
    char given[sizeof original];
    memcpy(given, original, sizeof original);
    ClearLog();
    EXPECT_EQ(Send(edit, WM_SETTEXT, 0, LPARAM(given)), 1);
    EXPECT_EQ(Text(edit), "abcdefghij");
    EXPECT_EQ(Edit(edit)->caret, 10);
    EXPECT_STREQ(given, original);
    EXPECT_EQ(Send(edit, WM_SETTEXT, 0, 0), 1);  // null counts as empty
    EXPECT_EQ(Text(edit), "");
    EXPECT_TRUE(host->log.empty()) << "no change report for a text set by the application";
}

TEST_F(EditTest, GetTextCopiesOnlyIntoABufferLargerThanTheText)
{
    HWND edit = MakeEdit();
    Send(edit, WM_SETTEXT, 0, LPARAM("abcd"));
    char buffer[8];
    memset(buffer, '#', sizeof buffer);
    // Four characters need five bytes, so a size of 4 copies nothing at all, not even a shortened
    // text. The answer is 1 for success, not the length.
    EXPECT_EQ(Send(edit, WM_GETTEXT, 4, LPARAM(buffer)), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(Send(edit, WM_GETTEXT, 5, LPARAM(buffer)), 1);
    EXPECT_STREQ(buffer, "abcd");
    // The copy ends with the zero at index 4 and does not fill the rest of the buffer.
    EXPECT_EQ(buffer[5], '#');
    EXPECT_EQ(Send(edit, WM_GETTEXT, WPARAM(-1), LPARAM(buffer)), 1);  // the size is unsigned
    EXPECT_EQ(Send(edit, WM_GETTEXT, 100, 0), 0);
}

TEST_F(EditTest, MaskAndPromptAreRefusedBeyond256Characters)
{
    HWND edit = MakeEdit();
    std::string longest(256, 'n'), tooLong(257, 'n');
    // A refused string leaves the earlier mask or prompt in force.
    EXPECT_EQ(Send(edit, TEM_SETMASK, 0, LPARAM(tooLong.c_str())), 0);
    EXPECT_EQ(Mask(edit), "aaaaaaaaaa");
    EXPECT_EQ(Send(edit, TEM_SETPROMPT, 0, LPARAM(tooLong.c_str())), 0);
    EXPECT_EQ(Edit(edit)->hasPrompt, 0);

    EXPECT_EQ(Send(edit, TEM_SETMASK, 0, LPARAM(longest.c_str())), 1);
    EXPECT_EQ(Edit(edit)->maxLength, 256);
    EXPECT_EQ(Send(edit, TEM_SETPROMPT, 0, LPARAM(longest.c_str())), 1);
    EXPECT_EQ(Edit(edit)->hasPrompt, 1);

    std::vector<char> buffer(300, '#');
    // 256 characters need 257 bytes with the zero, so the first call is refused and the second
    // succeeds.
    EXPECT_EQ(Send(edit, TEM_GETMASK, 256, LPARAM(buffer.data())), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(Send(edit, TEM_GETPROMPT, 257, LPARAM(buffer.data())), 1);
    EXPECT_EQ(std::string(buffer.data()), longest);
}

TEST_F(EditTest, NewMaskRetypesTheText)
{
    HWND edit = MakeEdit();
    Send(edit, WM_SETTEXT, 0, LPARAM("1234ab"));
    // The old text runs through the new mask: 1 and 2 fill the first positions, the mask supplies
    // the slash, 3 and 4 follow, and "ab" finds no room.
    EXPECT_EQ(Send(edit, TEM_SETMASK, 0, LPARAM("nn/nn")), 1);
    EXPECT_EQ(Text(edit), "12/34");
    EXPECT_EQ(Edit(edit)->caret, 5);
    EXPECT_EQ(Edit(edit)->maxLength, 5);
    // Nothing in "12/34" is accepted by this mask, so the text ends up empty and the caret at 0.
    Send(edit, TEM_SETMASK, 0, LPARAM("LL"));
    EXPECT_EQ(Text(edit), "");
    EXPECT_EQ(Edit(edit)->caret, 0);
    Send(edit, TEM_SETMASK, 0, 0);  // null: an edit that takes nothing
    Type(edit, "abc");
    EXPECT_EQ(Text(edit), "");
}

TEST_F(EditTest, SettersAnswerTheStoredValueAndDoNotRepaint)
{
    HWND edit = MakeEdit();
    // Handles the paint still pending from creation; otherwise the check of the update region
    // could not tell whether a setter had invalidated the window.
    Pump();
    EXPECT_EQ(Send(edit, TEM_SETMARGIN, 7), 7);
    EXPECT_EQ(Send(edit, TEM_SETTEXTCOLOR, 0, RGB(200, 0, 0)), LRESULT(RGB(200, 0, 0)));
    EXPECT_EQ(Send(edit, TEM_SETBKCOLOR, 0, RGB(0, 0, 90)), LRESULT(RGB(0, 0, 90)));
    EXPECT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
    EXPECT_EQ(Edit(edit)->leftMargin, 7);
}

// Exit keys are only recorded and reported: text, caret and selection stay.
struct ExitKeyCase {
    WORD key;
    bool shift;
    // 0 stands for a key that is not an exit key: no report is sent and TEM_GETEXITKEY answers 0.
    int code;
};

class ExitKeys : public EditTest, public testing::WithParamInterface<ExitKeyCase> {};

TEST_P(ExitKeys, AreRecordedAndReported)
{
    const ExitKeyCase& c = GetParam();
    HWND edit = MakeEdit();
    Send(edit, WM_SETTEXT, 0, LPARAM("abc"));
    // Written straight into the record. With the caret in the middle, a key that moved it in
    // either direction would show.
    Edit(edit)->caret = 1;
    ClearLog();
    {
        // Shift is held only inside this block, so it is up again before the checks.
        HeldKeys shift(c.shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
        ASSERT_TRUE(shift.stable());
        Send(edit, WM_KEYDOWN, c.key);
    }
    if (c.code) {
        ASSERT_EQ(Codes(), std::vector<int>{TEN_EXITKEY});
        EXPECT_EQ(host->log[0].id, 5);
        EXPECT_EQ(host->log[0].window, edit);
    } else {
        EXPECT_TRUE(host->log.empty());
    }
    EXPECT_EQ(Send(edit, TEM_GETEXITKEY), c.code);
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Edit(edit)->caret, 1);
}

// Tab is the one key listed both ways, because Shift turns it into a different code. F10 and the
// two keys after it are not exit keys.
INSTANTIATE_TEST_SUITE_P(Keys, ExitKeys, testing::Values(
    ExitKeyCase{VK_RETURN, false, TEK_RETURN}, ExitKeyCase{VK_TAB, false, TEK_TAB},
    ExitKeyCase{VK_TAB, true, TEK_BACKTAB}, ExitKeyCase{VK_UP, false, TEK_UP},
    ExitKeyCase{VK_DOWN, false, TEK_DOWN}, ExitKeyCase{VK_PRIOR, false, TEK_PAGEUP},
    ExitKeyCase{VK_NEXT, false, TEK_PAGEDOWN}, ExitKeyCase{VK_ESCAPE, false, TEK_ESCAPE},
    ExitKeyCase{VK_F1, false, TEK_F1}, ExitKeyCase{VK_F9, false, TEK_F9},
    ExitKeyCase{VK_F10, false, 0}, ExitKeyCase{VK_F11, false, 0}, ExitKeyCase{VK_F12, false, 0}));

// The caret keys, with Shift really held where the case asks for it.
struct CaretKeyCase {
    const char* name;
    int caret;
    int selStart, selEnd;  // selStart -1: no selection before
    std::vector<WORD> keys;
    bool shift;
    int expectedCaret, expectedStart, expectedEnd, expectedAnchor;
    // The expected end and anchor are compared only when this is 1; without a selection just the
    // start counts, and it must be -1.
    int expectedActive;
};

class CaretKeys : public EditTest, public testing::WithParamInterface<CaretKeyCase> {};

TEST_P(CaretKeys, MoveTheCaretAndTheSelection)
{
    const CaretKeyCase& c = GetParam();
    HWND edit = MakeEdit();
    SetFocus(edit);
    Send(edit, WM_SETTEXT, 0, LPARAM("abcd"));
    EditState* state = Edit(edit);
    state->caret = c.caret;
    // The anchor is placed at the start, as if the selection had been made from left to right.
    if (c.selStart >= 0) {
        state->selStart = state->selAnchor = c.selStart;
        state->selEnd = c.selEnd;
        state->selActive = 1;
    }
    // Painting before the first key and after each one lets the next key start from what a paint
    // leaves in the record, such as paintedCaret.
    Send(edit, WM_PAINT);
    HeldKeys shift(c.shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
    ASSERT_TRUE(shift.stable());
    for (WORD key : c.keys) {
        Send(edit, WM_KEYDOWN, key);
        Send(edit, WM_PAINT);
    }
    EXPECT_EQ(state->caret, c.expectedCaret);
    EXPECT_EQ(state->selActive, c.expectedActive);
    EXPECT_EQ(state->selStart, c.expectedStart);
    if (c.expectedActive) {
        EXPECT_EQ(state->selEnd, c.expectedEnd);
        EXPECT_EQ(state->selAnchor, c.expectedAnchor);
    }
}

// Shift+Left from caret 4 with 2..4 selected and the anchor at 2 gives caret 3 and selection 2..3.
// Without a selection the caret's old place becomes the anchor, so two steps from 4 select 2..4.
// Left at 0 cannot move, and so does not drop the selection either.
INSTANTIATE_TEST_SUITE_P(Cases, CaretKeys, testing::Values(
    CaretKeyCase{"ShiftLeftTwice", 4, -1, 0, {VK_LEFT, VK_LEFT}, true, 2, 2, 4, 4, 1},
    CaretKeyCase{"ShiftHome", 3, -1, 0, {VK_HOME}, true, 0, 0, 3, 3, 1},
    CaretKeyCase{"LeftAtZeroKeepsTheSelection", 0, 0, 2, {VK_LEFT}, false, 0, 0, 2, 0, 1},
    CaretKeyCase{"RightDropsTheSelection", 1, 1, 3, {VK_RIGHT}, false, 2, -1, 0, 0, 0},
    CaretKeyCase{"EndAtTheEnd", 4, -1, 0, {VK_END}, false, 4, -1, 0, 0, 0},
    CaretKeyCase{"ShiftLeftShrinksTowardTheAnchor", 4, 2, 4, {VK_LEFT}, true, 3, 2, 3, 2, 1}));

TEST_F(EditTest, UserTypingReportsEachChangeAndFocusInOrder)
{
    HWND edit = MakeEdit();
    Send(edit, TEM_SETMASK, 0, LPARAM("nn/nn"));
    // A second control that can take the focus, so that the edit loses it to another window.
    HWND other = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 300, 10, 50, 20, host->window(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ClearLog();
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    // The digits 1, 2 and 3 report one change each and the later Backspace a fourth. That key also
    // takes the caret from 4 back to 3. This is keyboard input, so the test pumps messages until
    // the text arrives.
    TypeText("12a3");
    ASSERT_TRUE(PumpUntil([&] { return Text(edit) == "12/3"; })) << Text(edit);
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return Text(edit) == "12/"; })) << Text(edit);
    SetFocus(other);
    // "a" only placed the slash: no change report for it.
    EXPECT_EQ(Codes(), (std::vector<int>{TEN_SETFOCUS, TEN_CHANGE, TEN_CHANGE, TEN_CHANGE, TEN_CHANGE,
                                         TEN_KILLFOCUS}));
    for (const Notification& n : host->log) {
        EXPECT_EQ(n.id, 5);
        EXPECT_EQ(n.window, edit);
    }
    EXPECT_EQ(Edit(edit)->caret, 3) << "the caret stays where it was";
}

TEST_F(EditTest, SelectOnFocusSelectsAllAndTypingReplacesIt)
{
    HWND edit = MakeEdit(TES_SELECTONFOCUS);
    Send(edit, WM_SETTEXT, 0, LPARAM("abc"));
    // Starting the caret at 1 shows that gaining the focus moves it to the end of the text.
    Edit(edit)->caret = 1;
    // The check runs inside the report, because the order matters: a parent that is told of the
    // focus must already find the text selected.
    host->onNotify = [&](CellRecord&, int code, HWND) {
        if (code == TEN_SETFOCUS) {
            EXPECT_EQ(Edit(edit)->selActive, 1) << "selected before the report";
        }
    };
    SetFocus(edit);
    EditState* state = Edit(edit);
    EXPECT_EQ(state->selStart, 0);
    EXPECT_EQ(state->selEnd, 3);
    EXPECT_EQ(state->caret, 3);
    TypeText("x");
    ASSERT_TRUE(PumpUntil([&] { return Text(edit) == "x"; })) << Text(edit);

    host->onNotify = [&](CellRecord&, int code, HWND) {
        if (code == TEN_KILLFOCUS) {
            EXPECT_EQ(Edit(edit)->selActive, 0) << "cleared before the report";
        }
    };
    SetFocus(edit);
    SetFocus(nullptr);
    EXPECT_EQ(Edit(edit)->selStart, -1);
}

class EditClipboard : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        edit = MakeEdit();
        SetFocus(edit);
        Send(edit, TEM_SETMASK, 0, LPARAM("nn/nn"));
        Send(edit, TEM_SETPROMPT, 0, LPARAM("__/__"));
        strcpy(Edit(edit)->text, "1 /3");  // as left by a deletion: typed text loses its blanks
    }
    // Sets the record as a selection from left to right would: anchor at the start, caret at the
    // end.
    void Select(int start, int end)
    {
        EditState* state = Edit(edit);
        state->selStart = state->selAnchor = start;
        state->selEnd = state->caret = end;
        state->selActive = 1;
    }
    // A key pressed by the user while the modifiers are held.
    void Chord(std::vector<WORD> modifiers, WORD key)
    {
        // The modifiers stay down until this function returns, so the pumping below handles the
        // key while they are still held. A failed ASSERT leaves only this function, not the
        // calling test.
        HeldKeys held(std::move(modifiers));
        ASSERT_TRUE(held.stable());
        PressKey(key);
        PumpFor(150);
    }
    HWND edit = nullptr;
};

TEST_F(EditClipboard, CtrlInsertCopiesTheSelectionWithThePrompt)
{
    // A known text beforehand makes an unwanted copy visible.
    SetClipboardText("before");
    Chord({VK_CONTROL}, VK_INSERT);
    EXPECT_EQ(ClipboardText(), "before") << "nothing selected, nothing copied";
    // The blank at position 1 is copied as the prompt's character there, giving "1_/3", while the
    // stored text keeps its blank.
    Select(0, 4);
    Chord({VK_CONTROL}, VK_INSERT);
    EXPECT_EQ(ClipboardText(), "1_/3");
    EXPECT_EQ(Text(edit), "1 /3");
}

TEST_F(EditClipboard, ShiftDeleteCutsAndShiftInsertPastes)
{
    // Cutting under this mask leaves blanks instead of closing the gap, so the slash and the 3
    // keep their positions. The caret goes to the start of the cut.
    Select(0, 2);
    Chord({VK_SHIFT}, VK_DELETE);
    EXPECT_EQ(ClipboardText(), "1_");
    EXPECT_EQ(Text(edit), "  /3");
    EXPECT_EQ(Edit(edit)->caret, 0);

    Send(edit, WM_SETTEXT, 0, LPARAM(""));
    // The "x" does not fit the mask and the slash stands in its place. The whole paste counts as
    // one change, not one per character.
    SetClipboardText("98x76");
    ClearLog();
    Chord({VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(Text(edit), "98/76");
    EXPECT_EQ(Codes(), std::vector<int>{TEN_CHANGE});
    EXPECT_EQ(ClipboardText(), "98x76") << "the clipboard itself is not changed";
}

TEST_F(EditClipboard, CtrlShiftInsertPastesTheSelectionOverItself)
{
    Send(edit, TEM_SETMASK, 0, LPARAM("aaaaaaaaaa"));
    Send(edit, WM_SETTEXT, 0, LPARAM("abcdef"));
    Select(1, 4);
    // Both actions run on one key press, the copy first: "bcd" reaches the clipboard and then
    // replaces the selection it came from, so the text looks the same.
    Chord({VK_CONTROL, VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(ClipboardText(), "bcd");
    EXPECT_EQ(Text(edit), "abcdef");
}

TEST_F(EditClipboard, PastesOnlyWhatFitsOfLongOrBinaryClipboards)
{
    Send(edit, WM_SETTEXT, 0, LPARAM(""));
    Send(edit, TEM_SETMASK, 0, LPARAM(std::string(200, 'a').c_str()));
    SetClipboardText(std::string(10000, 'z'));
    // This character value makes the edit paste directly, without a real key press. A single paste
    // brings in at most 99 characters, although the mask has room for 200.
    Send(edit, WM_CHAR, WPARAM(-45));
    EXPECT_EQ(Text(edit), std::string(99, 'z'));

    Send(edit, WM_SETTEXT, 0, LPARAM(""));
    // The literal is split because "a" and "b" are hex digits and would otherwise be read as part
    // of the \x7F escape. The four bytes before them are not accepted by the mask.
    SetClipboardText("\x01\xFF\x80\x7F" "ab");
    Send(edit, WM_CHAR, WPARAM(-45));
    EXPECT_EQ(Text(edit), "ab");

    Send(edit, WM_SETTEXT, 0, LPARAM(""));
    SetClipboardBytes(std::string(300, 'q'));  // no terminating zero
    Send(edit, WM_CHAR, WPARAM(-45));
    EXPECT_EQ(Text(edit), std::string(99, 'q'));

    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    // Here the remaining text closes up after the removal, going from 99 characters to 98.
    Select(0, 1);
    Send(edit, WM_CHAR, WPARAM(-45));  // no text: the selection still goes
    EXPECT_EQ(Text(edit), std::string(98, 'q'));
}

// The pointer's x at the last move places the caret; a press starts an
// empty selection that moves extend.
class EditMouse : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        edit = MakeEdit();
        Send(edit, WM_SETTEXT, 0, LPARAM("abcdef"));
        SetFocus(edit);
        // After() adds one pixel to this margin and the measured text, so that the point lies just
        // inside the next character and not on the boundary.
        margin = Edit(edit)->leftMargin;
    }
    // x just right of the first n characters.
    int After(int n) const { return margin + Width("abcdef", n) + 1; }
    HWND edit = nullptr;
    int margin = 0;
};

TEST_F(EditMouse, ClickPlacesTheCaretAndLeavesNoSelection)
{
    MovePointer(edit, After(2), 5);
    // The press takes its place from the last move, so that move has to be handled before the
    // button goes down.
    PumpFor(50);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    // Waits for the release as well as for the caret, because the empty selection from the press
    // is dropped only when the click is complete.
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == nullptr && Edit(edit)->caret == 2; }));
    PumpFor(50);
    EXPECT_EQ(Edit(edit)->selActive, 0);
    EXPECT_EQ(Edit(edit)->selStart, -1);
    // The caret is drawn on the character boundary, one pixel left of the point clicked.
    EXPECT_EQ(CaretPos().x, margin + Width("ab"));

    MovePointer(edit, 190, 5);  // right of the text: the end
    PumpFor(50);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Edit(edit)->caret == 6; }));
}

TEST_F(EditMouse, DragSelectsFromThePress)
{
    MovePointer(edit, After(1), 5);
    PumpFor(50);
    {
        HeldLeftButton button;
        // The edit must hold the mouse before the pointer moves on; an earlier move would count as
        // hovering and shift the start of the selection.
        ASSERT_TRUE(PumpUntil([&] { return GetCapture() == edit; }));
        MovePointer(edit, After(4), 5);
        ASSERT_TRUE(PumpUntil([&] { return Edit(edit)->caret == 4; }));
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
    }
    EditState* state = Edit(edit);
    EXPECT_EQ(state->selActive, 1);
    EXPECT_EQ(state->selStart, 1);
    EXPECT_EQ(state->selEnd, 4);
    // Shift+Left after a mouse selection extends from the press.
    HeldKeys shift({VK_SHIFT});
    // The press at 1 acts as the anchor, so one step left from caret 4 shrinks the selection to
    // 1..3.
    ASSERT_TRUE(shift.stable());
    Send(edit, WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(state->selStart, 1);
    EXPECT_EQ(state->selEnd, 3);
}

TEST_F(EditMouse, AnotherWindowTakingTheMouseEndsTheSelectionWhereItWas)
{
    // The messages are sent directly, so no real button is down and the test alone decides when
    // the mouse is taken away.
    Send(edit, WM_MOUSEMOVE, 0, At(After(1), 3));
    Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(After(1), 3));
    Send(edit, WM_MOUSEMOVE, MK_LBUTTON, At(After(3), 3));
    ASSERT_EQ(Edit(edit)->caret, 3);
    // Taking the capture ends the drag without any WM_LBUTTONUP. The move to position 5 that
    // follows must therefore change neither caret nor selection.
    SetCapture(host->window());  // a menu or dialog of the application takes the mouse
    ReleaseCapture();
    Send(edit, WM_MOUSEMOVE, 0, At(After(5), 3));  // hovering only
    EditState* state = Edit(edit);
    EXPECT_EQ(state->caret, 3);
    EXPECT_EQ(state->selActive, 1);
    EXPECT_EQ(state->selStart, 1);
    EXPECT_EQ(state->selEnd, 3);
}

TEST_F(EditMouse, NegativeXCountsAsZero)
{
    // The x must be read as a signed 16-bit value. Taken as unsigned, -5 would be 65531, far right
    // of the text, and the caret would land at 6.
    Send(edit, WM_MOUSEMOVE, 0, At(-5, 3));
    Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 3));  // the press's own x is not used
    EXPECT_EQ(Edit(edit)->caret, 0);
    Send(edit, WM_LBUTTONUP, 0, At(0, 3));
}

TEST_F(EditMouse, ClickIntoAnUnfocusedEditFocusesIt)
{
    // Without the focus the same click has two jobs: it focuses the edit and still places the
    // caret under the pointer.
    SetFocus(nullptr);
    MovePointer(edit, After(3), 5);
    PumpFor(50);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == edit && GetCapture() == nullptr; }));
    EXPECT_EQ(Edit(edit)->caret, 3);
    EXPECT_EQ(Edit(edit)->selActive, 0);
}

namespace {

// Gets the metrics from GetTextMetricsA and zeroes the average width alone, so the other values
// stay real.
BOOL WINAPI NoAverageWidth(HDC dc, TEXTMETRICA* metrics)
{
    BOOL result = GetTextMetricsA(dc, metrics);
    metrics->tmAveCharWidth = 0;
    return result;
}

}  // namespace

TEST_F(EditMouse, HitTestWithoutFontMetricsShowsItsMessageBox)
{
    {
        // The hook is needed only while WM_SETFONT measures the font. The zero width stays in the
        // record after the hook is gone and meets the hit test below.
        ImportHook hook("gdi32.dll", "GetTextMetricsA", reinterpret_cast<void*>(NoAverageWidth));
        ASSERT_TRUE(hook.installed());
        Send(edit, WM_SETFONT, WPARAM(font));
    }
    ASSERT_EQ(Edit(edit)->avgCharWidth, 0);
    // Started before the mouse messages because SendMessage does not return while a message box is
    // open; something else has to close it.
    MessageBoxWatcher watcher("Msg");
    Send(edit, WM_MOUSEMOVE, 0, At(After(3), 3));
    Send(edit, WM_LBUTTONDOWN, MK_LBUTTON, At(After(3), 3));
    Send(edit, WM_LBUTTONUP, 0, At(After(3), 3));
    watcher.finish();
    // Move, press and release together show a single box, and the caret ends at 0 although the
    // point lies after the third character.
    EXPECT_EQ(watcher.closed(), 1);
    EXPECT_EQ(watcher.lastText(), "equal 0000");
    EXPECT_EQ(watcher.lastOwner(), nullptr);
    EXPECT_EQ(Edit(edit)->caret, 0);
}

// What the edit shows: characters from the margin on, the prompt gray in
// blank positions, the selection in the highlight colours.
class EditPainting : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        edit = MakeEdit();
        margin = Edit(edit)->leftMargin;
        GetClientRect(edit, &client);
    }
    // The columns of characters first to last-1 of the shown string.
    RECT Columns(const char* shown, int first, int last) const
    {
        // Both edges are measured as widths of the string from its start, which matches how the
        // text advances from the margin. The rectangle takes the full client height.
        return {margin + Width(shown, first), 0, margin + Width(shown, last), client.bottom};
    }
    HWND edit = nullptr;
    int margin = 0;
    RECT client = {};
};

TEST_F(EditPainting, ShowsThePromptGrayInBlankPositions)
{
    Send(edit, TEM_SETMASK, 0, LPARAM("nn/nn"));
    Send(edit, TEM_SETPROMPT, 0, LPARAM("__/__"));
    Send(edit, WM_SETTEXT, 0, LPARAM("1"));
    UpdateWindow(edit);
    Pixels pixels(edit);
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT), ink = GetSysColor(COLOR_WINDOWTEXT);
    // Only "1" has been entered, so positions 1 to 4 are still blank and all gray, the slash among
    // them.
    RECT digit = Columns("1_/__", 0, 1), prompt = Columns("1_/__", 1, 5);
    EXPECT_GT(pixels.CountColor(digit, ink), 0);
    EXPECT_EQ(pixels.CountColor(digit, gray), 0);
    EXPECT_GT(pixels.CountColor(prompt, gray), 0);
    EXPECT_EQ(pixels.CountColor(prompt, ink), 0);
    // Right of the last prompt character each pixel must have the window colour, so the paint has
    // to clear to the edge.
    RECT rest = {prompt.right, 0, client.right, client.bottom};
    EXPECT_EQ(pixels.CountColor(rest, GetSysColor(COLOR_WINDOW)), (rest.right - rest.left) * client.bottom);
}

TEST_F(EditPainting, HighlightsTheSelectionAndPlacesTheCaret)
{
    Send(edit, WM_SETTEXT, 0, LPARAM("abcdef"));
    SetFocus(edit);
    EditState* state = Edit(edit);
    // The record is set directly and then painted, so the test covers the drawing without
    // depending on keys or mouse.
    state->selStart = 2;
    state->selEnd = 4;
    state->selActive = 1;
    state->caret = 4;
    Send(edit, WM_PAINT);
    Pixels pixels(edit);
    RECT selected = Columns("abcdef", 2, 4), before = Columns("abcdef", 0, 2);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    int area = (selected.right - selected.left) * client.bottom;
    // The glyphs cover part of the highlighted area, so more than half of it is asked for and not
    // the exact area.
    EXPECT_GT(pixels.CountColor(selected, highlight), area / 2);
    EXPECT_GT(pixels.CountColor(selected, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
    EXPECT_EQ(pixels.CountColor(before, highlight), 0);
    EXPECT_EQ(CaretPos().x, margin + Width("abcd"));
    EXPECT_EQ(CaretPos().y, 1);
    // The paint notes in the record the caret position it has shown.
    EXPECT_EQ(state->paintedCaret, 4);
}

TEST_F(EditPainting, DrawsTheNextPaintInTheNewColoursAndFromTheNewMargin)
{
    Send(edit, WM_SETTEXT, 0, LPARAM("WWW"));
    UpdateWindow(edit);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    Send(edit, TEM_SETTEXTCOLOR, 0, red);
    Send(edit, TEM_SETBKCOLOR, 0, blue);
    Send(edit, TEM_SETMARGIN, 20);
    // The setters only store their values, so the window keeps its old pixels until it is
    // invalidated.
    EXPECT_EQ(Pixels(edit).CountColor(client, red), 0) << "no repaint yet";
    // FALSE asks for no background erase, so the blue margin checked below must come from the
    // paint itself.
    InvalidateRect(edit, nullptr, FALSE);
    UpdateWindow(edit);
    Pixels pixels(edit);
    RECT strip = {0, 0, 20, client.bottom};
    EXPECT_EQ(pixels.CountColor(strip, blue), 20 * client.bottom);
    RECT text = {20, 0, 20 + Width("WWW"), client.bottom};
    EXPECT_GT(pixels.CountColor(text, red), 0);
}

TEST_F(EditPainting, CutsAWideTextAtTheRightEdge)
{
    HWND narrow = MakeEdit(0, 30);
    Send(narrow, WM_SETTEXT, 0, LPARAM("WWWWWWWWWW"));
    SetFocus(narrow);
    // The edit does not scroll: the caret is placed after the full width of the ten characters,
    // beyond the right edge of the 30-pixel window.
    Send(narrow, WM_KEYDOWN, VK_END);
    UpdateWindow(narrow);
    EXPECT_EQ(Edit(narrow)->caret, 10);
    EXPECT_GT(CaretPos().x, 30);
    EXPECT_EQ(Edit(narrow)->leftMargin + Width("WWWWWWWWWW"), CaretPos().x);
}

// A parent may destroy the edit while it hears about it.
class DestroyedInReport : public EditTest, public testing::WithParamInterface<int> {};

// Each case destroys the edit during one kind of report. The handler that sent the report must
// then return without touching the freed record, and the report must not come twice.
TEST_P(DestroyedInReport, EndsTheHandlerQuietly)
{
    // Selecting on focus gives the focus handler extra work around its report, so that path is
    // covered as well.
    HWND edit = MakeEdit(TES_SELECTONFOCUS);
    Send(edit, WM_SETTEXT, 0, LPARAM("ab"));
    int code = GetParam();
    host->onNotify = [&](CellRecord&, int sent, HWND) {
        if (sent == code)
            DestroyWindow(edit);
    };
    // These four steps trigger the four reports in turn. After the destruction the handle is
    // invalid, and the steps that remain have no effect on the edit.
    SetFocus(edit);
    Send(edit, WM_CHAR, 'x');
    Send(edit, WM_KEYDOWN, VK_RETURN);
    SetFocus(nullptr);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(Count(code), 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, DestroyedInReport, testing::Values(TEN_SETFOCUS, TEN_CHANGE, TEN_EXITKEY,
                                                                  TEN_KILLFOCUS));
