#include "messages.h"
#include "geometry.h"
#include "lifecycle.h"
#include "notify.h"
#include "scrollbars.h"
#include "selection.h"

#include <algorithm>

static void UpdateVerticalScroll(TableState* table)
{
    UpdateVerticalScrollRange(table);
    UpdateVerticalScrollPos(table);
}

LRESULT SetRowCount(TableState* table, int count)
{
    if (count < 0)
        return table->rowCount;
    // Fewer rows pull the current cell back; the range keeps its anchor.
    ExtendingSelection keepAnchor(table);
    ++PrivateOf<TablePrivate>(table).rowLoads;
    if (table->rowCount == 0)
        table->currentRow = table->topRow = 0;
    table->rowCount = count;
    if (table->currentRow >= count)
        table->currentRow = count - 1;
    if (table->topRow >= count)
        table->topRow = count - 1;
    if (table->currentRow < 0)
        table->currentRow = 0;
    if (table->topRow < 0)
        table->topRow = 0;
    if (count == 0)
        table->currentRow = table->topRow = -1;
    // The top row is not pulled back to maxTopRow: a shrunk table may show
    // empty space below its last row until it is scrolled.
    UpdateVerticalScroll(table);
    InvalidateTable(table);
    InvalidateWindow(table->rowHeading);
    return table->rowCount;
}

LRESULT AddRows(TableState* table, int delta)
{
    // Used while the table paints (TBN_PASTEND): changes no position and
    // invalidates nothing.
    if (table->rowCount == 0)
        table->currentRow = table->topRow = 0;
    // More rows than an int counts stay at the largest count.
    table->rowCount = SaturatingSum(table->rowCount, delta);
    if (table->rowCount < 0) {
        table->rowCount = 0;
        table->currentRow = table->topRow = -1;
    }
    UpdateVerticalScroll(table);
    return table->rowCount;
}

LRESULT SetColumnCount(TableState* table, unsigned count)
{
    ExtendingSelection keepAnchor(table);
    table->columnCount = count > unsigned(table->columnCapacity) ? table->columnCapacity : int(count);
    UpdateHorizontalScrollRange(table);
    if (table->leftColumn >= table->columnCount)
        table->leftColumn = table->columnCount - 1;
    if (table->leftColumn < 0)
        table->leftColumn = 0;
    if (table->currentColumn >= table->columnCount)
        table->currentColumn = table->columnCount - 1;
    if (table->currentColumn < 0)
        table->leftColumn = table->currentColumn = 0;
    if (table->columnCount == 0)
        table->leftColumn = table->currentColumn = -1;
    InvalidateTable(table);
    InvalidateWindow(table->columnHeading);
    return table->columnCount;
}

static bool InWidthArray(TableState* table, unsigned column)
{
    return column < unsigned(table->columnCapacity);
}

// The table a layout function is setting many widths of; the parent may
// start another one for another table while it answers.
static TableState* manyWidthsTable;

ManyWidths::ManyWidths(TableState* table) : running_(table), outer_(manyWidthsTable)
{
    manyWidthsTable = table;
}

ManyWidths::~ManyWidths()
{
    manyWidthsTable = outer_;
}

LRESULT SetColumnWidth(TableState* table, unsigned column, int width)
{
    if (!InWidthArray(table, column))
        return -1;
    if (width >= 0 && width <= 1023) {
        StoreColumnWidth(table, int(column), width);
        if (table->limitHScroll)
            UpdateHorizontalScrollRange(table);
    }
    // Invalidating costs more than storing a width: a thousand columns fitted
    // at once are invalidated once, at the end.
    if (table != manyWidthsTable) {
        InvalidateTable(table);
        InvalidateWindow(table->columnHeading);
    }
    return table->columnWidths[column];
}

LRESULT GetColumnWidth(TableState* table, unsigned column)
{
    return InWidthArray(table, column) ? table->columnWidths[column] : -1;
}

LRESULT SetColumnWidthChars(TableState* table, unsigned column, int characters)
{
    if (!InWidthArray(table, column))
        return -1;
    if (characters >= 1 && characters <= table->columnCapacity - 1)
        StoreColumnWidth(table, int(column), characters * MeasureAveCharWidth(table));
    InvalidateTable(table);
    InvalidateWindow(table->columnHeading);
    return table->columnWidths[column];
}

LRESULT SetColumnCapacity(TableState* table, unsigned capacity)
{
    if (capacity == 0 || capacity > unsigned(MaxColumnCapacity))
        return table->columnCapacity;
    // The new array is in hand before the old one goes, so a failed
    // allocation leaves the table as it was.
    HGLOBAL memory;
    int* widths = AllocateColumnWidths(int(capacity), &memory);
    if (!widths)
        return table->columnCapacity;
    FreeColumnWidths(table->window);
    StoreInWindow(table->window, WidthsHandleWord, memory);
    table->columnWidths = widths;
    table->columnCapacity = int(capacity);
    // Columns beyond the new array would be read out of bounds.
    if (unsigned(table->columnCount) > capacity)
        SetColumnCount(table, capacity);
    return table->columnCapacity;
}

// The row after the last one in view; near the largest row count it lies past
// the rows an int counts and is held at the largest int.
static int RowAfterView(const TableState* table)
{
    return SaturatingSum(table->topRow, table->visibleRows);
}

static void ScrollRowIntoView(TableState* table)
{
    if (RowAfterView(table) <= table->currentRow)
        table->topRow = table->currentRow - table->visibleRows + 1;
    if (table->topRow > table->currentRow)
        table->topRow = table->currentRow;
    if (table->topRow < 0)
        table->topRow = 0;
}

LRESULT SetCurrentRow(TableState* table, int row)
{
    if (table->rowCount == 0 || row > table->rowCount - 1)
        return table->currentRow;
    table->currentRow = row < 0 ? 0 : row;
    ScrollRowIntoView(table);
    UpdateVerticalScrollPos(table);
    if (table->topRow != table->paintedTopRow) {
        RepaintWithHeading(table, table->rowHeading);
    } else {
        PaintNow(table->window);  // repaints the old and the new current row
    }
    return table->currentRow;
}

static int ClientRight(TableState* table)
{
    RECT client;
    GetClientRect(table->window, &client);
    return client.right;
}

static void ScrollColumnIntoView(TableState* table)
{
    // Here the columns must end before the client area's right edge, not on
    // it: they fit only while their widths add up to less than that edge.
    table->leftColumn = LeftColumnShowing(ColumnsOf(table), table->leftColumn, table->currentColumn,
                                          ClientRight(table) - 1);
}

static LRESULT ColumnResult(TableState* table)
{
    return table->rowSelect ? table->leftColumn : table->currentColumn;
}

LRESULT SetCurrentColumn(TableState* table, int column)
{
    if (column < 0 || column > table->columnCount - 1)
        return ColumnResult(table);
    int oldLeft = table->leftColumn;
    if (table->rowSelect) {
        table->leftColumn = column;
    } else {
        table->currentColumn = column;
        ScrollColumnIntoView(table);
    }
    UpdateHorizontalScrollPos(table);
    if (table->leftColumn != oldLeft) {
        RepaintWithHeading(table, table->columnHeading);
    } else {
        PaintNow(table->window);
    }
    return ColumnResult(table);
}

LRESULT SetTopRow(TableState* table, int row)
{
    if (row < 0)
        return table->rowCount;
    // Not limited to maxTopRow: the application may scroll past the last page.
    if (row < table->rowCount) {
        table->topRow = row;
        RepaintWithHeading(table, table->rowHeading);
    }
    UpdateVerticalScrollPos(table);
    return table->topRow;
}

LRESULT HideCurrentRow(TableState* table)
{
    int row = table->currentRow;
    table->currentRow = -1;
    SendMessageA(table->window, TBM_REDRAWROW, 0, row);
    // The painted values still name the row, so that the next paint reports
    // the change; a move back onto it before then finds nothing to repaint,
    // so the table waits to be painted again.
    InvalidateTable(table);
    return 1;
}

LRESULT GetCellRect(TableState* table, CellGeometry* geometry)
{
    if (!geometry)
        return 0;
    int row = geometry->row;
    int column = geometry->column;
    if (row < table->topRow || row > RowAfterView(table) || !InWidthArray(table, unsigned(column))) {
        geometry->left = geometry->top = geometry->right = geometry->bottom = 0;
        geometry->visibility = 0;
        return 0;
    }
    // A column scrolled off to the left is reported where the first visible one is.
    RECT cell = CellClientRect(table, row, std::max(column, table->leftColumn));
    geometry->left = cell.left;
    geometry->top = cell.top;
    geometry->right = cell.right;
    geometry->bottom = cell.bottom;
    int right = ClientRight(table);
    if (geometry->left < right)
        geometry->visibility = 2;
    if (geometry->right < right)
        geometry->visibility = 1;
    return 0;
}

RECT CellClientRect(const TableState* table, int row, int column)
{
    // Widths in characters can add up to more than an int holds: such a
    // column starts at the largest int, far right of the client area.
    RECT cell;
    cell.left = HeldSum(1 + ColumnsOf(table).Between(table->leftColumn, column));
    cell.right = SaturatingSum(cell.left, ColumnWidth(table, column) - 1);
    cell.top = HeldSum(((long long)row - table->topRow) * table->rowHeight);
    cell.bottom = SaturatingSum(cell.top, table->rowHeight);
    return cell;
}

LRESULT GetTextWidth(TableState* table, const TextSpan& text)
{
    HDC dc = GetTableDC(table);
    SIZE extent = TextExtent(dc, text);
    ReleaseDC(table->window, dc);
    return LOWORD(extent.cx);
}

LRESULT AttachHeading(TableState* table, WPARAM kind, HWND heading)
{
    if (kind == 0)
        table->columnHeading = heading;
    else
        table->rowHeading = heading;
    HeadingLink link = {table, &g_cellRecord};
    SendMessageA(heading, WM_USER, TBQ_LINK, LPARAM(&link));
    return 0;
}

LRESULT AnswerQuery(TableState* table, WPARAM query)
{
    switch (query) {
    case TBQ_GETSTATE:       return LRESULT(table);
    case TBQ_GETCELLRECORD:  return LRESULT(PublishedCellRecord(table));
    case TBQ_ISTABLE:        return 1;
    case TBQ_ACCEPTSDROPS:   return table->acceptDrops;
    }
    return 0;  // TBQ_LINK and unknown queries
}
