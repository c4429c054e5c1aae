// The text a parent answers a cell request in: the CellRecord's for an ANSI
// table, the wide record's for a Unicode one. The window-free layers (the
// cache block, the copied text) take these texts as char and char16_t, the
// code units of the two forms; the casts between WCHAR and char16_t live here.
#pragma once

#include "notify.h"

#include <type_traits>

static_assert(sizeof(WCHAR) == sizeof(char16_t), "WCHAR is a UTF-16 code unit");

// char for CellRecord, char16_t for CellRecordW.
template <typename Record>
using AnswerUnit = std::conditional_t<std::is_same_v<Record, CellRecordW>, char16_t, char>;

template <typename Record>
AnswerUnit<Record>* AnswerTextOf(Record& record)
{
    return reinterpret_cast<AnswerUnit<Record>*>(record.text);
}

template <typename Record>
AnswerUnit<Record>* AnswerBufferOf(Record& record)
{
    return reinterpret_cast<AnswerUnit<Record>*>(record.textBuffer);
}

// Calls answer(record) with the record whose text the table's parent
// answers and gives what it gave.
template <typename Answer>
auto WithAnswerRecord(TableState* table, Answer&& answer)
{
    if (TableIsUnicode(table))
        return answer(g_cellRecordW);
    return answer(g_cellRecord);
}

// The same with the record the parent answered the last notification in,
// which is the table's other one when the parent switched its form meanwhile.
template <typename Answer>
auto WithAnsweredRecord(Answer&& answer)
{
    if (AnsweredWide())
        return answer(g_cellRecordW);
    return answer(g_cellRecord);
}
