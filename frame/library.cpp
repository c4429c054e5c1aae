// Library entry, class registration and the style dispatch of MainTableProc.
#include "tq3220.h"
#include "../table/state.h"
#include "../table/cache.h"
#include "../table/notify.h"
#include "../table/lookup.h"
#include "../edit/edit_control.h"
#include "../heading/heading_state.h"
#include "../access/accessible.h"

// The layers above the controls (the cache over the parent's answers, the
// screen readers over tables, headings and edits) reach them only through
// handlers, registered here before any window of the library exists.
static void ConnectLayers()
{
    SetCellRequestHandler(CacheGetCell);
    ConnectReaders();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        ConnectLayers();
    }
    return TRUE;
}

static bool TableClassExists(HINSTANCE instance)
{
    WNDCLASSA existing;
    return GetClassInfoA(instance, TQ3220_CLASS, &existing) != 0;
}

// An ANSI class with WNDCLASSA and RegisterClassA, a Unicode one with
// WNDCLASSW and RegisterClassW.
template <typename WindowClass, typename Name>
static void RegisterControlClass(ATOM(WINAPI* registerClass)(const WindowClass*), HINSTANCE instance, Name name,
                                 UINT style, WNDPROC procedure, int windowBytes)
{
    WindowClass info = {};
    info.style = style;
    info.lpfnWndProc = procedure;
    info.cbWndExtra = windowBytes;
    info.hInstance = instance;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.lpszClassName = name;
    registerClass(&info);
}

extern "C" int WINAPI TB_InitTable(HINSTANCE instance)
{
    if (TableClassExists(instance))
        return 1;
    const UINT common = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    RegisterControlClass(RegisterClassA, instance, TQ3220_CLASS, common | CS_SAVEBITS, MainTableProc,
                         ControlWindowBytes);
    RegisterControlClass(RegisterClassA, instance, TQ3220_EDIT_CLASS, common, EditControlProc, EditWindowBytes);
    RegisterControlClass(RegisterClassW, instance, TQ3220_EDIT_CLASSW, common, WideEditControlProc, EditWindowBytes);
    return TableClassExists(instance) ? 1 : 0;
}

extern "C" LRESULT WINAPI MainTableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The style is read on every message: a window whose style changes is
    // from then on handled as the other kind of control.
    // A window keeps the record of the kind it was created as: a heading made
    // a table by its style is not handled with its heading record as a table's.
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (!(style & TBS_HEADING)) {
        // The table of the last message needs no second window-word read.
        bool heading = !TableInLookup(window) && HasHeadingRecord(window);
        return heading ? DefWindowProcA(window, message, wParam, lParam) : TableProc(window, message, wParam, lParam);
    }
    if (style & TBS_ROWHEADING)
        return RowHeadingProc(window, message, wParam, lParam);
    return ColumnHeadingProc(window, message, wParam, lParam);
}
