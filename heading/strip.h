// What the column and the row heading share: the window procedure's frame,
// the link with a table, the messages both answer alike, notifications and
// the drawing steps of a heading cell.
#pragma once

#include "heading_state.h"
#include "../frame/control_record.h"

// Handles one message of a heading window: finds the record (creating it at
// WM_NCCREATE), keeps it alive while `route` runs and passes the rest on to
// the default window procedure.
using HeadingRoute = LRESULT (*)(HeadingState* heading, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RunHeadingProc(RecordLookup& lookup, HeadingRoute route, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam);

// The messages both kinds of heading answer the same way; anything else goes
// to the default window procedure.
LRESULT CommonHeadingMessage(HeadingState* heading, RecordLookup& lookup, UINT message, WPARAM wParam,
                             LPARAM lParam);

// Screen readers ask a heading for its object with WM_GETOBJECT; the layer
// that serves them registers its answer at library start-up. Until then a
// heading answers as a plain window.
using HeadingObjectAnswer = LRESULT (*)(HeadingState* heading, WPARAM wParam, LPARAM lParam);
void SetHeadingObjectAnswer(HeadingObjectAnswer answer);

// The linked table, or null when the heading is not linked or its table has
// been destroyed since (then the link is dropped).
TableState* LinkedTable(HeadingState* heading);

// Sends a notification of the heading to its table's notification window,
// built in the record. False when the caller must stop: the heading was not
// linked, or it died or lost its table while the parent handled it.
bool NotifyFromHeading(HeadingState* heading, int code);

// A mouse button message as a heading notification: its code, and whether the
// button went down (1) or up (0). Code 0 for other messages.
struct ButtonReport {
    int code;
    int pressed;
};
ButtonReport ButtonReportFor(UINT message);

// Reports a button on a heading cell with the modifier-key word; false as
// NotifyFromHeading.
bool NotifyButton(HeadingState* heading, ButtonReport button, int row, int column);

// A left click on a caption selects, while the linked table's range selection
// is on, its column (whole TBSR_WHOLECOLUMNS, from a column heading) or its
// row (TBSR_WHOLEROWS, from a row heading): the current cell moves there in
// its row or column, and with Shift in keys the range extends from the anchor.
// The table is reached through its messages alone.
void SelectFromCaption(HeadingState* heading, WPARAM keys, int whole, int index);

// A window device context of the heading with its font selected (when set).
HDC GetHeadingDC(HeadingState* heading);

// How a heading's paint begins. Unlinked, or linked to a table with nothing
// to show, it shows only the background; with the table's painting off it
// draws nothing. In both cases the update region is cleared.
enum class StripPaint { Background, Nothing, Cells };
StripPaint StartStripPaint(HeadingState* heading, bool cellsToShow, HDC dc, COLORREF background);

// WM_PAINT of a strip through its paint handler; a strip painted while it
// paints is painted again once that paint has ended (PaintUnnested).
LRESULT PaintStrip(HeadingState* heading, LRESULT (*paint)(HeadingState* heading));

// Presets the colours, alignment (centred) and frame (raised in the 3D look)
// of a heading cell.
void PresetHeadingCell(HeadingState* heading, COLORREF text, COLORREF back);

// Sends TBN_GETCELL for a cell to be drawn into the device context, with
// neither bitmap nor owner drawing preset; false as NotifyFromHeading.
bool AskForHeadingCell(HeadingState* heading, HDC dc, const RECT& cell);

// The answer's colours and alignment into the device context.
void ApplyAnswerColours(HDC dc, const CellRecord& answer);

// The answered alignment as the device context's: left, right or centred.
enum class Placement { Left, Right, Centre };
Placement TextPlacement(const CellRecord& answer);

// Draws the answered bitmap at the left of the cell; the width it takes.
int DrawAnswerBitmap(HeadingState* heading, HDC dc, const RECT& cell);

template <typename Field>
LRESULT Store(Field& field, Field value)
{
    field = value;
    return LRESULT(field);
}

// A line from one point to another with the device context's current pen.
void DrawLine(HDC dc, int fromX, int fromY, int toX, int toY);
