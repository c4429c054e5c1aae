#include "scrollbars.h"
#include "geometry.h"

static bool HasStyle(TableState* table, LONG bits)
{
    return (GetWindowLongA(table->window, GWL_STYLE) & bits) != 0;
}

void ApplyVerticalScrollRange(TableState* table)
{
    if (table->maxTopRow < 1)
        table->maxTopRow = 0;
    SetTableScrollRange(table, SB_VERT, 0, VerticalRangeEnd(table->maxTopRow), TRUE);
}

void UpdateVerticalScrollRange(TableState* table)
{
    table->maxTopRow = ScrollExtent(table->rowCount, table->visibleRows);
    ApplyVerticalScrollRange(table);
}

// Drawing a bar again costs more than most of what sets its range (a column
// width, say, under the horizontal limit), and the range rarely changes.
static void SetRange(HWND window, int bar, int min, int max, BOOL redraw)
{
    int oldMin = 0, oldMax = 0;
    if (GetScrollRange(window, bar, &oldMin, &oldMax) && oldMin == min && oldMax == max)
        return;
    SetScrollRange(window, bar, min, max, redraw);
}

void SetTableScrollRange(TableState* table, int bar, int min, int max, BOOL redraw)
{
    if (bar == SB_VERT) {
        if (!HasStyle(table, WS_VSCROLL))
            return;
        if (table->proportionalScroll)
            SetRange(table->window, SB_VERT, min, max, redraw);
        else
            SetRange(table->window, SB_VERT, 0, 2, redraw);
    } else if (bar == SB_HORZ) {
        if (!HasStyle(table, WS_HSCROLL))
            return;
        if (table->limitHScroll)
            max = MaxLeftColumn(table);
        // A range of one position, or none at all (no columns: 0..-1), would
        // make the window system hide the bar and drop WS_HSCROLL from the
        // style; the table would then never show the bar again.
        if (max <= min)
            max = min + 1;
        SetRange(table->window, SB_HORZ, min, max, redraw);
    }
}

void UpdateHorizontalScrollRange(TableState* table)
{
    SetTableScrollRange(table, SB_HORZ, 0, table->columnCount - 1, TRUE);
}

// The thumb moves only now and then (a hundred positions over a million rows,
// say), while drawing the bar again costs more than a one-row scroll.
static void MoveThumb(HWND window, int bar, int position)
{
    if (GetScrollPos(window, bar) != position)
        SetScrollPos(window, bar, position, TRUE);
}

void UpdateVerticalScrollPos(TableState* table)
{
    int position = table->proportionalScroll
        ? VerticalThumbPos(table->topRow, table->maxTopRow)
        : ThreePositionThumb(table->topRow, table->rowCount, table->visibleRows);
    MoveThumb(table->window, SB_VERT, position);
}

void UpdateHorizontalScrollPos(TableState* table)
{
    MoveThumb(table->window, SB_HORZ, table->leftColumn);
}

int MaxLeftColumn(TableState* table)
{
    RECT client;
    GetClientRect(table->window, &client);
    return MaxLeftColumn(ColumnsOf(table), table->columnCount, client.right);
}
