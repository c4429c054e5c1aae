// UTF-16 to and from code points: the strings of the wide edit's messages
// and the code points of its record. No window system; the unit type is the
// caller's (WCHAR in the library).
#pragma once

#include <cstddef>

constexpr bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr char32_t JoinSurrogates(unsigned high, unsigned low)
{
    return char32_t(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
}

// Reads code points from `text` up to its zero, `units` units or `room` code
// points, whichever comes first, into `out` (when not null; no zero is
// written). A surrogate without its other half stands for itself. Returns
// the count of code points.
template <typename Unit>
int DecodeUtf16(const Unit* text, std::size_t units, char32_t* out, int room)
{
    int count = 0;
    for (std::size_t i = 0; i < units && text[i] && count < room; ++i) {
        char32_t c = char32_t(unsigned(text[i]) & 0xFFFF);
        if (IsHighSurrogate(c) && i + 1 < units && IsLowSurrogate(unsigned(text[i + 1]) & 0xFFFF))
            c = JoinSurrogates(c, unsigned(text[++i]) & 0xFFFF);
        if (out)
            out[count] = c;
        ++count;
    }
    return count;
}

// Writes `count` code points as UTF-16 into `out` (room for 2 * count
// units; no zero is written); returns the count of units.
template <typename Unit>
int EncodeUtf16(const char32_t* text, int count, Unit* out)
{
    int units = 0;
    for (int i = 0; i < count; ++i) {
        char32_t c = text[i];
        if (c >= 0x10000) {
            out[units++] = Unit(0xD800 + ((c - 0x10000) >> 10));
            out[units++] = Unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out[units++] = Unit(c);
        }
    }
    return units;
}
