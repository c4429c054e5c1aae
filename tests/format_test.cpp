// Currency amounts and dates as text. No window system involved: these tests
// also build and run natively, where the formatters are linked in directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "format/format.h"

namespace {

// The destination is filled with a guard byte pattern so writes past the
// result show up.
constexpr int BufferSize = 128;
constexpr char Guard = '\x7f';

struct Buffer {
    char bytes[BufferSize];
    Buffer() { std::memset(bytes, Guard, sizeof bytes); }
    std::string text() const { return bytes; }
    // Bytes after the terminating zero still hold the guard.
    bool untouchedAfterResult() const
    {
        for (std::size_t i = std::strlen(bytes) + 1; i < sizeof bytes; ++i)
            if (bytes[i] != Guard)
                return false;
        return true;
    }
};

std::string Currency(double value, int group, const char* symbol)
{
    Buffer buffer;
    EXPECT_EQ(TB_CurrencyToString(buffer.bytes, value, group, symbol), 1);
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

struct DateCase {
    int day, month, year;
    const char* separator;
    int format;
    const char* expected;
};

class DateText : public testing::TestWithParam<DateCase> {};

TEST_P(DateText, WritesTheLayoutOfTheFormat)
{
    const DateCase& c = GetParam();
    Buffer buffer;
    EXPECT_EQ(TB_DateToString(buffer.bytes, c.day, c.month, c.year, c.separator, c.format), 1);
    EXPECT_EQ(buffer.text(), c.expected);
    EXPECT_TRUE(buffer.untouchedAfterResult());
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

}  // namespace
