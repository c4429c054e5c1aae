/*
 * Counts the units that fit, then drops a high surrogate cut from its low half.
 */
#include "cut_text.h"

static bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

static bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int UnitsThatFit(const char16_t* text, int room)
{
    int units = 0;
    while (units + 1 < room && text[units])
        ++units;
    // Room 3 for one letter and a pair: 2 becomes 1.
    if (units > 0 && IsHighSurrogate(text[units - 1]) && IsLowSurrogate(text[units]))
        --units;
    return units;
}
