// The text of copied cells, which needs no window system: these tests also
// build and run natively.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "table/copy_text.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows' cells added as a copy adds them; false when one did not fit.
bool Build(CopiedText& text, const Rows& rows)
{
    for (const auto& row : rows) {
        if (!text.StartRow())
            return false;
        for (const std::string& cell : row)
            if (!text.AddCell(cell.data(), cell.size()))
                return false;
    }
    return true;
}

struct LayoutCase {
    Rows rows;
    std::string text;
};

class CopiedLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(CopiedLayout, TabsBetweenCellsLineBreaksBetweenRows)
{
    CopiedText text(1000);
    ASSERT_TRUE(Build(text, GetParam().rows));
    EXPECT_EQ(text.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopiedLayout, testing::Values(
    LayoutCase{{{"a"}}, "a"},
    LayoutCase{{{"a", "b", "c"}}, "a\tb\tc"},
    LayoutCase{{{"a", "b"}, {"c", "d"}}, "a\tb\r\nc\td"},
    LayoutCase{{{"", ""}, {"", ""}}, "\t\r\n\t"},
    LayoutCase{{{"tab\there"}}, "\"tab\there\""},
    LayoutCase{{{"line\nbreak", "cr\r"}}, "\"line\nbreak\"\t\"cr\r\""},
    LayoutCase{{{"\"lead\" and \"more\""}}, "\"\"\"lead\"\" and \"\"more\"\"\""},
    LayoutCase{{{"inner \" quote"}}, "inner \" quote"},
    LayoutCase{{{"\""}}, "\"\"\"\""}));

TEST(CopiedText, ACellPastTheLimitIsLeftOutWhole)
{
    CopiedText text(7);
    ASSERT_TRUE(text.StartRow());
    ASSERT_TRUE(text.AddCell("abc", 3));
    EXPECT_EQ(text.room(), 4u);
    EXPECT_FALSE(text.AddCell("defg", 4));  // with its tab, 8 bytes
    EXPECT_EQ(text.text(), "abc");
    EXPECT_TRUE(text.AddCell("def", 3));   // exactly the limit
    EXPECT_EQ(text.text(), "abc\tdef");
    EXPECT_FALSE(text.StartRow());
    EXPECT_EQ(text.text(), "abc\tdef");
}

TEST(CopiedText, QuotingCountsAgainstTheLimit)
{
    const char* cell = "a\t\"b";  // 7 bytes as "a<tab>""b" in its quotes
    CopiedText oneShort(6), exact(7);
    ASSERT_TRUE(oneShort.StartRow());
    ASSERT_TRUE(exact.StartRow());
    EXPECT_FALSE(oneShort.AddCell(cell, strlen(cell)));
    EXPECT_EQ(oneShort.text(), "");
    EXPECT_TRUE(exact.AddCell(cell, strlen(cell)));
    EXPECT_EQ(exact.text(), "\"a\t\"\"b\"");
}

}  // namespace
