// The date formatter with any day, month, year and format and any separator,
// long ones included, compared with the layouts written out again here.
//
// Input: day, month, year and format as four-byte integers, then the
// separator up to a zero byte or the end.
//
// The destination is a heap block of exactly the expected size, so a byte
// written past the result is reported.
#include <cstdint>
#include <cstring>
#include <string>

#include "format/format.h"
#include "fuzz_input.h"

namespace {

std::string TwoDigitRule(int value)
{
    if (value >= 100)
        value %= 100;
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string FourDigitRule(int value)
{
    if (value >= 10000)
        return "10000";
    std::string digits = std::to_string(value);
    int zeros = value < 10 ? 3 : value < 100 ? 2 : value < 1000 ? 1 : 0;
    return std::string(std::size_t(zeros), '0') + digits;
}

std::string MonthName(int month, bool full)
{
    static const char* const shortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const fullNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12)
        return "";
    return full ? fullNames[month - 1] : shortNames[month - 1];
}

std::string Expected(int day, int month, int year, const std::string& sep, int format)
{
    bool fourDigits = format & 0x10;
    int layout = fourDigits ? format & 15 : format;
    std::string y = fourDigits ? FourDigitRule(year) : TwoDigitRule(year);
    std::string dd = TwoDigitRule(day), mm = TwoDigitRule(month);
    switch (layout) {
    case 1: return dd + sep + mm + sep + y;
    case 2: return mm + sep + dd + sep + y;
    case 3: return dd + sep + MonthName(month, false) + sep + y;
    case 4: return MonthName(month, false) + sep + dd + sep + y;
    case 5: return dd + " " + MonthName(month, true) + sep + " " + y;
    case 6: return MonthName(month, true) + " " + dd + sep + " " + y;
    }
    return y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    int day = in.Raw<std::int32_t>();
    int month = in.Raw<std::int32_t>();
    int year = in.Raw<std::int32_t>();
    int format = in.Raw<std::int32_t>();
    std::string separator = in.Rest();
    auto separatorBlock = ExactString(separator);

    std::string expected = Expected(day, month, year, separator, format);
    auto out = ExactBlock(expected.size() + 1);
    FUZZ_CHECK(TB_DateToString(out.get(), day, month, year, separatorBlock.get(), format) == 1);
    FUZZ_CHECK(std::memcmp(out.get(), expected.c_str(), expected.size() + 1) == 0);
    return 0;
}
