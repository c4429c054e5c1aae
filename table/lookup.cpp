// The table's one-entry lookup.
#include "lookup.h"

// Maps window handles to table state through one static entry, while TableOfWindow first puts a
// handle through process, class and style checks.
static RecordLookup tableLookup;

TableState* LookUpTable(HWND window)
{
    return static_cast<TableState*>(LookUpRecord(tableLookup, window, StateAddressWord));
}

void RememberTable(HWND window, TableState* table)
{
    RememberRecord(tableLookup, window, table);
}

void ForgetTable(HWND window)
{
    ForgetRecord(tableLookup, window);
}

bool TableInLookup(HWND window)
{
    return window == tableLookup.window && tableLookup.record;
}

bool WindowOfThisProcess(HWND window)
{
    DWORD process = 0;
    return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

TableState* TableOfWindow(HWND window)
{
    char name[sizeof TQ3220_CLASS + 1];
    if (!WindowOfThisProcess(window) || !GetClassNameA(window, name, sizeof name) || lstrcmpiA(name, TQ3220_CLASS))
        return nullptr;
    if ((GetWindowLongA(window, GWL_STYLE) & TBS_HEADING) || HasHeadingRecord(window))
        return nullptr;
    return LookUpTable(window);
}
