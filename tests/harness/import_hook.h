// Replaces a function that TQ3220.dll imports, for the life of the object, so
// tests can make system calls fail or count them.
#pragma once

#include <windows.h>

class ImportHook {
public:
    ImportHook(const char* module, const char* function, void* replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    bool installed() const { return slot_ != nullptr; }
    void* original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// Counts the library's global blocks and fails the allocation chosen by number.
struct GlobalAllocSpy {
    GlobalAllocSpy();
    int allocations = 0;
    int frees = 0;
    int failAt = 0;  // 1-based number of the allocation to fail; 0 = none

    static GlobalAllocSpy* active;

private:
    ImportHook allocHook_;
    ImportHook freeHook_;
};
