// The mask engine of VOR_Edit under the fuzzer: characters are bytes, and the
// classes those of the C library in the "C" locale.
#include <cctype>

#include "mask_driver.h"

namespace {

struct AnsiAlphabet {
    using Char = char;

    static std::string String(FuzzInput& in) { return in.String(); }
    static char Character(FuzzInput& in) { return char(in.Byte()); }

    // What a class position may hold after typing: the character as the class
    // stores it. Written out separately from the engine's own classification.
    static bool Allowed(char m, char character)
    {
        unsigned char c = static_cast<unsigned char>(character);
        bool upper = std::isupper(m) != 0;
        if (upper && std::islower(c))
            return false;
        switch (std::tolower(m)) {
        case 'a': return c >= 32 && c <= 126;
        case 'b': return std::isalnum(c) != 0;
        case 'l': return std::isalpha(c) != 0;
        case 'n': return std::isdigit(c) != 0 || (m == 'N' && c == '.');
        }
        return false;
    }

    static char Stored(char m, int code) { return std::isupper(m) ? char(std::toupper(code)) : char(code); }
    static bool Typable(int code) { return code >= 0 && code <= 255 && std::isprint(code); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RunMaskDriver<AnsiAlphabet>(data, size);
}
