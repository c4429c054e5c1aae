// Currency amounts and dates as text. Plain values in, text out: no window
// system here, so this builds and tests natively too. The exported functions
// are also declared, with the same signatures, in include/tq3220.h.
#pragma once

#if defined(_WIN32)
#define TQ_FORMAT_CALL __stdcall
// A UTF-16 code unit: the platform's WCHAR.
using WideChar = wchar_t;
#else
#define TQ_FORMAT_CALL
using WideChar = char16_t;
#endif

extern "C" {

// Sign, symbol, a space and the amount with two decimals, cut (not rounded)
// after the second decimal; a nonzero group inserts commas between groups of
// three digits. Magnitudes that do not fit 35 characters of number (10^24 and
// above with grouping, 10^28 and above without) and values that are not finite
// numbers write "###" in place of the number. Always 1.
int TQ_FORMAT_CALL TB_CurrencyToString(char* destination, double value, int group, const char* symbol);

// The date in layout 1 to 6 of format (bit 0x10: four-digit year) or the year
// alone. A month outside 1..12 has an empty name. Always 1.
int TQ_FORMAT_CALL TB_DateToString(char* destination, int day, int month, int year, const char* separator,
                                   int format);

// The same texts in UTF-16: the symbol or separator is copied unit for unit,
// so surrogate pairs and combining sequences stay whole; the rest is ASCII.
int TQ_FORMAT_CALL TB_CurrencyToStringW(WideChar* destination, double value, int group, const WideChar* symbol);
int TQ_FORMAT_CALL TB_DateToStringW(WideChar* destination, int day, int month, int year, const WideChar* separator,
                                    int format);
}
