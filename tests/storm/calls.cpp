#include "calls.h"
#include "actions.h"
#include "readers.h"
#include "wide.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <shlobj.h>

namespace {

// What the run did, for its summary.
struct {
    int cacheHitsChecked, cacheStoresSeen, bestFits, fitsToWindow, dragsEnded[9], dropsChecked, dragsDropped,
        filesDropped, formatted;
} counts;

#define EXPECT(condition, ...)                                   \
    do {                                                         \
        if (!(condition))                                        \
            Fail(InvariantBroken, __VA_ARGS__);                  \
    } while (0)

HWND TableIn(int slot)
{
    return g_world.slots[slot].window;
}

int Flag(Random& random)
{
    static const int flags[] = {0, 1, 1, 2, -1};
    return random.Percent(90) ? random.Pick(flags) : random.Edgy();
}

// Whatever the parent did inside the call: any action of its own may have
// changed what the call's result is checked against.
struct ParentActivity {
    int nested = g_world.counts.nestedActions;
    int destroyed = g_world.counts.destroyedInNotifications;
    int tables = g_world.counts.tablesCreated;
    bool Quiet() const
    {
        return nested == g_world.counts.nestedActions && destroyed == g_world.counts.destroyedInNotifications
            && tables == g_world.counts.tablesCreated;
    }
};

// The widths of the first columns, as the table holds them.
std::vector<int> Widths(HWND table, int count)
{
    TableState* state = StateOf(table);
    std::vector<int> widths;
    for (int column = 0; state && column < std::min(count, state->columnCount); ++column)
        widths.push_back(state->columnWidths[column]);
    return widths;
}

// ---- Layout -------------------------------------------------------------

// One TB_BestFit running; its progress calls check against it.
struct BestFitRun {
    HWND table;
    int calls;
    int lastDone;
    int endRow;
    bool cancelled;  // the progress answered 1
    int nested;      // what the progress did besides answering
};
std::vector<BestFitRun*> bestFits;

void NestedCall(Random& random, int slot);

// The parent's progress callback of TB_BestFit: answers any value, and now
// and then destroys the measured table or calls the library from inside.
int CALLBACK BestFitProgress(int rowsDone, int endRow)
{
    Random& random = *g_random;
    Journal('x', nullptr, CallBestFitProgress, WPARAM(rowsDone), LPARAM(endRow));
    EXPECT(!bestFits.empty(), "best fit progress (%d, %d) outside any TB_BestFit", rowsDone, endRow);
    BestFitRun& run = *bestFits.back();
    EXPECT(rowsDone >= 1 && rowsDone <= endRow, "best fit progress (%d, %d): rows done outside 1..end", rowsDone,
           endRow);
    EXPECT(run.calls == 0 || (endRow == run.endRow && rowsDone == run.lastDone + 1),
           "best fit progress (%d, %d) after (%d, %d)", rowsDone, endRow, run.lastDone, run.endRow);
    ++run.calls;
    run.lastDone = rowsDone;
    run.endRow = endRow;
    int slot = SlotOf(run.table);
    if (g_run.depth < MaxDepth && slot >= 0) {
        int choice = random.Below(100);
        if (choice < 2) {
            ++run.nested;
            ++g_run.depth;
            if (random.Percent(50))
                DestroyTableIn(slot);
            else
                CreateTableIn(slot, random);
            --g_run.depth;
        } else if (choice < 5) {
            ++run.nested;
            ++g_run.depth;
            NestedCall(random, slot);
            --g_run.depth;
        } else if (choice < 7) {
            ++run.nested;
            ++g_run.depth;
            RunRandomAction(random);
            --g_run.depth;
        }
    }
    const int answers[] = {1, 1, 2, 2, 3, -1, INT_MAX, INT_MIN};
    int answer = random.Percent(85) ? 0 : random.Percent(80) ? random.Pick(answers) : random.Edgy();
    if (answer == 1)
        run.cancelled = true;
    return answer;
}

void BestFit(Random& random, int slot, HWND table)
{
    TableState* state = StateOf(TableIn(slot));
    // TB_BestFit sets every column's width by message, and under the
    // horizontal limit each one recomputes and redraws the bar: with
    // tens of thousands of columns that takes minutes (reported).
    if (state->columnCount > 1000)
        return;
    // Every cell measured takes long when the texts have thousands of
    // characters: at most about 200 cells a call.
    int rows = state->rowCount, columns = state->columnCount;
    bool small = (long long)rows * columns <= 200;
    // (0 scans every row.)
    int scan = small && random.Percent(30) ? (random.Percent(50) ? 0 : random.Edgy())
             : random.Percent(10)          ? random.Between(-2, -1)
                                           : random.Between(1, std::max(1, 200 / std::max(columns, 1)));
    int margin = random.Percent(90) ? random.Between(-5, 20) : random.Edgy();
    std::vector<int> before = Widths(table, columns);
    BestFitRun run = {table, 0, 0, 0, false, 0};
    bestFits.push_back(&run);
    ParentActivity activity;
    Journal('x', table, CallBestFit, WPARAM(margin), LPARAM(scan));
    int result = TB_BestFit(table, margin, scan, random.Percent(70) ? BestFitProgress : nullptr);
    bestFits.pop_back();
    ++counts.bestFits;
    if (table != TableIn(slot) || run.nested || !activity.Quiet())
        return;
    std::vector<int> after = Widths(table, columns);
    EXPECT(result == 0 || result == 1, "TB_BestFit answered %d", result);
    EXPECT(!run.cancelled || result == 0, "TB_BestFit answered %d after its progress cancelled", result);
    if (result == 0) {
        EXPECT(after == before, "TB_BestFit answered 0 but changed the widths");
        return;
    }
    EXPECT(rows > 0 && columns > 0, "TB_BestFit answered 1 on %d rows and %d columns", rows, columns);
    // A width outside 0..1023 is refused and the column keeps its own.
    for (size_t column = 0; column < after.size(); ++column)
        EXPECT(after[column] == before[column] || (after[column] >= margin + 2LL && after[column] <= 1023),
               "TB_BestFit with margin %d gave column %d the width %d (it had %d)", margin, int(column),
               after[column], before[column]);
}

void FitToWindow(Random& random, int slot, HWND table)
{
    const int edges[] = {-1, INT_MIN, 0, 199, 200, 201, INT_MAX};
    int count = random.Percent(60) ? random.Between(0, 30) : random.Percent(50) ? random.Pick(edges) : random.Edgy();
    TableState* state = StateOf(TableIn(slot));
    int columns = state->columnCount;
    std::vector<int> before = Widths(table, std::min(columns, 400));
    ParentActivity activity;
    Journal('x', table, CallFitToWindow, WPARAM(count), 0);
    int result = TB_FitToWindow(table, count);
    ++counts.fitsToWindow;
    if (table != TableIn(slot))
        return;
    EXPECT(result == 0 || result == 1, "TB_FitToWindow(%d) answered %d", count, result);
    if (count < 0 || count > 200 || columns == 0)
        EXPECT(result == 0, "TB_FitToWindow(%d) on %d columns answered %d", count, columns, result);
    if (!activity.Quiet())
        return;
    std::vector<int> after = Widths(table, std::min(columns, 400));
    if (result == 0) {
        EXPECT(after == before, "TB_FitToWindow(%d) answered 0 but changed the widths", count);
        return;
    }
    int fitted = count == 0 || count > columns ? columns : count;
    RECT client;
    GetClientRect(table, &client);
    long long sum = 0;
    for (int column = 0; column < int(after.size()); ++column) {
        if (column < fitted) {
            sum += after[column];
            EXPECT(before[column] > 0 || after[column] == 0,
                   "TB_FitToWindow(%d) widened column %d of width 0 to %d", count, column, after[column]);
        } else {
            EXPECT(after[column] == before[column], "TB_FitToWindow(%d) changed column %d beyond the fitted ones",
                   count, column);
        }
    }
    // Narrow enough that no fitted width is refused: the columns fill the window.
    if (client.right <= 1023)
        EXPECT(sum == client.right, "TB_FitToWindow(%d) on %d columns: widths sum to %lld in a client %ld wide", count,
               columns, sum, client.right);
}

void SetupTable(Random& random, HWND table)
{
    static int widths[400];
    int columns = random.Percent(90) ? random.Between(0, 300) : random.Edgy();
    bool withWidths = columns >= 0 && columns <= 400 && random.Percent(70);
    for (int column = 0; withWidths && column < columns; ++column)
        widths[column] = random.Percent(90) ? random.Between(0, 1023) : random.Edgy();
    HWND headings[] = {g_world.headings[0], g_world.headings[1], nullptr};
    int rows = RandomRowCount(random);
    Journal('x', table, CallSetupTable, WPARAM(columns), LPARAM(rows));
    TB_SetupTable(table, random.Pick(headings), random.Pick(headings), rows, columns, withWidths ? widths : nullptr,
                  random.Between(-5, 20), Flag(random));
}

void FitHeadingToTable(Random& random, int slot, HWND table)
{
    int which = random.Percent(90) ? random.Below(2) : random.Edgy();
    int gap = random.Between(-10, 20);
    Journal('x', table, CallFitHeadingToTable, WPARAM(which), LPARAM(gap));
    int result = TB_FitHeadingToTable(table, which, gap);
    if (table != TableIn(slot))
        return;
    EXPECT(result == 1, "TB_FitHeadingToTable(%d, %d) answered %d on a table", which, gap, result);
    TableState* state = StateOf(table);
    HWND heading = which == 0 ? state->columnHeading : which == 1 ? state->rowHeading : nullptr;
    if (heading != g_world.headings[0] && heading != g_world.headings[1])
        return;
    RECT tableWindow, tableClient, headingWindow, headingClient;
    GetWindowRect(table, &tableWindow);
    GetClientRect(table, &tableClient);
    GetWindowRect(heading, &headingWindow);
    GetClientRect(heading, &headingClient);
    if (which == 0)
        EXPECT(headingWindow.left == tableWindow.left && headingWindow.bottom == tableWindow.top - gap
                   && headingClient.right == tableClient.right,
               "the column heading sits at %ld above %ld, %ld wide inside; the table at %ld, %ld wide inside, gap %d",
               headingWindow.left, headingWindow.bottom, headingClient.right, tableWindow.top, tableClient.right, gap);
    else
        EXPECT(headingWindow.top == tableWindow.top && headingWindow.right == tableWindow.left - gap
                   && headingClient.bottom == tableClient.bottom,
               "the row heading sits at %ld left of %ld, %ld high inside; the table at %ld, %ld high inside, gap %d",
               headingWindow.top, headingWindow.right, headingClient.bottom, tableWindow.left, tableClient.bottom, gap);
}

void ExtendText(Random& random)
{
    CellRecord record = *g_world.record;
    CellRecord expected = record;
    int alignment = random.Edgy();
    COLORREF text = random.Next(), back = random.Next();
    Journal('x', nullptr, CallExtendText, WPARAM(alignment), 0);
    EXPECT(TB_ExtendText(&record, alignment, text, back) == 1, "TB_ExtendText answered other than 1");
    expected.alignment = alignment;
    expected.textColor = text;
    expected.backColor = back;
    EXPECT(std::memcmp(&record, &expected, sizeof record) == 0, "TB_ExtendText changed more than three fields");
    EXPECT(TB_ExtendText(nullptr, alignment, text, back) == 0, "TB_ExtendText on no record answered other than 0");
}

}  // namespace

// The exported layout functions, on the table or on a window that is none.
void Layout(Random& random, int slot)
{
    HWND table = random.Percent(95) ? TableIn(slot) : g_world.host;
    if (table != TableIn(slot)) {
        // Nothing happens to a window that is no table.
        int results = TB_BestFit(table, 0, 0, BestFitProgress) + TB_FitToWindow(table, 0)
                    + TB_FitHeadingToTable(table, 0, 0) + TB_RedrawTable(table);
        EXPECT(results == 0, "a layout function answered other than 0 for a window that is no table");
        return;
    }
    switch (random.Below(6)) {
    case 0: BestFit(random, slot, table); break;
    case 1: FitToWindow(random, slot, table); break;
    case 2: SetupTable(random, table); break;
    case 3:
        Journal('x', table, CallRedrawTable, 0, 0);
        EXPECT(TB_RedrawTable(table) == 1, "TB_RedrawTable answered other than 1");
        break;
    case 4: FitHeadingToTable(random, slot, table); break;
    default: ExtendText(random); break;
    }
}

// ---- Cache --------------------------------------------------------------

namespace {

struct CachedCell {
    std::string text;
    size_t units;  // of the text as the table took it: bytes, or UTF-16 units for a Unicode table
    COLORREF textColor, backColor;
    int alignment, flags;
    HBITMAP bitmap;
};

// What the parent last gave each cell of a table whose answer the cache
// stored. A hit must serve exactly that: an entry the cache has lost is
// missed, never served with another's bytes.
struct CacheShadow {
    std::map<std::pair<int, int>, CachedCell> cells;
    bool blind = false;  // some answers went unseen
};
std::map<HWND, CacheShadow> shadows;

void ForgetDeadShadows()
{
    for (auto i = shadows.begin(); i != shadows.end();)
        i = IsWindow(i->first) && SlotOf(i->first) >= 0 ? std::next(i) : shadows.erase(i);
}

void CheckCacheHit(HWND from, const CellRecord& r)
{
    auto shadow = shadows.find(from);
    if (shadow == shadows.end() || shadow->second.blind)
        return;
    auto cell = shadow->second.cells.find({r.column, r.row});
    EXPECT(cell != shadow->second.cells.end(), "the cache of %p served column %d row %d, which it never stored",
           (void*)from, r.column, r.row);
    const CachedCell& c = cell->second;
    const char* expected = c.units > 255 ? "" : c.text.c_str();
    ++counts.cacheHitsChecked;
    EXPECT(r.text == r.textBuffer, "the cache served column %d row %d outside the record's buffer", r.column, r.row);
    EXPECT(std::strcmp(r.textBuffer, expected) == 0,
           "the cache served column %d row %d as \"%.40s\" (%d characters); stored \"%.40s\" (%d)", r.column, r.row,
           r.textBuffer, lstrlenA(r.textBuffer), c.text.c_str(), int(c.text.size()));
    // TBF_SELECTED is the table's to set for each request, not the answer's.
    EXPECT(r.alignment == c.alignment && (r.flags & ~TBF_SELECTED) == (c.flags & ~TBF_SELECTED) &&
               r.bitmap == c.bitmap,
           "the cache served column %d row %d with alignment %d flags %d bitmap %p; stored %d, %d, %p", r.column,
           r.row, r.alignment, r.flags, (void*)r.bitmap, c.alignment, c.flags, (void*)c.bitmap);
    // The current cell, and a cell of the range, may keep the highlight colours the table preset.
    if (r.param1 == 0 && !(r.flags & TBF_SELECTED))
        EXPECT(r.textColor == c.textColor && r.backColor == c.backColor,
               "the cache served column %d row %d in colours %06lX on %06lX; stored %06lX on %06lX", r.column, r.row,
               r.textColor, r.backColor, c.textColor, c.backColor);
}

// The store follows the parent's answer: a plain cell the parent did not draw
// itself, whose entry fits into the cache's slots.
void NoteCacheStore(HWND from, const CellRecord& r)
{
    TableState* state = StateOf(from);
    if (!state || !state->cacheOn || !r.text)
        return;
    // A wide entry takes two bytes a unit: the rule for bytes lets no fewer in.
    size_t length = std::strlen(r.text);
    if ((length + 75) / 50 > size_t(state->cacheSlots))
        return;
    size_t units = g_world.wide ? size_t(lstrlenW(g_world.wide->text())) : length;
    ++counts.cacheStoresSeen;
    shadows[from].cells[{r.column, r.row}] = {r.text, units, r.textColor, r.backColor, int(r.alignment), int(r.flags),
                                              r.bitmap};
}

}  // namespace

// The text cache switched on with any size, emptied, or asked for on a window
// that is no table.
void Cache(Random& random, int slot)
{
    HWND table = random.Percent(95) ? TableIn(slot) : g_world.host;
    bool isTable = table == TableIn(slot);
    if (random.Percent(50)) {
        const int edges[] = {0, 1, 31, 32, -1, INT_MIN, INT_MAX, 1000000};
        int kilobytes = random.Percent(60) ? random.Between(-1, 33) : random.Percent(60) ? random.Pick(edges)
                                                                                           : random.Edgy();
        bool wasOn = isTable && StateOf(table)->cacheOn;
        ForgetDeadShadows();
        Journal('x', table, CallStartCache, WPARAM(kilobytes), 0);
        int result = TB_StartCache(table, kilobytes);
        if (!isTable) {
            EXPECT(result == 0, "TB_StartCache answered %d for a window that is no table", result);
            return;
        }
        EXPECT(result == (wasOn ? -1 : 1), "TB_StartCache(%d) answered %d with the cache %s", kilobytes, result,
               wasOn ? "on" : "off");
        TableState* state = StateOf(table);
        int expected = std::min(std::max(kilobytes, 1), 31);
        EXPECT(wasOn || (state->cacheKilobytes == expected && state->cacheSlots == expected * 15),
               "TB_StartCache(%d) gave %d KB and %d slots", kilobytes, state->cacheKilobytes, state->cacheSlots);
        if (!wasOn)
            shadows[table] = {{}, !g_world.slots[slot].notifyWindow};
    } else {
        RefreshCache(table);
    }
}

void RefreshCache(HWND table)
{
    Journal('x', table, CallRefreshCache, 0, 0);
    EXPECT(TB_RefreshCache(table) == 1, "TB_RefreshCache answered other than 1");
    // Nothing stored before is served again; what comes next is seen again
    // when the answers go to the parent.
    auto shadow = shadows.find(table);
    int slot = SlotOf(table);
    if (shadow != shadows.end())
        shadow->second = {{}, slot < 0 || !g_world.slots[slot].notifyWindow};
}

void LoseSightOfCache(HWND table)
{
    shadows[table].blind = true;
}

bool AnswerEdgeLengthText(Random& random, CellRecord& r)
{
    if (!random.Percent(6))
        return false;
    // Around the blocks (24, 74, 124), what a hit serves (255), the largest
    // entry of the smallest cache (724) and the record's buffer (1027).
    static const int lengths[] = {23, 24, 25, 74, 75, 124, 125, 255, 256, 724, 725, 1026, 1027, 1028, 1999, 4095};
    int length = random.Pick(lengths) + (random.Percent(20) ? random.Between(-3, 3) : 0);
    TextBuffer* fitting = nullptr;
    for (TextBuffer& buffer : g_world.buffers)
        if (buffer.size > length && (!fitting || random.Percent(50)))
            fitting = &buffer;
    char* text = length < int(sizeof r.textBuffer) && random.Percent(50) ? r.textBuffer : fitting ? fitting->text
                                                                                                : nullptr;
    if (!text || length < 0)
        return false;
    for (int i = 0; i < length; ++i)
        text[i] = char('!' + (r.row * 7 + r.column * 3 + i) % 90);
    text[length] = 0;
    r.text = text;
    return true;
}

// ---- Drag and drop ------------------------------------------------------

namespace {

// A drop the storm made: the strings of a drag, or the names of a drop handle.
struct DropExpected {
    HWND target;        // the table given the files; null for a drag
    char** strings;     // what a drag's report passes on
    int value;
    std::vector<std::string> names;
    int seen;
};
std::vector<DropExpected*> drops;

// The strings a drop hands a Unicode table: the ANSI ones converted by the
// ANSI code page, the first of them also in the record.
std::wstring Converted(const std::string& text)
{
    std::wstring wide(text.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), int(text.size()), &wide[0], int(wide.size()));
    wide.resize(size_t(std::max(length, 0)));
    return wide;
}

void CheckWideDrop(const DropExpected& drop, const CellRecordW& r)
{
    auto** strings = reinterpret_cast<WCHAR**>(INT_PTR(r.param2));
    if (!drop.target) {
        EXPECT(r.param1 == drop.value, "TBN_DROP of a drag with value %lld; the drag passed %d", (long long)r.param1,
               drop.value);
        std::string first(drop.strings && drop.strings[0] ? drop.strings[0] : "");
        EXPECT(CutToRecord(Converted(first)) == r.textBuffer, "TBN_DROP's wide text is not the first string \"%.30s\"",
               first.c_str());
        for (int i = 0; drop.strings && drop.strings[i]; ++i)
            EXPECT(strings && Converted(drop.strings[i]) == strings[i], "dragged string %d reads otherwise", i);
        return;
    }
    size_t count = drop.names.empty() ? 1 : drop.names.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string name = drop.names.empty() ? std::string() : drop.names[i];
        EXPECT(Converted(name) == strings[i], "dropped file %d reads otherwise than \"%.30s\" (%d characters)", int(i),
               name.c_str(), int(name.size()));
    }
    EXPECT(CutToRecord(strings[0]) == r.textBuffer, "TBN_DROP's wide text is not the first name");
}

void CheckDrop(HWND from, const CellRecord& r)
{
    EXPECT(!drops.empty(), "TBN_DROP from %p without any drag or dropped files", (void*)from);
    DropExpected& drop = *drops.back();
    ++drop.seen;
    ++counts.dropsChecked;
    EXPECT(drop.seen == 1, "a second TBN_DROP from %p for the same drop", (void*)from);
    TableState* state = StateOf(from);
    EXPECT(r.column >= -1 && r.column < state->columnCount && r.row >= -1 && r.row < state->rowCount,
           "TBN_DROP names column %d row %d of %d columns and %d rows", r.column, r.row, state->columnCount,
           state->rowCount);
    EXPECT(r.text == r.textBuffer, "TBN_DROP's text is not in the record's buffer");
    if (!drop.target) {
        ++counts.dragsDropped;
        EXPECT(state->acceptDrops, "a drag dropped on %p, which takes no drops", (void*)from);
    } else {
        EXPECT(from == drop.target, "dropped files reported by %p, given to %p", (void*)from, (void*)drop.target);
        // A handle of no names reads, on some systems, as one empty name.
        size_t count = drop.names.empty() ? 1 : drop.names.size();
        EXPECT(size_t(r.param1) == count, "TBN_DROP reports %lld files of %d", (long long)r.param1,
               int(drop.names.size()));
    }
    if (g_world.wide) {
        CheckWideDrop(drop, *g_world.wideRecord);
        return;
    }
    if (!drop.target) {
        EXPECT(r.param1 == drop.value && r.param2 == INT_PTR(drop.strings),
               "TBN_DROP of a drag with value %lld and strings %p; the drag passed %d and %p", (long long)r.param1,
               (void*)r.param2, drop.value, (void*)drop.strings);
        std::string first(drop.strings && drop.strings[0] ? drop.strings[0] : "");
        EXPECT(first.substr(0, 1027) == r.textBuffer, "TBN_DROP's text \"%.30s\" is not the first string \"%.30s\"",
               r.textBuffer, first.c_str());
        return;
    }
    auto** names = reinterpret_cast<char**>(INT_PTR(r.param2));
    size_t count = drop.names.empty() ? 1 : drop.names.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string name = drop.names.empty() ? std::string() : drop.names[i];
        EXPECT(name == names[i], "dropped file %d reads \"%.30s\" (%d characters), given \"%.30s\" (%d)", int(i),
               names[i], lstrlenA(names[i]), name.c_str(), int(name.size()));
    }
    EXPECT(std::string(names[0]).substr(0, 1027) == r.textBuffer, "TBN_DROP's text is not the first name");
}

// Messages to the drag's helper window: each does what an application's
// window might do while a drag runs, in the order they were posted.
enum DragHelp : UINT {
    HelpSentinel = WM_APP,   // must never be read while the drag it follows runs
    HelpReleaseCapture,
    HelpTakeCapture,
    HelpDestroySlot,         // wParam = the table, lParam = its slot
    HelpSendCancelMode,      // wParam = the window
    HelpQuit,
};

const char* const enderNames[] = {"the release",         "a posted WM_CANCELMODE", "a sent WM_CANCELMODE",
                                  "a released capture",  "a capture taken",        "PostQuitMessage",
                                  "a posted WM_QUIT",    "a quit from a window",   "the source destroyed"};
enum Ender {
    EndRelease,
    EndPostedCancelMode,
    EndSentCancelMode,
    EndCaptureReleased,
    EndCaptureTaken,
    EndQuit,
    EndPostedQuit,
    EndQuitFromWindow,
    EndSourceDestroyed,
    EnderCount
};

int dragSerial;        // counts the drags started
int runningDrag = -1;  // the serial of the drag whose loop runs
HWND helper;
bool quitFromWindow;   // the helper was asked to quit while a drag ran

LRESULT CALLBACK DragHelper(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case HelpSentinel:
        EXPECT(runningDrag != int(wParam), "the drag went on after %s", enderNames[lParam]);
        return 0;
    case HelpReleaseCapture: ReleaseCapture(); return 0;
    case HelpTakeCapture: SetCapture(window); return 0;
    case HelpDestroySlot:
        if (TableIn(int(lParam)) == HWND(wParam)) {
            ++g_world.counts.destroyedInNotifications;
            DestroyTableIn(int(lParam));
        }
        return 0;
    case HelpSendCancelMode: Send(HWND(wParam), WM_CANCELMODE); return 0;
    case HelpQuit:
        PostQuitMessage(int(wParam));
        quitFromWindow = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND Helper()
{
    if (!helper) {
        WNDCLASSA info = {};
        info.lpfnWndProc = DragHelper;
        info.hInstance = GetModuleHandleA(nullptr);
        info.lpszClassName = "StormDragHelper";
        RegisterClassA(&info);
        helper = CreateWindowExA(0, info.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, info.hInstance,
                                 nullptr);
    }
    return helper;
}

// A point of the source's client area over the given window.
LPARAM PointOver(Random& random, HWND source, HWND over)
{
    RECT client;
    GetClientRect(over, &client);
    POINT at = {random.Between(0, std::max(0L, client.right)), random.Between(0, std::max(0L, client.bottom))};
    MapWindowPoints(over, source, &at, 1);
    return MAKELPARAM(at.x, at.y);
}

// A point of the source's client area: anywhere, or over a table of the world.
LPARAM DragPoint(Random& random, HWND source)
{
    HWND over = TableIn(random.Below(TableSlots));
    if (over && random.Percent(60))
        return PointOver(random, source, over);
    return MAKELPARAM(random.Between(-300, 1000), random.Between(-300, 800));
}

// What else arrives while the drag runs: messages the source's loop must
// swallow, and messages for other windows that it dispatches.
void PostNoise(Random& random, HWND source)
{
    switch (random.Below(6)) {
    case 0: Post(source, WM_RBUTTONUP, 0, DragPoint(random, source)); break;
    case 1: Post(source, WM_KEYDOWN, VK_ESCAPE, 1); break;
    case 2: Post(source, WM_TIMER, TrackTimerId, 0); break;
    case 3:
        if (HWND other = TableIn(random.Below(TableSlots)))
            Post(other, random.Percent(50) ? WM_LBUTTONUP : WM_MOUSEMOVE, 0, MAKELPARAM(random.Below(300), 10));
        break;
    case 4: {
        int slot = random.Below(TableSlots);
        if (TableIn(slot) && TableIn(slot) != source && random.Percent(30))
            Post(Helper(), HelpDestroySlot, WPARAM(TableIn(slot)), slot);  // a candidate target goes
        break;
    }
    default: Post(source, WM_MOUSEMOVE, random.Percent(80) ? MK_LBUTTON : 0, DragPoint(random, source)); break;
    }
}

void PostEnder(Random& random, Ender ender, HWND source, int slot)
{
    switch (ender) {
    case EndRelease: Post(source, WM_LBUTTONUP, 0, DragPoint(random, source)); break;
    case EndPostedCancelMode: Post(source, WM_CANCELMODE); break;
    case EndSentCancelMode: Post(Helper(), HelpSendCancelMode, WPARAM(source)); break;
    case EndCaptureReleased: Post(Helper(), HelpReleaseCapture); break;
    case EndCaptureTaken: Post(Helper(), HelpTakeCapture); break;
    case EndQuit: PostQuitMessage(random.Edgy()); break;
    case EndPostedQuit: Post(random.Percent(50) ? source : nullptr, WM_QUIT, WPARAM(random.Edgy())); break;
    case EndQuitFromWindow: Post(Helper(), HelpQuit, WPARAM(random.Edgy())); break;
    default: Post(Helper(), HelpDestroySlot, WPARAM(source), slot); break;
    }
}

// Takes away what is left of the drag's messages once its loop ended, so no
// later step depends on where the drag stopped. True when a quit was waiting.
bool TakeLeftOvers(HWND source)
{
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        quit = true;
    // Posted messages only: a paint stays in the queue until it is validated.
    for (HWND window : {Helper(), source, HWND(-1)})
        while (PeekMessageA(&message, window, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
            quit |= message.message == WM_QUIT;
    return quit;
}

}  // namespace

// A drag as the user makes it, the moves and whatever ends it queued for the
// drag loop: the release, a cancelled mode, a lost capture, the quit, or the
// source destroyed.
void Drag(Random& random, int slot)
{
    if (g_world.dragging)
        return;  // the running drag's loop would take this one's messages
    HWND source = random.Percent(97) ? TableIn(slot) : g_world.host;
    Ender ender = random.Percent(40) ? EndRelease : Ender(random.Below(EnderCount));
    int serial = ++dragSerial;
    // Most drags head for a table that takes drops.
    HWND target = TableIn(random.Below(TableSlots));
    if (target && random.Percent(60))
        Send(target, TBM_ACCEPTDROPS, 1);
    for (int noise = random.Below(6); noise > 0; --noise)
        PostNoise(random, source);
    if (target && random.Percent(70))
        Post(source, WM_MOUSEMOVE, MK_LBUTTON, PointOver(random, source, target));
    PostEnder(random, ender, source, slot);
    // A PostQuitMessage comes out only once the queue is empty.
    if (ender != EndQuit && ender != EndQuitFromWindow)
        Post(Helper(), HelpSentinel, WPARAM(serial), ender);
    // Strings of any length, the first one past the record's buffer now and then.
    static char texts[3][5200];
    static char* strings[4] = {texts[0], texts[1], texts[2], nullptr};
    for (char* text : texts)
        FillText(random, text, random.Percent(90) ? 300 : int(sizeof texts[0]));
    DropExpected drop = {nullptr, random.Percent(90) ? strings : nullptr, random.Edgy(), {}, 0};
    quitFromWindow = false;

    HCURSOR before = GetCursor();
    drops.push_back(&drop);
    ++g_world.dragging;
    runningDrag = serial;
    ParentActivity activity;
    Journal('x', source, CallDragStart, WPARAM(ender), LPARAM(drop.value));
    int result = TB_DragStart(source, random.Percent(50) ? LoadCursorA(nullptr, IDC_CROSS) : nullptr, drop.strings,
                              drop.value);
    runningDrag = -1;
    ++counts.dragsEnded[ender];
    --g_world.dragging;
    drops.pop_back();
    bool quitPosted = ender == EndQuit || ender == EndPostedQuit || quitFromWindow;
    bool quitLeft = TakeLeftOvers(source);
    bool sourceAlive = IsWindow(source);
    if (GetCapture() == helper)
        ReleaseCapture();

    EXPECT(result == 0 || result == 1, "TB_DragStart answered %d", result);
    EXPECT(result == 1 || drop.seen == 0, "TB_DragStart answered 0 after a TBN_DROP");
    if (source != TableIn(slot) && sourceAlive) {
        EXPECT(result == 0, "TB_DragStart answered %d for a window that is no table", result);
        return;
    }
    EXPECT(!sourceAlive || GetCapture() != source, "the source %p still holds the capture after the drag",
           (void*)source);
    EXPECT(!quitPosted || quitLeft, "the drag ended by %s took the quit away from the application",
           enderNames[ender]);
    // The drop report comes after the loop has put the cursor back.
    EXPECT(result == 1 || !activity.Quiet() || GetCursor() == before, "the drag left the cursor %p, it was %p",
           (void*)GetCursor(), (void*)before);
}

// Files dropped from the shell: a real drop handle of up to hundreds of
// names, or a few of up to 5,000 characters, in ANSI or wide characters.
void DropFiles(Random& random, int slot)
{
    HWND table = TableIn(slot);
    int count = random.Percent(10) ? 0 : random.Percent(60) ? random.Between(1, 4) : random.Between(5, 300);
    bool wide = random.Percent(25);
    DropExpected drop = {table, nullptr, 0, {}, 0};
    size_t characters = 0;
    for (int i = 0; i < count; ++i) {
        int longest = count > 10 ? 60 : random.Percent(70) ? 260 : 5000;
        int length = random.Percent(10) ? longest : random.Between(1, longest);
        std::string name(size_t(length), ' ');
        for (char& c : name) {
            int kind = random.Below(20);
            // Wide names stay in ASCII, which reads back the same in any code page.
            c = char(kind == 0 ? '\\' : kind == 1 && !wide ? random.Between(0x80, 0xFF) : random.Between(0x20, 0x7E));
        }
        characters += name.size() + 1;
        drop.names.push_back(name);
    }
    size_t unit = wide ? sizeof(WCHAR) : 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + (characters + 2) * unit);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->pt = {random.Between(-50, 600), random.Between(-50, 400)};
    files->fWide = wide;
    auto* bytes = reinterpret_cast<char*>(files + 1);
    size_t at = 0;
    for (const std::string& name : drop.names) {
        for (char c : name) {
            if (wide)
                reinterpret_cast<WCHAR*>(bytes)[at++] = WCHAR(c);
            else
                bytes[at++] = c;
        }
        ++at;  // the zero block ends each name and, doubled, the list
    }
    GlobalUnlock(memory);
    drops.push_back(&drop);
    counts.filesDropped += count;
    ParentActivity activity;
    Send(table, WM_DROPFILES, WPARAM(memory), 0);
    drops.pop_back();
    if (table == TableIn(slot) && activity.Quiet() && count > 0 && g_world.slots[slot].notifyWindow)
        EXPECT(drop.seen == 1, "%d dropped files reported %d times", count, drop.seen);
}

// ---- Formatters ---------------------------------------------------------

namespace {

double AnyDouble(Random& random)
{
    static const double specials[] = {
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::signaling_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 0.0, -0.0, DBL_MAX, -DBL_MAX, DBL_MIN,
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(), 1e24, 9.99999e23,
        -1e24, 1e28, 9.999999e27, 1e23, 0.9999999, 0.999, 2.675, -0.001, 0.005, 1234567.891, 4294967296.0,
        2147483648.0, -2147483649.0, 9007199254740993.0};
    switch (random.Below(8)) {
    case 0: return random.Pick(specials);
    case 1: {
        uint64_t bits = (uint64_t(random.Next()) << 32) | random.Next();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 2: return double(random.Edgy());
    case 3: return (random.Percent(50) ? -1 : 1) * double(random.Next()) * std::pow(10.0, random.Between(-330, 300));
    case 4: return std::nextafter(std::pow(10.0, random.Between(20, 30)), random.Percent(50) ? 0.0 : HUGE_VAL);
    }
    return random.Between(-100000000, 100000000) / (random.Percent(50) ? 100.0 : 1000.0);
}

// A text of any length, from none up to a few thousand characters.
const char* AnyText(Random& random, char (&text)[4000])
{
    FillText(random, text, random.Percent(85) ? 20 : int(sizeof text));
    return text;
}

constexpr int Guard = 32;
constexpr unsigned char Untouched = 0xA5;

// A destination of `size` bytes with guard bytes on both sides.
struct Destination {
    std::vector<unsigned char> bytes;
    int size;
    explicit Destination(int size) : bytes(size_t(size + 2 * Guard), Untouched), size(size) {}
    char* text() { return reinterpret_cast<char*>(bytes.data() + Guard); }

    // The guards intact, the text ended within the size, nothing written past its end.
    void Check(const char* call)
    {
        for (int i = 0; i < Guard; ++i)
            EXPECT(bytes[size_t(i)] == Untouched, "%s wrote %d bytes before its destination", call, Guard - i);
        for (int i = 0; i < Guard; ++i)
            EXPECT(bytes[size_t(Guard + size + i)] == Untouched, "%s wrote past the %d bytes its destination needs",
                   call, size);
        auto* end = static_cast<char*>(std::memchr(text(), 0, size_t(size)));
        EXPECT(end, "%s left its text without an end within %d bytes", call, size);
        for (char* after = end + 1; after < text() + size; ++after)
            EXPECT((unsigned char)*after == Untouched, "%s wrote behind the end of its text", call);
    }
};

bool Digits(const char* text, const char* end)
{
    if (text == end)
        return false;
    for (; text < end; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// The amount: "###", or digits (grouped by commas in threes with group set),
// a point and two decimals.
bool WellFormedAmount(const char* number, bool grouped)
{
    if (std::strcmp(number, "###") == 0)
        return true;
    const char* point = std::strchr(number, '.');
    if (!point || !Digits(point + 1, point + 3) || point[3])
        return false;
    if (!grouped)
        return Digits(number, point);
    const char* comma = std::strchr(number, ',');
    int first = int((comma && comma < point ? comma : point) - number);
    if (first < 1 || first > 3 || !Digits(number, number + first))
        return false;
    for (const char* group = number + first; group < point; group += 4)
        if (*group != ',' || group + 4 > point || !Digits(group + 1, group + 4))
            return false;
    return true;
}

void CurrencyToString(Random& random)
{
    char symbolText[4000];
    const char* symbol = AnyText(random, symbolText);
    double value = AnyDouble(random);
    int group = random.Percent(80) ? random.Below(2) : random.Edgy();
    // The sign, the symbol, a space and at most 35 characters of number.
    int symbolLength = int(std::strlen(symbol));
    Destination destination(1 + symbolLength + 1 + 35 + 1);
    Journal('x', nullptr, CallCurrencyToString, WPARAM(group), LPARAM(symbolLength));
    EXPECT(TB_CurrencyToString(destination.text(), value, group, symbol) == 1,
           "TB_CurrencyToString answered other than 1");
    char call[96];
    std::snprintf(call, sizeof call, "TB_CurrencyToString(%.17g, %d, %d characters)", value, group, symbolLength);
    destination.Check(call);
    const char* text = destination.text();
    bool negative = value < 0;
    EXPECT(*text == '-' || !negative, "%s: no minus sign", call);
    text += negative;
    EXPECT(std::strncmp(text, symbol, size_t(symbolLength)) == 0 && text[symbolLength] == ' ',
           "%s: the symbol and a space do not follow the sign", call);
    const char* number = text + symbolLength + 1;
    EXPECT(WellFormedAmount(number, group != 0), "%s gave the amount \"%s\"", call, number);
    bool fits = std::fabs(value) < (group ? 1e23 : 1e27);
    EXPECT(std::isfinite(value) == (std::strcmp(number, "###") != 0) || (std::isfinite(value) && !fits),
           "%s gave the amount \"%s\"", call, number);
}

void DateToString(Random& random)
{
    char separatorText[4000];
    const char* separator = AnyText(random, separatorText);
    auto part = [&](int low, int high) { return random.Percent(60) ? random.Between(low, high) : random.Edgy(); };
    int day = part(1, 31), month = part(0, 13), year = part(0, 12000);
    int format = random.Percent(80) ? random.Between(0, 0x1F) : random.Edgy();
    // Day and month of up to 12 characters ("0" and a signed number), a year
    // of up to 14, a month name of up to 9, and two separators or spaces.
    int separatorLength = int(std::strlen(separator));
    Destination destination(12 + 12 + 14 + 2 * std::max(separatorLength, 1) + 1);
    Journal('x', nullptr, CallDateToString, WPARAM(format), LPARAM(separatorLength));
    EXPECT(TB_DateToString(destination.text(), day, month, year, separator, format) == 1,
           "TB_DateToString answered other than 1");
    char call[96];
    std::snprintf(call, sizeof call, "TB_DateToString(%d, %d, %d, %d characters, 0x%X)", day, month, year,
                  separatorLength, unsigned(format));
    destination.Check(call);
}

}  // namespace

// The formatters through the library's exports, with any values.
void Format(Random& random, int)
{
    ++counts.formatted;
    if (random.Percent(50))
        CurrencyToString(random);
    else
        DateToString(random);
}

// ---- The parent's side --------------------------------------------------

NotificationWatch WatchNotification(HWND from, int slot, int code, const CellRecord& r)
{
    // A heading speaks for its table: only the table's own reports are watched.
    if (slot >= 0 && from != TableIn(slot))
        slot = -1;
    TableState* state = slot >= 0 ? StateOf(from) : nullptr;
    NotificationWatch watch = {from, slot, code, state && state->cacheOn && code == TBN_GETCELL && !IsReaderRequest(),
                               false, r.param1};
    if (slot < 0)
        return watch;
    if (code == TBN_DROP)
        CheckDrop(from, r);
    if (watch.throughCache) {
        EXPECT(r.param2 == 0 || r.param2 == 1, "a cell request through the cache with param2 %lld", (long long)r.param2);
        watch.hit = r.param2 == 1;
        if (watch.hit)
            CheckCacheHit(from, r);
    }
    return watch;
}

void WatchAnswered(const NotificationWatch& watch, const CellRecord& r)
{
    if (watch.slot < 0 || TableIn(watch.slot) != watch.from)
        return;
    if (watch.throughCache && !watch.hit && watch.param1 == 0 && !r.ownerDrawn)
        NoteCacheStore(watch.from, r);
}

namespace {

// A call of the library made from inside another one: the progress of a best
// fit, the answer to a cell request.
void NestedCall(Random& random, int slot)
{
    switch (random.Below(4)) {
    case 0: Layout(random, slot); break;
    case 1: Cache(random, slot); break;
    case 2: Format(random, slot); break;
    default: DropFiles(random, slot); break;
    }
}

}  // namespace

void PrintCallCounts(const char* prefix)
{
    std::printf("%s%d best fits, %d fits to the window, %d cache hits checked of %d stores seen, %d drops checked "
                "(%d of drags, %d files), %d formatted; drags meant to end by",
                prefix, counts.bestFits, counts.fitsToWindow, counts.cacheHitsChecked, counts.cacheStoresSeen,
                counts.dropsChecked, counts.dragsDropped, counts.filesDropped, counts.formatted);
    for (int ender = 0; ender < EnderCount; ++ender)
        std::printf("%s %s %d", ender ? "," : "", enderNames[ender], counts.dragsEnded[ender]);
    std::printf("\n");
}
