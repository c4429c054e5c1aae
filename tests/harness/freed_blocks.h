// Keeps the blocks the library frees, filled with a pattern, so a test can
// tell whether a destroyed control still wrote to its state.
#pragma once

#include "import_hook.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Diverts GlobalFree to Keep, which overwrites each block it can lock with the pattern and holds
// on to it, so its memory stays valid for untouched() to inspect later. The static hook function
// finds its list through `active`, so one watch can exist at a time. The destructor does the real
// freeing.
class FreedBlockWatch {
public:
    FreedBlockWatch() : hook_("KERNEL32.dll", "GlobalFree", reinterpret_cast<void*>(Keep)) { active = this; }
    ~FreedBlockWatch()
    {
        active = nullptr;
        for (HGLOBAL memory : kept_)
            GlobalFree(memory);
    }
    bool installed() const { return hook_.installed(); }
    int blocks() const { return int(kept_.size()); }
    bool freed(HGLOBAL memory) const { return std::find(kept_.begin(), kept_.end(), memory) != kept_.end(); }
    bool untouched() const
    {
        // With nothing kept this answers true, so a test should also check installed() and freed()
        // or blocks().
        for (HGLOBAL memory : kept_) {
            auto* bytes = static_cast<const BYTE*>(GlobalLock(memory));
            bool same = std::all_of(bytes, bytes + GlobalSize(memory), [](BYTE b) { return b == Pattern; });
            GlobalUnlock(memory);
            if (!same)
                return false;
        }
        return true;
    }

private:
    static constexpr BYTE Pattern = 0xA5;
    static HGLOBAL WINAPI Keep(HGLOBAL memory)
    {
        if (void* bytes = GlobalLock(memory)) {
            std::memset(bytes, Pattern, GlobalSize(memory));
            GlobalUnlock(memory);
            active->kept_.push_back(memory);
        }
        // GlobalFree reports success with null, so the caller carries on as if the block were
        // gone.
        return nullptr;
    }
    static inline FreedBlockWatch* active = nullptr;
    std::vector<HGLOBAL> kept_;
    ImportHook hook_;
};
