/*
 * A small application built from the installed SDK alone, in plain C: a
 * dialog template places a table and its two headings by class name, and the
 * dialog procedure answers their cells.
 *
 *   orders.exe REPORT   shows the dialog, checks it the way a user meets it
 *                       (its pixels, Tab through the controls, keys in the
 *                       table) with real keyboard input, writes one line per
 *                       check to REPORT and exits with the number of failures.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <tq3220.h>

#include "orders.h"

#define COLUMNS 4
#define ROWS 50
#define CELL_BACK RGB(255, 244, 214)
#define CELL_TEXT RGB(0, 0, 0)
#define STEP_TIMER 1
#define STEP_MILLISECONDS 50
#define STEP_TICKS 60 /* three seconds for a key to take effect */
#define CLOSED_BY_BUTTON 1000

static FILE* g_report;
static int g_failures;
/* How many notifications of each code arrived, from TBN_GETCELL (1144) on. */
static int g_notified[128];
static int g_lastKey;
/* Set once a heading asked for a caption: from then on it must show one. */
static int g_headingAsked[2];

static void Check(int holds, const char* what)
{
    fprintf(g_report, "%s %s\n", holds ? "ok  " : "FAIL", what);
    fflush(g_report);
    if (!holds)
        ++g_failures;
}

static int Notified(int code)
{
    return g_notified[code - TBN_GETCELL];
}

/* ---- The dialog as an application writes it ---------------------------- */

static void AnswerCell(HWND dialog, CellRecord* cell, HWND from)
{
    if (from == GetDlgItem(dialog, IDC_COLHEADING)) {
        g_headingAsked[0] = 1;
        wsprintfA(cell->text, "Col %d", cell->column + 1);
    } else if (from == GetDlgItem(dialog, IDC_ROWHEADING)) {
        g_headingAsked[1] = 1;
        wsprintfA(cell->text, "%d", cell->row + 1);
    } else {
        /* The current cell keeps the highlight colours the table preset. */
        if (!cell->param1) {
            cell->backColor = CELL_BACK;
            cell->textColor = CELL_TEXT;
        }
        wsprintfA(cell->text, "R%dC%d", cell->row, cell->column);
    }
}

static void SetUpTable(HWND dialog)
{
    HWND table = GetDlgItem(dialog, IDC_TABLE);
    int column;
    SendMessageA(table, TBM_SETCOLCOUNT, COLUMNS, 0);
    for (column = 0; column < COLUMNS; ++column)
        SendMessageA(table, TBM_SETCOLWIDTHCHARS, column, 8);
    SendMessageA(table, TBM_SETROWCOUNT, 0, ROWS);
    SendMessageA(table, TBM_ATTACHHEADING, 0, (LPARAM)GetDlgItem(dialog, IDC_COLHEADING));
    SendMessageA(table, TBM_ATTACHHEADING, 1, (LPARAM)GetDlgItem(dialog, IDC_ROWHEADING));
    /* The template's places are approximate: line the headings up with the table. */
    TB_FitHeadingToTable(table, 0, 0);
    TB_FitHeadingToTable(table, 1, 0);
}

static void OnNotification(HWND dialog, int code, HWND from)
{
    CellRecord* cell = (CellRecord*)SendMessageA(GetDlgItem(dialog, IDC_TABLE), TBM_GETCELLRECORD, 0, 0);
    if (code >= TBN_GETCELL && code < TBN_GETCELL + 128)
        ++g_notified[code - TBN_GETCELL];
    if (code == TBN_GETCELL)
        AnswerCell(dialog, cell, from);
    if (code == TBN_KEY)
        g_lastKey = cell->param1;
}

/* ---- Reading the screen -------------------------------------------------- */

typedef struct Capture {
    int width;
    int height;
    DWORD* pixels; /* top row first, 0x00RRGGBB */
    HBITMAP bitmap;
} Capture;

/* The client area of a window as it shows on the screen. */
static int CaptureWindow(HWND window, Capture* capture)
{
    RECT client;
    BITMAPINFO info;
    HDC screen, memory;
    void* bits = NULL;
    int copied = 0;

    memset(capture, 0, sizeof *capture);
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return 0;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    screen = GetDC(window);
    memory = CreateCompatibleDC(screen);
    capture->bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (memory && capture->bitmap) {
        HGDIOBJ old = SelectObject(memory, capture->bitmap);
        copied = BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        GdiFlush();
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(window, screen);
    if (!copied) {
        if (capture->bitmap)
            DeleteObject(capture->bitmap);
        capture->bitmap = NULL;
        return 0;
    }
    capture->width = client.right;
    capture->height = client.bottom;
    capture->pixels = (DWORD*)bits;
    return 1;
}

static void FreeCapture(Capture* capture)
{
    if (capture->bitmap)
        DeleteObject(capture->bitmap);
    capture->bitmap = NULL;
}

static DWORD PixelOf(COLORREF color)
{
    return ((DWORD)GetRValue(color) << 16) | ((DWORD)GetGValue(color) << 8) | GetBValue(color);
}

/* Pixels of a rectangle in the given colour, and dark ones (text). */
static void CountPixels(const Capture* capture, RECT area, COLORREF color, int* matching, int* dark)
{
    int x, y;
    *matching = *dark = 0;
    for (y = area.top; y < area.bottom && y < capture->height; ++y)
        for (x = area.left; x < area.right && x < capture->width; ++x) {
            DWORD pixel = capture->pixels[y * capture->width + x] & 0xFFFFFF;
            if (pixel == PixelOf(color))
                ++*matching;
            else if (((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60)
                ++*dark;
        }
}

static void CheckCellShows(HWND table, const Capture* capture, int column, int row)
{
    CellGeometry cell;
    RECT area;
    int background, ink, size;
    char what[128];

    memset(&cell, 0, sizeof cell);
    cell.column = column;
    cell.row = row;
    SendMessageA(table, TBM_GETCELLRECT, 0, (LPARAM)&cell);
    SetRect(&area, cell.left, cell.top, cell.right, cell.bottom);
    size = (area.right - area.left) * (area.bottom - area.top);
    CountPixels(capture, area, CELL_BACK, &background, &ink);
    wsprintfA(what, "cell (%d, %d) shows its background (%d of %d pixels) and its text (%d dark pixels)",
              column, row, background, size, ink);
    Check(cell.visibility != 0 && size > 0 && background * 2 > size && ink > 0, what);
}

/* A heading that asked for its captions must have painted its cells. */
static void CheckHeadingShows(HWND heading, int kind, const char* name)
{
    Capture capture;
    RECT all;
    int first, ink;
    char what[128];

    if (!g_headingAsked[kind]) {
        fprintf(g_report, "skip %s asked for no caption: it paints nothing yet\n", name);
        return;
    }
    if (!CaptureWindow(heading, &capture)) {
        Check(0, name);
        return;
    }
    SetRect(&all, 0, 0, capture.width, capture.height);
    CountPixels(&capture, all, (COLORREF)-1, &first, &ink);
    wsprintfA(what, "%s paints its cells (%d dark pixels)", name, ink);
    Check(ink > 0, what);
    FreeCapture(&capture);
}

static void CheckDialogShows(HWND dialog)
{
    HWND table = GetDlgItem(dialog, IDC_TABLE);
    Capture capture;
    char what[64];

    Check(Notified(TBN_GETCELL) > 0, "the table asks the dialog for its cells");
    Check(CaptureWindow(table, &capture), "the table's pixels can be read");
    if (capture.pixels) {
        /* Two cells away from the current one, (0, 0). */
        CheckCellShows(table, &capture, 1, 0);
        CheckCellShows(table, &capture, 3, 2);
        FreeCapture(&capture);
    }
    CheckHeadingShows(GetDlgItem(dialog, IDC_COLHEADING), 0, "the column heading");
    CheckHeadingShows(GetDlgItem(dialog, IDC_ROWHEADING), 1, "the row heading");
    wsprintfA(what, "the find box has the focus first (focus on id %d)", GetDlgCtrlID(GetFocus()));
    Check(GetFocus() == GetDlgItem(dialog, IDC_FIND), what);
}

/* ---- What the user does, step by step ------------------------------------ */

typedef struct Step {
    const char* what;
    WORD key;
    BOOL shift;
    int focus;        /* control id that has the focus afterwards */
    int row, column;  /* the table's current cell afterwards; -1: not checked */
    int notification; /* a code the dialog receives for the key; 0: none checked */
} Step;

static const Step g_steps[] = {
    {"Tab moves from the find box to the table", VK_TAB, FALSE, IDC_TABLE, 0, 0, 0},
    {"Tab moves from the table to the default button", VK_TAB, FALSE, IDOK, -1, -1, 0},
    {"Tab moves on to Cancel", VK_TAB, FALSE, IDCANCEL, -1, -1, 0},
    {"Tab wraps round to the find box", VK_TAB, FALSE, IDC_FIND, -1, -1, 0},
    {"Shift+Tab goes back to Cancel", VK_TAB, TRUE, IDCANCEL, -1, -1, 0},
    {"Shift+Tab goes back to OK", VK_TAB, TRUE, IDOK, -1, -1, 0},
    {"Shift+Tab goes back into the table", VK_TAB, TRUE, IDC_TABLE, 0, 0, 0},
    {"Down moves the table's current row", VK_DOWN, FALSE, IDC_TABLE, 1, 0, TBN_ROWCHANGED},
    {"Right moves the table's current column", VK_RIGHT, FALSE, IDC_TABLE, 1, 1, TBN_COLCHANGED},
    {"Enter in the table is the table's, not the default button's", VK_RETURN, FALSE, IDC_TABLE, 1, 1, TBN_ENTER},
    {"a typed character is reported by the table", 'X', FALSE, IDC_TABLE, 1, 1, TBN_KEY},
};
#define STEP_COUNT ((int)(sizeof g_steps / sizeof g_steps[0]))

static int g_step = -1;
static int g_countsBefore[128];

static void AddKey(INPUT* inputs, int* count, WORD key, BOOL up)
{
    memset(&inputs[*count], 0, sizeof inputs[*count]);
    inputs[*count].type = INPUT_KEYBOARD;
    inputs[*count].ki.wVk = key;
    inputs[*count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++*count;
}

static void Press(WORD key, BOOL shift)
{
    INPUT inputs[4];
    int count = 0;
    if (shift)
        AddKey(inputs, &count, VK_SHIFT, FALSE);
    AddKey(inputs, &count, key, FALSE);
    AddKey(inputs, &count, key, TRUE);
    if (shift)
        AddKey(inputs, &count, VK_SHIFT, TRUE);
    SendInput(count, inputs, sizeof(INPUT));
}

/* Whether the dialog is where the step should have brought it; describes it. */
static int StepHolds(HWND dialog, const Step* step, char* what)
{
    HWND table = GetDlgItem(dialog, IDC_TABLE);
    int holds = GetFocus() == GetDlgItem(dialog, step->focus);
    int row = (int)SendMessageA(table, TBM_GETCURROW, 0, 0);
    int column = (int)SendMessageA(table, TBM_GETCURCOL, 0, 0);

    if (step->row >= 0)
        holds = holds && row == step->row && column == step->column;
    if (step->notification)
        holds = holds && Notified(step->notification) > g_countsBefore[step->notification - TBN_GETCELL];
    if (step->notification == TBN_KEY)
        holds = holds && g_lastKey == 'x';
    wsprintfA(what, "%s (focus on id %d, current cell (%d, %d))", step->what, GetDlgCtrlID(GetFocus()), column, row);
    return holds;
}

/* Each tick checks what the last key did; once it holds, or the time for it
   is up, the next key is pressed. */
static void OnStepTimer(HWND dialog)
{
    static int ticks;
    char what[256];

    if (g_step < 0) {
        /* The dialog shows itself once its message queue is first empty. */
        if (!(IsWindowVisible(dialog) && Notified(TBN_GETCELL)) && ++ticks < STEP_TICKS)
            return;
        CheckDialogShows(dialog);
    } else {
        int holds = StepHolds(dialog, &g_steps[g_step], what);
        if (!holds && ++ticks < STEP_TICKS)
            return;
        Check(holds, what);
    }
    ticks = 0;
    ++g_step;
    if (g_step == STEP_COUNT) {
        KillTimer(dialog, STEP_TIMER);
        EndDialog(dialog, g_failures);
        return;
    }
    memcpy(g_countsBefore, g_notified, sizeof g_notified);
    Press(g_steps[g_step].key, g_steps[g_step].shift);
}

static INT_PTR CALLBACK OrdersDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetUpTable(dialog);
        SetTimer(dialog, STEP_TIMER, STEP_MILLISECONDS, NULL);
        return TRUE;
    case WM_TIMER:
        if (wParam == STEP_TIMER)
            OnStepTimer(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            Check(0, "the dialog stays open while its checks run");
            EndDialog(dialog, CLOSED_BY_BUTTON);
            return TRUE;
        }
        if ((HWND)lParam && GetDlgCtrlID((HWND)lParam) != IDC_FIND)
            OnNotification(dialog, HIWORD(wParam), (HWND)lParam);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    INT_PTR result;
    (void)previous;
    (void)show;
    g_report = fopen(commandLine[0] ? commandLine : "orders-report.txt", "w");
    if (!g_report)
        return 1;
    Check(TB_InitTable(instance) == 1, "TB_InitTable registers the classes");
    result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ORDERS), NULL, OrdersDialog, 0);
    Check(result != -1, "the dialog is created from its template");
    Check(g_step == STEP_COUNT, "every step ran");
    fprintf(g_report, "%d failed\n", g_failures);
    fclose(g_report);
    return g_failures;
}
