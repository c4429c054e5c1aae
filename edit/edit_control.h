// The library's masked edit class, VOR_Edit.
#pragma once

#include <windows.h>

LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
