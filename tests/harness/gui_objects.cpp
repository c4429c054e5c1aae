/*
 * Wraps chosen GDI32 and USER32 imports in functions that make the real call and keep a record of
 * it, so that what was made can be matched with what was given back. The constructor publishes the
 * trail in a static pointer and installs one hook per function; the static wrappers find their
 * trail through that pointer, so one trail records at a time. The queries compare the records with
 * what the system says still exists. The free functions at the end measure the process or the
 * thread without needing a trail.
 */
#include "gui_objects.h"

#include <cstdio>

GuiObjectTrail* GuiObjectTrail::active;

// The replacements call the system function and note what came back.
struct TrailHooks {
    static GuiObjectTrail& Trail() { return *GuiObjectTrail::active; }

    // Counts per handle rather than keeping a set: a count above one means the same value came
    // back while an entry for it was still open. A null handle is a failed creation and leaves no
    // record.
    template <typename Handle>
    static Handle Created(Handle object)
    {
        if (object) {
            ++Trail().created;
            ++Trail().objects_[HGDIOBJ(object)];
        }
        return object;
    }

    // Receives the result of a deletion that has already run. A handle without an entry passes
    // through uncounted, and a refused deletion keeps its entry, so the object still shows as
    // live. A handle counted twice needs two successful deletions: 2 to 1 keeps the entry, 1 to 0
    // erases it.
    static BOOL Deleted(HGDIOBJ object, BOOL done)
    {
        auto& objects = Trail().objects_;
        auto found = objects.find(object);
        if (found == objects.end())
            return done;
        if (!done) {
            ++Trail().deleteFailures_;
            return done;
        }
        ++Trail().deleted;
        if (--found->second == 0)
            objects.erase(found);
        return done;
    }

    static HPEN WINAPI OnCreatePen(int style, int width, COLORREF color)
    {
        return Created(CreatePen(style, width, color));
    }
    static HBRUSH WINAPI OnCreateSolidBrush(COLORREF color) { return Created(CreateSolidBrush(color)); }
    static HRGN WINAPI OnCreateRectRgn(int left, int top, int right, int bottom)
    {
        return Created(CreateRectRgn(left, top, right, bottom));
    }
    static HDC WINAPI OnCreateCompatibleDC(HDC dc) { return Created(CreateCompatibleDC(dc)); }
    static BOOL WINAPI OnDeleteObject(HGDIOBJ object) { return Deleted(object, DeleteObject(object)); }
    static BOOL WINAPI OnDeleteDC(HDC dc) { return Deleted(dc, DeleteDC(dc)); }

    static HDC WINAPI OnGetDC(HWND window)
    {
        HDC dc = GetDC(window);
        if (dc) {
            ++Trail().dcsTaken;
            // GetDC can hand out the same handle again, for example for a window with its own DC,
            // so takes are counted per handle.
            ++Trail().dcs_[dc];
        }
        return dc;
    }
    static int WINAPI OnReleaseDC(HWND window, HDC dc)
    {
        int released = ReleaseDC(window, dc);
        auto found = Trail().dcs_.find(dc);
        if (released && found != Trail().dcs_.end() && --found->second == 0)
            Trail().dcs_.erase(found);
        return released;
    }
    static HDC WINAPI OnBeginPaint(HWND window, PAINTSTRUCT* paint)
    {
        HDC dc = BeginPaint(window, paint);
        if (dc)
            ++Trail().paints_;
        return dc;
    }
    static BOOL WINAPI OnEndPaint(HWND window, const PAINTSTRUCT* paint)
    {
        --Trail().paints_;
        return EndPaint(window, paint);
    }
    static HWND WINAPI OnCreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                                         int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                         void* parameter)
    {
        return Created(CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menu, instance,
                                       parameter));
    }
    // A Unicode table makes its edit with the wide call.
    static HWND WINAPI OnCreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* title, DWORD style,
                                         int x, int y, int width, int height, HWND parent, HMENU menu,
                                         HINSTANCE instance, void* parameter)
    {
        return Created(CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu, instance,
                                       parameter));
    }
    // Overload resolution prefers this non-template to the template above for an HWND, so windows
    // go to windows_ and stay out of objects_ and the GDI counts.
    static HWND Created(HWND window)
    {
        if (window) {
            ++Trail().windowsCreated;
            Trail().windows_.push_back(window);
        }
        return window;
    }
    static UINT_PTR WINAPI OnSetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure)
    {
        UINT_PTR timer = SetTimer(window, id, period, procedure);
        // The key must be the one a later KillTimer will name: the caller's id for a window's
        // timer, the returned id when there is no window. Setting a running timer again replaces
        // it, so the value is set to 1, not raised; one kill then clears it.
        if (timer)
            Trail().timers_[{window, window ? id : timer}] = 1;
        return timer;
    }
    static BOOL WINAPI OnKillTimer(HWND window, UINT_PTR id)
    {
        Trail().timers_.erase({window, id});
        return KillTimer(window, id);
    }
};

GuiObjectTrail::GuiObjectTrail()
{
    // Set before the first hook goes in, because a wrapper dereferences this pointer as soon as a
    // call reaches it.
    active = this;
    struct Replacement {
        const char* module;
        const char* function;
        void* replacement;
    };
    const Replacement replacements[] = {
        {"GDI32.dll", "CreatePen", reinterpret_cast<void*>(TrailHooks::OnCreatePen)},
        {"GDI32.dll", "CreateSolidBrush", reinterpret_cast<void*>(TrailHooks::OnCreateSolidBrush)},
        {"GDI32.dll", "CreateRectRgn", reinterpret_cast<void*>(TrailHooks::OnCreateRectRgn)},
        {"GDI32.dll", "CreateCompatibleDC", reinterpret_cast<void*>(TrailHooks::OnCreateCompatibleDC)},
        {"GDI32.dll", "DeleteObject", reinterpret_cast<void*>(TrailHooks::OnDeleteObject)},
        {"GDI32.dll", "DeleteDC", reinterpret_cast<void*>(TrailHooks::OnDeleteDC)},
        {"USER32.dll", "GetDC", reinterpret_cast<void*>(TrailHooks::OnGetDC)},
        {"USER32.dll", "ReleaseDC", reinterpret_cast<void*>(TrailHooks::OnReleaseDC)},
        {"USER32.dll", "BeginPaint", reinterpret_cast<void*>(TrailHooks::OnBeginPaint)},
        {"USER32.dll", "EndPaint", reinterpret_cast<void*>(TrailHooks::OnEndPaint)},
        {"USER32.dll", "CreateWindowExA", reinterpret_cast<void*>(TrailHooks::OnCreateWindowExA)},
        {"USER32.dll", "CreateWindowExW", reinterpret_cast<void*>(TrailHooks::OnCreateWindowExW)},
        {"USER32.dll", "SetTimer", reinterpret_cast<void*>(TrailHooks::OnSetTimer)},
        {"USER32.dll", "KillTimer", reinterpret_cast<void*>(TrailHooks::OnKillTimer)},
    };
    for (const Replacement& r : replacements)
        hooks_.push_back(std::make_unique<ImportHook>(r.module, r.function, r.replacement));
}

GuiObjectTrail::~GuiObjectTrail()
{
    // The reverse order of the constructor: the hooks are destroyed while the pointer still leads
    // to this trail. Left to the member destructors, they would go after it had become null.
    hooks_.clear();
    active = nullptr;
}

bool GuiObjectTrail::installed() const
{
    for (const auto& hook : hooks_)
        if (!hook->installed())
            return false;
    return true;
}

std::vector<std::string> GuiObjectTrail::LiveObjects() const
{
    std::vector<std::string> live;
    // GetObjectType gives 0 for a handle that no longer exists, so an object that went away
    // without passing through the wrappers is not reported.
    for (const auto& [object, count] : objects_)
        if (DWORD type = GetObjectType(object)) {
            char line[64];
            std::snprintf(line, sizeof line, "%p (type %lu) x%d", object, type, count);
            live.push_back(line);
        }
    return live;
}

// Adds up the counts, not the handles: one DC taken twice and released once still counts as 1.
int GuiObjectTrail::HeldDCs() const
{
    int held = 0;
    for (const auto& [dc, count] : dcs_)
        held += count;
    return held;
}

// Entries in windows_ are not removed when a window goes, so each is checked here. That also
// covers windows destroyed along with their parent.
int GuiObjectTrail::LiveWindows() const
{
    int live = 0;
    for (HWND window : windows_)
        live += IsWindow(window) ? 1 : 0;
    return live;
}

int GuiObjectTrail::LiveTimers() const
{
    int live = 0;
    // A window's timers end with the window, so those entries stop counting once it is gone. A
    // timer without a window counts until it is killed.
    for (const auto& [timer, count] : timers_)
        live += !timer.first || IsWindow(timer.first) ? 1 : 0;
    return live;
}

// Holds every pen until creation is refused, since deleting one early would free its slot again.
// With room for 500 more handles the result is 500.
int CreatablePens()
{
    std::vector<HPEN> pens;
    // Far beyond any handle table: the loop ends at the first refusal.
    while (pens.size() < 1000000) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        if (!pen)
            break;
        pens.push_back(pen);
    }
    for (HPEN pen : pens)
        DeleteObject(pen);
    return int(pens.size());
}

static BOOL CALLBACK CollectChild(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

static BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list)
{
    auto* windows = reinterpret_cast<std::vector<HWND>*>(list);
    windows->push_back(window);
    EnumChildWindows(window, CollectChild, list);  // every descendant, not only the children
    return TRUE;
}

std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectTopLevel, LPARAM(&windows));
    // Message-only windows are missing from the enumeration above. They are walked by passing the
    // last one found as the starting point for the next search, and filtered by thread because the
    // search covers other threads' windows too.
    for (HWND window = nullptr; (window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr));)
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            CollectTopLevel(window, LPARAM(&windows));
    return windows;
}

size_t HeapBytesInUse()
{
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    size_t bytes = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        // The lock keeps other threads from changing the heap during the walk. A heap that cannot
        // be locked adds nothing to the sum.
        if (!HeapLock(heaps[i]))
            continue;
        // The zeroed entry makes HeapWalk start at the first block; each call then continues from
        // what the last one left in it.
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return bytes;
}
