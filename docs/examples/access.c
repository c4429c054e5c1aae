/* Screen readers: the table, its rows and cells, and the headings' captions
 * are read with the texts the parent answers to TBN_GETCELL, so a parent has
 * nothing more to do for them. A reader asks for a cell without painting it:
 * the request then has an empty rect and no device context. This parent
 * draws its "Level" column itself, as a bar, and for such a request writes
 * the words a reader should say instead of drawing. */
#include <stdio.h>
#include "example.h"

static const char* titles[] = {"Sensor", "Reading", "Level"};

static int Level(int row)
{
    return (row * 37) % 101;
}

/* A bar as wide as the level, drawn into the painted cell. */
static void DrawLevel(CellRecord* cell)
{
    RECT bar = cell->rect;
    HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
    FillRect(cell->hdc, &cell->rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
    InflateRect(&bar, -2, -3);
    bar.right = bar.left + (bar.right - bar.left) * Level(cell->row) / 100;
    FillRect(cell->hdc, &bar, brush);
    DeleteObject(brush);
    cell->ownerDrawn = 1;
}

static void DescribeCell(CellRecord* cell)
{
    switch (cell->column) {
    case 0:
        sprintf(cell->text, "Sensor %c%d", 'A' + cell->row % 4, cell->row / 4 + 1);
        break;
    case 1:
        sprintf(cell->text, "%d.%d", 18 + cell->row % 9, cell->row % 10);
        cell->alignment = TA_RIGHT;
        break;
    case 2:
        /* Painting: draw the bar. Best fit and screen readers: nothing is
         * painted (empty rect), so give the level as words. */
        if (cell->hdc && !IsRectEmpty(&cell->rect))
            DrawLevel(cell);
        else
            sprintf(cell->text, "%d percent", Level(cell->row));
        break;
    }
}

static INT_PTR CALLBACK AccessDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        int widths[] = {110, 80, 120};
        TB_SetupTable(table, GetDlgItem(dialog, COLUMN_HEADING), GetDlgItem(dialog, ROW_HEADING), 40, 3, widths, 2,
                      0);
        SetFocus(table);
        return FALSE;
    }
    case WM_COMMAND: {
        CellRecord* cell = RecordOf(lParam);
        if (HIWORD(wParam) != TBN_GETCELL)
            return TRUE;
        if (LOWORD(wParam) == COLUMN_HEADING)
            lstrcpyA(cell->text, titles[cell->column]);
        else if (LOWORD(wParam) == ROW_HEADING)
            sprintf(cell->text, "%d", cell->row + 1);
        else
            DescribeCell(cell);
        return TRUE;
    }
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, AccessDialog);
}
