/*
 * Takes one snapshot of a device context when constructed and holds every row of a paint to it.
 * BeginRow narrows the clip, EndRow reads the attributes again and rolls back if they differ,
 * EndRows returns to the paint's clip, and End, also run by the destructor, pops the saved state.
 * One region serves both as row clip and as scratch space for reading the meta region, so each
 * BeginRow builds it afresh.
 */
#include "row_context.h"

#include <cstring>

// `probe` receives the meta region, if there is one.
static ContextAttributes ReadAttributes(HDC dc, HRGN probe)
{
    ContextAttributes a;
    // Compared byte by byte: no padding may differ.
    std::memset(&a, 0, sizeof a);
    a.pen = GetCurrentObject(dc, OBJ_PEN);
    a.brush = GetCurrentObject(dc, OBJ_BRUSH);
    a.font = GetCurrentObject(dc, OBJ_FONT);
    a.bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    a.palette = GetCurrentObject(dc, OBJ_PAL);
    a.backgroundMode = GetBkMode(dc);
    a.drawMode = GetROP2(dc);
    a.fillMode = GetPolyFillMode(dc);
    a.stretchMode = GetStretchBltMode(dc);
    a.characterExtra = GetTextCharacterExtra(dc);
    a.mapMode = GetMapMode(dc);
    a.graphicsMode = GetGraphicsMode(dc);
    a.arcDirection = GetArcDirection(dc);
    a.colourManagement = SetICMMode(dc, ICM_QUERY);
    a.metaRegion = GetMetaRgn(dc, probe);
    a.layout = GetLayout(dc);
    a.dcPenColour = GetDCPenColor(dc);
    a.dcBrushColour = GetDCBrushColor(dc);
    GetWindowOrgEx(dc, &a.windowOrigin);
    GetViewportOrgEx(dc, &a.viewportOrigin);
    GetBrushOrgEx(dc, &a.brushOrigin);
    GetWindowExtEx(dc, &a.windowExtent);
    GetViewportExtEx(dc, &a.viewportExtent);
    GetWorldTransform(dc, &a.world);
    GetColorAdjustment(dc, &a.colourAdjustment);
    return a;
}

RowContext::RowContext(HDC dc) : dc_(dc)
{
    saved_ = SaveDC(dc);
    paintClip_ = CreateRectRgn(0, 0, 0, 0);
    // Only 1 means that a clip region was copied; otherwise a null handle stands for no clip.
    if (GetClipRgn(dc, paintClip_) != 1) {
        DeleteObject(paintClip_);
        paintClip_ = nullptr;
    }
    rowClip_ = CreateRectRgn(0, 0, 0, 0);
    textColor_ = GetTextColor(dc);
    backColor_ = GetBkColor(dc);
    textAlign_ = GetTextAlign(dc);
    GetCurrentPositionEx(dc, &position_);
    GetMiterLimit(dc, &miterLimit_);
    attributes_ = ReadAttributes(dc, rowClip_);
}

RowContext::~RowContext()
{
    End();
    DeleteObject(rowClip_);
    if (paintClip_)
        DeleteObject(paintClip_);
}

void RowContext::End()
{
    // Restoring to this level also drops states the parent saved above it and left there. A second
    // call does nothing.
    if (saved_)
        RestoreDC(dc_, saved_);
    saved_ = 0;
}

void RowContext::BeginRow(const RECT& slot)
{
    // A row slot spans the client area's width, so it is the same rectangle
    // in device units, a mirrored layout or not.
    SetRectRgn(rowClip_, slot.left, slot.top, slot.right, slot.bottom);
    // A slot from y 20 to 40 under a paint clip from 30 to 100 leaves 30 to 40.
    if (paintClip_)
        CombineRgn(rowClip_, rowClip_, paintClip_, RGN_AND);
    // The context takes a copy, so the region may be overwritten while the clip is in force.
    SelectClipRgn(dc_, rowClip_);
}

void RowContext::EndRow()
{
    ContextAttributes now = ReadAttributes(dc_, rowClip_);
    if (std::memcmp(&now, &attributes_, sizeof now) != 0) {
        // Restoring pops the saved state, so it is saved again at once for later rows and End. The
        // row's clip goes too, until the next BeginRow.
        RestoreDC(dc_, saved_);
        saved_ = SaveDC(dc_);
    }
    SetTextColor(dc_, textColor_);
    SetBkColor(dc_, backColor_);
    SetTextAlign(dc_, textAlign_);
    POINT position;
    GetCurrentPositionEx(dc_, &position);
    if (position.x != position_.x || position.y != position_.y)
        MoveToEx(dc_, position_.x, position_.y, nullptr);
    // Not every system's RestoreDC brings the miter limit back.
    FLOAT limit;
    GetMiterLimit(dc_, &limit);
    if (limit != miterLimit_)
        SetMiterLimit(dc_, miterLimit_, nullptr);
    AbortPath(dc_);
    SetTextJustification(dc_, 0, 0);
}

void RowContext::EndRows()
{
    SelectClipRgn(dc_, paintClip_);
}
