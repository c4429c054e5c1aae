/* Answering TBN_GETCELL: text, alignment and colours, check boxes, 3D frames
 * and bitmaps, all written into the shared record before returning. */
#include <stdio.h>
#include "example.h"

static HBITMAP flag;

static HBITMAP MakeFlag(void)
{
    /* A small picture made in code; any bitmap the application owns will do. */
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all = {0, 0, 16, 16}, stripe = {0, 5, 16, 11};
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 30)), white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, red);
    FillRect(dc, &stripe, white);
    DeleteObject(red);
    DeleteObject(white);
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return bitmap;
}

static void AnswerCell(CellRecord* cell)
{
    switch (cell->column) {
    case 0:
        sprintf(cell->text, "Item %d", cell->row + 1);
        break;
    case 1: /* right-aligned, red when negative; param1 is 1 in a highlighted cell */
        sprintf(cell->text, "%d.00", (cell->row % 7 - 3) * 125);
        if (cell->row % 7 < 3 && !cell->param1)
            TB_ExtendText(cell, TA_RIGHT, RGB(190, 0, 0), cell->backColor);
        else
            cell->alignment = TA_RIGHT;
        break;
    case 2: /* a check box and its caption */
        cell->flags = cell->row % 2 ? TBF_CHECKED : TBF_UNCHECKED;
        lstrcpyA(cell->text, cell->row % 2 ? "paid" : "due");
        break;
    case 3: /* a bitmap in front of the text, in a raised frame */
        cell->bitmap = flag;
        cell->flags = TBF_RAISED;
        lstrcpyA(cell->text, "export");
        break;
    }
}

static INT_PTR CALLBACK CellsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        int widths[] = {90, 90, 80, 110};
        flag = MakeFlag();
        TB_SetupTable(table, NULL, NULL, 500, 4, widths, 6, 0);
        SendMessageA(table, TBM_SETROWLINES, 1, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == TBN_GETCELL && LOWORD(wParam) == TABLE_ID)
            AnswerCell(RecordOf(lParam));
        return TRUE;
    case WM_DESTROY:
        DeleteObject(flag);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, CellsDialog);
}
