// The snapshot mode: the demo drives itself through the states worth a
// picture and saves each as a PNG, for the documentation and the tests. The
// names are the demo's own, apart from the guide's pictures of its examples
// in the same folder:
//
//   demo-plain       the order table with flat headings
//   demo-headings3d  the same with the 3D headings
//   demo-selection   a block of orders selected, the status bar naming it
//   demo-editing     a date being edited in place, the mask's prompt in gray
//   demo-dragging    an order dragged over the picked list, the drag cursor drawn in
//   demo             the order dropped and two files from the shell listed
//   demo-bestfit     the best fit over all million orders under way
//   demo-international  the international order list, a Unicode table, a
//                    city being typed in Greek
//
// The drag is the real one: TB_DragStart runs as it does for a press of the
// mouse, and the pointer's moves and the release are posted to the order
// table from a timer, which the drag's loop dispatches.
#include <windows.h>
#include <shlobj.h>  // DROPFILES
#include <algorithm>
#include <cstring>
#include <string>

#include "data.h"
#include "demo.h"
#include "png_writer.h"

namespace {

constexpr int DragRow = 4;          // the order dragged
constexpr int EditedRow = 2;
constexpr int InternationalEditedRow = 7;
constexpr UINT DragStepMs = 200;

std::string folder;      // where the pictures go, or
std::string singleFile;  // the one picture of --snapshot FILE.png
int failures = 0;
bool done = false;       // the single picture is written

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A picture with one colour only shows that nothing was drawn.
bool HasContent(const Picture& picture)
{
    if (picture.pixels.empty())
        return false;
    DWORD first = picture.pixels.front();
    return std::any_of(picture.pixels.begin(), picture.pixels.end(), [first](DWORD p) { return p != first; });
}

// The screen picture holds no mouse pointer: the drag's cursor is drawn in
// where the pointer is, as a user sees it.
void DrawCursor(Picture& picture, HCURSOR cursor)
{
    POINT at;
    ICONINFO info = {};
    if (!cursor || !GetCursorPos(&at) || !GetIconInfo(cursor, &info))
        return;
    for (HBITMAP bitmap : {info.hbmMask, info.hbmColor})
        if (bitmap)
            DeleteObject(bitmap);
    ScreenToClient(demo.frame, &at);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = picture.width;
    format.bmiHeader.biHeight = -picture.height;  // top row first, as in the picture
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!canvas)
        return;
    size_t bytes = picture.pixels.size() * sizeof(DWORD);
    memcpy(bits, picture.pixels.data(), bytes);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    DrawIconEx(dc, at.x - int(info.xHotspot), at.y - int(info.yHotspot), cursor, 0, 0, 0, nullptr, DI_NORMAL);
    GdiFlush();
    memcpy(picture.pixels.data(), bits, bytes);
    for (DWORD& pixel : picture.pixels)
        pixel &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(canvas);
}

// Paints everything that is pending, then saves the frame's client area.
void Save(const char* name, HCURSOR cursor = nullptr)
{
    bool wanted = singleFile.empty() || strcmp(name, "demo") == 0;
    if (!wanted || done)
        return;
    RedrawWindow(demo.frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    Picture picture = CaptureClientArea(demo.frame);
    DrawCursor(picture, cursor);
    std::string path = singleFile.empty() ? folder + "\\" + name + ".png" : singleFile;
    if (!HasContent(picture) || !WritePng(picture, path)) {
        OutputDebugStringA(("demo: no picture for " + path + "\n").c_str());
        ++failures;
    }
    done = !singleFile.empty();
}

void ShowFlatAndRaisedHeadings()
{
    SetLook3D(false);
    Save("demo-plain");
    SetLook3D(true);
    SendMessageA(demo.table, TBM_SETCURROW, 0, 1);
    SendMessageA(demo.table, TBM_SETCURCOL, CustomerColumn, 0);
    Save("demo-headings3d");
}

// Customers to quantities of five orders selected, as Shift with the arrows
// would select them; the paint reports the block to the status bar.
void ShowSelection()
{
    TableRange block = {CustomerColumn, 2, QuantityColumn, 6, 0, 0, 0, 0, 0};
    SendMessageA(demo.table, TBM_SETSELECTION, 0, LPARAM(&block));
    UpdateWindow(demo.table);
    Save("demo-selection");
}

// The date column scrolled into view and its edit begun, half the date typed.
void ShowEdit()
{
    SendMessageA(demo.table, TBM_SETCURCOL, DateColumn, 0);
    Pump();
    if (StartCellEdit(DateColumn, EditedRow) || StartCellEdit(CodeColumn, EditedRow)) {
        HWND edit = HWND(SendMessageA(demo.table, TBM_GETEDITWINDOW, 0, 0));
        SendMessageA(edit, WM_SETTEXT, 0, LPARAM(""));
        for (const char* key = "0704"; *key; ++key)
            SendMessageA(edit, WM_CHAR, WPARAM(*key), 0);
    }
    Save("demo-editing");
    SendMessageA(HWND(SendMessageA(demo.table, TBM_GETEDITWINDOW, 0, 0)), WM_KEYDOWN, VK_ESCAPE, 0);
    TB_EndEdit(demo.table);
    SendMessageA(demo.table, TBM_SETCURCOL, NumberColumn, 0);
    SendMessageA(demo.table, TBM_SETCURROW, 0, DragRow);
}

// The point over the picked list the drag goes to, in screen and in the
// order table's client coordinates.
POINT DropPoint(LPARAM* sourcePoint)
{
    RECT list;
    GetWindowRect(demo.picked, &list);
    POINT at = {list.left + (list.right - list.left) / 3, list.top + (list.bottom - list.top) / 3};
    POINT inSource = at;
    ScreenToClient(demo.table, &inSource);
    *sourcePoint = MAKELPARAM(inSource.x, inSource.y);
    return at;
}

// Runs inside the drag's loop: move the pointer over the list, take the
// picture, release.
int dragStep = 0;
void CALLBACK StepDrag(HWND, UINT, UINT_PTR timer, DWORD)
{
    LPARAM point;
    POINT at = DropPoint(&point);
    switch (dragStep++) {
    case 0:
        SetCursorPos(at.x, at.y);
        PostMessageA(demo.table, WM_MOUSEMOVE, MK_LBUTTON, point);
        break;
    case 1:
        Save("demo-dragging", LoadCursorA(nullptr, IDC_HAND));
        break;
    default:
        KillTimer(nullptr, timer);
        PostMessageA(demo.table, WM_LBUTTONUP, 0, point);
        break;
    }
}

void ShowDrag()
{
    dragStep = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, DragStepMs, StepDrag);
    DragOrder(DragRow);  // returns after the release
    KillTimer(nullptr, timer);
}

// A drop handle as the shell makes it: DROPFILES, then the names, each with
// its zero, and one more zero; the table frees it.
HDROP MakeDrop(const std::string& names)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size() + 1);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    if (!files)
        return nullptr;
    files->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    return HDROP(memory);
}

// The files dropped for the picture: an order clerk's, made in a folder named
// for the demo among the public documents, whose path is the same on every
// machine. Neither the machine's own folders nor the program's show, and
// their fixed date keeps the picture the same from run to run.
struct DroppedFile {
    const char* name;
    const char* text;
};
const DroppedFile DroppedFiles[] = {
    {"orders-march.csv", "order,customer,amount\r\n100001,Baker & Sons,1250.00\r\n100002,Miller Ltd,310.40\r\n"},
    {"picked orders.txt", "Orders picked for the March report.\r\n"},
};
const SYSTEMTIME DroppedFilesWritten = {2024, 3, 0, 14, 9, 30, 0, 0};

// The folder, made when it is not there; empty when none can be had.
std::string MakeDropFolder()
{
    char documents[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, SHGFP_TYPE_CURRENT, documents)))
        return std::string();
    std::string folder = std::string(documents) + "\\TQ3220 demo";
    bool made = CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    return made ? folder : std::string();
}

bool WriteDroppedFile(const std::string& path, const DroppedFile& file)
{
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    FILETIME local, when;
    bool done = WriteFile(handle, file.text, DWORD(strlen(file.text)), &written, nullptr) &&
                SystemTimeToFileTime(&DroppedFilesWritten, &local) && LocalFileTimeToFileTime(&local, &when) &&
                SetFileTime(handle, nullptr, nullptr, &when);
    CloseHandle(handle);
    return done;
}

// Both files dropped on the list as the shell drops them; they go again
// once the picture is taken (the list keeps what it read at the drop).
void ShowDroppedFiles()
{
    std::string dropFolder = MakeDropFolder(), names;
    if (dropFolder.empty()) {
        ++failures;
        return;
    }
    for (const DroppedFile& file : DroppedFiles) {
        std::string path = dropFolder + "\\" + file.name;
        if (!WriteDroppedFile(path, file))
            ++failures;
        names += path + '\0';
    }
    if (HDROP drop = MakeDrop(names))
        PostMessageA(demo.picked, WM_DROPFILES, WPARAM(drop), 0);
    Pump();
    SetFocus(demo.table);
    Save("demo");
    for (const DroppedFile& file : DroppedFiles)
        DeleteFileA((dropFolder + "\\" + file.name).c_str());
    RemoveDirectoryA(dropFolder.c_str());
}

bool OnFitProgress(int rowsDone, int endRow)
{
    if (rowsDone < endRow / 10)
        return true;
    Save("demo-bestfit");
    return false;  // cancelled: a scan of all rows takes half a minute
}

void ShowBestFit()
{
    WatchBestFit(OnFitProgress);
    BestFit();
    WatchBestFit(nullptr);
}

// The international list shown, a city of a Greek order retyped in its edit.
void ShowInternationalList()
{
    ShowInternational(true);
    HWND edit = HWND(SendMessageW(demo.international, TBM_GETEDITWINDOW, 0, 0));
    if (StartInternationalEdit(CityNameColumn, InternationalEditedRow)) {
        SendMessageW(edit, WM_SETTEXT, 0, LPARAM(L""));
        for (const wchar_t* key = L"Ηράκλειο"; *key; ++key)
            SendMessageW(edit, WM_CHAR, WPARAM(*key), 0);
    }
    Save("demo-international");
    SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    ShowInternational(false);
}

bool EndsWith(const std::string& text, const char* end)
{
    size_t length = strlen(end);
    return text.size() >= length && _stricmp(text.c_str() + text.size() - length, end) == 0;
}

}  // namespace

int SaveSnapshots(const char* target)
{
    if (EndsWith(target, ".png")) {
        singleFile = target;
    } else {
        folder = target;
        CreateDirectoryA(target, nullptr);
    }
    // At the screen's corner: only what lies on the screen is painted.
    SetWindowPos(demo.frame, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    ShowWindow(demo.frame, SW_SHOW);
    SetForegroundWindow(demo.frame);
    UpdateWindow(demo.frame);
    Pump();

    ShowFlatAndRaisedHeadings();
    ShowSelection();
    ShowEdit();
    ShowDrag();
    ShowDroppedFiles();
    if (!done)
        ShowBestFit();
    if (!done)
        ShowInternationalList();
    if (!singleFile.empty() && !done)
        ++failures;

    DestroyWindow(demo.frame);
    Pump();
    return failures ? 1 : 0;
}
