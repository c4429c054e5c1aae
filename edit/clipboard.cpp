// Copy and paste through the clipboard. The window that has the focus,
// normally the edit itself, opens the clipboard.
#include "clipboard.h"
#include "mask.h"

#include <windows.h>
#include <cstring>

void PutTextOnClipboard(const char* text)
{
    size_t bytes = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block)
        return;
    if (void* data = GlobalLock(block)) {
        memcpy(data, text, bytes);
        GlobalUnlock(block);
    }
    if (!OpenClipboard(GetFocus())) {
        GlobalFree(block);
        return;
    }
    // Emptying makes the text the clipboard's only contents, and lets this
    // window place it even when another one owned the clipboard.
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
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
