// Exported layout functions: a table set up in one call, column widths from
// the contents or from the window, headings placed against the table.
#include "cell_text.h"
#include "lookup.h"
#include "messages.h"
#include "tq3220.h"
#include "notify.h"

#include <vector>

extern "C" int WINAPI TB_RedrawTable(HWND window)
{
    if (!TableOfWindow(window))
        return 0;
    // Nothing is painted here: the repaint comes with the next WM_PAINT.
    InvalidateRect(window, nullptr, FALSE);
    for (WPARAM kind = 0; kind <= 1; ++kind)
        InvalidateWindow(HWND(SendMessageA(window, TBM_GETHEADING, kind, 0)));
    return 1;
}

extern "C" int WINAPI TB_SetupTable(HWND window, HWND columnHeading, HWND rowHeading, int rows, int columns,
                                    const int* widths, int rowSpacing, int allowColumnResize)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    ManyWidths many(table);
    SendMessageA(window, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
    SendMessageA(window, TBM_ATTACHHEADING, 1, LPARAM(rowHeading));
    SendMessageA(window, TBM_ENABLECOLRESIZE, WPARAM(allowColumnResize), 0);
    SendMessageA(window, TBM_SETROWSPACING, WPARAM(rowSpacing), 0);
    SendMessageA(window, TBM_SETCOLCOUNT, WPARAM(columns), 0);
    SendMessageA(window, TBM_SETROWCOUNT, 0, rows);
    if (widths)
        for (int column = 0; column < columns; ++column)
            SendMessageA(window, TBM_SETCOLWIDTH, WPARAM(column), widths[column]);
    return TB_RedrawTable(window);
}

// The width a cell asks for: its text in the table font, plus a row height
// for a check box and one for a bitmap.
static int MeasuredCellWidth(TableState* table, HDC dc)
{
    const CellRecord& answer = g_cellRecord;
    int width = TextExtent(dc, AnsweredText(answer)).cx;
    if (answer.flags & (TBF_CHECKED | TBF_UNCHECKED))
        width += table->rowHeight;
    if (answer.bitmap)
        width += table->rowHeight;
    return width;
}

enum ProgressAnswer { ProgressCancel = 1, ProgressStop = 2 };

// Asks for every cell of the rows and keeps each column's widest answer.
// Gives false when the scan was cancelled or the parent destroyed the table.
static bool MeasureRows(TableState* table, int firstRow, int endRow, BestFitProgressProc progress,
                        std::vector<int>& widths)
{
    HDC dc = GetTableDC(table);
    bool apply = true;
    for (int row = firstRow; row < endRow && apply; ++row) {
        // The parent may change the column count while it answers.
        for (int column = 0; column < table->columnCount && column < int(widths.size()); ++column) {
            PresetCellRequest(table, row, column, dc);  // never the released DC of the last paint
            if (!SendNotification(table, TBN_GETCELL)) {
                apply = false;
                break;
            }
            int width = MeasuredCellWidth(table, dc);
            if (width > widths[column])
                widths[column] = width;
        }
        if (!apply || !progress)
            continue;
        int answer = progress(row + 1, endRow);
        if (answer == ProgressCancel || TableDead(table))
            apply = false;
        else if (answer == ProgressStop)
            break;
    }
    ReleaseDC(table->window, dc);
    return apply;
}

extern "C" int WINAPI TB_BestFit(HWND window, int margin, int rowsToScan, BestFitProgressProc progress)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    // A running edit ends first and hands its text over.
    TB_EndEdit(window);
    if (TableDead(table) || table->rowCount == 0 || table->columnCount == 0)
        return 0;
    int firstRow = 0, endRow = table->rowCount;
    if (rowsToScan != 0) {
        firstRow = table->topRow;
        endRow = rowsToScan > table->rowCount - firstRow ? table->rowCount : firstRow + rowsToScan;
    }
    std::vector<int> widths(size_t(table->columnCount), 0);
    if (!MeasureRows(table, firstRow, endRow, progress, widths))
        return 0;
    // TBM_SETCOLWIDTH refuses widths above its limit; the column keeps its own.
    ManyWidths many(table);
    for (size_t column = 0; column < widths.size(); ++column)
        SendMessageA(window, TBM_SETCOLWIDTH, column, widths[column] + margin + 2);
    return TB_RedrawTable(window);
}

// Most columns TB_FitToWindow handles.
constexpr int MaxFittedColumns = 200;

extern "C" int WINAPI TB_FitToWindow(HWND window, int count)
{
    if (!TableOfWindow(window))
        return 0;
    int columns = int(SendMessageA(window, TBM_GETCOLCOUNT, 0, 0));
    if (columns == 0 || count < 0 || count > MaxFittedColumns)
        return 0;
    if (count == 0 || count > columns)
        count = columns;
    if (count > MaxFittedColumns)
        return 0;

    int widths[MaxFittedColumns];
    // Widths stored by other means than TBM_SETCOLWIDTH may be large.
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        widths[i] = int(SendMessageA(window, TBM_GETCOLWIDTH, WPARAM(i), 0));
        sum += widths[i];
    }
    // Nothing to share out in proportion.
    if (sum <= 0)
        return 0;
    // The parent may destroy the table while it answers a query: a dead
    // window has no client width to share out.
    RECT client;
    TableState* table = TableOfWindow(window);
    if (!table || !GetClientRect(window, &client))
        return 0;
    int total = 0, sharing = 0;
    for (int i = 0; i < count; ++i) {
        if (widths[i] <= 0)
            continue;
        int percent = int(widths[i] * 100LL / sum);
        widths[i] = percent * client.right / 100;
        total += widths[i];
        sharing += widths[i] > 0;
    }
    int remaining = client.right - total;
    // Pixels left over with no column to take them: the fit cannot be made.
    if (remaining > 0 && sharing == 0)
        return 0;
    for (int i = 0; remaining > 0; i = (i + 1) % count)
        if (widths[i] > 0) {
            ++widths[i];
            --remaining;
        }
    ManyWidths many(table);
    for (int i = 0; i < count; ++i)
        SendMessageA(window, TBM_SETCOLWIDTH, WPARAM(i), widths[i]);
    return TB_RedrawTable(window);
}

// Moves a heading to a rectangle given in screen coordinates.
static void PlaceHeading(HWND heading, HWND table, int x, int y, int width, int height)
{
    POINT origin = {x, y};
    ScreenToClient(GetParent(table), &origin);
    SetWindowPos(heading, heading, origin.x, origin.y, width, height, SWP_NOZORDER);
}

static int Width(const RECT& r) { return r.right - r.left; }
static int Height(const RECT& r) { return r.bottom - r.top; }

extern "C" int WINAPI TB_FitHeadingToTable(HWND window, int which, int gap)
{
    TableState* table = TableOfWindow(window);
    if (!table)
        return 0;
    RECT tableWindow, tableClient;
    GetWindowRect(window, &tableWindow);
    GetClientRect(window, &tableClient);
    HWND heading = which == 0 ? table->columnHeading : which == 1 ? table->rowHeading : nullptr;
    if (!heading)
        return 1;
    RECT headingWindow, headingClient;
    GetWindowRect(heading, &headingWindow);
    GetClientRect(heading, &headingClient);
    int frameWidth = Width(headingWindow) - Width(headingClient);
    int frameHeight = Height(headingWindow) - Height(headingClient);
    // The heading's client area gets exactly the table's client width (above
    // it) or height (left of it).
    if (which == 0)
        PlaceHeading(heading, window, tableWindow.left, tableWindow.top - Height(headingWindow) - gap,
                     Width(tableClient) + frameWidth, Height(headingWindow));
    else
        PlaceHeading(heading, window, tableWindow.left - Width(headingWindow) - gap, tableWindow.top,
                     Width(headingWindow), Height(tableClient) + frameHeight);
    return 1;
}

template <typename Record>
static int ExtendText(Record* record, int alignment, COLORREF textColor, COLORREF backColor)
{
    if (!record)
        return 0;
    record->alignment = alignment;
    record->textColor = textColor;
    record->backColor = backColor;
    return 1;
}

extern "C" int WINAPI TB_ExtendText(CellRecord* record, int alignment, COLORREF textColor, COLORREF backColor)
{
    return ExtendText(record, alignment, textColor, backColor);
}

extern "C" int WINAPI TB_ExtendTextW(CellRecordW* record, int alignment, COLORREF textColor, COLORREF backColor)
{
    return ExtendText(record, alignment, textColor, backColor);
}
