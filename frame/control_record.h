// Per-window records of the library's controls (tables, headings, edit
// controls): allocation, the one-entry lookup, and their life while handlers run.
//
// A parent may destroy a control while one of the control's handlers waits
// for a notification to return. The record must then outlive WM_NCDESTROY
// until the outermost handler of that window has returned. Every record is
// allocated with a RecordLife trailer; each handler holds a RunningHandler for
// the duration of the message; WM_NCDESTROY only marks the record dead, and
// the last handler to leave frees it. Code that sends notifications asks
// RecordDead after each one and stops there.
#pragma once

#include <windows.h>
#include <cstddef>

struct RecordLife {
    int running;                     // handlers of this record on the stack
    int dead;                        // the window has had WM_NCDESTROY
    HGLOBAL block;                   // the record's own block
    void (*release)(void* record);   // frees what the record owns, or null
};

// The record sits at the start of its block, its life right behind it, so the
// record's address and layout are what callers of the state query expect.
// Behind the life a control may keep what is private to it.
struct NothingPrivate {};

template <typename Record, typename Private = NothingPrivate>
struct LivingRecord {
    Record record;
    RecordLife life;
    Private more;
};

template <typename Record>
RecordLife& LifeOf(Record* record)
{
    static_assert(offsetof(LivingRecord<Record>, record) == 0, "the record starts its block");
    return reinterpret_cast<LivingRecord<Record>*>(record)->life;
}

// What the control keeps privately behind the record's life; only for a
// record allocated with that Private.
template <typename Private, typename Record>
Private& PrivateOf(Record* record)
{
    using Living = LivingRecord<Record, Private>;
    static_assert(offsetof(Living, life) == offsetof(LivingRecord<Record>, life),
                  "the life lies where LifeOf finds it");
    return reinterpret_cast<Living*>(record)->more;
}

template <typename Private, typename Record>
const Private& PrivateOf(const Record* record)
{
    return PrivateOf<Private>(const_cast<Record*>(record));
}

// A movable zero-filled block, locked; null (and nothing held) on failure.
void* AllocateLocked(SIZE_T bytes, HGLOBAL* handle);
void FreeLocked(HGLOBAL handle);  // ignores 0

// Allocates a zero-filled record with its life (and what the control keeps
// privately); null on failure. `release` runs once, just before the block
// itself is freed.
template <typename Record, typename Private = NothingPrivate>
Record* AllocateRecord(void (*release)(void* record))
{
    using Living = LivingRecord<Record, Private>;
    HGLOBAL block;
    auto* living = static_cast<Living*>(AllocateLocked(sizeof(Living), &block));
    if (!living)
        return nullptr;
    living->life.block = block;
    living->life.release = release;
    return &living->record;
}

void ReleaseRecord(void* record, RecordLife& life);

// Marks the record dead at WM_NCDESTROY; it is freed when no handler runs.
template <typename Record>
void MarkRecordDead(Record* record)
{
    RecordLife& life = LifeOf(record);
    life.dead = 1;
    if (life.running == 0)
        ReleaseRecord(record, life);
}

template <typename Record>
bool RecordDead(Record* record)
{
    return LifeOf(record).dead != 0;
}

// Held by every handler of a record while it runs (window procedures and the
// exported functions that work on a control).
template <typename Record>
class RunningHandler {
public:
    explicit RunningHandler(Record* record) : record_(record) { ++LifeOf(record).running; }
    ~RunningHandler()
    {
        RecordLife& life = LifeOf(record_);
        if (--life.running == 0 && life.dead)
            ReleaseRecord(record_, life);
    }
    RunningHandler(const RunningHandler&) = delete;
    RunningHandler& operator=(const RunningHandler&) = delete;

private:
    Record* record_;
};

// A control's paint asked for while the control paints already (sent by a
// change its parent makes inside a notification of that paint, or dispatched
// by the parent's own message loop) draws over a picture the running paint is
// still drawing, which then goes on from where it started: the control is
// painted again once the running paint has ended. A nested paint sent without
// anything waiting (a move's paint at once) would judge the half-drawn picture
// by what was painted before and move it: it waits for that repaint. One with
// an update region paints, so that the region is taken and a message loop
// does not get the paint again and again.
struct PaintNesting {
    int painting;
    int again;
};

template <typename Record, typename Paint>
LRESULT PaintUnnested(Record* record, PaintNesting& nesting, HWND window, Paint paint)
{
    if (nesting.painting) {
        nesting.again = 1;
        return GetUpdateRect(window, nullptr, FALSE) ? paint(record) : 0;
    }
    nesting.painting = 1;
    LRESULT result = paint(record);
    if (RecordDead(record))
        return result;
    nesting.painting = 0;
    if (nesting.again) {
        nesting.again = 0;
        InvalidateRect(window, nullptr, FALSE);
    }
    return result;
}

// Window extra bytes hold handles and addresses in slots of a pointer's size:
// 4 bytes on x86 (where the published word offsets are 0, 4, 8, 12) and 8 on
// x64, so that no address is cut to 32 bits.
constexpr int WindowSlot(int index) { return index * int(sizeof(LONG_PTR)); }

inline void StoreInWindow(HWND window, int slot, const void* value)
{
    SetWindowLongPtrA(window, slot, reinterpret_cast<LONG_PTR>(value));
}

inline void* ReadFromWindow(HWND window, int slot)
{
    return reinterpret_cast<void*>(GetWindowLongPtrA(window, slot));
}

// A heading's window words mark its record as a heading's, so that a window
// whose style bits change after creation is never handled with the other
// kind's record: a table's state lies in the word where a heading keeps its own.
constexpr int HeadingMarkWord = WindowSlot(3);  // a LONG: 12 on x86
constexpr LONG HeadingMark = 0x48454144;  // "HEAD"

// Whether the window's record is a heading's (set at the heading's WM_NCCREATE).
inline bool HasHeadingRecord(HWND window)
{
    return GetWindowLongA(window, HeadingMarkWord) == HeadingMark;
}

// A one-entry cache of the last window looked up and its record, one per
// kind of control; the record's address is in the window word `addressWord`.
struct RecordLookup {
    HWND window;
    void* record;
};

void* LookUpRecord(RecordLookup& lookup, HWND window, int addressWord);
void RememberRecord(RecordLookup& lookup, HWND window, void* record);
void ForgetRecord(RecordLookup& lookup, HWND window);
