#include "edit_control.h"

// For now the edit keeps its text as a plain window text; masks, prompts and
// exit keys are not handled yet.
LRESULT CALLBACK EditControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}
