/*
 * Picks and carries out one random step against one of several table windows: a table message,
 * mouse, key, scroll, focus, size, paint or another action from a weighted list. RunRandomAction
 * draws a slot, fills it if it is empty, and otherwise draws an action by weight and hands it the
 * slot and the same Random. Actions find their window through g_world, which also lends the fonts,
 * pens, text buffers and headings used as arguments. Any send can run nested actions that replace
 * the table, so handles are compared or read again afterwards. Because everything comes from one
 * stream of draws, adding or removing a draw changes the steps that follow.
 */
#include "actions.h"
#include "calls.h"
#include "checks.h"
#include "controls.h"
#include "pictures.h"
#include "readers.h"
#include "selection.h"
#include "wide.h"

#include <algorithm>

namespace {

// The slot's window at this moment, null if the slot is empty. Read it again after a send or a
// paint, since the slot may by then hold another table.
HWND TableIn(int slot)
{
    return g_world.slots[slot].window;
}

// Returns a copy of one item. The vector must not be empty, as there is no index to draw for it.
template <typename T>
T PickFrom(Random& random, const std::vector<T>& items)
{
    return items[random.Below(int(items.size()))];
}

}  // namespace

// A row or column: the last one, one past it, -1, any int, the one given as
// nearby, or one of the count.
static int IndexArgument(Random& random, int count, int nearby)
{
    // Values 5 and 6 have no case and fall through to the last line, so two draws in seven give an
    // ordinary index.
    switch (random.Below(7)) {
    case 0: return count - 1;
    case 1: return count;
    case 2: return -1;
    case 3: return random.Edgy();
    case 4: return nearby;
    }
    // With a count of zero there is no valid index, so 0 is given, which then lies past the end as
    // well.
    return count > 0 ? random.Between(0, count - 1) : 0;
}

// Needs a table whose state exists, as it is read unchecked. The nearby row reaches two rows
// beyond the view on both sides: with top row 10 and 8 visible rows it is drawn from 8 to 20.
int RowArgument(Random& random, HWND table)
{
    TableState* state = StateOf(table);
    return IndexArgument(random, state->rowCount, state->topRow + random.Between(-2, state->visibleRows + 2));
}

// Like RowArgument it reads the state unchecked. The capacity is the nearby value whatever the
// count is: with 6 columns and a capacity of 20, the draw for it gives 20.
int ColumnArgument(Random& random, HWND table)
{
    TableState* state = StateOf(table);
    return IndexArgument(random, state->columnCount, state->columnCapacity);  // just outside the width array
}

namespace {

// Mostly 0 or 1, with 1 twice as likely as 0; 2 and -1 are also true in C++ but differ from 1,
// which tells a test for nonzero from a comparison with 1.
int Flag(Random& random)
{
    static const int flags[] = {0, 1, 1, 2, -1};
    return random.Percent(90) ? random.Pick(flags) : random.Edgy();
}

// One colour in ten keeps its top byte, which a plain RGB value leaves zero.
COLORREF Colour(Random& random)
{
    return random.Percent(90) ? COLORREF(random.Next() & 0xFFFFFF) : COLORREF(random.Next());
}

// Fills one of the buffers g_world owns and returns its address, so the text outlives this call. A
// later action that draws the same buffer overwrites it.
char* TextArgument(Random& random)
{
    TextBuffer buffer = PickFrom(random, g_world.buffers);
    FillText(random, buffer.text, buffer.size);
    return buffer.text;
}

// Each number is listed once, so all are equally likely. A message whose argument is an address
// also needs a case in TableMessage, or it would be sent a random number as the address.
const UINT tableMessages[] = {
    TBM_SETROWCOUNT, TBM_SETCOLCOUNT, TBM_SETCOLWIDTH, TBM_SETCURROW, TBM_SETCURCOL, TBM_GETCURROW,
    TBM_ENABLECOLRESIZE, TBM_SETROWSPACING, TBM_ATTACHHEADING, TBM_GETCURCOL, TBM_GETCOLWIDTH, TBM_GETCELLRECT,
    TBM_GETAVECHARWIDTH, TBM_GETTEXTWIDTH, TBM_GETROWCOUNT, TBM_GETCOLCOUNT, TBM_GETHEADING, TBM_GETFONT,
    TBM_SETCOLWIDTHCHARS, TBM_GETDC, TBM_SETCOLLINES, TBM_GETCELLRECORD, TBM_SETHIGHLIGHT, TBM_SETROWLINES,
    TBM_SETROWHEIGHT, TBM_GETVISIBLEROWS, TBM_SETROWSELECT, TBM_SETFRAMEWIDTH, TBM_SETDRAGSELECT, TBM_SETTOPROW,
    TBM_GETTOPROW, TBM_SETREDRAW, TBM_SETTEXTMARGIN, TBM_SETLINEPEN, TBM_GETROWHEIGHT, TBM_SETFILLLAST,
    TBM_ACCEPTDROPS, TBM_REDRAWROW, TBM_GETHITX, TBM_GETHITY, TBM_GETEDITWINDOW, TBM_REDRAWCELL, TBM_DRAWRAISED,
    TBM_DRAWSUNKEN, TBM_SETNOTIFYWINDOW, TBM_ADDROWS, TBM_SETBKCOLOR, TBM_SETTEXTCOLOR, TBM_SETPROPSCROLL,
    TBM_SETCOLCAPACITY, TBM_SETTHUMBTRACK, TBM_SETHSCROLLLIMIT, TBM_SETTRACKMODE, TBM_HIDECURROW,
    TBM_SETCLEARMARGIN, TBM_SETMULTILINE, TBM_SETSHADOWCOLOR, TBM_SETLIGHTCOLOR, TBM_SETMESSAGEHOOK, TBM_GETEDIT,
    TBM_GETEDITTEXT, TBM_SETEDITTEXT, WM_USER,
    // Numbers in the table range that are no table messages.
    WM_USER + 117, WM_USER + 120, WM_USER + 126, WM_USER + 129, WM_USER + 139, WM_USER + 178, WM_USER + 189,
    WM_USER + 191, WM_USER + 199,
};

// Every table message, with arguments that are random but never invalid
// addresses: a message that takes an address gets a valid buffer.
void TableMessage(Random& random, int slot)
{
    HWND table = TableIn(slot);
    UINT message = random.Pick(tableMessages);
    // Both arguments start as arbitrary integers, and the cases below replace only what needs a
    // narrower range or a real address. TBM_SETROWCOUNT, for one, still goes out with an arbitrary
    // w.
    WPARAM w = WPARAM(random.Edgy());
    LPARAM l = LPARAM(random.Edgy());
    // Declared outside the switch because l may point at them until the message has been sent.
    CellGeometry geometry;
    RECT rect;
    HDC dc = nullptr;
    switch (message) {
    case TBM_SETROWCOUNT:
        // Two in five counts stay within 100 rows, two in five range up to ten million, and the
        // rest may be any integer, negative ones included.
        l = random.Percent(80) ? random.Between(0, random.Percent(50) ? 100 : 10000000) : random.Edgy();
        break;
    case TBM_ADDROWS: l = random.Percent(80) ? random.Between(-20, 100) : random.Edgy(); break;
    case TBM_SETCOLCOUNT: w = WPARAM(random.Percent(80) ? random.Between(0, 300) : random.Edgy()); break;
    case TBM_SETCOLWIDTH:
        w = WPARAM(ColumnArgument(random, table));
        l = random.Percent(80) ? random.Between(0, 1023) : random.Edgy();
        break;
    case TBM_SETCOLWIDTHCHARS:
    case TBM_GETCOLWIDTH:
        w = WPARAM(ColumnArgument(random, table));
        l = random.Percent(80) ? random.Between(0, 200) : random.Percent(50) ? random.Between(0, 32000) : random.Edgy();
        break;
    case TBM_SETCOLCAPACITY:
        // Nine in ten are ordinary capacities; the remaining tenth is split evenly between the
        // values around 32000 and arbitrary integers.
        w = WPARAM(random.Percent(90) ? random.Between(0, 400) : random.Percent(50) ? random.Between(31999, 32001)
                                                                                     : random.Edgy());
        break;
    case TBM_SETCURROW:
    case TBM_SETTOPROW:
    case TBM_REDRAWROW: l = RowArgument(random, table); break;
    case TBM_SETCURCOL: w = WPARAM(ColumnArgument(random, table)); break;
    case TBM_REDRAWCELL:
        w = WPARAM(ColumnArgument(random, table));
        l = RowArgument(random, table);
        break;
    case TBM_GETCELLRECT:
        // The items of a braced list are evaluated from left to right, so the draws are made in a
        // fixed order, which a function call's arguments would not promise.
        geometry = {ColumnArgument(random, table), RowArgument(random, table), 0, 0, 0, 0, random.Edgy()};
        l = LPARAM(&geometry);
        break;
    case TBM_GETTEXTWIDTH:
    case TBM_SETEDITTEXT: l = random.Percent(95) ? LPARAM(TextArgument(random)) : 0; break;
    case TBM_DRAWRAISED:
    case TBM_DRAWSUNKEN:
        dc = GetDC(table);
        // The sides are drawn independently, so the rectangle can be inverted or lie partly
        // outside the table.
        rect = {random.Between(-50, 500), random.Between(-50, 300), random.Between(-50, 500), random.Between(-50, 300)};
        w = WPARAM(dc);
        l = random.Percent(95) ? LPARAM(&rect) : 0;
        break;
    case TBM_GETEDITTEXT: {
        TextBuffer buffer = PickFrom(random, g_world.buffers);
        // The length never exceeds the size of the buffer that goes with it, and zero is among the
        // choices.
        w = WPARAM(random.Between(0, buffer.size));
        l = LPARAM(buffer.text);
        break;
    }
    case TBM_ATTACHHEADING:
        // The kind in w and the heading in l are drawn separately, so either heading can be
        // offered as either kind, and three times in ten none is.
        w = WPARAM(random.Below(2));
        l = random.Percent(70) ? LPARAM(g_world.headings[random.Below(2)]) : 0;
        break;
    case TBM_SETLINEPEN:
        w = WPARAM(random.Percent(90) ? random.Below(3) : random.Edgy());
        l = random.Percent(80) ? LPARAM(PickFrom(random, g_world.pens)) : 0;
        break;
    case TBM_SETNOTIFYWINDOW: {
        // The host is listed three times so that most draws leave the reports going to it; one in
        // five names no window.
        HWND windows[] = {g_world.host, g_world.host, g_world.host, g_world.otherHost, nullptr};
        w = WPARAM(random.Pick(windows));
        break;
    }
    case TBM_SETROWHEIGHT:
        w = WPARAM(random.Percent(90) ? random.Between(-2, 60) : random.Percent(50) ? random.Between(60, 5000)
                                                                                     : random.Edgy());
        break;
    case TBM_SETROWSPACING: w = WPARAM(random.Percent(90) ? random.Between(-30, 40) : random.Edgy()); break;
    case TBM_SETFRAMEWIDTH:
    case TBM_SETTEXTMARGIN: w = WPARAM(random.Percent(90) ? random.Between(-5, 30) : random.Edgy()); break;
    case TBM_SETCOLLINES: w = WPARAM(random.Percent(90) ? random.Between(0, 3) : random.Edgy()); break;
    case TBM_SETTRACKMODE: w = WPARAM(random.Percent(90) ? random.Between(0, 2) : random.Edgy()); break;
    // Works out at 70 percent off, 24 percent on and 6 percent any integer.
    case TBM_SETMESSAGEHOOK: w = WPARAM(random.Percent(70) ? 0 : random.Percent(80) ? 1 : random.Edgy()); break;
    // Kept on in at least four draws of five, so that long stretches do not run with redraw off.
    case TBM_SETREDRAW: w = WPARAM(random.Percent(80) ? 1 : Flag(random)); break;
    case TBM_SETHIGHLIGHT:
    case TBM_SETROWLINES:
    case TBM_SETROWSELECT:
    case TBM_SETDRAGSELECT:
    case TBM_SETFILLLAST:
    case TBM_ACCEPTDROPS:
    case TBM_SETPROPSCROLL:
    case TBM_SETTHUMBTRACK:
    case TBM_SETHSCROLLLIMIT:
    case TBM_SETCLEARMARGIN:
    case TBM_SETMULTILINE:
    case TBM_ENABLECOLRESIZE: w = WPARAM(Flag(random)); break;
    case TBM_SETBKCOLOR:
    case TBM_SETTEXTCOLOR:
    case TBM_SETSHADOWCOLOR:
    case TBM_SETLIGHTCOLOR: l = LPARAM(Colour(random)); break;
    case WM_USER:
        w = WPARAM(random.Percent(90) ? random.Between(100, 106) : random.Edgy());
        // Tested on the value rather than on the draw, so it also covers an arbitrary integer that
        // happens to equal TBQ_LINK. Without it l would still be a random number where an address
        // is expected.
        if (w == TBQ_LINK)
            l = 0;  // a table answers 0 and reads nothing
        break;
    }
    // Taken before the send, because the check below needs the current cell as it was before the
    // move.
    CurrentCellWatch current = WatchCurrentCell(table);
    LRESULT result = Send(table, message, w, l);
    if (message == TBM_SETCURROW || message == TBM_SETCURCOL)
        CheckMoveCollapsed(current);
    // Recorded once the table has it: actions nested in the message hook's
    // report run before the table handles the message.
    if (message == TBM_SETNOTIFYWINDOW && TableIn(slot) == table) {
        // Reached only if the slot still holds the table that got the message; otherwise the entry
        // belongs to a newer table and must keep its own window.
        g_world.slots[slot].notifyWindow = HWND(w);
        if (!w)
            LoseSightOfCache(table);
    }
    // The caller owns the device context this message returns and has to give it back, or repeated
    // steps would use them up. It is separate from dc, which this function got itself.
    if (message == TBM_GETDC && result)
        ReleaseDC(table, HDC(result));
    if (dc)
        ReleaseDC(table, dc);
    // For these messages the repaint is the sender's job, so it is done here before later steps
    // look at the picture.
    if (LeavesPictureToApplication(message))
        RefreshTable(table);
}

// Half the draws are special cases and the other half fall through to a point from 0 to the
// extent, which itself is already one past the last pixel.
int Coordinate(Random& random, int extent)
{
    switch (random.Below(8)) {
    // For example -1 becomes 65535, which reads as -1 again when the word is taken as signed.
    case 0: return random.Between(-300, -1) & 0xFFFF;  // left of or above the window, as a 16-bit word
    case 1: return extent + random.Between(1, 300);
    case 2: return random.Between(32000, 65535);
    case 3: {
        const int edges[] = {0, extent, extent - 1, 32000, 32001};
        return random.Pick(edges);
    }
    }
    return random.Between(0, std::max(extent, 0));
}

// Sent with Shift and Control held as given; a posted message finds the
// keys as they are when a later pump dispatches it.
void Input(Random& random, HWND table, UINT message, WPARAM w, LPARAM l, bool shift = false, bool control = false)
{
    if (random.Percent(15))
        Post(table, message, w, l);
    else
        SendWithKeys(table, message, w, l, shift, control);
}

void Mouse(Random& random, int slot)
{
    HWND table = TableIn(slot);
    static const UINT messages[] = {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                    WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP};
    UINT message = random.Pick(messages);
    RECT client;
    GetClientRect(table, &client);
    int x = Coordinate(random, client.right), y = Coordinate(random, client.bottom);
    static const WPARAM buttons[] = {MK_LBUTTON, MK_LBUTTON, MK_LBUTTON, 0, MK_LBUTTON | MK_SHIFT,
                                     MK_LBUTTON | MK_CONTROL, MK_RBUTTON, MK_LBUTTON | MK_RBUTTON};
    WPARAM w = random.Percent(95) ? random.Pick(buttons) : WPARAM(random.Next());
    // The held keys are taken from the same w as the message, so the key state and the message's
    // own bits agree when it is sent directly.
    Input(random, table, message, w, MAKELPARAM(x, y), w & MK_SHIFT, w & MK_CONTROL);
}

void Key(Random& random, int slot)
{
    static const int keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT,
                               VK_RIGHT, VK_RETURN, VK_BACK, VK_TAB, VK_ESCAPE, VK_END, VK_HOME, VK_INSERT,
                               VK_DELETE, VK_F1, VK_F10, VK_F11, VK_F12, VK_SHIFT, VK_CONTROL, 'A', '1'};
    // One key in ten is any code from 0 to 255, including codes that belong to no key.
    WPARAM key = WPARAM(random.Percent(90) ? random.Pick(keys) : random.Below(256));
    UINT message = random.Percent(90) ? WM_KEYDOWN : WM_KEYUP;
    Input(random, TableIn(slot), message, key, LPARAM(random.Next()), random.Percent(30));
}

void Character(Random& random, int slot)
{
    WPARAM character = WPARAM(random.Percent(95) ? random.Below(256) : random.Next());
    Input(random, TableIn(slot), WM_CHAR, character, LPARAM(random.Next()));
}

void Scroll(Random& random, int slot)
{
    // Codes 0 to 8 are the scroll requests Windows defines, SB_LINEUP to SB_ENDSCROLL; the others
    // are arbitrary 16-bit values.
    int code = random.Percent(90) ? random.Below(9) : random.Edgy() & 0xFFFF;
    int position = random.Percent(50) ? random.Below(120) : random.Below(65536);
    Input(random, TableIn(slot), random.Percent(50) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position), 0);
}

// Turns of both wheels: whole notches, the parts of a notch that
// high-resolution wheels send, and any delta; now and then with Ctrl or
// Shift, which hands the turn to the parent.
void Wheel(Random& random, int slot)
{
    static const int deltas[] = {WHEEL_DELTA, -WHEEL_DELTA, 30, -30, 1, -1, 4 * WHEEL_DELTA, -4 * WHEEL_DELTA};
    static const WORD keys[] = {0, 0, 0, 0, MK_CONTROL, MK_SHIFT, MK_LBUTTON};
    int delta = random.Percent(90) ? random.Pick(deltas) : random.Between(-32768, 32767);
    UINT message = random.Percent(70) ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    // The delta travels as a signed value in the high word: -120 is packed as 65416 and reads back
    // as -120. The modifier exists only in the message here, since no key is held.
    Input(random, TableIn(slot), message, MAKEWPARAM(random.Pick(keys), WORD(delta)), LPARAM(random.Next()));
}

void Focus(Random& random, int slot)
{
    HWND table = TableIn(slot);
    HWND other = TableIn(random.Below(TableSlots));
    TableState* state = StateOf(table);
    // Some entries can be null: an empty slot, a table without an edit window, or the last one.
    // SetFocus with null takes the keyboard focus from every window.
    HWND targets[] = {table, table, other, g_world.host, state ? state->editWindow : nullptr, nullptr};
    HWND target = random.Pick(targets);
    // Entered before the call, because SetFocus sends its focus messages at once and whatever they
    // set off should come after this entry.
    Journal('f', target, WM_SETFOCUS, 0, 0);
    SetFocus(target);
    if (random.Percent(20))
        Send(table, WM_MOUSEACTIVATE, WPARAM(g_world.host), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
}

void Size(Random& random, int slot)
{
    HWND table = TableIn(slot);
    int width = random.Percent(10) ? random.Between(0, 10) : random.Between(10, 1000);
    int height = random.Percent(10) ? random.Between(0, 10) : random.Between(10, 740);
    UINT flags = SWP_NOZORDER;
    if (random.Percent(50))
        flags |= SWP_NOMOVE;
    if (random.Percent(10))
        flags |= SWP_NOACTIVATE;
    POINT place = {random.Between(-50, 600), random.Between(-50, 500)};
    // A clear place is sought only if the window will really move; with SWP_NOMOVE the coordinates
    // are ignored.
    if (g_world.slots[slot].pictured && !(flags & SWP_NOMOVE))
        place = ClearPlace(random, table, place, {width, height}, {-50, -50, 600, 500});
    Journal('s', table, WM_SIZE, WPARAM(width), LPARAM(height));
    SetWindowPos(table, nullptr, place.x, place.y, width, height, flags);
    if (random.Percent(5))
        ShowWindow(table, random.Percent(50) ? SW_HIDE : SW_SHOW);
}

void Timer(Random& random, int slot)
{
    // The table gets the tick whether or not a timer is running. The zero l matters when the
    // message is posted: DispatchMessage takes a nonzero one in WM_TIMER as the address of a
    // callback.
    WPARAM id = random.Percent(90) ? TrackTimerId : WPARAM(random.Next());
    Input(random, TableIn(slot), WM_TIMER, id, 0);
}

void Paint(Random& random, int slot)
{
    HWND table = TableIn(slot);
    switch (random.Below(5)) {
    case 0:
        Send(table, WM_PAINT);  // as the table's own moves do, with or without an update region
        break;
    case 1: {
        // Corners are drawn independently, so the part can be empty or inverted, such as left 250
        // with right 40.
        RECT part = {random.Between(0, 300), random.Between(0, 300), random.Between(0, 600), random.Between(0, 600)};
        InvalidateRect(table, random.Percent(50) ? &part : nullptr, random.Percent(20));
        Journal('>', table, WM_PAINT, 1, 0);
        // A window hidden or clipped away has nothing to update and gets no paint.
        bool updating = GetUpdateRect(table, nullptr, FALSE);
        // Paints at once, but only if there is an update region. Painting clears that region,
        // which is why it was queried beforehand.
        UpdateWindow(table);
        // The check is skipped if the paint led to another table taking the slot, as the handle
        // would then be stale.
        if (updating && TableIn(slot) == table)
            CheckFullPaint(table);
        break;
    }
    case 2: RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); break;
    default:
        // A drag loop must get its own release: nothing else takes messages meanwhile.
        if (!g_world.dragging)
            Pump();
        break;
    }
}

void Font(Random& random, int slot)
{
    HFONT font = random.Percent(85) ? PickFrom(random, g_world.fonts) : nullptr;
    HWND table = TableIn(slot);
    Send(table, WM_SETFONT, WPARAM(font), LPARAM(random.Below(2)));
    RefreshTable(table);  // the table takes the font without repainting
}

void WindowMessage(Random& random, int slot)
{
    static const UINT messages[] = {WM_GETDLGCODE, WM_GETFONT, WM_CANCELMODE, WM_NULL, WM_ERASEBKGND, WM_SETREDRAW};
    UINT message = random.Pick(messages);
    // WM_SETREDRAW gets a plain 0 or 1 because the code below acts on which one was sent.
    WPARAM w = message == WM_SETREDRAW ? WPARAM(random.Below(2)) : WPARAM(random.Edgy());
    // Here w must be a device context, so a real one is borrowed instead of the random number.
    if (message == WM_ERASEBKGND) {
        HDC dc = GetDC(TableIn(slot));
        Send(TableIn(slot), message, WPARAM(dc), 0);
        ReleaseDC(TableIn(slot), dc);
        return;
    }
    Send(TableIn(slot), message, w, 0);
    if (message == WM_SETREDRAW) {
        if (!w)
            Send(TableIn(slot), WM_SETREDRAW, 1, 0);  // window redraw stays on between steps
        // Turned off, window redraw drops what waited to be painted; turned on,
        // it shows a hidden table without painting it. The application repaints.
        RefreshTable(TableIn(slot));
    }
}

// Only reached for an occupied slot, since RunRandomAction fills an empty one without drawing an
// action.
void Recreate(Random& random, int slot)
{
    CreateTableIn(slot, random);
}

// Weights are relative and need not add up to 100; they now total 142, so a table message comes up
// 34 times in 142. Changing a weight, the order or the number of entries changes which action a
// given draw selects.
const Action actions[] = {
    {"table message", 34, TableMessage},
    {"mouse", 16, Mouse},
    {"key", 12, Key},
    {"character", 4, Character},
    {"scroll", 10, Scroll},
    {"wheel", 3, Wheel},
    {"focus", 3, Focus},
    {"size", 3, Size},
    {"timer", 3, Timer},
    {"paint", 10, Paint},
    {"font", 2, Font},
    {"window message", 2, WindowMessage},
    {"layout", 2, Layout},
    {"cache", 2, Cache},
    {"drag", 1, Drag},
    {"dropped files", 1, DropFiles},
    {"format", 2, Format},
    {"recreate", 1, Recreate},
    {"heading", 4, HeadingAction},
    {"border drag", 2, BorderDrag},
    {"edit message", 4, EditMessage},
    {"in-cell edit", 4, InCellEdit},
    {"paste", 1, Paste},
    {"copy", 2, CopyCellsAction},
    {"copykey", 2, CopyKeysAction},
    {"reader", 4, ReaderAction},
    {"data", 2, ChangeData},
    {"unicode", 2, UnicodeFormat},
    {"selection", 4, SelectionAction},
};

// Holds the names from the list above, so the pointers stay valid for the whole run.
std::vector<const char*> skipped;

bool Skipped(const Action& action)
{
    for (const char* name : skipped)
        if (lstrcmpiA(name, action.name) == 0)
            return true;
    return false;
}

}  // namespace

// Matches without regard to case and returns false for an unknown name, leaving the caller to
// report it. Skipping a name twice only adds a second entry.
bool SkipAction(const char* name)
{
    for (const Action& action : actions)
        if (lstrcmpiA(name, action.name) == 0) {
            // Stores the list's own string, not the argument, whose storage may not last.
            skipped.push_back(action.name);
            return true;
        }
    return false;
}

// Runs at most one action. Filling an empty slot counts as the whole step, and a skipped action
// makes the step do nothing.
void RunRandomAction(Random& random)
{
    int slot = random.Below(TableSlots);
    if (!g_world.slots[slot].window) {
        CreateTableIn(slot, random);
        return;
    }
    int total = 0;
    for (const Action& action : actions)
        total += action.weight;
    // The draw covers skipped actions too, so their share is not passed on to the others.
    int pick = random.Below(total);
    for (const Action& action : actions) {
        // Walks the weights until the draw falls inside one: 40 is not below 34, leaves 6, and 6
        // is below 16, so it selects the mouse action.
        if (pick < action.weight) {
            if (Skipped(action))
                return;  // the draw stays the same, so the other steps do too
            // Written before the action runs, so entries made by the action itself follow its
            // name.
            Journal('a', g_world.slots[slot].window, 0, WPARAM(slot), LPARAM(action.name));
            action.run(random, slot);
            return;
        }
        pick -= action.weight;
    }
}
