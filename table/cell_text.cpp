/*
 * Reads the shared wide record after a wide answer, ignoring `record`.
 */
#include "cell_text.h"
#include "notify.h"

TextSpan AnsweredText(const CellRecord& record)
{
    return AnsweredWide() ? WideText(g_cellRecordW.text) : NarrowText(record.text);
}
