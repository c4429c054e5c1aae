// What the two edit classes do differently at the window system. VOR_Edit
// (EditState, bytes) takes ANSI strings and draws with the A text functions;
// VOR_EditW (WideEditState, code points) takes UTF-16 strings, joins the
// halves of a surrogate pair that arrive as two WM_CHARs, uses the Unicode
// clipboard and draws with the wide text functions (Uniscribe for a text
// with a surrogate pair). Every handler, the painting and the mask engine
// are shared.
#pragma once

#include <windows.h>
#include <cstring>
#include <string>

#include "clipboard.h"
#include "../frame/text_drawing.h"
#include "edit_state.h"
#include "utf16.h"

// Copies `count` units and a zero into a buffer of `size` units when it is
// larger than the string: 1 when copied, else 0 (never a count).
template <typename Unit>
LRESULT CopyIfRoom(const Unit* source, int count, WPARAM size, Unit* buffer)
{
    if (!buffer || size_t(size) <= size_t(count))
        return 0;
    memcpy(buffer, source, size_t(count) * sizeof(Unit));
    buffer[count] = Unit(0);
    return 1;
}

template <typename Char>
struct EditForm;

template <>
struct EditForm<char> {
    using Text = char;  // the strings of the window's messages
    // One ExtTextOutA a character, as the edit has always drawn.
    static constexpr bool drawsRuns = false;

    static LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageA(window, message, wParam, lParam);
    }

    // Characters of `text` up to its zero, at most `limit`.
    static int Count(const char* text, int limit) { return int(strnlen(text, size_t(limit))); }
    // Reads at most `limit` characters of `text` into `out`; their count.
    static int Read(const char* text, int limit, char* out)
    {
        int count = Count(text, limit);
        memmove(out, text, size_t(count));
        return count;
    }
    // The string of `count` characters into the caller's buffer of `size`.
    static LRESULT Write(const char* source, int count, WPARAM size, char* buffer)
    {
        return CopyIfRoom(source, count, size, buffer);
    }

    static int CharacterCode(EditState*, WPARAM wParam) { return int(wParam); }

    static int Width(HDC dc, const char* text, int count)
    {
        SIZE size = {};
        GetTextExtentPointA(dc, text, count, &size);
        return size.cx;
    }
    static void Draw(HDC dc, int x, int y, const RECT& place, const char* text, int count)
    {
        ExtTextOutA(dc, x, y, ETO_OPAQUE, &place, text, UINT(count), nullptr);
    }

    static void PutOnClipboard(const char* text) { PutTextOnClipboard(text); }
    static void ReadPaste(char* out) { ReadPasteText(out); }
};

template <>
struct EditForm<char32_t> {
    using Text = WCHAR;
    // Runs of one look in one ExtTextOutW each, so that the platform shapes
    // and orders the scripts that need it.
    static constexpr bool drawsRuns = true;
    // UTF-16 units of a full edit's text: two for every code point.
    static constexpr int MaxUnits = 2 * MaxEditText;

    static LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageW(window, message, wParam, lParam);
    }

    static int Count(const WCHAR* text, int limit) { return DecodeUtf16(text, size_t(-1), nullptr, limit); }
    static int Read(const WCHAR* text, int limit, char32_t* out) { return DecodeUtf16(text, size_t(-1), out, limit); }
    // Answers the units copied, as the platform's windows do: the system's
    // conversion for an ANSI caller then hands over the whole text.
    static LRESULT Write(const char32_t* source, int count, WPARAM size, WCHAR* buffer)
    {
        WCHAR units[MaxUnits];
        int length = EncodeUtf16(source, count, units);
        return CopyIfRoom(units, length, size, buffer) ? length : 0;
    }

    // The first half of a pair waits for the second; a code that completes
    // none comes as it is.
    static int CharacterCode(WideEditState* edit, WPARAM wParam)
    {
        unsigned unit = unsigned(wParam);
        char16_t high = edit->highSurrogate;
        edit->highSurrogate = 0;
        if (IsHighSurrogate(unit)) {
            edit->highSurrogate = char16_t(unit);
            return 0;
        }
        if (IsLowSurrogate(unit) && high)
            return int(JoinSurrogates(high, unit));
        return int(wParam);
    }

    // Measured and drawn as the table's cells are: a text with a surrogate
    // pair through Uniscribe, so that the caret and the hit test follow the
    // widths of the characters drawn.
    static int Width(HDC dc, const char32_t* text, int count)
    {
        WCHAR units[MaxUnits];
        return TextExtent(dc, {nullptr, units, EncodeUtf16(text, count, units)}).cx;
    }
    static void Draw(HDC dc, int x, int y, const RECT& place, const char32_t* text, int count)
    {
        WCHAR units[MaxUnits];
        WriteText(dc, x, y, ETO_OPAQUE, place, {nullptr, units, EncodeUtf16(text, count, units)});
    }

    static void PutOnClipboard(const char32_t* text)
    {
        WCHAR units[MaxUnits + 1];
        units[EncodeUtf16(text, int(std::char_traits<char32_t>::length(text)), units)] = L'\0';
        PutTextOnClipboard(units);
    }
    static void ReadPaste(char32_t* out) { ReadPasteText(out); }
};
