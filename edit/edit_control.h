// The library's masked edit class, VOR_Edit.
#pragma once

#include <windows.h>

LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Screen readers ask an edit control for its object with WM_GETOBJECT; the
// layer that serves them registers its answer at library start-up. Until
// then an edit control answers as a plain window.
using EditObjectAnswer = LRESULT (*)(HWND edit, WPARAM wParam, LPARAM lParam);
void SetEditObjectAnswer(EditObjectAnswer answer);
