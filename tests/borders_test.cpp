// Which column border the column heading's pointer grabs and which heading
// cell a click hits; window-free, so these also run natively.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "column_block.h"
#include "heading/borders.h"

namespace {

struct BorderCase {
    std::vector<int> widths;
    int leftColumn, x, column, borderX;
};

class BorderFinding : public testing::TestWithParam<BorderCase> {};

TEST_P(BorderFinding, TakesTheRightmostBorderInReach)
{
    const BorderCase& c = GetParam();
    ColumnBlock block(c.widths);
    ColumnBorder border = FindColumnBorder(block.sums(), int(c.widths.size()), c.leftColumn, c.x);
    EXPECT_EQ(border.column, c.column);
    if (c.column >= 0) {
        EXPECT_EQ(border.x, c.borderX);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderFinding, testing::Values(
    BorderCase{{100, 100, 100}, 0, 95, 0, 100},    // 5 pixels left of a border
    BorderCase{{100, 100, 100}, 0, 105, 0, 100},   // 5 pixels right of it
    BorderCase{{100, 100, 100}, 0, 94, -1, 0},     // 6 pixels away: none
    BorderCase{{100, 100, 100}, 0, 106, -1, 0},
    BorderCase{{100, 3, 100}, 0, 101, 1, 103},     // two borders 3 apart: right of the first, the second
    BorderCase{{100, 3, 100}, 0, 99, 0, 100},      // left of the first: the first
    BorderCase{{100, 0, 100}, 0, 101, 1, 100},     // a zero-width column is grabbed right of its border
    BorderCase{{100, 0, 0, 100}, 0, 100, 0, 100},  // on the border itself: the first one stays
    BorderCase{{100, 0, 0, 100}, 0, 102, 2, 100},
    BorderCase{{50, 100, 100}, 1, 100, 1, 100},    // sums start at the left column
    BorderCase{{100}, -1, 100, -1, 0},             // no columns (left column -1)
    BorderCase{{1023}, 0, 1020, 0, 1023},
    BorderCase{{100, INT_MAX, 5}, 0, 102, 0, 100}));  // a huge next width is out of reach, not wrapped round

struct HitCase {
    std::vector<int> widths;
    int leftColumn, x, column;
};

class HeadingHit : public testing::TestWithParam<HitCase> {};

TEST_P(HeadingHit, ASeparatorPixelBelongsToTheColumnOnItsRight)
{
    const HitCase& c = GetParam();
    ColumnBlock block(c.widths);
    EXPECT_EQ(HeadingColumnAt(block.sums(), int(c.widths.size()), c.leftColumn, c.x), c.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingHit, testing::Values(
    HitCase{{100, 100}, 0, 0, 0}, HitCase{{100, 100}, 0, 99, 0}, HitCase{{100, 100}, 0, 100, 1},
    HitCase{{100, 100}, 0, 200, -1},      // right of the last column
    HitCase{{100, 0, 100}, 0, 100, 2},    // a zero-width column is never hit
    HitCase{{100, 100, 100}, 2, 50, 2},
    HitCase{{100}, -1, 5, -1}));

}  // namespace
