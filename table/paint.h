// The table's WM_PAINT handler.
#pragma once

#include "state.h"

LRESULT OnPaint(TableState* table);
