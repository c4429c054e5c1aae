// The mask engine of VOR_EditW under the fuzzer: characters are code points
// from the whole range (surrogates, unassigned and out-of-range values
// included), and the classes those of the Unicode tables.
//
// A character in the input: a byte below 0x80 is itself; any other byte b
// takes two more, giving ((b & 0x7F) << 16 | next << 8 | last) modulo
// 0x110001, so that 0x110000 (no code point) occurs too.
#include "edit/unicode_classes.h"
#include "mask_driver.h"

namespace {

struct WideAlphabet {
    using Char = char32_t;

    static char32_t Character(FuzzInput& in)
    {
        unsigned lead = in.Byte();
        if (lead < 0x80)
            return lead;
        unsigned high = in.Byte();
        unsigned low = in.Byte();
        return char32_t(((lead & 0x7F) << 16 | high << 8 | low) % 0x110001);
    }

    static std::u32string String(FuzzInput& in)
    {
        std::u32string text;
        while (!in.Empty()) {
            char32_t c = Character(in);
            if (c == 0)
                break;
            text.push_back(c);
        }
        return text;
    }

    // The class position holds a character of its class; an upper-case
    // position one that upper-casing leaves alone.
    static bool Allowed(char32_t m, char32_t c)
    {
        CharacterClass kind = ClassOfCodePoint(int(c));
        bool upper = m == 'A' || m == 'B' || m == 'L';
        if (upper && UpperCaseOf(int(c)) != int(c))
            return false;
        switch (m) {
        case 'A': case 'a': return kind != CharacterClass::Unprintable;
        case 'B': case 'b': return kind == CharacterClass::Letter || kind == CharacterClass::Digit;
        case 'L': case 'l': return kind == CharacterClass::Letter;
        case 'N': return kind == CharacterClass::Digit || c == '.';
        case 'n': return kind == CharacterClass::Digit;
        }
        return false;
    }

    static char32_t Stored(char32_t m, int code)
    {
        bool upper = m == 'A' || m == 'B' || m == 'L';
        return char32_t(upper ? UpperCaseOf(code) : code);
    }

    static bool Typable(int code) { return ClassOfCodePoint(code) != CharacterClass::Unprintable; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RunMaskDriver<WideAlphabet>(data, size);
}
