// The platform's accessibility services, loaded when a client first asks a
// control for its accessible object. An application that is never asked
// loads nothing more, and the library's import table names none of them.
#pragma once

#include <windows.h>
#include <oleacc.h>

struct AccessPlatform {
    LRESULT(WINAPI* lresultFromObject)(REFIID interfaceId, WPARAM wParam, IUnknown* object);
    HRESULT(WINAPI* createStdAccessibleObject)(HWND window, LONG objectId, REFIID interfaceId, void** object);
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR* text, UINT length);
    void(WINAPI* notifyWinEvent)(DWORD event, HWND window, LONG objectId, LONG childId);
};

// Loads the services on the first call; null when one of them is missing
// (the control then answers as a plain window).
const AccessPlatform* LoadAccessPlatform();

// The services once a client has asked, else null: events are raised only
// from then on, so that nothing changes while nobody listens.
const AccessPlatform* ActiveAccessPlatform();

// The interface ids the accessible objects answer to, spelled out here so
// that nothing is linked in for them.
extern const IID AccessibleInterfaceId;
extern const IID DispatchInterfaceId;
extern const IID EnumVariantInterfaceId;
extern const IID UnknownInterfaceId;
