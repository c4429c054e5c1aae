/* A Unicode table: cities and countries in Greek, Cyrillic, Arabic, Hebrew,
 * Chinese and Japanese, answered in the wide record CellRecordW, and a city
 * edited in place through the wide edit, VOR_EditW, in any script. */
#include <wchar.h>
#include "example.h"

#define ROWS 10
#define START_TIMER 1

/* The texts as the source's universal character names, so that any compiler
 * reads them whatever its source character set; the comment shows them. */
static WCHAR places[ROWS][2][64] = {
    {L"\u0391\u03b8\u03ae\u03bd\u03b1", L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"}, /* Αθήνα, Ελλάδα */
    {L"\u041c\u043e\u0441\u043a\u0432\u0430", L"\u0420\u043e\u0441\u0441\u0438\u044f"}, /* Москва, Россия */
    {L"\u0627\u0644\u0642\u0627\u0647\u0631\u0629", L"\u0645\u0635\u0631"}, /* القاهرة, مصر */
    {L"\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd", L"\u05d9\u05e9\u05e8\u05d0\u05dc"}, /* ירושלים, ישראל */
    {L"\u5317\u4eac", L"\u4e2d\u56fd"}, /* 北京, 中国 */
    {L"\u6771\u4eac", L"\u65e5\u672c"}, /* 東京, 日本 */
    {L"\u041a\u0438\u0457\u0432", L"\u0423\u043a\u0440\u0430\u0457\u043d\u0430"}, /* Київ, Україна */
    {L"\u0398\u03b5\u03c3\u03c3\u03b1\u03bb\u03bf\u03bd\u03af\u03ba\u03b7", L"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"}, /* Θεσσαλονίκη, Ελλάδα */
    {L"\u062f\u0628\u064a", L"\u0627\u0644\u0625\u0645\u0627\u0631\u0627\u062a"}, /* دبي, الإمارات */
    {L"\u5927\u962a", L"\u65e5\u672c"}, /* 大阪, 日本 */
};
static const WCHAR* titles[] = {L"No.", L"City", L"Country"};
static const WCHAR cityMask[] = L"aaaaaaaaaaaaaaaaaaaaaaaa"; /* any 24 characters */
static BOOL discard;                                       /* Escape: keep nothing from this edit */
static HFONT font;                                         /* the table's and its heading's */

/* A Unicode table and its headings notify through the wide record. */
static CellRecordW* WideRecordOf(LPARAM sender)
{
    return (CellRecordW*)SendMessageW((HWND)sender, TBM_GETCELLRECORD, 0, 0);
}

static int StartEdit(HWND table, int row)
{
    if (row < 0 || row >= ROWS)
        return 0;
    return TB_StartEditExW(table, places[row][0], cityMask, L"", 0, 1, row);
}

static void OnEditKey(HWND table, const CellRecordW* cell)
{
    switch (cell->param1) {
    case TEK_UP:      if (StartEdit(table, cell->row - 1)) return; break;
    case TEK_DOWN:
    case TEK_RETURN:  if (StartEdit(table, cell->row + 1)) return; break;
    case TEK_ESCAPE:  discard = TRUE; break;
    default:          return; /* go on editing */
    }
    TB_EndEdit(table);
}

static void OnEditEnd(HWND table, const CellRecordW* cell)
{
    if (!discard && cell->row >= 0 && cell->row < ROWS)
        lstrcpynW(places[cell->row][0], cell->text, 64);
    discard = FALSE;
    SendMessageW(table, TBM_REDRAWROW, 0, cell->row);
}

static void OnTable(HWND table, int code, CellRecordW* cell)
{
    switch (code) {
    case TBN_GETCELL:
        if (cell->column == 0)
            swprintf(cell->text, 1028, L"%d", cell->row + 1);
        else
            lstrcpynW(cell->text, places[cell->row][cell->column - 1], 1028);
        break;
    case TBN_ENTER:
    case TBN_DBLCLK:  if (cell->column == 1) StartEdit(table, cell->row); break;
    case TBN_KEY:     if (cell->param1 == -VK_F2 && cell->column == 1) StartEdit(table, cell->row); break;
    case TBN_EDITKEY: OnEditKey(table, cell); break;
    case TBN_EDITEND: OnEditEnd(table, cell); break;
    }
}

static INT_PTR CALLBACK UnicodeDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID), heading = GetDlgItem(dialog, COLUMN_HEADING);
    switch (message) {
    case WM_INITDIALOG: {
        int widths[] = {36, 150, 150};
        /* Unicode from here on; a dialog template may give the table the
         * style TBS_UNICODE instead. The heading follows its table. */
        SendMessageW(table, TBM_SETUNICODEFORMAT, 1, 0);
        /* A face with the scripts shown: DejaVu Sans, linked to a face with
         * Chinese and Japanese, as Windows links Segoe UI and Tahoma. */
        font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"DejaVu Sans");
        SendMessageW(table, WM_SETFONT, (WPARAM)font, 0);
        SendMessageW(heading, WM_SETFONT, (WPARAM)font, 0);
        TB_SetupTable(table, heading, NULL, ROWS, 3, widths, 6, 1);
        DestroyWindow(GetDlgItem(dialog, ROW_HEADING));
        TB_FitHeadingToTable(table, 0, 0);
        SendMessageW(table, TBM_SETROWLINES, 1, 0);
        /* For the picture: a city retyped in Greek. */
        SetTimer(dialog, START_TIMER, 300, NULL);
        return TRUE;
    }
    case WM_TIMER:
        KillTimer(dialog, START_TIMER);
        TB_StartEditExW(table, L"\u0397\u03c1\u03ac\u03ba\u03bb\u03b5\u03b9\u03bf", cityMask, L"", 0, 1, 2); /* Ηράκλειο */
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == COLUMN_HEADING && HIWORD(wParam) == TBN_GETCELL)
            lstrcpyW(WideRecordOf(lParam)->text, titles[WideRecordOf(lParam)->column % 3]);
        else if (LOWORD(wParam) == TABLE_ID)
            OnTable(table, HIWORD(wParam), WideRecordOf(lParam));
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    int result;
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    result = RunExample(instance, UnicodeDialog);
    DeleteObject(font); /* the windows that used it are gone */
    return result;
}
