// The text of copied cells, which needs no window system: these tests also
// build and run natively. Each case runs in both forms, the bytes of an ANSI
// table and the UTF-16 code units of a Unicode table; the limit counts bytes
// in both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/copy_text.h"

namespace {

// An ASCII text in the form under test.
template <typename Char>
std::basic_string<Char> In(const std::string& ascii)
{
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

template <typename Char>
class CopiedTextIn : public testing::Test {
protected:
    using Text = std::basic_string<Char>;
    using Rows = std::vector<std::vector<Text>>;

    // The rows' cells added as a copy adds them; false when one did not fit.
    static bool Build(CopiedText<Char>& text, const Rows& rows)
    {
        for (const auto& row : rows) {
            if (!text.StartRow())
                return false;
            for (const Text& cell : row)
                if (!text.AddCell(cell.data(), cell.size()))
                    return false;
        }
        return true;
    }
    static bool Add(CopiedText<Char>& text, const std::string& ascii)
    {
        Text cell = In<Char>(ascii);
        return text.AddCell(cell.data(), cell.size());
    }
    // Room for `characters` and the terminating zero, in bytes.
    static size_t Capacity(size_t characters) { return (characters + 1) * sizeof(Char); }
};

using Forms = testing::Types<char, char16_t>;
TYPED_TEST_SUITE(CopiedTextIn, Forms);

TYPED_TEST(CopiedTextIn, TabsBetweenCellsLineBreaksBetweenRowsAndQuotesWhereACellNeedsThem)
{
    struct LayoutCase {
        std::vector<std::vector<std::string>> rows;
        std::string text;
    };
    const LayoutCase cases[] = {
        {{{"a"}}, "a"},
        {{{"a", "b", "c"}}, "a\tb\tc"},
        {{{"a", "b"}, {"c", "d"}}, "a\tb\r\nc\td"},
        {{{"", ""}, {"", ""}}, "\t\r\n\t"},
        {{{"tab\there"}}, "\"tab\there\""},
        {{{"line\nbreak", "cr\r"}}, "\"line\nbreak\"\t\"cr\r\""},
        {{{"\"lead\" and \"more\""}}, "\"\"\"lead\"\" and \"\"more\"\"\""},
        {{{"inner \" quote"}}, "inner \" quote"},
        {{{"\""}}, "\"\"\"\""},
    };
    for (const LayoutCase& c : cases) {
        typename TestFixture::Rows rows;
        for (const auto& row : c.rows) {
            rows.emplace_back();
            for (const std::string& cell : row)
                rows.back().push_back(In<TypeParam>(cell));
        }
        CopiedText<TypeParam> text(1000);
        ASSERT_TRUE(TestFixture::Build(text, rows));
        EXPECT_EQ(text.text(), In<TypeParam>(c.text)) << c.text;
    }
}

TYPED_TEST(CopiedTextIn, ACellPastTheLimitIsLeftOutWhole)
{
    CopiedText<TypeParam> text(TestFixture::Capacity(7));
    ASSERT_TRUE(text.StartRow());
    ASSERT_TRUE(TestFixture::Add(text, "abc"));
    EXPECT_EQ(text.room(), 4u);
    EXPECT_FALSE(TestFixture::Add(text, "defg"));  // with its tab, 8 characters
    EXPECT_EQ(text.text(), In<TypeParam>("abc"));
    EXPECT_TRUE(TestFixture::Add(text, "def"));  // exactly the limit
    EXPECT_EQ(text.text(), In<TypeParam>("abc\tdef"));
    EXPECT_FALSE(text.StartRow());
    EXPECT_EQ(text.text(), In<TypeParam>("abc\tdef"));
}

TYPED_TEST(CopiedTextIn, QuotingCountsAgainstTheLimit)
{
    // 7 characters as "a<tab>""b" in its quotes.
    CopiedText<TypeParam> oneShort(TestFixture::Capacity(6)), exact(TestFixture::Capacity(7));
    ASSERT_TRUE(oneShort.StartRow());
    ASSERT_TRUE(exact.StartRow());
    EXPECT_FALSE(TestFixture::Add(oneShort, "a\t\"b"));
    EXPECT_EQ(oneShort.text(), In<TypeParam>(""));
    EXPECT_TRUE(TestFixture::Add(exact, "a\t\"b"));
    EXPECT_EQ(exact.text(), In<TypeParam>("\"a\t\"\"b\""));
}

// A line break that does not fit whole is not begun: no lone CR.
TYPED_TEST(CopiedTextIn, ARowBreakGoesInWholeOrNotAtAll)
{
    CopiedText<TypeParam> text(TestFixture::Capacity(2));
    ASSERT_TRUE(text.StartRow());
    ASSERT_TRUE(TestFixture::Add(text, "a"));
    EXPECT_FALSE(text.StartRow());
    EXPECT_EQ(text.text(), In<TypeParam>("a"));
}

// A Unicode table's text counts two bytes a code unit: the same capacity in
// bytes holds half as many characters, and a character outside the BMP takes
// two units, so a cell holding one either fits with both or is left out.
TEST(WideCopiedText, TheByteLimitCountsTwoBytesACodeUnitAndKeepsPairsWhole)
{
    const std::u16string greek = u"\u0391\u03B8\u03AE\u03BD\u03B1";  // 5 units
    const std::u16string clef = u"x\U0001D11E";                     // 3 units
    CopiedText<char16_t> text(2 * (5 + 1 + 3 + 1));                  // the cells, a tab and the zero
    ASSERT_TRUE(text.StartRow());
    ASSERT_TRUE(text.AddCell(greek.data(), greek.size()));
    EXPECT_EQ(text.room(), 4u);
    ASSERT_TRUE(text.AddCell(clef.data(), clef.size()));
    EXPECT_EQ(text.text(), greek + u"\t" + clef);

    CopiedText<char16_t> short1(2 * (5 + 1 + 3));
    ASSERT_TRUE(short1.StartRow());
    ASSERT_TRUE(short1.AddCell(greek.data(), greek.size()));
    EXPECT_FALSE(short1.AddCell(clef.data(), clef.size()));
    EXPECT_EQ(short1.text(), greek);
}

// A code unit is compared whole: units whose low byte is a tab, LF, CR or
// double quote (Cyrillic Te U+0422 leading, Chinese U+4E0A, Devanagari U+0909,
// U+0D0D) are plain characters, and such cells go in as they are.
TEST(WideCopiedText, UnitsWhoseLowByteShapesTheTextAreCopiedAsTheyAre)
{
    const std::vector<std::u16string> cells = {u"\u0422\u0435\u0441\u0442", u"\u4E0A\u6D77",
                                               u"\u0909\u0D0D\u0645\u05E9", u"\U00020000\U0001F600"};
    CopiedText<char16_t> text(1000);
    ASSERT_TRUE(text.StartRow());
    std::u16string expected;
    for (const std::u16string& cell : cells) {
        ASSERT_TRUE(text.AddCell(cell.data(), cell.size()));
        expected += (expected.empty() ? u"" : u"\t") + cell;
    }
    EXPECT_EQ(text.text(), expected);
}

}  // namespace
