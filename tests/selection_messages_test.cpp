// The selected range through its messages: set, read back, painted and
// reported, and kept inside the table as the counts fall.
#include "selection_fixture.h"

namespace {

class SelectionMessages : public SelectionTest {
protected:
    // The selected cells' requests and background, cell by cell, over the rows in view.
    void ExpectSelectedCells(HWND table, int firstColumn, int firstRow, int lastColumn, int lastRow)
    {
        Pixels pixels = FullRepaint(table);
        COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        for (const Notification& n : Sent(TBN_GETCELL)) {
            bool inside = n.record.column >= firstColumn && n.record.column <= lastColumn &&
                          n.record.row >= firstRow && n.record.row <= lastRow;
            EXPECT_EQ((n.record.flags & TBF_SELECTED) != 0, inside) << n.record.column << "," << n.record.row;
            EXPECT_EQ(n.record.backColor == highlight, inside) << n.record.column << "," << n.record.row;
            // The middle of the cell, away from its focus frame and lines.
            RECT cell = CellPlace(table, n.record.column, n.record.row);
            COLORREF shown = pixels.at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            EXPECT_EQ(shown == highlight, inside) << n.record.column << "," << n.record.row;
        }
    }
};

struct EndsCase {
    const char* name;
    int anchorColumn, anchorRow, activeColumn, activeRow;
};

class SelectionEnds : public SelectionMessages, public testing::WithParamInterface<EndsCase> {};

// The active end on each side of the anchor: the range, the current cell,
// the report and the picture follow.
TEST_P(SelectionEnds, SetReadBackPaintedAndReported)
{
    const EndsCase& c = GetParam();
    HWND table = MakeSelectingGrid();
    ASSERT_EQ(Select(table, c.anchorColumn, c.anchorRow, c.activeColumn, c.activeRow), 1);
    EXPECT_EQ(Send(table, TBM_GETCURROW), c.activeRow);
    EXPECT_EQ(Send(table, TBM_GETCURCOL), c.activeColumn);
    LRESULT answer;
    TableRange range = Selection(table, &answer);
    EXPECT_EQ(answer, 1);
    int firstColumn = std::min(c.anchorColumn, c.activeColumn), lastColumn = std::max(c.anchorColumn, c.activeColumn);
    int firstRow = std::min(c.anchorRow, c.activeRow), lastRow = std::max(c.anchorRow, c.activeRow);
    EXPECT_EQ(range.anchorColumn, c.anchorColumn);
    EXPECT_EQ(range.anchorRow, c.anchorRow);
    EXPECT_EQ(range.firstColumn, firstColumn);
    EXPECT_EQ(range.lastColumn, lastColumn);
    EXPECT_EQ(range.firstRow, firstRow);
    EXPECT_EQ(range.lastRow, lastRow);
    // The row and the column move one after the other, each painted at
    // once; the range is reported once, when both have moved.
    std::vector<Notification> reports = Sent(TBN_RANGECHANGED);
    ASSERT_EQ(reports.size(), 1u);
    const CellRecord& report = reports[0].record;
    EXPECT_EQ(report.column, c.activeColumn);
    EXPECT_EQ(report.row, c.activeRow);
    EXPECT_EQ(report.param1, c.anchorColumn);
    EXPECT_EQ(report.param2, c.anchorRow);
    EXPECT_TRUE(SameRect(report.rect, {firstColumn, firstRow, lastColumn, lastRow}));
    Pixels shown = Pixels(table);
    ClearLog();
    ExpectSelectedCells(table, firstColumn, firstRow, lastColumn, lastRow);
    EXPECT_TRUE(shown == FullRepaint(table));
    // A move without Shift collapses the range onto the new current cell.
    ClearLog();
    Send(table, TBM_SETCURROW, 0, 4);
    UpdateWindow(table);
    range = Selection(table);
    EXPECT_EQ(range.firstRow, 4);
    EXPECT_EQ(range.lastRow, 4);
    EXPECT_EQ(range.firstColumn, c.activeColumn);
    EXPECT_EQ(range.lastColumn, c.activeColumn);
    EXPECT_EQ(Count(TBN_RANGECHANGED), 1);
    shown = Pixels(table);
    EXPECT_TRUE(shown == FullRepaint(table));
}

INSTANTIATE_TEST_SUITE_P(Directions, SelectionEnds, testing::Values(
    EndsCase{"DownRight", 1, 2, 3, 6},
    EndsCase{"UpLeft", 3, 6, 1, 2},
    EndsCase{"UpRight", 0, 7, 2, 1},
    EndsCase{"DownLeft", 2, 1, 0, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionMessages, WholeColumnsTakeEveryRowAndAllTakesEveryCell)
{
    HWND table = MakeSelectingGrid(1000);
    ASSERT_EQ(Select(table, 1, 5, 2, 8, TBSR_WHOLECOLUMNS), 1);
    TableRange range = Selection(table);
    EXPECT_EQ(range.flags, TBSR_WHOLECOLUMNS);
    EXPECT_EQ(range.firstRow, 0);
    EXPECT_EQ(range.lastRow, 999);
    EXPECT_EQ(range.firstColumn, 1);
    EXPECT_EQ(range.lastColumn, 2);
    Send(table, TBM_SETROWCOUNT, 0, 2000);
    EXPECT_EQ(Selection(table).lastRow, 1999);
    ASSERT_EQ(Select(table, 0, 0, 3, 3, TBSR_WHOLECOLUMNS | TBSR_WHOLEROWS), 1);
    ClearLog();
    ExpectSelectedCells(table, 0, 0, 3, 1999);
}

TEST_F(SelectionMessages, LoweredCountsPullTheRangeBackAndAreReported)
{
    HWND table = MakeSelectingGrid(30);
    ASSERT_EQ(Select(table, 3, 25, 1, 8), 1);
    UpdateWindow(table);
    ClearLog();
    Send(table, TBM_SETROWCOUNT, 0, 20);
    Send(table, TBM_SETCOLCOUNT, 2);
    TableRange range = Selection(table);
    EXPECT_EQ(range.anchorColumn, 1);
    EXPECT_EQ(range.anchorRow, 19);
    EXPECT_EQ(range.activeColumn, 1);
    EXPECT_EQ(range.activeRow, 8);
    UpdateWindow(table);
    std::vector<Notification> reports = Sent(TBN_RANGECHANGED);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(SameRect(reports[0].record.rect, {1, 8, 1, 19}));
    // No rows: no range, reported with -1 everywhere.
    ClearLog();
    Send(table, TBM_SETROWCOUNT, 0, 0);
    LRESULT answer;
    range = Selection(table, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(range.anchorRow, -1);
    EXPECT_EQ(range.lastColumn, -1);
    UpdateWindow(table);
    reports = Sent(TBN_RANGECHANGED);
    ASSERT_EQ(reports.size(), 1u);
    const CellRecord& gone = reports[0].record;
    EXPECT_EQ(gone.row, -1);
    EXPECT_EQ(gone.column, -1);
    EXPECT_EQ(gone.param1, -1);
    EXPECT_EQ(gone.param2, -1);
    EXPECT_EQ(gone.flags, -1);
    EXPECT_TRUE(SameRect(gone.rect, {-1, -1, -1, -1}));
}

TEST_F(SelectionMessages, OffByDefaultAndWhenSwitchedOff)
{
    HWND table = MakeGrid(30, {50, 60, 70, 80});
    EXPECT_EQ(Send(table, TBM_GETSELECTMODE), 0);
    EXPECT_EQ(Select(table, 0, 0, 1, 1), 0);
    LRESULT answer;
    TableRange range = Selection(table, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(range.firstRow, -1);
    EXPECT_EQ(Send(table, TBM_SETSELECTMODE, 1), 1);
    EXPECT_EQ(Select(table, 0, 0, 1, 1), 1);
    EXPECT_EQ(Send(table, TBM_SETSELECTMODE, 0), 0);
    EXPECT_EQ(Send(table, TBM_GETSELECTMODE), 0);
    // The range going away is reported once; after that the table is as it
    // was before the mode was on.
    ClearLog();
    UpdateWindow(table);
    std::vector<Notification> reports = Sent(TBN_RANGECHANGED);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].record.row, -1);
    ClearLog();
    FullRepaint(table);
    for (const Notification& n : Sent(TBN_GETCELL))
        EXPECT_EQ(n.record.flags, 0);
    EXPECT_EQ(Count(TBN_RANGECHANGED), 0);
    // Out of the table: refused, the range unchanged.
    Send(table, TBM_SETSELECTMODE, 1);
    EXPECT_EQ(Select(table, 0, 0, 4, 1), 0);
    EXPECT_EQ(Select(table, 0, 30, 1, 1), 0);
    EXPECT_EQ(Select(table, -1, 0, 1, 1), 0);
    EXPECT_EQ(Selection(table).lastColumn, 1);
}

}  // namespace
