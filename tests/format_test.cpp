// Currency amounts and dates as text, in both widths. No window system
// involved: these tests also build and run natively, where the formatters are
// linked in directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "format/format.h"

namespace {

using WideText = std::basic_string<WideChar>;

// A UTF-16 literal in the formatters' wide type: wchar_t on Windows, char16_t
// elsewhere, both UTF-16 code units.
WideText Wide(std::u16string_view text)
{
    return WideText(text.begin(), text.end());
}

// An ANSI text of ASCII characters, each widened to one code unit.
WideText Widened(std::string_view text)
{
    return WideText(text.begin(), text.end());
}

// The destination is filled with a guard pattern so writes past the result
// show up.
constexpr int BufferSize = 128;

template <typename Char>
struct Buffer {
    static constexpr Char Guard = Char(0x7f);
    Char units[BufferSize];
    Buffer() { std::fill(std::begin(units), std::end(units), Guard); }
    std::basic_string<Char> text() const { return units; }
    // Units after the terminating zero still hold the guard.
    bool untouchedAfterResult() const
    {
        for (std::size_t i = text().size() + 1; i < BufferSize; ++i)
            if (units[i] != Guard)
                return false;
        return true;
    }
};

std::string Currency(double value, int group, const char* symbol)
{
    Buffer<char> buffer;
    EXPECT_EQ(TB_CurrencyToString(buffer.units, value, group, symbol), 1);
    EXPECT_TRUE(buffer.untouchedAfterResult());
    return buffer.text();
}

WideText CurrencyW(double value, int group, const WideText& symbol)
{
    Buffer<WideChar> buffer;
    EXPECT_EQ(TB_CurrencyToStringW(buffer.units, value, group, symbol.c_str()), 1);
    EXPECT_TRUE(buffer.untouchedAfterResult());
    return buffer.text();
}

struct CurrencyCase {
    double value;
    int group;
    const char* symbol;
    const char* expected;
};

class CurrencyText : public testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyText, WritesSignSymbolAndTwoCutDecimals)
{
    const CurrencyCase& c = GetParam();
    EXPECT_EQ(Currency(c.value, c.group, c.symbol), c.expected);
}

// The wide form writes the ANSI text, unit for unit.
TEST_P(CurrencyText, WideFormWritesTheSameText)
{
    const CurrencyCase& c = GetParam();
    EXPECT_EQ(CurrencyW(c.value, c.group, Widened(c.symbol)), Widened(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrencyText, testing::Values(
    CurrencyCase{1234567.891, 1, "$", "$ 1,234,567.89"},
    CurrencyCase{1234567.891, 0, "$", "$ 1234567.89"},
    CurrencyCase{1000, 1, "$", "$ 1,000.00"},
    CurrencyCase{100, 1, "$", "$ 100.00"},
    CurrencyCase{0, 1, "$", "$ 0.00"},
    CurrencyCase{-0.0, 1, "$", "$ 0.00"},          // a negative zero has no sign
    CurrencyCase{-0.001, 1, "$", "-$ 0.00"},       // sign decided before the cut
    CurrencyCase{2.675, 1, "$", "$ 2.67"},         // stored just below 2.675
    CurrencyCase{0.999, 0, "$", "$ 0.99"},         // cut, not rounded
    CurrencyCase{0.9999999, 0, "$", "$ 1.00"},     // the sixth-decimal rounding carries
    CurrencyCase{-1234.5, 1, "EUR", "-EUR 1,234.50"},
    CurrencyCase{123456, 1, "", " 123,456.00"},
    CurrencyCase{999999999999999983222784.0, 1, "$", "$ 999,999,999,999,999,983,222,784.00"},
    CurrencyCase{9999999999999999583119736832.0, 0, "$", "$ 9999999999999999583119736832.00"}));

// Numbers that would not fit the working buffers, and values that are not
// numbers at all, read "###" with the sign of the value.
INSTANTIATE_TEST_SUITE_P(Bounded, CurrencyText, testing::Values(
    CurrencyCase{1e25, 1, "$", "$ ###"},
    CurrencyCase{-1e25, 1, "$", "-$ ###"},
    CurrencyCase{1e25, 0, "$", "$ 10000000000000000905969664.00"},
    CurrencyCase{1e29, 0, "$", "$ ###"},
    CurrencyCase{1e300, 1, "$", "$ ###"},
    CurrencyCase{-1e308, 0, "$", "-$ ###"},
    CurrencyCase{std::numeric_limits<double>::infinity(), 1, "$", "$ ###"},
    CurrencyCase{-std::numeric_limits<double>::infinity(), 0, "$", "-$ ###"},
    CurrencyCase{std::numeric_limits<double>::quiet_NaN(), 1, "$", "$ ###"}));

// Any symbol comes through whole: letters beyond Latin-1, characters
// outside the Basic Multilingual Plane (a surrogate pair), combining marks,
// even a lone surrogate.
struct WideCurrencyCase {
    double value;
    int group;
    std::u16string_view symbol, expected;
};

class WideCurrencyText : public testing::TestWithParam<WideCurrencyCase> {};

TEST_P(WideCurrencyText, PassesTheSymbolThroughWhole)
{
    const WideCurrencyCase& c = GetParam();
    EXPECT_EQ(CurrencyW(c.value, c.group, Wide(c.symbol)), Wide(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Symbols, WideCurrencyText, testing::Values(
    WideCurrencyCase{-1234.5, 1, u"\u20AC", u"-\u20AC 1,234.50"},
    WideCurrencyCase{12345678.9, 1, u"\u20B9", u"\u20B9 12,345,678.90"},
    WideCurrencyCase{980, 0, u"\u5186", u"\u5186 980.00"},
    WideCurrencyCase{0.5, 1, u"\U0001F4B0", u"\U0001F4B0 0.50"},
    WideCurrencyCase{-2.675, 0, u"\u0631.\u0633", u"-\u0631.\u0633 2.67"},
    WideCurrencyCase{7, 1, u"e\u0301\u0301", u"e\u0301\u0301 7.00"},
    WideCurrencyCase{1, 1, u"\xD83D", u"\xD83D 1.00"},
    WideCurrencyCase{1e25, 1, u"\u20AC", u"\u20AC ###"},
    WideCurrencyCase{3, 1, u"", u" 3.00"}));

struct DateCase {
    int day, month, year;
    const char* separator;
    int format;
    const char* expected;
};

class DateText : public testing::TestWithParam<DateCase> {};

WideText DateW(int day, int month, int year, const WideText& separator, int format)
{
    Buffer<WideChar> buffer;
    EXPECT_EQ(TB_DateToStringW(buffer.units, day, month, year, separator.c_str(), format), 1);
    EXPECT_TRUE(buffer.untouchedAfterResult());
    return buffer.text();
}

TEST_P(DateText, WritesTheLayoutOfTheFormat)
{
    const DateCase& c = GetParam();
    Buffer<char> buffer;
    EXPECT_EQ(TB_DateToString(buffer.units, c.day, c.month, c.year, c.separator, c.format), 1);
    EXPECT_EQ(buffer.text(), c.expected);
    EXPECT_TRUE(buffer.untouchedAfterResult());
}

TEST_P(DateText, WideFormWritesTheSameText)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(DateW(c.day, c.month, c.year, Widened(c.separator), c.format), Widened(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DateText, testing::Values(
    DateCase{5, 1, 1999, "/", 1, "05/01/99"},
    DateCase{5, 1, 1999, "/", 0x11, "05/01/1999"},
    DateCase{5, 1, 1999, "/", 2, "01/05/99"},
    DateCase{5, 1, 1999, "-", 3, "05-Jan-99"},
    DateCase{5, 1, 1999, "-", 4, "Jan-05-99"},
    DateCase{5, 1, 1999, ",", 0x15, "05 January, 1999"},
    DateCase{5, 1, 1999, ",", 0x16, "January 05, 1999"},
    DateCase{24, 12, 2026, ". ", 0x13, "24. Dec. 2026"},
    DateCase{5, 1, 1999, "/", 0, "99"},
    DateCase{5, 1, 1999, "/", 7, "99"},
    DateCase{5, 1, 1999, "/", 0x21, "99"},       // without bit 0x10 the whole value is the layout
    DateCase{5, 1, 1999, "/", 0x10, "1999"},
    DateCase{5, 1, 1999, "/", 0x1F, "1999"}));

INSTANTIATE_TEST_SUITE_P(TwoAndFourDigits, DateText, testing::Values(
    DateCase{5, 1, 2005, "/", 1, "05/01/05"},
    DateCase{5, 1, 2000, "/", 1, "05/01/00"},
    DateCase{31, 10, 99, "/", 1, "31/10/99"},
    DateCase{105, 112, 1999, "/", 1, "05/12/99"},  // only the last two digits from 100 on
    DateCase{-5, 1, 1999, "/", 1, "0-5/01/99"},   // negative values keep their sign after the "0"
    DateCase{1, 1, 7, "/", 0x10, "0007"},
    DateCase{1, 1, 5, "/", 0x10, "0005"},
    DateCase{1, 1, 99, "/", 0x10, "0099"},
    DateCase{1, 1, 999, "/", 0x10, "0999"},
    DateCase{1, 1, 12345, "/", 0x10, "10000"},
    DateCase{1, 1, 2147483647, "/", 0x10, "10000"},
    DateCase{-2147483647 - 1, 1, -2147483647 - 1, "/", 1, "0-2147483648/01/0-2147483648"}));

// A month outside the name tables gives an empty name, never a read past them.
INSTANTIATE_TEST_SUITE_P(MonthNames, DateText, testing::Values(
    DateCase{5, 0, 1999, "-", 3, "05--99"},
    DateCase{5, 13, 1999, "-", 3, "05--99"},
    DateCase{5, -1, 1999, "-", 4, "-05-99"},
    DateCase{5, 1000000, 1999, ",", 0x15, "05 , 1999"},
    DateCase{5, -2147483647 - 1, 1999, ",", 0x16, " 05, 1999"},
    DateCase{5, 9, 1999, "/", 0x16, "September 05/ 1999"}));

struct WideDateCase {
    int day, month, year;
    std::u16string_view separator;
    int format;
    std::u16string_view expected;
};

class WideDateText : public testing::TestWithParam<WideDateCase> {};

TEST_P(WideDateText, PassesTheSeparatorThroughWhole)
{
    const WideDateCase& c = GetParam();
    EXPECT_EQ(DateW(c.day, c.month, c.year, Wide(c.separator), c.format), Wide(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Separators, WideDateText, testing::Values(
    WideDateCase{5, 1, 1999, u"\u30FB", 0x11, u"05\u30FB01\u30FB1999"},
    WideDateCase{24, 12, 2026, u" \u2014 ", 3, u"24 \u2014 Dec \u2014 26"},
    WideDateCase{5, 1, 1999, u"\u060C", 0x16, u"January 05\u060C 1999"},
    WideDateCase{5, 1, 1999, u"\U0001F4C5", 0x14, u"Jan\U0001F4C505\U0001F4C51999"},
    WideDateCase{5, 13, 1999, u"\U0001F4C5", 3, u"05\U0001F4C5\U0001F4C599"},
    WideDateCase{5, 1, 1999, u"\xDC00", 0x10, u"1999"},
    WideDateCase{5, 1, 1999, u"\xDC00", 2, u"01\xDC00" u"05\xDC00" u"99"}));

}  // namespace
