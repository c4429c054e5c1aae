#include "high_memory.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include <new>

bool AboveFourGiB(const void* address)
{
    return sizeof(void*) == 4 || reinterpret_cast<std::uintptr_t>(address) > 0xFFFFFFFFull;
}

#if defined(_WIN64)

namespace {

// Reserves (never commits) every free region below 4 GiB. Allocations made
// later, by any allocator of the process, can then only come from above;
// what was allocated before stays where it is.
void ReserveLowAddressSpace()
{
    const auto limit = reinterpret_cast<const char*>(std::uintptr_t(1) << 32);
    const char* at = nullptr;
    MEMORY_BASIC_INFORMATION region;
    while (at < limit && VirtualQuery(at, &region, sizeof region)) {
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (region.State == MEM_FREE) {
            // Reservations start on the allocation granularity (64 KiB).
            auto start = (reinterpret_cast<std::uintptr_t>(region.BaseAddress) + 0xFFFF) & ~std::uintptr_t(0xFFFF);
            auto end = std::min(reinterpret_cast<std::uintptr_t>(next), reinterpret_cast<std::uintptr_t>(limit));
            if (end > start)
                VirtualAlloc(reinterpret_cast<void*>(start), end - start, MEM_RESERVE, PAGE_NOACCESS);
        }
        at = next;
    }
}

// The heap of the tests' `new`, made once the low addresses are taken.
HANDLE HighHeap()
{
    static HANDLE heap = [] {
        ReserveLowAddressSpace();
        return HeapCreate(0, 0, 0);
    }();
    return heap;
}

DWORD WINAPI RunTests(void* tests)
{
    return DWORD(reinterpret_cast<int (*)()>(tests)());
}

}  // namespace

void* operator new(std::size_t bytes)
{
    if (void* memory = HeapAlloc(HighHeap(), 0, bytes ? bytes : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    if (memory)
        HeapFree(HighHeap(), 0, memory);
}

void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

int RunWithHighMemory(int (*tests)())
{
    HighHeap();
    // A megabyte of stack, as the main thread has; reserved above 4 GiB.
    HANDLE thread = CreateThread(nullptr, 1 << 20, RunTests, reinterpret_cast<void*>(tests), 0, nullptr);
    if (!thread)
        return 3;
    WaitForSingleObject(thread, INFINITE);
    DWORD result = 3;
    GetExitCodeThread(thread, &result);
    CloseHandle(thread);
    return int(result);
}

#else

int RunWithHighMemory(int (*tests)())
{
    return tests();
}

#endif
