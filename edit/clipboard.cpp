// Text through the clipboard. For the edit's copy and paste the window that
// has the focus, normally the edit itself, opens the clipboard.
#include "clipboard.h"
#include "mask.h"
#include "utf16.h"

#include <windows.h>
#include <cstring>

namespace {

template <typename Unit>
bool PlaceUnits(HWND owner, UINT format, const Unit* text, size_t length)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(Unit));
    if (!block)
        return false;
    Unit* data = static_cast<Unit*>(GlobalLock(block));
    if (!data || !OpenClipboard(owner)) {
        if (data)
            GlobalUnlock(block);
        GlobalFree(block);
        return false;
    }
    memcpy(data, text, length * sizeof(Unit));
    data[length] = Unit(0);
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

// Hands the clipboard's data of one format, locked, and its size in bytes to
// `read`; nothing when the clipboard is busy or holds no such data.
template <typename Read>
void ReadClipboard(UINT format, Read read)
{
    if (!OpenClipboard(GetFocus()))
        return;
    if (HANDLE data = GetClipboardData(format)) {
        if (const void* text = GlobalLock(data)) {
            read(text, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}

}  // namespace

bool PlaceTextOnClipboard(HWND owner, const char* text, size_t length)
{
    return PlaceUnits(owner, CF_TEXT, text, length);
}

bool PlaceTextOnClipboard(HWND owner, const WCHAR* text, size_t length)
{
    return PlaceUnits(owner, CF_UNICODETEXT, text, length);
}

void PutTextOnClipboard(const char* text)
{
    PlaceTextOnClipboard(GetFocus(), text, strlen(text));
}

void PutTextOnClipboard(const WCHAR* text)
{
    PlaceTextOnClipboard(GetFocus(), text, size_t(lstrlenW(text)));
}

void ReadPasteText(char* out)
{
    out[0] = '\0';
    ReadClipboard(CF_TEXT, [out](const void* data, SIZE_T size) {
        // Text from another program need not end within its block.
        size_t count = strnlen(static_cast<const char*>(data), size < MaxPasteText ? size : MaxPasteText);
        memcpy(out, data, count);
        out[count] = '\0';
    });
}

void ReadPasteText(char32_t* out)
{
    out[0] = U'\0';
    ReadClipboard(CF_UNICODETEXT, [out](const void* data, SIZE_T size) {
        int count = DecodeUtf16(static_cast<const WCHAR*>(data), size / sizeof(WCHAR), out, MaxPasteText);
        out[count] = U'\0';
    });
}
