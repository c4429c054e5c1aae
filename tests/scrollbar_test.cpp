// Scroll ranges and thumb positions of the table's two bars.
#include "harness.h"

// Checks the ranges and thumb positions of the table's two bars against the rows and columns
// behind them. A test builds a table whose view holds an exact number of rows, changes it through
// messages, then reads the bar back through the window system. Where needed, it also compares the
// bar with the table's own state. The vertical range follows from the highest possible top row, so
// the exact view height fixes the expected numbers.
class ScrollBars : public TableTest {
protected:
    // visibleRows rows of 2 pixels; both bars.
    HWND MakeScrolling(int rows, int visibleRows, int columns = 3)
    {
        HWND table = MakeTable({.rows = rows, .columns = columns, .height = 400,
                                .style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL});
        // The row height has to be set before the window is sized, because the new height allows
        // exactly 2 pixels per visible row.
        Send(table, TBM_SETROWHEIGHT, 2);
        RECT outer;
        GetWindowRect(table, &outer);
        SetWindowPos(table, nullptr, 0, 0, 400, FrameHeight(table) + 2 * visibleRows, SWP_NOMOVE | SWP_NOZORDER);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(Send(table, TBM_GETVISIBLEROWS), visibleRows);
        return table;
    }
    static std::pair<int, int> Range(HWND table, int bar)
    {
        // Starting at -1 keeps an unwritten bound from matching any range expected here.
        int low = -1, high = -1;
        GetScrollRange(table, bar, &low, &high);
        return {low, high};
    }
};

TEST_F(ScrollBars, LargeTablesUseAHundredPositions)
{
    HWND table = MakeScrolling(350, 100);
    EXPECT_EQ(State(table)->maxTopRow, 250);
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 99));
    Send(table, TBM_SETTOPROW, 0, 126);
    // 126 of 250 is 50.4 of 100 positions; less one and truncated, that gives 49.
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 49);
    Send(table, TBM_SETTOPROW, 0, 250);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 99);
}

TEST_F(ScrollBars, SmallTablesMapRowsOneToOne)
{
    HWND table = MakeScrolling(200, 100);
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 100));
    Send(table, TBM_SETTOPROW, 0, 40);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 40);
    Send(table, TBM_SETROWCOUNT, 0, 50);  // nothing left to scroll
    EXPECT_EQ(State(table)->maxTopRow, 0);
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 1));
}

TEST_F(ScrollBars, ThreePositionBar)
{
    HWND table = MakeScrolling(200, 100);
    EXPECT_EQ(Send(table, TBM_SETPROPSCROLL, 0), 1);
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 2));
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 0);
    Send(table, TBM_SETTOPROW, 0, 100);  // the last full page
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 2);
    Send(table, TBM_SETTOPROW, 0, 37);
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 1);
    Send(table, TBM_ADDROWS, 0, 500);  // still three positions
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 2));
    Send(table, TBM_SETPROPSCROLL, 1);
    // 700 rows with 100 visible leave 600 to scroll, so the proportional bar now uses the hundred
    // positions instead of one per row.
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 99));
}

TEST_F(ScrollBars, HorizontalRangeCountsColumns)
{
    HWND table = MakeScrolling(10, 5, 5);
    EXPECT_EQ(Range(table, SB_HORZ), std::make_pair(0, 4));
    Send(table, TBM_SETCOLCOUNT, 1);
    EXPECT_EQ(Range(table, SB_HORZ), std::make_pair(0, 1));  // a one-column range is widened
    Send(table, TBM_SETCOLCOUNT, 8);
    Send(table, TBM_SETCURCOL, 5);
    // Compared with the state, not a fixed number, because the left column depends on how many
    // columns fit.
    EXPECT_EQ(GetScrollPos(table, SB_HORZ), State(table)->leftColumn);
}

TEST_F(ScrollBars, HorizontalBarSurvivesTheLastColumnGoing)
{
    // An empty range would hide the bar and clear WS_HSCROLL for good.
    HWND table = MakeScrolling(10, 5, 5);
    for (int limit : {0, 1}) {
        Send(table, TBM_SETHSCROLLLIMIT, limit);
        Send(table, TBM_SETCOLCOUNT, 0);
        EXPECT_TRUE(GetWindowLongA(table, GWL_STYLE) & WS_HSCROLL) << "limit " << limit;
        EXPECT_EQ(Range(table, SB_HORZ), std::make_pair(0, 1));
        Send(table, TBM_SETCOLCOUNT, 5);
        EXPECT_TRUE(GetWindowLongA(table, GWL_STYLE) & WS_HSCROLL);
        // With the limit on, the end of the range depends on the column widths, so only the
        // unlimited range is checked exactly.
        if (!limit) {
            EXPECT_EQ(Range(table, SB_HORZ), std::make_pair(0, 4));
        }
        Send(table, WM_HSCROLL, SB_LINERIGHT);
        EXPECT_EQ(State(table)->leftColumn, 1) << "a table whose bar is gone ignores its requests";
        Send(table, WM_HSCROLL, SB_LINELEFT);
    }
}

TEST_F(ScrollBars, HorizontalLimitStopsWhereTheRemainingColumnsFit)
{
    HWND table = MakeScrolling(10, 5, 4);
    RECT client;
    GetClientRect(table, &client);
    // For a client width W, the last two columns need W + 150, so only the last fits by itself and
    // the range ends at 3.
    int widths[] = {100, 100, 300, client.right - 150};
    for (int column = 0; column < 4; ++column)
        Send(table, TBM_SETCOLWIDTH, column, widths[column]);
    EXPECT_EQ(Send(table, TBM_SETHSCROLLLIMIT, 1), 1);
    EXPECT_EQ(Range(table, SB_HORZ), std::make_pair(0, 3));
    // From column 1 the rest need W - 40; from column 0 they need W + 60, which is too wide.
    Send(table, TBM_SETCOLWIDTH, 2, 10);  // now 100 + 10 + the last fit from column 1
    EXPECT_EQ(Range(table, SB_HORZ), std::make_pair(0, 1));
}

TEST_F(TableTest, TablesWithoutBarsGetNone)
{
    // Setting a range would make the window system add the bar.
    HWND table = MakeTable({.rows = 500, .columns = 10});
    Send(table, TBM_SETHSCROLLLIMIT, 1);
    Send(table, TBM_SETTOPROW, 0, 200);
    EXPECT_EQ(GetWindowLongA(table, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
}
