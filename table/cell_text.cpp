#include "cell_text.h"
#include "notify.h"

#include <usp10.h>

#include <algorithm>

CellText NarrowText(const char* text)
{
    const char* shown = text ? text : "";
    return {shown, nullptr, lstrlenA(shown)};
}

CellText WideText(const WCHAR* text)
{
    const WCHAR* shown = text ? text : L"";
    return {nullptr, shown, lstrlenW(shown)};
}

CellText AnsweredText(const CellRecord& record)
{
    return AnsweredWide() ? WideText(g_cellRecordW.text) : NarrowText(record.text);
}

// ExtTextOutW and DrawTextW draw each half of a surrogate pair as the font's
// missing-glyph box where Uniscribe draws the character; only texts with a pair
// take Uniscribe, so every other text keeps the plain calls and their speed.
static bool HasSurrogatePair(const CellText& text)
{
    if (!text.wide)
        return false;
    for (int i = 0; i + 1 < text.length; ++i)
        if (IS_HIGH_SURROGATE(text.wide[i]) && IS_LOW_SURROGATE(text.wide[i + 1]))
            return true;
    return false;
}

// Uniscribe's layout of a wide text in the DC's font, other fonts standing in
// for characters it lacks; null where Uniscribe fails.
static SCRIPT_STRING_ANALYSIS Analyse(HDC dc, const CellText& text)
{
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    HRESULT result = ScriptStringAnalyse(dc, text.wide, text.length, text.length * 3 / 2 + 16, -1,
                                         SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         &analysis);
    return SUCCEEDED(result) ? analysis : nullptr;
}

// ScriptStringOut places a text by its left edge only: the DC's horizontal
// alignment is applied here from the laid-out width, the vertical one is left
// to the DC. The background is filled first, as ETO_OPAQUE does.
static bool WriteAnalysed(HDC dc, int x, int y, UINT options, const RECT& clip, const CellText& text)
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

void WriteText(HDC dc, int x, int y, UINT options, const RECT& clip, const CellText& text)
{
    if (HasSurrogatePair(text) && WriteAnalysed(dc, x, y, options, clip, text))
        return;
    if (text.wide)
        ExtTextOutW(dc, x, y, options, &clip, text.wide, UINT(text.length), nullptr);
    else
        ExtTextOutA(dc, x, y, options, &clip, text.narrow, UINT(text.length), nullptr);
}

// DrawTextW's lines of a text with a pair, each written as DrawTextW places
// it: lines end at CR, LF or CR LF, each a font height below the one before,
// aligned in the box and clipped to it. A text with '&', which DrawTextW takes
// for a prefix, is left to DrawTextW.
static bool DrawAnalysedLines(HDC dc, const CellText& text, const RECT& box, UINT format)
{
    const WCHAR* end = text.wide + text.length;
    if (std::find(text.wide, end, L'&') != end)
        return false;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    int y = box.top;
    for (const WCHAR* start = text.wide;; y += metrics.tmHeight) {
        const WCHAR* stop = start;
        while (stop != end && *stop != L'\r' && *stop != L'\n')
            ++stop;
        CellText line = {nullptr, start, int(stop - start)};
        int width = TextExtent(dc, line).cx;
        int x = format & DT_CENTER ? (box.left + box.right - width) / 2 : format & DT_RIGHT ? box.right - width : box.left;
        WriteText(dc, x, y, ETO_CLIPPED, box, line);
        if (stop == end)
            return true;
        start = stop + (stop[0] == L'\r' && stop + 1 != end && stop[1] == L'\n' ? 2 : 1);
    }
}

void DrawTextBox(HDC dc, const CellText& text, RECT box, UINT format)
{
    if (HasSurrogatePair(text) && DrawAnalysedLines(dc, text, box, format))
        return;
    if (text.wide)
        DrawTextW(dc, text.wide, text.length, &box, format);
    else
        DrawTextA(dc, text.narrow, text.length, &box, format);
}

SIZE TextExtent(HDC dc, const CellText& text)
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
