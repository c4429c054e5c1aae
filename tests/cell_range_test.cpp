// The arithmetic of a selected range, which needs no window system: these
// tests also build and run natively.
#include <gtest/gtest.h>

#include "table/cell_range.h"

namespace {

// Columns come before rows in both ends, whereas RangeOf and ClampEnds take the row count before
// the column count; swapped numbers would still compile.
SelectionEnds Ends(int anchorColumn, int anchorRow, int activeColumn, int activeRow, int whole = 0)
{
    return {anchorColumn, anchorRow, activeColumn, activeRow, whole};
}

CellRange Range(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    return {firstColumn, firstRow, lastColumn, lastRow};
}

// One row of the table below: the ends and table size handed to RangeOf, and the inclusive range
// they must give.
struct RangeCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    const char* name;
    SelectionEnds ends;
    int rows, columns;
    bool rowSelect;
    // Both corners are included, so 10 rows end at row 9. Ends beyond the counts land on the last
    // cell: columns 8 to 9 and rows 90 to 95 in a table of 50 rows by 5 columns give column 4, row
    // 49.
    CellRange expected;
};

class RangeOfEnds : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeOfEnds, SpansTheEndsWithinTheTable)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(RangeOf(c.ends, c.rows, c.columns, c.rowSelect), c.expected);
}

// The active end lies on every side of the anchor in turn.
INSTANTIATE_TEST_SUITE_P(Cases, RangeOfEnds, testing::Values(
    RangeCase{"DownRight", Ends(1, 2, 3, 5), 10, 5, false, Range(1, 2, 3, 5)},
    RangeCase{"UpLeft", Ends(3, 5, 1, 2), 10, 5, false, Range(1, 2, 3, 5)},
    RangeCase{"UpRight", Ends(1, 5, 3, 2), 10, 5, false, Range(1, 2, 3, 5)},
    RangeCase{"DownLeft", Ends(3, 2, 1, 5), 10, 5, false, Range(1, 2, 3, 5)},
    RangeCase{"OneCell", Ends(2, 2, 2, 2), 10, 5, false, Range(2, 2, 2, 2)},
    RangeCase{"RowSelectTakesWholeRows", Ends(3, 7, 1, 4), 10, 5, true, Range(0, 4, 4, 7)},
    RangeCase{"WholeColumns", Ends(3, 7, 1, 4, RangeWholeColumns), 10, 5, false, Range(1, 0, 3, 9)},
    RangeCase{"WholeRows", Ends(3, 7, 1, 4, RangeWholeRows), 10, 5, false, Range(0, 4, 4, 7)},
    RangeCase{"Everything", Ends(3, 7, 3, 7, RangeWholeRows | RangeWholeColumns), 10, 5, false,
              Range(0, 0, 4, 9)},
    RangeCase{"EndsPastLoweredCounts", Ends(8, 90, 9, 95), 50, 5, false, Range(4, 49, 4, 49)},
    RangeCase{"LargestTable", Ends(0, 0, 31999, 2147483646, RangeWholeColumns), 2147483647, 32000, false,
              Range(0, 0, 31999, 2147483646)},
    RangeCase{"NoEnds", SelectionEnds{}, 10, 5, false, CellRange{}},
    RangeCase{"NoRows", Ends(0, 0, 1, 1), 0, 5, false, CellRange{}},
    RangeCase{"NoColumns", Ends(0, 0, 1, 1), 10, 0, false, CellRange{}}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ClampEnds, KeepsTheAnchorInsideAndPutsTheActiveEndOnTheCurrentCell)
{
    // The anchor is clamped: column 4 of 3 becomes 2 and row 90 of 50 becomes 49. The active end
    // is replaced by the current cell, row 49 and column 2, and the whole-rows flag survives.
    EXPECT_EQ(ClampEnds(Ends(4, 90, 2, 95, RangeWholeRows), 50, 3, 49, 2), Ends(2, 49, 2, 49, RangeWholeRows));
    // An anchor already inside stays at column 1, row 10; only the active end moves, from column
    // 2, row 20 to column 0, row 30.
    EXPECT_EQ(ClampEnds(Ends(1, 10, 2, 20), 50, 3, 30, 0), Ends(1, 10, 0, 30));
    EXPECT_EQ(ClampEnds(SelectionEnds{}, 50, 3, 7, 1), EndsAt(7, 1));
}

TEST(ClampEnds, LeavesNoEndsWithoutACurrentCell)
{
    // A current row or column of -1 means there is no current cell; the last case shows that it
    // empties the ends even when the table has rows and columns.
    EXPECT_TRUE(ClampEnds(Ends(1, 1, 2, 2), 0, 3, -1, 0).empty());
    EXPECT_TRUE(ClampEnds(Ends(1, 1, 2, 2), 50, 0, 1, -1).empty());
    EXPECT_TRUE(ClampEnds(Ends(1, 1, 2, 2), 50, 3, -1, 2).empty());
}

struct ChangeCase {
    const char* name;
    CellRange before, after;
    // Inclusive rows, or -1 for both when nothing changes.
    int first, last;
};

class ChangedRowsOf : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRowsOf, CoverEveryRowWhosePictureChanges)
{
    const ChangeCase& c = GetParam();
    RowSpan span = ChangedRows(c.before, c.after);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
    // The other way round changes the same rows.
    span = ChangedRows(c.after, c.before);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
}

// The result is one unbroken span. When the columns stay alike, rows at an edge that look the same
// are left out: growing from rows 2-5 to 2-7 gives 6-7. Flipping to 0-2 gives 0-5, although row 2
// is in both ranges, and ranges lying apart include the untouched rows between them.
INSTANTIATE_TEST_SUITE_P(Cases, ChangedRowsOf, testing::Values(
    ChangeCase{"Same", Range(1, 2, 3, 5), Range(1, 2, 3, 5), -1, -1},
    ChangeCase{"GrowsDown", Range(1, 2, 3, 5), Range(1, 2, 3, 7), 6, 7},
    ChangeCase{"GrowsUp", Range(1, 2, 3, 5), Range(1, 0, 3, 5), 0, 1},
    ChangeCase{"FlipsOverTheAnchor", Range(1, 2, 3, 5), Range(1, 0, 3, 2), 0, 5},
    ChangeCase{"ColumnsChange", Range(1, 2, 3, 5), Range(1, 2, 4, 6), 2, 6},
    ChangeCase{"FromNothing", CellRange{}, Range(1, 2, 3, 5), 2, 5},
    ChangeCase{"Apart", Range(0, 1, 0, 1), Range(0, 8, 0, 9), 1, 9}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
