// The cells of a range as a reader walks them and hears of their changes;
// no window system needed, so these tests also build and run natively.
#include <gtest/gtest.h>

#include "access/range_cells.h"

#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;  // row, column

// Every range of a 4 x 4 table, and the empty one.
std::vector<CellRange> SmallRanges()
{
    std::vector<CellRange> ranges = {CellRange{}};
    for (int r0 = 0; r0 < 4; ++r0)
        for (int r1 = r0; r1 < 4; ++r1)
            for (int c0 = 0; c0 < 4; ++c0)
                for (int c1 = c0; c1 < 4; ++c1)
                    ranges.push_back({c0, r0, c1, r1});
    return ranges;
}

// The cells of range outside other, row by row, found by looking at each.
Cells OutsideByLooking(const CellRange& range, const CellRange& other)
{
    Cells cells;
    if (range.empty())
        return cells;
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            if (other.empty() || !other.Holds(r, c))
                cells.push_back({r, c});
    return cells;
}

TEST(RangeCells, TheCellsOutsideAnotherRangeComeInReadingOrderAndAreCounted)
{
    std::vector<CellRange> ranges = SmallRanges();
    for (const CellRange& a : ranges)
        for (const CellRange& b : ranges) {
            Cells visited;
            EachCellOutside(a, b, [&](CellPlace cell) {
                visited.push_back({cell.row, cell.column});
                return true;
            });
            Cells expected = OutsideByLooking(a, b);
            ASSERT_EQ(visited, expected) << a.firstColumn << a.firstRow << a.lastColumn << a.lastRow << " / "
                                         << b.firstColumn << b.firstRow << b.lastColumn << b.lastRow;
            ASSERT_EQ(CellsChanged(a, b), (long long)(expected.size() + OutsideByLooking(b, a).size()));
        }
}

TEST(RangeCells, AVisitThatAsksToStopEndsTheWalk)
{
    int visits = 0;
    EXPECT_FALSE(EachCellOutside(CellRange{0, 0, 3, 3}, CellRange{1, 1, 2, 2}, [&](CellPlace) { return ++visits < 5; }));
    EXPECT_EQ(visits, 5);
}

// A range of all 2^31-1 rows by 32,000 columns, grown by one column: only
// the new column's cells differ, and they are the only ones visited.
TEST(RangeCells, TheLargestTableIsCountedAndNumberedWithoutOverflow)
{
    const int rows = 0x7fffffff, columns = 32000;
    CellRange all = {0, 0, columns - 1, rows - 1};
    EXPECT_EQ(CellCount(all), 68719476704000LL);
    CellPlace last = CellAt(all, CellCount(all) - 1);
    EXPECT_EQ(last.row, rows - 1);
    EXPECT_EQ(last.column, columns - 1);
    CellPlace second = CellAt(all, columns + 1);
    EXPECT_EQ(second.row, 1);
    EXPECT_EQ(second.column, 1);

    CellRange tall = {5, 0, 5, rows - 1}, wider = {4, 0, 5, rows - 1};
    EXPECT_EQ(CellsChanged(tall, wider), (long long)rows);
    CellRange corner = {0, rows - 3, 2, rows - 1}, smaller = {0, rows - 3, 1, rows - 2};
    Cells visited;
    EachCellOutside(corner, smaller, [&](CellPlace cell) {
        visited.push_back({cell.row, cell.column});
        return true;
    });
    EXPECT_EQ(visited, (Cells{{rows - 3, 2}, {rows - 2, 2}, {rows - 1, 0}, {rows - 1, 1}, {rows - 1, 2}}));
}

TEST(RangeCells, ARangeIsCutToTheTable)
{
    EXPECT_EQ(Within(CellRange{2, 3, 9, 9}, 5, 4), (CellRange{2, 3, 3, 4}));
    EXPECT_TRUE(Within(CellRange{2, 3, 9, 9}, 3, 4).empty());
    EXPECT_TRUE(Within(CellRange{2, 3, 9, 9}, 0, 0).empty());
    EXPECT_EQ(CellCount(Within(CellRange{2, 3, 9, 9}, 0, 0)), 0);
}

}  // namespace
