#include "options.h"
#include "cache.h"
#include "lifecycle.h"
#include "lookup.h"
#include "scrollbars.h"
#include "../edit/incell.h"

LRESULT EnableColumnResize(TableState* table, WPARAM enable)
{
    // Resizing is the column heading's business; the table only passes it on.
    if (table->columnHeading)
        SendMessageA(table->columnHeading, TBM_ENABLECOLRESIZE, NonzeroFlag(enable), 0);
    return 0;
}

static void InvalidateRows(TableState* table)
{
    InvalidateTable(table);
    InvalidateWindow(table->rowHeading);
}

LRESULT SetRowSpacing(TableState* table, int spacing)
{
    // Measures the font again but keeps fontHeight, which centres the text.
    table->rowSpacing = spacing;
    SetRowHeight(table, MeasureFontHeight(table) + spacing);
    ReapplySize(table);
    InvalidateRows(table);
    return table->rowSpacing;
}

LRESULT SetRowHeightMessage(TableState* table, int height)
{
    SetRowHeight(table, height);
    ReapplySize(table);
    InvalidateRows(table);
    return table->rowHeight;
}

void RedrawTableAndHeadings(TableState* table)
{
    InvalidateTable(table);
    InvalidateWindow(table->columnHeading);
    InvalidateWindow(table->rowHeading);
}

LRESULT SetRedraw(TableState* table, WPARAM on)
{
    table->redraw = NonzeroFlag(on);
    if (table->redraw)
        RedrawTableAndHeadings(table);
    return table->redraw;
}

LRESULT SetTextMargin(TableState* table, WPARAM margin)
{
    table->textMargin = int(margin);
    // The edit child lines its text up with the cell text.
    SendMessageA(table->editWindow, TEM_SETMARGIN, margin, 0);
    return table->textMargin;
}

LRESULT SetLinePen(TableState* table, WPARAM which, HPEN pen)
{
    // These pens stay the application's: painting selects them, nothing deletes them.
    if (which == 0)
        return LRESULT(table->columnLinePen = pen);
    if (which == 1)
        return LRESULT(table->rowLinePen = pen);
    return -1;
}

LRESULT SetPropScroll(TableState* table, WPARAM on)
{
    table->proportionalScroll = int(on);
    ApplyVerticalScrollRange(table);
    UpdateVerticalScrollPos(table);
    return 1;
}

LRESULT SetHScrollLimit(TableState* table, WPARAM on)
{
    table->limitHScroll = int(on);
    UpdateHorizontalScrollRange(table);
    return table->limitHScroll;
}

LRESULT SetTrackMode(TableState* table, WPARAM mode)
{
    table->trackMode = int(mode);
    if (table->trackMode == 1) {
        SetCapture(table->window);
        KillTimer(table->window, TrackTimerId);
        SetTimer(table->window, TrackTimerId, 100, nullptr);
    } else {
        ReleaseCapture();
        KillTimer(table->window, TrackTimerId);
    }
    return table->trackMode;
}

LRESULT ReplacePen(HPEN* pen, COLORREF color)
{
    // The 3D pens belong to the table: the replaced one is deleted at once.
    DeleteObject(*pen);
    *pen = CreatePen(PS_SOLID, 1, color);
    return LRESULT(color);
}

LRESULT SetUnicodeFormat(TableState* table, WPARAM unicode)
{
    int previous = PrivateOf<TablePrivate>(table).unicode;
    int format = NonzeroFlag(unicode);
    if (format == previous)
        return previous;
    // A running edit ends in the format it began in; then the table's own
    // edit takes the new one. Cache entries hold texts in the form they were
    // answered in, so they go too.
    TB_EndEdit(table->window);
    if (TableDead(table))
        return previous;
    PrivateOf<TablePrivate>(table).unicode = format;
    EmptyCache(table);
    MatchEditToFormat(table);
    if (!TableDead(table))
        RedrawTableAndHeadings(table);
    return previous;
}
