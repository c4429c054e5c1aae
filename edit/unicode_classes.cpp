// Look-ups in the generated Unicode tables.
#include "unicode_classes.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Both look-ups binary-search runs sorted by first code point, then step back one entry to the
// only run that could hold the code.
struct UpperRun {
    std::int32_t first, last, delta, stride;
};

#include "unicode_tables.inc"

constexpr int MaxCodePoint = 0x10FFFF;

}  // namespace

CharacterClass ClassOfCodePoint(int code)
{
    if (code < 0 || code > MaxCodePoint)
        return CharacterClass::Unprintable;
    // The last run that starts at or before the code point holds it.
    auto next = std::upper_bound(std::begin(ClassRuns), std::end(ClassRuns), std::uint32_t(code),
                                 [](std::uint32_t point, std::uint32_t run) { return point < run >> 2; });
    // The low two bits are the class, the rest the start; stepping back needs a first run that
    // starts at 0.
    return CharacterClass(next[-1] & 3);
}

int UpperCaseOf(int code)
{
    auto run = std::upper_bound(std::begin(UpperRuns), std::end(UpperRuns), code,
                                [](int point, const UpperRun& r) { return point < r.first; });
    if (run == std::begin(UpperRuns))
        return code;
    --run;
    // With first 0x100 and stride 2, 0x102 is mapped but 0x101 is not.
    if (code > run->last || (code - run->first) % run->stride != 0)
        return code;
    return code + run->delta;
}
