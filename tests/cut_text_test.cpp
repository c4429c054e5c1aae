// Cutting UTF-16 text to a buffer: what fits, and never half a character
// outside the Basic Multilingual Plane. No window system involved: these
// tests also build and run natively.
#include <gtest/gtest.h>

#include <string_view>

#include "table/cut_text.h"

namespace {

struct CutCase {
    std::u16string_view text;
    int room, expected;
};

class CutText : public testing::TestWithParam<CutCase> {};

TEST_P(CutText, KeepsWhatFitsWithTheZeroAndSurrogatePairsWhole)
{
    const CutCase& c = GetParam();
    std::u16string text(c.text);  // ends with its zero
    EXPECT_EQ(UnitsThatFit(text.c_str(), c.room), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutText, testing::Values(
    CutCase{u"", 1, 0},
    CutCase{u"abc", 1, 0},
    CutCase{u"abc", 3, 2},
    CutCase{u"abc", 4, 3},
    CutCase{u"abc", 100, 3},
    CutCase{u"\U0001F4C5", 2, 0},           // the pair's high half alone would fit
    CutCase{u"\U0001F4C5", 3, 2},
    CutCase{u"a\U0001F4C5b", 3, 1},
    CutCase{u"a\U0001F4C5b", 4, 3},
    CutCase{u"\U0001F4C5\U0001F4C5", 4, 2},
    CutCase{u"\u0391\u03B8\u03AE\u03BD\u03B1", 4, 3},  // letters of the plane are one unit each
    CutCase{u"\xD83D" u"ab", 2, 1},           // a lone high surrogate is a unit of its own
    CutCase{u"a\xDC00" u"b", 2, 1},           // so is a lone low one
    CutCase{u"\xDC00\xDC00", 2, 1}));

}  // namespace
