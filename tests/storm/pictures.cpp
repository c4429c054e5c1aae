#include "pictures.h"
#include "calls.h"
#include "checks.h"
#include "controls.h"
#include "png_writer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

int g_pictureEvery = 16;
int g_pictureFrom = INT_MAX;
const char* g_picturesFolder;

namespace {

// Sibling windows are not clipped from each other, and the window system
// moves the bits of one over another as it moves, sizes and scrolls them:
// where windows overlap, or overlapped since the last full repaint, a picture
// holds pixels its own paints did not draw. Such windows are repainted at a
// check but not compared.
std::vector<HWND> covered;

// Tables an in-cell edit was started on since their last check.
std::vector<HWND> editsStarted;

bool Holds(const std::vector<HWND>& windows, HWND window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool OverlapsSibling(HWND window)
{
    RECT own;
    GetWindowRect(window, &own);
    MapWindowPoints(nullptr, g_world.host, reinterpret_cast<POINT*>(&own), 2);
    return OverlapsHostWindow(window, own);
}

void NoteSiblings(HWND window)
{
    if (!Holds(covered, window) && IsWindowVisible(window) && OverlapsSibling(window))
        covered.push_back(window);
}

void CutWindow(HRGN area, HWND window, HWND other)
{
    if (!IsWindowVisible(other))
        return;
    RECT place;
    GetWindowRect(other, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    HRGN cut = CreateRectRgnIndirect(&place);
    CombineRgn(area, area, cut, RGN_DIFF);
    DeleteObject(cut);
}

// The part of the client area that only the window itself draws: inside its
// parent's client area, and under no child of its own (an in-cell edit, whose
// caret blinks by itself).
HRGN OwnArea(HWND window)
{
    RECT client, parent;
    GetClientRect(window, &client);
    HRGN area = CreateRectRgnIndirect(&client);
    GetClientRect(GetParent(window), &parent);
    MapWindowPoints(GetParent(window), window, reinterpret_cast<POINT*>(&parent), 2);
    HRGN inside = CreateRectRgnIndirect(&parent);
    CombineRgn(area, area, inside, RGN_AND);
    DeleteObject(inside);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        CutWindow(area, window, child);
    // A start of an in-cell edit paints the current row without highlight,
    // and any later paint with it: until the table is repainted in full, or
    // while the edit is shown, that row may show either.
    TableState* table = SlotOf(window) >= 0 ? StateOf(window) : nullptr;
    if (table && (Holds(editsStarted, window) || (table->editWindow && IsWindowVisible(table->editWindow)))) {
        long long top = ((long long)table->currentRow - table->topRow) * table->rowHeight;
        RECT row = {client.left, LONG(std::max(-1LL, std::min<long long>(top, client.bottom))), client.right, 0};
        row.bottom = LONG(std::min<long long>(top + table->rowHeight, client.bottom + 1));
        HRGN cut = CreateRectRgnIndirect(&row);
        CombineRgn(area, area, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return area;
}

struct Difference {
    int pixels = 0;
    RECT box = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    POINT first = {};
    DWORD shown = 0, repainted = 0;
};

Difference Compare(const Picture& shown, const Picture& repainted, HRGN area)
{
    Difference difference;
    std::vector<char> bytes(GetRegionData(area, 0, nullptr));
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (bytes.empty() || !GetRegionData(area, DWORD(bytes.size()), data))
        return difference;
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        LONG left = std::max(rects[i].left, 0L), right = std::min<LONG>(rects[i].right, shown.width);
        for (LONG y = std::max(rects[i].top, 0L); left < right && y < std::min<LONG>(rects[i].bottom, shown.height);
             ++y) {
            const DWORD* was = shown.pixels.data() + size_t(y) * shown.width;
            const DWORD* now = repainted.pixels.data() + size_t(y) * shown.width;
            if (std::equal(was + left, was + right, now + left))
                continue;
            for (LONG x = left; x < right; ++x) {
                if (was[x] == now[x])
                    continue;
                if (difference.pixels++ == 0)
                    difference = {1, {x, y, x + 1, y + 1}, {x, y}, was[x], now[x]};
                difference.box = {std::min(difference.box.left, x), std::min(difference.box.top, y),
                                  std::max(difference.box.right, x + 1), std::max(difference.box.bottom, y + 1)};
            }
        }
    }
    return difference;
}

struct Pictured {
    HWND window;
    int slot;
    const char* kind;
};

bool Showing(HWND window)
{
    RECT client;
    return IsWindowVisible(window) && GetClientRect(window, &client) && !IsRectEmpty(&client);
}

// The pictured tables that paint what they show, and the strips they name as
// their headings. A table with painting off, one whose cells nobody answers
// and one whose column border is being dragged show an older picture by design.
std::vector<Pictured> PicturedWindows()
{
    std::vector<Pictured> windows;
    for (int slot = 0; slot < TableSlots; ++slot) {
        const Slot& s = g_world.slots[slot];
        TableState* t = s.window ? StateOf(s.window) : nullptr;
        if (!t || !s.pictured || !t->redraw || !t->notifyWindow)
            continue;
        bool dragging = false;
        for (HWND strip : g_controls.strips)
            dragging |= StripTable(strip) == t && StripDraggingBorder(strip);
        if (!dragging && Showing(s.window))
            windows.push_back({s.window, slot, "table"});
        for (HWND strip : g_controls.strips) {
            bool row = GetWindowLongA(strip, GWL_STYLE) & TBS_ROWHEADING;
            if (StripTable(strip) == t && strip == (row ? t->rowHeading : t->columnHeading) && Showing(strip))
                windows.push_back({strip, slot, row ? "row heading" : "column heading"});
        }
    }
    return windows;
}

void WritePictures(const Pictured& pictured, const Picture& shown, const Picture& repainted)
{
    if (!g_picturesFolder)
        return;
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\step%d-%p-shown.png", g_picturesFolder, g_run.step, (void*)pictured.window);
    WritePng(shown, path);
    std::snprintf(path, sizeof path, "%s\\step%d-%p-repainted.png", g_picturesFolder, g_run.step,
                  (void*)pictured.window);
    WritePng(repainted, path);
}

// Where the visible children of a window lie, in the host's client
// coordinates, for a failed check.
void PrintWindows(HWND parent, int depth)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, g_world.host, reinterpret_cast<POINT*>(&place), 2);
        char name[64];
        GetClassNameA(child, name, sizeof name);
        std::printf("  %*s%p %s style 0x%08lX: %ld,%ld..%ld,%ld\n", 2 * depth, "", (void*)child, name,
                    GetWindowLongA(child, GWL_STYLE), place.left, place.top, place.right, place.bottom);
        PrintWindows(child, depth + 1);
    }
}

void CheckPicture(const Pictured& pictured, const Picture& shown)
{
    Picture repainted = CaptureClientArea(pictured.window);
    if (repainted.width != shown.width || repainted.height != shown.height)
        Fail(InvariantBroken, "%s %p (slot %d) changed its size while it was repainted", pictured.kind,
             (void*)pictured.window, pictured.slot);
    HRGN area = OwnArea(pictured.window);
    Difference d = Compare(shown, repainted, area);
    DeleteObject(area);
    if (d.pixels == 0)
        return;
    WritePictures(pictured, shown, repainted);
    std::printf("storm: the host's visible windows, topmost first:\n");
    PrintWindows(g_world.host, 0);
    Fail(InvariantBroken,
         "the picture of %s %p (slot %d) differs from a full repaint: %d pixels in %ld,%ld..%ld,%ld of %dx%d (the "
         "first at %ld,%ld showed %06lX, repainted %06lX)",
         pictured.kind, (void*)pictured.window, pictured.slot, d.pixels, d.box.left, d.box.top, d.box.right - 1,
         d.box.bottom - 1, shown.width, shown.height, d.first.x, d.first.y, d.shown, d.repainted);
}

// Windows that others overlap now are left as they are.
std::vector<Pictured> UnderNoOther()
{
    std::vector<Pictured> windows = PicturedWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const Pictured& pictured) { return OverlapsSibling(pictured.window); }),
                  windows.end());
    return windows;
}

}  // namespace

void NoteOverlaps()
{
    // Also of windows not compared now: they may be later.
    for (const Slot& slot : g_world.slots)
        if (slot.window)
            NoteSiblings(slot.window);
    for (HWND strip : g_controls.strips)
        NoteSiblings(strip);
}

void CheckPictures()
{
    // The parent answers plainly, and the same as before, while the pictures are taken.
    ++g_world.passive;
    // What the application's message loop paints before anyone looks.
    for (const Pictured& pictured : UnderNoOther())
        UpdateWindow(pictured.window);
    std::vector<Pictured> windows = UnderNoOther();
    std::vector<Picture> shown;
    for (const Pictured& pictured : windows)
        shown.push_back(Holds(covered, pictured.window) ? Picture() : CaptureClientArea(pictured.window));
    ++g_journalPaused;
    for (const Pictured& pictured : windows) {
        InvalidateRect(pictured.window, nullptr, FALSE);
        UpdateWindow(pictured.window);
    }
    --g_journalPaused;
    for (size_t i = 0; i < windows.size(); ++i)
        if (!Holds(covered, windows[i].window))
            CheckPicture(windows[i], shown[i]);
    // Repainted in full while no other window lies over them, these now show only their own pixels.
    auto repainted = [&](HWND window) {
        return !IsWindow(window) ||
               std::any_of(windows.begin(), windows.end(), [&](const Pictured& p) { return p.window == window; });
    };
    covered.erase(std::remove_if(covered.begin(), covered.end(), repainted), covered.end());
    editsStarted.erase(std::remove_if(editsStarted.begin(), editsStarted.end(), repainted), editsStarted.end());
    --g_world.passive;
}

void NoteEditStart(HWND table)
{
    if (!Holds(editsStarted, table))
        editsStarted.push_back(table);
}

void RefreshTable(HWND table)
{
    int slot = SlotOf(table);
    if (slot < 0 || !g_world.slots[slot].pictured)
        return;
    if (StateOf(table)->cacheOn)
        RefreshCache(table);
    Journal('x', table, CallRedrawTable, 0, 0);
    TB_RedrawTable(table);
}

void RefreshStrip(HWND strip)
{
    TableState* table = StripTable(strip);
    int slot = table ? SlotOf(table->window) : -1;
    if (slot >= 0 && g_world.slots[slot].pictured)
        InvalidateRect(strip, nullptr, FALSE);
}

bool LeavesPictureToApplication(UINT message)
{
    switch (message) {
    case TBM_SETROWSELECT:
    case TBM_SETFRAMEWIDTH:
    case TBM_SETTEXTMARGIN:
    case TBM_SETLINEPEN:
    case TBM_SETFILLLAST:
    case TBM_SETBKCOLOR:
    case TBM_SETTEXTCOLOR:
    case TBM_SETCLEARMARGIN:
    case TBM_SETMULTILINE:
    case TBM_SETSHADOWCOLOR:
    case TBM_SETLIGHTCOLOR:
    case TBM_SETCOLCAPACITY:
    case TBM_ADDROWS:
    case TBM_ATTACHHEADING:
    case TBM_SETNOTIFYWINDOW:
    case TBM_DRAWRAISED:
    case TBM_DRAWSUNKEN: return true;
    }
    return false;
}

void ChangeData(Random&, int)
{
    ++g_world.generation;
    Journal('x', nullptr, CallChangeData, WPARAM(g_world.generation), 0);
    for (const Slot& slot : g_world.slots)
        if (slot.window && slot.pictured)
            RefreshTable(slot.window);
}
