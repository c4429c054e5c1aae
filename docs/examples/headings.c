/* Headings and resizing: 3D heading strips created in code, captions from
 * the same TBN_GETCELL handler, and a parent that keeps every column at
 * least 30 pixels wide while the user drags a border. */
#include <stdio.h>
#include "example.h"

static const char* titles[] = {"Product", "Code", "Stock", "Price"};

/* A strip with the table's frame, so that TB_FitHeadingToTable puts its
 * captions right over the columns, and with the table's font. */
static HWND MakeHeading(HWND dialog, HWND table, int id, DWORD kind)
{
    DWORD frame = GetWindowLongA(table, GWL_STYLE) & WS_BORDER;
    DWORD edges = GetWindowLongA(table, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    HWND heading = CreateWindowExA(edges, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | frame | TBS_HEADING | TBS_3D | kind,
                                   0, 0, 40, 22, dialog, (HMENU)(INT_PTR)id, GetModuleHandleA(NULL), NULL);
    SendMessageA(heading, WM_SETFONT, (WPARAM)SendMessageA(table, WM_GETFONT, 0, 0), 0);
    return heading;
}

static INT_PTR CALLBACK HeadingsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        /* The template's plain strips give way to 3D ones. */
        DestroyWindow(GetDlgItem(dialog, COLUMN_HEADING));
        DestroyWindow(GetDlgItem(dialog, ROW_HEADING));
        TB_SetupTable(table, MakeHeading(dialog, table, COLUMN_HEADING, 0),
                      MakeHeading(dialog, table, ROW_HEADING, TBS_ROWHEADING), 250, 4, NULL, 4, 1);
        SendMessageA(table, TBM_SETCOLWIDTHCHARS, 0, 16);
        TB_FitHeadingToTable(table, 0, 0);
        TB_FitHeadingToTable(table, 1, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        CellRecord* cell = RecordOf(lParam);
        switch (HIWORD(wParam)) {
        case TBN_GETCELL:
            if (LOWORD(wParam) == COLUMN_HEADING)
                lstrcpyA(cell->text, titles[cell->column]);
            else if (LOWORD(wParam) == ROW_HEADING)
                sprintf(cell->text, "%d", cell->row + 1);
            else
                sprintf(cell->text, "%s %d", titles[cell->column], cell->row);
            return TRUE;
        case TBN_RESIZING: /* param1 is the proposed width; the parent may change it */
            if (cell->param1 < 30)
                cell->param1 = 30;
            return TRUE;
        case TBN_ENDRESIZE:
            /* param1 is the final width of column cell->column: save it in the settings, say. */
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
    return RunExample(instance, HeadingsDialog);
}
