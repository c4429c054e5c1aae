/*
 * An application's use of the public header, compiled by compile_test in
 * every language mode of every compiler at hand, as C and as C++, with every
 * warning an error. Defining TQ3220_BREAK_LAYOUT adds a layout check that
 * fails, which must stop the compile: the checks work in every mode.
 */
#include <tq3220.h>
#include <tq3220.h> /* a second time: the include guard holds */

static int CALLBACK StopHalfway(int rowsDone, int endRow)
{
    return rowsDone * 2 >= endRow ? 2 : 0;
}

int SetUpAndCopy(HWND table, HWND columnHeading, CellRecord* cell)
{
    static const int widths[] = {80, 120};
    char amount[64];
    WCHAR wideAmount[64];
    CellGeometry place;
    HeadingLink link;
    int done;

    place.column = 0;
    place.row = 0;
    link.tableState = 0;
    link.cellRecord = cell;
    done = TB_SetupTable(table, columnHeading, 0, 100, 2, widths, 2, 1);
    done += TB_BestFit(table, 4, 0, StopHalfway);
    done += TB_ExtendText(cell, 2, cell->textColor, cell->backColor);
    done += TB_CurrencyToString(amount, -1234.5, 1, "EUR");
    done += TB_CurrencyToStringW(wideAmount, -1234.5, 1, L"\x20AC");
    done += (int)MainTableProc(table, TBM_GETCELLRECT, 0, (LPARAM)&place);
    done += link.cellRecord == cell;
    return done + TB_CopyCells(table, 0, 0, -1, -1, StopHalfway) + TQ3220_VERSION;
}

int AnswerWide(HWND table)
{
    CellRecordW* wide;
    MainTableProc(table, TBM_SETUNICODEFORMAT, 1, 0);
    wide = (CellRecordW*)MainTableProc(table, TBM_GETCELLRECORD, 0, 0);
    wide->text = wide->textBuffer;
    wide->textBuffer[0] = 0;
    return TB_ExtendTextW(wide, 2, wide->textColor, wide->backColor) +
           (int)MainTableProc(table, TBM_GETTEXTWIDTHW, 0, (LPARAM)wide->text);
}

#ifdef TQ3220_BREAK_LAYOUT
TQ3220_LAYOUT(sizeof(CellRecord) == 1);
#endif
