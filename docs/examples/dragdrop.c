/* Drag and drop: a press on a row of the left table starts TB_DragStart;
 * released over the right table, which accepts drops, that table's parent
 * gets TBN_DROP with the strings and the value. Files dropped from the shell
 * on the right table arrive as TBN_DROP too, with their count and names. */
#include <stdio.h>
#include "example.h"

#define KEPT 64

static char dropped[KEPT][MAX_PATH];
static int droppedCount;
static int dragging; /* a TBN_DROP while our own drag runs comes from the left table */

static void Keep(const char* text)
{
    if (droppedCount < KEPT)
        lstrcpynA(dropped[droppedCount++], text, MAX_PATH);
}

static void StartDrag(HWND source, int row)
{
    char name[32];
    char* strings[2];
    sprintf(name, "Order %d", 1000 + row);
    strings[0] = name;
    strings[1] = NULL;
    /* Runs until the button is released; 1 when dropped on an accepting table. */
    dragging = 1;
    TB_DragStart(source, LoadCursorA(NULL, IDC_HAND), strings, row);
    dragging = 0;
}

static void TakeDrop(HWND target, const CellRecord* drop)
{
    char** strings = (char**)(INT_PTR)drop->param2;
    if (!dragging) {
        int i; /* param1 files, their names in param2 */
        for (i = 0; i < drop->param1; ++i)
            Keep(strings[i]);
    } else {
        Keep(drop->text); /* a copy of the first string */
    }
    SendMessageA(target, TBM_SETROWCOUNT, 0, droppedCount);
    TB_RedrawTable(target);
}

static INT_PTR CALLBACK DragDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND source = GetDlgItem(dialog, TABLE_ID), target = GetDlgItem(dialog, TARGET_ID);
    switch (message) {
    case WM_INITDIALOG:
        TB_SetupTable(source, NULL, NULL, 500, 1, NULL, 2, 0);
        TB_SetupTable(target, NULL, NULL, 0, 1, NULL, 2, 0);
        SendMessageA(target, TBM_ACCEPTDROPS, 1, 0);
        DragAcceptFiles(target, TRUE); /* files from the shell, too */
        Keep("Drag rows here");
        SendMessageA(target, TBM_SETROWCOUNT, 0, droppedCount);
        return TRUE;
    case WM_COMMAND: {
        CellRecord* cell = RecordOf(lParam);
        if (HIWORD(wParam) == TBN_GETCELL) {
            if (LOWORD(wParam) == TABLE_ID)
                sprintf(cell->text, "Order %d", 1000 + cell->row);
            else
                lstrcpyA(cell->text, dropped[cell->row]);
        } else if (HIWORD(wParam) == TBN_LBUTTON && LOWORD(wParam) == TABLE_ID && cell->param2 == 1) {
            StartDrag(source, cell->row);
        } else if (HIWORD(wParam) == TBN_DROP && LOWORD(wParam) == TARGET_ID) {
            TakeDrop(target, cell);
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
    return RunDialog(instance, "TWOTABLES", DragDialog);
}
