// The mouse wheel. A turn becomes the scroll bars' own requests, so the
// parent hears what it hears for the bars: the changes of the view when they
// are painted and the reports of a move beyond the first or last row.
#include "wheel.h"
#include "geometry.h"
#include "lookup.h"
#include "scrolling.h"

#include <climits>

using ScrollHandler = LRESULT (*)(TableState*, WPARAM);

// Makes a bar's request count times, each moving the view by stride rows or
// columns, as clicks on the bar would; gives whether every one of them went
// the whole way. A request that falls short has reached the end and been
// reported, so the turn ends there: one report of the end for one turn. The
// turn ends too when the parent destroyed the table.
static bool Repeat(TableState* table, ScrollHandler scroll, int action, unsigned count, int stride,
                   int TableState::*view)
{
    for (unsigned i = 0; i < count; ++i) {
        int before = table->*view;
        scroll(table, WPARAM(action));
        if (TableDead(table))
            return false;
        int moved = table->*view - before;
        if (moved < 0)
            moved = -moved;
        if (moved == 0 || moved < stride)
            return false;
    }
    return true;
}

// The system's lines per notch; 0 scrolls nothing, WHEEL_PAGESCROLL a page.
static UINT LinesPerNotch()
{
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return lines;
}

// A turn with Ctrl or Shift held is the parent's, for zooming, say, as the
// default procedure hands it on.
static bool ForParent(WPARAM wParam)
{
    return (LOWORD(wParam) & (MK_CONTROL | MK_SHIFT)) != 0;
}

// The step count of a turn without its sign.
static unsigned Magnitude(int steps)
{
    return steps < 0 ? 0u - unsigned(steps) : unsigned(steps);
}

// The edit stays over the cell it edits, which the scroll would move away:
// a turn ends a running edit first, as a click on a scroll bar does when it
// takes the focus. Gives whether the table is still there.
static bool EndEditForTurn(TableState* table)
{
    TB_EndEdit(table->window);
    return !TableDead(table);
}

// Turning the wheel away from the user scrolls up. Many lines go by pages
// first, so a long turn costs a few repaints rather than one a line.
static void ScrollRowsBy(TableState* table, int steps, bool pages)
{
    bool down = steps < 0;
    unsigned count = Magnitude(steps);
    unsigned page = table->visibleRows > 0 ? unsigned(table->visibleRows) : 0;
    unsigned wholePages = pages ? count : page ? count / page : 0;
    unsigned lines = pages ? 0 : page ? count % page : count;
    if (Repeat(table, OnVerticalScroll, down ? SB_PAGEDOWN : SB_PAGEUP, wholePages, int(page), &TableState::topRow))
        Repeat(table, OnVerticalScroll, down ? SB_LINEDOWN : SB_LINEUP, lines, 1, &TableState::topRow);
}

LRESULT OnMouseWheel(TableState* table, WPARAM wParam, LPARAM lParam)
{
    if (ForParent(wParam))
        return DefWindowProcA(table->window, WM_MOUSEWHEEL, wParam, lParam);
    UINT lines = LinesPerNotch();
    if (lines == 0)
        return 0;
    bool pages = lines == WHEEL_PAGESCROLL;
    int perNotch = pages ? 1 : lines > INT_MAX ? INT_MAX : int(lines);
    int& rest = PrivateOf<TablePrivate>(table).wheelRest;
    WheelTurn turn = TurnWheel(rest, GET_WHEEL_DELTA_WPARAM(wParam), perNotch);
    rest = turn.rest;
    if (turn.steps != 0 && EndEditForTurn(table))
        ScrollRowsBy(table, turn.steps, pages);
    return 0;
}

// The horizontal wheel turns the other way round: a positive delta is a
// tilt to the right.
LRESULT OnMouseTilt(TableState* table, WPARAM wParam, LPARAM lParam)
{
    if (ForParent(wParam))
        return DefWindowProcA(table->window, WM_MOUSEHWHEEL, wParam, lParam);
    int& rest = PrivateOf<TablePrivate>(table).tiltRest;
    WheelTurn turn = TurnWheel(rest, GET_WHEEL_DELTA_WPARAM(wParam), 1);
    rest = turn.rest;
    if (turn.steps != 0 && EndEditForTurn(table))
        Repeat(table, OnHorizontalScroll, turn.steps > 0 ? SB_LINERIGHT : SB_LINELEFT, Magnitude(turn.steps), 1,
               &TableState::leftColumn);
    return 0;
}
