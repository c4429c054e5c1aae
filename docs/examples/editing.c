/* In-cell editing: Enter, F2 or a double click edits a cell through a mask;
 * the exit keys move the edit on, Escape drops the typed text, and the
 * parent keeps what TBN_EDITEND hands over. */
#include <stdio.h>
#include <string.h>
#include "example.h"

#define ROWS 200
#define START_TIMER 1

static char codes[ROWS][8];   /* "AAA-nnn" */
static char dates[ROWS][11];  /* "nn/nn/nnnn" */
static BOOL discard;          /* Escape: keep nothing from this edit */

static const char* masks[] = {NULL, "AAA-nnn", "nn/nn/nnnn"};
static const char* prompts[] = {NULL, "___-___", "__/__/____"};
static const char* titles[] = {"Item", "Code", "Date"};

static int StartEdit(HWND table, int column, int row)
{
    if (column < 1 || column > 2 || row < 0 || row >= ROWS)
        return 0;
    /* Text "": the table asks for the cell's text with TBN_GETCELL. */
    return TB_StartEditEx(table, "", masks[column], prompts[column], 0, column, row);
}

static void OnEditKey(HWND table, const CellRecord* cell)
{
    int column = cell->column, row = cell->row;
    switch (cell->param1) {
    case TEK_TAB:     if (StartEdit(table, column == 1 ? 2 : 1, column == 1 ? row : row + 1)) return; break;
    case TEK_BACKTAB: if (StartEdit(table, column == 2 ? 1 : 2, column == 2 ? row : row - 1)) return; break;
    case TEK_UP:      if (StartEdit(table, column, row - 1)) return; break;
    case TEK_DOWN:
    case TEK_RETURN:  if (StartEdit(table, column, row + 1)) return; break;
    case TEK_ESCAPE:  discard = TRUE; break;
    default:          return; /* F1 to F9, Page Up and Down: go on editing */
    }
    TB_EndEdit(table);
}

/* The edit hands over its text as it stands: a date typed halfway comes as
 * "07/04", one with a gap left by Delete as "0 /04/2025". Only a text that
 * fills its mask is a value. */
static int Complete(const char* text, int column)
{
    return lstrlenA(text) == lstrlenA(masks[column]) && !strchr(text, ' ');
}

static void OnEditEnd(HWND table, const CellRecord* cell)
{
    int row = cell->row;
    char* kept = cell->column == 1 ? codes[row] : dates[row];
    if (!discard && Complete(cell->text, cell->column))
        lstrcpyA(kept, cell->text); /* as long as its mask: it fits */
    discard = FALSE;
    /* The table leaves the cell under the edit to the parent: repaint it. */
    SendMessageA(table, TBM_REDRAWROW, 0, row);
}

static void OnTable(HWND table, int code, CellRecord* cell)
{
    switch (code) {
    case TBN_GETCELL:
        if (cell->column == 0)
            sprintf(cell->text, "Item %d", cell->row + 1);
        else
            lstrcpyA(cell->text, cell->column == 1 ? codes[cell->row] : dates[cell->row]);
        break;
    case TBN_ENTER:
    case TBN_DBLCLK:  StartEdit(table, cell->column, cell->row); break;
    case TBN_KEY:     if (cell->param1 == -VK_F2) StartEdit(table, cell->column, cell->row); break;
    case TBN_EDITKEY: OnEditKey(table, cell); break;
    case TBN_EDITEND: OnEditEnd(table, cell); break;
    }
}

static INT_PTR CALLBACK EditingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        int widths[] = {90, 90, 120}, row;
        for (row = 0; row < ROWS; ++row) {
            sprintf(codes[row], "%c%c%c-%03d", 'A' + row % 26, 'K' + row % 13, 'Q' + row % 9, 100 + row * 7 % 900);
            sprintf(dates[row], "%02d/%02d/20%02d", 1 + row % 12, 1 + row % 28, 10 + row % 15);
        }
        TB_SetupTable(table, GetDlgItem(dialog, COLUMN_HEADING), NULL, ROWS, 3, widths, 6, 1);
        DestroyWindow(GetDlgItem(dialog, ROW_HEADING));
        TB_FitHeadingToTable(table, 0, 0);
        SendMessageA(table, TBM_SETROWLINES, 1, 0);
        /* For the picture: a date being typed, the rest of its prompt in gray. */
        SetTimer(dialog, START_TIMER, 300, NULL);
        return TRUE;
    }
    case WM_TIMER:
        KillTimer(dialog, START_TIMER);
        TB_StartEditEx(table, "0704", masks[2], prompts[2], 0, 2, 2);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == COLUMN_HEADING && HIWORD(wParam) == TBN_GETCELL)
            lstrcpyA(RecordOf(lParam)->text, titles[RecordOf(lParam)->column % 3]);
        else if (LOWORD(wParam) == TABLE_ID)
            OnTable(table, HIWORD(wParam), RecordOf(lParam));
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, EditingDialog);
}
