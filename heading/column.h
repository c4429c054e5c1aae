// What other layers read of the column heading's layout.
#pragma once

#include "heading_state.h"

// The band of the heading's client area that its captions are painted into:
// the whole height, or inset by the frame width above and below in the 3D
// look so that the frame fits round it.
struct CaptionBand {
    int top;
    int bottom;
};
CaptionBand ColumnCaptionBand(HeadingState* heading);
