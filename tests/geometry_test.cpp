// The table's row, column, scroll and hit arithmetic, which needs no window
// system: these tests also build and run natively.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "column_block.h"
#include "table/geometry.h"

namespace {

// Pins down integer arithmetic with fixed inputs and worked results. The scroll tests are
// parameterized: a case struct carries the inputs and the expected value, and one test body runs
// for each entry of the list below it. The remaining tests call the saturating sum, the mouse word
// reading and the hit functions directly, mostly at the limits of int or with layouts that hold
// nothing to hit. No state passes from one test to another.
struct ThumbPositionCase {
    int topRow, maxTopRow, expected;
};

class ThumbPosition : public testing::TestWithParam<ThumbPositionCase> {};

TEST_P(ThumbPosition, MapsTheTopRowOntoTheBar)
{
    EXPECT_EQ(VerticalThumbPos(GetParam().topRow, GetParam().maxTopRow), GetParam().expected);
}

// Above 100 rows the results fit topRow * 99 / maxTopRow rounded down: 126 * 99 / 250 is 49.9,
// giving 49, and row 1 gives 0. A maximum of 0 must answer 0, not divide by it.
INSTANTIATE_TEST_SUITE_P(Cases, ThumbPosition, testing::Values(
    ThumbPositionCase{126, 250, 49}, ThumbPositionCase{250, 250, 99}, ThumbPositionCase{0, 250, 0}, ThumbPositionCase{1, 250, 0},
    ThumbPositionCase{60, 100, 60},    // up to 100 scrollable rows the thumb is the top row
    ThumbPositionCase{0, 0, 0}));

struct LeftColumnCase {
    std::vector<int> widths;
    int clientWidth, expected;
};

class LastLeftColumn : public testing::TestWithParam<LeftColumnCase> {};

TEST_P(LastLeftColumn, IsTheFirstColumnFromWhichAllTheRestFit)
{
    const LeftColumnCase& c = GetParam();
    ColumnBlock block(c.widths);
    EXPECT_EQ(MaxLeftColumn(block.sums(), int(c.widths.size()), c.clientWidth), c.expected);
}

// Counting from the right, 250 fits in 400 but 300 + 250 does not, so the first case answers
// column 3.
INSTANTIATE_TEST_SUITE_P(Cases, LastLeftColumn, testing::Values(
    LeftColumnCase{{100, 100, 300, 250}, 400, 3},
    LeftColumnCase{{100, 100, 100}, 400, 0},      // everything fits
    LeftColumnCase{{}, 400, 0},
    LeftColumnCase{{100, 100, 500}, 400, 2}));    // a last column wider than the window stays reachable

struct ThumbToTopRowCase {
    int position, maxTopRow, top;
};

class ThumbToTopRow : public testing::TestWithParam<ThumbToTopRowCase> {};

TEST_P(ThumbToTopRow, IsTheInverseOfTheThumbPosition)
{
    EXPECT_EQ(TopRowForThumb(GetParam().position, GetParam().maxTopRow), GetParam().top);
}

// Position 50 gives 50 * 250 / 99 = 126.3, so 126, yet row 126 maps to position 49: rounding down
// in both directions can lose a step. A position past the bar, such as 0xFFFF, stops at the last
// top row.
INSTANTIATE_TEST_SUITE_P(Cases, ThumbToTopRow, testing::Values(
    ThumbToTopRowCase{50, 250, 126}, ThumbToTopRowCase{99, 250, 250}, ThumbToTopRowCase{0, 250, 0},
    ThumbToTopRowCase{1, 101, 1}, ThumbToTopRowCase{99, 12345, 12345}, ThumbToTopRowCase{0xFFFF, 250, 250},
    ThumbToTopRowCase{40, 100, 40}, ThumbToTopRowCase{100, 100, 100}));  // up to 100 rows one to one

struct ShowCase {
    std::vector<int> widths;
    int left, column, clientWidth, expected;
};

class ColumnIntoView : public testing::TestWithParam<ShowCase> {};

TEST_P(ColumnIntoView, AdvancesTheLeftColumnUntilTheColumnFits)
{
    const ShowCase& c = GetParam();
    ColumnBlock block(c.widths);
    EXPECT_EQ(LeftColumnShowing(block.sums(), c.left, c.column, c.clientWidth), c.expected);
}

// In the second case columns 0 to 4 need 500 pixels, and dropping column 0 leaves exactly 400, so
// the answer is 1.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnIntoView, testing::Values(
    ShowCase{{100, 100, 100, 100, 100}, 0, 3, 400, 0},   // exactly fills the client area
    ShowCase{{100, 100, 100, 100, 100}, 0, 4, 400, 1},
    ShowCase{{100, 100, 100, 100, 100}, 3, 1, 400, 1},   // left of the view
    ShowCase{{100, 500, 100}, 0, 1, 400, 1},             // wider than the client area
    ShowCase{{300, 300, 50, 50}, 0, 3, 400, 1},
    ShowCase{{1 << 30, 1 << 30, 1 << 30, 10}, 0, 3, 400, 3}));  // sums past what an int holds

struct WheelCase {
    int rest, delta, perNotch;
    WheelTurn expected;
};

class WheelSteps : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelSteps, CarryWhatIsLeftOfAStepInTheSameDirection)
{
    const WheelCase& c = GetParam();
    WheelTurn turn = TurnWheel(c.rest, c.delta, c.perNotch);
    EXPECT_EQ(turn.steps, c.expected.steps);
    EXPECT_EQ(turn.rest, c.expected.rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelSteps, testing::Values(
    WheelCase{0, -120, 3, {-3, 0}}, WheelCase{0, 120, 3, {3, 0}},  // a notch either way
    WheelCase{0, 30, 3, {0, 90}}, WheelCase{90, 30, 3, {1, 60}},   // quarters add up
    WheelCase{0, 50, 3, {1, 30}}, WheelCase{-90, -30, 3, {-1, -60}},
    WheelCase{90, -120, 3, {-3, 0}}, WheelCase{-60, 30, 3, {0, 90}},  // the other way drops the rest
    WheelCase{0, 60, 1, {0, 60}}, WheelCase{60, 60, 1, {1, 0}},      // pages or columns
    WheelCase{100, 0, 3, {0, 100}},                                   // no turn keeps it
    WheelCase{0, -32768, INT_MAX, {INT_MIN, -56}},                    // held at the limit of int
    WheelCase{0, 32767, 1000, {273058, 40}}));

TEST(SaturatingSum, HoldsAtTheLimitsOfInt)
{
    EXPECT_EQ(SaturatingSum(2, 3), 5);
    EXPECT_EQ(SaturatingSum(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingSum(INT_MAX - 5, INT_MAX), INT_MAX);
    EXPECT_EQ(SaturatingSum(INT_MIN, -1), INT_MIN);
    // Opposite extremes add up within range, so the result must be exact, not clamped.
    EXPECT_EQ(SaturatingSum(INT_MAX, INT_MIN), -1);
}

TEST(HitGeometry, RowsPastTheLargestIntAreNoHit)
{
    ColumnBlock widths({50, 60});
    CellLayout layout = {300, 200, 20, INT_MAX - 1, INT_MAX, widths.sums(), 0, 2};
    EXPECT_EQ(RowAtY(layout, 5).index, INT_MAX - 1);
    EXPECT_EQ(RowAtY(layout, 25).index, -1);
    EXPECT_EQ(RowAtY(layout, 45).index, -1);
    ColumnBlock wide({INT_MAX, 5});
    CellLayout wideColumn = {300, 200, 20, 0, 5, wide.sums(), 0, 2};
    EXPECT_EQ(ColumnAtX(wideColumn, 300).end, INT_MAX);
}

TEST(MouseCoordinate, ReadsWordsAbove32000AsMinusOne)
{
    EXPECT_EQ(MouseCoordinate(0), 0);
    EXPECT_EQ(MouseCoordinate(32000), 32000);
    EXPECT_EQ(MouseCoordinate(32001), -1);
    EXPECT_EQ(MouseCoordinate(0xFFFB), -1);  // 5 pixels left of the window during capture
}

TEST(HitGeometry, EmptyTablesAndDegenerateLayoutsHitNothing)
{
    ColumnBlock block({50, 60});
    const ColumnSums& widths = block.sums();
    // No rows: topRow is -1, so the first slot would name row -1.
    CellLayout noRows = {300, 200, 20, -1, 0, widths, 0, 2};
    EXPECT_EQ(RowAtY(noRows, 5).index, -1);
    EXPECT_EQ(RowAtY(noRows, 25).index, -1);
    // No columns: leftColumn is -1.
    CellLayout noColumns = {300, 200, 20, 0, 5, widths, -1, 0};
    EXPECT_EQ(ColumnAtX(noColumns, 0).index, -1);
    EXPECT_EQ(ColumnAtX(noColumns, 10).index, -1);
    CellLayout flatRows = {300, 200, 0, 0, 5, widths, 0, 2};
    EXPECT_EQ(RowAtY(flatRows, 10).index, -1);
}

TEST(HitGeometry, ClientRectangleIncludesItsRightAndBottomEdges)
{
    ColumnBlock none({});
    CellLayout layout = {300, 200, 20, 0, 5, none.sums(), 0, 0};
    EXPECT_TRUE(InsideClient(layout, 300, 200));
    EXPECT_TRUE(InsideClient(layout, 0, 0));
    EXPECT_FALSE(InsideClient(layout, 301, 0));
    EXPECT_FALSE(InsideClient(layout, 0, 201));
    EXPECT_FALSE(InsideClient(layout, -1, 0));
    EXPECT_FALSE(InsideClient(layout, 0, -1));
}

}  // namespace
