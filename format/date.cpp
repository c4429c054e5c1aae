// A date as text in one of six layouts, or the year alone.
#include "append.h"
#include "format.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int MonthNameCount = 13;  // index 0 is the empty name
constexpr const char* ShortMonthNames[MonthNameCount] = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* FullMonthNames[MonthNameCount] = {
    "",     "January", "February", "March",     "April",   "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

constexpr int FourDigitYear = 0x10;

const char* MonthName(const char* const (&names)[MonthNameCount], int month)
{
    // Months outside the table read as the empty name.
    return month >= 0 && month < MonthNameCount ? names[month] : "";
}

// Large enough for the longest part: "000" and a signed 32-bit number.
struct Part {
    char text[16];
};

// Day, month and two-digit year: two digits, a leading "0" below 10 (so a
// negative value gives "0" and its signed digits), only the last two digits
// from 100 on.
Part TwoDigits(int value)
{
    Part part;
    if (value >= 100)
        value %= 100;
    std::snprintf(part.text, sizeof part.text, value < 10 ? "0%d" : "%d", value);
    return part;
}

// The digits over the last places of "0000"; 10000 and above read "10000".
Part FourDigits(int value)
{
    Part part;
    if (value >= 10000) {
        std::strcpy(part.text, "10000");
        return part;
    }
    int zeros = value < 10 ? 3 : value < 100 ? 2 : value < 1000 ? 1 : 0;
    std::snprintf(part.text, sizeof part.text, "%.*s%d", zeros, "000", value);
    return part;
}

// The parts of each layout in order; layout 0 stands for every value
// without a layout of its own: the year alone.
enum Token { End, Day, MonthNumber, ShortName, FullName, Separator, Space, Year };
constexpr int LayoutCount = 7;
constexpr Token Layouts[LayoutCount][6] = {
    {Year},
    {Day, Separator, MonthNumber, Separator, Year},
    {MonthNumber, Separator, Day, Separator, Year},
    {Day, Separator, ShortName, Separator, Year},
    {ShortName, Separator, Day, Separator, Year},
    {Day, Space, FullName, Separator, Space, Year},
    {FullName, Space, Day, Separator, Space, Year},
};

template <typename Char>
void WriteDate(Char* destination, int day, int month, int year, const Char* separator, int format)
{
    int layout = format;
    Part yearText;
    if (format & FourDigitYear) {
        layout = format & 15;
        yearText = FourDigits(year);
    } else {
        yearText = TwoDigits(year);
    }
    if (layout < 1 || layout >= LayoutCount)
        layout = 0;
    Part dayText = TwoDigits(day);
    Part monthText = TwoDigits(month);

    Char* out = destination;
    for (Token token : Layouts[layout]) {
        switch (token) {
        case End:         break;
        case Day:         AppendText(out, dayText.text); break;
        case MonthNumber: AppendText(out, monthText.text); break;
        case ShortName:   AppendText(out, MonthName(ShortMonthNames, month)); break;
        case FullName:    AppendText(out, MonthName(FullMonthNames, month)); break;
        case Separator:   AppendText(out, separator); break;
        case Space:       AppendText(out, " "); break;
        case Year:        AppendText(out, yearText.text); break;
        }
    }
    *out = Char(0);
}

}  // namespace

extern "C" int TQ_FORMAT_CALL TB_DateToString(char* destination, int day, int month, int year, const char* separator,
                                              int format)
{
    WriteDate(destination, day, month, year, separator, format);
    return 1;
}

extern "C" int TQ_FORMAT_CALL TB_DateToStringW(WideChar* destination, int day, int month, int year,
                                               const WideChar* separator, int format)
{
    WriteDate(destination, day, month, year, separator, format);
    return 1;
}
