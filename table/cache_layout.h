// The layout of a table's cell text cache block, and the lookup and store
// arithmetic on it. No window system here, so this builds and tests natively.
//
// A block of kilobytes x 1024 bytes holds, from offset 0, one CacheKey per
// slot, then one 50-byte data block per slot (block i belongs to slot i); the
// rest is unused. An entry starts at the block of its slot and runs on into
// the following blocks as far as its text needs; the slots of those further
// blocks are free. Entries are written in circular order from `next`.
//
// An ANSI table's entries hold their text in bytes; a Unicode table's in
// UTF-16 code units (char16_t here, WCHAR to the window side), with the same
// header, the length counted in code units and a zero unit at the end. Every
// function on texts below serves both forms from one implementation, the
// character type its only parameter.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int CacheMinKilobytes = 1;
constexpr int CacheMaxKilobytes = 31;
constexpr int CacheSlotsPerKilobyte = 15;
constexpr int CacheBlockBytes = 50;
// Texts longer than this many characters (code units of a Unicode table's
// text) come back empty from a hit. A text is stored and served whole or not
// at all, so no surrogate pair is ever split.
constexpr int CacheLongestServedText = 255;

struct CacheKey {
    int32_t column;
    int32_t row;
};

static_assert(sizeof(CacheKey) == 8, "cache key layout");

// The fields stored for a cell, in their order at the start of the entry; the
// text and its terminating zero follow. The bitmap handle is as wide as an
// address: 24 bytes in all on x86; on x64 the handle takes 8 bytes at offset
// 24, after 4 bytes of padding, and the header 32.
struct CacheEntryHeader {
    int32_t length;  // characters or code units, without the zero; written, never read
    uint32_t textColor;
    uint32_t backColor;
    int32_t alignment;
    int32_t flags;
    uintptr_t bitmap;
};

#if UINTPTR_MAX > 0xFFFFFFFFu
static_assert(offsetof(CacheEntryHeader, bitmap) == 24, "cache entry layout");
static_assert(sizeof(CacheEntryHeader) == 32, "cache entry layout");
#else
static_assert(offsetof(CacheEntryHeader, bitmap) == 20, "cache entry layout");
static_assert(sizeof(CacheEntryHeader) == 24, "cache entry layout");
#endif

struct CacheFields {
    uint32_t textColor;
    uint32_t backColor;
    int32_t alignment;
    int32_t flags;
    uintptr_t bitmap;
};

// The requested size clamped to 1..31 kilobytes.
int CacheKilobytes(int requested);
inline int CacheSlots(int kilobytes) { return kilobytes * CacheSlotsPerKilobyte; }
inline std::size_t CacheBytes(int kilobytes) { return std::size_t(kilobytes) * 1024; }

// Blocks an entry with a text of `length` characters occupies: the bytes of
// its header, text and zero divided by 50, plus one. For bytes that is
// (length + 75) / 50 on x86, as published; for code units of two bytes each
// (2 x length + 76) / 50. The larger header of x64 adds its 8 bytes.
template <typename Char>
std::size_t CacheBlocksForText(std::size_t length);

// Beside the block, an index of the cells its slots hold finds a cell in a
// step or two at any cache size: an open-addressing table of slot numbers
// (-1 empty) at least four times as long as there are slots, probed from the
// cell's hash. Entries are only added; one whose slot no longer holds its
// cell is passed over, and the index is built again from the keys whenever
// the cache wraps, so it never holds more entries than twice the slots.
std::size_t CacheIndexBytes(int slots);

// A cache block seen through its slot count, with its index.
struct CacheView {
    void* data;
    int slots;
    int16_t* index;  // CacheIndexBytes(slots) bytes

    CacheKey* keys() const { return static_cast<CacheKey*>(data); }
    unsigned char* block(int slot) const
    {
        return static_cast<unsigned char*>(data) + std::size_t(slots) * sizeof(CacheKey) +
               std::size_t(slot) * CacheBlockBytes;
    }
};

// Marks every slot free and empties the index.
void FreeAllSlots(const CacheView& cache);

// The first slot holding the cell, or -1.
int FindCacheSlot(const CacheView& cache, int column, int row);

// What a hit serves: the stored fields and the text (empty when the stored
// text is longer than CacheLongestServedText).
template <typename Char>
struct CacheHit {
    CacheFields fields;
    const Char* text;
};
// The entry of the slot read in the form it was stored in.
template <typename Char>
CacheHit<Char> ReadCacheEntry(const CacheView& cache, int slot);

// Stores the cell's answer at `next`, wrapping to slot 0 when the entry would
// run past the last block, and advances `next`. An entry that does not fit
// even from slot 0 is not stored (false). A slot that held the same cell
// before is freed first, so no cell is ever held twice; a caller that has
// just missed the cell and stored nothing since says so with `mayHoldCell`
// false, which spares the second lookup.
template <typename Char>
bool StoreCacheEntry(const CacheView& cache, int* next, int column, int row, const CacheFields& fields,
                     const Char* text, bool mayHoldCell = true);
