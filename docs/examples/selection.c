/* Selecting a range of cells. TBM_SETSELECTMODE switches it on: Shift with
 * the arrow keys or a click, a drag, a click on a heading's caption and
 * Ctrl+A then select a block of cells, which the table paints in the
 * highlight colours and reports with TBN_RANGECHANGED. With copy mode on,
 * Ctrl+C copies the block. The title shows the block and the sum of its
 * figures; TBM_SETSELECTION selects the first block. */
#include <stdio.h>
#include "example.h"

#define ROWS 500
#define COLUMNS 5

static const char* titles[COLUMNS] = {"Store", "Q1", "Q2", "Q3", "Q4"};

/* The figure of a store (row) in a quarter (column 1 to 4). */
static int Sales(int row, int column)
{
    return (row * 37 + column * 91) % 900 + 100;
}

static void DescribeCell(HWND from, CellRecord* cell)
{
    int id = GetDlgCtrlID(from);
    if (id == COLUMN_HEADING)
        lstrcpyA(cell->text, titles[cell->column]);
    else if (id == ROW_HEADING)
        sprintf(cell->text, "%d", cell->row + 1);
    else if (cell->column == 0)
        sprintf(cell->text, "Store %03d", cell->row + 1);
    else {
        sprintf(cell->text, "%d", Sales(cell->row, cell->column));
        cell->alignment = TA_RIGHT;
    }
}

/* TBN_RANGECHANGED: rect holds the first column, first row, last column and
 * last row of the range, all included; -1 when there is none. */
static void ShowRange(HWND dialog, const CellRecord* range)
{
    char title[128];
    long sum = 0;
    int row, column;
    if (range->rect.top < 0) {
        SetWindowTextA(dialog, "Nothing selected");
        return;
    }
    for (row = range->rect.top; row <= range->rect.bottom; ++row)
        for (column = range->rect.left > 1 ? range->rect.left : 1; column <= range->rect.right; ++column)
            sum += Sales(row, column);
    sprintf(title, "Rows %ld to %ld, %s to %s: sum %ld", range->rect.top + 1, range->rect.bottom + 1,
            titles[range->rect.left], titles[range->rect.right], sum);
    SetWindowTextA(dialog, title);
}

static INT_PTR CALLBACK SelectionDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        static const int widths[] = {80, 56, 56, 56, 56};
        /* Anchor Q1 of row 3, active end (the current cell) Q3 of row 8. */
        TableRange first = {1, 2, 3, 7, 0, 0, 0, 0, 0};
        TB_SetupTable(table, GetDlgItem(dialog, COLUMN_HEADING), GetDlgItem(dialog, ROW_HEADING), ROWS, COLUMNS,
                      widths, 4, 1);
        TB_FitHeadingToTable(table, 0, 0);
        TB_FitHeadingToTable(table, 1, 0);
        SendMessageA(table, TBM_SETHIGHLIGHT, 1, 0);
        SendMessageA(table, TBM_SETCOPYMODE, 1, 0);
        SendMessageA(table, TBM_SETSELECTMODE, 1, 0);
        SendMessageA(table, TBM_SETSELECTION, 0, (LPARAM)&first);
        SetFocus(table);
        return FALSE;
    }
    case WM_COMMAND: {
        CellRecord* cell = RecordOf(lParam);
        switch (HIWORD(wParam)) {
        case TBN_GETCELL:
            DescribeCell((HWND)lParam, cell);
            break;
        case TBN_RANGECHANGED:
            ShowRange(dialog, cell);
            break;
        }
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
    return RunExample(instance, SelectionDialog);
}
