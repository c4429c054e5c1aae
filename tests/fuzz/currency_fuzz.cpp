// The currency formatter with any double (raw bits: NaNs, infinities,
// denormals, huge and negative values, or cents from a 64-bit integer), any
// group value and any symbol, long ones included.
//
// Input: a mode byte, eight bytes of value, four bytes of group, then the
// symbol up to a zero byte or the end (for the wide form, with mode bit 1,
// every byte left as pairs).
//
// The result must fit the documented room (sign, symbol, a space and 35
// characters of number) and be written the same into a block of exactly its
// own size. It reads: the sign when the value is below 0, the symbol, a space,
// then "###" or a number with two decimals (comma groups of three when asked)
// whose value lies within one cent below the value.
//
// The wide form, given the symbol's bytes widened one by one or (mode bit 1)
// read as pairs of bytes into any UTF-16 units, writes the same text with its
// own symbol in place, into a block of exactly that size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format/format.h"
#include "fuzz_input.h"

namespace {

constexpr std::size_t MostNumber = 35;

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The integer part, its comma groups checked and removed.
std::string Ungrouped(const std::string& integer, bool grouped)
{
    if (!grouped) {
        FUZZ_CHECK(AllDigits(integer));
        return integer;
    }
    std::string digits;
    // n digits and (n-1)/3 commas: a first group of 1 to 3 digits, then ",ddd" groups.
    std::size_t first = integer.size() % 4;
    FUZZ_CHECK(first != 0);
    FUZZ_CHECK(AllDigits(integer.substr(0, first)));
    digits = integer.substr(0, first);
    for (std::size_t i = first; i < integer.size(); i += 4) {
        FUZZ_CHECK(integer[i] == ',');
        std::string group = integer.substr(i + 1, 3);
        FUZZ_CHECK(group.size() == 3 && AllDigits(group));
        digits += group;
    }
    return digits;
}

void CheckNumber(const std::string& number, double magnitude, bool grouped)
{
    // A finite value well inside the room always has its number; one past it
    // never (the double nearest 10^28 lies just below it and still fits).
    double fits = grouped ? 1e23 : 1e27, overflows = grouped ? 1e24 : 1e28;
    if (number == "###") {
        FUZZ_CHECK(!std::isfinite(magnitude) || magnitude >= fits);
        return;
    }
    FUZZ_CHECK(std::isfinite(magnitude) && magnitude <= overflows);
    std::size_t point = number.find('.');
    FUZZ_CHECK(point != std::string::npos && number.size() == point + 3);
    FUZZ_CHECK(AllDigits(number.substr(point + 1)));
    std::string digits = Ungrouped(number.substr(0, point), grouped);
    FUZZ_CHECK(digits.size() == 1 || digits[0] != '0');
    long double shown = std::strtold((digits + number.substr(point)).c_str(), nullptr);
    long double value = magnitude;
    // Cut after the second decimal, except that the sixth-decimal rounding may carry.
    long double slack = value * 1e-15L + 1e-9L;
    FUZZ_CHECK(shown <= value + 0.0000005L + slack);
    FUZZ_CHECK(shown > value - 0.01L - slack);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    std::uint8_t mode = in.Byte();
    double value = in.Raw<double>();
    if (mode & 1) {
        std::int64_t cents;
        std::memcpy(&cents, &value, sizeof cents);
        value = double(cents) / 100.0;
    }
    int group = in.Raw<std::int32_t>();
    std::string rest = in.Rest();
    std::string symbol = UpToZero(rest);
    auto symbolBlock = ExactString(symbol);

    std::size_t room = 1 + symbol.size() + 1 + MostNumber + 1;
    auto roomy = ExactBlock(room);
    FUZZ_CHECK(TB_CurrencyToString(roomy.get(), value, group, symbolBlock.get()) == 1);
    std::size_t length = strnlen(roomy.get(), room);
    FUZZ_CHECK(length < room);
    std::string text(roomy.get(), length);

    auto exact = ExactBlock(length + 1);
    FUZZ_CHECK(TB_CurrencyToString(exact.get(), value, group, symbolBlock.get()) == 1);
    FUZZ_CHECK(std::memcmp(exact.get(), roomy.get(), length + 1) == 0);

    std::string sign = value < 0 ? "-" : "";
    std::string expectedStart = sign + symbol + " ";
    FUZZ_CHECK(text.compare(0, expectedStart.size(), expectedStart) == 0);
    std::string number = text.substr(expectedStart.size());
    CheckNumber(number, std::fabs(value), group != 0);

    auto wideSymbol = UnitsFrom<WideChar>(rest, mode & 2);
    auto expected = UnitsFrom<WideChar>(sign, false) + wideSymbol + UnitsFrom<WideChar>(" " + number, false);
    auto wideOut = ExactBlock<WideChar>(expected.size() + 1);
    FUZZ_CHECK(TB_CurrencyToStringW(wideOut.get(), value, group, ExactString(wideSymbol).get()) == 1);
    FUZZ_CHECK(std::memcmp(wideOut.get(), expected.c_str(), (expected.size() + 1) * sizeof(WideChar)) == 0);
    return 0;
}
