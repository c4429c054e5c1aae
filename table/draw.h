// Drawing routines for cell decorations and the focus frame.
#pragma once

#include "state.h"

// Inverts a dotted focus rectangle. Drawing remembers the rectangle for the
// whole process; the removing form (draw false) inverts the remembered one again.
void DrawFocusFrame(HDC dc, const RECT* rect, bool draw);
