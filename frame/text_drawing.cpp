#include "text_drawing.h"

#include <usp10.h>

#include <algorithm>
#include <string>
#include <vector>

TextSpan NarrowText(const char* text)
{
    const char* shown = text ? text : "";
    return {shown, nullptr, lstrlenA(shown)};
}

TextSpan WideText(const WCHAR* text)
{
    const WCHAR* shown = text ? text : L"";
    return {nullptr, shown, lstrlenW(shown)};
}

// ExtTextOutW and DrawTextW draw each half of a surrogate pair as the font's
// missing-glyph box where Uniscribe draws the character; only texts with a pair
// take Uniscribe, so every other text keeps the plain calls and their speed.
static bool HasSurrogatePair(const TextSpan& text)
{
    if (!text.wide)
        return false;
    for (int i = 0; i + 1 < text.length; ++i)
        if (IS_HIGH_SURROGATE(text.wide[i]) && IS_LOW_SURROGATE(text.wide[i + 1]))
            return true;
    return false;
}

// Whether the DC's font has every character of the text; the halves of a
// surrogate pair, which a lookup unit by unit cannot find, are left to
// Uniscribe.
static bool FontHasEveryBmpCharacter(HDC dc, const TextSpan& text)
{
    std::vector<WORD> glyphs(size_t(text.length));
    if (GetGlyphIndicesW(dc, text.wide, text.length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    for (int i = 0; i < text.length; ++i)
        if (glyphs[size_t(i)] == 0xFFFF && !IS_HIGH_SURROGATE(text.wide[i]) && !IS_LOW_SURROGATE(text.wide[i]))
            return false;
    return true;
}

// Uniscribe's layout of a wide text in the DC's font; null where Uniscribe
// fails. Its font fallback takes some scripts (the mathematical letters among
// them) to a font of its own choosing even where the DC's font has them,
// which may then draw the missing-glyph box: other fonts are let in only for
// a text with a character the font lacks.
static SCRIPT_STRING_ANALYSIS Analyse(HDC dc, const TextSpan& text)
{
    DWORD flags = SSA_GLYPHS | (FontHasEveryBmpCharacter(dc, text) ? 0 : SSA_FALLBACK);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    HRESULT result = ScriptStringAnalyse(dc, text.wide, text.length, text.length * 3 / 2 + 16, -1, flags, 0,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, &analysis);
    return SUCCEEDED(result) ? analysis : nullptr;
}

// ScriptStringOut places a text by its left edge only: the DC's horizontal
// alignment is applied here from the laid-out width, the vertical one is left
// to the DC. The background is filled first, as ETO_OPAQUE does.
static bool WriteAnalysed(HDC dc, int x, int y, UINT options, const RECT& clip, const TextSpan& text)
{
    SCRIPT_STRING_ANALYSIS analysis = Analyse(dc, text);
    if (!analysis)
        return false;
    if (options & ETO_OPAQUE)
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &clip, L"", 0, nullptr);
    UINT align = GetTextAlign(dc);
    int width = ScriptString_pSize(analysis)->cx;
    int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
    SetTextAlign(dc, align & ~TA_CENTER);
    ScriptStringOut(analysis, left, y, options & ETO_CLIPPED, &clip, 0, 0, FALSE);
    SetTextAlign(dc, align);
    ScriptStringFree(&analysis);
    return true;
}

void WriteText(HDC dc, int x, int y, UINT options, const RECT& clip, const TextSpan& text)
{
    if (HasSurrogatePair(text) && WriteAnalysed(dc, x, y, options, clip, text))
        return;
    if (text.wide)
        ExtTextOutW(dc, x, y, options, &clip, text.wide, UINT(text.length), nullptr);
    else
        ExtTextOutA(dc, x, y, options, &clip, text.narrow, UINT(text.length), nullptr);
}

static bool IsLineBreak(WCHAR unit)
{
    return unit == L'\r' || unit == L'\n';
}

// Whether every prefix of the text marks a character of its own line:
// DrawTextW's handling of an '&' before a line break is left to DrawTextW.
static bool PrefixesStayInTheirLines(const TextSpan& text)
{
    for (int i = 0; i + 1 < text.length; ++i)
        if (text.wide[i] == L'&' && IsLineBreak(text.wide[++i]))
            return false;
    return true;
}

// A line as DrawTextW shows it: "&&" is one '&', any other '&' is dropped
// and marks the character after it (a pair whole), the last one marked being
// underlined; an '&' that ends the text stays.
struct ShownLine {
    std::wstring units;
    int marked = -1;  // first unit of the underlined character, or -1
    int markedUnits = 0;
};

static ShownLine TakePrefixes(const WCHAR* start, const WCHAR* stop, const WCHAR* end)
{
    ShownLine line;
    for (const WCHAR* unit = start; unit != stop; ++unit) {
        if (*unit == L'&' && unit + 1 != end && *++unit != L'&') {
            // The '&' is not shown; the character after it is marked.
            line.marked = int(line.units.size());
            line.markedUnits = IS_HIGH_SURROGATE(unit[0]) && unit + 1 != stop && IS_LOW_SURROGATE(unit[1]) ? 2 : 1;
        }
        line.units += *unit;
    }
    return line;
}

// The underline of the marked character, where DrawTextW draws it: one pixel
// in the text colour below the baseline, across the character's width less
// one pixel, clipped to the box.
static void UnderlineMarked(HDC dc, int x, int baseline, const RECT& box, const ShownLine& line)
{
    int from = x + TextExtent(dc, {nullptr, line.units.c_str(), line.marked}).cx;
    int to = x + TextExtent(dc, {nullptr, line.units.c_str(), line.marked + line.markedUnits}).cx - 1;
    from = std::max(from, int(box.left));
    to = std::min(to, int(box.right));
    int y = baseline + 1;
    if (from >= to || y < box.top || y >= box.bottom)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, from, y, nullptr);
    LineTo(dc, to, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// DrawTextW's lines of a text with a pair, each written as DrawTextW places
// it: lines end at CR, LF or CR LF, each a font height below the one before,
// aligned in the box and clipped to it, each '&' taken for a prefix.
static bool DrawAnalysedLines(HDC dc, const TextSpan& text, const RECT& box, UINT format)
{
    if (!PrefixesStayInTheirLines(text))
        return false;
    const WCHAR* end = text.wide + text.length;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    int y = box.top;
    for (const WCHAR* start = text.wide;; y += metrics.tmHeight) {
        const WCHAR* stop = start;
        while (stop != end && !IsLineBreak(*stop))
            ++stop;
        ShownLine line = TakePrefixes(start, stop, end);
        TextSpan shown = {nullptr, line.units.c_str(), int(line.units.size())};
        int width = TextExtent(dc, shown).cx;
        int x = format & DT_CENTER ? (box.left + box.right - width) / 2 : format & DT_RIGHT ? box.right - width : box.left;
        WriteText(dc, x, y, ETO_CLIPPED, box, shown);
        if (line.marked >= 0)
            UnderlineMarked(dc, x, y + metrics.tmAscent, box, line);
        if (stop == end)
            return true;
        start = stop + (stop[0] == L'\r' && stop + 1 != end && stop[1] == L'\n' ? 2 : 1);
    }
}

void DrawTextBox(HDC dc, const TextSpan& text, RECT box, UINT format)
{
    if (HasSurrogatePair(text) && DrawAnalysedLines(dc, text, box, format))
        return;
    if (text.wide)
        DrawTextW(dc, text.wide, text.length, &box, format);
    else
        DrawTextA(dc, text.narrow, text.length, &box, format);
}

SIZE TextExtent(HDC dc, const TextSpan& text)
{
    SIZE extent = {};
    SCRIPT_STRING_ANALYSIS analysis = HasSurrogatePair(text) ? Analyse(dc, text) : nullptr;
    if (analysis) {
        extent = *ScriptString_pSize(analysis);
        ScriptStringFree(&analysis);
    } else if (text.wide) {
        GetTextExtentPoint32W(dc, text.wide, text.length, &extent);
    } else {
        GetTextExtentPointA(dc, text.narrow, text.length, &extent);
    }
    return extent;
}
