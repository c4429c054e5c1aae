// The heading strips in the storm: attached to the tables and detached, by
// TBM_ATTACHHEADING and by the link query itself, sent their messages, and
// their borders dragged with the mouse while the parent answers each step
// of the resize with any width.
#include "actions.h"
#include "checks.h"
#include "controls.h"
#include "pictures.h"
#include "heading/heading_state.h"

#include <algorithm>
#include <cstdio>

// Shared by the functions below: the strip now in each slot, the handles already destroyed, and
// how many border drags are under way.
ControlsWorld g_controls;

namespace {

// Indexed by strip slot. The order matters: the code below takes slot 2 for the row heading, and
// BorderDrag picks from slots 0 and 1 because those hold the column headings.
const DWORD stripStyles[StripSlots] = {TBS_HEADING, TBS_HEADING | TBS_3D, TBS_HEADING | TBS_ROWHEADING};

HeadingState* HeadingOf(HWND strip)
{
    return static_cast<HeadingState*>(ReadFromWindow(strip, HeadingAddressWord));
}

// Fills one slot and replaces the strip already there, so it serves both the first creation and a
// recreation in the middle of a run.
void CreateStrip(int index, Random& random)
{
    HWND& strip = g_controls.strips[index];
    if (strip) {
        Journal('-', strip, WM_DESTROY, 1, 0);
        DestroyWindow(strip);
        // Listed only after DestroyWindow returns. Until then the slot still holds the handle, so
        // StripIndex finds the strip during the messages of its own destruction.
        g_controls.destroyed.push_back(strip);
        // Bounds the list over a long run: the 4097th handle drops the oldest 2048 and leaves
        // 2049.
        if (g_controls.destroyed.size() > 4096)
            g_controls.destroyed.erase(g_controls.destroyed.begin(), g_controls.destroyed.begin() + 2048);
    }
    // The row heading is narrow and tall, the others wide and low. The ranges start at 0, so
    // strips without any area are tried too.
    bool row = index == 2;
    int width = row ? random.Between(0, 80) : random.Between(0, 900);
    int height = row ? random.Between(0, 700) : random.Between(0, 40);
    // For a child window the menu argument is the control id: 200, 201 or 202 by slot. StripReport
    // expects that id back in the notifications.
    strip = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | stripStyles[index], random.Between(0, 300),
                            random.Between(0, 300), width, height, g_world.host, HMENU(INT_PTR(200 + index)),
                            GetModuleHandleA(nullptr), nullptr);
    Journal('+', strip, WM_CREATE, WPARAM(stripStyles[index]), 200 + index);
    if (!strip)
        Fail(InvariantBroken, "a heading strip could not be created");
    if (random.Percent(50))
        Send(strip, WM_SETFONT, WPARAM(g_world.fonts[random.Below(int(g_world.fonts.size()))]), 0);
}

// The live table the strip is linked to, as the strip itself sees it.
TableState* LinkOf(const HeadingState* heading)
{
    if (!heading->table || !heading->cellRecord)
        return nullptr;
    // The stored table pointer is compared and not followed here, because the table may have been
    // freed with its window.
    if (ReadFromWindow(heading->tableWindow, StateAddressWord) != heading->table)
        return nullptr;  // its table died: the strip drops the link when it next looks
    return heading->table;
}

// The slot of a current strip, or -1. A null window matches nothing, even while slots are still
// null.
int StripIndex(HWND window)
{
    for (int i = 0; i < StripSlots; ++i)
        if (window && g_controls.strips[i] == window)
            return i;
    return -1;
}

// Bounds the column indices used with columnWidths. With a count of 300 and a capacity of 256,
// only columns 0 to 255 are usable.
int Usable(const TableState* table)
{
    return std::min(table->columnCount, table->columnCapacity);
}

// Checks from the outside in: the window before its record is read, then the record before its
// link is followed.
void CheckStrip(int index)
{
    HWND strip = g_controls.strips[index];
    char name[48];
    snprintf(name, sizeof name, "heading %p (strip %d)", (void*)strip, index);
    EXPECT(IsWindow(strip), "the window is gone", name);
    HeadingState* h = HeadingOf(strip);
    EXPECT(h && h->window == strip, "the record does not name the window", name);
    EXPECT(h->sizingState >= 0 && h->sizingState <= 2, "sizing state %d", name, h->sizingState);
    // This holds in one direction only: state 0 forbids the capture, but a nonzero state without
    // the capture is accepted.
    EXPECT(h->sizingState != 0 || GetCapture() != strip, "the capture is held after the drag ended", name);
    TableState* table = LinkOf(h);
    // An unlinked strip passes, since detaching is an ordinary step. A link must agree from both
    // ends: the strip names the window, and that window's state names the same table.
    if (table) {
        EXPECT(IsWindow(h->tableWindow) && table->window == h->tableWindow && StateOf(h->tableWindow) == table,
               "linked to %p, which is no live table", name, (void*)h->tableWindow);
        EXPECT(h->cellRecord == g_world.record, "the link names another record", name);
    }
}

}  // namespace

// Null when the strip is detached or its table has died; TraceTables prints that as slot -1.
TableState* StripTable(HWND strip)
{
    return LinkOf(HeadingOf(strip));
}

bool StripDraggingBorder(HWND strip)
{
    return HeadingOf(strip)->sizingState == 2;
}

// Destroyed strips still count, as far back as the list reaches. Null is never a control of the
// world.
bool IsControlOfWorld(HWND window)
{
    return StripIndex(window) >= 0 || (window && window == g_controls.edit)
        || std::find(g_controls.destroyed.begin(), g_controls.destroyed.end(), window) != g_controls.destroyed.end();
}

void CreateStrips(Random& random)
{
    for (int i = 0; i < StripSlots; ++i)
        CreateStrip(i, random);
}

void CheckStrips()
{
    for (int i = 0; i < StripSlots; ++i)
        CheckStrip(i);
}

// A strip's report: it lives, it is linked to a live table, and it reaches
// that table's notification window with its own id.
int StripReport(HWND receiver, HWND from, WPARAM wParam, const CellRecord& r)
{
    int code = HIWORD(wParam);
    char name[64];
    snprintf(name, sizeof name, "notification %s from heading %p", NotificationName(code), (void*)from);
    // Comes before HeadingOf, so that no record is read from a window that is no longer in a slot.
    EXPECT(StripIndex(from) >= 0, "the heading was destroyed before", name);
    HeadingState* h = HeadingOf(from);
    EXPECT(h, "the heading has no record", name);
    TableState* table = LinkOf(h);
    EXPECT(table, "the heading is linked to no live table", name);
    EXPECT(receiver == table->notifyWindow, "sent to %p, the table's notification window is %p", name,
           (void*)receiver, (void*)table->notifyWindow);
    EXPECT(LOWORD(wParam) == LOWORD(GetWindowLongA(from, GWL_ID)), "control id %d", name, LOWORD(wParam));
    EXPECT(r.code == code, "the record's code is %d", name, r.code);
    // Decides whether TBN_GETCELL is checked by its row or by its column.
    bool rowStrip = (GetWindowLongA(from, GWL_STYLE) & TBS_ROWHEADING) != 0;
    switch (code) {
    // Has two checks of its own, then falls through to the column checks it shares with the begin
    // and the end of a resize.
    case TBN_RESIZING:
        EXPECT(h->sizingState == 2, "resizing in sizing state %d", name, h->sizingState);
        EXPECT(r.param1 >= 0, "width %lld", name, (long long)r.param1);
        [[fallthrough]];
    case TBN_BEGINRESIZE:
    case TBN_ENDRESIZE:
        EXPECT(!rowStrip, "from a row heading", name);
        EXPECT(r.column == h->sizingColumn && r.column >= 0 && r.column < Usable(table), "column %d of %d, dragged %d",
               name, r.column, Usable(table), h->sizingColumn);
        // By the time the end is reported, the table must already store the final width, whatever
        // the parent answered on the way.
        if (code == TBN_ENDRESIZE)
            EXPECT(r.param1 == table->columnWidths[r.column], "width %lld, the column's is %d", name, (long long)r.param1,
                   table->columnWidths[r.column]);
        break;
    case TBN_GETCELL:
        if (rowStrip)
            EXPECT(r.row >= 0 && r.row < table->rowCount, "row %d of %d", name, r.row, table->rowCount);
        else
            EXPECT(r.column >= 0 && r.column < Usable(table), "column %d of %d", name, r.column, Usable(table));
        break;
    }
    // The slot is that of the linked table, not of the strip.
    return SlotOf(table->window);
}

// Plays the parent by changing the record in place. Other codes, and about half of the
// TBN_RESIZING notifications, keep the proposed width.
void AnswerResize(Random& random, int code, CellRecord& r)
{
    if (code == TBN_BEGINRESIZE) {
        if (random.Percent(15))
            r.param1 = 0;  // the parent refuses the drag
        return;
    }
    if (code != TBN_RESIZING || random.Percent(50))
        return;
    // Draws 3 and 4 both reach the default, so two changed answers in five are ordinary widths and
    // the rest are negative, huge or edge values.
    switch (random.Below(5)) {
    case 0: r.param1 = random.Between(-1000, -1); break;
    case 1: r.param1 = random.Percent(50) ? INT_MAX : random.Between(100000, INT_MAX); break;
    case 2: r.param1 = random.Edgy(); break;
    default: r.param1 = random.Between(0, 600); break;
    }
}

// Heading messages, attaching and detaching, painting and recreating.
void HeadingAction(Random& random, int slot)
{
    // The table comes from the caller and the strip is drawn separately, so any strip can meet any
    // table.
    HWND table = g_world.slots[slot].window;
    int index = random.Below(StripSlots);
    HWND strip = g_controls.strips[index];
    switch (random.Below(12)) {
    case 0:
    case 1:
    case 2: {
        // The table names the strip as one of its headings (any kind, any strip).
        HWND targets[] = {strip, strip, strip, g_world.headings[0], nullptr};
        // Kind 1 goes with the row heading and 0 with the others; about 15% of the sends below
        // swap them on purpose.
        int kind = index == 2 ? 1 : 0;
        HWND target = random.Pick(targets);
        Send(table, TBM_ATTACHHEADING, WPARAM(random.Percent(85) ? kind : 1 - kind), LPARAM(target));
        if (target == strip)
            RefreshStrip(strip);  // a heading shows its new table from its next paint on
        break;
    }
    case 3: {
        // The link query sent directly: a live table's, or a detach.
        HeadingLink link = {StateOf(table), g_world.record};
        WPARAM query = random.Percent(90) ? TBQ_LINK : WPARAM(random.Edgy());
        Send(strip, WM_USER, query, random.Percent(50) ? LPARAM(&link) : 0);
        RefreshStrip(strip);
        break;
    }
    case 4: {
        static const UINT messages[] = {TBM_SETCOLCOUNT, TBM_GETCOLWIDTH, TBM_GETCOLCOUNT, TBM_ENABLECOLRESIZE,
                                        TBM_SETCOLLINES, TBM_SETROWLINES, TBM_SETFRAMEWIDTH, TBM_SETBKCOLOR,
                                        TBM_SETTEXTCOLOR, TBM_GETAVECHARWIDTH, TBM_GETCELLRECORD, WM_GETFONT};
        UINT message = random.Pick(messages);
        WPARAM w = WPARAM(random.Percent(80) ? random.Between(-2, 40) : random.Edgy());
        // The general draw above is made even when it is replaced here. Skipping it would shift
        // every later draw of the step and change what a seed replays.
        if (message == TBM_SETCOLCOUNT)
            w = WPARAM(random.Percent(80) ? random.Between(0, 300) : random.Edgy());
        if (message == TBM_SETFRAMEWIDTH)
            w = WPARAM(random.Percent(90) ? random.Between(-5, 30) : random.Edgy());
        Send(strip, message, w, LPARAM(random.Next() & 0xFFFFFF));
        // The strip keeps these for its next paint.
        if (message == TBM_SETROWLINES || message == TBM_SETFRAMEWIDTH || message == TBM_SETBKCOLOR ||
            message == TBM_SETTEXTCOLOR)
            RefreshStrip(strip);
        break;
    }
    case 5:
        Send(strip, WM_SETFONT,
             WPARAM(random.Percent(85) ? g_world.fonts[random.Below(int(g_world.fonts.size()))] : nullptr), 1);
        RefreshStrip(strip);
        break;
    case 6: {
        static const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                        WM_MOUSEMOVE};
        RECT client;
        GetClientRect(strip, &client);
        // Mostly within 5 pixels of the client area, to hit its edges. The rest use the full 16
        // bits of a packed coordinate, where 65535 reads back as -1 when taken as signed.
        int x = random.Percent(90) ? random.Between(-5, client.right + 5) : random.Between(0, 65535);
        int y = random.Percent(90) ? random.Between(-5, client.bottom + 5) : random.Between(0, 65535);
        // Drawn independently of the message, so a button message may come without its own key
        // flag.
        WPARAM keys = (random.Percent(50) ? MK_LBUTTON : 0) | (random.Percent(25) ? MK_SHIFT : 0);
        SendWithKeys(strip, random.Pick(messages), keys, MAKELPARAM(x, y), keys & MK_SHIFT, false);
        break;
    }
    case 7:
    case 8: {
        InvalidateRect(strip, nullptr, random.Percent(50));
        // Journalled by hand because UpdateWindow delivers WM_PAINT itself, and does so only if
        // something is left to paint.
        Journal('>', strip, WM_PAINT, 1, 0);
        UpdateWindow(strip);
        break;
    }
    case 9: {
        Journal('s', strip, WM_SIZE, 0, 0);
        bool row = index == 2;
        SetWindowPos(strip, nullptr, random.Between(-20, 600), random.Between(-20, 600),
                     row ? random.Between(0, 100) : random.Between(0, 1000),
                     row ? random.Between(0, 740) : random.Between(0, 60), SWP_NOZORDER);
        break;
    }
    // One in five of these recreates the strip; the others cancel, which may break off a drag that
    // BorderDrag left open.
    case 10:
        if (random.Percent(20))
            CreateStrip(index, random);
        else
            Send(strip, WM_CANCELMODE);
        break;
    default: Send(strip, WM_NULL); break;
    }
}

// A border drag as the user makes it: the pointer comes to a column's right
// border, the button goes down, moves follow anywhere, and the button is
// released (or not: the drag may be left, broken off or its table destroyed).
void BorderDrag(Random& random, int slot)
{
    HWND table = g_world.slots[slot].window;
    // Slots 0 and 1 only: StripReport rejects resize notifications from a row heading.
    int index = random.Below(2);
    HWND strip = g_controls.strips[index];
    HeadingState* h = HeadingOf(strip);
    // Attaches when there is no live link, and sometimes again over an existing one.
    if (!LinkOf(h) || random.Percent(20)) {
        Send(table, TBM_ATTACHHEADING, 0, LPARAM(strip));
        RefreshStrip(strip);
    }
    if (random.Percent(90))
        Send(strip, TBM_ENABLECOLRESIZE, 1);
    // Read again, because the messages just sent may have changed the link.
    TableState* linked = LinkOf(h);
    // An action nested in a notification of a running drag must not start a second one. The count
    // raised below is lowered at the end, so no return may come between.
    if (!linked || g_controls.dragging)
        return;
    ++g_controls.counts.borderDrags;
    ++g_controls.dragging;
    RECT client;
    GetClientRect(strip, &client);
    int usable = Usable(linked);
    // Picks one of up to 12 columns from the left one on. With left column 3 and 10 usable, that
    // is 3 to 9. The outer max keeps the range at 1 when no column is left.
    int column = linked->leftColumn + random.Below(std::max(1, std::min(usable - std::max(linked->leftColumn, 0), 12)));
    // Wide enough for a sum of widths that may each be close to INT_MAX.
    long long x = 0;
    // Adds the widths up to and including the chosen column: 50, 60 and 70 put its right border at
    // 180, and the pointer lands between 174 and 186.
    for (int c = std::max(linked->leftColumn, 0); c <= column && c < usable; ++c)
        x += linked->columnWidths[c];
    // 32767 is the largest positive value that a signed 16-bit mouse coordinate holds.
    int borderX = int(std::min<long long>(x + random.Between(-6, 6), 32767));
    int y = client.bottom / 2;
    // From here on the linked table is not touched: a notification answered during these messages
    // may destroy it.
    Send(strip, WM_MOUSEMOVE, 0, MAKELPARAM(borderX, y));
    Send(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(borderX, y));
    // The window is tested before each move, since handling the previous one may have destroyed
    // the strip.
    for (int moves = random.Below(6); moves > 0 && IsWindow(strip); --moves) {
        int to = random.Percent(80) ? borderX + random.Between(-200, 300) : random.Edgy();
        int toY = random.Percent(90) ? y : random.Edgy();
        // A posted move waits in the queue and may arrive after the drag has ended.
        if (random.Percent(15))
            Post(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, toY));
        else
            Send(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, toY));
    }
    if (IsWindow(strip)) {
        // Seven endings in ten release the button, and one each cancels, gives up the capture or
        // leaves the drag open.
        int ending = random.Below(10);
        int to = borderX + random.Between(-200, 300);
        if (ending < 7)
            Send(strip, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
        else if (ending == 7)
            Send(strip, WM_CANCELMODE);
        else if (ending == 8)
            ReleaseCapture();  // another window takes the mouse
        // else the drag is left where it is; a later step goes on with it
    }
    --g_controls.dragging;
}
