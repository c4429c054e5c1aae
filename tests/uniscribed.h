// Uniscribe's layout of a text, as the tests draw and measure a text with a
// surrogate pair: unlike ExtTextOutW under Wine, it draws a character beyond
// the BMP with the font's glyph.
#pragma once

#include <windows.h>
#include <usp10.h>

#include <string>

inline bool HasSurrogatePair(const std::wstring& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (IS_HIGH_SURROGATE(text[i]) && IS_LOW_SURROGATE(text[i + 1]))
            return true;
    return false;
}

// The layout of a text in the DC's font alone: the fonts of the tests have
// every character of the texts they draw this way.
class Uniscribed {
public:
    Uniscribed(HDC dc, const std::wstring& text)
    {
        ScriptStringAnalyse(dc, text.c_str(), int(text.size()), int(text.size()) * 3 / 2 + 16, -1,
                            SSA_GLYPHS, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &analysis_);
    }
    ~Uniscribed() { ScriptStringFree(&analysis_); }
    Uniscribed(const Uniscribed&) = delete;
    Uniscribed& operator=(const Uniscribed&) = delete;

    SIZE size() const { return *ScriptString_pSize(analysis_); }
    // Drawn opaque over the area and clipped to it, placed by the horizontal part of `align`.
    void Write(HDC dc, int x, int y, UINT align, const RECT& area) const
    {
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, L"", 0, nullptr);
        int width = size().cx;
        int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
        SetTextAlign(dc, align & ~TA_CENTER);
        ScriptStringOut(analysis_, left, y, ETO_CLIPPED, &area, 0, 0, FALSE);
    }

private:
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};
