// The library's masked edit classes: VOR_Edit, and VOR_EditW, its wide form
// (a Unicode window class whose strings are UTF-16).
#pragma once

#include <windows.h>
#include "../frame/control_record.h"

// Window extra bytes of an edit: its record's handle and address in two
// slots, and two spare bytes (10 bytes on x86).
constexpr int EditHandleWord = WindowSlot(0);
constexpr int EditAddressWord = WindowSlot(1);
constexpr int EditWindowBytes = WindowSlot(2) + 2;

LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WideEditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Screen readers ask an edit control for its object with WM_GETOBJECT; the
// layer that serves them registers its answer at library start-up. Until
// then an edit control answers as a plain window.
using EditObjectAnswer = LRESULT (*)(HWND edit, WPARAM wParam, LPARAM lParam);
void SetEditObjectAnswer(EditObjectAnswer answer);
