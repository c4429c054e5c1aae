// Text through the clipboard. For the edit's copy and paste the window that
// has the focus, normally the edit itself, opens the clipboard.
#include "clipboard.h"
#include "mask.h"

#include <windows.h>
#include <cstring>

template <typename Char>
static bool PlaceOnClipboard(HWND owner, const Char* text, size_t length, UINT format)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(Char));
    if (!block)
        return false;
    Char* data = static_cast<Char*>(GlobalLock(block));
    if (!data || !OpenClipboard(owner)) {
        if (data)
            GlobalUnlock(block);
        GlobalFree(block);
        return false;
    }
    memcpy(data, text, length * sizeof(Char));
    data[length] = Char();
    GlobalUnlock(block);
    // Emptying makes the text the clipboard's only contents, and lets this
    // window place it even when another one owned the clipboard.
    EmptyClipboard();
    bool placed = SetClipboardData(format, block) != nullptr;
    if (!placed)
        GlobalFree(block);
    CloseClipboard();
    return placed;
}

bool PlaceTextOnClipboard(HWND owner, const char* text, size_t length)
{
    return PlaceOnClipboard(owner, text, length, CF_TEXT);
}

bool PlaceTextOnClipboard(HWND owner, const WCHAR* text, size_t length)
{
    return PlaceOnClipboard(owner, text, length, CF_UNICODETEXT);
}

void PutTextOnClipboard(const char* text)
{
    PlaceTextOnClipboard(GetFocus(), text, strlen(text));
}

void ReadPasteText(char* out)
{
    out[0] = '\0';
    if (!OpenClipboard(GetFocus()))
        return;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            // Text from another program need not end within its block.
            SIZE_T limit = GlobalSize(data);
            size_t count = strnlen(text, limit < MaxPasteText ? limit : MaxPasteText);
            memcpy(out, text, count);
            out[count] = '\0';
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}
