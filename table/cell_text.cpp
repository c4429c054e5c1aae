#include "cell_text.h"
#include "notify.h"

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

CellText AnsweredText(const TableState* table, const CellRecord& record)
{
    return TableIsUnicode(table) ? WideText(g_cellRecordW.text) : NarrowText(record.text);
}

void WriteText(HDC dc, int x, int y, UINT options, const RECT& clip, const CellText& text)
{
    if (text.wide)
        ExtTextOutW(dc, x, y, options, &clip, text.wide, UINT(text.length), nullptr);
    else
        ExtTextOutA(dc, x, y, options, &clip, text.narrow, UINT(text.length), nullptr);
}

void DrawTextBox(HDC dc, const CellText& text, RECT box, UINT format)
{
    if (text.wide)
        DrawTextW(dc, text.wide, text.length, &box, format);
    else
        DrawTextA(dc, text.narrow, text.length, &box, format);
}

SIZE TextExtent(HDC dc, const CellText& text)
{
    SIZE extent = {};
    if (text.wide)
        GetTextExtentPoint32W(dc, text.wide, text.length, &extent);
    else
        GetTextExtentPointA(dc, text.narrow, text.length, &extent);
    return extent;
}
