// The cell text cache block: slot and block arithmetic, wrapping, the index
// of the cells held, and that no store writes outside the block. No window system involved: these tests also
// build and run natively, under the address sanitizer, on blocks of exactly
// the cache's size.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "table/cache_layout.h"

namespace {

// The entry header holds the bitmap handle at its natural width: on x64 it
// takes 8 bytes at offset 24 and the text starts at 32; on x86 the published
// 24-byte header holds it at 20.
#if UINTPTR_MAX > 0xFFFFFFFFu
constexpr std::size_t BitmapOffset = 24, TextOffset = 32, LongestInOneKilobyte = 716;
constexpr uintptr_t SomeBitmap = 0x12345678ABCDull;  // cut to 32 bits it would read 0x5678ABCD
#else
constexpr std::size_t BitmapOffset = 20, TextOffset = 24, LongestInOneKilobyte = 724;
constexpr uintptr_t SomeBitmap = 0xABCD;
#endif

struct BlocksCase {
    std::size_t length, blocks;
};

class EntryBlocks : public testing::TestWithParam<BlocksCase> {};

TEST_P(EntryBlocks, GrowByOneBlockEveryFiftyCharacters)
{
    EXPECT_EQ(CacheBlocksForText(GetParam().length), GetParam().blocks);
}

#if UINTPTR_MAX > 0xFFFFFFFFu
INSTANTIATE_TEST_SUITE_P(Cases, EntryBlocks, testing::Values(
    BlocksCase{0, 1}, BlocksCase{10, 1}, BlocksCase{16, 1}, BlocksCase{17, 2}, BlocksCase{30, 2},
    BlocksCase{66, 2}, BlocksCase{67, 3}, BlocksCase{100, 3}, BlocksCase{116, 3}, BlocksCase{117, 4}));
#else
INSTANTIATE_TEST_SUITE_P(Cases, EntryBlocks, testing::Values(
    BlocksCase{0, 1}, BlocksCase{10, 1}, BlocksCase{24, 1}, BlocksCase{25, 2}, BlocksCase{30, 2},
    BlocksCase{74, 2}, BlocksCase{75, 3}, BlocksCase{100, 3}, BlocksCase{124, 3}, BlocksCase{125, 4}));
#endif

TEST(CacheSize, IsClampedToOneToThirtyOneKilobytesOfFifteenSlotsEach)
{
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {31, 31}, {32, 31}, {40, 31}};
    for (auto [requested, kilobytes] : cases)
        EXPECT_EQ(CacheKilobytes(requested), kilobytes) << requested;
    EXPECT_EQ(CacheSlots(1), 15);
    EXPECT_EQ(CacheSlots(31), 465);
}

// A cache block of exactly its size with its index, all slots free.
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

    bool Store(int column, int row, const std::string& text, CacheFields fields = {})
    {
        return StoreCacheEntry(view, &next, column, row, fields, text.c_str());
    }
    // The text a lookup serves, or "(miss)".
    std::string Served(int column, int row) const
    {
        int slot = FindCacheSlot(view, column, row);
        return slot < 0 ? "(miss)" : ReadCacheEntry(view, slot).text;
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
    ASSERT_TRUE(Store(3, 7, "Hello", {0x112233, 0x445566, 2, 4, SomeBitmap}));
    // Key of slot 0 at offset 0; its data block right after the 15 keys.
    auto word = [&](std::size_t offset) {
        int32_t value;
        std::memcpy(&value, &bytes[offset], 4);
        return value;
    };
    EXPECT_EQ(word(0), 3);
    EXPECT_EQ(word(4), 7);
    const std::size_t entry = 15 * 8;
    EXPECT_EQ(word(entry + 0), 5);  // length
    EXPECT_EQ(word(entry + 4), 0x112233);
    EXPECT_EQ(word(entry + 8), 0x445566);
    EXPECT_EQ(word(entry + 12), 2);
    EXPECT_EQ(word(entry + 16), 4);
    uintptr_t bitmap;
    std::memcpy(&bitmap, &bytes[entry + BitmapOffset], sizeof bitmap);
    EXPECT_EQ(bitmap, SomeBitmap);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[entry + TextOffset]), "Hello");
    EXPECT_EQ(next, 1);

    CacheHit hit = ReadCacheEntry(view, 0);
    EXPECT_EQ(hit.fields.textColor, 0x112233u);
    EXPECT_EQ(hit.fields.backColor, 0x445566u);
    EXPECT_EQ(hit.fields.alignment, 2);
    EXPECT_EQ(hit.fields.flags, 4);
    EXPECT_EQ(hit.fields.bitmap, SomeBitmap);
}

TEST_F(CacheBlock, AnEntryThatWouldRunPastTheLastBlockWrapsToSlotZero)
{
    for (int row = 0; row < 14; ++row)
        ASSERT_TRUE(Store(0, row, "short"));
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

TEST_F(CacheBlock, AnEntryLargerThanTheWholeCacheIsNotStoredAndNothingChanges)
{
    ASSERT_TRUE(Store(0, 0, "kept"));
    std::vector<unsigned char> before = bytes;
    EXPECT_FALSE(Store(0, 1, std::string(LongestInOneKilobyte + 1, 'x')));  // 16 blocks, the cache has 15
    EXPECT_EQ(bytes, before);
    EXPECT_EQ(next, 1);
    // The largest entry that fits takes every block, from slot 0.
    EXPECT_TRUE(Store(0, 2, std::string(LongestInOneKilobyte, 'y')));
    EXPECT_EQ(Key(0).row, 2);
    for (int slot = 1; slot < 15; ++slot)
        EXPECT_TRUE(Free(slot)) << slot;
    EXPECT_EQ(next, 15);
    EXPECT_EQ(Served(0, 0), "(miss)");
}

TEST_F(CacheBlock, StoringACellAgainLeavesOneSlotForIt)
{
    ASSERT_TRUE(Store(2, 2, "old"));
    ASSERT_TRUE(Store(2, 2, "new"));
    EXPECT_TRUE(Free(0));
    EXPECT_EQ(Served(2, 2), "new");
}

TEST_F(CacheBlock, FreeingAllSlotsKeepsTheWritePosition)
{
    ASSERT_TRUE(Store(0, 0, "one"));
    ASSERT_TRUE(Store(0, 1, "two"));
    FreeAllSlots(view);
    EXPECT_EQ(Served(0, 0), "(miss)");
    EXPECT_EQ(next, 2);
    ASSERT_TRUE(Store(0, 0, "again"));
    EXPECT_EQ(Key(2).row, 0);
}

// Many stores of mixed lengths that wrap the cache many times: every slot
// that holds a key serves exactly the latest text stored for that cell, no
// cell is held twice, the newest entry is always served, and the unused tail
// of the block stays untouched.
class WrappingCache : public CacheBlock, public testing::WithParamInterface<int> {};

TEST_P(WrappingCache, ServesOnlyIntactLatestEntries)
{
    Use(GetParam());
    std::map<std::pair<int, int>, std::string> latest;
    unsigned seed = 12345;
    auto random = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int wraps = 0;
    for (int i = 0; i < 3000; ++i) {
        int column = int(random(6)), row = int(random(40));
        std::size_t length = random(8) == 0 ? random(300) : random(60);
        std::string text(length, char('a' + i % 26));
        if (!text.empty())
            text[0] = char('0' + i % 10);
        int before = next;
        ASSERT_TRUE(Store(column, row, text));
        if (next < before)
            ++wraps;
        latest[{column, row}] = text;
        ASSERT_EQ(Served(column, row), length <= 255 ? text : "");
    }
    std::map<std::pair<int, int>, int> held;
    for (int slot = 0; slot < view.slots; ++slot) {
        if (Free(slot))
            continue;
        std::pair<int, int> cell = {Key(slot).column, Key(slot).row};
        EXPECT_EQ(++held[cell], 1) << "cell held twice";
        const std::string& text = latest[cell];
        EXPECT_EQ(ReadCacheEntry(view, slot).text, text.size() <= 255 ? text : "");
    }
    EXPECT_GT(wraps, 10);
    for (std::size_t offset = std::size_t(view.slots) * 58; offset < bytes.size(); ++offset)
        ASSERT_EQ(bytes[offset], 0) << offset;
}

// The index finds exactly what a look at every key finds, whatever was
// stored, refreshed, wrapped or written over, for cells held and not held.
TEST_P(WrappingCache, IndexFindsWhatEveryKeyHolds)
{
    Use(GetParam());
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
        ASSERT_TRUE(Store(column, row, std::string(random(4) == 0 ? random(200) : random(20), 'q')));
        for (int probe = 0; probe < 8; ++probe) {
            int c = int(random(9)) - 1, r = int(random(300));
            ASSERT_EQ(FindCacheSlot(view, c, r), ScannedSlot(c, r)) << "store " << i;
        }
        ASSERT_EQ(FindCacheSlot(view, column, row), ScannedSlot(column, row));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WrappingCache, testing::Values(1, 2, 31));

}  // namespace
