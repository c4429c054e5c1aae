#include "grid.h"
#include "draw.h"

#include <algorithm>

// The drawing mode is checked on every call because it can change on the context, while the pen's
// answer is cached for the last handle asked about. The cache starts as null and false, so a null
// pen cannot wait.
bool GridPass::CanWait(HPEN pen)
{
    if (GetROP2(dc_) != R2_COPYPEN)
        return false;
    if (pen != checkedPen_) {
        // Styled, wide and geometric pens draw differently when lines join or
        // are drawn in pieces.
        LOGPEN info;
        checkedPen_ = pen;
        checkedPenWaits_ = GetObjectType(pen) == OBJ_PEN && GetObjectA(pen, sizeof info, &info) == sizeof info &&
                           (info.lopnStyle == PS_SOLID || info.lopnStyle == PS_INSIDEFRAME) &&
                           info.lopnWidth.x <= 1;
    }
    return checkedPenWaits_;
}

void GridPass::AddColumnLine(HPEN pen, int x, int top, int bottom)
{
    columnLines_.push_back({pen, x, top, bottom});
}

void GridPass::AddRowLine(HPEN pen, int y, int left, int right)
{
    // The pieces of one row line come left to right, each from where the last ended.
    if (rowLines_.size() > row_.rowLines) {
        Line& last = rowLines_.back();
        if (last.pen == pen && last.at == y && left >= last.from && left <= last.to) {
            last.to = std::max(last.to, right);
            return;
        }
    }
    rowLines_.push_back({pen, y, left, right});
}

void GridPass::AddFill(const RECT& area, COLORREF color)
{
    // A row's fill comes last in the row and waits only while the whole row
    // does, so it may join the fill of the row above even when that belongs
    // to an earlier row.
    if (!fills_.empty()) {
        Fill& last = fills_.back();
        if (last.color == color && last.area.left == area.left && last.area.right == area.right &&
            last.area.bottom == area.top) {
            last.area.bottom = area.bottom;
            return;
        }
    }
    fills_.push_back({area, color});
}

void GridPass::AddFocusFrame(const RECT& frame, COLORREF back, COLORREF text)
{
    focusFrames_.push_back({frame, back, text});
}

void GridPass::SortRowLinesByY(size_t first)
{
    rowLinesByY_.assign(rowLines_.begin() + std::ptrdiff_t(first), rowLines_.end());
    std::sort(rowLinesByY_.begin(), rowLinesByY_.end(),
              [](const Line& a, const Line& b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
}

bool GridPass::RowLineCovers(int y, int x) const
{
    auto line = std::lower_bound(rowLinesByY_.begin(), rowLinesByY_.end(), y,
                                 [](const Line& a, int at) { return a.at < at; });
    for (; line != rowLinesByY_.end() && line->at == y; ++line)
        if (x >= line->from && x < line->to)
            return true;
    return false;
}

void GridPass::AddSegment(HPEN pen, int fromX, int fromY, int toX, int toY)
{
    if (pen != batchPen_)
        DrawBatch();
    batchPen_ = pen;
    batch_.push_back({fromX, fromY});
    batch_.push_back({toX, toY});
}

// Two-point polylines leave out their end points as LineTo does, so one call
// for all the segments of a pen gives the pixels of a MoveToEx and LineTo each.
void GridPass::DrawBatch()
{
    if (batch_.empty())
        return;
    size_t segments = batch_.size() / 2;
    if (pointCounts_.size() < segments)
        pointCounts_.resize(segments, 2);
    SelectObject(dc_, batchPen_);
    PolyPolyline(dc_, batch_.data(), pointCounts_.data(), DWORD(segments));
    batch_.clear();
}

void GridPass::DrawColumnLines(size_t first, size_t firstRowLine)
{
    std::sort(columnLines_.begin() + first, columnLines_.end(), [](const Line& a, const Line& b) {
        if (a.pen != b.pen)
            return a.pen < b.pen;
        return a.at != b.at ? a.at < b.at : a.from < b.from;
    });
    SortRowLinesByY(firstRowLine);
    for (size_t i = first; i < columnLines_.size();) {
        Line joined = columnLines_[i++];
        // A piece continues the line from its end, or from one pixel below it
        // when a row line is drawn over that pixel afterwards anyway.
        while (i < columnLines_.size() && columnLines_[i].pen == joined.pen && columnLines_[i].at == joined.at &&
               (columnLines_[i].from == joined.to ||
                (columnLines_[i].from == joined.to + 1 && RowLineCovers(joined.to, joined.at))))
            joined.to = columnLines_[i++].to;
        AddSegment(joined.pen, joined.at, joined.from, joined.at, joined.to);
    }
    // Every column line is down before the first row line, which keeps the pixel where they cross.
    DrawBatch();
}

void GridPass::DrawRowLines(size_t first)
{
    for (size_t i = first; i < rowLines_.size(); ++i)
        AddSegment(rowLines_[i].pen, rowLines_[i].from, rowLines_[i].at, rowLines_[i].to, rowLines_[i].at);
    DrawBatch();
}

void GridPass::DrawFills(size_t first)
{
    for (size_t i = first; i < fills_.size(); ++i)
        FillWithColor(dc_, fills_[i].area, fills_[i].color);
}

void GridPass::DrawFocusFrames(size_t first)
{
    COLORREF back = GetBkColor(dc_), text = GetTextColor(dc_);
    for (size_t i = first; i < focusFrames_.size(); ++i) {
        SetBkColor(dc_, focusFrames_[i].back);
        SetTextColor(dc_, focusFrames_[i].text);
        DrawFocusFrame(dc_, &focusFrames_[i].frame);
    }
    SetBkColor(dc_, back);
    SetTextColor(dc_, text);
}

void GridPass::FlushFrom(const Mark& mark)
{
    if (columnLines_.size() > mark.columnLines || rowLines_.size() > mark.rowLines) {
        int mode = SetROP2(dc_, R2_COPYPEN);
        HGDIOBJ pen = GetCurrentObject(dc_, OBJ_PEN);
        DrawColumnLines(mark.columnLines, mark.rowLines);
        DrawRowLines(mark.rowLines);
        SelectObject(dc_, pen);
        SetROP2(dc_, mode);
    }
    DrawFills(mark.fills);
    DrawFocusFrames(mark.focusFrames);
    columnLines_.resize(mark.columnLines);
    rowLines_.resize(mark.rowLines);
    fills_.resize(mark.fills);
    focusFrames_.resize(mark.focusFrames);
}

void GridPass::BeginRow()
{
    row_ = {columnLines_.size(), rowLines_.size(), fills_.size(), focusFrames_.size()};
}

void GridPass::Flush()
{
    // A zero mark makes FlushFrom take the lists from their start, and keeps later Add calls from
    // comparing against old sizes.
    row_ = {};
    FlushFrom(row_);
}

void GridPass::FlushRow()
{
    FlushFrom(row_);
}
