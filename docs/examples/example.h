/* What the guide's examples share: the ids of the dialog template in
 * examples.rc, and the start of every example. */
#ifndef EXAMPLE_H
#define EXAMPLE_H

#include <windows.h>
#include "tq3220.h"

#define TABLE_ID        100
#define COLUMN_HEADING  101
#define ROW_HEADING     102
#define TARGET_ID       103

/* Registers the library's classes and runs a dialog of examples.rc
 * ("EXAMPLE" or "TWOTABLES") with the given procedure until it is closed. */
static __inline int RunDialog(HINSTANCE instance, const char* dialog, DLGPROC procedure)
{
    TB_InitTable(instance);
    return (int)DialogBoxParamA(instance, dialog, NULL, procedure, 0);
}

static __inline int RunExample(HINSTANCE instance, DLGPROC procedure)
{
    return RunDialog(instance, "EXAMPLE", procedure);
}

/* The notification record of the table that sent a WM_COMMAND. */
static __inline CellRecord* RecordOf(LPARAM sender)
{
    return (CellRecord*)SendMessageA((HWND)sender, TBM_GETCELLRECORD, 0, 0);
}

#endif
