// Creating and destroying tables leaves nothing behind: each table gets both
// headings, a font, line pens, new 3D frame colours and an in-cell edit, is
// painted for real, and is destroyed again (table first or headings first).
// Afterwards the GDI objects, device contexts, windows, timers and global
// blocks the library made are all gone, the process can create as many pens
// as before, its windows are the same, the classes are still registered and
// its heaps have not grown.
#include "gui_objects.h"
#include "harness.h"
#include "pixels.h"
#include "solid_bitmap.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr COLORREF TableBack = RGB(250, 240, 200);
constexpr COLORREF StripBack = RGB(90, 200, 210);
constexpr int BitmapColumn = 1;

// The parent: answers every cell with a text, frames column 0 and puts a
// bitmap of its own into column 1, so every drawing path of a paint runs; a
// Unicode table's cells in the wide record, with a Greek letter. It
// destroys the window named in `destroyAtCell` when that asks for a cell.
struct LeakParent {
    HWND window = nullptr;
    HBITMAP bitmap = nullptr;
    HWND destroyAtCell = nullptr;
    static inline LeakParent* active = nullptr;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && HIWORD(wParam) == TBN_GETCELL && lParam) {
            if (active && HWND(lParam) == active->destroyAtCell) {
                active->destroyAtCell = nullptr;
                DestroyWindow(HWND(lParam));
                return 0;
            }
            void* record = reinterpret_cast<void*>(SendMessageA(HWND(lParam), TBM_GETCELLRECORD, 0, 0));
            if (SendMessageA(HWND(lParam), TBM_GETUNICODEFORMAT, 0, 0)) {
                auto* wide = static_cast<CellRecordW*>(record);
                wsprintfW(wide->text, L"R%dC%d\u03a9", wide->row, wide->column);
                Decorate(*wide);
            } else {
                auto* narrow = static_cast<CellRecord*>(record);
                wsprintfA(narrow->text, "R%dC%d", narrow->row, narrow->column);
                Decorate(*narrow);
            }
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    template <typename Record>
    static void Decorate(Record& record)
    {
        if (record.column == 0)
            record.flags = TBF_RAISED;
        if (record.column == BitmapColumn && active)
            record.bitmap = active->bitmap;
    }

    LeakParent()
    {
        active = this;
        WNDCLASSA info = {};
        info.lpfnWndProc = Procedure;
        info.hInstance = GetModuleHandleA(nullptr);
        info.lpszClassName = "LeakParent";
        RegisterClassA(&info);
        window = CreateWindowExA(WS_EX_TOPMOST, "LeakParent", "Leaks", WS_POPUP | WS_VISIBLE, 0, 0, 520, 260, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(window);
        bitmap = SolidBitmap(8, 8, RGB(200, 0, 0));
    }
    ~LeakParent()
    {
        DestroyWindow(window);
        DeleteObject(bitmap);
        active = nullptr;
    }
};

void PumpAll()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// What the process holds, in the ways the window system lets a program see.
struct ProcessHoldings {
    int pens = 0;  // pens that can still be created
    std::vector<HWND> windows;
    size_t heapBytes = 0;

    static ProcessHoldings Now()
    {
        ProcessHoldings now;
        now.pens = CreatablePens();
        now.windows = ThreadWindows();
        now.heapBytes = HeapBytesInUse();
        return now;
    }
};

class TableLifecycles : public testing::Test {
protected:
    void SetUp() override
    {
        font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
        columnPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
        rowPen = CreatePen(PS_DOT, 1, RGB(0, 120, 0));
    }
    void TearDown() override
    {
        DeleteObject(font);
        DeleteObject(columnPen);
        DeleteObject(rowPen);
    }

    HWND Make(DWORD style, const RECT& place, int id)
    {
        HWND window = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                      place.right - place.left, place.bottom - place.top, parent.window,
                                      HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
        SendMessageA(window, WM_SETFONT, WPARAM(font), 0);
        return window;
    }

    // One table's life. `thorough` also starts the cache, measures a best
    // fit, tracks the mouse and reads the painted pixels back. Now and then
    // the parent destroys the table in the middle of its paint.
    void Cycle(int number, bool thorough)
    {
        // Scroll bars only now and then: the window system redraws them at
        // each change of range, which makes up most of a life's time.
        // Every fourth table is Unicode.
        DWORD format = number % 4 == 1 ? TBS_UNICODE : 0;
        HWND table = Make(format | (number % 10 ? 0 : WS_VSCROLL | WS_HSCROLL), {60, 30, 460, 230}, 1);
        HWND columns = Make(TBS_HEADING | (number % 2 ? TBS_3D : 0), {60, 0, 460, 24}, 2);
        HWND rows = Make(TBS_HEADING | TBS_ROWHEADING | (number % 3 ? 0 : TBS_3D), {0, 30, 50, 230}, 3);
        ASSERT_TRUE(table && columns && rows) << "cycle " << number;
        SendMessageA(table, TBM_SETCOLCOUNT, 4, 0);
        SendMessageA(table, TBM_SETROWCOUNT, 0, 50);
        SendMessageA(table, TBM_SETCOLLINES, 1, 0);
        SendMessageA(table, TBM_SETROWLINES, 1, 0);
        SendMessageA(table, TBM_SETLINEPEN, 0, LPARAM(columnPen));
        SendMessageA(table, TBM_SETLINEPEN, 1, LPARAM(rowPen));
        SendMessageA(table, TBM_SETSHADOWCOLOR, 0, RGB(number % 256, 64, 64));
        SendMessageA(table, TBM_SETLIGHTCOLOR, 0, RGB(255, 255, number % 256));
        SendMessageA(table, TBM_SETBKCOLOR, 0, TableBack);
        SendMessageA(columns, TBM_SETBKCOLOR, 0, StripBack);
        SendMessageA(table, TBM_ATTACHHEADING, 0, LPARAM(columns));
        SendMessageA(table, TBM_ATTACHHEADING, 1, LPARAM(rows));
        bool dies = number % 50 == 25;
        parent.destroyAtCell = dies ? table : nullptr;
        RedrawWindow(parent.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (dies) {
            EXPECT_FALSE(IsWindow(table)) << "cycle " << number;
            DestroyWindow(columns);
            DestroyWindow(rows);
            return;
        }
        if (thorough) {
            GdiFlush();
            Pixels painted(parent.window);
            // The right end of the third row's first cell: no text, and the
            // frame a pixel or two wide. The flat column heading's cells keep
            // its own background: the parent leaves their colours alone.
            int x = 60 + int(SendMessageA(table, TBM_GETCOLWIDTH, 0, 0)) - 8;
            int y = 30 + 2 * int(SendMessageA(table, TBM_GETROWHEIGHT, 0, 0)) + 2;
            EXPECT_EQ(painted.at(x, y), TableBack) << "cycle " << number;
            if (number % 2 == 0) {
                EXPECT_EQ(painted.at(458, 20), StripBack) << "cycle " << number;
            }
            EXPECT_EQ(TB_SetEditClass(table, TQ3220_EDIT_CLASS), 1);  // a new edit child
            EXPECT_EQ(TB_StartCache(table, 4), 1);
            EXPECT_EQ(TB_BestFit(table, 2, 0, nullptr), 1);
        }
        EXPECT_EQ(TB_StartEdit(table, "1234", "9999", "_", 0), 1) << "cycle " << number;
        HWND edit = GetFocus();
        EXPECT_TRUE(edit && IsChild(table, edit)) << "cycle " << number;
        UpdateWindow(edit);
        if (thorough)
            SendMessageA(table, TBM_SETTRACKMODE, 1, 0);  // capture and timer, left running
        PumpAll();
        if (number % 2) {
            DestroyWindow(table);
            DestroyWindow(columns);
            DestroyWindow(rows);
        } else {
            DestroyWindow(rows);
            DestroyWindow(columns);
            DestroyWindow(table);
        }
    }

    void ExpectNothingLeftAfter(int count)
    {
        WNDCLASSA tableClass = {}, editClass = {};
        HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(GetClassInfoA(instance, TQ3220_CLASS, &tableClass));
        ASSERT_TRUE(GetClassInfoA(instance, TQ3220_EDIT_CLASS, &editClass));
        // The first lives fill the window system's own caches.
        for (int i = 0; i < 20; ++i)
            Cycle(i, i < 3);
        PumpAll();
        ProcessHoldings before = ProcessHoldings::Now();
        auto start = std::chrono::steady_clock::now();
        {
            GlobalAllocSpy blocks;
            GuiObjectTrail trail;
            ASSERT_TRUE(trail.installed());
            int thorough = 0;
            for (int i = 0; i < count && !HasFatalFailure(); ++i) {
                thorough += i % 1000 == 0;
                Cycle(i, i % 1000 == 0);
            }
            PumpAll();
            EXPECT_GT(trail.created, 2 * count);  // the hooks saw the 3D pens
            EXPECT_EQ(trail.LiveObjects(), std::vector<std::string>{});
            EXPECT_EQ(trail.DeleteFailures(), 0);
            EXPECT_EQ(trail.HeldDCs(), 0);
            EXPECT_EQ(trail.OpenPaints(), 0);
            EXPECT_EQ(trail.windowsCreated, count + thorough);  // the edit children
            EXPECT_EQ(trail.LiveWindows(), 0);
            EXPECT_EQ(trail.LiveTimers(), 0);
            EXPECT_EQ(blocks.allocations, blocks.frees);
            std::printf("%d lives in %.1f s: %d GDI objects made and deleted, %d DCs taken, %d blocks\n", count,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                        trail.created, trail.dcsTaken, blocks.allocations);
        }
        ProcessHoldings after = ProcessHoldings::Now();
        std::printf("pens creatable %d before, %d after; %d windows; heap %zu bytes before, %zu after\n",
                    before.pens, after.pens, int(after.windows.size()), before.heapBytes, after.heapBytes);
        EXPECT_GT(before.pens, 1000);
        EXPECT_EQ(after.pens, before.pens);
        EXPECT_EQ(after.windows, before.windows);
        EXPECT_LT(after.heapBytes, before.heapBytes + 16 * 1024);

        GUITHREADINFO thread = {};
        thread.cbSize = sizeof thread;
        ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &thread));
        EXPECT_EQ(thread.hwndCapture, nullptr);
        EXPECT_EQ(thread.hwndCaret, nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        Sleep(150);  // longer than the tracking period
        MSG tick;
        EXPECT_FALSE(PeekMessageA(&tick, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));

        WNDCLASSA tableAfter = {}, editAfter = {};
        ASSERT_TRUE(GetClassInfoA(instance, TQ3220_CLASS, &tableAfter));
        ASSERT_TRUE(GetClassInfoA(instance, TQ3220_EDIT_CLASS, &editAfter));
        EXPECT_EQ(tableAfter.lpfnWndProc, tableClass.lpfnWndProc);
        EXPECT_EQ(editAfter.lpfnWndProc, editClass.lpfnWndProc);
        EXPECT_EQ(tableAfter.cbWndExtra, tableClass.cbWndExtra);
    }

    LeakParent parent;
    HFONT font = nullptr;
    HPEN columnPen = nullptr;
    HPEN rowPen = nullptr;
};

}  // namespace

// A few hundred lives by default; the suite's long entry sets
// TQ3220_TABLE_LIVES to 10000.
TEST_F(TableLifecycles, LeaveNothingBehind)
{
    const char* lives = std::getenv("TQ3220_TABLE_LIVES");
    ExpectNothingLeftAfter(lives ? std::atoi(lives) : 300);
}
