// Painting, and the change notifications that painting reports.
#include "paint.h"
#include "notify.h"

static void PaintEmpty(TableState* table)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(table->window, &paint);
    if (table->font)
        SelectObject(dc, table->font);
    RECT client;
    GetClientRect(table->window, &client);
    HBRUSH brush = CreateSolidBrush(table->backColor);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(table->window, &paint);
}

// Changes are reported when they are painted, so any number of moves between
// two paints give one notification of each kind. The parent may change the
// state while it handles one; every test reads the state again.
static void ReportChanges(TableState* table)
{
    bool selectionChanged = false;
    if (table->currentRow != table->paintedRow) {
        NotifyCell(table, TBN_ROWCHANGED, table->currentRow, table->currentColumn);
        selectionChanged = true;
    }
    if (table->currentColumn != table->paintedColumn) {
        NotifyCell(table, TBN_COLCHANGED, table->currentRow, table->currentColumn);
        selectionChanged = true;
    }
    if (selectionChanged)
        NotifyCell(table, TBN_SELCHANGED, table->currentRow, table->currentColumn);
    if (table->topRow != table->paintedTopRow)
        NotifyCell(table, TBN_TOPROWCHANGED, table->topRow, table->leftColumn);
    if (table->leftColumn != table->paintedLeftColumn)
        NotifyCell(table, TBN_LEFTCOLCHANGED, table->topRow, table->leftColumn);
}

static void ValidateOnly(TableState* table)
{
    PAINTSTRUCT paint;
    BeginPaint(table->window, &paint);
    EndPaint(table->window, &paint);
}

static void RememberPainted(TableState* table)
{
    table->paintedTopRow = table->topRow;
    table->paintedLeftColumn = table->leftColumn;
    table->paintedRow = table->currentRow;
    table->paintedColumn = table->currentColumn;
}

LRESULT OnPaint(TableState* table)
{
    if (table->rowCount == 0 || table->columnCount == 0) {
        PaintEmpty(table);
        return 0;
    }
    ReportChanges(table);
    // With painting off nothing is drawn and nothing is marked as painted, so
    // the same changes are reported again at the next paint.
    ValidateOnly(table);
    if (!table->redraw)
        return 0;
    RememberPainted(table);
    return 0;
}
