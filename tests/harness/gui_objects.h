// Follows the GDI and USER objects TQ3220.dll makes and gives back, through
// its imports, and counts what the whole process holds, so a test can tell
// whether creating and destroying controls left anything behind.
#pragma once

#include "import_hook.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GuiObjectTrail {
public:
    GuiObjectTrail();
    ~GuiObjectTrail();
    bool installed() const;

    // Every object the library created and has not deleted that still exists
    // (GetObjectType nonzero), with its type.
    std::vector<std::string> LiveObjects() const;
    // Device contexts taken with GetDC and not released, paint cycles begun
    // and not ended, windows the library created that still exist, timers it
    // started on windows that still exist (or on none) and did not kill.
    int HeldDCs() const;
    int OpenPaints() const { return paints_; }
    int LiveWindows() const;
    int LiveTimers() const;
    int DeleteFailures() const { return deleteFailures_; }

    int created = 0;         // GDI objects the library created
    int deleted = 0;         // and deleted
    int dcsTaken = 0;        // GetDC calls
    int windowsCreated = 0;

    static GuiObjectTrail* active;

private:
    friend struct TrailHooks;
    std::map<HGDIOBJ, int> objects_;  // created minus deleted, by handle
    std::map<HDC, int> dcs_;
    std::vector<HWND> windows_;
    std::map<std::pair<HWND, UINT_PTR>, int> timers_;
    int paints_ = 0;
    int deleteFailures_ = 0;
    std::vector<std::unique_ptr<ImportHook>> hooks_;
};

// How many pens the process can still create: the GDI handle table's free
// room, whatever kind of object fills it. All of them are deleted again.
int CreatablePens();

// Windows of this thread: top-level, message-only and every descendant.
std::vector<HWND> ThreadWindows();

// Bytes in use in every heap of the process.
size_t HeapBytesInUse();
