/*
 * Linked by a Microsoft-style linker against lib/<arch>/TQ3220.lib only, without a
 * C runtime: calls the library both ways a Microsoft compiler's code does,
 * through the function's name (on x86 the decorated standard-call name,
 * _TB_InitTable@4), as code that declares the functions without dllimport
 * does (compiled with TQ3220_API defined empty), and through the import
 * address slot (__imp__TB_InitTable@4 on x86, __imp_TB_InitTable on x64), as
 * the header's own declarations do; exits 0 when both reach the DLL's
 * undecorated exports.
 */
#include <windows.h>
#include <tq3220.h>

#if defined(_WIN64)
#define IMPORT_SLOT(name, argumentBytes) "__imp_" #name
#else
#define IMPORT_SLOT(name, argumentBytes) "__imp__" #name "@" #argumentBytes
#endif

/* What code compiled with __declspec(dllimport) calls through. */
extern int (WINAPI* const ImportedInitTable)(HINSTANCE) __asm__(IMPORT_SLOT(TB_InitTable, 4));
extern LRESULT (WINAPI* const ImportedTableProc)(HWND, UINT, WPARAM, LPARAM) __asm__(IMPORT_SLOT(MainTableProc, 16));

int Start(void)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    HMODULE library = GetModuleHandleA("TQ3220.dll");
    HWND table;
    int failures = 0;

    if (TB_InitTable(instance) != 1)
        failures |= 1;
    if (ImportedInitTable(instance) != 1 || (FARPROC)ImportedInitTable != GetProcAddress(library, "TB_InitTable"))
        failures |= 2;
    if ((FARPROC)ImportedTableProc != GetProcAddress(library, "MainTableProc"))
        failures |= 4;
    table = CreateWindowExA(0, TQ3220_CLASS, "", WS_POPUP, 0, 0, 200, 100, NULL, NULL, instance, NULL);
    if (!table || MainTableProc(table, TBM_SETCOLCOUNT, 3, 0) != 3
        || ImportedTableProc(table, TBM_GETCOLCOUNT, 0, 0) != 3)
        failures |= 8;
    if (table)
        DestroyWindow(table);
    ExitProcess(failures);
    return failures;
}
