// Window-life messages of the table: creation, size, font, focus, destruction.
#pragma once

#include "state.h"

LRESULT OnNcCreate(HWND window);
LRESULT OnCreate(TableState* table, HWND window);
LRESULT OnSize(TableState* table);
LRESULT OnWindowPosChanging(TableState* table, WINDOWPOS* position);
LRESULT OnSetFont(TableState* table, HFONT font);
LRESULT OnSetFocus(TableState* table, HWND previous, WPARAM wParam, LPARAM lParam);
LRESULT OnKillFocus(TableState* table, HWND next);
LRESULT OnMouseActivate(TableState* table, WPARAM wParam, LPARAM lParam);
LRESULT OnGetDlgCode(WPARAM key);
LRESULT OnDestroy(TableState* table);
LRESULT OnNcDestroy(TableState* table, HWND window);

// Releases the capture and stops the tracking timer.
void EndTracking(TableState* table);

// Width array of capacity entries plus one spare, with their running sums,
// locked; every width the default. Null on failure.
int* AllocateColumnWidths(int capacity, HGLOBAL* handle);
void FreeColumnWidths(HWND window);
