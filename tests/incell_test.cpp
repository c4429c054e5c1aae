// In-cell editing: starting, moving and ending an edit over a table's cell,
// the notifications the parent hears, replacement edit classes, and parents
// that act on the table from inside those notifications.
#include "edit_fixture.h"
#include "message_box.h"
#include "pixels.h"
#include "snapshot.h"

#include <cstring>

namespace {

// Gives the edit's place in the table's client coordinates, the same system CellRect answers in,
// so the two can be compared edge by edge. An edit that has been parked with no width comes back
// with left equal to right.
RECT EditPlace(HWND table)
{
    HWND edit = HWND(SendMessageA(table, TBM_GETEDITWINDOW, 0, 0));
    RECT place;
    GetWindowRect(edit, &place);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen
    // coordinates in one call.
    MapWindowPoints(nullptr, table, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

CellGeometry CellRect(HWND table, int column, int row)
{
    // Column comes before row here, as in the arguments of TB_StartEditEx. The remaining fields
    // start at zero, and the message fills them in through the pointer.
    CellGeometry cell = {column, row};
    SendMessageA(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
    return cell;
}

// The start's own request for the cell's text: no device context, unlike
// the requests of painting.
bool IsTextRequest(const Notification& n)
{
    return n.code == TBN_GETCELL && n.record.hdc == nullptr;
}

// The text a notification handed over, as the parent saw it then: the log
// keeps a copy of the record's own buffer.
std::string HandedText(const Notification& n)
{
    // The logged record is a copy, but its text pointer still holds the address used during the
    // notification. If that is the table's own buffer, later edits may have overwritten it, so the
    // copied buffer is read instead. A destroyed table answers the message with 0, and then the
    // copy is used as well, which lets this work after DestroyWindow.
    CellRecord* shared = reinterpret_cast<CellRecord*>(SendMessageA(n.window, TBM_GETCELLRECORD, 0, 0));
    if (!shared || n.record.text == shared->textBuffer)
        return n.record.textBuffer;
    // The pointer led to memory of the parent. Only the address was logged, so this reads what is
    // there now, not what was there at the time of the notification.
    return n.record.text;
}

}  // namespace

// Gives each test a table of 20 rows and 5 columns with an empty log, so counts and log positions
// start from the test's own actions.
class InCell : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        table = MakeTable({.rows = 20, .columns = 5, .font = font});
        edit = HWND(Send(table, TBM_GETEDITWINDOW));
        rowHeight = int(Send(table, TBM_GETROWHEIGHT));
        ClearLog();
    }
    // Asks the table for its edit each time instead of using the member, because TB_SetEditClass
    // destroys the edit whose handle SetUp stored.
    std::string EditText() const { return Text(HWND(Send(table, TBM_GETEDITWINDOW))); }
    std::vector<Notification> TextRequests() const
    {
        std::vector<Notification> found;
        for (const Notification& n : host->log)
            if (IsTextRequest(n))
                found.push_back(n);
        return found;
    }
    // Codes of the editing notifications only, in order.
    std::vector<int> EditReports() const
    {
        // The codes are picked by numeric range, so this depends on TBN_EDITKEY and TBN_EDITSTART
        // enclosing editing codes only. A new code numbered between them would show up in the
        // expected sequences.
        std::vector<int> codes;
        for (const Notification& n : host->log)
            if (n.code >= TBN_EDITKEY && n.code <= TBN_EDITSTART)
                codes.push_back(n.code);
        return codes;
    }
    HWND table = nullptr, edit = nullptr;
    int rowHeight = 0;
};

TEST_F(InCell, StartOnACellMakesItCurrentAndPlacesTheEditOverIt)
{
    // An empty text makes the start ask the parent for the cell's own text. The last two arguments
    // are column 3 and row 5, hence the answer "R5C3" below.
    EXPECT_EQ(TB_StartEditEx(table, "", "aaaaaaaaaa", "", 0, 3, 5), 1);
    EXPECT_EQ(Send(table, TBM_GETCURCOL), 3);
    EXPECT_EQ(Send(table, TBM_GETCURROW), 5);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsWindowVisible(edit));
    CellGeometry cell = CellRect(table, 3, 5);
    RECT place = EditPlace(table);
    EXPECT_EQ(place.left, cell.left);
    EXPECT_EQ(place.top, cell.top);
    EXPECT_EQ(place.right, cell.right);
    EXPECT_EQ(place.bottom, cell.bottom);

    auto requests = TextRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].record.column, 3);
    EXPECT_EQ(requests[0].record.row, 5);
    EXPECT_EQ(requests[0].record.param1, 1);
    EXPECT_EQ(requests[0].record.param2, 0);
    EXPECT_EQ(EditText(), "R5C3");
    // Once from the focus change, once from the start's own focus message.
    EXPECT_EQ(EditReports(), (std::vector<int>{TBN_EDITSTART, TBN_EDITSTART}));
    for (const Notification& n : Sent(TBN_EDITSTART)) {
        EXPECT_EQ(n.record.row, 5);
        EXPECT_EQ(n.record.column, 3);
        EXPECT_EQ(n.window, table);
    }
    EXPECT_EQ(Count(TBN_SETFOCUS) + Count(TBN_KILLFOCUS), 0) << "focus stays with the table and its child";
    EXPECT_EQ(State(table)->highlightSelection, 1);
}

TEST_F(InCell, StartWithATextDoesNotAskTheParent)
{
    // Switched off first, so that the 1 found after the start can only have been set by the start
    // itself.
    Send(table, TBM_SETHIGHLIGHT, 0);
    EXPECT_EQ(TB_StartEdit(table, "given", nullptr, nullptr, 0), 1);
    EXPECT_TRUE(TextRequests().empty());
    EXPECT_EQ(EditText(), "") << "a null mask accepts nothing";
    EXPECT_EQ(State(table)->highlightSelection, 1);
    EXPECT_EQ(TB_StartEdit(table, "given", "aaaaaaaaaa", nullptr, 0), 1);
    EXPECT_EQ(EditText(), "given");
    // The first start reports twice, as it also moves the focus into the edit. The second one ends
    // the running edit and then reports once, because the edit already has the focus.
    EXPECT_EQ(EditReports(), (std::vector<int>{TBN_EDITSTART, TBN_EDITSTART, TBN_EDITEND, TBN_EDITSTART}));
}

TEST_F(InCell, ReachesTheExportedFunctionsByOrdinal)
{
    using StartEx = int(WINAPI*)(HWND, const char*, const char*, const char*, int, int, int);
    using End = int(WINAPI*)(HWND);
    // GetModuleHandleA only finds a module that is already loaded. Callers that link by number
    // depend on 12 being the start and 13 the end, so these ordinals must not move when exports
    // are added.
    HMODULE library = GetModuleHandleA("TQ3220.dll");
    auto start = reinterpret_cast<StartEx>(GetProcAddress(library, MAKEINTRESOURCEA(12)));
    auto end = reinterpret_cast<End>(GetProcAddress(library, MAKEINTRESOURCEA(13)));
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start(table, "x", "a", "", 0, 1, 1), 1);
    EXPECT_EQ(end(table), 1);
    EXPECT_EQ(Count(TBN_EDITEND), 1);
}

struct FirstCharacterCase {
    int character;
    DWORD editStyle;
    const char* expected;
    const char* mask = "aaaaa";
};

class FirstCharacter : public InCell, public testing::WithParamInterface<FirstCharacterCase> {};

TEST_P(FirstCharacter, IsTypedAfterTheStart)
{
    const FirstCharacterCase& c = GetParam();
    if (c.editStyle) {
        ASSERT_EQ(TB_SetEditClassEx(table, TQ3220_EDIT_CLASS, WS_CHILD | c.editStyle), 1);
    }
    EXPECT_EQ(TB_StartEdit(table, "ab", c.mask, "", c.character), 1);
    EXPECT_EQ(EditText(), "ab") << "posted, not sent";
    PumpFor(50);
    EXPECT_EQ(EditText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstCharacter, testing::Values(
    FirstCharacterCase{'x', 0, "abx"},
    FirstCharacterCase{0, 0, "ab"},
    FirstCharacterCase{7, 0, "ab"},
    FirstCharacterCase{0x1E9, 0, "ab"},                 // beyond 255: never printable
    FirstCharacterCase{'x', TES_SELECTONFOCUS, "x"},  // replaces the text selected on focus
    FirstCharacterCase{'x', 0, "ab", "aa"},           // no room left in the mask: dropped
    FirstCharacterCase{'x', TES_SELECTONFOCUS, "x", "aa"}));

namespace {

struct HandOverCase {
    const char* name;
    const char* text;          // the edit's text after the start
    std::vector<int> typed;    // characters, or minus the keys pressed
    const char* handed;        // what TBN_EDITEND brings
};

void PrintTo(const HandOverCase& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace

class HandOver : public InCell, public testing::WithParamInterface<HandOverCase> {};

// TBN_EDITEND brings a masked value as it stands: what was typed, the
// literals up to the last character typed, a space where Delete left a gap
// inside a field, and never the prompt.
TEST_P(HandOver, BringsTheMaskedTextAsItStands)
{
    const HandOverCase& c = GetParam();
    ASSERT_EQ(TB_StartEditEx(table, "x", "nn/nn/nnnn", "__/__/____", 0, 1, 2), 1);
    Send(table, TBM_SETEDITTEXT, 0, LPARAM(c.text));
    for (int key : c.typed) {
        if (key > 0)
            Send(edit, WM_CHAR, WPARAM(key));
        else
            Send(edit, WM_KEYDOWN, WPARAM(-key));
    }
    ClearLog();
    TB_EndEdit(table);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), c.handed);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandOver, testing::Values(
    HandOverCase{"HalfTyped", "", {'0', '7', '0', '4'}, "07/04"},
    HandOverCase{"GapLeftByDelete", "07/04/2025", {-VK_HOME, -VK_DELETE}, "7 /04/2025"},
    HandOverCase{"TypedIntoAFullField", "07/04/2025", {'9'}, "07/04/2025"}));

// TBN_EDITCHANGE names the cell alone: the record's text is still the one
// the start asked for, and the edit's own text comes with TBM_GETEDITTEXT.
TEST_F(InCell, ChangeReportLeavesTheEditsTextToBeAskedFor)
{
    std::vector<std::string> inRecord, inEdit;
    host->onNotify = [&](CellRecord& record, int code, HWND from) {
        if (code != TBN_EDITCHANGE)
            return;
        inRecord.push_back(record.text);
        char text[64] = "";
        Send(from, TBM_GETEDITTEXT, sizeof text, LPARAM(text));
        inEdit.push_back(text);
    };
    ASSERT_EQ(TB_StartEditEx(table, "", "aaaaaaaaaa", "", 0, 1, 2), 1);
    Send(edit, WM_CHAR, 'x');
    Send(edit, WM_CHAR, 'y');
    EXPECT_EQ(inEdit, (std::vector<std::string>{"R2C1x", "R2C1xy"}));
    EXPECT_EQ(inRecord, (std::vector<std::string>{"R2C1", "R2C1"}));
}

TEST_F(InCell, StartOnAnotherCellEndsTheRunningEditFirst)
{
    ASSERT_EQ(TB_StartEditEx(table, "first", "aaaaaaaaaa", "", 0, 1, 2), 1);
    // Makes the edit's content differ from the text it was started with, so "first!" in the end
    // notification proves that the current content is handed over.
    Send(edit, WM_CHAR, '!');
    ClearLog();
    ASSERT_EQ(TB_StartEditEx(table, "", "aaaaaaaaaa", "", 0, 2, 4), 1);
    ASSERT_FALSE(host->log.empty());
    // The end has to be the very first entry, ahead of anything the move to the new cell reports,
    // and it must still name the old cell: row 2, column 1.
    const Notification& end = host->log[0];
    EXPECT_EQ(end.code, TBN_EDITEND);
    EXPECT_EQ(end.record.row, 2);
    EXPECT_EQ(end.record.column, 1);
    EXPECT_EQ(HandedText(end), "first!");
    EXPECT_EQ(EditReports(), (std::vector<int>{TBN_EDITEND, TBN_EDITSTART}));
    EXPECT_EQ(State(table)->editRow, 4);
    EXPECT_EQ(State(table)->editColumn, 2);
    EXPECT_EQ(EditText(), "R4C2");
}

TEST_F(InCell, EndHidesTheEditAndHandsItsTextOver)
{
    // Ending when nothing is being edited succeeds without a notification. A return of 1 therefore
    // does not mean that an edit was ended.
    EXPECT_EQ(TB_EndEdit(table), 1);
    EXPECT_TRUE(host->log.empty()) << "no edit was running";
    ASSERT_EQ(TB_StartEditEx(table, "text", "aaaaaaaaaa", "", 0, 0, 3), 1);
    ClearLog();
    EXPECT_EQ(TB_EndEdit(table), 1);
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), table);
    ASSERT_EQ(Codes(), std::vector<int>{TBN_EDITEND});
    EXPECT_EQ(HandedText(host->log[0]), "text");
    EXPECT_EQ(host->log[0].record.row, 3);
    EXPECT_EQ(host->log[0].record.column, 0);
}

TEST_F(InCell, OtherChildrenReportThroughTbnCommand)
{
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, table, HMENU(7), GetModuleHandleA(nullptr),
                                 nullptr);
    // WM_COMMAND carries the control's id in the low word and its notification code in the high
    // word. The parent gets them apart, 7 as param1 and 2 as param2.
    EXPECT_EQ(Send(table, WM_COMMAND, MAKEWPARAM(7, 2), LPARAM(child)), 1);
    ASSERT_EQ(Codes(), std::vector<int>{TBN_COMMAND});
    EXPECT_EQ(host->log[0].record.param1, 7);
    EXPECT_EQ(host->log[0].record.param2, 2);
    // 123 is the id of the table's own edit. Its commands are handled by the table, so a code it
    // does not know is dropped and does not become a TBN_COMMAND.
    EXPECT_EQ(Send(table, WM_COMMAND, MAKEWPARAM(123, 1024), LPARAM(edit)), 0) << "unknown edit code";
    EXPECT_EQ(Codes().size(), 1u);
}

// A dialog gives the focus back to the control that had it when the dialog
// was deactivated: after an edit has ended, that is the hidden edit.
TEST_F(InCell, FocusGivenToTheHiddenEditGoesToTheTable)
{
    ASSERT_EQ(TB_StartEditEx(table, "abc", "aaaa", "", 0, 1, 1), 1);
    TB_EndEdit(table);
    ClearLog();
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), table);
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_TRUE(host->log.empty()) << "neither a start nor a second end of the edit";
    // Sending the focus away must apply to the hidden edit only: a regular start afterwards still
    // has to get the focus into it.
    EXPECT_EQ(TB_StartEditEx(table, "abc", "aaaa", "", 0, 1, 1), 1);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(InCell, RowLinesMakeTheEditOnePixelShorter)
{
    Send(table, TBM_SETROWLINES, 1);
    ASSERT_EQ(TB_StartEditEx(table, "x", "a", "", 0, 1, 1), 1);
    CellGeometry cell = CellRect(table, 1, 1);
    // The pixel comes off the bottom, where the row line is drawn, while the top stays aligned
    // with the cell.
    EXPECT_EQ(EditPlace(table).bottom, cell.bottom - 1);
    EXPECT_EQ(EditPlace(table).top, cell.top);
}

// The user's side: typing into the edited cell, an exit key, then a click
// elsewhere, which ends the edit.
TEST_F(InCell, UserTypesADateAndLeavesWithEnterAndAClick)
{
    host->onNotify = [&](CellRecord& record, int code, HWND) {
        if (code == TBN_EDITKEY && record.param1 == TEK_RETURN) {
            EXPECT_EQ(record.row, 2);
            EXPECT_EQ(record.column, 1);
        }
    };
    ASSERT_EQ(TB_StartEditEx(table, "", "nn/nn/nnnn", "__/__/____", 0, 1, 2), 1);
    // The start was given no text and so took the cell's own. It is removed here, and the log is
    // cleared after that, so that only the typed keys are counted.
    Send(edit, WM_SETTEXT, 0, LPARAM(""));
    ClearLog();
    TypeText("12252026");
    ASSERT_TRUE(PumpUntil([&] { return EditText() == "12/25/2026"; })) << EditText();
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_EDITKEY) == 1; }));
    EXPECT_EQ(Sent(TBN_EDITKEY)[0].record.param1, TEK_RETURN);
    // One report for each digit typed. The two slashes come from the mask and are not reported
    // separately, so ten characters of text give 8 changes.
    EXPECT_EQ(Count(TBN_EDITCHANGE), 8);

    CellGeometry other = CellRect(table, 0, 6);
    MovePointer(table, other.left + 5, other.top + 3);
    PumpFor(50);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    // Real input arrives asynchronously, so the checks wait until the end of the edit and at least
    // two button reports are in.
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_EDITEND) == 1 && Count(TBN_LBUTTON) >= 2; }));
    auto end = Sent(TBN_EDITEND)[0];
    EXPECT_EQ(HandedText(end), "12/25/2026");
    EXPECT_EQ(end.record.row, 2);
    EXPECT_EQ(end.record.column, 1);
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(Send(table, TBM_GETCURROW), 6);
}

TEST_F(InCell, ReplacementEditStartsWithItsOwnMargin)
{
    // The margin message reaches only the edit that exists at that moment. The replacement starts
    // at 1 again, so a parent that wants 6 has to send the message once more after changing the
    // class.
    Send(table, TBM_SETTEXTMARGIN, 6);
    EXPECT_EQ(Edit(edit)->leftMargin, 6);
    EXPECT_EQ(TB_SetEditClass(table, TQ3220_EDIT_CLASS), 1);
    EXPECT_FALSE(IsWindow(edit)) << "the old edit is destroyed";
    HWND replacement = HWND(Send(table, TBM_GETEDITWINDOW));
    ASSERT_TRUE(IsWindow(replacement));
    EXPECT_FALSE(IsWindowVisible(replacement));
    EXPECT_EQ(GetDlgCtrlID(replacement), 123);
    // Comparing the whole style also shows that WS_VISIBLE is not set. TB_SetEditClass supplies
    // these styles itself, whereas TB_SetEditClassEx takes them from its caller, WS_CHILD
    // included.
    EXPECT_EQ(GetWindowLongA(replacement, GWL_STYLE), LONG(WS_CHILD | TES_WANTRETURN | TES_WANTTAB));
    EXPECT_EQ(Edit(replacement)->leftMargin, 1);
    Send(table, TBM_SETTEXTMARGIN, 6);
    EXPECT_EQ(Edit(replacement)->leftMargin, 6);
}

TEST_F(InCell, ReplacingTheClassEndsARunningEdit)
{
    ASSERT_EQ(TB_StartEdit(table, "kept", "aaaa", "", 0), 1);
    ClearLog();
    // The running edit is ended before its window is destroyed; in the other order there would be
    // no text left to hand over.
    EXPECT_EQ(TB_SetEditClass(table, TQ3220_EDIT_CLASS), 1);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), "kept");
}

// The platform's edit control serves as well: it reports focus and changes
// with the same codes.
TEST_F(InCell, WorksWithTheStandardEditClass)
{
    ASSERT_EQ(TB_SetEditClass(table, "EDIT"), 1);
    HWND standard = HWND(Send(table, TBM_GETEDITWINDOW));
    // The mask arguments mean nothing to this class. The cell's text arrives unfiltered, where a
    // mask of the table's own edit would have limited it.
    ASSERT_EQ(TB_StartEditEx(table, "", "ignored", "ignored", 0, 2, 3), 1);
    EXPECT_EQ(Text(standard), "R3C2");
    EXPECT_EQ(GetFocus(), standard);
    EXPECT_GE(Count(TBN_EDITSTART), 1);
    ClearLog();
    // Selects everything, so the first letter typed replaces "R3C2" and the five keys of "hello"
    // make five changes.
    SendMessageA(standard, EM_SETSEL, 0, -1);
    TypeText("hello");
    ASSERT_TRUE(PumpUntil([&] { return Text(standard) == "hello"; })) << Text(standard);
    EXPECT_EQ(Count(TBN_EDITCHANGE), 5);
    TB_EndEdit(table);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), "hello");
    EXPECT_EQ(Sent(TBN_EDITEND)[0].record.row, 3);
    EXPECT_EQ(Sent(TBN_EDITEND)[0].record.column, 2);
}

TEST_F(InCell, MissingEditClassShowsItsMessageBoxAndLeavesNoEdit)
{
    // A message box is modal, so the call that shows it does not return until the box is closed.
    // The watcher that closes it has to be in place beforehand.
    MessageBoxWatcher watcher("Msg");
    EXPECT_EQ(TB_SetEditClass(table, "NoSuchEditClass"), 0);
    watcher.finish();
    EXPECT_EQ(watcher.closed(), 1);
    EXPECT_EQ(watcher.lastText(), "New Edit Class Not Found!");
    EXPECT_EQ(watcher.lastOwner(), host->window()) << "owned by the table, that is by its top-level window";
    // The old edit is gone although no new one could be created. The table then works without an
    // edit until a later call names a class that exists.
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(Send(table, TBM_GETEDITWINDOW), 0);

    // Without an edit nothing starts and nothing breaks.
    SetFocus(nullptr);
    EXPECT_EQ(TB_StartEdit(table, "x", "a", "", 'y'), 0);
    // The table itself is valid and has nothing to end, so this is 1, while the start returns 0
    // because it needs an edit window.
    EXPECT_EQ(TB_EndEdit(table), 1);
    EXPECT_EQ(Count(TBN_EDITSTART) + Count(TBN_EDITEND), 0);
    EXPECT_EQ(TB_SetEditClass(table, TQ3220_EDIT_CLASS), 1);
    EXPECT_EQ(TB_StartEdit(table, "x", "a", "", 0), 1);
}

TEST_F(InCell, ExportedFunctionsRefuseWindowsThatAreNoTables)
{
    HWND heading = MakeHeading(0);
    HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD, 0, 0, 5, 5, host->window(), nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // The edit is included because it is a child of a real table and still must not be accepted in
    // its place. A refusal gives 0 from TB_EndEdit too, unlike a table with no edit running.
    for (HWND window : {HWND(nullptr), host->window(), heading, button, edit}) {
        EXPECT_EQ(TB_StartEditEx(window, "x", "a", "", 'y', 0, 0), 0);
        EXPECT_EQ(TB_StartEdit(window, "x", "a", "", 0), 0);
        EXPECT_EQ(TB_EndEdit(window), 0);
        EXPECT_EQ(TB_SetEditClass(window, TQ3220_EDIT_CLASS), 0);
        EXPECT_EQ(TB_SetEditClassEx(window, TQ3220_EDIT_CLASS, WS_CHILD), 0);
    }
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_TRUE(host->log.empty());
}

// Cells that cannot be edited: 0, and a running edit has been ended.
TEST_F(InCell, CellsThatAreNotShownAreNotEdited)
{
    ASSERT_EQ(TB_StartEditEx(table, "old", "aaa", "", 0, 0, 0), 1);
    ClearLog();
    // A row past the visible ones is not shown: the start fails after the move.
    int visible = int(Send(table, TBM_GETVISIBLEROWS));
    Send(table, TBM_SETTOPROW, 0, 0);
    // Written straight into the state, since a move by message could scroll the row into view.
    // With the top row at 0, this row lies below those shown.
    State(table)->currentRow = visible + 3;
    EXPECT_EQ(TB_StartEdit(table, "new", "aaa", "", 0), 0);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), "old");
    EXPECT_EQ(State(table)->editRow, 0) << "still the earlier cell";
    // The failed start has given the edit no width instead of hiding it, so nothing of it can be
    // seen although it is still the focus window.
    EXPECT_EQ(EditPlace(table).right - EditPlace(table).left, 0);
    EXPECT_EQ(GetFocus(), edit) << "the parked edit keeps the focus";
}

TEST_F(InCell, CurrentColumnBeyondTheRightEdgeIsNotEdited)
{
    // Making column 4 current scrolls the table sideways. Resetting leftColumn afterwards gives a
    // current column that lies wholly to the right of the client area, which the assertion on
    // cell.left confirms before the start is tried.
    Send(table, TBM_SETCURCOL, 4);
    ASSERT_GT(State(table)->leftColumn, 0);
    State(table)->leftColumn = 0;  // scrolled back by the application
    ASSERT_EQ(State(table)->currentColumn, 4);
    CellGeometry cell = CellRect(table, 4, 0);
    RECT client;
    GetClientRect(table, &client);
    ASSERT_GE(cell.left, client.right);
    EXPECT_EQ(TB_StartEdit(table, "x", "a", "", 0), 0);
    EXPECT_FALSE(IsWindowVisible(edit));
}

TEST_F(InCell, TablesWithoutCellsAndRefusedMoves)
{
    HWND empty = MakeTable({.y = 250});
    EXPECT_EQ(TB_StartEdit(empty, "x", "a", "", 0), 0);
    EXPECT_FALSE(IsWindowVisible(HWND(Send(empty, TBM_GETEDITWINDOW))));
    // Rows and columns out of range are refused by the table: the current cell is edited.
    Send(table, TBM_SETCURROW, 0, 4);
    Send(table, TBM_SETCURCOL, 1);
    // Column 77 and row 1000 do not exist in a table of 5 by 20. The start goes on with the cell
    // that is current after the refused moves, so a caller cannot take 1 as proof that the
    // requested cell is being edited.
    EXPECT_EQ(TB_StartEditEx(table, "x", "a", "", 0, 77, 1000), 1);
    EXPECT_EQ(State(table)->editRow, 4);
    EXPECT_EQ(State(table)->editColumn, 1);
}

// The parent may act on the table from inside the editing notifications.
TEST_F(InCell, ParentMovesTheEditOnTabAndEndsItOnEscape)
{
    host->onNotify = [&](CellRecord& record, int code, HWND) {
        if (code != TBN_EDITKEY)
            return;
        // The next column and the row are read from the record as arguments, before the nested
        // start runs and reuses the table's record for its own notifications. From column 0 in row
        // 1, Tab ends that edit and opens "R1C1".
        if (record.param1 == TEK_TAB)
            TB_StartEditEx(table, "", "aaaaaaaaaa", "", 0, record.column + 1, record.row);
        else if (record.param1 == TEK_ESCAPE)
            TB_EndEdit(table);
    };
    ASSERT_EQ(TB_StartEditEx(table, "", "aaaaaaaaaa", "", 0, 0, 1), 1);
    ClearLog();
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_EDITEND) == 1; }));
    EXPECT_EQ(Sent(TBN_EDITEND)[0].record.column, 0);
    EXPECT_EQ(State(table)->editColumn, 1);
    EXPECT_EQ(EditText(), "R1C1");
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_EDITEND) == 2; }));
    EXPECT_EQ(Sent(TBN_EDITEND)[1].record.column, 1);
    EXPECT_EQ(GetFocus(), table);
    EXPECT_FALSE(IsWindowVisible(edit));
}

TEST_F(InCell, ParentRestartingInsideTheEndOfAMoveGetsOneEnd)
{
    ASSERT_EQ(TB_StartEditEx(table, "a", "aaaa", "", 0, 0, 0), 1);
    ClearLog();
    // The outer start ends the edit at column 0, row 0; this handler then starts one at column 2,
    // row 2, and on return the outer start carries on to column 1, row 1. The nested edit must be
    // taken over without an end of its own: the handler has no guard and would restart at every
    // further TBN_EDITEND.
    host->onNotify = [&](CellRecord&, int code, HWND) {
        if (code == TBN_EDITEND)
            TB_StartEditEx(table, "b", "aaaa", "", 0, 2, 2);
    };
    EXPECT_EQ(TB_StartEditEx(table, "c", "aaaa", "", 0, 1, 1), 1);
    host->onNotify = nullptr;
    EXPECT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(State(table)->editColumn, 1) << "the outer start is the last word";
    EXPECT_EQ(EditText(), "c");
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(InCell, ParentRestartingInsideTheEndOfAFocusLossKeepsEditing)
{
    ASSERT_EQ(TB_StartEditEx(table, "a", "aaaa", "", 0, 0, 0), 1);
    // Only the first end restarts the edit, so a later one can finish it for good.
    int restarts = 0;
    host->onNotify = [&](CellRecord&, int code, HWND) {
        if (code == TBN_EDITEND && restarts++ == 0)
            TB_StartEditEx(table, "b", "aaaa", "", 0, 0, 3);
    };
    // Ending moves the focus to the table, and the notification sent on the way starts a new edit
    // in row 3. When control returns here, the rest of the ending must not hide that new edit or
    // take the focus from it.
    TB_EndEdit(table);
    Pump();
    // Removed before the counter it refers to goes out of scope, because destroying a table during
    // an edit sends TBN_EDITEND again.
    host->onNotify = nullptr;
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(State(table)->editRow, 3);
    EXPECT_EQ(EditText(), "b");
}

class DestroyedDuringEdit : public InCell, public testing::WithParamInterface<int> {};

// The handler destroys the table in the middle of TB_StartEditEx, which then resumes with a dead
// window handle. It has to notice this after whichever notification did it, touch the table no
// more and return 0.
TEST_P(DestroyedDuringEdit, StopsTheExportedFunctions)
{
    const int code = GetParam();
    ASSERT_EQ(TB_StartEditEx(table, "a", "aaaa", "", 0, 0, 0), 1);
    host->onNotify = [&](CellRecord&, int sent, HWND) {
        if (sent == code && IsWindow(table))
            DestroyWindow(table);
    };
    // Moving the edit ends it (TBN_EDITEND), then asks for the new cell's text.
    EXPECT_EQ(TB_StartEditEx(table, "", "aaaa", "", 0, 1, 2), 0);
    host->onNotify = nullptr;
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(TB_EndEdit(table), 0);
}

// Each code belongs to a different step of the start. TBN_ROWCHANGED occurs because the edit moves
// from row 0 to row 2; a move within one row would not exercise that case.
INSTANTIATE_TEST_SUITE_P(Codes, DestroyedDuringEdit, testing::Values(TBN_EDITEND, TBN_GETCELL, TBN_EDITSTART,
                                                                    TBN_ROWCHANGED));

TEST_F(InCell, DestroyingTheTableEndsTheEditWithItsText)
{
    ASSERT_EQ(TB_StartEditEx(table, "unsaved", "aaaaaaaaaa", "", 0, 1, 1), 1);
    ClearLog();
    DestroyWindow(table);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), "unsaved");
}

TEST_F(InCell, EndOfEditWritesWhereTheParentRepointedTheText)
{
    // Static, so the address stays valid for as long as the table's record may hold it, even past
    // the end of the test body.
    static char own[300];
    strcpy(own, "before");
    ASSERT_EQ(TB_StartEdit(table, "edited", "aaaaaaaaaa", "", 0), 1);
    CellRecord* record = Record(table);
    // Repointed while the edit is running: the end writes to wherever the pointer leads at that
    // time, not to where it led at the start.
    record->text = own;
    TB_EndEdit(table);
    EXPECT_STREQ(own, "edited");

    record->text = nullptr;  // a parent that left no buffer at all
    ASSERT_EQ(TB_StartEdit(table, "again", "aaaaaaaaaa", "", 0), 1);
    TB_EndEdit(table);
    // A null pointer is replaced for good by the record's own buffer. A pointer to memory that
    // cannot be written is treated differently and is restored after the notification.
    EXPECT_EQ(record->text, record->textBuffer);
    EXPECT_STREQ(record->textBuffer, "again");
}

// Buffers a parent may have left the record's text at, for its cell answers,
// that cannot take an edit's text.
struct UnwritableCase {
    const char* name;
    // A function and not a ready pointer, so that the memory is set up when the case runs and not
    // while the test list is being built.
    char* (*make)();
};

class EndOfEditIntoUnwritableText : public InCell, public testing::WithParamInterface<UnwritableCase> {};

TEST_P(EndOfEditIntoUnwritableText, HandsTheTextOverInTheRecordsBufferAndPutsThePointerBack)
{
    // The parent answers its cells by pointing the record at that memory.
    char* parentText = GetParam().make();
    host->answerCell = [parentText](CellRecord& record) { record.text = parentText; };
    CellRecord* record = Record(table);
    // Set here as well as in the answer, so the outcome does not depend on whether a paint has
    // asked for a cell before the edit ends.
    record->text = parentText;
    // Ended by TB_EndEdit, then by a start on another cell.
    ASSERT_EQ(TB_StartEditEx(table, "first", "aaaaaaaaaa", "", 0, 1, 1), 1);
    ClearLog();
    TB_EndEdit(table);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    // The logged pointer shows where the text was during the notification. The live record,
    // checked two lines further on, already points to the parent's memory again, so the parent's
    // cell answers go on working.
    EXPECT_EQ(Sent(TBN_EDITEND)[0].record.text, record->textBuffer);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), "first");
    EXPECT_EQ(record->text, parentText);

    ASSERT_EQ(TB_StartEditEx(table, "second", "aaaaaaaaaa", "", 0, 1, 1), 1);
    ClearLog();
    // Takes the other way to end an edit, through a move. The record must be restored there too,
    // before the start continues with the new cell.
    ASSERT_EQ(TB_StartEditEx(table, "third", "aaaaaaaaaa", "", 0, 2, 2), 1);
    ASSERT_GE(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), "second");
    EXPECT_EQ(Sent(TBN_EDITEND)[0].record.row, 1);
    EXPECT_EQ(record->text, parentText);
    TB_EndEdit(table);
    record->text = record->textBuffer;
}

// The cast only makes the literal fit the char pointer of the record. It stays a constant, and
// writing to it is undefined.
char* ConstantText() { return const_cast<char*>("a constant cell text"); }

char* PageWith(DWORD protection)
{
    static char* page[2];
    // One page is kept for each of two protections. PAGE_READONLY has slot 0 and everything else
    // shares slot 1, so a third protection would need a slot of its own.
    int i = protection == PAGE_READONLY ? 0 : 1;
    if (!page[i]) {
        page[i] = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        // The text has to be written before the protection is changed, as this copy would fault
        // afterwards.
        strcpy(page[i], "text");
        DWORD old;
        VirtualProtect(page[i], 4096, protection, &old);
    }
    return page[i];
}

// Writable, but the 250 bytes of the exchange run on into a read-only page.
char* EndOfWritablePage()
{
    static char* pages;
    if (!pages) {
        pages = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(pages + 4096, 4096, PAGE_READONLY, &old);
    }
    // Only 16 writable bytes remain from here. Of a 250-byte exchange the other 234 fall into the
    // second page, so testing the first byte alone would wrongly find the buffer usable.
    return pages + 4096 - 16;
}

char* ReleasedMemory()
{
    static char* released;
    if (!released) {
        released = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        // MEM_RELEASE frees the whole reservation and requires a size of 0. The address is kept
        // but has no memory behind it, unlike the no-access page, which is still allocated.
        VirtualFree(released, 0, MEM_RELEASE);
    }
    return released;
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, EndOfEditIntoUnwritableText,
    testing::Values(UnwritableCase{"StringConstant", ConstantText},
                    UnwritableCase{"ReadOnlyPage", [] { return PageWith(PAGE_READONLY); }},
                    UnwritableCase{"NoAccessPage", [] { return PageWith(PAGE_NOACCESS); }},
                    UnwritableCase{"RunningIntoAReadOnlyPage", EndOfWritablePage},
                    UnwritableCase{"ReleasedMemory", ReleasedMemory}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

TEST_F(InCell, LongEditTextsAreHandedOverWhole)
{
    // One mask position for each letter, since the edit takes no more characters than its mask has
    // places for.
    std::string mask(256, 'a'), text(256, 'w');
    ASSERT_EQ(TB_StartEdit(table, text.c_str(), mask.c_str(), "", 0), 1);
    ClearLog();
    TB_EndEdit(table);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(HandedText(Sent(TBN_EDITEND)[0]), text);

    static char own[300];
    strcpy(own, "stale text of another cell");
    ASSERT_EQ(TB_StartEdit(table, text.c_str(), mask.c_str(), "", 0), 1);
    Record(table)->text = own;
    TB_EndEdit(table);
    // The parent's array of 300 would hold the 256 letters, but the table cannot know its size and
    // counts on the 250 bytes of the exchange only. The text does not fit into those, while the
    // record's own buffer took it whole above.
    EXPECT_STREQ(own, "") << "too long for the parent's buffer: given as empty, never as stale";
    Record(table)->text = Record(table)->textBuffer;
}

TEST_F(InCell, BestFitEndsARunningEdit)
{
    ASSERT_EQ(TB_StartEdit(table, "fit", "aaa", "", 0), 1);
    ClearLog();
    TB_BestFit(table, 0, 1, nullptr);
    ASSERT_GE(host->log.size(), 1u);
    // First in the log, so the parent has the edited text before the fitting reports or asks for
    // anything.
    EXPECT_EQ(host->log[0].code, TBN_EDITEND);
    EXPECT_NE(GetFocus(), edit);
}

// A masked date cell being edited: the prompt shows gray in the cell's blank
// positions, the typed digits in the text colour.
TEST_F(InCell, SnapshotOfAnEditInAMaskedDateCell)
{
    ASSERT_EQ(TB_StartEditEx(table, "", "nn/nn/nnnn", "__/__/____", 0, 1, 2), 1);
    Send(edit, WM_SETTEXT, 0, LPARAM(""));
    TypeText("0704");
    ASSERT_TRUE(PumpUntil([&] { return EditText() == "07/04"; })) << EditText();
    // The edit is updated after its parents, so that what they paint cannot end up on top of it in
    // the snapshot.
    UpdateWindow(host->window());
    UpdateWindow(edit);
    Pump();
    EXPECT_TRUE(WriteSnapshot(host->window(), "incell_date_edit"));

    Pixels pixels(edit);
    int margin = Edit(edit)->leftMargin;
    // The four digits and the slash after the second one fill this rectangle. Gray found in it
    // would mean that the prompt is still drawn beneath typed text.
    RECT typed = {margin, 0, margin + Width("07/04"), pixels.height()};
    RECT blank = {typed.right + 1, 0, margin + Width("07/04/____"), pixels.height()};  // right of the caret
    EXPECT_GT(pixels.CountColor(typed, GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_EQ(pixels.CountColor(typed, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_GT(pixels.CountColor(blank, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_EQ(pixels.CountColor(blank, GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_EQ(CaretPos().x, margin + Width("07/04"));
}

// The table does not clip its children: neither its own paints nor a row
// repainted at once may leave the edit showing the cell beneath it.
TEST_F(InCell, EditShowsOverTheTablesPaints)
{
    SetFocus(table);
    Pump();
    ASSERT_EQ(TB_StartEditEx(table, "0704", "nn/nn/nnnn", "__/__/____", 0, 2, 2), 1);
    int margin = Edit(edit)->leftMargin;
    // Captures the edit anew on every call. Had the table painted over it, the gray prompt to the
    // right of "07/04" would be gone, which is why that area is examined and not the typed part.
    auto promptShown = [&] {
        Pixels pixels(edit);
        RECT blank = {margin + Width("07/04") + 1, 0, margin + Width("07/04/____"), pixels.height()};
        return pixels.CountColor(blank, GetSysColor(COLOR_GRAYTEXT)) > 0;
    };
    Pump();
    EXPECT_TRUE(promptShown()) << "the start left the edit unpainted";
    Send(table, TBM_REDRAWROW, 0, 2);
    EXPECT_TRUE(promptShown()) << "the row was drawn over the edit";
    RECT corner = {0, 0, 5, 5};
    InvalidateRect(table, &corner, FALSE);  // any repaint of the table is a full one
    UpdateWindow(table);
    EXPECT_TRUE(promptShown()) << "the table's paint was drawn over the edit";
}

namespace {

// What the table shows outside its current row and its edit: the start of an
// edit paints the current row without highlight, later paints with it.
bool SameBesideTheEdit(HWND table, const Pixels& a, const Pixels& b)
{
    HWND edit = HWND(SendMessageA(table, TBM_GETEDITWINDOW, 0, 0));
    RECT place = IsWindowVisible(edit) ? EditPlace(table) : RECT{};
    int height = int(SendMessageA(table, TBM_GETROWHEIGHT, 0, 0));
    int slot = int(SendMessageA(table, TBM_GETCURROW, 0, 0) - SendMessageA(table, TBM_GETTOPROW, 0, 0));
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            POINT at = {x, y};
            if (y / height != slot && !PtInRect(&place, at) && a.at(x, y) != b.at(x, y))
                return false;
        }
    return a.width() == b.width() && a.height() == b.height();
}

struct EditPictureCase {
    const char* name;
    void (*act)(HWND table);
};

}  // namespace

class EditPicture : public InCell, public testing::WithParamInterface<EditPictureCase> {};

// Whatever the edit did, the table beside it shows what a repaint draws, with
// a parent that redraws the edited row when it takes the text.
TEST_P(EditPicture, LeavesTheTableAsARepaintDrawsIt)
{
    host->onNotify = [](CellRecord& record, int code, HWND from) {
        if (code == TBN_EDITEND)
            SendMessageA(from, TBM_REDRAWROW, 0, record.row);
    };
    SetFocus(table);
    Pump();
    GetParam().act(table);
    Pump();
    Pixels shown(table);
    InvalidateRect(table, nullptr, FALSE);
    UpdateWindow(table);
    EXPECT_TRUE(SameBesideTheEdit(table, shown, Pixels(table)));
}

INSTANTIATE_TEST_SUITE_P(Edits, EditPicture, testing::Values(
    // The table's colour changes while the edit runs; a start over the same
    // cell moves nothing, and the repaint the table waited for still comes.
    EditPictureCase{"RestartWhileARepaintWaits", [](HWND table) {
        TB_StartEditEx(table, "text", "", "", 0, 1, 1);
        Pump();
        SendMessageA(table, TBM_SETBKCOLOR, 0, RGB(200, 255, 200));
        TB_RedrawTable(table);
        TB_StartEdit(table, "again", "", "", 0);
    }},
    // The same, and the edit ends as the focus goes elsewhere.
    EditPictureCase{"EndWhileARepaintWaits", [](HWND table) {
        TB_StartEditEx(table, "text", "", "", 0, 1, 1);
        Pump();
        SendMessageA(table, TBM_SETBKCOLOR, 0, RGB(200, 255, 200));
        TB_RedrawTable(table);
        SetFocus(GetParent(table));
    }},
    // The view moved the edited row away; where the edit was, another row shows.
    EditPictureCase{"EndAfterTheViewMovedAway", [](HWND table) {
        TB_StartEditEx(table, "text", "", "", 0, 1, 2);
        Pump();
        SendMessageA(table, WM_VSCROLL, SB_PAGEDOWN, 0);
        Pump();
        SetFocus(GetParent(table));
    }}),
    [](const auto& info) { return std::string(info.param.name); });
