// The grid lines, the area right of the last column and the focus frame of a
// paint: the same pixels whether a paint draws them together for all its rows
// or each right after its cell, including where the parent's own drawing
// overlaps them and where the lines cannot be joined.
#include "paint_fixture.h"

using Grid = PaintTest;

namespace {

constexpr COLORREF Owner = RGB(90, 10, 90);

Runs operator+(Runs a, const Runs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Runs LineDownRows(int rows, COLORREF line)
{
    Runs runs;
    for (int row = 0; row < rows; ++row)
        runs.insert(runs.end(), {{line, RowHeight - 1}, {RowInk, 1}});
    return runs;
}

}  // namespace

TEST_F(Grid, AParentDrawingItsCellGetsTheLinesAroundIt)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETROWLINES, 1);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.row != 3 || record.column != 1)
            return;
        // Wider than it was given: the rest of the row follows.
        record.ownerDrawn = 1;
        record.rect.right += 20;
        HBRUSH brush = CreateSolidBrush(Owner);
        FillRect(record.hdc, &record.rect, brush);
        DeleteObject(brush);
    };
    Pixels pixels = FullRepaint(table);
    EXPECT_EQ(RunsAlongRow(pixels, 3 * RowHeight + 10), (Runs{{CellBack[0], 50}, {ColumnInk, 1}, {Owner, 79},
                                                             {ColumnInk, 1}, {CellBack[2], 69}, {ColumnInk, 1},
                                                             {Back, 199}}));
    EXPECT_EQ(RunsAlongRow(pixels, 4 * RowHeight - 1), (Runs{{RowInk, 201}, {Back, 199}}));
    EXPECT_EQ(RunsDownColumn(pixels, 50), LineDownRows(10, ColumnInk));
    // Its own column line, where the cell after it begins in the other rows.
    Runs atItsEdge = LineDownRows(3, CellBack[2]) + LineDownRows(1, ColumnInk) + LineDownRows(6, CellBack[2]);
    EXPECT_EQ(RunsDownColumn(pixels, 130), atItsEdge);
}

TEST_F(Grid, ColumnEdgesThatMoveFromRowToRowStayInTheirRows)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETROWLINES, 1);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.column == 0 && record.row % 3 == 1)
            record.rect.right -= 10;  // the rest of the row follows the edge at x = 40
    };
    Pixels pixels = FullRepaint(table);
    Runs atFifty, atForty;
    for (int row = 0; row < 10; ++row) {
        bool moved = row % 3 == 1;
        atFifty.insert(atFifty.end(), {{moved ? CellBack[1] : ColumnInk, RowHeight - 1}, {RowInk, 1}});
        atForty.insert(atForty.end(), {{moved ? ColumnInk : CellBack[0], RowHeight - 1}, {RowInk, 1}});
    }
    EXPECT_EQ(RunsDownColumn(pixels, 50), atFifty);
    EXPECT_EQ(RunsDownColumn(pixels, 40), atForty);
}

TEST_F(Grid, ADottedColumnLineStartsItsPatternAgainInEveryRow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    HPEN dotted = CreatePen(PS_DOT, 1, ColumnInk);
    Send(table, TBM_SETLINEPEN, 0, LPARAM(dotted));
    Pixels pixels = FullRepaint(table);
    Runs first;
    for (int y = 0; y < RowHeight; ++y)
        first.push_back({pixels.at(50, y), 1});
    ASSERT_GT(pixels.CountColor({50, 0, 51, RowHeight}, ColumnInk), 0);
    ASSERT_LT(pixels.CountColor({50, 0, 51, RowHeight}, ColumnInk), RowHeight);
    for (int row = 1; row < 10; ++row)
        for (int y = 0; y < RowHeight; ++y)
            EXPECT_EQ(pixels.at(50, row * RowHeight + y), first[y].first) << "row " << row << ", pixel " << y;
    Send(table, TBM_SETLINEPEN, 0, LPARAM(columnPen));
    DeleteObject(dotted);
}

// The place of a line belongs to its row: a pen that draws nothing leaves the
// row's background there, not the lines of the paint before.
TEST_F(Grid, ALineOfANullPenShowsTheRowsBackground)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETROWLINES, 1);
    FullRepaint(table);
    HPEN none = HPEN(GetStockObject(NULL_PEN));
    Send(table, TBM_SETLINEPEN, 0, LPARAM(none));
    Send(table, TBM_SETLINEPEN, 1, LPARAM(none));
    Pixels pixels = FullRepaint(table);
    EXPECT_EQ(RunsDownColumn(pixels, 50), (Runs{{Back, 10 * RowHeight}}));
    EXPECT_EQ(RunsAlongRow(pixels, RowHeight - 1), (Runs{{Back, 400}}));
    EXPECT_EQ(RunsAlongRow(pixels, 5), (Runs{{CellBack[0], 50}, {Back, 1}, {CellBack[1], 59}, {Back, 1},
                                            {CellBack[2], 69}, {Back, 220}}));
}

class GridInOnePass : public PaintTest, public testing::WithParamInterface<int> {};

TEST_P(GridInOnePass, LooksAsTheRowsPaintedOneByOne)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        wsprintfA(record.text, "R%dC%d", record.row, record.column);
    };
    Send(table, TBM_SETROWLINES, 1);
    Send(table, TBM_SETROWSELECT, GetParam());
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, 4);
    SetFocus(table);
    Pixels together = FullRepaint(table);
    for (int row = 9; row >= 0; --row)
        Send(table, TBM_REDRAWROW, 0, row);
    EXPECT_TRUE(Pixels(table) == together);
}

INSTANTIATE_TEST_SUITE_P(Modes, GridInOnePass, testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "RowSelect" : "CellSelect"; });
