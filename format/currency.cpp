// A currency amount as text: sign, symbol, a space, and the amount with two
// decimals and optional thousands commas.
#include "append.h"
#include "format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Working size of a printed number, terminating zero included.
constexpr int NumberBufferSize = 36;
constexpr char OverflowNumber[] = "###";

// The value with six decimals, rounded by the C library, cut after the second
// decimal. False when it does not fit the buffer.
bool PrintTruncated(double value, char (&number)[NumberBufferSize])
{
    int length = std::snprintf(number, sizeof number, "%lf", value);
    if (length < 0 || length >= NumberBufferSize)
        return false;
    if (char* point = std::strchr(number, '.'))
        point[3] = '\0';
    return true;
}

// Commas after every digit of the integer part that has a multiple of three
// digits after it. False when the result does not fit.
bool InsertGroupCommas(const char* number, char (&grouped)[NumberBufferSize])
{
    const char* point = std::strchr(number, '.');
    int integerDigits = point ? int(point - number) : int(std::strlen(number));
    int commas = integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
    if (int(std::strlen(number)) + commas >= NumberBufferSize)
        return false;
    char* out = grouped;
    for (int i = 0; i < integerDigits; ++i) {
        *out++ = number[i];
        int after = integerDigits - 1 - i;
        if (after > 0 && after % 3 == 0)
            *out++ = ',';
    }
    std::strcpy(out, number + integerDigits);
    return true;
}

template <typename Char>
void WriteCurrency(Char* destination, double value, int group, const Char* symbol)
{
    // The sign is decided before the cut, so -0.001 reads "-... 0.00".
    // A negative zero has no sign and prints as 0.00.
    bool negative = value < 0;
    value = std::fabs(value);

    char number[NumberBufferSize];
    char grouped[NumberBufferSize];
    const char* text = OverflowNumber;
    if (std::isfinite(value) && PrintTruncated(value, number)) {
        if (!group)
            text = number;
        else if (InsertGroupCommas(number, grouped))
            text = grouped;
    }

    Char* out = destination;
    if (negative)
        *out++ = Char('-');
    AppendText(out, symbol);
    *out++ = Char(' ');
    AppendText(out, text);
    *out = Char(0);
}

}  // namespace

extern "C" int TQ_FORMAT_CALL TB_CurrencyToString(char* destination, double value, int group, const char* symbol)
{
    WriteCurrency(destination, value, group, symbol);
    return 1;
}

extern "C" int TQ_FORMAT_CALL TB_CurrencyToStringW(WideChar* destination, double value, int group,
                                                   const WideChar* symbol)
{
    WriteCurrency(destination, value, group, symbol);
    return 1;
}
