// Records of the library's controls: blocks, life and the one-entry lookup.
#include "control_record.h"

// Blocks stay locked from allocation until they are freed, so a record's address holds in the
// window word and the one-entry cache; the cache entry must be forgotten before its record is
// freed.
void* AllocateLocked(SIZE_T bytes, HGLOBAL* handle)
{
    *handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    void* address = *handle ? GlobalLock(*handle) : nullptr;
    if (!address && *handle) {
        GlobalFree(*handle);
        *handle = nullptr;
    }
    return address;
}

void FreeLocked(HGLOBAL handle)
{
    if (!handle)
        return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

void ReleaseRecord(void* record, RecordLife& life)
{
    if (life.release)
        life.release(record);
    // The life lies inside this block, so the release must come first and nothing may touch either
    // afterwards.
    FreeLocked(life.block);
}

void* LookUpRecord(RecordLookup& lookup, HWND window, int addressWord)
{
    if (window == lookup.window && lookup.record)
        return lookup.record;
    void* record = ReadFromWindow(window, addressWord);
    // A null is not cached, so the next call reads the window word again.
    if (record)
        RememberRecord(lookup, window, record);
    return record;
}

void RememberRecord(RecordLookup& lookup, HWND window, void* record)
{
    lookup.window = window;
    lookup.record = record;
}

void ForgetRecord(RecordLookup& lookup, HWND window)
{
    if (window == lookup.window) {
        lookup.window = nullptr;
        lookup.record = nullptr;
    }
}
