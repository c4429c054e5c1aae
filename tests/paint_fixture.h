// A scene for painting tests: a table 400 pixels wide with rows 20 pixels high
// (10 slots), explicit colours and line pens, and cells answered with a
// background per column and no text, so every pixel is predictable.
#pragma once

#include <map>
#include <utility>

#include "harness.h"
#include "pixels.h"

constexpr COLORREF Back = RGB(250, 240, 200);   // the table's background
constexpr COLORREF Ink = RGB(20, 20, 120);      // the table's text colour
constexpr COLORREF ColumnInk = RGB(200, 0, 0);  // column line pen
constexpr COLORREF RowInk = RGB(0, 150, 0);     // row line pen
constexpr COLORREF CellBack[] = {RGB(200, 220, 255), RGB(220, 255, 220), RGB(255, 220, 220), RGB(230, 230, 230)};
constexpr int RowHeight = 20;

using Runs = std::vector<std::pair<COLORREF, int>>;

// Colours along pixel row y as (colour, length) runs.
inline Runs RunsAlongRow(const Pixels& pixels, int y)
{
    Runs runs;
    for (int x = 0; x < pixels.width(); ++x) {
        if (!runs.empty() && runs.back().first == pixels.at(x, y))
            ++runs.back().second;
        else
            runs.push_back({pixels.at(x, y), 1});
    }
    return runs;
}

inline Runs RunsDownColumn(const Pixels& pixels, int x)
{
    Runs runs;
    for (int y = 0; y < pixels.height(); ++y) {
        if (!runs.empty() && runs.back().first == pixels.at(x, y))
            ++runs.back().second;
        else
            runs.push_back({pixels.at(x, y), 1});
    }
    return runs;
}

// The smallest rectangle holding every pixel of a colour inside an area; empty if none.
inline RECT BoundsOf(const Pixels& pixels, const RECT& area, COLORREF color)
{
    RECT bounds = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (pixels.at(x, y) == color) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds.left < bounds.right ? bounds : RECT{};
}

inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The pixel rows in which two pictures of the same size differ.
inline std::vector<int> RowsThatDiffer(const Pixels& a, const Pixels& b)
{
    std::vector<int> rows;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Each column in its own colour, no text.
inline void PlainAnswer(CellRecord& record)
{
    record.text = record.textBuffer;
    record.text[0] = 0;
    record.backColor = CellBack[record.column % 4];
}

// The parent's data are gone and come back: the table, empty for a moment, is
// painted so by the parent's message loop, with its headings, and then holds
// three rows from row 0.
inline void ReloadThreeRows(HWND table)
{
    SendMessageA(table, TBM_SETROWCOUNT, 0, 0);
    Pump();
    SendMessageA(table, TBM_ADDROWS, 0, 3);
}

class PaintTest : public TableTest {
protected:
    void TearDown() override
    {
        TableTest::TearDown();
        DeleteObject(columnPen);
        DeleteObject(rowPen);
    }

    HWND MakeGrid(int rows, std::vector<int> widths, int height = 10 * RowHeight, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        font = MakeFont(13);
        fontHeight = MeasureFont(font).tmHeight;
        host->answerCell = PlainAnswer;
        HWND table =
            MakeTable({.rows = rows, .columns = int(widths.size()), .height = height, .style = style, .font = font});
        Send(table, TBM_SETROWHEIGHT, RowHeight);
        Send(table, TBM_SETBKCOLOR, 0, Back);
        Send(table, TBM_SETTEXTCOLOR, 0, Ink);
        Send(table, TBM_SETHIGHLIGHT, 0);
        Send(table, TBM_SETLINEPEN, 0, LPARAM(columnPen));
        Send(table, TBM_SETLINEPEN, 1, LPARAM(rowPen));
        for (size_t c = 0; c < widths.size(); ++c)
            Send(table, TBM_SETCOLWIDTH, c, widths[c]);
        FullRepaint(table);
        ClearLog();
        return table;
    }

    static Pixels Shot(HWND table)
    {
        UpdateWindow(table);
        return Pixels(table);
    }

    static Pixels FullRepaint(HWND table)
    {
        InvalidateRect(table, nullptr, FALSE);
        return Shot(table);
    }

    // How many cells of each row the table asked for since the log was cleared.
    std::map<int, int> CellsAskedPerRow() const
    {
        std::map<int, int> rows;
        for (const Notification& n : Sent(TBN_GETCELL))
            ++rows[n.record.row];
        return rows;
    }

    HPEN columnPen = CreatePen(PS_SOLID, 1, ColumnInk);
    HPEN rowPen = CreatePen(PS_SOLID, 1, RowInk);
    HFONT font = nullptr;
    int fontHeight = 0;
};
