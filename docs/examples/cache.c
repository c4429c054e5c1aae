/* The cell text cache: with TB_StartCache on, the table keeps the cells it
 * was given and hands them back pre-filled, param2 = 1; the parent then has
 * nothing to do. Worth it when an answer is costly, here a slow lookup. */
#include <stdio.h>
#include "example.h"

static int lookups; /* how often the costly lookup really ran */

static void LookUpCell(CellRecord* cell)
{
    Sleep(1); /* stands in for a database or network round trip */
    ++lookups;
    sprintf(cell->text, "%s %d", cell->column ? "value" : "key", cell->row * 3 + cell->column);
}

static INT_PTR CALLBACK CacheDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG:
        TB_SetupTable(table, NULL, NULL, 100000, 3, NULL, 2, 0);
        TB_StartCache(table, 31); /* kilobytes, 1 to 31 */
        SetTimer(dialog, 1, 500, NULL);
        return TRUE;
    case WM_TIMER: {
        char title[64];
        sprintf(title, "Cache on: %d lookups", lookups);
        SetWindowTextA(dialog, title);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == TBN_GETCELL) {
            CellRecord* cell = RecordOf(lParam);
            if (cell->param2 != 1) /* 1: answered from the cache already */
                LookUpCell(cell);
        } else if (HIWORD(wParam) == TBN_KEY && RecordOf(lParam)->param1 == -VK_F5) {
            TB_RefreshCache(table); /* the data changed: ask for everything again */
            TB_RedrawTable(table);
        }
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, CacheDialog);
}
