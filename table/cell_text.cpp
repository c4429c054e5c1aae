#include "cell_text.h"
#include "notify.h"

TextSpan AnsweredText(const TableState* table, const CellRecord& record)
{
    return TableIsUnicode(table) ? WideText(g_cellRecordW.text) : NarrowText(record.text);
}
