/*
 * Builds the windows, fonts, pens, bitmaps and text buffers that the storm works with, and gives
 * its steps the means to create, place, message and destroy tables. CreateWorld must come before
 * any table, since it registers the classes and makes the host and fonts that CreateTableIn uses.
 * The slots in g_world are the shared record of live tables: CreateTableIn and DestroyTableIn
 * change them and SlotOf searches them, also while a message is still being handled. Send and Post
 * write to the journal first, and Pump runs what waits in the queue.
 */
#include "world.h"

#include "controls.h"
#include "solid_bitmap.h"

#include <algorithm>

World g_world;
Random* g_random;

LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Stands in for a heading: the table sends it queries, invalidates it and
// paints it at once.
static LRESULT CALLBACK HeadingStandIn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // These two calls draw nothing of their own but validate the window. Left invalid, it
        // would bring WM_PAINT again and again until Pump reached its limit.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_USER || message == TBM_ENABLECOLRESIZE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

static void Register(const char* name, WNDPROC procedure)
{
    WNDCLASSA info = {};
    info.lpfnWndProc = procedure;
    info.hInstance = GetModuleHandleA(nullptr);
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    info.lpszClassName = name;
    RegisterClassA(&info);
}

void FillText(Random& random, char* text, int size)
{
    int length = random.Percent(70) ? random.Below(std::min(size, 40)) : random.Below(size);
    for (int i = 0; i < length; ++i) {
        int kind = random.Below(20);
        text[i] = char(kind == 0 ? '\n' : kind == 1 ? '&' : kind == 2 ? random.Between(0x80, 0xFF)
                                                                     : random.Between(0x20, 0x7E));
    }
    text[length] = 0;
}

void CreateWorld()
{
    Random random(g_run.seed, 0xFFFFFFFFull);
    Register("StormParent", ParentProcedure);
    Register("StormHeading", HeadingStandIn);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    TB_InitTable(instance);
    g_world.host = CreateWindowExA(0, "StormParent", "storm", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000,
                                   740, nullptr, nullptr, instance, nullptr);
    g_world.otherHost = CreateWindowExA(0, "StormParent", "other parent", WS_POPUP, 0, 0, 100, 100, nullptr,
                                        nullptr, instance, nullptr);
    for (HWND& heading : g_world.headings)
        heading = CreateWindowExA(0, "StormHeading", "", WS_CHILD | WS_VISIBLE, 0, 700, 300, 20, g_world.host,
                                  nullptr, instance, nullptr);

    const char* faces[] = {"Tahoma", "Courier New", "Arial", "Times New Roman"};
    for (int height : {9, 13, 16, 24, 40, 90})
        g_world.fonts.push_back(CreateFontA(-height, 0, 0, 0, random.Percent(30) ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                                            ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                            NONANTIALIASED_QUALITY, DEFAULT_PITCH, random.Pick(faces)));
    g_world.pens = {CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), CreatePen(PS_DOT, 1, RGB(0, 0, 255)),
                    CreatePen(PS_SOLID, 5, RGB(0, 128, 0)), HPEN(GetStockObject(NULL_PEN))};
    g_world.bitmaps = {SolidBitmap(1, 1, RGB(255, 0, 0)), SolidBitmap(16, 16, RGB(0, 200, 0)),
                       SolidBitmap(40, 10, RGB(0, 0, 255)), SolidBitmap(200, 120, RGB(200, 200, 0)),
                       SolidBitmap(3, 300, RGB(0, 200, 200))};
    // At least 250 bytes each: the table may hand texts of up to 249 characters over into `text`.
    for (int size : {256, 1028, 2000, 4096}) {
        TextBuffer buffer = {new char[size], size};
        FillText(random, buffer.text, size);
        g_world.buffers.push_back(buffer);
    }
    HWND scratch = CreateWindowExA(0, TQ3220_CLASS, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    // The table answers with the address of the record for its present format, so the wide one is
    // asked for after the switch. Both addresses stay in use once scratch is destroyed, so the
    // records must not depend on this one table.
    g_world.record = reinterpret_cast<CellRecord*>(SendMessageA(scratch, TBM_GETCELLRECORD, 0, 0));
    SendMessageA(scratch, TBM_SETUNICODEFORMAT, 1, 0);
    g_world.wideRecord = reinterpret_cast<CellRecordW*>(SendMessageA(scratch, TBM_GETCELLRECORD, 0, 0));
    DestroyWindow(scratch);
    CreateControls(random);
    Pump();
}

int RandomRowCount(Random& random)
{
    switch (random.Below(10)) {
    case 0: return 0;
    case 1: return random.Between(INT_MAX - 40, INT_MAX);
    case 2:
    case 3: return random.Between(1, 30);
    case 4:
    case 5: return random.Between(1, 1000);
    }
    return random.Between(0, 10000000);
}

void CreateTableIn(int slot, Random& random)
{
    if (g_world.slots[slot].window)
        DestroyTableIn(slot);
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (random.Percent(60))
        style |= WS_VSCROLL;
    if (random.Percent(60))
        style |= WS_HSCROLL;
    if (random.Percent(30))
        style |= WS_BORDER;
    if (random.Percent(30))
        style |= TBS_UNICODE;
    DWORD exStyle = random.Percent(20) ? WS_EX_CLIENTEDGE : 0;
    int id = random.Percent(90) ? 100 + slot : random.Edgy();
    int x = random.Between(0, 600), y = random.Between(0, 500);
    // Mostly small enough that a paint asks for a few hundred cells at most.
    int width = random.Percent(10) ? random.Between(0, 20) : random.Percent(80) ? random.Between(20, 600)
                                                                                : random.Between(600, 900);
    int height = random.Percent(10) ? random.Between(0, 20) : random.Percent(80) ? random.Between(20, 350)
                                                                                 : random.Between(350, 700);
    bool pictured = random.Percent(50);
    if (pictured) {
        // Only pictured tables look for a free place; the others may be created over each other.
        // The range is the one x and y were drawn from.
        POINT place = ClearPlace(random, nullptr, {x, y}, {width, height}, {0, 0, 600, 500});
        x = place.x;
        y = place.y;
    }
    HWND table = CreateWindowExA(exStyle, TQ3220_CLASS, "", style, x, y, width, height, g_world.host,
                                 HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    Journal('+', table, WM_CREATE, WPARAM(style), LPARAM(id));
    if (!table)
        Fail(InvariantBroken, "a table could not be created (style 0x%lX, %d x %d)", style, width, height);
    if (TableIsUnicode(StateOf(table)) != ((style & TBS_UNICODE) != 0))
        Fail(InvariantBroken, "a table of style 0x%lX was created in the other format", style);
    // The slot is filled before the first Send below, so SlotOf already knows the table when a
    // message makes it notify the parent.
    g_world.slots[slot] = {table, style, id, g_world.host, pictured};
    ++g_world.counts.tablesCreated;

    if (random.Percent(70))
        Send(table, WM_SETFONT, WPARAM(g_world.fonts[random.Below(int(g_world.fonts.size()))]), 0);
    // 80 percent keep the default, 18 percent draw 1 to 1000 and 2 percent take the maximum. The
    // capacity is sent before the column count, which is sometimes drawn up to it; a draw of 1 to
    // 20 columns may still exceed a small capacity.
    int capacity = random.Percent(80) ? DefaultColumnCapacity : random.Percent(90) ? random.Between(1, 1000)
                                                                                   : MaxColumnCapacity;
    if (capacity != DefaultColumnCapacity)
        Send(table, TBM_SETCOLCAPACITY, WPARAM(capacity));
    int columns = random.Percent(10) ? 0 : random.Percent(80) ? random.Between(1, 20) : random.Between(1, capacity);
    Send(table, TBM_SETCOLCOUNT, WPARAM(columns));
    int widthsToSet = std::min(columns, 40);
    for (int column = 0; column < widthsToSet; ++column)
        if (random.Percent(60))
            Send(table, TBM_SETCOLWIDTH, WPARAM(column), random.Percent(10) ? 0 : random.Between(1, 1023));
    Send(table, TBM_SETROWCOUNT, 0, RandomRowCount(random));
    if (random.Percent(30))
        Send(table, TBM_SETROWSELECT, 1);
    if (random.Percent(20))
        Send(table, TBM_SETROWLINES, 1);
    if (random.Percent(20))
        Send(table, TBM_SETCOLLINES, WPARAM(random.Between(0, 2)));
    if (random.Percent(10))
        Send(table, TBM_SETFILLLAST, 1);
    if (random.Percent(10))
        Send(table, TBM_SETMULTILINE, 1);
    if (random.Percent(50)) {
        Send(table, TBM_SETSELECTMODE, 1);
        if (random.Percent(50))
            Send(table, TBM_SETHIGHLIGHT, 1);  // the range painted as the current cell is
    }
}

void DestroyTableIn(int slot)
{
    HWND table = g_world.slots[slot].window;
    // Cleared before DestroyWindow, so a notification sent during the destruction no longer finds
    // the table in a slot, and a nested call for this slot returns at once.
    g_world.slots[slot].window = nullptr;
    if (!table)
        return;
    Journal('-', table, WM_DESTROY, 0, 0);
    DestroyWindow(table);
    g_world.destroyed.push_back(table);
    // The 4097th entry drops the oldest 2048 and leaves 2049, so the list stays bounded.
    // WasDestroyed no longer knows the dropped ones.
    if (g_world.destroyed.size() > 4096)
        g_world.destroyed.erase(g_world.destroyed.begin(), g_world.destroyed.begin() + 2048);
}

bool OverlapsHostWindow(HWND except, const RECT& place)
{
    for (HWND other = GetWindow(g_world.host, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        RECT theirs, common;
        if (other == except || !IsWindowVisible(other) || !GetWindowRect(other, &theirs))
            continue;
        // GetWindowRect gives screen coordinates while place is in the host's client area, so the
        // RECT is converted as its two corner points.
        MapWindowPoints(nullptr, g_world.host, reinterpret_cast<POINT*>(&theirs), 2);
        // Rectangles that only touch do not count: 0 to 100 and 100 to 200 have an empty
        // intersection. An empty place, such as that of a table of width 0, overlaps nothing
        // either.
        if (IntersectRect(&common, &place, &theirs))
            return true;
    }
    return false;
}

POINT ClearPlace(Random& random, HWND except, POINT place, SIZE size, const RECT& range)
{
    // Up to eight places are tested, the given one first. If all are covered, the one drawn after
    // the eighth test is returned untested, so the caller may still get a covered place.
    for (int tries = 0; tries < 8; ++tries) {
        if (!OverlapsHostWindow(except, {place.x, place.y, place.x + size.cx, place.y + size.cy}))
            break;
        place = {random.Between(range.left, range.right), random.Between(range.top, range.bottom)};
    }
    return place;
}

int SlotOf(HWND window)
{
    // Empty slots hold null, so without the test of window a null handle would match the first
    // empty slot.
    for (int slot = 0; slot < TableSlots; ++slot)
        if (window && g_world.slots[slot].window == window)
            return slot;
    return -1;
}

bool WasDestroyed(HWND window)
{
    return std::find(g_world.destroyed.begin(), g_world.destroyed.end(), window) != g_world.destroyed.end();
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Journal('>', window, message, wParam, lParam);
    return SendMessageA(window, message, wParam, lParam);
}

LRESULT SendWithKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool shift, bool control)
{
    BYTE keys[256], held[256];
    GetKeyboardState(keys);
    std::copy(keys, keys + 256, held);
    // The high bit marks a key as down in the thread's key table. Whatever the message sets off
    // sees these keys too, until the saved table is put back.
    held[VK_SHIFT] = shift ? 0x80 : 0;
    held[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(held);
    LRESULT result = Send(window, message, wParam, lParam);
    SetKeyboardState(keys);
    return result;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Journal('p', window, message, wParam, lParam);
    PostMessageA(window, message, wParam, lParam);
}

void Pump()
{
    MSG message;
    for (int i = 0; i < 20000; ++i) {
        // The two ranges leave out WM_TIMER alone. Messages above it are taken only when none
        // below it waits, and the loop ends when both ranges are empty.
        if (!PeekMessageA(&message, nullptr, 0, WM_TIMER - 1, PM_REMOVE)
            && !PeekMessageA(&message, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_REMOVE))
            return;
        // Key messages get their WM_CHAR here; it is posted to the queue, and a later pass runs
        // it.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Fail(InvariantBroken, "the message queue never empties (a window that is never validated?)");
}

TableState* StateOf(HWND table)
{
    // The cast holds only for a table's own window, so SpeaksWide compares the class name and the
    // heading style before it calls this.
    return static_cast<TableState*>(ReadFromWindow(table, StateAddressWord));
}
