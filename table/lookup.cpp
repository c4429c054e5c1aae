// The table's one-entry lookup.
#include "lookup.h"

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
