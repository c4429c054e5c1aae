// The Unicode character classes the wide mask engine tests typed characters
// against, and the simple upper-case mapping, for every code point (beyond
// the Basic Multilingual Plane too). Window-free: the tables are generated
// from the Unicode data by scripts/unicode-tables.
#pragma once

enum class CharacterClass {
    Unprintable,  // controls, lone surrogates, unassigned, line and paragraph separators
    Letter,       // general category L*
    Digit,        // decimal digits (Nd)
    Printable,    // every other character
};

// Any int: values outside 0 to 0x10FFFF are unprintable.
CharacterClass ClassOfCodePoint(int code);

// The simple upper-case mapping of a code point; the code point itself when
// it has none.
int UpperCaseOf(int code);
