// The exported layout functions: set-up in one call, best fit, fitting the
// columns to the window and the headings to the table.
#include "import_hook.h"
#include "pixels.h"
#include "navigation_fixture.h"
#include "foreign_table.h"

#include <string>

namespace {

// Asks by message, one query a column, so a table with its message hook on reports each of these
// queries to the parent.
std::vector<int> Widths(HWND table, int count)
{
    std::vector<int> widths;
    for (int column = 0; column < count; ++column)
        widths.push_back(int(SendMessageA(table, TBM_GETCOLWIDTH, column, 0)));
    return widths;
}

// Sends one message a column from column 0 on. Columns beyond the end of the list keep their
// widths.
void SetWidths(HWND table, const std::vector<int>& widths)
{
    for (size_t column = 0; column < widths.size(); ++column)
        SendMessageA(table, TBM_SETCOLWIDTH, column, widths[column]);
}

}  // namespace

class LayoutTest : public NavigationTest {};

// The first call sets everything but the widths; the second sets the widths and takes the headings
// away again.
TEST_F(LayoutTest, SetupTableAttachesHeadingsAndSetsTheStructure)
{
    HWND table = MakeTable({});
    HWND column = AttachStandIn(table, 0), row = AttachStandIn(table, 1);
    // Detaches both headings again, so that the handles found later can only come from
    // TB_SetupTable.
    Send(table, TBM_ATTACHHEADING, 0, 0);
    Send(table, TBM_ATTACHHEADING, 1, 0);
    EXPECT_EQ(TB_SetupTable(table, column, row, 40, 3, nullptr, 4, 1), 1);
    EXPECT_EQ(Send(table, TBM_GETHEADING, 0), LRESULT(column));
    EXPECT_EQ(Send(table, TBM_GETHEADING, 1), LRESULT(row));
    EXPECT_EQ(Send(table, TBM_GETROWCOUNT), 40);
    EXPECT_EQ(Send(table, TBM_GETCOLCOUNT), 3);
    EXPECT_EQ(Widths(table, 3), (std::vector<int>{180, 180, 180}));  // null widths leave them alone
    EXPECT_EQ(State(table)->rowSpacing, 4);

    const int widths[] = {50, 2000, 70};
    // A refused width does not fail the call: column 1 keeps its 180, the columns around it are
    // set and the result is still 1.
    EXPECT_EQ(TB_SetupTable(table, nullptr, nullptr, 5, 3, widths, 2, 0), 1);
    EXPECT_EQ(Widths(table, 3), (std::vector<int>{50, 180, 70}));  // 2000 is refused
    // A null heading detaches the one the first call attached, unlike null widths, which leave
    // things as they are.
    EXPECT_EQ(Send(table, TBM_GETHEADING, 0), 0);
    DestroyWindow(column);
    DestroyWindow(row);
}

TEST_F(LayoutTest, FunctionsRefuseWindowsThatAreNoTables)
{
    HWND heading = MakeHeading(TBS_HEADING);
    // Styled as a table, a heading still carries a heading's record.
    HWND restyled = MakeHeading(TBS_HEADING);
    // Clears only the style bit, so a check of the style alone would take this window for a table
    // and read the wrong kind of record.
    SetWindowLongA(restyled, GWL_STYLE, GetWindowLongA(restyled, GWL_STYLE) & ~TBS_HEADING);
    HWND other = CreateTestChild("NotATable", DefWindowProcA, host->window(), 0, {0, 0, 50, 50});
    int widths[] = {1};
    // No window at all, a heading, a disguised heading, a window of another class and a number
    // that is no handle: each has to be turned away before its window words are used.
    for (HWND window : {HWND(nullptr), heading, restyled, other, HWND(0x1234)}) {
        EXPECT_EQ(TB_SetupTable(window, nullptr, nullptr, 1, 1, widths, 1, 1), 0);
        EXPECT_EQ(TB_BestFit(window, 0, 0, nullptr), 0);
        EXPECT_EQ(TB_FitToWindow(window, 0), 0);
        EXPECT_EQ(TB_FitHeadingToTable(window, 0, 0), 0);
        EXPECT_EQ(TB_RedrawTable(window), 0);
    }
    EXPECT_EQ(TB_ExtendText(nullptr, 2, 0, 0), 0);
    DestroyWindow(other);
}

TEST_F(LayoutTest, ExtendTextSetsAlignmentAndColoursOnly)
{
    CellRecord record = {};
    // A value other than zero, so that a call that cleared or rebuilt the record would be noticed.
    record.flags = 7;
    EXPECT_EQ(TB_ExtendText(&record, TA_RIGHT, RGB(1, 2, 3), RGB(4, 5, 6)), 1);
    EXPECT_EQ(record.alignment, TA_RIGHT);
    EXPECT_EQ(record.textColor, RGB(1, 2, 3));
    EXPECT_EQ(record.backColor, RGB(4, 5, 6));
    EXPECT_EQ(record.flags, 7);
}

TEST_F(LayoutTest, RedrawTableInvalidatesTableAndHeadingsWithoutPainting)
{
    HWND table = MakeGrid({});
    HWND heading = AttachStandIn(table, 1);
    // Empties the update regions left from creating the windows; without this the checks below
    // would pass even if the call did nothing.
    ValidateRect(table, nullptr);
    ValidateRect(heading, nullptr);
    EXPECT_EQ(TB_RedrawTable(table), 1);
    EXPECT_TRUE(HasUpdateRegion(table));
    EXPECT_TRUE(HasUpdateRegion(heading));
    // Painting asks the parent for cells, so a count of zero shows that the call only marked the
    // windows and left the drawing for later.
    EXPECT_EQ(Count(TBN_GETCELL), 0);
    DestroyWindow(heading);
}

// Global because the progress callback receives two numbers and no pointer to a context. Each test
// that reads it has to clear it first.
std::vector<std::pair<int, int>> progressCalls;

// Returning 0 lets the scan go on.
int CALLBACK RecordProgress(int done, int end)
{
    progressCalls.push_back({done, end});
    return 0;
}

// A result of 1 gives the fit up: TB_BestFit returns 0 and the widths stay as they were.
int CALLBACK Cancel(int, int) { return 1; }
// A result of 2 ends the scan early but keeps its findings: TB_BestFit returns 1 and sets the
// widths from the rows measured so far.
int CALLBACK Stop(int, int) { return 2; }

// With 100000 rows it stops at 99999, so a scan that ignored the answer would make one more call
// and change the last entry.
int CALLBACK StopBeforeTheLastRow(int done, int end)
{
    progressCalls.push_back({done, end});
    return done == end - 1 ? 2 : 0;
}

class BestFit : public NavigationTest {
protected:
    HWND MakeFitTable(int rows, int columns)
    {
        font = MakeFont(16);
        HWND table = MakeGrid({.rows = rows, .columns = columns});
        Send(table, WM_SETFONT, WPARAM(font));
        Send(table, TBM_SETROWHEIGHT, 20);
        // The tests count cell requests, so those made while setting up must not remain in the
        // log.
        ClearLog();
        return table;
    }
    // Kept so that the tests measure the expected text widths with the very font the table uses.
    HFONT font = nullptr;
};

TEST_F(BestFit, WidestTextPlusMarginAndDecorations)
{
    HWND table = MakeFitTable(6, 2);
    const char* wide = "MMMMMMMMMMMM";
    // Puts the widest text of column 0 in the middle, at row 3, so that measuring just the first
    // or last row gives a wrong width. In column 1 the text is the same in each row and the check
    // mark and bitmap make up the difference.
    host->answerCell = [&](CellRecord& record) {
        lstrcpyA(record.text, record.column == 0 && record.row == 3 ? wide : "i");
        if (record.column == 1) {
            lstrcpyA(record.text, "abc");
            record.flags = TBF_CHECKED;
            record.bitmap = HBITMAP(1);  // only tested for zero
        }
    };
    EXPECT_EQ(TB_BestFit(table, 4, 0, nullptr), 1);
    int rowHeight = int(Send(table, TBM_GETROWHEIGHT));
    // The width is that of the text plus the margin passed in, 4, plus 2 that are added in any
    // case. The check mark and the bitmap take one row height each, hence twice the height in
    // column 1.
    EXPECT_EQ(Widths(table, 2), (std::vector<int>{TextWidth(font, wide) + 4 + 2,
                                                  TextWidth(font, "abc") + 2 * rowHeight + 4 + 2}));
    EXPECT_EQ(Count(TBN_GETCELL), 12);  // every cell of every row
    // The new widths are not painted at once; the table is only marked for repainting.
    EXPECT_TRUE(HasUpdateRegion(table));
}

// The limit of 10 rows would run from row 30 to 40, but the table ends at 35, so five rows are
// scanned. Progress counts in table rows, not in rows done: the first call says 31 of 35.
TEST_F(BestFit, ScansFromTheTopRowAndReportsProgress)
{
    HWND table = MakeFitTable(35, 2);
    Send(table, TBM_SETTOPROW, 0, 30);
    ClearLog();
    progressCalls.clear();
    EXPECT_EQ(TB_BestFit(table, 0, 10, RecordProgress), 1);
    EXPECT_EQ(progressCalls, (std::vector<std::pair<int, int>>{{31, 35}, {32, 35}, {33, 35}, {34, 35}, {35, 35}}));
    std::vector<int> rows;
    for (const Notification& cell : Sent(TBN_GETCELL))
        if (cell.record.column == 0)
            rows.push_back(cell.record.row);
    EXPECT_EQ(rows, (std::vector<int>{30, 31, 32, 33, 34}));
}

// Row 0 alone has a short text, so the resulting width tells whether any later row was measured.
TEST_F(BestFit, ProgressCancelsOrStops)
{
    HWND table = MakeFitTable(100000, 2);
    host->answerCell = [](CellRecord& record) {
        lstrcpyA(record.text, record.row == 0 ? "x" : "a much longer text than the first row");
    };
    SetWidths(table, {33, 44});
    EXPECT_EQ(TB_BestFit(table, 0, 0, Cancel), 0);
    EXPECT_EQ(Widths(table, 2), (std::vector<int>{33, 44}));
    // Two requests are one row of two columns: the callback is asked after each row, before the
    // next one is fetched.
    EXPECT_EQ(Count(TBN_GETCELL), 2);

    ClearLog();
    EXPECT_EQ(TB_BestFit(table, 0, 0, Stop), 1);
    // The margin is 0 here, which leaves the fixed 2 beside the text.
    EXPECT_EQ(Widths(table, 1)[0], TextWidth(font, "x") + 2);  // the first row alone
    EXPECT_EQ(Count(TBN_GETCELL), 2);

    progressCalls.clear();
    EXPECT_EQ(TB_BestFit(table, 0, 0, StopBeforeTheLastRow), 1);
    EXPECT_EQ(progressCalls.back(), std::make_pair(99999, 100000));
}

// Without rows there is nothing to measure, so the call returns 0 and asks for no cell.
TEST_F(BestFit, EmptyTablesAndADestroyingParent)
{
    HWND empty = MakeTable({.rows = 0, .columns = 3});
    EXPECT_EQ(TB_BestFit(empty, 0, 0, nullptr), 0);
    EXPECT_EQ(Count(TBN_GETCELL), 0);

    HWND table = MakeFitTable(50, 3);
    host->onNotify = [&](CellRecord&, int code, HWND from) {
        if (code == TBN_GETCELL && from == table)
            DestroyWindow(from);
    };
    // The parent destroys the table while answering its first cell. The scan must end there, with
    // 0 and no second request to a window that is gone.
    EXPECT_EQ(TB_BestFit(table, 0, 0, nullptr), 0);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(Count(TBN_GETCELL), 1);
}

// A count of 0 means all columns. A result of 0 goes with unchanged widths, so those cases have
// the same numbers before and after.
struct FitCase {
    std::vector<int> before;
    int count;
    int clientWidth;
    int result;
    std::vector<int> after;
};

class FitToWindow : public NavigationTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitToWindow, ScalesTheColumnsToTheClientWidth)
{
    const FitCase& c = GetParam();
    HWND table = MakeTable({.rows = 5, .columns = int(c.before.size()), .width = c.clientWidth});
    RECT client;
    GetClientRect(table, &client);
    // The expected widths are worked out from the client width, so a border or scroll bar that
    // took pixels from it would spoil each case.
    ASSERT_EQ(client.right, c.clientWidth);
    SetWidths(table, c.before);
    EXPECT_EQ(TB_FitToWindow(table, c.count), c.result);
    EXPECT_EQ(Widths(table, int(c.before.size())), c.after);
}

// Columns get whole percents of the width. For 803 pixels, 100, 100 and 200 are 25, 25 and 50
// percent, giving 200, 200 and 401 with 2 left over. With 1000, 5 and 0 the second share rounds
// down to zero and the first column takes what remains, 500 in all. A count of 9 is cut to the two
// columns, but 201 and -1 are refused.
INSTANTIATE_TEST_SUITE_P(Cases, FitToWindow, testing::Values(
    FitCase{{100, 100, 200}, 0, 803, 1, {201, 201, 401}},  // the two left-over pixels go to the first columns
    FitCase{{100, 100, 200}, 2, 400, 1, {200, 200, 200}},  // the third column keeps its width
    FitCase{{100, 0, 300}, 0, 400, 1, {100, 0, 300}},      // a zero width stays zero
    FitCase{{1000, 5, 0}, 0, 500, 1, {500, 0, 0}},         // under one percent becomes zero
    FitCase{{100, 100}, 9, 300, 1, {150, 150}},            // a count above the columns means all
    FitCase{{100, 100}, 201, 300, 0, {100, 100}},
    FitCase{{100, 100}, -1, 300, 0, {100, 100}},
    FitCase{{0, 0}, 0, 300, 0, {0, 0}}));                  // nothing to share out

TEST_F(LayoutTest, FitToWindowWithNoColumnToTakeThePixelsChangesNothing)
{
    // Ten of 1500 is two thirds of a percent, which rounds down to zero for each column. No column
    // is then left to take the 300 pixels, and the call must return 0 instead of looking for one
    // without end.
    std::vector<int> equal(150, 10);  // each below one percent of the total
    HWND table = MakeTable({.rows = 5, .columns = 150, .width = 300});
    SetWidths(table, equal);
    EXPECT_EQ(TB_FitToWindow(table, 150), 0);
    EXPECT_EQ(Widths(table, 150), equal);
    EXPECT_EQ(TB_FitToWindow(MakeTable({.rows = 5}), 0), 0);  // no columns
}

// GetClientRect leaves the rectangle of a window that is gone as it was: the
// fit must not share out such a width (a huge one hung the call).
static int clientRectsOfDeadWindows;
static decltype(&GetClientRect) realGetClientRect;
// Counts the calls made for dead windows and passes each call on, so the caller sees the usual
// behaviour.
static BOOL WINAPI WatchedGetClientRect(HWND window, RECT* rect)
{
    if (!IsWindow(window))
        ++clientRectsOfDeadWindows;
    return realGetClientRect(window, rect);
}

TEST_F(LayoutTest, FitToWindowStopsWhenTheParentDestroysTheTableDuringTheWidthQueries)
{
    ImportHook hook("USER32.dll", "GetClientRect", reinterpret_cast<void*>(WatchedGetClientRect));
    ASSERT_TRUE(hook.installed());
    // Has to be stored before the table is made: the replacement calls through this pointer, which
    // is null until then.
    realGetClientRect = reinterpret_cast<decltype(&GetClientRect)>(hook.original());
    clientRectsOfDeadWindows = 0;
    HWND table = MakeTable({.rows = 5, .columns = 3, .width = 300});
    SetWidths(table, {100, 100, 100});
    // Switched on after the widths are set, so that the parent hears only of the messages the fit
    // itself sends.
    Send(table, TBM_SETMESSAGEHOOK, 1);
    host->onNotify = [&](CellRecord& r, int code, HWND from) {
        // Acts on the query for column 1, when the width of column 0 is already known and the fit
        // is under way.
        if (code == TBN_MESSAGE && r.code == TBM_GETCOLWIDTH && r.param1 == 1 && IsWindow(from))
            DestroyWindow(from);
    };
    EXPECT_EQ(TB_FitToWindow(table, 0), 0);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(clientRectsOfDeadWindows, 0);
}

TEST_F(LayoutTest, FitHeadingToTablePlacesHeadingsAgainstTheTable)
{
    HWND table = MakeTable({.rows = 20, .columns = 3, .x = 100, .y = 80, .width = 300, .height = 200,
                            .style = WS_CHILD | WS_VISIBLE | WS_BORDER});
    HWND column = CreateTestChild("HeadingStandIn", HeadingStandIn::Procedure, host->window(), WS_VISIBLE | WS_BORDER,
                                  {0, 0, 50, 24});
    HWND row = CreateTestChild("HeadingStandIn", HeadingStandIn::Procedure, host->window(), WS_VISIBLE, {0, 0, 40, 10});
    // A heading that is not attached is no error: the result is 1 all the same.
    EXPECT_EQ(TB_FitHeadingToTable(table, 0, 2), 1);  // not attached yet: nothing moves
    RECT unmoved;
    GetWindowRect(column, &unmoved);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(column));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(row));
    // Neither 0 nor 1, so it names no heading. The call still returns 1 and the column heading
    // stays where it was.
    EXPECT_EQ(TB_FitHeadingToTable(table, 5, 0), 1);
    RECT still;
    GetWindowRect(column, &still);
    EXPECT_TRUE(EqualRect(&still, &unmoved));

    EXPECT_EQ(TB_FitHeadingToTable(table, 0, 2), 1);
    EXPECT_EQ(TB_FitHeadingToTable(table, 1, 3), 1);
    RECT tableWindow, tableClient, columnWindow, columnClient, rowWindow, rowClient;
    GetWindowRect(table, &tableWindow);
    GetClientRect(table, &tableClient);
    GetWindowRect(column, &columnWindow);
    GetClientRect(column, &columnClient);
    GetWindowRect(row, &rowWindow);
    GetClientRect(row, &rowClient);
    // The last argument is the gap in pixels between the window edges, 2 above the table and 3 to
    // its left.
    EXPECT_EQ(columnWindow.bottom, tableWindow.top - 2);
    EXPECT_EQ(columnWindow.bottom - columnWindow.top, 24);
    EXPECT_EQ(columnWindow.left, tableWindow.left);
    // The client areas are matched, not the outer sizes, so that headings line up with the cells
    // whatever borders each window has. The row heading has no border while the table has one.
    EXPECT_EQ(columnClient.right, tableClient.right);
    EXPECT_EQ(rowWindow.right, tableWindow.left - 3);
    EXPECT_EQ(rowWindow.top, tableWindow.top);
    // Only the length along the table is fitted. The row heading keeps its width of 40, as the
    // column heading keeps its height of 24.
    EXPECT_EQ(rowWindow.right - rowWindow.left, 40);
    EXPECT_EQ(rowClient.bottom, tableClient.bottom);
    DestroyWindow(column);
    DestroyWindow(row);
}

// A table of another process has window words that point into that process:
// the exported functions take it for no table.
TEST_F(LayoutTest, FunctionsRefuseTablesOfOtherProcesses)
{
    ForeignTable foreign;
    ASSERT_NE(foreign.table(), nullptr);
    char name[32] = "";
    GetClassNameA(foreign.table(), name, sizeof name);
    // Makes sure the class name is the right one, so that the refusals below must rest on the
    // process and not on the class.
    ASSERT_STREQ(name, TQ3220_CLASS);
    HWND table = foreign.table();
    EXPECT_EQ(TB_BestFit(table, 0, 0, nullptr), 0);
    EXPECT_EQ(TB_FitHeadingToTable(table, 0, 0), 0);
    EXPECT_EQ(TB_RedrawTable(table), 0);
    EXPECT_EQ(TB_StartCache(table, 4), 0);
    EXPECT_EQ(TB_StartEditEx(table, "x", "", "", 0, 0, 0), 0);
    EXPECT_EQ(TB_EndEdit(table), 0);
}

// Invalidating a window costs more than storing a width: a layout function
// invalidates its table as often for forty columns as for four. The parent
// still sees every width change as it happens: each TBM_SETCOLWIDTH reaches
// its message hook, and inside it the column before answers its new width.
static HWND invalidationsOf;
static int invalidations;
static decltype(&InvalidateRect) realInvalidateRect;
// Counts calls for the watched table alone, since headings and other windows are invalidated
// through the same import.
static BOOL WINAPI CountedInvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (window == invalidationsOf)
        ++invalidations;
    return realInvalidateRect(window, rect, erase);
}

// A layout function wrapped to a common form, so that one test body can run each of them on any
// number of columns.
struct ManyWidthsCase {
    const char* name;
    void (*apply)(HWND table, int columns);
};

class ManyWidths : public LayoutTest, public testing::WithParamInterface<ManyWidthsCase> {};

TEST_P(ManyWidths, InvalidateTheTableOnceAndAreSeenOneByOne)
{
    ImportHook hook("USER32.dll", "InvalidateRect", reinterpret_cast<void*>(CountedInvalidateRect));
    ASSERT_TRUE(hook.installed());
    realInvalidateRect = reinterpret_cast<decltype(&InvalidateRect)>(hook.original());
    std::vector<int> counts;
    for (int columns : {4, 40}) {
        HWND table = MakeTable({.rows = 3, .columns = columns, .width = 400});
        // All columns start 30 wide and the paint that follows clears the update region, so both
        // tables begin from the same state.
        SetWidths(table, std::vector<int>(size_t(columns), 30));
        UpdateWindow(table);
        Send(table, TBM_SETMESSAGEHOOK, 1);
        std::vector<std::pair<int, int>> stored, answered;
        host->onNotify = [&](CellRecord& r, int code, HWND from) {
            if (code != TBN_MESSAGE || r.code != TBM_SETCOLWIDTH)
                return;
            // The query goes through the hook too and takes the record over.
            CellRecord message = r;
            // When a column's message arrives, the column before it must already answer its new
            // width. The inner query calls this same handler, which returns early because its code
            // is not TBM_SETCOLWIDTH.
            if (!stored.empty())
                answered.push_back({stored.back().first, int(SendMessageA(from, TBM_GETCOLWIDTH,
                                                                          stored.back().first, 0))});
            stored.push_back({message.param1, message.param2});
            // Puts the message back into the record after the query has overwritten it, so that
            // the table finds its own message there when the handler returns.
            r.code = message.code;
            r.param1 = message.param1;
            r.param2 = message.param2;
        };
        // Set right before the call under test, which keeps the invalidations of the set-up out of
        // the count.
        invalidationsOf = table;
        invalidations = 0;
        GetParam().apply(table, columns);
        // The handler refers to the two local lists, so it must not stay in place beyond this pass
        // of the loop.
        host->onNotify = nullptr;
        counts.push_back(invalidations);
        EXPECT_EQ(int(stored.size()), columns);
        // The last column has no later message in which its width could be asked, so there is one
        // answer fewer than there are stored widths.
        stored.pop_back();
        EXPECT_EQ(answered, stored);
        // What the next paint shows is what a full repaint draws.
        UpdateWindow(table);
        // Taken from the normal paint after the call and compared with a forced full repaint: a
        // region that the single invalidation missed would show as a difference.
        Pixels shown(table);
        InvalidateRect(table, nullptr, FALSE);
        UpdateWindow(table);
        EXPECT_TRUE(Pixels(table) == shown);
        DestroyWindow(table);
    }
    // The actual number is left open; what matters is that it does not grow from 4 to 40 columns.
    EXPECT_EQ(counts[1], counts[0]);
}

INSTANTIATE_TEST_SUITE_P(Functions, ManyWidths, testing::Values(
    ManyWidthsCase{"BestFit", [](HWND table, int) { TB_BestFit(table, 0, 0, nullptr); }},
    ManyWidthsCase{"FitToWindow", [](HWND table, int) { TB_FitToWindow(table, 0); }},
    ManyWidthsCase{"SetupTable", [](HWND table, int columns) {
        // Widths run from 20 upwards, so in the wide table column 10 is given the 30 it already
        // has. Its message must be sent all the same, as the test expects one for each column.
        std::vector<int> widths;
        for (int column = 0; column < columns; ++column)
            widths.push_back(20 + column);
        TB_SetupTable(table, nullptr, nullptr, 3, columns, widths.data(), 2, 0);
    }}),
    [](const auto& info) { return std::string(info.param.name); });
