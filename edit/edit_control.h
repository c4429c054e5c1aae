// The library's masked edit class, VOR_Edit.
#pragma once

#include <windows.h>
#include "../frame/control_record.h"

// Window extra bytes of an edit: its record's handle and address in two
// slots, and two spare bytes (10 bytes on x86).
constexpr int EditHandleWord = WindowSlot(0);
constexpr int EditAddressWord = WindowSlot(1);
constexpr int EditWindowBytes = WindowSlot(2) + 2;

LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
