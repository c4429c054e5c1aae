// Creation defaults, height snapping, font, focus and destruction of a table.
#include "harness.h"
#include "import_hook.h"

namespace {

// The client rectangle starts at 0,0, so its bottom edge is the height without any border or
// scroll bar.
int ClientHeight(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return client.bottom;
}

// GetWindowRect answers in screen coordinates, so the top is subtracted; the result includes the
// frame, unlike ClientHeight.
int WindowHeight(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    return outer.bottom - outer.top;
}

// A stand-in heading: records the links it is sent.
struct LinkRecorder {
    // Static because the window procedure has no object to reach; the contents therefore outlive a
    // test, and Create empties both lists.
    static std::vector<LPARAM> links;
    static std::vector<HeadingLink> contents;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_USER && wParam == TBQ_LINK) {
            links.push_back(lParam);
            // A link is copied while the message is still running, so the checks need not rely on
            // the sender's memory later. A zero is only noted in `links`, which can thus be longer
            // than `contents`.
            if (lParam)
                contents.push_back(*reinterpret_cast<HeadingLink*>(lParam));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static HWND Create(HWND parent)
    {
        links.clear();
        contents.clear();
        return CreateTestChild("LinkRecorder", Procedure, parent, 0, {0, 0, 10, 10});
    }
};
std::vector<LPARAM> LinkRecorder::links;
std::vector<HeadingLink> LinkRecorder::contents;

}  // namespace

TEST_F(TableTest, FreshTableHasItsDefaults)
{
    HWND table = MakeTable({});
    TableState* state = State(table);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->window, table);
    EXPECT_EQ(state->notifyWindow, host->window());
    EXPECT_EQ(state->controlId, 1);
    EXPECT_EQ(state->currentRow, 0);
    EXPECT_EQ(state->paintedRow, -1);
    // The painted row and top row start at -1, which equals no row index, while the current row
    // starts at 0.
    EXPECT_EQ(state->paintedTopRow, -1);
    EXPECT_EQ(state->highlightSelection, 1);
    EXPECT_EQ(state->proportionalScroll, 1);
    EXPECT_EQ(state->columnLines, 1);
    EXPECT_EQ(state->textMargin, 2);
    EXPECT_EQ(state->frameWidth, 2);
    EXPECT_EQ(state->hitX, -1);
    EXPECT_EQ(state->backColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(state->textColor, GetSysColor(COLOR_WINDOWTEXT));
    // GetObjectType answers 0 for a handle that names no GDI object, so this proves a live pen and
    // not just a nonzero field.
    EXPECT_EQ(GetObjectType(state->shadowPen), DWORD(OBJ_PEN));
    EXPECT_EQ(GetObjectType(state->lightPen), DWORD(OBJ_PEN));

    EXPECT_EQ(state->columnCapacity, 200);
    // ASSERT stops at the first wrong column and prints its index, instead of reporting up to 200
    // failures.
    for (int column = 0; column < 200; ++column)
        ASSERT_EQ(Send(table, TBM_GETCOLWIDTH, column), 180) << column;
}

TEST_F(TableTest, CreatesAHiddenEditChild)
{
    HWND table = MakeTable({});
    HWND edit = HWND(Send(table, TBM_GETEDITWINDOW));
    ASSERT_NE(edit, nullptr);
    char name[32] = "";
    GetClassNameA(edit, name, sizeof name);
    EXPECT_STREQ(name, TQ3220_EDIT_CLASS);
    EXPECT_EQ(GetParent(edit), table);
    EXPECT_EQ(GetDlgCtrlID(edit), 123);
    EXPECT_FALSE(IsWindowVisible(edit));
    // Comparing with the whole mask demands both bits; a test for nonzero would pass with one of
    // them.
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & 0x0300, 0x0300);
    EXPECT_EQ(HWND(Send(table, TBM_GETEDIT)), edit);

    Send(table, TBM_SETEDITTEXT, 0, LPARAM("abc"));
    char text[8] = "";
    EXPECT_EQ(Send(table, TBM_GETEDITTEXT, sizeof text, LPARAM(text)), 1);  // the edit answers 1, not a count
    EXPECT_STREQ(text, "abc");
}

// Expected heights are worked out from the measured fonts, because the height a font request
// yields can differ between machines.
class HeightSnapping : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        small = MakeFont(11);
        large = MakeFont(18);
        smallHeight = MeasureFont(small).tmHeight;
        largeHeight = MeasureFont(large).tmHeight;
    }
    HFONT small = nullptr, large = nullptr;
    int smallHeight = 0, largeHeight = 0;
};

// A row is the font height plus 2. With a font height of 12 the row is 14, so a request of 100
// leaves 100 - 2 = 98 pixels and 7 rows.
TEST_F(HeightSnapping, TableShowsWholeRows)
{
    HWND table = MakeTable({.height = 100, .font = small});
    int row = smallHeight + 2;
    EXPECT_EQ(Send(table, TBM_GETROWHEIGHT), row);
    EXPECT_EQ(WindowHeight(table), 100 - 100 % row);
    EXPECT_EQ(Send(table, TBM_GETVISIBLEROWS), 100 / row);
}

// The frame comes off before the rounding. With a frame of 2 and rows of 15, 98 pixels remain and
// the client area becomes 98 - 8 = 90.
TEST_F(HeightSnapping, BorderIsLeftOutOfTheRows)
{
    HWND table = MakeTable({.height = 100, .style = WS_CHILD | WS_VISIBLE | WS_BORDER, .font = small});
    int row = smallHeight + 2;
    int frame = FrameHeight(table);
    EXPECT_GT(frame, 0);
    EXPECT_EQ(ClientHeight(table), (100 - frame) - (100 - frame) % row);
}

// Snapping from the current height would lose pixels at each change. With rows of 15 and then 20,
// 100 gives 90 and then 100; starting from 90 would give 80, and going back would give 75 instead
// of the first 90.
TEST_F(HeightSnapping, FontChangesSnapTheRequestedHeightAgain)
{
    HWND table = MakeTable({.height = 100, .font = small});
    int first = WindowHeight(table);

    Send(table, WM_SETFONT, WPARAM(large), 0);
    int row = largeHeight + 2;
    EXPECT_EQ(Send(table, TBM_GETROWHEIGHT), row);
    EXPECT_EQ(Send(table, WM_GETFONT), LRESULT(large));
    EXPECT_EQ(WindowHeight(table), 100 - 100 % row);  // from the requested 100, not from `first`
    EXPECT_EQ(State(table)->fontHeight, largeHeight);

    Send(table, WM_SETFONT, WPARAM(small), 0);
    EXPECT_EQ(WindowHeight(table), first);
}

TEST_F(HeightSnapping, ApplicationResizeIsSnappedAndRemembered)
{
    HWND table = MakeTable({.height = 100, .font = small});
    int row = smallHeight + 2;
    // SWP_NOACTIVATE must stay out of these flags: a move that carries it is neither snapped nor
    // remembered.
    SetWindowPos(table, nullptr, 0, 0, 400, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowHeight(table), 150 - 150 % row);
    EXPECT_EQ(State(table)->requestedHeight, 150);
    EXPECT_EQ(Send(table, TBM_GETVISIBLEROWS), 150 / row);
}

TEST_F(HeightSnapping, AWindowLowerThanItsFrameShowsNoRowsAndNeverANegativeCount)
{
    HWND table = MakeTable({.rows = 50, .columns = 3, .height = 100,
                            .style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL, .font = small});
    Send(table, TBM_SETROWHEIGHT, 1);  // rows of one pixel: any missing height is whole rows
    int frame = FrameHeight(table);
    // The request of 4 below must be lower than the frame, or the case is not reached. With a
    // frame of 20, 4 - 20 would be -16 rows of one pixel; the table must raise the height to 20
    // and count 0 rows.
    ASSERT_GT(frame, 4);
    WINDOWPOS low = {table, nullptr, 0, 0, 400, 4, SWP_NOMOVE | SWP_NOZORDER};
    EXPECT_EQ(Send(table, WM_WINDOWPOSCHANGING, 0, LPARAM(&low)), 0);
    EXPECT_EQ(low.cy, frame);
    EXPECT_EQ(State(table)->visibleRows, 0);
}

TEST_F(HeightSnapping, HeightsBelowTwoAndHiddenOrInactiveMovesAreLeftAlone)
{
    HWND table = MakeTable({.height = 100, .font = small});
    WINDOWPOS tiny = {table, nullptr, 0, 0, 400, 1, SWP_NOMOVE};
    EXPECT_EQ(Send(table, WM_WINDOWPOSCHANGING, 0, LPARAM(&tiny)), 0);
    EXPECT_EQ(tiny.cy, 1);
    // The answer tells the paths apart: 0 for the height below two, 1 for the moves with
    // SWP_NOACTIVATE or SWP_HIDEWINDOW.
    WINDOWPOS inactive = {table, nullptr, 0, 0, 400, 97, SWP_NOACTIVATE};
    EXPECT_EQ(Send(table, WM_WINDOWPOSCHANGING, 0, LPARAM(&inactive)), 1);
    EXPECT_EQ(inactive.cy, 97);
    WINDOWPOS hiding = {table, nullptr, 0, 0, 400, 97, SWP_HIDEWINDOW};
    EXPECT_EQ(Send(table, WM_WINDOWPOSCHANGING, 0, LPARAM(&hiding)), 1);
    EXPECT_EQ(hiding.cy, 97);
    // None of the three requests may replace the remembered height, since later font changes snap
    // from it.
    EXPECT_EQ(State(table)->requestedHeight, 100);
}

struct DialogCodeCase {
    WPARAM key;
    LRESULT code;
};

class DialogCode : public TableTest, public testing::WithParamInterface<DialogCodeCase> {};

// Without DLGC_WANTALLKEYS the dialog manager keeps Tab and moves the focus on. With it, Return
// and Escape reach the table instead of pressing the dialog's default or cancel button.
TEST_P(DialogCode, TabLeavesTheTableEverythingElseStays)
{
    HWND table = MakeTable({});
    EXPECT_EQ(Send(table, WM_GETDLGCODE, GetParam().key), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogCode, testing::Values(
    DialogCodeCase{VK_TAB, DLGC_WANTARROWS},
    DialogCodeCase{0, DLGC_WANTARROWS | DLGC_WANTALLKEYS},
    DialogCodeCase{VK_RETURN, DLGC_WANTARROWS | DLGC_WANTALLKEYS},
    DialogCodeCase{VK_ESCAPE, DLGC_WANTARROWS | DLGC_WANTALLKEYS}));

TEST_F(TableTest, FocusNotificationsSkipTheTablesOwnEditChild)
{
    HWND table = MakeTable({.rows = 10, .columns = 3});
    HWND sibling = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 0, 300, 50, 20, host->window(),
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND edit = HWND(Send(table, TBM_GETEDITWINDOW));
    // The row travels in lParam, the column in wParam. Both differ from 0, so the reports below
    // cannot match by default values.
    Send(table, TBM_SETCURROW, 0, 4);
    Send(table, TBM_SETCURCOL, 2);
    ClearLog();

    SetFocus(table);
    ASSERT_EQ(Count(TBN_SETFOCUS), 1);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[0].record.row, 4);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[0].record.column, 2);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[0].id, 1);
    EXPECT_EQ(State(table)->hasFocus, 1);

    SetFocus(edit);  // into the edit and back: no focus change for the parent
    SetFocus(table);
    EXPECT_EQ(Count(TBN_KILLFOCUS), 0);
    EXPECT_EQ(Count(TBN_SETFOCUS), 1);

    SetFocus(sibling);
    ASSERT_EQ(Count(TBN_KILLFOCUS), 1);
    EXPECT_EQ(Sent(TBN_KILLFOCUS)[0].record.row, 4);
    EXPECT_EQ(State(table)->hasFocus, 0);
}

TEST_F(TableTest, LosingTheFocusEndsTracking)
{
    HWND table = MakeTable({.rows = 10, .columns = 3});
    SetFocus(table);
    Send(table, TBM_SETTRACKMODE, 1);
    EXPECT_EQ(GetCapture(), table);
    // No window receives the focus here, so the table must cope with a WM_KILLFOCUS that names no
    // successor.
    SetFocus(nullptr);
    EXPECT_EQ(State(table)->trackMode, 0);
    EXPECT_NE(GetCapture(), table);
}

TEST_F(TableTest, MouseActivationFocusesTheTable)
{
    HWND table = MakeTable({.rows = 3, .columns = 3});
    // Clearing the focus first keeps the check from passing on a focus the table already had.
    SetFocus(nullptr);
    Send(table, WM_MOUSEACTIVATE, WPARAM(host->window()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(GetFocus(), table);
}

TEST_F(TableTest, AttachedHeadingsAreLinkedAndDetachedAtDestruction)
{
    HWND table = MakeTable({.rows = 3, .columns = 3});
    // The heading is a child of the host, not of the table, so it is still there to receive the
    // message sent at the table's destruction.
    HWND heading = LinkRecorder::Create(host->window());
    EXPECT_EQ(Send(table, TBM_ATTACHHEADING, 0, LPARAM(heading)), 0);
    EXPECT_EQ(HWND(Send(table, TBM_GETHEADING, 0)), heading);
    EXPECT_EQ(HWND(Send(table, TBM_GETHEADING, 1)), nullptr);
    ASSERT_EQ(LinkRecorder::contents.size(), 1u);
    EXPECT_EQ(LinkRecorder::contents[0].tableState, State(table));
    EXPECT_EQ(LinkRecorder::contents[0].cellRecord, Record(table));

    DestroyWindow(table);
    ASSERT_EQ(LinkRecorder::links.size(), 2u);
    EXPECT_EQ(LinkRecorder::links[1], 0);  // detached
}

TEST_F(TableTest, DestructionDeletesPensAndFreesEveryBlock)
{
    // The spy must exist before the table, or the blocks allocated at creation would be missing
    // from the count.
    GlobalAllocSpy spy;
    HWND table = MakeTable({.rows = 3, .columns = 3});
    ASSERT_GE(spy.allocations, 2);  // state and width array
    Send(table, TBM_SETCOLCAPACITY, 50);
    // The pen handles are read out now because the state that holds them is freed with the table.
    HPEN shadow = State(table)->shadowPen;
    HPEN light = State(table)->lightPen;
    DestroyWindow(table);
    EXPECT_EQ(spy.frees, spy.allocations);
    EXPECT_EQ(GetObjectType(shadow), 0u);
    EXPECT_EQ(GetObjectType(light), 0u);
}

// The parameter is the number of the allocation that fails, counted from 1.
class FailedAllocation : public TableTest, public testing::WithParamInterface<int> {};

TEST_P(FailedAllocation, FailsTheWindowCreationCleanly)
{
    GlobalAllocSpy spy;
    spy.failAt = GetParam();
    HWND table = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD, 0, 0, 100, 100, host->window(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(table, nullptr);
    // When the first allocation fails there is nothing to free; when the second fails, the one
    // made before it must be given back.
    EXPECT_EQ(spy.frees, spy.allocations - 1);  // everything but the failed one
}

INSTANTIATE_TEST_SUITE_P(StateOrWidths, FailedAllocation, testing::Values(1, 2));
