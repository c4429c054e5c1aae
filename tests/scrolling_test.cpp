// The scroll bars' requests, the thumb mappings, how much of the table each
// kind of move repaints, and a parent that destroys the table or removes its
// rows or columns during the reports of a move.
#include "freed_blocks.h"
#include "navigation_fixture.h"
#include "pixels.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>

namespace {

enum : int {
    PastEnd = TBN_PASTEND,
    PastStart = TBN_PASTSTART,
    TopChanged = TBN_TOPROWCHANGED,
    LeftChanged = TBN_LEFTCOLCHANGED,
};

constexpr int SbTop = 6, SbBottom = 7, SbEndScroll = 8;

struct ScrollCase {
    Grid grid;
    int action, position;
    int after;               // top row or left column
    std::vector<int> codes;  // every report, cell requests excluded
    int overshoot = 0;       // param1 of a TBN_PASTEND or TBN_PASTSTART
    int limit = 0;           // TBM_SETHSCROLLLIMIT before the request
};

const std::vector<int> Nothing;

}  // namespace

class VerticalRequests : public NavigationTest, public testing::WithParamInterface<ScrollCase> {};

// 30 rows, 8 visible: the view scrolls from top row 0 to 22; the current row
// stays where it is.
TEST_P(VerticalRequests, MoveTheViewOnly)
{
    const ScrollCase& c = GetParam();
    Grid grid = c.grid;
    grid.bars = WS_VSCROLL;
    HWND table = MakeGrid(grid);
    EXPECT_EQ(Send(table, WM_VSCROLL, MAKEWPARAM(c.action, c.position)), 0);
    Pump();
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(Top(table), c.after);
    EXPECT_EQ(Row(table), grid.row);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), c.after);
    for (int code : {TBN_PASTEND, TBN_PASTSTART})
        for (const Notification& n : Sent(code)) {
            EXPECT_EQ(n.record.param1, c.overshoot);
            EXPECT_EQ(n.record.param2, 30);
        }
    if (Count(TBN_TOPROWCHANGED)) {
        EXPECT_EQ(Sent(TBN_TOPROWCHANGED)[0].record.row, c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, VerticalRequests, testing::Values(
    ScrollCase{{}, SB_LINEDOWN, 0, 1, {TopChanged}},
    ScrollCase{{.top = 5, .row = 5}, SB_LINEUP, 0, 4, {TopChanged}},
    ScrollCase{{}, SB_LINEUP, 0, 0, {PastStart}, 1},
    ScrollCase{{.top = 22, .row = 22}, SB_LINEDOWN, 0, 22, {PastEnd}, 1},
    ScrollCase{{}, SB_PAGEDOWN, 0, 8, {TopChanged}},
    ScrollCase{{.top = 20, .row = 20}, SB_PAGEDOWN, 0, 22, {PastEnd, TopChanged}, 6},
    ScrollCase{{.top = 20, .row = 20}, SB_PAGEUP, 0, 12, {TopChanged}},
    ScrollCase{{.top = 3, .row = 3}, SB_PAGEUP, 0, 0, {PastStart, TopChanged}, 5},
    ScrollCase{{}, SB_THUMBPOSITION, 10, 10, {TopChanged}},
    ScrollCase{{.top = 5, .row = 5}, SB_THUMBPOSITION, 0, 0, {TopChanged}},
    ScrollCase{{}, SB_THUMBTRACK, 10, 0, Nothing}));  // the thumb is followed only on request

// Requests the table does not act on move nothing and report nothing.
INSTANTIATE_TEST_SUITE_P(Ignored, VerticalRequests, testing::Values(
    ScrollCase{{.top = 5, .row = 5}, SbTop, 0, 5, Nothing},
    ScrollCase{{.top = 5, .row = 5}, SbBottom, 0, 5, Nothing},
    ScrollCase{{.top = 5, .row = 5}, SbEndScroll, 0, 5, Nothing},
    ScrollCase{{.top = 5, .row = 5}, 9, 3, 5, Nothing},
    ScrollCase{{.top = 5, .row = 5}, 0xFFFF, 3, 5, Nothing}));

// TBM_ADDROWS with a negative count leaves the top row where it was; every
// request of the bar, also one that scrolls nothing, brings it back onto the
// last row.
TEST_F(NavigationTest, RequestsPullATopRowLeftPastTheEndBackOntoTheLastRow)
{
    for (int action : {SbEndScroll, SbTop, SB_THUMBTRACK, SB_THUMBPOSITION}) {
        HWND table = MakeGrid({.top = 20, .row = 20, .bars = WS_VSCROLL});
        Send(table, TBM_ADDROWS, 0, -25);
        ASSERT_EQ(Top(table), 20);
        Send(table, WM_VSCROLL, MAKEWPARAM(action, 0));
        EXPECT_EQ(Top(table), 4) << "request " << action;
        DestroyWindow(table);
    }
}

TEST_F(NavigationTest, ThumbTrackingFollowsTheThumbOnlyWhenSetToOne)
{
    HWND table = MakeGrid({.bars = WS_VSCROLL});
    Send(table, TBM_SETTHUMBTRACK, 2);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10));
    EXPECT_EQ(Top(table), 0);
    Send(table, TBM_SETTHUMBTRACK, 1);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10));
    EXPECT_EQ(Top(table), 10);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 10);
}

TEST_F(NavigationTest, LargeTablesMapTheHundredThumbPositionsOntoTheRows)
{
    // 350 rows of 2 pixels, 100 visible: the top row scrolls to 250.
    HWND table = MakeGrid({.rows = 350, .visible = 100, .bars = WS_VSCROLL, .rowHeight = 2});
    ASSERT_EQ(Range(table, SB_VERT), std::make_pair(0, 99));
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50));
    EXPECT_EQ(Top(table), 126);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 49);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 99));
    EXPECT_EQ(Top(table), 250);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 99);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0xFFFF));  // beyond the bar's range
    EXPECT_EQ(Top(table), 250);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 98);  // 249 / 250 x 100 - 1
}

TEST_F(NavigationTest, ThumbOutsideTheRangeOfASmallTableStaysWithinTheRows)
{
    HWND table = MakeGrid({.bars = WS_VSCROLL});
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500));
    EXPECT_EQ(Top(table), 29);
    EXPECT_EQ(Row(table), 0);
}

TEST_F(NavigationTest, ThumbOfATableWithNothingToScrollMovesNothing)
{
    HWND table = MakeGrid({.rows = 5, .bars = WS_VSCROLL});
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 1));
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1));
    EXPECT_EQ(Top(table), 0);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(NavigationTest, ThreePositionThumbUsesTheSameMapping)
{
    HWND table = MakeGrid({.bars = WS_VSCROLL});
    Send(table, TBM_SETPROPSCROLL, 0);
    ASSERT_EQ(Range(table, SB_VERT), std::make_pair(0, 2));
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2));
    EXPECT_EQ(Top(table), 2);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 1);  // neither the top nor the last page
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(Top(table), 22);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 2);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0));
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 0);
}

TEST_F(NavigationTest, VerticalRequestsOnATableWithoutRowsAreIgnored)
{
    HWND table = MakeGrid({.rows = 5, .bars = WS_VSCROLL});
    Send(table, TBM_SETROWCOUNT, 0, 0);
    Pump();
    ClearLog();
    for (int action : {SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN, SB_PAGEUP, SB_THUMBPOSITION})
        Send(table, WM_VSCROLL, MAKEWPARAM(action, 3));
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(Top(table), -1);
}

TEST_F(NavigationTest, ParentAddingRowsAtTheEndMovesTheViewOntoThem)
{
    HWND table = MakeGrid({.rows = 10, .top = 2, .row = 2, .bars = WS_VSCROLL});
    host->onNotify = [](CellRecord&, int code, HWND from) {
        if (code == TBN_PASTEND && Send(from, TBM_GETROWCOUNT) == 10)
            Send(from, TBM_ADDROWS, 0, 5);
    };
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(Top(table), 7);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 7);
    EXPECT_EQ(Row(table), 2);
}

namespace {

// A move and one of the reports it brings.
struct ReportedMove {
    const char* name;
    Grid grid;
    int code;
    std::function<void(HWND)> move;
};

void PrintTo(const ReportedMove& c, std::ostream* out)
{
    *out << c.name;
}

void Key(HWND table, WPARAM key)
{
    SendMessageA(table, WM_KEYDOWN, key, 0);
}

void Bar(HWND table, int action)
{
    SendMessageA(table, WM_VSCROLL, MAKEWPARAM(action, 0), 0);
}

// Moves beyond the first or the last row.
const ReportedMove Overshoots[] = {
    {"Down", {.rows = 10, .top = 2, .row = 9}, PastEnd, [](HWND t) { Key(t, VK_DOWN); }},
    {"PageDown", {.rows = 10, .row = 5}, PastEnd, [](HWND t) { Key(t, VK_NEXT); }},
    {"Up", {}, PastStart, [](HWND t) { Key(t, VK_UP); }},
    {"PageUp", {.row = 3}, PastStart, [](HWND t) { Key(t, VK_PRIOR); }},
    {"LineDown", {.top = 22, .row = 22}, PastEnd, [](HWND t) { Bar(t, SB_LINEDOWN); }},
    {"BarPageDown", {.top = 20, .row = 20}, PastEnd, [](HWND t) { Bar(t, SB_PAGEDOWN); }},
    {"LineUp", {}, PastStart, [](HWND t) { Bar(t, SB_LINEUP); }},
    {"BarPageUp", {.top = 3, .row = 3}, PastStart, [](HWND t) { Bar(t, SB_PAGEUP); }},
    {"WheelDown", {.top = 22, .row = 22}, PastEnd, [](HWND t) {
        SendMessageA(t, WM_MOUSEWHEEL, MAKEWPARAM(0, -4 * WHEEL_DELTA), 0);
    }},
    {"WheelUp", {}, PastStart, [](HWND t) { SendMessageA(t, WM_MOUSEWHEEL, MAKEWPARAM(0, 4 * WHEEL_DELTA), 0); }},
    {"Autoscroll", {}, PastStart, [](HWND t) {
        SendMessageA(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
        SendMessageA(t, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 0xFFFF));
    }},
    {"AutoscrollDown", {.rows = 10, .top = 2, .row = 9}, PastEnd, [](HWND t) {
        SendMessageA(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 7 * 20 + 5));
        SendMessageA(t, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 8 * 20 + 10));
    }},
};

}  // namespace

class DestroyedDuringOvershoot : public NavigationTest, public testing::WithParamInterface<ReportedMove> {};

// The parent may destroy the table while it handles the report of a move
// beyond the first or last row; the move then ends without touching the
// freed state.
TEST_P(DestroyedDuringOvershoot, LeavesTheFreedStateAlone)
{
    const ReportedMove& c = GetParam();
    HWND table = MakeGrid(c.grid);
    FreedBlockWatch watch;
    ASSERT_TRUE(watch.installed());
    host->onNotify = [code = c.code](CellRecord&, int reported, HWND from) {
        if (reported == code)
            DestroyWindow(from);
    };
    c.move(table);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(Count(c.code), 1);
    EXPECT_GE(watch.blocks(), 2);  // the state and the width array
    EXPECT_TRUE(watch.untouched());
}

INSTANTIATE_TEST_SUITE_P(Moves, DestroyedDuringOvershoot, testing::ValuesIn(Overshoots));

namespace {

constexpr COLORREF EmptyBack = RGB(240, 250, 200);

// How a parent takes rows or columns away while it handles a report.
struct Removal {
    const char* name;
    void (*remove)(HWND table);
};

const Removal SetNoRows = {"SetRowCount", [](HWND t) { SendMessageA(t, TBM_SETROWCOUNT, 0, 0); }};
// TBM_ADDROWS neither clamps the positions nor invalidates anything.
const Removal AddRowsToNone = {"AddRows", [](HWND t) {
    SendMessageA(t, TBM_ADDROWS, 0, -SendMessageA(t, TBM_GETROWCOUNT, 0, 0));
}};
const Removal SetNoColumns = {"SetColCount", [](HWND t) { SendMessageA(t, TBM_SETCOLCOUNT, 0, 0); }};
const Removal AddRowsDownToThree = {"AddRowsDownToThree", [](HWND t) {
    SendMessageA(t, TBM_ADDROWS, 0, 3 - SendMessageA(t, TBM_GETROWCOUNT, 0, 0));
}};

using RemovalCase = std::tuple<ReportedMove, Removal>;

std::string RemovalCaseName(const testing::TestParamInfo<RemovalCase>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

}  // namespace

// A table whose parent removes rows or columns during a report of a move:
// the log position just after the report, and what the table shows then.
class RemovedDuringReport : public NavigationTest, public testing::WithParamInterface<RemovalCase> {
protected:
    // Makes the move of the case; the parent removes during its report.
    HWND MoveAndRemove()
    {
        const auto& [c, removal] = GetParam();
        HWND table = MakeGrid(c.grid);
        Send(table, TBM_SETBKCOLOR, 0, EmptyBack);
        InvalidateRect(table, nullptr, FALSE);
        Pump();
        ClearLog();
        host->onNotify = [this, code = c.code, remove = removal.remove](CellRecord&, int reported, HWND from) {
            if (reported != code || removedAt)
                return;
            remove(from);
            removedAt = host->log.size();
            PostMessageA(from, WM_NULL, 0, 0);  // a waiting message ends an autoscroll
        };
        c.move(table);
        Pump();
        ReleaseCapture();
        EXPECT_GT(removedAt, 0u) << "no report " << c.code;
        return table;
    }

    // Cell requests after the removal for rows or columns that are gone.
    std::vector<std::pair<int, int>> CellsAskedAfterwardsOutside(HWND table) const
    {
        int rows = int(Send(table, TBM_GETROWCOUNT)), columns = State(table)->columnCount;
        std::vector<std::pair<int, int>> asked;
        for (size_t i = removedAt; i < host->log.size(); ++i) {
            const CellRecord& record = host->log[i].record;
            if (host->log[i].code == TBN_GETCELL && (record.row >= rows || record.column >= columns))
                asked.push_back({record.row, record.column});
        }
        return asked;
    }

    // An empty table is painted as one: its background only, and no report.
    void ExpectPaintedEmpty(HWND table)
    {
        for (size_t i = removedAt; i < host->log.size(); ++i)
            EXPECT_NE(host->log[i].code, PastEnd) << "report " << i;
        UpdateWindow(table);
        RECT client;
        GetClientRect(table, &client);
        EXPECT_EQ(Pixels(table).CountColor(client, EmptyBack), client.right * client.bottom);
    }

    size_t removedAt = 0;
};

using EmptiedDuringOvershoot = RemovedDuringReport;

// The rows the parent removed while it heard of the move do not come back as
// the current or the top row: the table has none, as TBM_SETROWCOUNT with 0
// leaves it, and asks for no cell.
TEST_P(EmptiedDuringOvershoot, LeavesNoCurrentOrTopRow)
{
    HWND table = MoveAndRemove();
    EXPECT_EQ(Send(table, TBM_GETROWCOUNT), 0);
    EXPECT_EQ(State(table)->currentRow, -1);
    EXPECT_EQ(Top(table), -1);
    EXPECT_EQ(Row(table), -1);
    EXPECT_TRUE(CellsAskedAfterwardsOutside(table).empty());
    ExpectPaintedEmpty(table);
}

INSTANTIATE_TEST_SUITE_P(Moves, EmptiedDuringOvershoot,
    testing::Combine(testing::ValuesIn(Overshoots), testing::Values(SetNoRows, AddRowsToNone)),
    RemovalCaseName);

namespace {

// Moves and a report of the paint that follows each.
const ReportedMove PaintReports[] = {
    {"RowChanged", {.top = 4, .row = 5}, TBN_ROWCHANGED, [](HWND t) { Key(t, VK_DOWN); }},
    {"SelChanged", {.top = 4, .row = 5}, TBN_SELCHANGED, [](HWND t) { Key(t, VK_UP); }},
    {"ColChanged", {.top = 4, .row = 5}, TBN_COLCHANGED, [](HWND t) { Key(t, VK_RIGHT); }},
    {"TopRowChangedByOne", {.top = 4, .row = 5}, TopChanged, [](HWND t) { Bar(t, SB_LINEDOWN); }},
    {"TopRowChangedByOneUp", {.top = 4, .row = 5}, TopChanged, [](HWND t) { Bar(t, SB_LINEUP); }},
    {"TopRowChangedByAPage", {.top = 4, .row = 5}, TopChanged, [](HWND t) { Bar(t, SB_PAGEDOWN); }},
    {"LeftColChanged", {.columns = 8, .top = 4, .row = 5, .bars = WS_HSCROLL}, LeftChanged,
     [](HWND t) { SendMessageA(t, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0); }},
};

}  // namespace

using RemovedDuringPaintReport = RemovedDuringReport;

// Rows and columns the parent removed while it heard of a change are not asked
// for by the paint that reported it; a table left empty is painted empty.
TEST_P(RemovedDuringPaintReport, AsksForNoCellThatIsGone)
{
    HWND table = MoveAndRemove();
    EXPECT_EQ(CellsAskedAfterwardsOutside(table), (std::vector<std::pair<int, int>>{}));
    if (Send(table, TBM_GETROWCOUNT) == 0 || State(table)->columnCount == 0)
        ExpectPaintedEmpty(table);
}

INSTANTIATE_TEST_SUITE_P(Reports, RemovedDuringPaintReport,
    testing::Combine(testing::ValuesIn(PaintReports),
                     testing::Values(SetNoRows, AddRowsToNone, SetNoColumns, AddRowsDownToThree)),
    RemovalCaseName);

class HorizontalRequests : public NavigationTest, public testing::WithParamInterface<ScrollCase> {};

// Eight columns of 100 pixels in a 400-pixel client; the left column is set
// in row-select mode, and the current column stays 0.
TEST_P(HorizontalRequests, MoveTheLeftColumn)
{
    const ScrollCase& c = GetParam();
    Grid grid = c.grid;
    grid.columns = 8;
    grid.rowSelect = 1;
    grid.bars = WS_HSCROLL;
    HWND table = MakeGrid(grid);
    Send(table, TBM_SETHSCROLLLIMIT, c.limit);
    EXPECT_EQ(Send(table, WM_HSCROLL, MAKEWPARAM(c.action, c.position)), 0);
    Pump();
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(LeftColumn(table), c.after);
    EXPECT_EQ(GetScrollPos(table, SB_HORZ), c.after);
    EXPECT_EQ(Column(table), 0);
    if (Count(TBN_LEFTCOLCHANGED)) {
        EXPECT_EQ(Sent(TBN_LEFTCOLCHANGED)[0].record.column, c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, HorizontalRequests, testing::Values(
    ScrollCase{{}, SB_LINERIGHT, 0, 1, {LeftChanged}},
    ScrollCase{{}, SB_PAGERIGHT, 0, 1, {LeftChanged}},
    ScrollCase{{.column = 3}, SB_LINELEFT, 0, 2, {LeftChanged}},
    ScrollCase{{.column = 3}, SB_PAGELEFT, 0, 2, {LeftChanged}},
    ScrollCase{{}, SB_LINELEFT, 0, 0, Nothing},
    ScrollCase{{.column = 7}, SB_LINERIGHT, 0, 7, Nothing},
    ScrollCase{{}, SB_THUMBPOSITION, 5, 5, {LeftChanged}},
    ScrollCase{{}, SB_THUMBPOSITION, 0xFFFF, 7, {LeftChanged}},  // kept within the columns
    ScrollCase{{}, SB_THUMBTRACK, 5, 0, Nothing},
    ScrollCase{{.column = 2}, SbEndScroll, 0, 2, Nothing},
    ScrollCase{{.column = 2}, 0xFFFF, 5, 2, Nothing}));

// Under the horizontal limit the view stops at column 4, from which the last
// four columns fill the client area.
INSTANTIATE_TEST_SUITE_P(Limited, HorizontalRequests, testing::Values(
    ScrollCase{{.column = 3}, SB_LINERIGHT, 0, 4, {LeftChanged}, 0, 1},
    ScrollCase{{.column = 4}, SB_LINERIGHT, 0, 4, Nothing, 0, 1},
    ScrollCase{{}, SB_THUMBPOSITION, 7, 4, {LeftChanged}, 0, 1}));

TEST_F(NavigationTest, HorizontalRequestsNeedTheBar)
{
    HWND table = MakeGrid({.columns = 8, .rowSelect = 1});
    for (int action : {SB_LINERIGHT, SB_PAGERIGHT, SB_THUMBPOSITION})
        Send(table, WM_HSCROLL, MAKEWPARAM(action, 3));
    Pump();
    EXPECT_EQ(LeftColumn(table), 0);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(NavigationTest, OneColumnBarCannotScrollPastTheColumn)
{
    // The range of a one-column bar is widened to 0..1.
    HWND table = MakeGrid({.columns = 1, .bars = WS_HSCROLL});
    ASSERT_EQ(Range(table, SB_HORZ), std::make_pair(0, 1));
    Send(table, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1));
    Send(table, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
    Pump();
    EXPECT_EQ(LeftColumn(table), 0);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(NavigationTest, HorizontalRequestsOnATableWithoutColumnsMoveNothing)
{
    HWND table = MakeGrid({.bars = WS_HSCROLL});
    Send(table, TBM_SETCOLCOUNT, 0);
    for (int limit : {0, 1}) {
        Send(table, TBM_SETHSCROLLLIMIT, limit);
        for (int action : {SB_LINERIGHT, SB_LINELEFT, SB_THUMBPOSITION})
            Send(table, WM_HSCROLL, MAKEWPARAM(action, 0));
    }
    EXPECT_EQ(LeftColumn(table), -1);
    EXPECT_EQ(Column(table), -1);
}

TEST_F(NavigationTest, ArrowsBringTheCurrentColumnIntoView)
{
    HWND table = MakeGrid({.columns = 6, .bars = WS_HSCROLL});
    Send(table, TBM_SETCOLWIDTH, 4, 900);
    std::vector<int> lefts;
    for (int step = 0; step < 5; ++step) {
        Send(table, WM_KEYDOWN, VK_RIGHT, 0);
        lefts.push_back(LeftColumn(table));
    }
    // 400 pixels hold four columns; column 4 alone is wider than the view,
    // so it and then column 5 become the left column.
    EXPECT_EQ(lefts, (std::vector<int>{0, 0, 0, 4, 5}));
    EXPECT_EQ(Column(table), 5);
    Send(table, WM_KEYDOWN, VK_LEFT, 0);
    Send(table, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(LeftColumn(table), 3);
    EXPECT_EQ(GetScrollPos(table, SB_HORZ), 3);
}

// How much each move repaints. Rows of three 100-pixel columns, eight rows in
// view: a full repaint asks for 24 cells.
class Repaints : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        table = MakeGrid({.bars = WS_VSCROLL | WS_HSCROLL});
    }
    int Cells() const { return Count(TBN_GETCELL); }
    HWND table = nullptr;
};

TEST_F(Repaints, OneRowScrollShiftsThePictureWithoutInvalidating)
{
    HWND heading = AttachStandIn(table, 1);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(Cells(), 6);  // the two rows at the bottom
    EXPECT_FALSE(HasUpdateRegion(table));
    EXPECT_EQ(HeadingStandIn::paints, std::vector<bool>{false});
    ClearLog();
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    EXPECT_EQ(Cells(), 6);
    EXPECT_EQ(Codes(), std::vector<int>{TopChanged});
    DestroyWindow(heading);
}

TEST_F(Repaints, LargerScrollsRepaintEverything)
{
    HWND heading = AttachStandIn(table, 1);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2));
    EXPECT_EQ(Cells(), 24);
    EXPECT_FALSE(HasUpdateRegion(table));  // painted at once
    EXPECT_EQ(HeadingStandIn::paints, std::vector<bool>{true});
    ClearLog();
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(Cells(), 24);
    DestroyWindow(heading);
}

TEST_F(Repaints, MovingTheCurrentRowRepaintsTheTwoRowsInvolved)
{
    HWND heading = AttachStandIn(table, 1);
    Send(table, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Cells(), 6);
    EXPECT_TRUE(HeadingStandIn::paints.empty());  // the view did not move
    Send(table, TBM_SETCURROW, 0, 7);
    ClearLog();
    Send(table, WM_KEYDOWN, VK_DOWN, 0);  // off the bottom: the view follows by one row
    EXPECT_EQ(Cells(), 6);
    EXPECT_FALSE(HasUpdateRegion(table));
    EXPECT_EQ(HeadingStandIn::paints, std::vector<bool>{false});
    ClearLog();
    Send(table, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(Cells(), 24);
    DestroyWindow(heading);
}

TEST_F(Repaints, MovingTheCurrentColumnRepaintsItsRow)
{
    Send(table, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Cells(), 3);
    EXPECT_EQ(Column(table), 1);
}

TEST_F(Repaints, HorizontalScrollOnlyInvalidates)
{
    HWND heading = AttachStandIn(table, 0);
    Send(table, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
    EXPECT_EQ(Cells(), 0);
    EXPECT_TRUE(HasUpdateRegion(table));
    EXPECT_EQ(HeadingStandIn::paints, std::vector<bool>{true});  // the heading at once
    EXPECT_TRUE(host->log.empty());
    Pump();
    EXPECT_EQ(Codes(), std::vector<int>{LeftChanged});
    EXPECT_EQ(Cells(), 16);  // columns 1 and 2 of eight rows
    DestroyWindow(heading);
}
