// The column and the row heading: cells at the table's positions, the 3D
// look, following the table's scrolling, clicks, the messages they answer and
// pass on, and their link with the table.
#include "heading_fixture.h"
#include "import_hook.h"
#include "snapshot.h"

#include <algorithm>

namespace {

int MidHeight()
{
    return StripHeight / 2;
}

struct SeparatorCase {
    const char* name;
    std::vector<int> widths;
    int leftColumn;
    int tableColumnLines;
    int fillLast;
};

// The test framework finds this through the parameter's namespace and shows a failing case by its
// name instead of as raw bytes.
void PrintTo(const SeparatorCase& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace

class Separators : public HeadingTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(Separators, LieOverTheTableColumnLines)
{
    const SeparatorCase& c = GetParam();
    MakeScene({.widths = c.widths});
    Send(table, TBM_SETCOLLINES, c.tableColumnLines);
    Send(table, TBM_SETFILLLAST, c.fillLast);
    // In row-select mode the current column is the left column.
    Send(table, TBM_SETROWSELECT, 1);
    Send(table, TBM_SETCURCOL, c.leftColumn);
    ASSERT_EQ(State(table)->leftColumn, c.leftColumn);
    RepaintAll();

    // Separators at the running totals of the widths from the left column on.
    std::vector<int> borders;
    int sum = 0;
    for (size_t column = c.leftColumn; column < c.widths.size() && sum < 400; ++column) {
        sum += c.widths[column];
        if (sum < 400 && (borders.empty() || borders.back() != sum))
            borders.push_back(sum);
    }
    std::vector<int> tableLines = borders;
    std::vector<int> separators = borders;
    if (c.fillLast) {
        tableLines.pop_back();  // the last column reaches the table's edge
        separators.back() = 399;
    }
    if (!c.tableColumnLines)
        tableLines.clear();

    Pixels strip(columnHeading);
    Pixels grid(table);
    EXPECT_EQ(XsOfColour(strip, StripHeight / 2, Black), separators);
    EXPECT_EQ(XsOfColour(strip, 0, Black), separators);
    EXPECT_EQ(XsOfColour(grid, RowHeight / 2, ColumnInk), tableLines);
    // Each caption cell in its column's colour, the rest of the strip in the last one's.
    int left = 0;
    for (size_t column = c.leftColumn; column < c.widths.size() && left < 400; ++column) {
        int right = std::min(399, left + c.widths[column]);
        if (right - left > 2) {
            EXPECT_EQ(strip.at((left + right) / 2, StripHeight / 2), CellBack[column % 4]) << "column " << column;
        }
        left = right + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Separators, testing::Values(
    SeparatorCase{"FirstColumnLeft", {60, 80, 100}, 0, 1, 0},
    SeparatorCase{"ScrolledByTwo", {60, 80, 100, 90, 70}, 2, 1, 0},
    SeparatorCase{"ZeroWidthColumns", {60, 0, 80, 0, 0, 100}, 0, 1, 0},
    SeparatorCase{"TableWithoutColumnLines", {60, 80, 100, 30}, 1, 0, 0},
    SeparatorCase{"LastColumnFillsTheStrip", {60, 80}, 0, 1, 1},
    SeparatorCase{"ColumnWiderThanTheStrip", {1023, 50}, 0, 1, 0}));

TEST_F(HeadingTest, WithoutColumnLinesTheCaptionCoversTheSeparatorsPixelBeforeItIsDrawn)
{
    MakeScene({.widths = {60, 80, 100}});
    std::vector<RECT> rects;
    parent = [&](CellRecord& record, int code, HWND from) {
        if (code == TBN_GETCELL && from == columnHeading)
            rects.push_back(record.rect);
    };
    EXPECT_EQ(Send(columnHeading, TBM_SETCOLLINES, 0), 0);
    EXPECT_TRUE(GetUpdateRect(columnHeading, nullptr, FALSE));
    UpdateWindow(columnHeading);
    ASSERT_EQ(rects.size(), 3u);
    // The right edges are the running totals 60, 140 and 240, and a following caption starts one
    // pixel after the total before it. The separators stand at those totals even with the setting
    // at 0.
    EXPECT_TRUE(SameRect(rects[0], {0, 0, 60, StripHeight}));
    EXPECT_TRUE(SameRect(rects[1], {61, 0, 140, StripHeight}));
    EXPECT_TRUE(SameRect(rects[2], {141, 0, 240, StripHeight}));
    EXPECT_EQ(XsOfColour(Pixels(columnHeading), 5, Black), (std::vector<int>{60, 140, 240}));
}

TEST_F(HeadingTest, CellRequestsCarryTheStatedFields)
{
    MakeScene({});
    Send(columnHeading, TBM_SETFRAMEWIDTH, 3);
    Send(rowHeading, TBM_SETTEXTCOLOR, 0, RGB(1, 2, 3));
    RepaintAll();
    auto requests = Sent(TBN_GETCELL);
    auto fromColumn = std::find_if(requests.begin(), requests.end(), [&](auto& n) { return n.window == columnHeading; });
    auto fromRow = std::find_if(requests.begin(), requests.end(), [&](auto& n) { return n.window == rowHeading; });
    ASSERT_NE(fromColumn, requests.end());
    ASSERT_NE(fromRow, requests.end());
    EXPECT_EQ(fromColumn->id, 98);
    // param1 tells the two headings apart for the parent: 0 from the column heading, 1 from the
    // row heading.
    EXPECT_EQ(fromColumn->record.param1, 0);
    EXPECT_EQ(fromColumn->record.row, 0);
    EXPECT_EQ(fromColumn->record.alignment, 6);
    EXPECT_EQ(fromColumn->record.flags, 0);
    EXPECT_EQ(fromColumn->record.textColor, Ink);
    EXPECT_EQ(fromRow->id, 97);
    EXPECT_EQ(fromRow->record.param1, 1);
    EXPECT_EQ(fromRow->record.alignment, 6);
    EXPECT_EQ(fromRow->record.textColor, RGB(1, 2, 3));
    // The parent colours heading cells in this scene, so StripBack here means that the log holds
    // the record as the heading sent it, before the parent's answer.
    EXPECT_EQ(fromRow->record.backColor, StripBack);
}

TEST_F(HeadingTest, TheLookIn3DHasRaisedFramesUnlessTheParentClearsThem)
{
    MakeScene({.headingStyle = TBS_3D, .colourCells = false});
    parent = [&](CellRecord& record, int code, HWND from) {
        if (code == TBN_GETCELL && from == columnHeading) {
            EXPECT_EQ(record.flags, 1);
        }
        if (code == TBN_GETCELL && from == columnHeading && record.column == 1)
            record.flags = 0;
    };
    RepaintAll();
    COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW), light = RGB(255, 255, 255);
    Pixels strip(columnHeading);
    EXPECT_EQ(strip.at(50, StripHeight / 2), face);
    EXPECT_EQ(strip.at(0, StripHeight / 2), light);
    EXPECT_EQ(strip.at(50, 0), light);
    EXPECT_EQ(strip.at(99, StripHeight / 2), shadow);
    EXPECT_EQ(strip.at(50, StripHeight - 1), shadow);
    // Column 1 without a frame: its separator, and its background up to the top.
    EXPECT_EQ(strip.at(150, 0), face);
    EXPECT_EQ(strip.at(150, StripHeight / 2), face);
    EXPECT_EQ(strip.at(200, StripHeight / 2), Black);
    EXPECT_EQ(strip.at(250, 0), light);

    Pixels rows(rowHeading);
    for (int slot : {0, 4, 9}) {
        EXPECT_EQ(rows.at(0, slot * RowHeight + 10), light) << slot;
        EXPECT_EQ(rows.at(RowStripWidth / 2, slot * RowHeight + RowHeight - 1), shadow) << slot;
        EXPECT_EQ(rows.at(RowStripWidth - 2, slot * RowHeight + 10), shadow) << slot;
    }
}

TEST_F(HeadingTest, UnlinkedOrEmptyHeadingsShowOnlyTheirBackground)
{
    MakeScene({.rows = 0});
    HWND loose = MakeStrip(TBS_HEADING, {TableX, 250, TableX + 400, 250 + StripHeight}, 96);
    Send(table, TBM_SETCOLCOUNT, 0);
    RepaintAll();
    UpdateWindow(loose);
    for (HWND strip : {columnHeading, rowHeading, loose}) {
        Pixels pixels(strip);
        EXPECT_EQ(pixels.CountColor({0, 0, pixels.width(), pixels.height()}, StripBack),
                  pixels.width() * pixels.height());
    }
    EXPECT_EQ(Count(TBN_GETCELL), 0);
    // Unlinked, it answers for its own settings, passes nothing on and reports nothing.
    EXPECT_EQ(Send(loose, TBM_GETCOLCOUNT), 0);
    EXPECT_EQ(Send(loose, TBM_GETCOLWIDTH, 0), -1);
    EXPECT_EQ(Send(loose, TBM_SETCOLCOUNT, 5), 0);
    EXPECT_EQ(Send(loose, TBM_GETCELLRECORD), 0);
    // The switch is answered as 0 or 1, so 7 comes back as 1. Even with it on, the mouse at 100
    // picks up no border, because borders come from a table's widths.
    EXPECT_EQ(Send(loose, TBM_ENABLECOLRESIZE, 7), 1);
    Send(loose, WM_MOUSEMOVE, 0, MAKELPARAM(100, 10));
    Send(loose, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
    Send(loose, WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
    EXPECT_NE(GetCapture(), loose);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(HeadingTest, WithRedrawOffNothingIsDrawnAndTheUpdateRegionIsCleared)
{
    MakeScene({});
    Send(table, TBM_SETREDRAW, 0);
    for (HWND strip : {columnHeading, rowHeading})
        InvalidateRect(strip, nullptr, FALSE);
    // The redraw switch was sent to the table, yet both headings obey it, with different answers
    // to the paint. They must still validate themselves: with the update region left in place, the
    // system would go on asking for a paint.
    EXPECT_EQ(Send(columnHeading, WM_PAINT), 1);
    EXPECT_EQ(Send(rowHeading, WM_PAINT), 0);
    EXPECT_FALSE(GetUpdateRect(columnHeading, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(rowHeading, nullptr, FALSE));
    EXPECT_EQ(Count(TBN_GETCELL), 0);
}

// The row heading's cells beside the table's rows: cell colour by row, a row
// line on the last pixel row of each slot, where the table draws its own.
class RowStrip : public HeadingTest {
protected:
    void SetUp() override
    {
        HeadingTest::SetUp();
        MakeScene({.rows = 100});
        Send(table, TBM_SETROWLINES, 1);
        RepaintAll();
        ClearLog();
    }
    // Checks the ten slots of 20 pixels against the rows from top on. With top 95, slots 0 to 4
    // show rows 95 to 99 and slots 5 to 9 plain background. RepaintAll is not called first, so the
    // scroll under test has to bring the heading up to date.
    void ExpectRowsFrom(int top)
    {
        Pixels rows(rowHeading);
        Pixels grid(table);
        for (int slot = 0; slot < 10; ++slot) {
            int y = slot * RowHeight;
            if (top + slot < 100) {
                EXPECT_EQ(rows.at(RowStripWidth / 2, y + 8), CellBack[(top + slot) % 4]) << "slot " << slot;
                EXPECT_EQ(rows.at(RowStripWidth / 2, y + RowHeight - 1), Black) << "slot " << slot;
                EXPECT_EQ(grid.at(50, y + RowHeight - 1), RowInk) << "slot " << slot;
            } else {
                EXPECT_EQ(rows.at(RowStripWidth / 2, y + 8), StripBack) << "slot " << slot;
                EXPECT_EQ(rows.at(RowStripWidth / 2, y + RowHeight - 1), StripBack) << "slot " << slot;
            }
        }
    }
    static std::vector<int> Span(int first, int count)
    {
        std::vector<int> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(first + i);
        return rows;
    }
};

TEST_F(RowStrip, FollowsOneRowScrollsWithOneCellAndLargerOnesWithAll)
{
    ExpectRowsFrom(0);
    // A heading asks the parent for a cell when it draws it, so the requests tell how much was
    // redrawn. One step down makes rows 1 to 10 visible, and row 10 is the new one.
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(Asked(rowHeading), std::vector<int>{10});  // only the row that came into view
    ExpectRowsFrom(1);

    ClearLog();
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    EXPECT_EQ(Asked(rowHeading), std::vector<int>{0});
    ExpectRowsFrom(0);

    ClearLog();
    // A jump of 37 rows leaves none of the old ten in view, so rows 37 to 46 are requested.
    Send(table, TBM_SETTOPROW, 0, 37);
    EXPECT_EQ(Asked(rowHeading), Span(37, 10));
    ExpectRowsFrom(37);

    ClearLog();
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0));
    int top = int(Send(table, TBM_GETTOPROW));
    EXPECT_EQ(Asked(rowHeading), Span(top, 10));
    ExpectRowsFrom(top);
}

namespace {

struct HiddenPartCase {
    const char* name;
    int y;           // of the table and its row heading in the host, which is 480 pixels high
    int top;         // the table's top row before the scroll
    int request;     // a one-row scroll
    int shownFrom, shownTo;  // the pixel rows of the client areas inside the host
};

}  // namespace

class HiddenPart : public RowStrip, public testing::WithParamInterface<HiddenPartCase> {};

// A one-row scroll moves the picture; what would have come from the part
// beyond the host's edge is painted as a full repaint paints it.
TEST_P(HiddenPart, ShowsAfterAOneRowScrollWhatARepaintDraws)
{
    const HiddenPartCase& c = GetParam();
    ShowWindow(columnHeading, SW_HIDE);  // it would lie over the table moved up
    // Cells coloured by row as well, so that a row shown in the wrong slot shows.
    parent = [this](CellRecord& record, int code, HWND from) {
        if (code == TBN_GETCELL && from == table)
            record.backColor = CellBack[(record.row + record.column) % 4];
    };
    for (HWND window : {table, rowHeading}) {
        RECT place;
        GetWindowRect(window, &place);
        MapWindowPoints(nullptr, host->window(), reinterpret_cast<POINT*>(&place), 1);
        SetWindowPos(window, nullptr, place.left, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    Send(table, TBM_SETTOPROW, 0, c.top);
    RepaintAll();
    Send(table, WM_VSCROLL, MAKEWPARAM(c.request, 0));
    Pump();
    Pixels tableShown(table), headingShown(rowHeading);
    RepaintAll();
    Pixels tableRepainted(table), headingRepainted(rowHeading);
    for (int y = c.shownFrom; y < c.shownTo; ++y) {
        for (int x = 0; x < tableShown.width(); ++x)
            ASSERT_EQ(tableShown.at(x, y), tableRepainted.at(x, y)) << "table at " << x << "," << y;
        for (int x = 0; x < headingShown.width(); ++x)
            ASSERT_EQ(headingShown.at(x, y), headingRepainted.at(x, y)) << "row heading at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, HiddenPart, testing::Values(
    HiddenPartCase{"BottomBeyondTheEdgeScrollDown", 380, 0, SB_LINEDOWN, 0, 100},
    HiddenPartCase{"TopBeyondTheEdgeScrollUp", -100, 5, SB_LINEUP, 100, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowStrip, FollowsTheCurrentRowOutOfTheView)
{
    Send(table, TBM_SETCURROW, 0, 9);
    ClearLog();
    Send(table, WM_KEYDOWN, VK_DOWN, 0);  // off the bottom: the view follows by one row
    EXPECT_EQ(Asked(rowHeading), std::vector<int>{10});
    ExpectRowsFrom(1);
    ClearLog();
    // With ten rows in view, row 40 at the bottom means row 31 at the top. Row 35 then lies in
    // view and needs no scrolling.
    Send(table, TBM_SETCURROW, 0, 40);  // far below: the row becomes the last visible one
    EXPECT_EQ(Asked(rowHeading), Span(31, 10));
    ExpectRowsFrom(31);
    ClearLog();
    Send(table, TBM_SETCURROW, 0, 35);  // within the view: the heading stays
    EXPECT_TRUE(Asked(rowHeading).empty());
}

TEST_F(RowStrip, PastTheLastRowFillsTheSlotsWithoutAsking)
{
    Send(table, TBM_SETTOPROW, 0, 95);
    EXPECT_EQ(Asked(rowHeading), Span(95, 5));
    ExpectRowsFrom(95);
    // The table may send TBN_PASTEND for its empty slots; the row heading must not.
    for (const Notification& n : Sent(TBN_PASTEND))
        EXPECT_NE(n.window, rowHeading);
}

// The table paints the rows its parent adds while it asks past the end; the
// row heading then shows them too.
TEST_F(RowStrip, ShowsTheRowsAddedWhileTheTablePaintsPastTheEnd)
{
    Send(table, TBM_SETTOPROW, 0, 95);
    Pump();
    parent = [this](CellRecord&, int code, HWND from) {
        if (code == TBN_PASTEND && from == table && Send(table, TBM_GETROWCOUNT) < 105)
            Send(table, TBM_ADDROWS, 0, 1);
    };
    InvalidateRect(table, nullptr, FALSE);
    UpdateWindow(table);
    parent = nullptr;
    Pump();
    Pixels shown(rowHeading);
    EXPECT_EQ(shown.at(RowStripWidth / 2, 9 * RowHeight + 8), CellBack[104 % 4]);
    InvalidateRect(rowHeading, nullptr, FALSE);
    UpdateWindow(rowHeading);
    EXPECT_TRUE(shown == Pixels(rowHeading));
}

// The parent loads its three rows anew while the table reports a paint past
// the end or a move past the start, and its message loop paints the table
// and the strip empty meanwhile: the strip shows the rows again.
TEST_F(HeadingTest, RowHeadingShowsTheRowsReloadedWhileTheTableReports)
{
    for (UINT message : {WM_PAINT, WM_KEYDOWN}) {
        SCOPED_TRACE(message == WM_PAINT ? "paint" : "key");
        MakeScene({.rows = 3});
        bool reloaded = false;
        parent = [&](CellRecord&, int code, HWND from) {
            if (!reloaded && from == table && (code == TBN_PASTEND || code == TBN_PASTSTART)) {
                reloaded = true;
                ReloadThreeRows(table);
            }
        };
        if (message == WM_PAINT) {
            InvalidateRect(table, nullptr, FALSE);
            UpdateWindow(table);
        } else {
            Send(table, WM_KEYDOWN, VK_UP);
        }
        parent = nullptr;
        Pump();
        ASSERT_TRUE(reloaded);
        Pixels shown(rowHeading);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(shown.at(RowStripWidth / 2, row * RowHeight + 8), CellBack[row]) << "row " << row;
        RepaintAll();
        EXPECT_TRUE(shown == Pixels(rowHeading));
        for (HWND window : {table, columnHeading, rowHeading})
            DestroyWindow(window);
    }
}

// The parent scrolls the table while a strip asks for a caption, and the table
// repaints the strip at once: that paint waits for the running one, which
// goes on from where it started, and the strip then shows the cells where
// they are now.
TEST_F(HeadingTest, AStripScrolledWhileItPaintsShowsTheCellsWhereTheyAre)
{
    struct ScrollCase {
        bool rows;
        UINT message;
        WPARAM request;
    };
    for (const ScrollCase& c : {ScrollCase{false, WM_HSCROLL, SB_LINERIGHT}, ScrollCase{true, WM_VSCROLL, SB_LINEDOWN}}) {
        SCOPED_TRACE(c.rows ? "row heading" : "column heading");
        MakeScene({.tableStyle = WS_HSCROLL});
        HWND strip = c.rows ? rowHeading : columnHeading;
        bool scrolled = false;
        parent = [&](CellRecord& record, int code, HWND from) {
            if (!scrolled && code == TBN_GETCELL && from == strip && (c.rows ? record.row : record.column) == 1) {
                scrolled = true;
                Send(table, c.message, c.request);
            }
        };
        InvalidateRect(strip, nullptr, FALSE);
        UpdateWindow(strip);
        parent = nullptr;
        ASSERT_TRUE(scrolled);
        Pump();
        Pixels shown(strip);
        // The first cell is the one of row or column 1 now.
        EXPECT_EQ(c.rows ? shown.at(RowStripWidth / 2, 8) : shown.at(50, StripHeight / 2), CellBack[1]);
        InvalidateRect(strip, nullptr, FALSE);
        UpdateWindow(strip);
        EXPECT_TRUE(shown == Pixels(strip));
        for (HWND window : {table, columnHeading, rowHeading})
            DestroyWindow(window);
    }
}

TEST_F(RowStrip, ClicksReportTheRowUnderThePointer)
{
    Send(table, TBM_SETTOPROW, 0, 10);
    ClearLog();
    // y 41 lies in slot 2, so with row 10 on top the click is on row 12. param2 is 1 for a button
    // going down and 0 for one coming up.
    Send(rowHeading, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2 * RowHeight + 1));
    Send(rowHeading, WM_RBUTTONUP, 0, MAKELPARAM(5, 0));
    ASSERT_EQ(CodesFrom(rowHeading), (std::vector<int>{TBN_LBUTTON, TBN_RBUTTON}));
    EXPECT_EQ(host->log[0].record.row, 12);
    EXPECT_EQ(host->log[0].record.column, 0);
    EXPECT_EQ(host->log[0].record.param2, 1);
    EXPECT_EQ(host->log[1].record.row, 10);
    EXPECT_EQ(host->log[1].record.param2, 0);

    ClearLog();
    Send(table, TBM_SETTOPROW, 0, 95);
    ClearLog();
    // y 120 lies in slot 6, which would be row 101 of a table with 100 rows, so nothing is
    // reported.
    Send(rowHeading, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6 * RowHeight));  // below the last row
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RowStrip, RowLinesAreItsOwnAndShowAtTheNextRepaint)
{
    // Unlike TBM_SETCOLLINES on the column heading, this stores the setting without invalidating
    // the window, so the old line stays on the screen until something else causes a paint.
    EXPECT_EQ(Send(rowHeading, TBM_SETROWLINES, 0), 0);
    EXPECT_FALSE(GetUpdateRect(rowHeading, nullptr, FALSE));
    EXPECT_EQ(State(table)->rowLines, 1);
    RepaintAll();
    EXPECT_EQ(Pixels(rowHeading).at(RowStripWidth / 2, RowHeight - 1), CellBack[0]);
}

TEST_F(HeadingTest, ColumnClicksReportTheColumnHit)
{
    MakeScene({.widths = {100, 100, 100}});
    // Column resizing has not been switched on in this scene, so a press right on the border is a
    // plain click. Pixel 100 belongs to column 1 and 99 to column 0.
    Send(columnHeading, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));  // on the separator: the right column
    Send(columnHeading, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(99, 5));
    Send(columnHeading, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(250, 5));
    Send(columnHeading, WM_LBUTTONUP, 0, MAKELPARAM(350, 5));  // right of the last column
    ASSERT_EQ(CodesFrom(columnHeading), (std::vector<int>{TBN_LBUTTON, TBN_RBUTTON, TBN_DBLCLK}));
    EXPECT_EQ(host->log[0].record.column, 1);
    EXPECT_EQ(host->log[1].record.column, 0);
    EXPECT_EQ(host->log[2].record.column, 2);
    for (const Notification& n : host->log) {
        EXPECT_EQ(n.record.row, 0);
        EXPECT_EQ(n.record.param2, 1);
        EXPECT_EQ(n.id, 98);
    }
}

TEST_F(HeadingTest, AnswersItsOwnSettingsAndPassesColumnMessagesToTheTable)
{
    MakeScene({});
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLCOUNT), 3);
    EXPECT_EQ(Send(columnHeading, TBM_SETCOLCOUNT, 4), 4);
    EXPECT_EQ(Send(table, TBM_GETCOLCOUNT), 4);
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLWIDTH, 1), 100);
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLWIDTH, 5000), -1);  // checked by the table
    // As a WPARAM, -1 is a very large unsigned index, which has to be turned down like 5000.
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLWIDTH, WPARAM(-1)), -1);
    EXPECT_EQ(Send(rowHeading, TBM_GETCOLCOUNT), 0);  // the row heading passes nothing on
    // Heading and table work with one and the same cell record.
    EXPECT_EQ(Send(columnHeading, TBM_GETCELLRECORD), LRESULT(Record(table)));
    EXPECT_EQ(Send(columnHeading, TBM_SETFRAMEWIDTH, 4), 4);
    EXPECT_EQ(Send(columnHeading, TBM_SETBKCOLOR, 0, RGB(1, 1, 1)), LRESULT(RGB(1, 1, 1)));
    EXPECT_EQ(Send(columnHeading, WM_GETFONT), LRESULT(font));
    EXPECT_EQ(Send(columnHeading, TBM_GETAVECHARWIDTH), MeasureFont(font).tmAveCharWidth);
    EXPECT_EQ(HeadingOf(columnHeading)->fontHeight, fontHeight);
    // The table's switch reaches the heading as 0 or 1.
    Send(table, TBM_ENABLECOLRESIZE, 9);
    EXPECT_EQ(HeadingOf(columnHeading)->allowSizing, 1);
    Send(table, TBM_ENABLECOLRESIZE, 0);
    EXPECT_EQ(HeadingOf(columnHeading)->allowSizing, 0);
    EXPECT_EQ(HWND(Send(table, TBM_GETHEADING, 0)), columnHeading);
    EXPECT_EQ(HWND(Send(table, TBM_GETHEADING, 1)), rowHeading);
}

TEST_F(HeadingTest, HeadingStateStartsWithTheStatedValues)
{
    MakeScene({.headingStyle = TBS_3D});
    HeadingState* column = HeadingOf(columnHeading);
    HeadingState* row = HeadingOf(rowHeading);
    EXPECT_EQ(column->table, State(table));
    EXPECT_EQ(column->cellRecord, Record(table));
    EXPECT_EQ(column->look3D, 1);
    EXPECT_EQ(column->frameWidth, 2);
    EXPECT_EQ(column->columnLines, 1);
    EXPECT_EQ(column->controlId, 98);
    EXPECT_EQ(column->window, columnHeading);
    EXPECT_EQ(column->backColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(column->textColor, GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(row->rowLines, 1);
    EXPECT_EQ(ReadFromWindow(columnHeading, HeadingHandleWord), GlobalHandle(column));
}

TEST_F(HeadingTest, MainTableProcActsOnTheHeadingWhenCalledDirectly)
{
    MakeScene({});
    // Called as a plain function, without going through the window's message dispatch, it must
    // still tell from the window which kind it has and act on that state.
    EXPECT_EQ(MainTableProc(columnHeading, TBM_SETFRAMEWIDTH, 5, 0), 5);
    EXPECT_EQ(HeadingOf(columnHeading)->frameWidth, 5);
    EXPECT_EQ(MainTableProc(columnHeading, TBM_GETCOLCOUNT, 0, 0), 3);
    EXPECT_EQ(MainTableProc(rowHeading, TBM_SETROWLINES, 0, 0), 0);
    EXPECT_EQ(HeadingOf(rowHeading)->rowLines, 0);
}

TEST_F(HeadingTest, AWindowIsNeverHandledWithTheOtherKindsRecord)
{
    MakeScene({});
    // A column heading becomes a row heading: same record, the other procedure.
    LONG style = GetWindowLongA(columnHeading, GWL_STYLE);
    // Both heading kinds use the same record type, so a heading can change its kind while it
    // lives. The style decides how a message is handled, and rowLines is there to be set.
    SetWindowLongA(columnHeading, GWL_STYLE, style | TBS_ROWHEADING);
    EXPECT_EQ(Send(columnHeading, TBM_SETROWLINES, 3), 3);
    EXPECT_EQ(HeadingOf(columnHeading)->rowLines, 3);
    // Styled as a table, a heading is not taken for one.
    SetWindowLongA(columnHeading, GWL_STYLE, style & ~TBS_HEADING);
    // Taking a heading's record for a table's would read and write fields of the wrong type, so
    // both calls are answered with 0.
    EXPECT_EQ(Send(columnHeading, WM_USER, TBQ_ISTABLE), 0);
    EXPECT_EQ(Send(columnHeading, TBM_SETROWCOUNT, 0, 5), 0);
    SetWindowLongA(columnHeading, GWL_STYLE, style);
    EXPECT_EQ(Send(columnHeading, TBM_SETFRAMEWIDTH, 4), 4);
    // Styled as a heading, a table is not taken for one either.
    SetWindowLongA(table, GWL_STYLE, GetWindowLongA(table, GWL_STYLE) | TBS_HEADING);
    EXPECT_EQ(Send(table, TBM_SETFRAMEWIDTH, 9), 0);
    EXPECT_EQ(State(table), nullptr);  // WM_USER goes to the default procedure too
    SetWindowLongA(table, GWL_STYLE, GetWindowLongA(table, GWL_STYLE) & ~TBS_HEADING);
    // Still 2, so the 9 sent while the table was styled as a heading did not reach its state.
    EXPECT_EQ(State(table)->frameWidth, 2);
}

TEST_F(HeadingTest, ColumnHeadingFollowsTheTablesColumnsAndWidths)
{
    MakeScene({.widths = {100, 100, 100, 100, 100}});
    // Replaced by a table made with WS_HSCROLL, whose five columns of 100 need 500 pixels where
    // 400 are visible.
    DestroyWindow(table);
    table = MakeTable({.rows = 100, .columns = 5, .x = TableX, .y = TableY, .width = 400, .height = 200,
                       .style = WS_CHILD | WS_VISIBLE | WS_HSCROLL, .font = font});
    for (int column = 0; column < 5; ++column)
        Send(table, TBM_SETCOLWIDTH, column, 100);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
    RepaintAll();
    ClearLog();
    // A horizontal scroll repaints the heading at once, from the new left column.
    Send(table, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
    // No UpdateWindow comes before this, as the scroll itself has to repaint the heading. From
    // column 1 on, four columns of 100 fill the strip.
    EXPECT_EQ(Asked(columnHeading), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Pixels(columnHeading).at(50, MidHeight()), CellBack[1]);
    // Width and count changes invalidate it.
    ValidateRect(columnHeading, nullptr);
    // The heading was validated just before, so the update region found afterwards comes from this
    // change.
    Send(table, TBM_SETCOLWIDTH, 1, 60);
    EXPECT_TRUE(GetUpdateRect(columnHeading, nullptr, FALSE));
    UpdateWindow(columnHeading);
    EXPECT_EQ(XsOfColour(Pixels(columnHeading), MidHeight(), Black), (std::vector<int>{60, 160, 260, 360}));
    ValidateRect(columnHeading, nullptr);
    Send(table, TBM_SETCOLCOUNT, 3);
    EXPECT_TRUE(GetUpdateRect(columnHeading, nullptr, FALSE));
}

TEST_F(HeadingTest, TheRecordIsFreedWithTheWindowAndAFailedAllocationFailsTheCreation)
{
    for (DWORD kind : {DWORD(0), DWORD(TBS_ROWHEADING)}) {
        GlobalAllocSpy spy;
        HWND heading = MakeHeading(kind);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(spy.allocations, 1);
        DestroyWindow(heading);
        EXPECT_EQ(spy.frees, 1);
        // The first heading used allocation 1, so the next heading's allocation fails here.
        // Creation then returns no window, and the count of frees stays at 1 because there is no
        // block to release.
        spy.failAt = 2;
        EXPECT_EQ(MakeHeading(kind), nullptr);
        EXPECT_EQ(spy.frees, 1);
    }
}

// Pictures of a table with both headings, for people to look at.
class HeadingSnapshot : public TableTest, public testing::WithParamInterface<DWORD> {};

TEST_P(HeadingSnapshot, TableWithBothHeadings)
{
    bool look3D = GetParam() == TBS_3D;
    HFONT font = MakeFont(13);
    int rowHeight = MeasureFont(font).tmHeight + 6;
    HWND table = MakeTable({.rows = 50, .columns = 6, .x = 60, .y = 40, .width = 560, .height = 20 * rowHeight,
                            .font = font});
    Send(table, TBM_SETROWHEIGHT, rowHeight);
    Send(table, TBM_SETROWLINES, 1);
    const int widths[] = {60, 110, 90, 0, 120, 100};
    for (int column = 0; column < 6; ++column)
        Send(table, TBM_SETCOLWIDTH, column, widths[column]);
    DWORD style = WS_CHILD | WS_VISIBLE | TBS_HEADING | GetParam();
    auto strip = [&](DWORD kind, int x, int y, int width, int height) {
        HWND made = CreateWindowExA(0, TQ3220_CLASS, "", style | kind, x, y, width, height, host->window(),
                                    HMENU(INT_PTR(90 + kind)), GetModuleHandleA(nullptr), nullptr);
        Send(made, WM_SETFONT, WPARAM(font));
        return made;
    };
    RECT client;
    GetClientRect(table, &client);
    // The column heading's top lies its own height above y 40, so its bottom meets the table. The
    // row heading runs from x 10 to 60, the table's left edge.
    HWND columns = strip(0, 60, 40 - (rowHeight + 6), client.right, rowHeight + 6);
    HWND rows = strip(TBS_ROWHEADING, 10, 40, 50, client.bottom);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columns));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(rows));
    // With row 12 on top, the first number in the row heading is 13.
    Send(table, TBM_SETTOPROW, 0, 12);
    // One handler serves three windows and tells them apart by the record: heading requests come
    // with alignment 6, and param1 is 1 for the row heading.
    host->answerCell = [&](CellRecord& cell) {
        if (cell.param1 == 1 && cell.alignment == 6)  // a row heading cell
            wsprintfA(cell.text, "%d", cell.row + 1);
        else if (cell.alignment == 6 && cell.row == 0)  // a column heading cell
            wsprintfA(cell.text, "Column %d", cell.column);
        else
            wsprintfA(cell.text, "R%dC%d", cell.row, cell.column);
        if (!look3D && cell.alignment == 6)
            cell.backColor = RGB(225, 230, 240);
    };
    for (HWND window : {table, columns, rows})
        InvalidateRect(window, nullptr, FALSE);
    Pump();
    UpdateWindow(host->window());
    ASSERT_TRUE(WriteSnapshot(host->window(), look3D ? "HeadingsIn3D" : "HeadingsPlain"));
}

INSTANTIATE_TEST_SUITE_P(Looks, HeadingSnapshot, testing::Values(DWORD(0), DWORD(TBS_3D)));

TEST_F(HeadingTest, CaptionsAreLeftRightOrCentredAsAnswered)
{
    MakeScene({.widths = {200, 100}});
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE extent;
    GetTextExtentPoint32A(screen, "IIII", 4, &extent);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // Where the text's ink starts, for each alignment.
    std::map<int, std::pair<int, int>> inkLeft;
    // 0, 2 and 6 are the GDI text alignments for left, right and centre. The pair stored below
    // holds the ink's start in the caption of column 0 and in the cell of row 0.
    for (int alignment : {0, 2, 6}) {
        parent = [&](CellRecord& record, int code, HWND from) {
            if (code == TBN_GETCELL && from != table) {
                lstrcpyA(record.text, "IIII");
                record.alignment = alignment;
            }
        };
        RepaintAll();
        RECT caption = BoundsOf(Pixels(columnHeading), {0, 0, 200, StripHeight}, Ink);
        RECT number = BoundsOf(Pixels(rowHeading), {0, 0, RowStripWidth, RowHeight}, Ink);
        ASSERT_LT(caption.left, caption.right) << alignment;
        ASSERT_LT(number.left, number.right) << alignment;
        inkLeft[alignment] = {caption.left, number.left};
    }
    // Anchors: 3 in (column), frame width + 1 in (row); 2 and 1 in from the
    // right edge; the middle of the cell.
    int bearing = inkLeft[0].first - 3;
    // The gap between anchor and first inked pixel comes from the glyph, so it is measured once on
    // the left-aligned caption and reused. Both left anchors are 3: for the row heading, frame
    // width 2 plus 1.
    EXPECT_EQ(inkLeft[0].second - 3, bearing);
    // For a text 20 pixels wide with a bearing of 1, the ink would start at 198 - 20 + 1 = 179,
    // give or take one pixel.
    EXPECT_NEAR(inkLeft[2].first, 198 - extent.cx + bearing, 1);
    EXPECT_NEAR(inkLeft[2].second, RowStripWidth - 1 - extent.cx + bearing, 1);
    EXPECT_NEAR(inkLeft[6].first, 99 - extent.cx / 2 + bearing, 1);
    EXPECT_NEAR(inkLeft[6].second, RowStripWidth / 2 - extent.cx / 2 + bearing, 1);
}

TEST_F(HeadingTest, LayoutFunctionsPlaceAndRedrawRealHeadings)
{
    MakeScene({});
    // The last argument is a gap in pixels: 0 sets the column heading directly on the table's top
    // edge, 2 leaves two pixels between row heading and table.
    EXPECT_EQ(TB_FitHeadingToTable(table, 0, 0), 1);
    EXPECT_EQ(TB_FitHeadingToTable(table, 1, 2), 1);
    RECT tableWindow, column, row, tableClient, rowClient;
    GetWindowRect(table, &tableWindow);
    GetWindowRect(columnHeading, &column);
    GetWindowRect(rowHeading, &row);
    GetClientRect(table, &tableClient);
    GetClientRect(rowHeading, &rowClient);
    EXPECT_EQ(column.bottom, tableWindow.top);
    EXPECT_EQ(column.right - column.left, tableClient.right);
    EXPECT_EQ(row.right, tableWindow.left - 2);
    EXPECT_EQ(rowClient.bottom, tableClient.bottom);
    // Emptied first, so that the update regions found below come from TB_RedrawTable.
    for (HWND window : {table, columnHeading, rowHeading})
        ValidateRect(window, nullptr);
    EXPECT_EQ(TB_RedrawTable(table), 1);
    for (HWND window : {table, columnHeading, rowHeading})
        EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    RepaintAll();
    EXPECT_EQ(XsOfColour(Pixels(columnHeading), MidHeight(), Black), (std::vector<int>{100, 200, 300}));
}

TEST_F(HeadingTest, AZeroWidthColumnLeavesTheFrameBeforeItIn3D)
{
    MakeScene({.widths = {100, 0, 100}, .headingStyle = TBS_3D, .colourCells = false});
    // Columns 0 and 1 both end at x 100. The empty column draws nothing over that pixel, so the
    // shadow of column 0's frame stays there and the light edge of column 2's frame follows at
    // 101.
    Pixels strip(columnHeading);
    EXPECT_EQ(strip.at(100, StripHeight / 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(strip.at(101, StripHeight / 2), RGB(255, 255, 255));
}
