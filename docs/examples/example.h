/* What the guide's examples share: the ids of the dialog template in
 * examples.rc, and the start of every example. */
#ifndef EXAMPLE_H
#define EXAMPLE_H

#include <windows.h>
#include "tq3220.h"

#define TABLE_ID        100
#define COLUMN_HEADING  101
#define ROW_HEADING     102

/* Registers the library's classes and runs the example dialog with the
 * given dialog procedure until it is closed. */
static int RunExample(HINSTANCE instance, DLGPROC procedure)
{
    TB_InitTable(instance);
    return (int)DialogBoxParamA(instance, "EXAMPLE", NULL, procedure, 0);
}

/* The notification record of the table that sent a WM_COMMAND. */
static CellRecord* RecordOf(LPARAM sender)
{
    return (CellRecord*)SendMessageA((HWND)sender, TBM_GETCELLRECORD, 0, 0);
}

#endif
