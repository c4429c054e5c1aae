// What a paint draws after the cells of its rows: the grid lines, the area
// right of the last column and the focus frame. Rows whose cells stay inside
// their rectangles leave these here and they are drawn together at the end:
// one line per column edge down rows whose edges line up, one per row line,
// one fill for the area right of the columns, the lines of each pen in one call.
#pragma once

#include <windows.h>
#include <vector>

class GridPass {
public:
    explicit GridPass(HDC dc) : dc_(dc) {}
    GridPass(const GridPass&) = delete;
    GridPass& operator=(const GridPass&) = delete;

    // Whether a line drawn with this pen can wait: with a solid one-pixel pen
    // drawn over what is there, joined lines give the same pixels as their
    // pieces, in any order, as long as nothing else covers them.
    bool CanWait(HPEN pen);

    void AddColumnLine(HPEN pen, int x, int top, int bottom);  // bottom exclusive
    void AddRowLine(HPEN pen, int y, int left, int right);     // right exclusive
    void AddFill(const RECT& area, COLORREF color);
    void AddFocusFrame(const RECT& frame, COLORREF back, COLORREF text);

    // Starts a row: what was left so far belongs to rows before it.
    void BeginRow();

    // Draws everything waiting: lines (column lines first, so that a row line
    // keeps the pixel where they cross), then fills, then focus frames.
    void Flush();
    // Draws only what the current row left so far, in the row's own clipping.
    void FlushRow();

private:
    struct Line {
        HPEN pen;
        int at, from, to;
    };
    struct Fill {
        RECT area;
        COLORREF color;
    };
    struct Focus {
        RECT frame;
        COLORREF back, text;
    };

    // Where the current row's entries begin in each list.
    struct Mark {
        size_t columnLines = 0, rowLines = 0, fills = 0, focusFrames = 0;
    };

    // Whether a waiting row line covers the pixel, looked up in the row lines
    // from `first` on, sorted by SortRowLinesByY.
    void SortRowLinesByY(size_t first);
    bool RowLineCovers(int y, int x) const;
    // Segments of one pen wait in a batch that one PolyPolyline draws.
    void AddSegment(HPEN pen, int fromX, int fromY, int toX, int toY);
    void DrawBatch();
    void DrawColumnLines(size_t first, size_t firstRowLine);
    void DrawRowLines(size_t first);
    void DrawFills(size_t first);
    void DrawFocusFrames(size_t first);
    void FlushFrom(const Mark& mark);

    HDC dc_;
    std::vector<Line> columnLines_;
    std::vector<Line> rowLines_;
    std::vector<Fill> fills_;
    std::vector<Focus> focusFrames_;
    std::vector<Line> rowLinesByY_;
    std::vector<POINT> batch_;
    std::vector<DWORD> pointCounts_;  // all 2
    HPEN batchPen_ = nullptr;
    Mark row_;
    HPEN checkedPen_ = nullptr;
    bool checkedPenWaits_ = false;
};
