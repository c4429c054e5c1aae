/* Formatting: TB_CurrencyToString and TB_DateToString write amounts and
 * dates straight into the cell's text buffer. */
#include "example.h"

/* The three arrays run in parallel: entry i serves table column i + 1, since column 0 holds the
   amount. A new layout needs an entry in each, plus a width and a higher column count in
   WM_INITDIALOG. */
static const char* layouts[] = {"DD.MM.YY", "MM/DD/YYYY", "DD-Mon-YYYY", "Month DD, YYYY"};
static const int formats[] = {1, 2 | 0x10, 3 | 0x10, 6 | 0x10};
static const char* separators[] = {".", "/", "-", ","};

static void AnswerCell(CellRecord* cell)
{
    /* Days stop at 28, so each date exists in whatever month it meets: row 45 gives day 18, month
       10, year 1995. */
    int day = 1 + cell->row % 28, month = 1 + cell->row % 12, year = 1990 + cell->row % 40;
    /* Rows before 20 give negative amounts and row 20 gives zero. */
    if (cell->column == 0) {
        /* Cut, not rounded, to two decimals; grouped with commas; the sign first. */
        TB_CurrencyToString(cell->text, (cell->row - 20) * 1234.567, 1, "$");
        cell->alignment = TA_RIGHT;
    } else {
        TB_DateToString(cell->text, day, month, year, separators[cell->column - 1], formats[cell->column - 1]);
    }
}

static INT_PTR CALLBACK FormattingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND table = GetDlgItem(dialog, TABLE_ID);
    switch (message) {
    case WM_INITDIALOG: {
        int widths[] = {110, 70, 90, 100, 140};
        TB_SetupTable(table, GetDlgItem(dialog, COLUMN_HEADING), NULL, 1000, 5, widths, 2, 1);
        /* The table was set up without a row heading, so the template's strip goes. */
        DestroyWindow(GetDlgItem(dialog, ROW_HEADING));
        TB_FitHeadingToTable(table, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == TBN_GETCELL) {
            CellRecord* cell = RecordOf(lParam);
            /* Heading and table ask through the same notification; the control id tells them
               apart. */
            if (LOWORD(wParam) == COLUMN_HEADING)
                lstrcpyA(cell->text, cell->column ? layouts[cell->column - 1] : "Amount");
            else
                AnswerCell(cell);
        }
        return TRUE;
    }
    /* For WM_CLOSE, ExampleFrame ignores this result and ends the dialog itself. */
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show)
{
    UNREFERENCED_PARAMETER(previous);
    UNREFERENCED_PARAMETER(command);
    UNREFERENCED_PARAMETER(show);
    return RunExample(instance, FormattingDialog);
}
