// Texts as the parent answers them: bytes of the ANSI code page for an ANSI
// table, UTF-16 for a Unicode one.
#pragma once

#include "state.h"
#include "../frame/text_drawing.h"

// The text the parent answered to a notification built in `record` (the
// table's or a heading's): for a Unicode table the wide record's.
TextSpan AnsweredText(const TableState* table, const CellRecord& record);
