/* Best fit with progress: TB_BestFit asks for every cell of the rows it
 * scans and sets each column to its widest text. Its progress function runs
 * after every row; every 50 ms it moves a progress bar and keeps the dialog
 * responsive, and the Cancel button stops the scan (answer 1: nothing
 * changes). */
#include <stdio.h>
#include "example.h"
#include <commctrl.h>

#define START_FIT (WM_APP + 1)
#define ROWS 1000000 /* a scan of some seconds, to watch and to cancel */

static HWND dialogWindow, progressBar;
static int cancelled;

static int CALLBACK ShowProgress(int rowsDone, int endRow)
{
    static DWORD lastPump;
    MSG message;
    /* Emptying the queue costs more than measuring a row: doing it after
     * every row made the scan several times slower. */
    if (GetTickCount() - lastPump < 50 && rowsDone != endRow)
        return cancelled ? 1 : 0;
    lastPump = GetTickCount();
    SendMessageA(progressBar, PBM_SETPOS, MulDiv(rowsDone, 100, endRow), 0);
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(dialogWindow, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    return cancelled ? 1 : 0;
}

static void AnswerCell(CellRecord* cell)
{
    /* Texts of varying length, so the widest ones lie deep in the table. */
    if (cell->column == 0)
        sprintf(cell->text, "%d", cell->row);
    else if (cell->column == 1)
        sprintf(cell->text, "%.*s", 4 + cell->row % 23, "Customer with a rather long name");
    else
        sprintf(cell->text, "%d.%02d", cell->row * 37 % 100000, cell->row % 100);
}

static INT_PTR CALLBACK BestFitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        RECT button; /* the bar goes left of the button, in the dialog's client coordinates */
        GetWindowRect(GetDlgItem(dialog, IDCANCEL), &button);
        MapWindowPoints(NULL, dialog, (POINT*)&button, 2);
        dialogWindow = dialog;
        TB_SetupTable(table, NULL, NULL, ROWS, 3, NULL, 2, 0);
        progressBar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, button.top,
                                      button.left - 20, button.bottom - button.top, dialog, NULL, NULL, NULL);
        SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
        PostMessageA(dialog, START_FIT, 0, 0);
        return TRUE;
    }
    case START_FIT:
        /* 4 pixels of margin; every row; 1 when the widths were applied. */
        if (TB_BestFit(table, 4, 0, ShowProgress))
            SetDlgItemTextA(dialog, IDCANCEL, "Close");
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == TBN_GETCELL)
            AnswerCell(RecordOf(lParam));
        return TRUE;
    case WM_CLOSE: /* also the Cancel button: a scan still running stops at its next row */
        cancelled = 1;
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    InitCommonControls();
    return RunExample(instance, BestFitDialog);
}
