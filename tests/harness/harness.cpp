/*
 * Puts the tables under test into a plain host window whose procedure turns WM_COMMAND from the
 * library's windows into log entries and callbacks. The cell data travels in two shared records,
 * one narrow and one wide, whose addresses are looked up once and kept for all hosts. The sender
 * decides which record, answer function and callback are used. The fixture builds tables and
 * headings as children of the host and reads the log back, while the free functions pump messages
 * and measure fonts and windows.
 */
#include "harness.h"
#include "heading/heading_state.h"

#include <cstdio>

static const char* HostClass = "TQ3220TestHost";

static void RegisterHostClass()
{
    // The class stays registered for the life of the process, so later hosts reuse it.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA info = {};
    info.lpfnWndProc = Host::Procedure;
    info.hInstance = GetModuleHandleA(nullptr);
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    info.lpszClassName = HostClass;
    RegisterClassA(&info);
    registered = true;
}

// The library's one notification record, found once through a scratch table.
static CellRecord* SharedRecord()
{
    // The address is kept after the scratch table is destroyed, which relies on the record
    // belonging to the library and not to that table.
    static CellRecord* record = nullptr;
    if (!record) {
        HWND scratch = CreateWindowExA(0, TQ3220_CLASS, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
        record = reinterpret_cast<CellRecord*>(SendMessageA(scratch, TBM_GETCELLRECORD, 0, 0));
        DestroyWindow(scratch);
    }
    return record;
}

// The wide record, found once through a scratch Unicode table.
static CellRecordW* SharedRecordW()
{
    static CellRecordW* record = nullptr;
    if (!record) {
        HWND scratch = CreateWindowExA(0, TQ3220_CLASS, "", WS_POPUP | TBS_UNICODE, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
        record = reinterpret_cast<CellRecordW*>(SendMessageA(scratch, TBM_GETCELLRECORD, 0, 0));
        DestroyWindow(scratch);
    }
    return record;
}

// The wide record's fields in the form the log keeps; the layouts agree up
// to the text buffer.
static CellRecord FieldsOf(const CellRecordW& wide)
{
    CellRecord fields = {};
    // The copy stops before the text buffer, where the layouts part. The text pointer copied with
    // the rest leads to wide characters, so it is cleared before anyone can read it as narrow
    // text.
    memcpy(&fields, &wide, offsetof(CellRecord, textBuffer));
    fields.text = nullptr;
    return fields;
}

// Whether the window notifies through the wide record: a Unicode table, or a
// heading attached to one. Read from the records: a message asking it would
// reach the table's message hook and overwrite the record being delivered.
static bool NotifiesWide(HWND window)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    // Tested first because the window words read below belong to this class; the library's edit
    // windows leave here with false.
    if (lstrcmpA(name, TQ3220_CLASS) != 0)
        return false;
    if (!HasHeadingRecord(window)) {
        auto* table = static_cast<TableState*>(ReadFromWindow(window, StateAddressWord));
        return table && TableIsUnicode(table);
    }
    auto* heading = static_cast<HeadingState*>(ReadFromWindow(window, HeadingAddressWord));
    // The heading's stored table is compared with the state its window holds now, before
    // TableIsUnicode looks into it. A heading whose table no longer matches counts as not wide.
    return heading && heading->table && ReadFromWindow(heading->tableWindow, StateAddressWord) == heading->table &&
           TableIsUnicode(heading->table);
}

// A menu or accelerator command carries a null window; both name lookups then fail, the buffers
// stay empty and nothing matches.
static bool IsLibraryWindow(HWND window)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    WCHAR wideName[32] = L"";
    GetClassNameW(window, wideName, 32);
    return lstrcmpA(name, TQ3220_CLASS) == 0 || lstrcmpA(name, TQ3220_EDIT_CLASS) == 0 ||
           lstrcmpW(wideName, TQ3220_EDIT_CLASSW) == 0;
}

Host::Host()
{
    RegisterHostClass();
    // Both records are looked up here so that the first lookup does not happen inside a
    // notification, where a scratch table would have to be created in the middle of a delivery.
    SharedRecord();
    SharedRecordW();
    answerCell = [](CellRecord& record) {
        wsprintfA(record.text, "R%dC%d", record.row, record.column);
    };
    answerCellW = [](CellRecordW& record) {
        wsprintfW(record.text, L"R%dC%d", record.row, record.column);
    };
    window_ = CreateWindowExA(0, HostClass, "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              0, 0, 640, 480, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    // Until this line runs the procedure finds no host and leaves every message to DefWindowProcA,
    // so messages during creation are not logged.
    SetWindowLongPtrA(window_, GWLP_USERDATA, LONG_PTR(this));
    Pump();
}

Host::~Host()
{
    // Destroys the child tables as well. Their last notifications can still be logged, because the
    // members outlive the body of the destructor.
    DestroyWindow(window_);
    Pump();
}

LRESULT CALLBACK Host::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* host = reinterpret_cast<Host*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_COMMAND && host && IsLibraryWindow(HWND(lParam))) {
        HWND from = HWND(lParam);
        // The code is the high word and the control id the low word: 0x00050001 gives code 5 from
        // id 1.
        int code = HIWORD(wParam);
        if (NotifiesWide(from))
            return host->TakeWideNotification(code, LOWORD(wParam), from);
        CellRecord* record = SharedRecord();
        if (code == TBN_GETCELL && host->answerCell)
            host->answerCell(*record);
        // Logged after the answer, so the copy holds the cell's text, and before the callback, so
        // notifications that the callback sets off follow this one in the log. What the callback
        // changes in the shared record does not show in this entry.
        host->log.push_back({code, LOWORD(wParam), from, *record, {}});
        if (host->onNotify)
            host->onNotify(*record, code, from);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT Host::TakeWideNotification(int code, int id, HWND from)
{
    CellRecordW* record = SharedRecordW();
    if (code == TBN_GETCELL && answerCellW)
        answerCellW(*record);
    // A null text is logged as an empty string, since a std::wstring must not be built from a null
    // pointer.
    log.push_back({code, id, from, FieldsOf(*record), record->text ? record->text : L""});
    if (onNotifyW)
        onNotifyW(*record, code, from);
    return 0;
}

void TableTest::SetUp()
{
    host = std::make_unique<Host>();
}

void TableTest::TearDown()
{
    // The host goes first and takes its tables with it, so the fonts are deleted when those
    // windows no longer use them.
    host.reset();
    for (HFONT font : fonts)
        DeleteObject(font);
}

// A font, column count or row count of zero sends no message and leaves the table as it was
// created. Columns travel in wParam, rows in lParam. What the table notifies while it is set up
// stays in the log, so a test that counts from here calls ClearLog first. Returns null when
// creation fails.
HWND TableTest::MakeTable(const TableOptions& options)
{
    HWND table = CreateWindowExA(options.exStyle, TQ3220_CLASS, "", options.style, options.x, options.y,
                                 options.width, options.height, host->window(), HMENU(INT_PTR(options.id)),
                                 GetModuleHandleA(nullptr), nullptr);
    if (!table)
        return nullptr;
    if (options.font)
        Send(table, WM_SETFONT, WPARAM(options.font), 0);
    if (options.columns)
        Send(table, TBM_SETCOLCOUNT, options.columns);
    if (options.rows)
        Send(table, TBM_SETROWCOUNT, 0, options.rows);
    Pump();
    return table;
}

HWND TableTest::MakeHeading(DWORD style, int width, int height)
{
    return CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_HEADING | style, 0, 0, width, height,
                           host->window(), HMENU(INT_PTR(99)), GetModuleHandleA(nullptr), nullptr);
}

HFONT TableTest::MakeFont(int height, const char* face)
{
    // The negative height asks for a character height, which leaves out the internal leading: 16
    // is passed as -16, and a face with 3 pixels of leading then measures a tmHeight of 19.
    // Without antialiasing no blended shades appear at the edges of the text, which keeps pixel
    // comparisons exact.
    HFONT font = CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, face);
    fonts.push_back(font);
    return font;
}

std::vector<Notification> TableTest::Sent(int code) const
{
    std::vector<Notification> found;
    for (const Notification& n : host->log)
        if (n.code == code)
            found.push_back(n);
    return found;
}

std::vector<int> TableTest::Codes() const
{
    std::vector<int> codes;
    for (const Notification& n : host->log)
        if (n.code != TBN_GETCELL)
            codes.push_back(n.code);
    return codes;
}

TableState* TableTest::State(HWND table)
{
    return reinterpret_cast<TableState*>(SendMessageA(table, WM_USER, TBQ_GETSTATE, 0));
}

CellRecord* TableTest::Record(HWND table)
{
    return reinterpret_cast<CellRecord*>(SendMessageA(table, TBM_GETCELLRECORD, 0, 0));
}

CellRecordW* TableTest::RecordW(HWND table)
{
    return reinterpret_cast<CellRecordW*>(SendMessageA(table, TBM_GETCELLRECORD, 0, 0));
}

// A count and not a flag, so lifetimes may nest: with two alive, the end of one leaves 1 and the
// pumps stay wide.
static int unicodeLoops;

UnicodeMessageLoop::UnicodeMessageLoop() { ++unicodeLoops; }
UnicodeMessageLoop::~UnicodeMessageLoop() { --unicodeLoops; }

// Returns as soon as the queue is empty and does not wait for more. The choice between wide and
// narrow is made once at the start, so a change made by a dispatched message takes effect at the
// next call.
void Pump()
{
    MSG message;
    if (unicodeLoops) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return;
    }
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

TEXTMETRICA MeasureFont(HFONT font)
{
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(nullptr);
    // With a null font nothing is selected and the metrics are those of the font the DC comes
    // with.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GetTextMetricsA(dc, &metrics);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics;
}

int TextWidth(HFONT font, const char* text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent;
    GetTextExtentPointA(dc, text, lstrlenA(text), &extent);
    // The font must leave the DC before the release, so that its owner can delete it afterwards.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return extent.cx;
}

// The client rectangle starts at 0, so its bottom is its height: an outer height of 200 with a
// client bottom of 196 gives 4.
int FrameHeight(HWND window)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    return (outer.bottom - outer.top) - client.bottom;
}

// The place is given as edges and turned into a size: {10, 20, 110, 70} makes a child of 100 by 50
// at (10, 20). A class name keeps the procedure it was first registered with, so a different
// procedure needs a name of its own.
HWND CreateTestChild(const char* className, WNDPROC procedure, HWND parent, DWORD style, const RECT& place)
{
    WNDCLASSA info = {};
    info.lpfnWndProc = procedure;
    info.hInstance = GetModuleHandleA(nullptr);
    info.lpszClassName = className;
    RegisterClassA(&info);  // fails harmlessly when registered already
    return CreateWindowExA(0, className, "", WS_CHILD | style, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}
