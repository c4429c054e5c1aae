// The cell text cache block: slot and block arithmetic, wrapping, the index
// of the cells held, and that no store writes outside the block, for the
// entries of ANSI tables (bytes) and of Unicode tables (UTF-16 code units).
// No window system involved: these tests also build and run natively, under
// the address sanitizer, on blocks of exactly the cache's size.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "table/cache_layout.h"

namespace {

// The entry header holds the bitmap handle at its natural width: on x64 it
// takes 8 bytes at offset 24 and the text starts at 32; on x86 the published
// 24-byte header holds it at 20.
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr std::size_t BitmapOffset = 24, TextOffset = 32, LongestInOneKilobyte = 716, LongestWideInOneKilobyte = 357;
constexpr uintptr_t SomeBitmap = 0x12345678ABCDull;  // cut to 32 bits it would read 0x5678ABCD
#else
constexpr std::size_t BitmapOffset = 20, TextOffset = 24, LongestInOneKilobyte = 724, LongestWideInOneKilobyte = 361;
constexpr uintptr_t SomeBitmap = 0xABCD;
#endif

struct BlocksCase {
    std::size_t (*blocksFor)(std::size_t length);
    std::size_t length, blocks;
};

class EntryBlocks : public testing::TestWithParam<BlocksCase> {};

TEST_P(EntryBlocks, GrowByOneBlockEveryFiftyBytes)
{
    EXPECT_EQ(GetParam().blocksFor(GetParam().length), GetParam().blocks);
}

constexpr auto Bytes = CacheBlocksForText<char>;
constexpr auto Units = CacheBlocksForText<char16_t>;

#if UINTPTR_MAX > 0xFFFFFFFFu
INSTANTIATE_TEST_SUITE_P(Cases, EntryBlocks, testing::Values(
    BlocksCase{Bytes, 0, 1}, BlocksCase{Bytes, 10, 1}, BlocksCase{Bytes, 16, 1}, BlocksCase{Bytes, 17, 2},
    BlocksCase{Bytes, 30, 2}, BlocksCase{Bytes, 66, 2}, BlocksCase{Bytes, 67, 3}, BlocksCase{Bytes, 100, 3},
    BlocksCase{Bytes, 116, 3}, BlocksCase{Bytes, 117, 4},
    BlocksCase{Units, 0, 1}, BlocksCase{Units, 7, 1}, BlocksCase{Units, 8, 2}, BlocksCase{Units, 32, 2},
    BlocksCase{Units, 33, 3}, BlocksCase{Units, 57, 3}, BlocksCase{Units, 58, 4}));
#else
INSTANTIATE_TEST_SUITE_P(Cases, EntryBlocks, testing::Values(
    BlocksCase{Bytes, 0, 1}, BlocksCase{Bytes, 10, 1}, BlocksCase{Bytes, 24, 1}, BlocksCase{Bytes, 25, 2},
    BlocksCase{Bytes, 30, 2}, BlocksCase{Bytes, 74, 2}, BlocksCase{Bytes, 75, 3}, BlocksCase{Bytes, 100, 3},
    BlocksCase{Bytes, 124, 3}, BlocksCase{Bytes, 125, 4},
    BlocksCase{Units, 0, 1}, BlocksCase{Units, 11, 1}, BlocksCase{Units, 12, 2}, BlocksCase{Units, 36, 2},
    BlocksCase{Units, 37, 3}, BlocksCase{Units, 61, 3}, BlocksCase{Units, 62, 4}));
#endif

TEST(CacheSize, IsClampedToOneToThirtyOneKilobytesOfFifteenSlotsEach)
{
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {31, 31}, {32, 31}, {40, 31}};
    for (auto [requested, kilobytes] : cases)
        EXPECT_EQ(CacheKilobytes(requested), kilobytes) << requested;
    EXPECT_EQ(CacheSlots(1), 15);
    EXPECT_EQ(CacheSlots(31), 465);
}

// A cache block of exactly its size with its index, all slots free. Texts
// are stored and served in the form they are given in: std::string for an
// ANSI table's entries, std::u16string for a Unicode table's.
class CacheBlock : public testing::Test {
protected:
    void Use(int kilobytes)
    {
        bytes.assign(CacheBytes(kilobytes), 0);
        index.assign(CacheIndexBytes(CacheSlots(kilobytes)) / sizeof(int16_t), 0);
        view = {bytes.data(), CacheSlots(kilobytes), index.data()};
        FreeAllSlots(view);
        next = 0;
    }
    void SetUp() override { Use(1); }

    template <typename Char>
    bool Store(int column, int row, const std::basic_string<Char>& text, CacheFields fields = {})
    {
        return StoreCacheEntry(view, &next, column, row, fields, text.c_str());
    }
    // The text a lookup serves, or "(miss)".
    template <typename Char = char>
    std::basic_string<Char> Served(int column, int row) const
    {
        int slot = FindCacheSlot(view, column, row);
        return slot < 0 ? Miss<Char>() : ReadCacheEntry<Char>(view, slot).text;
    }
    template <typename Char>
    static std::basic_string<Char> Miss()
    {
        const char* miss = "(miss)";
        return std::basic_string<Char>(miss, miss + std::strlen(miss));
    }
    int32_t Word(std::size_t offset) const
    {
        int32_t value;
        std::memcpy(&value, &bytes[offset], 4);
        return value;
    }
    CacheKey Key(int slot) const { return view.keys()[slot]; }
    bool Free(int slot) const { return Key(slot).column == -1 && Key(slot).row == -1; }

    // The slot holding the cell, found by looking at every key.
    int ScannedSlot(int column, int row) const
    {
        for (int slot = 0; slot < view.slots; ++slot)
            if (Key(slot).column == column && Key(slot).row == row)
                return slot;
        return -1;
    }

    std::vector<unsigned char> bytes;
    std::vector<int16_t> index;
    CacheView view{};
    int next = 0;
};

TEST_F(CacheBlock, WritesKeyAndEntryAtTheStatedOffsets)
{
    ASSERT_TRUE(Store(3, 7, std::string("Hello"), {0x112233, 0x445566, 2, 4, SomeBitmap}));
    // Key of slot 0 at offset 0; its data block right after the 15 keys.
    EXPECT_EQ(Word(0), 3);
    EXPECT_EQ(Word(4), 7);
    const std::size_t entry = 15 * 8;
    EXPECT_EQ(Word(entry + 0), 5);  // length
    EXPECT_EQ(Word(entry + 4), 0x112233);
    EXPECT_EQ(Word(entry + 8), 0x445566);
    EXPECT_EQ(Word(entry + 12), 2);
    EXPECT_EQ(Word(entry + 16), 4);
    uintptr_t bitmap;
    std::memcpy(&bitmap, &bytes[entry + BitmapOffset], sizeof bitmap);
    EXPECT_EQ(bitmap, SomeBitmap);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[entry + TextOffset]), "Hello");
    EXPECT_EQ(next, 1);

    CacheHit<char> hit = ReadCacheEntry<char>(view, 0);
    EXPECT_EQ(hit.fields.textColor, 0x112233u);
    EXPECT_EQ(hit.fields.backColor, 0x445566u);
    EXPECT_EQ(hit.fields.alignment, 2);
    EXPECT_EQ(hit.fields.flags, 4);
    EXPECT_EQ(hit.fields.bitmap, SomeBitmap);
}

// A Unicode table's entry: the same header, the length in code units (a
// character outside the BMP counts two), the text as UTF-16LE units and a
// zero unit, and the next entry where its blocks end.
TEST_F(CacheBlock, WritesAWideEntryAsUtf16CodeUnitsAfterTheSameHeader)
{
    const std::u16string text = u"\u03A9\u0416\u05D0\u4E2D\U0001D11E";  // Greek, Cyrillic, Hebrew, Chinese, a clef
    ASSERT_TRUE(Store(3, 7, text, {0x112233, 0x445566, 2, 4, SomeBitmap}));
    const std::size_t entry = 15 * 8;
    EXPECT_EQ(Word(0), 3);
    EXPECT_EQ(Word(4), 7);
    EXPECT_EQ(Word(entry + 0), 6);
    EXPECT_EQ(Word(entry + 4), 0x112233);
    EXPECT_EQ(Word(entry + 16), 4);
    const unsigned char expected[] = {0xA9, 0x03, 0x16, 0x04, 0xD0, 0x05, 0x2D, 0x4E,
                                      0x34, 0xD8, 0x1E, 0xDD, 0x00, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(&bytes[entry + TextOffset], &bytes[entry + TextOffset] + sizeof expected),
              std::vector<unsigned char>(expected, expected + sizeof expected));
    EXPECT_EQ(next, int(CacheBlocksForText<char16_t>(6)));

    CacheHit<char16_t> hit = ReadCacheEntry<char16_t>(view, 0);
    EXPECT_EQ(hit.text, text);
    EXPECT_EQ(hit.fields.backColor, 0x445566u);
    EXPECT_EQ(hit.fields.alignment, 2);
    EXPECT_EQ(hit.fields.bitmap, SomeBitmap);
}

TEST_F(CacheBlock, AnEntryThatWouldRunPastTheLastBlockWrapsToSlotZero)
{
    for (int row = 0; row < 14; ++row)
        ASSERT_TRUE(Store(0, row, std::string("short")));
    ASSERT_EQ(next, 14);
    ASSERT_TRUE(Store(1, 0, std::string(30, 'x')));
    EXPECT_EQ(Key(0).column, 1);
    EXPECT_TRUE(Free(1));  // its block now holds the new entry's text
    EXPECT_EQ(next, 2);
    EXPECT_EQ(Served(1, 0), std::string(30, 'x'));
    EXPECT_EQ(Served(0, 0), "(miss)");
    EXPECT_EQ(Served(0, 1), "(miss)");
    EXPECT_EQ(Served(0, 2), "short");
}

TEST_F(CacheBlock, EntriesSpanningBlocksFollowEachOtherIntact)
{
    std::string first(30, 'a'), second(30, 'b');
    ASSERT_TRUE(Store(0, 0, first));
    ASSERT_TRUE(Store(0, 1, second));
    EXPECT_EQ(Key(0).row, 0);
    EXPECT_TRUE(Free(1));
    EXPECT_EQ(Key(2).row, 1);
    EXPECT_TRUE(Free(3));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(Served(0, 0), first);
    EXPECT_EQ(Served(0, 1), second);
}

TEST_F(CacheBlock, TextsBeyondTwoHundredFiftyFiveCharactersAreServedEmpty)
{
    ASSERT_TRUE(Store(0, 0, std::string(255, 'a')));
    ASSERT_TRUE(Store(0, 1, std::string(256, 'b')));
    EXPECT_EQ(Served(0, 0), std::string(255, 'a'));
    EXPECT_EQ(Served(0, 1), "");
}

// Code units count, and a text is served whole or empty: a surrogate pair at
// the limit is never served as its first half.
TEST_F(CacheBlock, WideTextsBeyondTwoHundredFiftyFiveCodeUnitsAreServedEmptyNeverCut)
{
    const std::u16string clef = u"\U0001D11E";
    Use(2);
    ASSERT_TRUE(Store(0, 0, std::u16string(253, u'\u0416') + clef));  // 255 units
    ASSERT_TRUE(Store(0, 1, std::u16string(254, u'\u0416') + clef));  // 256: the pair straddles the limit
    EXPECT_EQ(Served<char16_t>(0, 0), std::u16string(253, u'\u0416') + clef);
    EXPECT_EQ(Served<char16_t>(0, 1), u"");
}

TEST_F(CacheBlock, AnEntryLargerThanTheWholeCacheIsNotStoredAndNothingChanges)
{
    for (bool wide : {false, true}) {
        Use(1);
        auto store = [&](int row, std::size_t length, char fill) {
            return wide ? Store(0, row, std::u16string(length, char16_t(fill))) : Store(0, row, std::string(length, fill));
        };
        std::size_t longest = wide ? LongestWideInOneKilobyte : LongestInOneKilobyte;
        ASSERT_TRUE(store(0, 4, 'k'));
        std::vector<unsigned char> before = bytes;
        EXPECT_FALSE(store(1, longest + 1, 'x'));  // 16 blocks, the cache has 15
        EXPECT_EQ(bytes, before);
        EXPECT_EQ(next, 1);
        // The largest entry that fits takes every block, from slot 0.
        EXPECT_TRUE(store(2, longest, 'y'));
        EXPECT_EQ(Key(0).row, 2);
        for (int slot = 1; slot < 15; ++slot)
            EXPECT_TRUE(Free(slot)) << slot;
        EXPECT_EQ(next, 15);
        EXPECT_EQ(Served(0, 0), "(miss)");
    }
}

TEST_F(CacheBlock, StoringACellAgainLeavesOneSlotForIt)
{
    ASSERT_TRUE(Store(2, 2, std::string("old")));
    ASSERT_TRUE(Store(2, 2, std::string("new")));
    EXPECT_TRUE(Free(0));
    EXPECT_EQ(Served(2, 2), "new");
}

TEST_F(CacheBlock, FreeingAllSlotsKeepsTheWritePosition)
{
    ASSERT_TRUE(Store(0, 0, std::string("one")));
    ASSERT_TRUE(Store(0, 1, std::string("two")));
    FreeAllSlots(view);
    EXPECT_EQ(Served(0, 0), "(miss)");
    EXPECT_EQ(next, 2);
    ASSERT_TRUE(Store(0, 0, std::string("again")));
    EXPECT_EQ(Key(2).row, 0);
}

// Many stores of mixed lengths that wrap the cache many times: every slot
// that holds a key serves exactly the latest text stored for that cell, no
// cell is held twice, the newest entry is always served, and the unused tail
// of the block stays untouched. Run for both forms of entry, the wide texts
// with characters of several scripts and surrogate pairs.
class WrappingCache : public CacheBlock, public testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    template <typename Char>
    void ServeOnlyIntactLatestEntries();
};

template <typename Char>
void WrappingCache::ServeOnlyIntactLatestEntries()
{
    using Text = std::basic_string<Char>;
    Use(std::get<0>(GetParam()));
    std::map<std::pair<int, int>, Text> latest;
    unsigned seed = 12345;
    auto random = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const char16_t wideUnits[] = {u'\u03B1', u'\u0436', u'\u0639', u'\u05E9', u'\u4E2D', u'\u3042', 0xD834, 0xDD1E};
    int wraps = 0;
    for (int i = 0; i < 3000; ++i) {
        int column = int(random(6)), row = int(random(40));
        std::size_t length = random(8) == 0 ? random(300) : random(60);
        Text text(length, Char('a' + i % 26));
        for (std::size_t k = 0; sizeof(Char) > 1 && k < length; ++k)
            text[k] = Char(wideUnits[(i + k) % 8]);
        if (!text.empty())
            text[0] = Char('0' + i % 10);
        int before = next;
        ASSERT_TRUE(Store(column, row, text));
        if (next < before)
            ++wraps;
        latest[{column, row}] = text;
        ASSERT_EQ(Served<Char>(column, row), length <= 255 ? text : Text());
    }
    std::map<std::pair<int, int>, int> held;
    for (int slot = 0; slot < view.slots; ++slot) {
        if (Free(slot))
            continue;
        std::pair<int, int> cell = {Key(slot).column, Key(slot).row};
        EXPECT_EQ(++held[cell], 1) << "cell held twice";
        const Text& text = latest[cell];
        EXPECT_EQ(ReadCacheEntry<Char>(view, slot).text, text.size() <= 255 ? text : Text());
    }
    EXPECT_GT(wraps, 10);
    for (std::size_t offset = std::size_t(view.slots) * 58; offset < bytes.size(); ++offset)
        ASSERT_EQ(bytes[offset], 0) << offset;
}

TEST_P(WrappingCache, ServesOnlyIntactLatestEntries)
{
    if (std::get<1>(GetParam()))
        ServeOnlyIntactLatestEntries<char16_t>();
    else
        ServeOnlyIntactLatestEntries<char>();
}

// The index finds exactly what a look at every key finds, whatever was
// stored, refreshed, wrapped or written over, for cells held and not held.
TEST_P(WrappingCache, IndexFindsWhatEveryKeyHolds)
{
    Use(std::get<0>(GetParam()));
    unsigned seed = 777;
    auto random = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < 5000; ++i) {
        if (random(200) == 0)
            FreeAllSlots(view);
        // Negative and far cells too: the index is keyed by any int.
        int column = int(random(9)) - 1, row = random(50) == 0 ? -int(random(1000)) : int(random(300));
        std::size_t length = random(4) == 0 ? random(200) : random(20);
        ASSERT_TRUE(std::get<1>(GetParam()) ? Store(column, row, std::u16string(length, u'\u05E9'))
                                            : Store(column, row, std::string(length, 'q')));
        for (int probe = 0; probe < 8; ++probe) {
            int c = int(random(9)) - 1, r = int(random(300));
            ASSERT_EQ(FindCacheSlot(view, c, r), ScannedSlot(c, r)) << "store " << i;
        }
        ASSERT_EQ(FindCacheSlot(view, column, row), ScannedSlot(column, row));
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndForms, WrappingCache, testing::Combine(testing::Values(1, 2, 31), testing::Bool()));

}  // namespace
