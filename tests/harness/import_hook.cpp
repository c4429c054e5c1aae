/*
 * Diverts calls that TQ3220.dll makes to an imported function by overwriting the address kept in
 * the library's import table. FindSlot walks the loaded image to that slot; the constructor saves
 * the old address before it writes the replacement, and the destructor writes the saved one back.
 * The spy sets two such hooks, whose functions count in the object named by the static pointer, so
 * the count goes to one spy at a time.
 */
#include "import_hook.h"

#include <cstring>

static void WriteSlot(void** slot, void* value)
{
    // The slot's page may be read-only, so it is made writable for the store and then given its
    // former protection again.
    DWORD oldProtection;
    VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &oldProtection);
    *slot = value;
    VirtualProtect(slot, sizeof(void*), oldProtection, &oldProtection);
}

// Finds the import address slot of module!function in the library's image,
// matching by the imported name.
static void** FindSlot(const char* module, const char* function)
{
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA("TQ3220.dll"));
    if (!base)
        return nullptr;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; import->Name; ++import) {
        if (lstrcmpiA(reinterpret_cast<char*>(base + import->Name), module) != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<void**>(base + import->FirstThunk);
        // The two arrays run in parallel: names[i] tells which function slots[i] calls, and a zero
        // entry ends them.
        for (int i = 0; names[i].u1.AddressOfData; ++i) {
            // An import by ordinal carries no name to compare.
            if (names[i].u1.Ordinal & IMAGE_ORDINAL_FLAG)
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) == 0)
                return &slots[i];
        }
    }
    return nullptr;
}

ImportHook::ImportHook(const char* module, const char* function, void* replacement)
{
    slot_ = FindSlot(module, function);
    if (!slot_)
        return;
    original_ = *slot_;
    WriteSlot(slot_, replacement);
}

ImportHook::~ImportHook()
{
    if (slot_)
        WriteSlot(slot_, original_);
}

GlobalAllocSpy* GlobalAllocSpy::active;

static HGLOBAL WINAPI CountingGlobalAlloc(UINT flags, SIZE_T bytes)
{
    GlobalAllocSpy* spy = GlobalAllocSpy::active;
    // Counted before comparing, so failAt = 1 fails the first allocation and 0 never matches; a
    // failed call counts too.
    if (++spy->allocations == spy->failAt)
        return nullptr;
    return GlobalAlloc(flags, bytes);
}

static HGLOBAL WINAPI CountingGlobalFree(HGLOBAL memory)
{
    ++GlobalAllocSpy::active->frees;
    return GlobalFree(memory);
}

GlobalAllocSpy::GlobalAllocSpy()
    : allocHook_("KERNEL32.dll", "GlobalAlloc", reinterpret_cast<void*>(CountingGlobalAlloc)),
      freeHook_("KERNEL32.dll", "GlobalFree", reinterpret_cast<void*>(CountingGlobalFree))
{
    active = this;
}
