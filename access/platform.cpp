// Loading the accessibility and automation services on demand.
#include "platform.h"

// These are the published COM ids, fixed for good; a changed digit would make QueryInterface miss
// every client's request for that interface.
const IID AccessibleInterfaceId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const IID DispatchInterfaceId = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID EnumVariantInterfaceId = {0x00020404, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID UnknownInterfaceId = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

enum class Loading { NotTried, Loaded, Failed };
// Leaves NotTried once and does not return to it, so a failed attempt is not repeated: later calls
// get null without loading a library again.
Loading loading = Loading::NotTried;
AccessPlatform platform;

// Stores null both when the module did not load and when it lacks the name, so one result covers
// both cases.
template <typename Function>
bool Resolve(HMODULE module, const char* name, Function* function)
{
    *function = module ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
    return *function != nullptr;
}

}  // namespace

const AccessPlatform* LoadAccessPlatform()
{
    if (loading == Loading::NotTried) {
        // Both stay loaded: a client may hold objects of this library as
        // long as it likes.
        HMODULE accessibility = LoadLibraryA("oleacc.dll");
        HMODULE automation = LoadLibraryA("oleaut32.dll");
        HMODULE user = GetModuleHandleA("user32.dll");
        // The first missing service ends the chain and leaves the later pointers null. Callers do
        // not meet such a half-filled table, because the state becomes Failed and both functions
        // then return null.
        bool complete = Resolve(accessibility, "LresultFromObject", &platform.lresultFromObject) &&
                        Resolve(accessibility, "CreateStdAccessibleObject", &platform.createStdAccessibleObject) &&
                        Resolve(automation, "SysAllocStringLen", &platform.sysAllocStringLen) &&
                        Resolve(user, "NotifyWinEvent", &platform.notifyWinEvent);
        loading = complete ? Loading::Loaded : Loading::Failed;
    }
    return loading == Loading::Loaded ? &platform : nullptr;
}

const AccessPlatform* ActiveAccessPlatform()
{
    return loading == Loading::Loaded ? &platform : nullptr;
}
