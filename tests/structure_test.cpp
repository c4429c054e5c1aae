// Row and column structure, the current cell, the top row, cell geometry and
// the WM_USER queries.
#include "harness.h"

#include <climits>
#include <string>
#include "import_hook.h"

namespace {

// A window that counts the paints it receives, standing in for a heading.
struct PaintCounter {
    // Static because the window procedure has no object to reach: every PaintCounter window adds
    // to this one count, so a test can watch only one such window at a time.
    static int paints;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // BeginPaint and EndPaint validate the update region. Without them Windows would keep
        // generating WM_PAINT for the same region and the count would climb by itself.
        if (message == WM_PAINT) {
            ++paints;
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        // A query gets 0 here, where a table answers TBQ_ISTABLE with 1 (see Queries).
        if (message == WM_USER)
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static HWND Create(HWND parent)
    {
        // Reset before the window exists, since a window created visible may be painted at any
        // time afterwards.
        paints = 0;
        return CreateTestChild("PaintCounter", Procedure, parent, WS_VISIBLE, {0, 400, 50, 450});
    }
};
int PaintCounter::paints;

bool HasUpdateRegion(HWND window)
{
    // With no rectangle to fill, GetUpdateRect only tells whether an update region exists. FALSE
    // keeps it from sending an erase, and the region stays pending, so asking changes nothing.
    return GetUpdateRect(window, nullptr, FALSE) != 0;
}

}  // namespace

// Shared base of the tests below. The fixtures derived from it rely on MakeGrid's fixed 10-row
// view for their expected numbers.
class Structure : public TableTest {
protected:
    // A table of 10 visible rows of 20 pixels, 400 pixels wide.
    HWND MakeGrid(int rows, int columns)
    {
        HWND table = MakeTable({.rows = rows, .columns = columns, .height = 200});
        Send(table, TBM_SETROWHEIGHT, 20);
        // 200 pixels / 20 per row = 10. The expected top rows, page sizes and past-end counts
        // below are worked out from this 10, so a wrong value is reported here first.
        EXPECT_EQ(Send(table, TBM_GETVISIBLEROWS), 10);
        return table;
    }
    int Current(HWND table) { return int(Send(table, TBM_GETCURROW)); }
    int Top(HWND table) { return int(Send(table, TBM_GETTOPROW)); }
};

// Setting the count to 0 drops both positions to -1, and growing from there makes row 0 current
// and top again instead of restoring row 30.
TEST_F(Structure, RowCountToZeroAndBack)
{
    HWND table = MakeGrid(50, 3);
    Send(table, TBM_SETCURROW, 0, 30);
    EXPECT_EQ(Send(table, TBM_SETROWCOUNT, 0, 0), 0);
    EXPECT_EQ(State(table)->currentRow, -1);
    EXPECT_EQ(State(table)->topRow, -1);
    EXPECT_EQ(Current(table), -1);
    EXPECT_EQ(Send(table, TBM_SETROWCOUNT, 0, 10), 10);
    EXPECT_EQ(Current(table), 0);
    EXPECT_EQ(Top(table), 0);
    EXPECT_EQ(Send(table, TBM_SETROWCOUNT, 0, -1), 10);  // query only
}

// Current row 85 is past the end of 82 rows and moves to 81. Top row 80 still exists, so it stays,
// although the last full page starts at 82 - 10 = 72.
TEST_F(Structure, ShrinkingClampsCurrentAndTopButNotToTheLastPage)
{
    HWND table = MakeGrid(100, 3);
    Send(table, TBM_SETTOPROW, 0, 80);
    Send(table, TBM_SETCURROW, 0, 85);
    Send(table, TBM_SETROWCOUNT, 0, 82);
    EXPECT_EQ(Current(table), 81);
    EXPECT_EQ(Top(table), 80);  // the table shows space below its last row
    EXPECT_EQ(State(table)->maxTopRow, 72);
}

struct AddRowsCase {
    // expectedCurrent serves for the top row too, as both start at the same place in a fresh
    // table.
    int rows, delta, expectedRows, expectedCurrent;
};

class AddRows : public Structure, public testing::WithParamInterface<AddRowsCase> {};

// TBM_ADDROWS takes a change, not a count, and treats an empty result differently from
// TBM_SETROWCOUNT: 2 - 2 = 0 rows leaves both positions at 0, while TBM_SETROWCOUNT to 0 sets them
// to -1. Only a sum below zero, such as 2 - 3, gives -1.
TEST_P(AddRows, GrowsOrShrinksWithoutClamping)
{
    AddRowsCase c = GetParam();
    HWND table = MakeGrid(c.rows, 3);
    EXPECT_EQ(Send(table, TBM_ADDROWS, 0, c.delta), c.expectedRows);
    EXPECT_EQ(State(table)->currentRow, c.expectedCurrent);
    EXPECT_EQ(State(table)->topRow, c.expectedCurrent);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddRows, testing::Values(
    AddRowsCase{2, -3, 0, -1},   // below zero: empty, no current row
    AddRowsCase{2, -2, 0, 0},    // exactly zero: positions stay as they were
    AddRowsCase{0, 5, 5, 0},     // the first rows make row 0 current
    AddRowsCase{10, 990, 1000, 0},
    AddRowsCase{INT_MAX, 1, INT_MAX, 0},           // more rows than an int counts: held at the largest count
    AddRowsCase{INT_MAX - 5, INT_MAX, INT_MAX, 0}));

// Moves and paints of a table of 2^31 - 1 rows, whose top row plus the
// visible rows lies past the largest int.
class LargestRowCount : public Structure {
protected:
    // The callers pass a current row within the 10 rows from top, so selecting it does not scroll
    // the view away. The queue is pumped and the log cleared last, so that later counts hold only
    // what the tested message causes.
    HWND MakeLargest(int top, int current)
    {
        HWND table = MakeGrid(INT_MAX, 3);
        Send(table, TBM_SETTOPROW, 0, top);
        Send(table, TBM_SETCURROW, 0, current);
        Pump();
        ClearLog();
        return table;
    }
};

// Ten rows down from INT_MAX - 5 would be INT_MAX + 5, which an int cannot hold. The move stops at
// INT_MAX - 1, and the 6 rows left over are reported in param1.
TEST_F(LargestRowCount, PageDownStopsAtTheLastRow)
{
    HWND table = MakeLargest(INT_MAX - 10, INT_MAX - 5);
    Send(table, WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(Current(table), INT_MAX - 1);
    EXPECT_EQ(Top(table), INT_MAX - 10);
    // ASSERT rather than EXPECT, because the next line indexes the first notification and must not
    // run on an empty list.
    ASSERT_EQ(Count(TBN_PASTEND), 1);
    EXPECT_EQ(Sent(TBN_PASTEND)[0].record.param1, 6);
}

// The view starts at INT_MAX - 3, so its end, 10 rows on, is INT_MAX + 7. Wrapped to a negative
// int, that end would make the next row look out of view and scroll the table.
TEST_F(LargestRowCount, ADownArrowWithinTheViewKeepsTheView)
{
    HWND table = MakeLargest(INT_MAX - 3, INT_MAX - 3);
    Send(table, WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Current(table), INT_MAX - 2);
    EXPECT_EQ(Top(table), INT_MAX - 3);
}

// Paging the view is limited to the last page, so a top row set beyond it goes back from INT_MAX -
// 3 to INT_MAX - 10. The wanted top was INT_MAX + 7, which is 17 rows past the one reached.
TEST_F(LargestRowCount, PageDownOfTheViewStopsOnTheLastPage)
{
    HWND table = MakeLargest(INT_MAX - 3, INT_MAX - 3);
    Send(table, WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Top(table), INT_MAX - 10);
    ASSERT_EQ(Count(TBN_PASTEND), 1);
    EXPECT_EQ(Sent(TBN_PASTEND)[0].record.param1, 7 + 10);
}

// With the last row on top, one of the 10 slots holds a row and the other 9 each send TBN_PASTEND.
// Redrawing that row asks for its 3 cells: at 180 pixels each, the third starts at about 360,
// still inside the 400-pixel window.
TEST_F(LargestRowCount, EverySlotPastTheLastRowAsksThePastEnd)
{
    HWND table = MakeLargest(INT_MAX - 1, INT_MAX - 1);
    InvalidateRect(table, nullptr, FALSE);
    UpdateWindow(table);
    EXPECT_EQ(Count(TBN_PASTEND), 9);
    ClearLog();
    Send(table, TBM_REDRAWROW, 0, INT_MAX - 1);
    EXPECT_EQ(Count(TBN_GETCELL), 3);
}

// Row INT_MAX - 1 is two slots below the top row INT_MAX - 3, so its cell spans 2 * 20 = 40 to 60.
// The slot has to come from the difference of the rows, as top plus visible rows does not fit an
// int.
TEST_F(Structure, RowsNearTheLargestCountStayInView)
{
    HWND table = MakeGrid(INT_MAX, 3);
    EXPECT_EQ(State(table)->maxTopRow, INT_MAX - 10);
    Send(table, TBM_SETTOPROW, 0, INT_MAX - 3);
    // The row is in view: top row + visible rows lies past the largest int.
    EXPECT_EQ(Send(table, TBM_SETCURROW, 0, INT_MAX - 1), INT_MAX - 1);
    EXPECT_EQ(Top(table), INT_MAX - 3);
    CellGeometry cell = {0, INT_MAX - 1, 0, 0, 0, 0, 0};
    Send(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
    EXPECT_EQ(cell.top, 40);
    EXPECT_EQ(cell.bottom, 60);
    EXPECT_EQ(cell.visibility, 1);
}

// A caller that uses TBM_ADDROWS has to repaint by itself when it needs to, whereas
// TBM_SETROWCOUNT invalidates even though rows 15 to 19 lie below the view. Validating first
// removes the region left from the setup, so what is found later comes from the messages.
TEST_F(Structure, AddRowsDoesNotInvalidate)
{
    HWND table = MakeGrid(10, 3);
    ValidateRect(table, nullptr);
    Send(table, TBM_ADDROWS, 0, 5);
    EXPECT_FALSE(HasUpdateRegion(table));
    Send(table, TBM_SETROWCOUNT, 0, 20);
    EXPECT_TRUE(HasUpdateRegion(table));
}

struct ColumnCountCase {
    // Unsigned as in the message: WPARAM(-1) is the largest possible count, and so ends at the
    // capacity of 200 instead of being taken as negative.
    WPARAM count;
    LRESULT expected;
};

class ColumnCount : public Structure, public testing::WithParamInterface<ColumnCountCase> {};

TEST_P(ColumnCount, IsLimitedByTheCapacity)
{
    HWND table = MakeGrid(5, 0);
    EXPECT_EQ(Send(table, TBM_SETCOLCOUNT, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnCount, testing::Values(
    ColumnCountCase{12, 12}, ColumnCountCase{200, 200}, ColumnCountCase{500, 200},
    ColumnCountCase{WPARAM(-1), 200}, ColumnCountCase{0, 0}));

// Current column 8 falls to the last of 4 columns, 3. No columns gives -1 for both positions, and
// the first columns after that bring both back to 0, the same pattern as for rows.
TEST_F(Structure, ColumnCountClampsTheColumnPositions)
{
    HWND table = MakeGrid(5, 10);
    Send(table, TBM_SETCURCOL, 8);
    Send(table, TBM_SETCOLCOUNT, 4);
    EXPECT_EQ(Send(table, TBM_GETCURCOL), 3);
    EXPECT_LE(State(table)->leftColumn, 3);
    Send(table, TBM_SETCOLCOUNT, 0);
    EXPECT_EQ(State(table)->currentColumn, -1);
    EXPECT_EQ(State(table)->leftColumn, -1);
    EXPECT_EQ(Send(table, TBM_GETCURCOL), -1);
    Send(table, TBM_SETCOLCOUNT, 6);
    EXPECT_EQ(State(table)->currentColumn, 0);
    EXPECT_EQ(State(table)->leftColumn, 0);
}

// Widths 0 to 1023 are stored. Anything else leaves the old width, which is also the answer: 1024
// and -1 both return the stored 0. The -1 answer is kept for a column index outside the 200
// entries of the width array.
TEST_F(Structure, ColumnWidthIsStoredOnlyWithinRangeButAlwaysRepaints)
{
    HWND table = MakeGrid(5, 5);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTH, 1, 1023), 1023);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTH, 1, 0), 0);
    // Clears the region left by the accepted widths, so the one found after the refused 1024 is
    // its own.
    ValidateRect(table, nullptr);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTH, 1, 1024), 0);
    EXPECT_TRUE(HasUpdateRegion(table));
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTH, 1, -1), 0);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTH, 200, 50), -1);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTH, WPARAM(-1), 50), -1);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 200), -1);
}

// A width in characters is multiplied by the font's average character width. A count of 0, or one
// at or above the column capacity of 200, is refused and answers the width in place, here 10 *
// average.
TEST_F(Structure, ColumnWidthInCharactersFollowsTheFont)
{
    HFONT font = MakeFont(14);
    HWND table = MakeTable({.rows = 5, .columns = 5, .font = font});
    int average = MeasureFont(font).tmAveCharWidth;
    EXPECT_EQ(Send(table, TBM_GETAVECHARWIDTH), average);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTHCHARS, 2, 10), 10 * average);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTHCHARS, 2, 250), 10 * average);  // not below the capacity
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTHCHARS, 2, 0), 10 * average);
    EXPECT_EQ(Send(table, TBM_SETCOLWIDTHCHARS, 200, 3), -1);
}

// Capacities from 1 to 32000 are accepted, and a refused one answers the current capacity. A new
// array starts with every width at 180, so the 40 set for column 3 is lost and widths must be set
// again afterwards.
TEST_F(Structure, ColumnCapacityReplacesTheWidthArray)
{
    HWND table = MakeGrid(5, 120);
    Send(table, TBM_SETCOLWIDTH, 3, 40);
    EXPECT_EQ(Send(table, TBM_SETCOLCAPACITY, 0), 200);
    EXPECT_EQ(Send(table, TBM_SETCOLCAPACITY, 32001), 200);
    EXPECT_EQ(Send(table, TBM_SETCOLCAPACITY, 50), 50);
    for (int column = 0; column < 50; ++column)
        ASSERT_EQ(Send(table, TBM_GETCOLWIDTH, column), 180);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 50), -1);
    // The columns past the new array are dropped, so nothing reads beyond it.
    EXPECT_EQ(Send(table, TBM_GETCOLCOUNT), 50);
    EXPECT_EQ(Send(table, TBM_SETCOLCAPACITY, 32000), 32000);
    EXPECT_EQ(Send(table, TBM_SETCOLCOUNT, 40000), 32000);
}

// The old array may be freed only once the new one is there. With the allocation failing, the
// capacity stays 200, nothing is freed and column 3 still answers 40.
TEST_F(Structure, FailedCapacityChangeKeepsTheOldArray)
{
    HWND table = MakeGrid(5, 10);
    Send(table, TBM_SETCOLWIDTH, 3, 40);
    // Created after the table, so the failure strikes the capacity change and not the table's own
    // setup.
    GlobalAllocSpy spy;
    spy.failAt = 1;
    EXPECT_EQ(Send(table, TBM_SETCOLCAPACITY, 300), 200);
    EXPECT_EQ(spy.frees, 0);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 3), 40);
}

// The answer alone does not tell whether a row was accepted: row 20 of 20 answers the unchanged 4,
// -5 answers 0, and an empty table answers 0 while its current row remains -1.
TEST_F(Structure, CurrentRowIsRefusedOutsideTheTable)
{
    HWND table = MakeGrid(20, 3);
    Send(table, TBM_SETCURROW, 0, 4);
    EXPECT_EQ(Send(table, TBM_SETCURROW, 0, 20), 4);
    EXPECT_EQ(Send(table, TBM_SETCURROW, 0, -5), 0);
    HWND empty = MakeTable({.columns = 3, .y = 220, .id = 2});
    EXPECT_EQ(Send(empty, TBM_SETCURROW, 0, 0), 0);
    EXPECT_EQ(Send(empty, TBM_GETCURROW), -1);
}

TEST_F(Structure, CurrentRowScrollsIntoViewAndRepaintsTheRowHeading)
{
    HWND table = MakeGrid(100, 3);
    HWND heading = PaintCounter::Create(host->window());
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(heading));
    Send(table, WM_PAINT);
    // Attaching and the first paint may already have painted the heading, so counting starts from
    // here.
    PaintCounter::paints = 0;

    // Row 25 is below the view of rows 0 to 9, so the top becomes 25 - 10 + 1 = 16. The heading
    // shows other rows then and has to repaint before the message returns, as nothing pumps the
    // queue here.
    EXPECT_EQ(Send(table, TBM_SETCURROW, 0, 25), 25);
    EXPECT_EQ(Top(table), 16);  // the row becomes the last visible one
    EXPECT_EQ(PaintCounter::paints, 1);
    Send(table, TBM_SETCURROW, 0, 20);  // within the view: only the table repaints
    EXPECT_EQ(Top(table), 16);
    EXPECT_EQ(PaintCounter::paints, 1);
    // Above the view the rule is the other way round: the row becomes the first visible one, not
    // the last.
    Send(table, TBM_SETCURROW, 0, 3);
    EXPECT_EQ(Top(table), 3);
}

// The first paint reports the initial current row, and clearing the log drops that report. The
// later counts are read without pumping, so TBM_SETCURROW must paint before it returns.
TEST_F(Structure, CurrentRowChangeIsReportedByThePaint)
{
    HWND table = MakeGrid(100, 3);
    Send(table, WM_PAINT);
    ClearLog();
    Send(table, TBM_SETCURROW, 0, 7);
    ASSERT_EQ(Count(TBN_ROWCHANGED), 1);
    EXPECT_EQ(Sent(TBN_ROWCHANGED)[0].record.row, 7);
    EXPECT_EQ(Count(TBN_SELCHANGED), 1);
}

// A column right of the view moves the left column only as far as needed, and one left of it
// becomes the left column itself. Columns 10 and -1 are refused and answer the current 6.
TEST_F(Structure, CurrentColumnScrollsIntoView)
{
    HWND table = MakeGrid(5, 10);  // 400 pixels wide, columns of 180
    EXPECT_EQ(Send(table, TBM_SETCURCOL, 3), 3);
    EXPECT_EQ(State(table)->leftColumn, 2);  // 180 + 180 fit, 180 * 3 do not
    Send(table, TBM_SETCURCOL, 1);
    EXPECT_EQ(State(table)->leftColumn, 1);
    Send(table, TBM_SETCOLWIDTH, 6, 1000);
    Send(table, TBM_SETCURCOL, 6);
    EXPECT_EQ(State(table)->leftColumn, 6);  // wider than the window: it becomes the left column
    EXPECT_EQ(Send(table, TBM_SETCURCOL, 10), 6);
    EXPECT_EQ(Send(table, TBM_SETCURCOL, WPARAM(-1)), 6);
    // Columns ending exactly on the right edge do not count as fitting.
    Send(table, TBM_SETCURCOL, 0);
    // Two columns of 200 add up to exactly the 400 pixels of the window. Fitting needs a sum below
    // the window width, so column 1 becomes the left column.
    Send(table, TBM_SETCOLWIDTH, 0, 200);
    Send(table, TBM_SETCOLWIDTH, 1, 200);
    Send(table, TBM_SETCURCOL, 1);
    EXPECT_EQ(State(table)->leftColumn, 1);
}

// With whole rows selected, TBM_SETCURCOL scrolls: column 4 becomes the left column and is the
// answer, while the current column stays 0.
TEST_F(Structure, RowSelectModeMovesTheLeftColumn)
{
    HWND table = MakeGrid(5, 10);
    Send(table, TBM_SETROWSELECT, 1);
    EXPECT_EQ(Send(table, TBM_SETCURCOL, 4), 4);
    EXPECT_EQ(State(table)->leftColumn, 4);
    EXPECT_EQ(State(table)->currentColumn, 0);
}

// Row 25 is accepted although the last full page starts at 30 - 10 = 20. Row 30 does not exist, so
// the answer stays 25; -1 answers the row count.
TEST_F(Structure, TopRowIsNotLimitedToTheLastPage)
{
    HWND table = MakeGrid(30, 3);
    EXPECT_EQ(Send(table, TBM_SETTOPROW, 0, -1), 30);
    EXPECT_EQ(Send(table, TBM_SETTOPROW, 0, 25), 25);
    EXPECT_EQ(Send(table, TBM_SETTOPROW, 0, 30), 25);
}

// Hiding leaves no current row, and the parent learns of it from the next paint. The explicit
// invalidation makes sure that paint has something to draw.
TEST_F(Structure, HideCurrentRowReportsRowMinusOne)
{
    HWND table = MakeGrid(10, 3);
    Send(table, WM_PAINT);
    ClearLog();
    EXPECT_EQ(Send(table, TBM_HIDECURROW), 1);
    EXPECT_EQ(State(table)->currentRow, -1);
    InvalidateRect(table, nullptr, FALSE);
    Send(table, WM_PAINT);
    ASSERT_EQ(Count(TBN_ROWCHANGED), 1);
    EXPECT_EQ(Sent(TBN_ROWCHANGED)[0].record.row, -1);
}

class CellGeometryTest : public Structure {
protected:
    // Fills the edges with -9 and the visibility with 77, values the table does not produce in
    // these tests, so a field it leaves untouched can be told from one it sets.
    CellGeometry Rect(HWND table, int column, int row, int visibility = 77)
    {
        CellGeometry g = {column, row, -9, -9, -9, -9, visibility};
        EXPECT_EQ(Send(table, TBM_GETCELLRECT, 0, LPARAM(&g)), 0);
        return g;
    }
};

// Left edges start at 1 and right edges are the sum of the widths so far: 100 + 150 puts column 2
// at 251 to 430. That passes the 400-pixel edge, so its visibility is 2, and column 3 starts at
// 431.
TEST_F(CellGeometryTest, RectanglesFollowWidthsRowsAndTheScrollPosition)
{
    HWND table = MakeGrid(50, 6);
    Send(table, TBM_SETCOLWIDTH, 0, 100);
    Send(table, TBM_SETCOLWIDTH, 1, 150);
    CellGeometry first = Rect(table, 0, 0);
    EXPECT_EQ(first.left, 1);
    EXPECT_EQ(first.right, 100);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.bottom, 20);
    EXPECT_EQ(first.visibility, 1);

    CellGeometry third = Rect(table, 2, 3);
    EXPECT_EQ(third.left, 251);
    EXPECT_EQ(third.right, 251 + 180 - 1);
    EXPECT_EQ(third.top, 60);
    EXPECT_EQ(third.visibility, 2);  // starts inside, reaches beyond the right edge

    EXPECT_EQ(Rect(table, 3, 3).visibility, 77);  // starts beyond the right edge: unchanged

    CellGeometry hidden = Rect(table, 0, 11);
    EXPECT_EQ(hidden.left, 0);
    EXPECT_EQ(hidden.right, 0);
    EXPECT_EQ(hidden.visibility, 0);
    EXPECT_EQ(Rect(table, 0, 10).top, 200);  // the partly visible slot below counts as shown

    // Columns 2 and 3 take 360 pixels and fit. With the 150 of column 1 they would take 510, so
    // column 2 becomes the left column.
    Send(table, TBM_SETCURCOL, 3);
    ASSERT_EQ(State(table)->leftColumn, 2);
    CellGeometry scrolledOff = Rect(table, 0, 0);
    EXPECT_EQ(scrolledOff.left, 1);
    EXPECT_EQ(scrolledOff.right, 180);  // at the place and width of the first visible column
}

// The widest pixel widths still fit an int: 32000 * 1023 = 32,736,000. The edges must be exact
// here, while the next test covers sums that do not fit.
TEST_F(CellGeometryTest, ThirtyTwoThousandWidestColumnsAddUp)
{
    HWND table = MakeGrid(5, 1);
    ASSERT_EQ(Send(table, TBM_SETCOLCAPACITY, MaxColumnCapacity), MaxColumnCapacity);
    ASSERT_EQ(Send(table, TBM_SETCOLCOUNT, MaxColumnCapacity), MaxColumnCapacity);
    for (int column = 0; column < MaxColumnCapacity; ++column)
        Send(table, TBM_SETCOLWIDTH, column, 1023);
    CellGeometry last = Rect(table, MaxColumnCapacity - 1, 0);
    EXPECT_EQ(last.left, 1 + (MaxColumnCapacity - 1) * 1023);
    EXPECT_EQ(last.right, MaxColumnCapacity * 1023);
    EXPECT_EQ(last.visibility, 77);
    EXPECT_EQ(Send(table, TBM_SETCURCOL, MaxColumnCapacity - 1), MaxColumnCapacity - 1);
    EXPECT_EQ(State(table)->leftColumn, MaxColumnCapacity - 1);
}

// Character widths are not held to 1023 pixels, so edges can pass the largest int. They must stop
// at INT_MAX, since a wrapped edge could look as if it were inside the window.
TEST_F(CellGeometryTest, WidthsInCharactersBeyondWhatAnIntHolds)
{
    // 31,999 characters a column: a few thousand columns add up past 2^31.
    HWND table = MakeGrid(5, 1);
    ASSERT_EQ(Send(table, TBM_SETCOLCAPACITY, MaxColumnCapacity), MaxColumnCapacity);
    int width = int(Send(table, TBM_SETCOLWIDTHCHARS, 0, MaxColumnCapacity - 1));
    ASSERT_GT(width, 0);
    // Half of these columns already exceed INT_MAX, so all of them reach at least 2^32 and a
    // 32-bit sum would wrap right round. With a width of 255,992, for example, INT_MAX / width is
    // 8388 and the count is 2 * 8389 = 16,778.
    int columns = int(2 * (INT_MAX / width + 1));
    ASSERT_LE(columns, MaxColumnCapacity);
    Send(table, TBM_SETCOLCOUNT, columns);
    for (int column = 1; column < columns; ++column)
        Send(table, TBM_SETCOLWIDTHCHARS, column, MaxColumnCapacity - 1);
    CellGeometry last = Rect(table, columns - 1, 0);
    EXPECT_EQ(last.left, INT_MAX);
    EXPECT_EQ(last.right, INT_MAX);
    EXPECT_EQ(last.visibility, 77) << "a column far right of the client area is not visible";
    EXPECT_EQ(Send(table, TBM_SETCURCOL, columns - 1), columns - 1);
    EXPECT_EQ(State(table)->leftColumn, columns - 1) << "a column wider than the window becomes the left column";
}

// Every way a width changes moves the edges of the columns after it: the
// table finds edges from running sums of its widths, and a sum left behind
// by a change would place the cells, the edit and the hit tests wrongly.
struct WidthChange {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and get the table and
    // the host as arguments.
    void (*change)(HWND table, Host& host);
};

class WidthChanges : public CellGeometryTest, public testing::WithParamInterface<WidthChange> {};

TEST_P(WidthChanges, MoveTheEdgesOfTheColumnsAfterIt)
{
    HWND table = MakeGrid(5, 6);
    for (int column = 0; column < 6; ++column)
        Send(table, TBM_SETCOLWIDTH, column, 30 + 10 * column);
    // Reading the last column first makes the table work out its sums for the old widths. Without
    // this read, sums computed for the first time after the change would be right even if the
    // change failed to renew them.
    Rect(table, 5, 0);  // sums read before the change
    GetParam().change(table, *host);
    // Up to the column after the last one, where the sum of all the widths lies.
    int left = 1;
    // The count is asked for again each time because a change may alter it. The step past the last
    // column needs one spare entry in the width array.
    for (int column = 0; column <= int(Send(table, TBM_GETCOLCOUNT)); ++column) {
        int width = int(Send(table, TBM_GETCOLWIDTH, column));
        EXPECT_EQ(Rect(table, column, 0).left, left) << "column " << column;
        // For a column of width 0 the right edge is one less than the left, and the next column
        // starts at the same place.
        EXPECT_EQ(Rect(table, column, 0).right, left + width - 1) << "column " << column;
        left += width;
    }
}

int CALLBACK KeepOn(int, int) { return 0; }

INSTANTIATE_TEST_SUITE_P(Ways, WidthChanges, testing::Values(
    WidthChange{"SetWidth", [](HWND t, Host&) { SendMessageA(t, TBM_SETCOLWIDTH, 1, 7); }},
    WidthChange{"SetWidthInCharacters", [](HWND t, Host&) { SendMessageA(t, TBM_SETCOLWIDTHCHARS, 2, 3); }},
    WidthChange{"NewCapacity", [](HWND t, Host&) {
        // Nine entries leave column 6, the one after the last, inside the array for the check
        // above.
        SendMessageA(t, TBM_SETCOLCAPACITY, 9, 0);
        SendMessageA(t, TBM_SETCOLCOUNT, 6, 0);
    }},
    WidthChange{"FillLastColumn", [](HWND t, Host&) {
        SendMessageA(t, TBM_SETFILLLAST, 1, 0);
        // Paints at once, so a width that is only settled while painting is in place before the
        // edges are checked.
        RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }},
    WidthChange{"BestFit", [](HWND t, Host&) { TB_BestFit(t, 3, 0, KeepOn); }},
    WidthChange{"FitToWindow", [](HWND t, Host&) { TB_FitToWindow(t, 4); }},
    WidthChange{"SetupTable", [](HWND t, Host&) {
        const int widths[] = {5, 500, 0, 70, 1};
        TB_SetupTable(t, nullptr, nullptr, 5, 5, widths, 2, 0);
    }},
    WidthChange{"HeadingBorderDrag", [](HWND t, Host& host) {
        // The parent settles on a width of its own while the border moves.
        host.onNotify = [](CellRecord& record, int code, HWND) {
            // Changing param1 in the notification overrides the width the drag would give. The
            // lambda captures nothing, so the host may keep it after this function returns.
            if (code == TBN_RESIZING)
                record.param1 = 90;
        };
        HWND heading = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_HEADING, 0, 250, 400, 20,
                                       GetParent(t), HMENU(INT_PTR(77)), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(t, TBM_ATTACHHEADING, 0, LPARAM(heading));
        SendMessageA(t, TBM_ENABLECOLRESIZE, 1, 0);
        // The border of column 1, at 70, dragged to 150.
        SendMessageA(heading, WM_MOUSEMOVE, 0, MAKELPARAM(70, 10));
        SendMessageA(heading, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 10));
        SendMessageA(heading, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 10));
        SendMessageA(heading, WM_LBUTTONUP, 0, MAKELPARAM(150, 10));
        // Column 1 starts after the 30 pixels of column 0, so a border at 150 would make it 120
        // wide. The 90 shows that the parent's answer was used.
        EXPECT_EQ(SendMessageA(t, TBM_GETCOLWIDTH, 1, 0), 90);
        DestroyWindow(heading);
    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Column 200 is the first past the array of 200 widths. Unlike a column beyond the right edge, it
// gets its visibility set to 0, not left at 77. A null pointer is answered with 0.
TEST_F(CellGeometryTest, ColumnsOutsideTheWidthArrayGiveAnEmptyRectangle)
{
    HWND table = MakeGrid(5, 5);
    CellGeometry outside = Rect(table, 200, 0);
    EXPECT_EQ(outside.left, 0);
    EXPECT_EQ(outside.right, 0);
    EXPECT_EQ(outside.visibility, 0);
    EXPECT_EQ(Send(table, TBM_GETCELLRECT, 0, 0), 0);
}

// The expected width is measured on a screen DC with the same font; 16 is the length of the text.
// A null text has width 0.
TEST_F(Structure, TextWidthUsesTheTableFont)
{
    HFONT font = MakeFont(16);
    HWND table = MakeTable({.rows = 1, .columns = 1, .font = font});
    HDC dc = GetDC(nullptr);
    SelectObject(dc, font);
    SIZE expected;
    GetTextExtentPointA(dc, "Quarterly totals", 16, &expected);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(Send(table, TBM_GETTEXTWIDTH, 0, LPARAM("Quarterly totals")), expected.cx);
    EXPECT_EQ(Send(table, TBM_GETTEXTWIDTH, 0, 0), 0);

    // The DC comes with the table's font already selected, and the caller has to release it.
    HDC tableDC = HDC(Send(table, TBM_GETDC));
    EXPECT_EQ(GetCurrentObject(tableDC, OBJ_FONT), font);
    ReleaseDC(table, tableDC);
}

struct QueryCase {
    WPARAM query;
    // Addresses are known only once the table exists, so two negative markers name them in the
    // parameter list and the test replaces them.
    int expected;  // -1: the state address, -2: the record address
};

class Queries : public Structure, public testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, AnswerFromTheTable)
{
    HWND table = MakeGrid(5, 5);
    // Switched on first, so that the 1 expected for TBQ_ACCEPTSDROPS reflects a setting.
    Send(table, TBM_ACCEPTDROPS, 1);
    LRESULT result = Send(table, WM_USER, GetParam().query);
    if (GetParam().expected == -1)
        EXPECT_EQ(result, LRESULT(State(table)));
    else if (GetParam().expected == -2)
        EXPECT_EQ(result, LRESULT(Record(table)));
    else
        EXPECT_EQ(result, GetParam().expected);
}

// The last two values, 106 and 0, check that a query the table does not know gets 0.
INSTANTIATE_TEST_SUITE_P(Cases, Queries, testing::Values(
    QueryCase{TBQ_LINK, 0}, QueryCase{TBQ_GETSTATE, -1}, QueryCase{TBQ_GETCELLRECORD, -2},
    QueryCase{TBQ_ISTABLE, 1}, QueryCase{TBQ_ACCEPTSDROPS, 1}, QueryCase{106, 0}, QueryCase{0, 0}));
