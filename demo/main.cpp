// TQ3220 demo: a million generated orders in one table, with column titles
// above it (drag a title's right border to resize the column) and row numbers
// beside it, in the 3D look.
//
//   tq3220_demo                   opens the window
//   tq3220_demo --snapshot FILE   paints the window once, saves it to FILE as a PNG
//                                 and exits (0 when the file was written)
//
// The table stores nothing: it asks this window for every cell it paints
// (TBN_GETCELL) and the answers are computed from the row number (data.cpp).
// The product code, unit price and date cells are edited in place: Enter, F2
// or a double click starts an edit, Tab and Shift+Tab move it across, Up,
// Down and Enter move it down the rows, Escape drops the typed text.
#include <windows.h>
#include <cstdio>
#include <cstring>

#include "data.h"
#include "png_writer.h"
#include "tq3220.h"

static const char* const FrameClass = "TQ3220DemoFrame";
static const char* const FrameTitle = "TQ3220 demo";
constexpr int TableId = 1;
constexpr int ColumnHeadingId = 2;
constexpr int RowHeadingId = 3;
constexpr int SnapshotClientWidth = 1000;
constexpr int SnapshotClientHeight = 600;

// The application's side of the table: the window, and the font and pen it lends the table.
struct Demo {
    HWND table = nullptr;
    HWND columnHeading = nullptr;
    HWND rowHeading = nullptr;
    int headingHeight = 0;
    int rowHeadingWidth = 0;
    CellRecord* cell = nullptr;  // the library's one notification record
    HFONT font = nullptr;
    HPEN gridPen = nullptr;
    bool discardEdit = false;  // Escape: the next TBN_EDITEND keeps nothing
};
static Demo demo;

static HFONT MakeFont(const char* face, int points)
{
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

static void SetUpTable(HWND table)
{
    SendMessageA(table, WM_SETFONT, WPARAM(demo.font), 0);
    SendMessageA(table, TBM_SETROWSPACING, 6, 0);  // row height = font height + 6
    SendMessageA(table, TBM_SETCOLCOUNT, OrderColumnCount, 0);
    for (int column = 0; column < OrderColumnCount; ++column)
        SendMessageA(table, TBM_SETCOLWIDTHCHARS, column, OrderColumns[column].widthChars);
    SendMessageA(table, TBM_SETFILLLAST, 1, 0);

    // Light grid lines between rows and columns, the current cell highlighted.
    SendMessageA(table, TBM_SETROWLINES, 1, 0);
    SendMessageA(table, TBM_SETLINEPEN, 0, LPARAM(demo.gridPen));
    SendMessageA(table, TBM_SETLINEPEN, 1, LPARAM(demo.gridPen));
    SendMessageA(table, TBM_SETHIGHLIGHT, 1, 0);
    // The edit's text lines up with the cells' text.
    SendMessageA(table, TBM_SETTEXTMARGIN, 2, 0);

    int rowHeight = int(SendMessageA(table, TBM_GETROWHEIGHT, 0, 0));
    HDC screen = GetDC(nullptr);
    CreateStatusMarks(screen, rowHeight - 1);  // the row line takes the last pixel row
    ReleaseDC(nullptr, screen);

    SendMessageA(table, TBM_SETROWCOUNT, 0, OrderCount);
}

static void ShowCurrentOrder(HWND frame, int row)
{
    char number[32], total[32], title[128];
    FormatGrouped(number, sizeof number, row + 1);
    FormatGrouped(total, sizeof total, OrderCount);
    snprintf(title, sizeof title, "%s - order %s of %s", FrameTitle, number, total);
    SetWindowTextA(frame, title);
}

static HWND CreateHeading(HWND frame, DWORD kind, int id, int width, int height)
{
    HWND heading = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_HEADING | TBS_3D | kind, 0, 0,
                                   width, height, frame, HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(heading, WM_SETFONT, WPARAM(demo.font), 0);
    return heading;
}

// Titles above the columns, order numbers beside the rows; the columns can be
// resized by dragging their borders in the titles.
static bool SetUpHeadings(HWND frame)
{
    demo.headingHeight = int(SendMessageA(demo.table, TBM_GETROWHEIGHT, 0, 0)) + 4;
    int charWidth = int(SendMessageA(demo.table, TBM_GETAVECHARWIDTH, 0, 0));
    demo.rowHeadingWidth = 10 * charWidth + 8;  // "1,000,000" and a margin
    demo.columnHeading = CreateHeading(frame, 0, ColumnHeadingId, 100, demo.headingHeight);
    demo.rowHeading = CreateHeading(frame, TBS_ROWHEADING, RowHeadingId, demo.rowHeadingWidth, 100);
    if (!demo.columnHeading || !demo.rowHeading)
        return false;
    SendMessageA(demo.table, TBM_ATTACHHEADING, 0, LPARAM(demo.columnHeading));
    SendMessageA(demo.table, TBM_ATTACHHEADING, 1, LPARAM(demo.rowHeading));
    SendMessageA(demo.table, TBM_ENABLECOLRESIZE, 1, 0);
    return true;
}

// The headings take the table's client width and height, so their cells line
// up with its columns and rows.
static void LayOut(int width, int height)
{
    MoveWindow(demo.table, demo.rowHeadingWidth, demo.headingHeight, width - demo.rowHeadingWidth,
               height - demo.headingHeight, TRUE);
    TB_FitHeadingToTable(demo.table, 0, 0);
    TB_FitHeadingToTable(demo.table, 1, 0);
}

static bool OnCreate(HWND frame)
{
    demo.font = MakeFont("Tahoma", 9);
    demo.gridPen = CreatePen(PS_SOLID, 1, RGB(218, 222, 228));
    demo.table = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 100,
                                 100, frame, HMENU(INT_PTR(TableId)), GetModuleHandleA(nullptr), nullptr);
    if (!demo.table)
        return false;
    demo.cell = reinterpret_cast<CellRecord*>(SendMessageA(demo.table, TBM_GETCELLRECORD, 0, 0));
    SetUpTable(demo.table);
    return SetUpHeadings(frame);
}

// Edits an editable cell; the edit asks for the cell's text itself.
static bool StartCellEdit(int column, int row)
{
    const EditFormat* format = EditFormatOf(column);
    if (!format || row < 0 || row >= OrderCount)
        return false;
    return TB_StartEditEx(demo.table, "", format->mask, format->prompt, 0, column, row) != 0;
}

// An exit key moves the edit the way a spreadsheet does, or ends it.
static void OnEditKey(int key, int column, int row)
{
    bool wrapped = false;
    int next;
    switch (key) {
    case TEK_TAB:
        next = NextEditableColumn(column, 1, &wrapped);
        if (StartCellEdit(next, wrapped ? row + 1 : row))
            return;
        break;
    case TEK_BACKTAB:
        next = NextEditableColumn(column, -1, &wrapped);
        if (StartCellEdit(next, wrapped ? row - 1 : row))
            return;
        break;
    case TEK_UP:
        if (StartCellEdit(column, row - 1))
            return;
        break;
    case TEK_DOWN:
    case TEK_RETURN:
        if (StartCellEdit(column, row + 1))
            return;
        break;
    case TEK_ESCAPE:
        demo.discardEdit = true;
        break;
    case TEK_PAGEUP:
    case TEK_PAGEDOWN:
        break;
    default:
        return;  // function keys: go on editing
    }
    TB_EndEdit(demo.table);
}

static void OnEditEnd(const CellRecord& cell)
{
    if (!demo.discardEdit)
        KeepEditedCell(cell.row, cell.column, cell.text);
    demo.discardEdit = false;
    // The table leaves the cell under the edit to the application: paint the
    // row now, the total included.
    SendMessageA(demo.table, TBM_REDRAWROW, 0, cell.row);
}

// Every notification points at the same record; the code comes in the high word.
static LRESULT OnTableNotification(HWND frame, int code)
{
    const CellRecord& cell = *demo.cell;
    switch (code) {
    case TBN_GETCELL:     DescribeOrderCell(*demo.cell); break;
    case TBN_ROWCHANGED:  ShowCurrentOrder(frame, cell.row); break;
    case TBN_ENTER:
    case TBN_DBLCLK:      StartCellEdit(cell.column, cell.row); break;
    case TBN_KEY:
        if (cell.param1 == -VK_F2)
            StartCellEdit(cell.column, cell.row);
        break;
    case TBN_EDITKEY:     OnEditKey(cell.param1, cell.column, cell.row); break;
    case TBN_EDITEND:     OnEditEnd(cell); break;
    }
    return 0;
}

// The headings ask for their captions the same way; clicks and resizes need no answer.
static LRESULT OnHeadingNotification(HWND heading, int code)
{
    if (code == TBN_GETCELL)
        DescribeHeadingCell(*demo.cell, heading == demo.rowHeading);
    return 0;
}

// Called once the windows are gone: the table no longer uses the font, pen and bitmaps.
static void ReleaseResources()
{
    DeleteStatusMarks();
    DeleteObject(demo.gridPen);
    DeleteObject(demo.font);
}

static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:   return OnCreate(window) ? 0 : -1;
    // The table snaps its height to whole rows; the frame's background shows below.
    case WM_SIZE:     LayOut(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: SetFocus(demo.table); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == TableId && HWND(lParam) == demo.table)
            return OnTableNotification(window, HIWORD(wParam));
        if (HWND(lParam) == demo.columnHeading || HWND(lParam) == demo.rowHeading)
            return OnHeadingNotification(HWND(lParam), HIWORD(wParam));
        break;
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
    RECT outer = {0, 0, SnapshotClientWidth, SnapshotClientHeight};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExA(0, FrameClass, FrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, 0,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
}

static void PumpPendingMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Shows the window with the product code of the third order being edited, lets every
// pending paint run, then saves the client area.
static int SaveSnapshot(HWND frame, const char* path)
{
    // At the screen's corner: only what lies on the screen is painted.
    SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(frame, SW_SHOW);
    PumpPendingMessages();
    bool wrapped;
    StartCellEdit(NextEditableColumn(-1, 1, &wrapped), 2);  // the first edited column, in view
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPendingMessages();
    bool written = WriteWindowPng(frame, path);
    DestroyWindow(frame);
    PumpPendingMessages();
    return written ? 0 : 1;
}

static int RunMessageLoop(HWND frame, int show)
{
    ShowWindow(frame, show);
    UpdateWindow(frame);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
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

    if (!TB_InitTable(instance))  // once per process, before the first table
        return 1;
    HWND frame = CreateFrame(instance);
    int result = !frame ? 1 : snapshot ? SaveSnapshot(frame, snapshot) : RunMessageLoop(frame, show);
    ReleaseResources();
    return result;
}
