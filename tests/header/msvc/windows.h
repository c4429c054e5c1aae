/*
 * The few declarations of the Windows SDK's windows.h that tq3220.h uses, as
 * the SDK makes them for 32-bit code (STRICT handles), for compiling the
 * header the way Microsoft's compiler does on a machine without that SDK.
 */
#ifndef COMPILE_TEST_WINDOWS_H
#define COMPILE_TEST_WINDOWS_H

typedef unsigned int UINT;
typedef unsigned long DWORD;
typedef DWORD COLORREF;
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef long LRESULT;
typedef int INT_PTR;
#ifdef __cplusplus
typedef wchar_t WCHAR;
#else
typedef unsigned short WCHAR;
#endif
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HDC__* HDC;
typedef struct HBITMAP__* HBITMAP;
typedef struct HICON__* HCURSOR;
typedef struct tagRECT {
    long left;
    long top;
    long right;
    long bottom;
} RECT;

#define WINAPI __stdcall
#define CALLBACK __stdcall
#define DECLSPEC_IMPORT __declspec(dllimport)
#define WM_USER 0x0400

#endif
