// Appearance and option messages: how each stores its argument, what it
// answers and which windows it invalidates; the line and frame pens; passing
// the column-resize switch on to the column heading.
#include <string>
#include <utility>

#include "harness.h"

namespace {

// A stand-in for a heading strip: paints nothing and records the table
// messages it is sent.
struct HeadingStandIn {
    static std::vector<std::pair<UINT, WPARAM>> received;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The comparison is strict: WM_USER itself is answered with 0 below but stays out of the
        // list.
        if (message > WM_USER)
            received.push_back({message, wParam});
        if (message >= WM_USER)
            return 0;
        // WM_PAINT ends up here, and DefWindowProc validates the window, so an invalidation can be
        // seen only until a paint is dispatched.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static HWND Create(HWND parent, int top)
    {
        return CreateTestChild("HeadingStandIn", Procedure, parent, WS_VISIBLE, {0, top, 400, top + 20});
    }
};
std::vector<std::pair<UINT, WPARAM>> HeadingStandIn::received;

// Powers of two, so that one number names a set of windows: Table | RowHeading is 5.
enum Invalidated { None = 0, Table = 1, ColumnHeading = 2, RowHeading = 4 };

// The answer and the stored value are separate because they can differ: TBM_SETPROPSCROLL with 2
// stores 2 but answers 1.
struct OptionCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LRESULT result;
    // A member pointer lets one test body read whichever state field the case is about.
    int TableState::*field;
    int stored;
    int invalidated;  // Invalidated bits
};

bool HasUpdateRegion(HWND window)
{
    // This only asks and validates nothing, so the answer stays the same until the window is
    // painted or validated.
    return GetUpdateRect(window, nullptr, FALSE) != 0;
}

}  // namespace

class Options : public TableTest {
protected:
    // Stand-ins record what the table sends them; real headings show that
    // the table treats them alike.
    HWND MakeTableWithHeadings(bool real = false)
    {
        HWND table = MakeTable({.rows = 20, .columns = 3});
        columnHeading = real ? MakeHeading(0) : HeadingStandIn::Create(host->window(), 210);
        rowHeading = real ? MakeHeading(TBS_ROWHEADING) : HeadingStandIn::Create(host->window(), 240);
        // Invalidation shows up only in a window with a visible area, so the real headings get
        // places and sizes of their own.
        if (real) {
            SetWindowPos(columnHeading, nullptr, 0, 210, 400, 20, SWP_NOZORDER);
            SetWindowPos(rowHeading, nullptr, 0, 240, 50, 200, SWP_NOZORDER);
        }
        Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
        Send(table, TBM_ATTACHHEADING, 1, LPARAM(rowHeading));
        // Creating and attaching may send messages and invalidate windows, so the list and the
        // update regions are wiped last; what a test then finds comes from its own message.
        HeadingStandIn::received.clear();
        for (HWND window : {table, columnHeading, rowHeading})
            ValidateRect(window, nullptr);
        return table;
    }
    // MakeTableWithHeadings must have run first, since both heading handles start out null.
    int InvalidatedWindows(HWND table) const
    {
        return (HasUpdateRegion(table) ? Table : None) | (HasUpdateRegion(columnHeading) ? ColumnHeading : None)
             | (HasUpdateRegion(rowHeading) ? RowHeading : None);
    }
    HWND columnHeading = nullptr;
    HWND rowHeading = nullptr;
};

class OptionMessage : public Options, public testing::WithParamInterface<OptionCase> {};

// For the Highlight case, sending 2 must answer 2, store 2 in highlightSelection and leave the
// table and the row heading invalid, but not the column heading.
TEST_P(OptionMessage, StoresItsArgumentAndInvalidatesWhatItChanges)
{
    const OptionCase& c = GetParam();
    HWND table = MakeTableWithHeadings();
    EXPECT_EQ(Send(table, c.message, c.wParam), c.result);
    EXPECT_EQ(State(table)->*c.field, c.stored);
    EXPECT_EQ(InvalidatedWindows(table), c.invalidated);
}

TEST_P(OptionMessage, InvalidatesRealHeadingsAlike)
{
    const OptionCase& c = GetParam();
    HWND table = MakeTableWithHeadings(true);
    EXPECT_EQ(Send(table, c.message, c.wParam), c.result);
    EXPECT_EQ(InvalidatedWindows(table), c.invalidated);
}

// An argument of 2 tells the three storing rules apart: stored as given it stays 2, nonzero-as-1
// makes it 1, and only-exactly-1 makes it 0. Sending 1 would look the same under all of them.
INSTANTIATE_TEST_SUITE_P(Messages, OptionMessage, testing::Values(
    // Stored as given.
    OptionCase{"ColumnLines", TBM_SETCOLLINES, 3, 3, &TableState::columnLines, 3, Table},
    OptionCase{"RowLines", TBM_SETROWLINES, 2, 2, &TableState::rowLines, 2, Table},
    OptionCase{"Highlight", TBM_SETHIGHLIGHT, 2, 2, &TableState::highlightSelection, 2, Table | RowHeading},
    OptionCase{"RowSelect", TBM_SETROWSELECT, 2, 2, &TableState::rowSelect, 2, None},
    OptionCase{"FrameWidth", TBM_SETFRAMEWIDTH, 7, 7, &TableState::frameWidth, 7, None},
    OptionCase{"DragSelect", TBM_SETDRAGSELECT, 2, 2, &TableState::dragSelect, 2, None},
    OptionCase{"TextMargin", TBM_SETTEXTMARGIN, 5, 5, &TableState::textMargin, 5, None},
    OptionCase{"ThumbTrack", TBM_SETTHUMBTRACK, 2, 2, &TableState::thumbTrack, 2, None},
    OptionCase{"HScrollLimit", TBM_SETHSCROLLLIMIT, 2, 2, &TableState::limitHScroll, 2, None},
    OptionCase{"TrackModeOtherThanOne", TBM_SETTRACKMODE, 2, 2, &TableState::trackMode, 2, None},
    OptionCase{"PropScrollAnswersOne", TBM_SETPROPSCROLL, 2, 1, &TableState::proportionalScroll, 2, None},
    // Nonzero stored as 1.
    OptionCase{"RedrawOn", TBM_SETREDRAW, 5, 1, &TableState::redraw, 1, Table | ColumnHeading | RowHeading},
    OptionCase{"RedrawOff", TBM_SETREDRAW, 0, 0, &TableState::redraw, 0, None},
    OptionCase{"FillLast", TBM_SETFILLLAST, 2, 1, &TableState::fillLastColumn, 1, None},
    OptionCase{"AcceptDrops", TBM_ACCEPTDROPS, 2, 1, &TableState::acceptDrops, 1, None},
    // Only exactly 1 switches on.
    OptionCase{"ClearMarginTwo", TBM_SETCLEARMARGIN, 2, 0, &TableState::clearMargin, 0, None},
    OptionCase{"ClearMarginOne", TBM_SETCLEARMARGIN, 1, 1, &TableState::clearMargin, 1, None},
    OptionCase{"MultiLineTwo", TBM_SETMULTILINE, 2, 0, &TableState::multiLine, 0, None},
    OptionCase{"MessageHookTwo", TBM_SETMESSAGEHOOK, 2, 0, &TableState::forwardMessages, 0, None},
    // Row geometry: the row heading's rows must match.
    OptionCase{"RowSpacing", TBM_SETROWSPACING, 6, 6, &TableState::rowSpacing, 6, Table | RowHeading},
    OptionCase{"RowHeight", TBM_SETROWHEIGHT, 30, 30, &TableState::rowHeight, 30, Table | RowHeading}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Options, LinePensAreTheApplicationsAndFramePensTheTables)
{
    HWND table = MakeTable({.rows = 5, .columns = 3});
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    // A line kind other than 0 or 1 is refused with -1, and neither pen changes.
    EXPECT_EQ(Send(table, TBM_SETLINEPEN, 2, LPARAM(pen)), -1);
    EXPECT_EQ(State(table)->columnLinePen, nullptr);
    EXPECT_EQ(State(table)->rowLinePen, nullptr);
    EXPECT_EQ(Send(table, TBM_SETLINEPEN, 1, LPARAM(pen)), LRESULT(pen));
    EXPECT_EQ(State(table)->rowLinePen, pen);

    HPEN oldShadow = State(table)->shadowPen;
    EXPECT_EQ(Send(table, TBM_SETSHADOWCOLOR, 0, RGB(10, 20, 30)), LRESULT(RGB(10, 20, 30)));
    EXPECT_EQ(GetObjectType(oldShadow), 0u);  // the replaced pen is deleted at once
    // Zeroed first, so a failing GetObject leaves colour 0, which cannot pass for RGB(10, 20, 30).
    LOGPEN shadow = {};
    GetObject(State(table)->shadowPen, sizeof shadow, &shadow);
    EXPECT_EQ(shadow.lopnColor, RGB(10, 20, 30));

    // The application's pen is examined only after the table is gone, because destruction is the
    // last chance for the table to delete it. The test then frees the pen itself.
    DestroyWindow(table);
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));  // never deleted by the table
    DeleteObject(pen);
}

TEST_F(Options, ColumnResizeSwitchGoesToTheColumnHeadingAsZeroOrOne)
{
    HWND table = MakeTableWithHeadings();
    EXPECT_EQ(Send(table, TBM_ENABLECOLRESIZE, 5), 0);
    EXPECT_EQ(Send(table, TBM_ENABLECOLRESIZE, 0), 0);
    EXPECT_EQ(HeadingStandIn::received,
              (std::vector<std::pair<UINT, WPARAM>>{{TBM_ENABLECOLRESIZE, 1}, {TBM_ENABLECOLRESIZE, 0}}));
}
