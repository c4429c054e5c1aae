// A scene for heading tests: a table 400 by 200 pixels with rows 20 pixels
// high and explicit line pens, a column heading right above it and a row
// heading right beside it, both attached. Table cells are answered with no
// text; heading cells with a background per column (column heading) or per
// row (row heading), so every pixel is predictable.
#pragma once

#include "heading/heading_state.h"
#include "paint_fixture.h"

constexpr int TableX = 60;
constexpr int TableY = 30;
constexpr int StripHeight = 24;
constexpr int RowStripWidth = 50;
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF StripBack = RGB(90, 200, 210);  // the headings' own background

// Heading cells of one answer: the parent's colour by column or by row.
inline COLORREF HeadingCellBack(const CellRecord& record, bool rowHeading)
{
    return CellBack[(rowHeading ? record.row : record.column) % 4];
}

// The x positions along pixel row y that have the colour.
inline std::vector<int> XsOfColour(const Pixels& pixels, int y, COLORREF color)
{
    std::vector<int> xs;
    for (int x = 0; x < pixels.width(); ++x)
        if (pixels.at(x, y) == color)
            xs.push_back(x);
    return xs;
}

class HeadingTest : public PaintTest {
protected:
    struct Scene {
        std::vector<int> widths = {100, 100, 100};
        int rows = 100;
        DWORD headingStyle = 0;  // TBS_3D
        bool colourCells = true; // the parent colours the heading cells
        DWORD tableStyle = 0;    // WS_VSCROLL
        bool attach = true;      // false: the strips stand beside the table unattached
    };

    void MakeScene(const Scene& scene)
    {
        font = MakeFont(13);
        fontHeight = MeasureFont(font).tmHeight;
        host->answerCell = [](CellRecord& record) {
            record.text = record.textBuffer;
            record.text[0] = 0;
        };
        colourCells = scene.colourCells;
        host->onNotify = [this](CellRecord& record, int code, HWND from) {
            if (code == TBN_GETCELL && from == table)
                record.backColor = CellBack[record.column % 4];
            if (code == TBN_GETCELL && from != table && colourCells)
                record.backColor = HeadingCellBack(record, from == rowHeading);
            if (parent)
                parent(record, code, from);
        };
        table = MakeTable({.rows = scene.rows, .columns = int(scene.widths.size()), .x = TableX, .y = TableY,
                           .width = 400, .height = 10 * RowHeight,
                           .style = WS_CHILD | WS_VISIBLE | scene.tableStyle, .font = font});
        Send(table, TBM_SETROWHEIGHT, RowHeight);
        Send(table, TBM_SETBKCOLOR, 0, Back);
        Send(table, TBM_SETHIGHLIGHT, 0);
        Send(table, TBM_SETLINEPEN, 0, LPARAM(columnPen));
        Send(table, TBM_SETLINEPEN, 1, LPARAM(rowPen));
        for (size_t c = 0; c < scene.widths.size(); ++c)
            Send(table, TBM_SETCOLWIDTH, c, scene.widths[c]);
        columnHeading = MakeStrip(TBS_HEADING | scene.headingStyle, {TableX, 0, TableX + 400, StripHeight}, 98);
        rowHeading = MakeStrip(TBS_HEADING | TBS_ROWHEADING | scene.headingStyle,
                               {0, TableY, RowStripWidth, TableY + 10 * RowHeight}, 97);
        if (scene.attach) {
            Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
            Send(table, TBM_ATTACHHEADING, 1, LPARAM(rowHeading));
        }
        RepaintAll();
        ClearLog();
    }

    HWND MakeStrip(DWORD style, const RECT& place, int id)
    {
        HWND strip = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, host->window(),
                                     HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
        Send(strip, WM_SETFONT, WPARAM(font));
        if (!(style & TBS_3D)) {
            Send(strip, TBM_SETBKCOLOR, 0, StripBack);
            Send(strip, TBM_SETTEXTCOLOR, 0, Ink);
        }
        return strip;
    }

    void RepaintAll()
    {
        for (HWND window : {table, columnHeading, rowHeading}) {
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }
    }

    // The heading's cell requests since the log was cleared: rows or columns.
    std::vector<int> Asked(HWND heading) const
    {
        std::vector<int> asked;
        for (const Notification& n : Sent(TBN_GETCELL))
            if (n.window == heading)
                asked.push_back(heading == rowHeading ? n.record.row : n.record.column);
        return asked;
    }

    // Notifications of the heading, in order, cell requests left out.
    std::vector<int> CodesFrom(HWND window) const
    {
        std::vector<int> codes;
        for (const Notification& n : host->log)
            if (n.window == window && n.code != TBN_GETCELL)
                codes.push_back(n.code);
        return codes;
    }

    static HeadingState* HeadingOf(HWND heading)
    {
        return static_cast<HeadingState*>(ReadFromWindow(heading, HeadingAddressWord));
    }

    HWND table = nullptr;
    HWND columnHeading = nullptr;
    HWND rowHeading = nullptr;
    bool colourCells = true;
    // Acts inside every notification after the scene's own answer.
    std::function<void(CellRecord&, int code, HWND from)> parent;
};
