/* Copying to the clipboard. TBM_SETCOPYMODE switches on Ctrl+C and
 * Ctrl+Insert: the table copies the current cell, or in row-select mode (as
 * here) the current row, with a tab between the cells. TB_CopyCells copies
 * any range: Ctrl+A copies the whole table, a progress function in the title
 * and Escape to cancel, and the title tells the outcome.
 *
 * Copying asks for each cell with TBN_GETCELL as painting does, but with
 * hdc 0: only the text is wanted, so a handler that draws cells itself
 * leaves them alone then. */
#include <stdio.h>
#include "example.h"

#define ROWS 20000
#define COPY_ALL (WM_APP + 1)

static const char* titles[] = {"Order", "Item", "Amount"};
static HWND dialogWindow;

static int CALLBACK ShowProgress(int rowsDone, int endRow)
{
    if (rowsDone % 1000 == 0 || rowsDone == endRow) {
        char title[64];
        sprintf(title, "Copying: %d of %d rows", rowsDone, endRow);
        SetWindowTextA(dialogWindow, title);
    }
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) ? 1 : 0;
}

static void CopyAll(HWND table)
{
    const char* outcome;
    switch (TB_CopyCells(table, 0, 0, -1, -1, ShowProgress)) {
    case TBC_COPIED:      outcome = "Every cell copied"; break;
    case TBC_CANCELLED:   outcome = "Copy cancelled: the clipboard is unchanged"; break;
    case TBC_TOOLARGE:    outcome = "Too much text for the clipboard"; break;
    case TBC_NOCLIPBOARD: outcome = "The clipboard is busy"; break;
    default:              outcome = "Nothing copied"; break;
    }
    SetWindowTextA(dialogWindow, outcome);
}

static void DescribeCell(HWND from, CellRecord* cell)
{
    int id = GetDlgCtrlID(from);
    if (id == COLUMN_HEADING)
        lstrcpyA(cell->text, titles[cell->column]);
    else if (id == ROW_HEADING || cell->column == 0)
        sprintf(cell->text, "%d", cell->row + 1);
    else if (cell->column == 1)
        sprintf(cell->text, "Item %c-%03d", 'A' + cell->row % 26, cell->row % 1000);
    else {
        sprintf(cell->text, "%d.%02d", cell->row * 37 % 900, cell->row * 13 % 100);
        cell->alignment = TA_RIGHT;
    }
}

static INT_PTR CALLBACK CopyDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        static const int widths[] = {60, 120, 80};
        dialogWindow = dialog;
        TB_SetupTable(table, GetDlgItem(dialog, COLUMN_HEADING), GetDlgItem(dialog, ROW_HEADING), ROWS, 3,
                      widths, 4, 1);
        TB_FitHeadingToTable(table, 0, 0);
        TB_FitHeadingToTable(table, 1, 0);
        SendMessageA(table, TBM_SETROWSELECT, 1, 0);
        SendMessageA(table, TBM_SETHIGHLIGHT, 1, 0);
        SendMessageA(table, TBM_SETCOPYMODE, 1, 0);
        SendMessageA(table, TBM_SETCURROW, 0, 2);
        SetWindowTextA(dialog, "Ctrl+C copies the row, Ctrl+A the table");
        SetFocus(table);
        return FALSE;
    }
    case COPY_ALL:
        CopyAll(table);
        return TRUE;
    case WM_COMMAND: {
        CellRecord* cell = RecordOf(lParam);
        switch (HIWORD(wParam)) {
        case TBN_GETCELL:
            DescribeCell((HWND)lParam, cell);
            break;
        case TBN_KEYDOWN: /* copy after the key's handling, not inside its report */
            if (cell->param1 == 'A' && GetKeyState(VK_CONTROL) < 0)
                PostMessageA(dialog, COPY_ALL, 0, 0);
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
    return RunExample(instance, CopyDialog);
}
