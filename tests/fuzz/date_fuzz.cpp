// The date formatter with any day, month, year and format and any separator,
// long ones included, compared with the layouts written out again here; the
// wide form likewise, twice: with the separator's bytes widened one by one and
// with them read as pairs into any UTF-16 units.
//
// Input: day, month, year and format as four-byte integers, then the
// separator up to a zero byte or the end (for the wide form read as pairs,
// every byte left).
//
// The destination is a heap block of exactly the expected size, so a unit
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

// The layout in the separator's width; every other part is ASCII.
template <typename Unit>
std::basic_string<Unit> Expected(int day, int month, int year, const std::basic_string<Unit>& sep, int format)
{
    auto ascii = [](const std::string& text) { return std::basic_string<Unit>(text.begin(), text.end()); };
    bool fourDigits = format & 0x10;
    int layout = fourDigits ? format & 15 : format;
    auto y = ascii(fourDigits ? FourDigitRule(year) : TwoDigitRule(year));
    auto dd = ascii(TwoDigitRule(day)), mm = ascii(TwoDigitRule(month)), space = ascii(" ");
    switch (layout) {
    case 1: return dd + sep + mm + sep + y;
    case 2: return mm + sep + dd + sep + y;
    case 3: return dd + sep + ascii(MonthName(month, false)) + sep + y;
    case 4: return ascii(MonthName(month, false)) + sep + dd + sep + y;
    case 5: return dd + space + ascii(MonthName(month, true)) + sep + space + y;
    case 6: return ascii(MonthName(month, true)) + space + dd + sep + space + y;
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
    std::string rest = in.Rest();
    std::string separator = UpToZero(rest);
    auto separatorBlock = ExactString(separator);

    std::string expected = Expected(day, month, year, separator, format);
    auto out = ExactBlock(expected.size() + 1);
    FUZZ_CHECK(TB_DateToString(out.get(), day, month, year, separatorBlock.get(), format) == 1);
    FUZZ_CHECK(std::memcmp(out.get(), expected.c_str(), expected.size() + 1) == 0);

    for (bool pairs : {false, true}) {
        auto wideSeparator = UnitsFrom<WideChar>(rest, pairs);
        auto wideExpected = Expected(day, month, year, wideSeparator, format);
        auto wideOut = ExactBlock<WideChar>(wideExpected.size() + 1);
        FUZZ_CHECK(TB_DateToStringW(wideOut.get(), day, month, year, ExactString(wideSeparator).get(), format) == 1);
        FUZZ_CHECK(std::memcmp(wideOut.get(), wideExpected.c_str(), (wideExpected.size() + 1) * sizeof(WideChar)) == 0);
    }
    return 0;
}
