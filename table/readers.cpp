// The handlers through which screen readers reach tables, and the answers of
// a table that nobody reads.
#include "readers.h"

static LRESULT AnswerAsPlainWindow(TableState* table, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(table->window, WM_GETOBJECT, wParam, lParam);
}

static bool NobodyHears(TableState*)
{
    return true;
}

static bool NobodyHearsOfEdit(TableState*, int, int)
{
    return true;
}

static bool NobodyHearsOfRange(TableState*, const CellRange&, const CellRange&)
{
    return true;
}

static TableReaders readers = {AnswerAsPlainWindow, NobodyHears, NobodyHears, NobodyHearsOfEdit, NobodyHearsOfRange};

void SetTableReaders(const TableReaders& registered)
{
    readers = registered;
}

const TableReaders& Readers()
{
    return readers;
}
