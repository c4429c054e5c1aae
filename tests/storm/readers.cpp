// Actions of the clipboard and of screen readers: copy mode and the copy
// keys, TB_CopyCells with any range and a progress function that answers
// anything, and accessible objects asked of tables and headings, kept across
// steps and past their window's end.
#include "readers.h"
#include "actions.h"
#include "checks.h"
#include "controls.h"
#include "wide.h"

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Journalled as the calls they are; numbers of their own, beside StormCall.
constexpr UINT CallCopyCells = 0xF101, CallCopyProgress = 0xF102, CallReader = 0xF103;

// Read the slot again after a call that can run other actions: comparing the result with a handle
// taken earlier tells whether the slot still holds the same table.
HWND TableIn(int slot)
{
    return g_world.slots[slot].window;
}

// ---- The clipboard ----

// Every seed of a run shares the clipboard with the others, so what the
// clipboard holds is judged only while this process's host or one of its
// tables owns it.
const char Marker[] = "storm marker";

void PlaceMarker()
{
    if (!OpenClipboard(g_world.host))
        return;
    // Emptying the clipboard makes the host, which opened it, the owner; CheckUntouched relies on
    // that as much as on the text.
    EmptyClipboard();
    // The size includes the closing zero that CF_TEXT needs, 13 bytes for the 12 characters.
    // SetClipboardData wants a movable block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof Marker);
    if (block) {
        std::memcpy(GlobalLock(block), Marker, sizeof Marker);
        GlobalUnlock(block);
        // On success the system owns the block and it must not be freed here; on failure it is
        // still ours.
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

// With open false the clipboard could not be opened, the other fields say nothing, and the checks
// return without judging.
struct Clipboard {
    HWND owner;
    std::string text;
    bool open;
};

Clipboard ReadClipboard()
{
    Clipboard clipboard = {nullptr, {}, false};
    if (!OpenClipboard(g_world.host))
        return clipboard;
    clipboard.open = true;
    // Asked while the clipboard is held open, so that the owner and the text belong to the same
    // contents.
    clipboard.owner = GetClipboardOwner();
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            // The block may be larger than the text, and nothing promises a closing zero in it, so
            // the search stops at the block's size.
            clipboard.text.assign(text, strnlen(text, GlobalSize(data)));
            GlobalUnlock(data);
        }
    CloseClipboard();
    return clipboard;
}

// A destroyed window has no process to ask for, which leaves process at 0; WasDestroyed still
// recognises a table of ours that is gone. No owner at all counts as not ours.
bool OwnedByThisProcess(HWND owner)
{
    DWORD process = 0;
    GetWindowThreadProcessId(owner, &process);
    return owner && (owner == g_world.host || SlotOf(owner) >= 0 || WasDestroyed(owner) ||
                     process == GetCurrentProcessId());
}

// Nothing copied: the host's marker is still there, unless another process took the clipboard.
void CheckUntouched(const char* name)
{
    Clipboard clipboard = ReadClipboard();
    if (!clipboard.open || !OwnedByThisProcess(clipboard.owner))
        return;
    EXPECT(clipboard.owner == g_world.host && clipboard.text == Marker,
           "the clipboard changed (owner %p, \"%.40s\")", name, (void*)clipboard.owner, clipboard.text.c_str());
}

// The copied text, read as a spreadsheet reads it: rows of tab-separated
// fields, a field in double quotes when it starts with one.
void CheckCopiedText(HWND table, int rows, int columns, const char* name)
{
    Clipboard clipboard = ReadClipboard();
    if (!clipboard.open || !OwnedByThisProcess(clipboard.owner))
        return;
    EXPECT(clipboard.owner == table, "the clipboard's owner is %p", name, (void*)clipboard.owner);
    const std::string& text = clipboard.text;
    // Counting starts at one row with one field, since separators are counted, not fields:
    // "a\tb\r\nc\td" has two tabs and one line break and ends at 2 rows with 2 fields in the last.
    // A line break after the last row would therefore count as one row too many.
    int rowsRead = 1, fields = 1;
    for (size_t i = 0;;) {
        // At the top of the loop i stands at the start of a field, the one place where a quote
        // opens a quoted field. A quote further inside a plain field is ordinary text.
        if (i < text.size() && text[i] == '"') {
            for (++i;; ++i) {
                EXPECT(i < text.size(), "a quoted field never ends (row %d)", name, rowsRead);
                // A quote closes the field unless another follows; a pair stands for one quote in
                // the text. In "a""b" with its outer quotes, the quote at 2 is followed by one at
                // 3, so both are skipped, and the quote at 5 closes the field.
                if (text[i] == '"' && (i + 1 >= text.size() || text[i + 1] != '"'))
                    break;
                if (text[i] == '"')
                    ++i;
            }
            ++i;
        } else {
            while (i < text.size() && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
                ++i;
        }
        if (i >= text.size())
            break;
        if (text[i] == '\t') {
            ++fields;
            ++i;
            continue;
        }
        // A plain field stops at a tab, CR, LF or the end, so this catches a lone CR or LF. After
        // a quoted field it also catches stray text behind the closing quote.
        EXPECT(text.compare(i, 2, "\r\n") == 0, "a bare CR or LF outside quotes (row %d)", name, rowsRead);
        EXPECT(fields == columns, "row %d has %d fields of %d", name, rowsRead, fields, columns);
        ++rowsRead;
        fields = 1;
        i += 2;
    }
    // The last row has no line break after it, so the test inside the loop has not seen it.
    EXPECT(fields == columns, "the last row has %d fields of %d", name, fields, columns);
    EXPECT(rowsRead == rows, "%d rows copied of %d", name, rowsRead, rows);
}

// What one running TB_CopyCells call shares with its progress function. It lives on the stack of
// CopyCells; stoppedAt stays -1 until the function answers 2.
struct CopyRun {
    HWND table;
    int stoppedAt;  // the rows done when the progress function stopped
};
// The innermost copy in progress. CopyCells saves the outer value and puts it back, because an
// action run from the progress function may start another copy.
CopyRun* g_copy;

// Besides answering, it may act as a careless application would: run another action, or destroy
// the very table being copied. The depth limit keeps such actions from nesting without end, and
// nestedActions tells CopyCells that the clipboard can no longer be judged.
int CALLBACK CopyProgress(int rowsDone, int endRow)
{
    Random& random = *g_random;
    Journal('x', nullptr, CallCopyProgress, WPARAM(rowsDone), LPARAM(endRow));
    CopyRun* run = g_copy;
    if (g_run.depth < MaxDepth && random.Below(30) == 0) {
        ++g_world.counts.nestedActions;
        ++g_run.depth;
        if (random.Percent(20) && run && SlotOf(run->table) >= 0)
            DestroyTableIn(SlotOf(run->table));
        else
            RunRandomAction(random);
        --g_run.depth;
    }
    // About 85% of the answers continue with 0, some 10% are 1 or 2, and the rest are arbitrary.
    // The test below looks at the value, since an arbitrary answer can be 2 as well.
    int answer = random.Percent(85) ? 0 : random.Percent(70) ? random.Between(1, 2) : random.Edgy();
    if (answer == 2 && run)
        run->stoppedAt = rowsDone;
    return answer;
}

// A range bound: in the table, -1, past the end, or anything.
int Bound(Random& random, int count, int around)
{
    // Four of the sixteen cases give the special bounds; the other twelve give a place within 3 of
    // around, pulled back into the table. With count 10 and around 9, an offset of +3 gives 12 and
    // is cut to 9. An empty table gives 0, which is outside it.
    switch (random.Below(16)) {
    case 0: return -1;
    case 1: return count;
    case 2: return random.Edgy();
    case 3: return count - 1;
    }
    return count > 0 ? std::min(count - 1, std::max(0, around + random.Between(-3, 3))) : 0;
}

// Works out beforehand whether the range should be accepted, puts the marker on the clipboard,
// copies, and then judges the result together with what the clipboard holds.
void CopyCells(Random& random, int slot)
{
    // Now and then the host or a null handle is passed instead of a table. The range is still
    // drawn from the slot's table, whose state is at hand.
    HWND table = random.Percent(97) ? TableIn(slot) : random.Percent(50) ? g_world.host : nullptr;
    TableState* state = StateOf(TableIn(slot));
    int rows = state->rowCount, columns = state->columnCount;
    int firstColumn = Bound(random, columns, random.Below(std::max(columns, 1)));
    int firstRow = Bound(random, rows, state->topRow + random.Below(30));
    int lastColumn = Bound(random, columns, firstColumn + random.Below(6));
    int lastRow = Bound(random, rows, firstRow + random.Below(30));
    // As a first bound -1 is refused, unlike as a last bound, where it means the last row or
    // column. Most are turned into 0 so that refusals do not crowd out real copies.
    if (firstColumn == -1 && random.Percent(80))
        firstColumn = 0;
    if (firstRow == -1 && random.Percent(80))
        firstRow = 0;
    // A copy asks for every cell: at most about a thousand, unless the range is refused at once.
    int endColumn = lastColumn == -1 ? columns - 1 : lastColumn, endRow = lastRow == -1 ? rows - 1 : lastRow;
    // Tested on the resolved ends: with 5 columns a lastColumn of -1 becomes 4. In an empty table
    // the resolved end is -1, below the first bound, so no range passes.
    bool valid = firstColumn >= 0 && firstColumn <= endColumn && endColumn < columns && firstRow >= 0 &&
                 firstRow <= endRow && endRow < rows;
    // Widened before multiplying, so a large table cannot overflow the product. 40 columns by 30
    // rows make 1200 cells and are skipped; an invalid range goes ahead whatever its size.
    if (valid && (long long)(endColumn - firstColumn + 1) * (endRow - firstRow + 1) > 1000)
        return;
    bool withProgress = random.Percent(70);
    PlaceMarker();
    long long nested = g_world.counts.nestedActions;
    CopyRun run = {table, -1};
    CopyRun* outer = g_copy;
    g_copy = &run;
    // The macros keep 16 bits of each bound, so the journal shows -1 as 65535 and 65536 as 0; the
    // call below gets the full values.
    Journal('x', table, CallCopyCells, MAKEWPARAM(firstColumn, lastColumn), MAKELPARAM(firstRow, lastRow));
    int result = TB_CopyCells(table, firstColumn, firstRow, lastColumn, lastRow, withProgress ? CopyProgress : nullptr);
    g_copy = outer;
    char name[64];
    snprintf(name, sizeof name, "TB_CopyCells on %p gave %d", (void*)table, result);
    EXPECT(result == TBC_COPIED || result == TBC_STOPPED || result == 0 || result == TBC_CANCELLED ||
               result == TBC_TOOLARGE || result == TBC_NOCLIPBOARD,
           "not a documented result", name);
    // Holds for the slot's own table if it is still there. A window that is not a table, or no
    // longer one, is covered by the next check.
    EXPECT(valid || table != TableIn(slot) || result == 0, "the range was refused", name);
    EXPECT(SlotOf(table) >= 0 || result == 0, "the table is gone", name);
    // Copies inside the notifications may have changed the clipboard as well.
    if (g_world.counts.nestedActions != nested)
        return;
    // A full copy has the rows up to the resolved end: rows 2 to -1 of 10 end at 9 and make 8. For
    // a stopped one, the rows done are counted from the top of the table, so firstRow is taken
    // off: from row 10, stopped at 14, 4 rows must be there. Other results must leave the marker.
    if (result == TBC_COPIED)
        CheckCopiedText(table, endRow - firstRow + 1, endColumn - firstColumn + 1, name);
    else if (result == TBC_STOPPED)
        CheckCopiedText(table, run.stoppedAt - firstRow, endColumn - firstColumn + 1, name);
    else
        CheckUntouched(name);
}

// Copy mode switched, and the copy keys pressed with Ctrl (and maybe Shift or
// Alt) held as the thread's key state says, which is what the table reads.
void CopyKeys(Random& random, int slot)
{
    HWND table = TableIn(slot);
    if (random.Percent(40)) {
        WPARAM mode = WPARAM(random.Percent(80) ? random.Below(2) : random.Edgy());
        LRESULT stored = Send(table, TBM_SETCOPYMODE, mode);
        // Only 1 switches copy mode on; other arguments are expected to store 0.
        EXPECT(stored == (mode == 1 ? 1 : 0), "TBM_SETCOPYMODE %d answers %ld", "copy mode", int(mode), long(stored));
        if (TableIn(slot) == table)
            EXPECT(Send(table, TBM_GETCOPYMODE) == stored, "TBM_GETCOPYMODE differs", "copy mode");
        return;
    }
    BYTE saved[256], keys[256];
    GetKeyboardState(saved);
    std::memcpy(keys, saved, sizeof keys);
    keys[VK_CONTROL] = random.Percent(85) ? 0x80 : 0;
    keys[VK_SHIFT] = random.Percent(15) ? 0x80 : 0;
    keys[VK_MENU] = random.Percent(10) ? 0x80 : 0;
    SetKeyboardState(keys);
    // Read before the key is sent, because the table may be gone afterwards.
    bool copyMode = StateOf(table)->copyMode;
    PlaceMarker();
    long long nested = g_world.counts.nestedActions;
    Send(table, WM_KEYDOWN, random.Percent(50) ? 'C' : VK_INSERT, 1);
    // Put back at once, or later steps would run with Ctrl, Shift or Alt still held.
    SetKeyboardState(saved);
    // With copy mode on the key may copy, so nothing is judged then; nor after nested actions,
    // which may have used the clipboard themselves.
    if (!copyMode && g_world.counts.nestedActions == nested)
        CheckUntouched("a copy key with copy mode off");
}

// ---- Screen readers ----

struct Client {
    HRESULT(WINAPI* fromResult)(LRESULT, REFIID, WPARAM, void**);
    void(WINAPI* freeString)(BSTR);
};

const IID AccessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Loaded as a reader in the process loads it, when first needed.
const Client& TheClient()
{
    // Runs once, at the first call. The libraries are not freed here, so the function pointers
    // stay valid for later calls.
    static Client client = [] {
        Client c = {};
        HMODULE ole = LoadLibraryA("ole32.dll"), acc = LoadLibraryA("oleacc.dll"), aut = LoadLibraryA("oleaut32.dll");
        auto coInitialize = reinterpret_cast<HRESULT(WINAPI*)(void*)>(GetProcAddress(ole, "CoInitialize"));
        c.fromResult = reinterpret_cast<decltype(c.fromResult)>(GetProcAddress(acc, "ObjectFromLresult"));
        c.freeString = reinterpret_cast<decltype(c.freeString)>(GetProcAddress(aut, "SysFreeString"));
        if (!coInitialize || !c.fromResult || !c.freeString)
            Fail(InvariantBroken, "the accessibility client cannot be loaded");
        coInitialize(nullptr);
        return c;
    }();
    return client;
}

// Objects kept across steps, each with the window it came from.
struct Kept {
    // A filled entry owns one reference to its object. The reference outlives the window on
    // purpose: calls on an object whose window is gone must fail cleanly.
    IAccessible* object;
    HWND window;
    bool heading;
};
Kept g_kept[6];

// Headings have no table slot, so they are looked for among the strips. Ask calls this again after
// calls that may have destroyed the window.
bool Alive(const Kept& kept)
{
    if (kept.heading)
        return std::find(std::begin(g_controls.strips), std::end(g_controls.strips), kept.window) !=
               std::end(g_controls.strips);
    return SlotOf(kept.window) >= 0;
}

VARIANT Id(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Two of six cases give a real child. Another gives count to count + 2, the last child and two
// past it; the rest are the object itself, a negative id or an arbitrary int. With no children the
// real case gives 1.
LONG ChildId(Random& random, LONG count)
{
    switch (random.Below(6)) {
    case 0: return CHILDID_SELF;
    case 1: return -random.Between(1, 300);  // the ids of events
    case 2: return random.Edgy();
    case 3: return count + random.Between(0, 2);
    }
    return random.Between(1, std::max<LONG>(count, 1));
}

// An object returned in a VARIANT carries a reference that the caller must release; a plain number
// needs nothing.
void ReleaseResult(VARIANT& result)
{
    if (result.vt == VT_DISPATCH && result.pdispVal)
        result.pdispVal->Release();
    result.vt = VT_EMPTY;
}

// What the parent answered for the cell a reader asks, at the depth it asks from.
struct ReaderAsk {
    // Filled by NoteCellAnswer while get_accName runs. The depth tells the reader's own cell
    // request from requests made by actions nested inside it.
    HWND table;
    int row, column, depth;
    bool answered;
    char text[sizeof(CellRecord::textBuffer)];
    bool wide;             // answered in the wide record: wideText is the answer
    std::wstring wideText;
};
ReaderAsk* g_ask;

void Take(Random& random, Kept& kept, int slot)
{
    // Released and cleared before the message is sent: an action nested in it may pick the same
    // entry and must not find a released pointer there.
    if (kept.object)
        kept.object->Release();
    kept = {};
    bool heading = random.Percent(25);
    HWND window = heading ? g_controls.strips[random.Below(StripSlots)] : TableIn(slot);
    WPARAM flags = random.Percent(50) ? 0 : WPARAM(-1);
    // The cast to LONG makes the id negative and sign-extends it, as 64-bit callers pass it.
    LRESULT result = Send(window, WM_GETOBJECT, flags, LPARAM(LONG(OBJID_CLIENT)));
    if (!result)
        return;  // the window went in a notification, or asks no reader
    IAccessible* object = nullptr;
    // Turns the message's answer into an interface pointer with a reference of its own. It must
    // get the same flags as the message.
    HRESULT got = TheClient().fromResult(result, AccessibleId, flags, reinterpret_cast<void**>(&object));
    EXPECT(SUCCEEDED(got) && object, "the object cannot be taken (0x%08lX)", "WM_GETOBJECT", got);
    kept = {object, window, heading};
}

void Ask(Random& random, Kept& kept)
{
    IAccessible* object = kept.object;
    bool alive = Alive(kept);
    char name[64];
    snprintf(name, sizeof name, "the object of %s %p", kept.heading ? "heading" : "table", (void*)kept.window);
    Journal('x', kept.window, CallReader, alive, 0);
    // Starts at a value no answer should have, so a call that leaves it alone is noticed.
    LONG count = -1;
    HRESULT hr = object->get_accChildCount(&count);
    if (!alive) {
        EXPECT(FAILED(hr) && count == 0, "the child count of a dead window: 0x%08lX, %ld", name, hr, count);
    } else if (!kept.heading) {
        EXPECT(hr == S_OK && count == StateOf(kept.window)->rowCount, "%ld children of %d rows (0x%08lX)", name, count,
               StateOf(kept.window)->rowCount, hr);
    }
    // Mostly a real row, so that its cells are asked for.
    VARIANT child = Id(random.Percent(50) && count > 0 ? random.Between(1, count) : ChildId(random, count));
    VARIANT result = {};
    switch (random.Below(8)) {
    case 0:
    case 6:
    case 7: {
        // A cell's name, through its row; the name is what the parent answered.
        IDispatch* row = nullptr;
        hr = object->get_accChild(child, &row);
        EXPECT(alive || FAILED(hr), "get_accChild on a dead window: 0x%08lX", name, hr);
        // Either the row's own object, with a reference to release at the end, or the table's
        // object, which is the caller's. A row that has no accessible interface falls back to the
        // latter.
        IAccessible* target = object;
        if (row && SUCCEEDED(row->QueryInterface(AccessibleId, reinterpret_cast<void**>(&target))))
            row->Release();
        else if (row)
            row->Release(), target = object;
        // Asked again, since the window may have gone during get_accChild.
        TableState* state = Alive(kept) && !kept.heading ? StateOf(kept.window) : nullptr;
        LONG columns = state ? state->columnCount : 30;
        VARIANT cell = Id(random.Percent(60) && columns > 0 ? random.Between(1, columns) : ChildId(random, columns));
        ReaderAsk ask = {};
        ask.depth = g_run.depth;
        ReaderAsk* outer = g_ask;
        g_ask = &ask;
        // A name may be asked for in the middle of another notification, whose record must come
        // through unchanged, so both shared records are compared byte for byte.
        const CellRecord before = *g_world.record;
        const CellRecordW beforeWide = *g_world.wideRecord;
        BSTR text = nullptr;
        hr = target->get_accName(cell, &text);
        g_ask = outer;
        EXPECT(std::memcmp(&before, g_world.record, sizeof before) == 0, "the cell record changed", name);
        EXPECT(std::memcmp(&beforeWide, g_world.wideRecord, sizeof beforeWide) == 0, "the wide record changed", name);
        EXPECT(Alive(kept) || FAILED(hr), "a name of a dead window: 0x%08lX", name, hr);
        // Compared when the parent was really asked; a name can also come back without a cell
        // request, and then there is nothing to compare with.
        if (hr == S_OK && ask.answered) {
            WCHAR expected[sizeof ask.text];
            int length = MultiByteToWideChar(CP_ACP, 0, ask.text, -1, expected, int(sizeof ask.text));
            if (ask.wide)
                EXPECT(text && ask.wideText == text, "the name of row %d column %d is not the wide answer", name, ask.row,
                       ask.column);
            else
                EXPECT(text && length > 0 && lstrcmpW(text, expected) == 0,
                       "the name of row %d column %d is not the answer", name, ask.row, ask.column);
        }
        TheClient().freeString(text);
        if (target != object)
            target->Release();
        break;
    }
    case 1:
        hr = object->get_accRole(child, &result);
        if (hr == S_OK && child.lVal == CHILDID_SELF && !kept.heading)
            EXPECT(result.vt == VT_I4 && result.lVal == ROLE_SYSTEM_TABLE, "role %ld", name, result.lVal);
        break;
    case 2: hr = object->get_accState(child, &result); break;
    case 3: {
        LONG left, top, width, height;
        hr = object->accLocation(&left, &top, &width, &height, child);
        break;
    }
    case 4: {
        static const LONG directions[] = {NAVDIR_UP, NAVDIR_DOWN, NAVDIR_LEFT, NAVDIR_RIGHT, NAVDIR_NEXT,
                                          NAVDIR_PREVIOUS, NAVDIR_FIRSTCHILD, NAVDIR_LASTCHILD, 0, 99};
        // 0 and 99 are no navigation directions; the call has to cope with them.
        hr = object->accNavigate(random.Pick(directions), child, &result);
        break;
    }
    default: {
        // Stays all zero when the window is gone, so the point then lies near the screen's origin.
        RECT area = {};
        GetWindowRect(kept.window, &area);
        hr = object->accHitTest(area.left + random.Between(-20, 400), area.top + random.Between(-20, 300), &result);
        break;
    }
    }
    ReleaseResult(result);
    // The window's state is read after the call, so a call during which the window went must have
    // failed as well.
    EXPECT(Alive(kept) || FAILED(hr), "a call on a dead window answered 0x%08lX", name, hr);
}

// An empty entry is filled first, whatever was drawn. Of ten draws three replace the entry and ask
// the new object, one releases it, and six ask what is there.
void Reader(Random& random, int slot)
{
    Kept& kept = g_kept[random.Below(6)];
    int choice = random.Below(10);
    if (choice < 3 || !kept.object)
        Take(random, kept, slot);
    if (!kept.object)
        return;
    if (choice == 3) {
        kept.object->Release();
        kept = {};
    } else {
        // Held while asked: a nested action may release the kept one.
        Kept asked = kept;
        asked.object->AddRef();
        Ask(random, asked);
        asked.object->Release();
    }
}

}  // namespace

// Keeps the first answer given at the reader's depth and ignores later ones, so the name is
// compared with the request it caused.
void NoteCellAnswer(HWND from, const CellRecord& r)
{
    ReaderAsk* ask = g_ask;
    if (!ask || ask->depth != g_run.depth || ask->answered)
        return;
    ask->table = from;
    ask->row = r.row;
    ask->column = r.column;
    ask->answered = true;
    // Cuts the text to the buffer, closing zero included, and takes a null text as empty.
    lstrcpynA(ask->text, r.text ? r.text : "", sizeof ask->text);
    ask->wide = g_world.wide != nullptr;
    if (ask->wide)
        ask->wideText = CutToRecord(g_world.wide->text());
}

// Turns false once NoteCellAnswer has noted the answer, so for the same request it must be asked
// before that.
bool IsReaderRequest()
{
    return g_ask && g_ask->depth == g_run.depth && !g_ask->answered;
}

void CopyCellsAction(Random& random, int slot)
{
    CopyCells(random, slot);
}

void CopyKeysAction(Random& random, int slot)
{
    CopyKeys(random, slot);
}

void ReaderAction(Random& random, int slot)
{
    Reader(random, slot);
}
