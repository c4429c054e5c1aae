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

static DLGPROC exampleProcedure;

/* The Close button closes the dialog like its close box; WM_CLOSE goes to
 * the example's procedure, then ends the dialog. Every other message goes to
 * the example's procedure alone, so its WM_COMMANDs all come from the
 * library's windows. */
static INT_PTR CALLBACK ExampleFrame(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED)
        return SendMessageA(dialog, WM_CLOSE, 0, 0);
    if (message != WM_CLOSE)
        return exampleProcedure(dialog, message, wParam, lParam);
    exampleProcedure(dialog, message, wParam, lParam);
    EndDialog(dialog, 0);
    return TRUE;
}

/* Registers the library's classes and runs a dialog of examples.rc
 * ("EXAMPLE" or "TWOTABLES") with the given procedure until it is closed. */
static __inline int RunDialog(HINSTANCE instance, const char* dialog, DLGPROC procedure)
{
    TB_InitTable(instance);
    exampleProcedure = procedure;
    return (int)DialogBoxParamA(instance, dialog, NULL, ExampleFrame, 0);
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
