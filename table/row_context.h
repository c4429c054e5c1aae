// Keeps each row of a paint to itself in the one device context the rows
// share. The parent draws into that context while it answers a cell and may
// change it; whatever it does lands inside the row and is undone before the
// next row.
//
// The context is saved once a paint. Each row draws in a clip of its own
// slot. After each row the attributes a parent may change are compared with
// the saved ones (the selected pen, brush, font, bitmap and palette,
// background, drawing, fill and stretch modes, character spacing, mapping
// mode, window and viewport origins and extents, world transform, layout,
// brush origin, arc direction, colour adjustment, colour management, the
// colours of the DC pen and brush and a meta region), and only when one
// differs is the saved state restored. What the table sets again itself
// before it draws (colours, alignment, the current position) is put back
// directly, as is the miter limit, a path left open or closed is dropped
// and text justification undone. A few things the table cannot see this way
// are named in the guide's section on painting cells.
#pragma once

#include <windows.h>

// The attributes a parent may change that the table does not set again
// itself before it draws.
struct ContextAttributes {
    HGDIOBJ pen, brush, font, bitmap, palette;
    int backgroundMode, drawMode, fillMode, stretchMode, characterExtra, mapMode, graphicsMode, arcDirection;
    int colourManagement, metaRegion;
    DWORD layout;
    COLORREF dcPenColour, dcBrushColour;
    POINT windowOrigin, viewportOrigin, brushOrigin;
    SIZE windowExtent, viewportExtent;
    XFORM world;
    COLORADJUSTMENT colourAdjustment;
};

class RowContext {
public:
    explicit RowContext(HDC dc);
    ~RowContext();  // ends, unless ended already
    RowContext(const RowContext&) = delete;
    RowContext& operator=(const RowContext&) = delete;

    // Nothing drawn from here to EndRow lands outside the slot.
    void BeginRow(const RECT& slot);
    void EndRow();
    // The paint's own clip again, for what is drawn after the rows.
    void EndRows();
    // The context as it was, before it is released.
    void End();

private:
    HDC dc_;
    int saved_;  // 0 once ended
    HRGN paintClip_;  // null: the paint has no clip region of its own
    HRGN rowClip_;
    COLORREF textColor_, backColor_;
    UINT textAlign_;
    POINT position_;
    FLOAT miterLimit_;
    ContextAttributes attributes_;
};
