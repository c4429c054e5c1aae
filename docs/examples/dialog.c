/* A table in a dialog: the template places the table and its headings, the
 * dialog procedure sets them up, answers every cell and moves the current
 * cell for Home and End. */
#include <stdio.h>
#include "example.h"

static const char* titles[] = {"Order", "Customer", "Amount", "Status"};

/* Home and End reach the parent as TBN_KEY and move nothing by themselves.
 * Here they go to the first or last column, with Ctrl held also to the
 * first or last row. */
static void AnswerHomeAndEnd(HWND table, int key)
{
    int end = key == -VK_END;
    if (key != -VK_HOME && key != -VK_END)
        return;
    if (GetKeyState(VK_CONTROL) < 0)
        SendMessageA(table, TBM_SETCURROW, 0, end ? SendMessageA(table, TBM_GETROWCOUNT, 0, 0) - 1 : 0);
    SendMessageA(table, TBM_SETCURCOL, end ? SendMessageA(table, TBM_GETCOLCOUNT, 0, 0) - 1 : 0, 0);
}

static INT_PTR CALLBACK OrdersDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        int widths[] = {70, 150, 90, 80};
        TB_SetupTable(table, GetDlgItem(dialog, COLUMN_HEADING), GetDlgItem(dialog, ROW_HEADING),
                      100000, 4, widths, 2, 1);
        TB_FitHeadingToTable(table, 0, 0);
        TB_FitHeadingToTable(table, 1, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == TBN_GETCELL) {
            /* The table and both headings ask here; the sender tells which. */
            CellRecord* cell = RecordOf(lParam);
            if (LOWORD(wParam) == COLUMN_HEADING)
                lstrcpyA(cell->text, titles[cell->column]);
            else if (LOWORD(wParam) == ROW_HEADING)
                sprintf(cell->text, "%d", cell->row + 1);
            else if (cell->column == 0)
                sprintf(cell->text, "%06d", cell->row + 1);
            else if (cell->column == 1)
                sprintf(cell->text, "Customer %d", cell->row % 97);
            else if (cell->column == 2) {
                sprintf(cell->text, "%d.%02d", cell->row * 7 % 1000, cell->row % 100);
                cell->alignment = TA_RIGHT;
            } else
                lstrcpyA(cell->text, cell->row % 3 ? "Shipped" : "Open");
        } else if (HIWORD(wParam) == TBN_KEY)
            AnswerHomeAndEnd(table, RecordOf(lParam)->param1);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, OrdersDialog);
}
