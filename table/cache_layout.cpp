// Lookup and store arithmetic of the cell text cache block.
#include "cache_layout.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

constexpr CacheKey FreeKey = {-1, -1};

unsigned char* TextOf(unsigned char* entry)
{
    return entry + sizeof(CacheEntryHeader);
}

constexpr int16_t NoSlot = -1;

bool Holds(const CacheView& cache, int slot, int column, int row)
{
    const CacheKey& key = cache.keys()[slot];
    return key.column == column && key.row == row;
}

// A power of two, at least four entries a slot; every lookup needs it.
int IndexEntries(int slots)
{
    return int(std::bit_ceil(unsigned(std::max(slots, 1)) * 4u));
}

unsigned IndexStart(int column, int row, int entries)
{
    unsigned hash = unsigned(row) * 0x9E3779B1u ^ unsigned(column) * 0x85EBCA77u;
    hash ^= hash >> 15;
    return hash & unsigned(entries - 1);
}

void EmptyIndex(const CacheView& cache)
{
    for (int i = 0; i < IndexEntries(cache.slots); ++i)
        cache.index[i] = NoSlot;
}

void AddToIndex(const CacheView& cache, int slot)
{
    const CacheKey& key = cache.keys()[slot];
    int entries = IndexEntries(cache.slots);
    unsigned i = IndexStart(key.column, key.row, entries);
    while (cache.index[i] != NoSlot)
        i = (i + 1) & unsigned(entries - 1);
    cache.index[i] = int16_t(slot);
}

// After a wrap the entries of slots written over since the last build are
// stale: only the keys the slots hold now are indexed again.
void RebuildIndex(const CacheView& cache)
{
    EmptyIndex(cache);
    for (int slot = 0; slot < cache.slots; ++slot)
        if (!Holds(cache, slot, FreeKey.column, FreeKey.row))
            AddToIndex(cache, slot);
}

}  // namespace

std::size_t CacheIndexBytes(int slots)
{
    return std::size_t(IndexEntries(slots)) * sizeof(int16_t);
}

int CacheKilobytes(int requested)
{
    if (requested < CacheMinKilobytes)
        return CacheMinKilobytes;
    return requested > CacheMaxKilobytes ? CacheMaxKilobytes : requested;
}

template <typename Char>
std::size_t CacheBlocksForText(std::size_t length)
{
    // The header, the text and its zero, over whole blocks, and one block
    // more when they fill their last exactly, as the published ANSI layout
    // counts; the Unicode layout counts the same way.
    return (sizeof(CacheEntryHeader) + (length + 1) * sizeof(Char)) / CacheBlockBytes + 1;
}

void FreeAllSlots(const CacheView& cache)
{
    for (int slot = 0; slot < cache.slots; ++slot)
        cache.keys()[slot] = FreeKey;
    EmptyIndex(cache);
}

int FindCacheSlot(const CacheView& cache, int column, int row)
{
    int entries = IndexEntries(cache.slots);
    for (unsigned i = IndexStart(column, row, entries); cache.index[i] != NoSlot; i = (i + 1) & unsigned(entries - 1))
        if (Holds(cache, cache.index[i], column, row))
            return cache.index[i];
    return -1;
}

template <typename Char>
CacheHit<Char> ReadCacheEntry(const CacheView& cache, int slot)
{
    static constexpr Char empty[1] = {};
    unsigned char* entry = cache.block(slot);
    CacheEntryHeader header;
    std::memcpy(&header, entry, sizeof header);
    CacheHit<Char> hit = {{header.textColor, header.backColor, header.alignment, header.flags, header.bitmap}, empty};
    // The text ends at its zero; the scan stops at the end of the data area
    // all the same. Blocks, the header and the data area all start at even
    // offsets, so code units lie on their natural alignment.
    const Char* text = reinterpret_cast<const Char*>(TextOf(entry));
    std::size_t room = std::size_t(cache.block(cache.slots) - TextOf(entry)) / sizeof(Char);
    const Char* zero = std::char_traits<Char>::find(text, room, Char());
    if (zero && std::size_t(zero - text) <= std::size_t(CacheLongestServedText))
        hit.text = text;
    return hit;
}

template <typename Char>
bool StoreCacheEntry(const CacheView& cache, int* next, int column, int row, const CacheFields& fields,
                     const Char* text, bool mayHoldCell)
{
    std::size_t length = std::char_traits<Char>::length(text);
    std::size_t blocks = CacheBlocksForText<Char>(length);
    if (blocks > std::size_t(cache.slots))
        return false;
    int count = int(blocks);
    if (*next < 0 || *next + count > cache.slots) {
        *next = 0;
        RebuildIndex(cache);
    }

    int old = mayHoldCell ? FindCacheSlot(cache, column, row) : -1;
    if (old >= 0)
        cache.keys()[old] = FreeKey;

    int first = *next;
    CacheEntryHeader header = {int32_t(length), fields.textColor, fields.backColor, fields.alignment, fields.flags,
                               fields.bitmap};
    unsigned char* entry = cache.block(first);
    std::memcpy(entry, &header, sizeof header);
    std::memcpy(TextOf(entry), text, (length + 1) * sizeof(Char));

    cache.keys()[first] = {column, row};
    AddToIndex(cache, first);
    // The further blocks now hold this entry's text; entries that started
    // there are gone.
    for (int slot = first + 1; slot < first + count; ++slot)
        cache.keys()[slot] = FreeKey;
    *next = first + count;
    return true;
}

template std::size_t CacheBlocksForText<char>(std::size_t);
template std::size_t CacheBlocksForText<char16_t>(std::size_t);
template CacheHit<char> ReadCacheEntry<char>(const CacheView&, int);
template CacheHit<char16_t> ReadCacheEntry<char16_t>(const CacheView&, int);
template bool StoreCacheEntry<char>(const CacheView&, int*, int, int, const CacheFields&, const char*, bool);
template bool StoreCacheEntry<char16_t>(const CacheView&, int*, int, int, const CacheFields&, const char16_t*,
                                         bool);
