// Texts as the parent answers them: bytes of the ANSI code page for an ANSI
// table, UTF-16 for a Unicode one.
#pragma once

#include "state.h"
#include "../frame/text_drawing.h"

// The text the parent answered to the notification that returned last, built
// in `record` (the table's or a heading's): the wide record's when the table
// was Unicode as it asked.
TextSpan AnsweredText(const CellRecord& record);
