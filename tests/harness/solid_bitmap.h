// A bitmap of one colour, compatible with the screen; the caller deletes it.
#pragma once

#include <windows.h>

HBITMAP SolidBitmap(int width, int height, COLORREF color);
