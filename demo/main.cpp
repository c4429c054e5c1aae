// TQ3220 demo: an order browser over a million generated orders.
//
//   tq3220_demo                   opens the window
//   tq3220_demo --snapshot DIR    shows the window in several states, saves a PNG
//                                 picture of each into the folder DIR and exits
//                                 (0 when every picture was written)
//   tq3220_demo --snapshot FILE.png   saves only the picture demo.png shows to FILE.png
//
// The order table stores nothing: it asks this window for every cell it paints
// (TBN_GETCELL) and the answers are computed from the row number (data.cpp),
// kept by the table's cell cache (orders.cpp). Column titles and order numbers
// sit in heading strips; drag a title's border to resize a column. The product
// code, unit price and date are edited in place: Enter, F2 or a double click
// starts an edit, Tab and Shift+Tab move it across, Up, Down and Enter down the
// rows, Escape drops the typed text. Shift with the arrows or a click, the
// headings' captions and Ctrl+A select a block of cells, which the status bar
// names (TBN_RANGECHANGED); Ctrl+C or Ctrl+Insert copies the block, or the
// current cell, to the clipboard (the table's copy mode). Rows dragged from
// the order table, picked with Insert, or the rows of the block added with
// Ctrl+P, and files dropped from the shell are listed in the picked list below
// it (dragging.cpp). The command bar and the Columns menu
// fit the columns to their contents over all rows, with a progress bar and
// Cancel, or to the window (fitting.cpp). Ctrl+U shows the international
// order list, a Unicode table, in place of both (international.cpp).
#include <windows.h>
#include <commctrl.h>
#include <cstring>

#include "data.h"
#include "demo.h"

Demo demo;

static const char* const FrameClass = "TQ3220DemoFrame";
static const char* const FrameTitle = "TQ3220 demo: order browser";
constexpr int ClientWidth = 1000;   // fits the virtual screens of the tests and snapshots
constexpr int ClientHeight = 660;
constexpr int PickedRows = 5;       // rows the picked list shows
constexpr int Gap = 6;

HWND CreateChild(const char* className, const char* text, DWORD style, int id)
{
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, demo.frame,
                           HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
}

void SetStatus(const char* text)
{
    SendMessageA(demo.statusBar, SB_SETTEXTA, 0, LPARAM(text));
}

static HFONT MakeFont(const char* face, int points, BYTE charset)
{
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

static HMENU MakeMenu()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu(), orders = CreatePopupMenu(), columns = CreatePopupMenu(),
          picked = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, CommandExit, "E&xit\tAlt+F4");
    AppendMenuA(orders, MF_STRING, CommandEditCell, "&Edit cell\tF2");
    AppendMenuA(orders, MF_STRING, CommandPickOrder, "&Pick order\tIns");
    AppendMenuA(orders, MF_STRING, CommandPickSelection, "&Add selection to picked list\tCtrl+P");
    AppendMenuA(orders, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(orders, MF_STRING, CommandSwitchTable, "&Switch table\tF6");
    AppendMenuA(orders, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(orders, MF_STRING, CommandShowInternational, "&International orders\tCtrl+U");
    AppendMenuA(columns, MF_STRING, CommandBestFit, "&Best fit\tCtrl+B");
    AppendMenuA(columns, MF_STRING, CommandFitToWindow, "Fit to &window\tCtrl+W");
    AppendMenuA(columns, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(columns, MF_STRING | MF_CHECKED, CommandToggle3D, "&3D headings\tCtrl+H");
    AppendMenuA(picked, MF_STRING, CommandRemovePicked, "&Remove item\tDel");
    AppendMenuA(picked, MF_STRING, CommandClearPicked, "&Clear list");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(file), "&File");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(orders), "&Orders");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(columns), "&Columns");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(picked), "&Picked");
    return bar;
}

// F2, Insert and Delete reach the tables, which report them; these would not.
static HACCEL MakeAccelerators()
{
    ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'B', CommandBestFit},
        {FVIRTKEY | FCONTROL, 'W', CommandFitToWindow},
        {FVIRTKEY | FCONTROL, 'H', CommandToggle3D},
        {FVIRTKEY, VK_F6, CommandSwitchTable},
        {FVIRTKEY | FCONTROL, 'U', CommandShowInternational},
        {FVIRTKEY | FCONTROL, 'P', CommandPickSelection},
    };
    return CreateAcceleratorTableA(keys, int(sizeof keys / sizeof keys[0]));
}

static int ButtonHeight()
{
    return int(SendMessageA(demo.table, TBM_GETROWHEIGHT, 0, 0)) + 6;
}

// The command bar: the fitting buttons and the look, then the progress bar
// and Cancel of a running best fit.
static bool CreateCommandBar()
{
    demo.bestFitButton = CreateChild(WC_BUTTONA, "&Best fit", BS_PUSHBUTTON | WS_TABSTOP, CommandBestFit);
    demo.fitButton = CreateChild(WC_BUTTONA, "Fit to &window", BS_PUSHBUTTON | WS_TABSTOP, CommandFitToWindow);
    demo.look3DBox = CreateChild(WC_BUTTONA, "&3D headings", BS_AUTOCHECKBOX | WS_TABSTOP, CommandToggle3D);
    demo.progressBar = CreateChild(PROGRESS_CLASSA, "", 0, ProgressBarId);
    demo.cancelButton = CreateChild(WC_BUTTONA, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, CommandCancelFit);
    demo.statusBar = CreateChild(STATUSCLASSNAMEA, "", SBARS_SIZEGRIP, StatusBarId);
    for (HWND window : {demo.bestFitButton, demo.fitButton, demo.look3DBox, demo.progressBar, demo.cancelButton,
                        demo.statusBar}) {
        if (!window)
            return false;
        SendMessageA(window, WM_SETFONT, WPARAM(demo.font), 0);
    }
    SendMessageA(demo.look3DBox, BM_SETCHECK, demo.look3D ? BST_CHECKED : BST_UNCHECKED, 0);
    ShowWindow(demo.progressBar, SW_HIDE);
    ShowWindow(demo.cancelButton, SW_HIDE);
    return true;
}

static int LayOutCommandBar(int width)
{
    int height = ButtonHeight();
    int charWidth = int(SendMessageA(demo.table, TBM_GETAVECHARWIDTH, 0, 0));
    int x = Gap;
    auto place = [&](HWND window, int chars) {
        MoveWindow(window, x, Gap / 2, chars * charWidth, height, TRUE);
        x += chars * charWidth + Gap;
    };
    place(demo.bestFitButton, 14);
    place(demo.fitButton, 16);
    place(demo.look3DBox, 17);
    x = width / 2;
    int cancelWidth = 12 * charWidth;
    MoveWindow(demo.progressBar, x, Gap / 2, width - x - cancelWidth - 2 * Gap, height, TRUE);
    MoveWindow(demo.cancelButton, width - cancelWidth - Gap, Gap / 2, cancelWidth, height, TRUE);
    return height + Gap;
}

// A heading keeps its own height (a column heading) or width (a row heading)
// when it is fitted to its table: it gets that first.
static void FitHeading(HWND table, HWND heading, int which)
{
    if (which == 0)
        MoveWindow(heading, 0, 0, 100, demo.headingHeight, FALSE);
    else
        MoveWindow(heading, 0, 0, demo.rowHeadingWidth, 100, FALSE);
    TB_FitHeadingToTable(table, which, 0);
}

static int WindowHeight(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    return outer.bottom - outer.top;
}

// One page shows at a time: the order book or the international list.
static void ShowPage()
{
    for (HWND window : {demo.table, demo.columnHeading, demo.rowHeading, demo.picked, demo.pickedHeading})
        ShowWindow(window, demo.showInternational ? SW_HIDE : SW_SHOWNA);
    for (HWND window : {demo.international, demo.internationalColumns, demo.internationalRows})
        ShowWindow(window, demo.showInternational ? SW_SHOWNA : SW_HIDE);
}

// The international list with its titles above and places beside it, from
// below the command bar to above the status bar.
static void LayOutInternational(int top, int bottom, int width)
{
    HWND table = demo.international;
    int headingHeight = int(SendMessageW(table, TBM_GETROWHEIGHT, 0, 0)) + 4;
    int rowsWidth = 4 * int(SendMessageW(table, TBM_GETAVECHARWIDTH, 0, 0)) + 8;
    int tableTop = top + headingHeight;
    MoveWindow(table, rowsWidth, tableTop, width - rowsWidth, bottom - Gap - tableTop, TRUE);
    MoveWindow(demo.internationalColumns, 0, 0, 100, headingHeight, FALSE);
    TB_FitHeadingToTable(table, 0, 0);
    MoveWindow(demo.internationalRows, 0, 0, rowsWidth, 100, FALSE);
    TB_FitHeadingToTable(table, 1, 0);
}

// From the top: the command bar, the order table with its titles above and
// numbers beside it, the picked list with its titles, the status bar. The
// headings take the tables' client widths and heights, so their cells line
// up with the columns and rows. The order table snaps its height to whole
// rows; the picked list takes what is left below it.
void LayOut()
{
    RECT client;
    GetClientRect(demo.frame, &client);
    int width = client.right, height = client.bottom;
    SendMessageA(demo.statusBar, WM_SIZE, 0, 0);
    int bottom = height - WindowHeight(demo.statusBar);
    int top = LayOutCommandBar(width);
    ShowPage();
    LayOutInternational(top, bottom, width);

    int rowHeight = int(SendMessageA(demo.picked, TBM_GETROWHEIGHT, 0, 0));
    int pickedHeight = PickedRows * rowHeight + GetSystemMetrics(SM_CYHSCROLL) + 2;
    int tableTop = top + demo.headingHeight;
    int tableHeight = bottom - Gap - pickedHeight - demo.headingHeight - Gap - tableTop;
    MoveWindow(demo.table, demo.rowHeadingWidth, tableTop, width - demo.rowHeadingWidth, tableHeight, TRUE);
    FitHeading(demo.table, demo.columnHeading, 0);
    FitHeading(demo.table, demo.rowHeading, 1);

    int pickedTop = tableTop + WindowHeight(demo.table) + Gap + demo.headingHeight;
    MoveWindow(demo.picked, 0, pickedTop, width, bottom - Gap - pickedTop, TRUE);
    FitHeading(demo.picked, demo.pickedHeading, 0);
}

static bool OnCreate(HWND frame)
{
    demo.frame = frame;
    demo.font = MakeFont("Tahoma", 9, ANSI_CHARSET);
    // Greek, Cyrillic, Arabic and Hebrew come from this face, Chinese and
    // Japanese from the face the system links to it for them.
    demo.scriptFont = MakeFont("DejaVu Sans", 10, DEFAULT_CHARSET);
    demo.gridPen = CreatePen(PS_SOLID, 1, RGB(218, 222, 228));
    if (!CreateOrderTable() || !CreatePickedTable() || !CreateInternationalTable() || !CreateCommandBar())
        return false;
    ShowCurrentOrder();
    return true;
}

// A heading takes its look when it is made: the order table's are made again.
void SetLook3D(bool look3D)
{
    demo.look3D = look3D;
    CreateOrderHeadings();
    LayOut();
    TB_RedrawTable(demo.table);
    CheckMenuItem(GetMenu(demo.frame), CommandToggle3D, demo.look3D ? MF_CHECKED : MF_UNCHECKED);
    SendMessageA(demo.look3DBox, BM_SETCHECK, demo.look3D ? BST_CHECKED : BST_UNCHECKED, 0);
}

static int CurrentRow(HWND table)
{
    return int(SendMessageA(table, TBM_GETCURROW, 0, 0));
}

HWND ShownTable()
{
    return demo.showInternational ? demo.international : demo.table;
}

void ShowInternational(bool show)
{
    TB_EndEdit(ShownTable());
    demo.showInternational = show;
    LayOut();
    CheckMenuItem(GetMenu(demo.frame), CommandShowInternational, show ? MF_CHECKED : MF_UNCHECKED);
    SetFocus(ShownTable());
    if (show)
        ShowInternationalStatus();
    else
        ShowCurrentOrder();
}

static void EditCurrentCell()
{
    HWND table = ShownTable();
    int column = int(SendMessageA(table, TBM_GETCURCOL, 0, 0)), row = CurrentRow(table);
    if (demo.showInternational)
        StartInternationalEdit(column, row);
    else
        StartCellEdit(column, row);
}

static void OnCommand(int command)
{
    if (BestFitRunning() && command != CommandCancelFit && command != CommandExit)
        return;  // the tables are busy with the scan
    switch (command) {
    case CommandBestFit:      BestFit(); break;
    case CommandFitToWindow:  FitToWindow(); break;
    case CommandCancelFit:    CancelBestFit(); break;
    case CommandToggle3D:     SetLook3D(!demo.look3D); break;
    case CommandEditCell:     EditCurrentCell(); return;
    case CommandPickOrder:    PickOrder(CurrentRow(demo.table)); break;
    case CommandPickSelection: PickSelectedOrders(); break;
    case CommandRemovePicked: RemovePicked(CurrentRow(demo.picked)); break;
    case CommandClearPicked:  ClearPicked(); break;
    case CommandSwitchTable:
        if (!demo.showInternational)
            SetFocus(GetFocus() == demo.picked ? demo.table : demo.picked);
        return;
    case CommandShowInternational: ShowInternational(!demo.showInternational); return;
    case CommandExit:         SendMessageA(demo.frame, WM_CLOSE, 0, 0); return;
    }
    // A button keeps no focus: the keys go on to the table.
    if (!BestFitRunning() && GetFocus() != demo.picked)
        SetFocus(ShownTable());
}

// Notifications from the library's windows, commands from the menu, the
// accelerators and the buttons.
static LRESULT OnFrameCommand(WPARAM wParam, LPARAM lParam)
{
    HWND sender = HWND(lParam);
    int code = HIWORD(wParam);
    if (sender && sender == demo.table)
        return OnOrderNotification(code);
    if (sender && (sender == demo.columnHeading || sender == demo.rowHeading))
        return OnOrderHeadingNotification(sender, code);
    if (sender && sender == demo.picked)
        return OnPickedNotification(code);
    if (sender && sender == demo.pickedHeading)
        return OnPickedHeadingNotification(code);
    if (sender && sender == demo.international)
        return OnInternationalNotification(code);
    if (sender && (sender == demo.internationalColumns || sender == demo.internationalRows))
        return OnInternationalHeadingNotification(sender, code);
    if (!sender || code == BN_CLICKED)
        OnCommand(LOWORD(wParam));
    return 0;
}

static void OnClose()
{
    if (!CloseAfterBestFit())
        DestroyWindow(demo.frame);
}

// Called once the windows are gone: the tables no longer use the font, pen and bitmaps.
static void ReleaseResources()
{
    DeleteStatusMarks();
    DeleteObject(demo.gridPen);
    DeleteObject(demo.font);
    DeleteObject(demo.scriptFont);
}

static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:   return OnCreate(window) ? 0 : -1;
    case WM_SIZE:     LayOut(); return 0;
    case WM_SETFOCUS: SetFocus(ShownTable()); return 0;
    case WM_COMMAND:  return OnFrameCommand(wParam, lParam);
    case WM_CLOSE:    OnClose(); return 0;
    case WM_DESTROY:  PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static HWND CreateFrame(HINSTANCE instance)
{
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frameClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    frameClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    frameClass.lpszClassName = FrameClass;
    if (!RegisterClassA(&frameClass))
        return nullptr;
    HMENU menu = MakeMenu();
    RECT outer = {0, 0, ClientWidth, ClientHeight};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, TRUE);
    return CreateWindowExA(0, FrameClass, FrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, 0,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, menu, instance, nullptr);
}

static int RunMessageLoop(HWND frame, int show)
{
    HACCEL accelerators = MakeAccelerators();
    ShowWindow(frame, show);
    UpdateWindow(frame);
    // A Unicode loop: characters typed beyond the ANSI code page reach the
    // international list's edit as they are; ANSI windows get them converted.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(frame, accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyAcceleratorTable(accelerators);
    return int(message.wParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const char* snapshot = nullptr;
    for (int i = 1; i < __argc; ++i) {
        if (strcmp(__argv[i], "--snapshot") == 0 && i + 1 < __argc)
            snapshot = __argv[++i];
        else
            return 2;  // unknown argument
    }

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    if (!TB_InitTable(instance))  // once per process, before the first table
        return 1;
    HWND frame = CreateFrame(instance);
    int result = !frame ? 1 : snapshot ? SaveSnapshots(snapshot) : RunMessageLoop(frame, show);
    ReleaseResources();
    return result;
}
