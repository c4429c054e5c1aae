// Running sums of column widths: every sum and search agrees with adding the
// widths one by one, after any sequence of width changes. No window system
// involved: these tests also build and run natively, under the address
// sanitizer, on blocks of exactly the table's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "column_block.h"

namespace {

// The sums the slow way.
std::vector<long long> PlainSums(const std::vector<int>& widths)
{
    std::vector<long long> before(widths.size() + 1, 0);
    for (size_t c = 0; c < widths.size(); ++c)
        before[c + 1] = before[c] + widths[c];
    return before;
}

int PlainFirstEnd(const std::vector<long long>& before, long long sum)
{
    return int(std::lower_bound(before.begin(), before.end(), sum) - before.begin());
}

void ExpectSameAsPlain(ColumnSums& sums, const std::vector<int>& widths)
{
    std::vector<long long> before = PlainSums(widths);
    for (int end = 0; end <= int(widths.size()); ++end) {
        ASSERT_EQ(sums.Before(end), before[end]) << "end " << end;
        // Searches for every edge, and one pixel either side of it.
        for (long long sum : {before[end] - 1, before[end], before[end] + 1})
            ASSERT_EQ(sums.FirstEndReaching(sum), PlainFirstEnd(before, sum)) << "sum " << sum;
    }
}

class ColumnSumsAfterChanges : public testing::TestWithParam<int> {};

// Random widths, zero runs and huge ones among them, changed one at a time:
// the sums follow every change, and building them afresh gives the same.
TEST_P(ColumnSumsAfterChanges, AgreeWithAddingTheWidths)
{
    const int capacity = GetParam();
    std::vector<int> widths(size_t(capacity), 180);
    ColumnBlock block(widths);
    unsigned seed = 4711;
    auto random = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const int changes = capacity > 1000 ? 2000 : 300;
    for (int i = 0; i < changes; ++i) {
        int column = int(random(unsigned(capacity)));
        unsigned kind = random(8);
        int width = kind == 0 ? 0 : kind == 1 ? INT_MAX : int(random(1024));
        block.sums().Store(column, width);
        widths[size_t(column)] = width;
        if (capacity <= 64)
            ExpectSameAsPlain(block.sums(), widths);
    }
    ExpectSameAsPlain(block.sums(), widths);
    ColumnBlock fresh(widths);
    for (int end = 0; end <= capacity; ++end)
        ASSERT_EQ(fresh.sums().Before(end), block.sums().Before(end)) << end;
}

INSTANTIATE_TEST_SUITE_P(Capacities, ColumnSumsAfterChanges, testing::Values(1, 2, 3, 7, 8, 9, 64, 200, 32000));

TEST(ColumnSums, SearchFindsTheFirstOfColumnsThatEndAlike)
{
    ColumnBlock block({100, 0, 0, 50, 0});
    ColumnSums& sums = block.sums();
    EXPECT_EQ(sums.FirstEndReaching(-5), 0);
    EXPECT_EQ(sums.FirstEndReaching(0), 0);
    EXPECT_EQ(sums.FirstEndReaching(1), 1);
    EXPECT_EQ(sums.FirstEndReaching(100), 1);  // not the zero-width columns after it
    EXPECT_EQ(sums.FirstEndReaching(101), 4);
    EXPECT_EQ(sums.FirstEndReaching(150), 4);
    EXPECT_EQ(sums.FirstEndReaching(151), 6);  // beyond all the widths
    EXPECT_EQ(sums.Between(1, 4), 50);
    EXPECT_EQ(sums.Before(9), 150);  // columns outside the array have no width
}

TEST(ColumnSums, WritesOnlyItsBlockAndLeavesTheSpareWidthZero)
{
    for (int capacity : {1, 2, 5, 200}) {
        ColumnBlock block(std::vector<int>(size_t(capacity), 7));
        for (int column = 0; column < capacity; ++column)
            block.sums().Store(column, INT_MAX);
        int spare;
        std::memcpy(&spare, block.bytes() + size_t(capacity) * sizeof(int), sizeof spare);
        EXPECT_EQ(spare, 0) << capacity;
        EXPECT_EQ(block.sums().Before(capacity), (long long)INT_MAX * capacity);
    }
}

}  // namespace
