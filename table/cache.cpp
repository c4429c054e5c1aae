// The cell text cache. A parent whose cell contents are costly to produce
// switches it on with TB_StartCache; every TBN_GETCELL of the table then comes
// here. A hit pre-fills the record and says so in param2, so the parent can
// skip its own work; the request is sent in every case.
#include "cache.h"
#include "../frame/control_record.h"
#include "answer_text.h"
#include "cache_layout.h"
#include "lookup.h"
#include "notify.h"
#include "selection.h"

#include <string>

static CacheView ViewOf(TableState* table)
{
    return {table->cacheData, table->cacheSlots, PrivateOf<TablePrivate>(table).cacheIndex};
}

// The flag bits that are the table's to set in every request, never the
// answer's: TBF_SELECTED while range selection is on. They are neither stored
// nor served, so a cell's entry is the cell's whether it lay in the range or not.
static int RequestBits(const TableState* table)
{
    return SelectionOn(table) ? TBF_SELECTED : 0;
}

static CacheFields FieldsOf(const CellRecord& record, int requestBits)
{
    return {record.textColor, record.backColor, int32_t(record.alignment), int32_t(record.flags & ~requestBits),
            reinterpret_cast<uintptr_t>(record.bitmap)};
}

// Serves the cell from the slot's entry: the fields into the record the
// library works on, the text into the record the parent answers in.
template <typename Answer>
static void ServeHit(CellRecord& record, Answer& answer, const CacheView& cache, int slot, bool highlighted,
                     int requestBits)
{
    CacheHit<AnswerUnit<Answer>> hit = ReadCacheEntry<AnswerUnit<Answer>>(cache, slot);
    // A highlighted cell keeps the highlight colours its sender set.
    if (!highlighted) {
        record.textColor = hit.fields.textColor;
        record.backColor = hit.fields.backColor;
    }
    record.alignment = hit.fields.alignment;
    record.flags = (hit.fields.flags & ~requestBits) | (record.flags & requestBits);
    record.bitmap = reinterpret_cast<HBITMAP>(hit.fields.bitmap);
    // The text goes into the record's own buffer: the parent may have pointed
    // the record at a string of its own for an earlier cell, a constant say.
    // A served text is far shorter than the buffer.
    answer.text = answer.textBuffer;
    using Traits = std::char_traits<AnswerUnit<Answer>>;
    Traits::copy(AnswerBufferOf(answer), hit.text, Traits::length(hit.text) + 1);
}

// The current cell (param1) keeps its preset colours and is never stored, as
// is a cell of the range while the highlight presets it to the highlight.
static bool PresetHighlighted(const TableState* table, const CellRecord& record)
{
    return record.param1 != 0 || ((record.flags & TBF_SELECTED) && table->highlightSelection);
}

bool CacheGetCell(CellRecord& record, TableState* table)
{
    if (!table->cacheOn)
        return DeliverNotification(table, TBN_GETCELL);
    const int column = record.column;
    const int row = record.row;
    const bool highlighted = PresetHighlighted(table, record);
    const int requestBits = RequestBits(table);
    int slot = FindCacheSlot(ViewOf(table), column, row);
    if (slot >= 0) {
        WithAnswerRecord(table, [&](auto& answer) {
            ServeHit(record, answer, ViewOf(table), slot, highlighted, requestBits);
        });
        record.param2 = 1;
        return DeliverNotification(table, TBN_GETCELL);
    }

    record.param2 = 0;
    unsigned& stores = PrivateOf<TablePrivate>(table).cacheStores;
    const unsigned storesBefore = stores;
    if (!DeliverNotification(table, TBN_GETCELL))
        return false;
    // Highlight colours must not be served for the plain cell, and a cell the
    // parent drew itself has nothing to keep. Neither has an answer in the
    // other form than the table's entries: the parent switched the table's
    // form meanwhile, which emptied the cache.
    if (highlighted || record.ownerDrawn || AnsweredWide() != TableIsUnicode(table))
        return true;
    // Only a store made while the parent answered, by a paint of its own say,
    // can have put the cell into the cache since it was missed.
    WithAnsweredRecord([&](auto& answer) {
        if (answer.text && StoreCacheEntry(ViewOf(table), &table->cacheNext, column, row,
                                           FieldsOf(record, requestBits), AnswerTextOf(answer),
                                           stores != storesBefore))
            ++stores;
    });
    return true;
}

extern "C" int WINAPI TB_StartCache(HWND window, int kilobytes)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    if (table->cacheOn)
        return -1;
    int size = CacheKilobytes(kilobytes);
    HGLOBAL memory, indexMemory;
    void* data = AllocateLocked(CacheBytes(size), &memory);
    void* index = data ? AllocateLocked(CacheIndexBytes(CacheSlots(size)), &indexMemory) : nullptr;
    if (!index) {
        FreeLocked(memory);
        return 0;
    }
    PrivateOf<TablePrivate>(table).cacheIndexMemory = indexMemory;
    PrivateOf<TablePrivate>(table).cacheIndex = static_cast<int16_t*>(index);
    table->cacheMemory = memory;
    table->cacheData = data;
    table->cacheOn = 1;
    table->cacheKilobytes = size;
    table->cacheNext = 0;
    table->cacheSlots = CacheSlots(size);
    FreeAllSlots(ViewOf(table));
    return 1;
}

void EmptyCache(TableState* table)
{
    // New entries go on at cacheNext; the data blocks keep their bytes.
    if (table->cacheOn)
        FreeAllSlots(ViewOf(table));
}

extern "C" int WINAPI TB_RefreshCache(HWND window)
{
    if (TableState* table = TableOfWindow(window))
        EmptyCache(table);
    return 1;
}
