// Which cell a point hits, and what the hit data say about the point.
#include "harness.h"

namespace {

// A table of 20-pixel rows, showing rows from 10 on, columns 50, 60, 70, 80,
// 90 pixels wide in a client area of 300 x 200. Each point is released on the
// table, whose report names the cell hit with the hit data; a press on the
// same point makes that cell current.
struct HitCase {
    int rows, columns, leftColumn;
    int x, y;
    int row, column;  // -1, -1: no cell
    RECT rect;
    int hitX, hitY;
};

void PrintTo(const HitCase& c, std::ostream* out)
{
    *out << "(" << c.x << ", " << c.y << ") on " << c.rows << " rows, " << c.columns
         << " columns from " << c.leftColumn;
}

class HitTest : public TableTest, public testing::WithParamInterface<HitCase> {
protected:
    HWND MakeScene(const HitCase& c)
    {
        HWND table = MakeTable({.rows = c.rows, .columns = c.columns, .width = 300, .height = 200});
        Send(table, TBM_SETROWHEIGHT, 20);
        const int widths[] = {50, 60, 70, 80, 90};
        for (int column = 0; column < 5; ++column)
            Send(table, TBM_SETCOLWIDTH, column, widths[column]);
        Send(table, TBM_SETTOPROW, 0, 10);
        State(table)->leftColumn = c.leftColumn;
        Pump();
        ClearLog();
        return table;
    }
};

TEST_P(HitTest, ReleaseReportsTheCellAndTheOffsetsWithinIt)
{
    auto c = GetParam();
    HWND table = MakeScene(c);
    Send(table, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    ASSERT_EQ(Count(TBN_LBUTTON), 1);
    const CellRecord& record = Sent(TBN_LBUTTON)[0].record;
    EXPECT_EQ(record.param2, 0);
    EXPECT_EQ(record.row, c.row);
    EXPECT_EQ(record.column, c.column);
    if (c.row < 0)
        return;
    EXPECT_EQ(record.rect.left, c.rect.left);
    EXPECT_EQ(record.rect.top, c.rect.top);
    EXPECT_EQ(record.rect.right, c.rect.right);
    EXPECT_EQ(record.rect.bottom, c.rect.bottom);
    EXPECT_EQ(record.hitX, c.hitX);
    EXPECT_EQ(record.hitY, c.hitY);
    EXPECT_EQ(Send(table, TBM_GETHITX), c.hitX);
    EXPECT_EQ(Send(table, TBM_GETHITY), c.hitY);
}

TEST_P(HitTest, PressMakesTheHitCellCurrent)
{
    auto c = GetParam();
    HWND table = MakeScene(c);
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    Send(table, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    if (c.row < 0) {
        EXPECT_EQ(Send(table, TBM_GETCURROW), 0);
        EXPECT_EQ(Send(table, TBM_GETCURCOL), 0);
        return;
    }
    EXPECT_EQ(Send(table, TBM_GETCURROW), c.row);
    EXPECT_EQ(Send(table, TBM_GETCURCOL), c.column);
    EXPECT_EQ(Send(table, TBM_GETHITX), c.hitX);
    EXPECT_EQ(Send(table, TBM_GETHITY), c.hitY);
    // The view is not scrolled: the cell was found inside it.
    EXPECT_EQ(Send(table, TBM_GETTOPROW), 10);
    EXPECT_EQ(State(table)->leftColumn, c.leftColumn);
}

INSTANTIATE_TEST_SUITE_P(Edges, HitTest, testing::Values(
    HitCase{15, 3, 0, 0, 0, 10, 0, {0, 0, 50, 20}, 0, 0},          // x = 0 hits the left column
    HitCase{15, 3, 0, 10, 39, 11, 0, {0, 20, 50, 40}, 10, 19},
    HitCase{15, 3, 0, 10, 40, 12, 0, {0, 40, 50, 60}, 10, 0},      // row boundary: the lower row
    HitCase{15, 3, 0, 50, 45, 12, 0, {0, 40, 50, 60}, 50, 5},      // column boundary: the left column
    HitCase{15, 3, 0, 51, 45, 12, 1, {50, 40, 110, 60}, 1, 5},
    HitCase{15, 3, 0, 180, 99, 14, 2, {110, 80, 180, 100}, 70, 19}, // right edge of the last column
    HitCase{15, 3, 0, 181, 5, -1, -1, {}, 0, 0},                   // right of the last column
    HitCase{15, 3, 0, 10, 100, -1, -1, {}, 0, 0},                  // below the last row
    HitCase{15, 3, 1, 0, 0, 10, 1, {0, 0, 60, 20}, 0, 0},          // x = 0 hits leftColumn 1
    HitCase{15, 3, 1, 131, 0, -1, -1, {}, 0, 0},                   // widths count from leftColumn
    HitCase{40, 5, 0, 300, 200, 20, 4, {260, 200, 350, 220}, 40, 0}, // client corner is inside
    HitCase{40, 5, 0, 301, 0, -1, -1, {}, 0, 0},
    HitCase{40, 5, 0, 0, 201, -1, -1, {}, 0, 0},
    HitCase{40, 5, 0, 0xFFFF, 5, -1, -1, {}, 0, 0},                // left of the window
    HitCase{40, 5, 0, 5, 0xFFFF, -1, -1, {}, 0, 0}));              // above the window

// Coordinates read as -1 above 32000, so a table wider than that has cells
// no pointer reaches.
TEST_F(TableTest, NoCellBeyond32000PixelsCanBeHit)
{
    HWND table = MakeTable({.rows = 5, .columns = 200, .width = 33000, .height = 100});
    RECT client;
    GetClientRect(table, &client);
    if (client.right < 32001)
        GTEST_SKIP() << "the window system limits the table to " << client.right << " pixels";
    Send(table, WM_LBUTTONUP, 0, MAKELPARAM(32000, 5));
    Send(table, WM_LBUTTONUP, 0, MAKELPARAM(32001, 5));
    ASSERT_EQ(Count(TBN_LBUTTON), 2);
    EXPECT_EQ(Sent(TBN_LBUTTON)[0].record.column, 32000 / 180);
    EXPECT_EQ(Sent(TBN_LBUTTON)[1].record.column, -1);
    EXPECT_EQ(Sent(TBN_LBUTTON)[1].record.row, -1);
}

}  // namespace
