// The parts both heading strips share.
#include "strip.h"
#include "../table/draw.h"
#include "../table/notify.h"

static HeadingObjectAnswer answerObject = nullptr;

void SetHeadingObjectAnswer(HeadingObjectAnswer answer)
{
    answerObject = answer;
}

// Runs a heading window from creation to destruction and supplies the steps for asking the table's
// parent about a cell and drawing its answer. RunHeadingProc finds the window's record and calls
// the strip's router; what that router leaves goes to CommonHeadingMessage, then to
// DefWindowProcA. A paint goes from StartStripPaint through PresetHeadingCell and
// AskForHeadingCell to the drawing helpers, which read the answer from the shared cell record. The
// parent runs its own code during a notification, so a caller that goes on using the heading or
// table must check the result first.
static TEXTMETRICA MeasureHeadingFont(HeadingState* heading)
{
    return MeasureWindowFont(heading->window, heading->font);
}

// The caller owns the result and gives it back with ReleaseDC, as HeadingDC does in its
// destructor.
HDC GetHeadingDC(HeadingState* heading)
{
    return GetFontDC(heading->window, heading->font);
}

StripPaint StartStripPaint(HeadingState* heading, bool cellsToShow, HDC dc, COLORREF background)
{
    TableState* table = LinkedTable(heading);
    if (table && cellsToShow && table->redraw)
        return StripPaint::Cells;
    // Painting here goes without BeginPaint, so the region is cleared by hand; otherwise WM_PAINT
    // would keep coming.
    ValidateRect(heading->window, nullptr);
    if (table && cellsToShow)
        return StripPaint::Nothing;
    RECT client;
    GetClientRect(heading->window, &client);
    FillWithColor(dc, client, background);
    return StripPaint::Background;
}

namespace {

// What a heading keeps beside its published record, in the same block.
struct HeadingPrivate {
    PaintNesting paintNesting;
};

}  // namespace

LRESULT PaintStrip(HeadingState* heading, LRESULT (*paint)(HeadingState* heading))
{
    return PaintUnnested(heading, PrivateOf<HeadingPrivate>(heading).paintNesting, heading->window, paint);
}

static LRESULT OnHeadingNcCreate(RecordLookup& lookup, HWND window)
{
    auto* heading = AllocateRecord<HeadingState, HeadingPrivate>(nullptr);
    if (!heading)
        return FALSE;  // fails the window's creation
    StoreInWindow(window, HeadingHandleWord, LifeOf(heading).block);
    StoreInWindow(window, HeadingAddressWord, heading);
    SetWindowLongA(window, HeadingMarkWord, HeadingMark);
    RememberRecord(lookup, window, heading);
    heading->font = nullptr;
    heading->window = window;  // the messages before WM_CREATE go to the default procedure
    return TRUE;
}

// The record of a heading window; a window whose record is a table's (its
// style was changed to a heading's) has none here.
static HeadingState* LookUpHeading(RecordLookup& lookup, HWND window)
{
    // The remembered window skips the mark test, which is why OnHeadingNcDestroy must also forget
    // it.
    if (window != lookup.window && !HasHeadingRecord(window))
        return nullptr;
    return static_cast<HeadingState*>(LookUpRecord(lookup, window, HeadingAddressWord));
}

LRESULT RunHeadingProc(RecordLookup& lookup, HeadingRoute route, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam)
{
    HeadingState* heading = LookUpHeading(lookup, window);
    // Messages before WM_NCCREATE or after WM_NCDESTROY find no record and get default handling.
    if (!heading)
        return message == WM_NCCREATE ? OnHeadingNcCreate(lookup, window)
                                      : DefWindowProcA(window, message, wParam, lParam);
    // A parent may destroy the heading while it answers a notification; the handler still on the
    // stack then reads the record through RecordDead.
    RunningHandler<HeadingState> running(heading);
    return route(heading, message, wParam, lParam);
}

static LRESULT OnHeadingCreate(HeadingState* heading, HWND window)
{
    bool rowHeading = (GetWindowLongA(window, GWL_STYLE) & TBS_ROWHEADING) != 0;
    heading->window = window;
    heading->table = nullptr;
    heading->font = nullptr;
    heading->frameWidth = 2;
    heading->columnLines = rowHeading ? 0 : 1;
    heading->rowLines = rowHeading ? 1 : 0;
    heading->controlId = GetWindowLongA(window, GWL_ID);
    // Needs window and font set above, since the measurement reads both.
    heading->fontHeight = MeasureHeadingFont(heading).tmHeight;
    heading->look3D = (GetWindowLongA(window, GWL_STYLE) & TBS_3D) ? 1 : 0;
    heading->backColor = GetSysColor(heading->look3D ? COLOR_BTNFACE : COLOR_WINDOW);
    heading->textColor = GetSysColor(heading->look3D ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
    return 0;
}

static LRESULT OnHeadingSetFont(HeadingState* heading, HFONT font)
{
    heading->font = font;
    // Row captions are centred with this height: a 20-pixel row and a 16-pixel font start the text
    // (20 - 16) / 2 = 2 pixels down.
    heading->fontHeight = MeasureHeadingFont(heading).tmHeight;
    return 0;
}

// TBQ_LINK: the table names itself (attach) or lParam is 0 (detach, the
// record address is kept).
static LRESULT OnLink(HeadingState* heading, WPARAM query, const HeadingLink* link)
{
    // Other queries get 0, so a heading asked TBQ_ISTABLE does not pass for a table.
    if (query != TBQ_LINK)
        return 0;
    heading->table = link ? static_cast<TableState*>(link->tableState) : nullptr;
    if (link)
        heading->cellRecord = link->cellRecord;
    // Copied while the table's record can still be read; LinkedTable must not go through that
    // pointer to find the window.
    heading->tableWindow = heading->table ? heading->table->window : nullptr;
    return 0;
}

static LRESULT OnHeadingNcDestroy(HeadingState* heading, RecordLookup& lookup, HWND window)
{
    StoreInWindow(window, HeadingHandleWord, nullptr);
    StoreInWindow(window, HeadingAddressWord, nullptr);
    SetWindowLongA(window, HeadingMarkWord, 0);
    ForgetRecord(lookup, window);
    MarkRecordDead(heading);
    return 0;
}

// A heading follows the format of the table it is attached to.
static bool HeadingIsUnicode(HeadingState* heading)
{
    TableState* table = LinkedTable(heading);
    return table && TableIsUnicode(table);
}

static LRESULT OnHeadingGetCellRecord(HeadingState* heading)
{
    return LRESULT(HeadingIsUnicode(heading) ? PublishedCellRecord(heading->table) : heading->cellRecord);
}

static LRESULT OnHeadingGetObject(HeadingState* heading, WPARAM wParam, LPARAM lParam)
{
    if (!answerObject)
        return DefWindowProcA(heading->window, WM_GETOBJECT, wParam, lParam);
    return answerObject(heading, wParam, lParam);
}

LRESULT CommonHeadingMessage(HeadingState* heading, RecordLookup& lookup, UINT message, WPARAM wParam,
                             LPARAM lParam)
{
    HWND window = heading->window;
    switch (message) {
    case WM_CREATE:           return OnHeadingCreate(heading, window);
    case WM_SETFONT:          return OnHeadingSetFont(heading, HFONT(wParam));
    case WM_GETFONT:          return LRESULT(heading->font);
    case WM_USER:             return OnLink(heading, wParam, reinterpret_cast<const HeadingLink*>(lParam));
    case TBM_GETAVECHARWIDTH: return MeasureHeadingFont(heading).tmAveCharWidth;
    case TBM_GETCELLRECORD:   return OnHeadingGetCellRecord(heading);
    case TBM_GETUNICODEFORMAT: return HeadingIsUnicode(heading);
    case TBM_SETFRAMEWIDTH:   return Store(heading->frameWidth, int(wParam));
    case TBM_SETBKCOLOR:      return Store(heading->backColor, COLORREF(lParam));
    case TBM_SETTEXTCOLOR:    return Store(heading->textColor, COLORREF(lParam));
    case WM_NCDESTROY:        return OnHeadingNcDestroy(heading, lookup, window);
    case WM_GETOBJECT:        return OnHeadingGetObject(heading, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TableState* LinkedTable(HeadingState* heading)
{
    TableState* table = heading->table;
    if (table && ReadFromWindow(heading->tableWindow, StateAddressWord) != table) {
        heading->table = nullptr;
        heading->tableWindow = nullptr;
        return nullptr;
    }
    return heading->cellRecord ? table : nullptr;
}

bool NotifyFromHeading(HeadingState* heading, int code)
{
    TableState* table = LinkedTable(heading);
    if (!table)
        return false;
    heading->cellRecord->code = code;
    SendCommand(table, *heading->cellRecord, code, heading->controlId, heading->window);
    return !RecordDead(heading) && LinkedTable(heading);
}

ButtonReport ButtonReportFor(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:   return {TBN_LBUTTON, 1};
    case WM_LBUTTONUP:     return {TBN_LBUTTON, 0};
    // The second press of a double click comes as this message instead of WM_LBUTTONDOWN, so the
    // parent hears TBN_LBUTTON 1, 0, then TBN_DBLCLK 1 and TBN_LBUTTON 0.
    case WM_LBUTTONDBLCLK: return {TBN_DBLCLK, 1};
    case WM_RBUTTONDOWN:   return {TBN_RBUTTON, 1};
    case WM_RBUTTONUP:     return {TBN_RBUTTON, 0};
    }
    return {0, 0};
}

bool NotifyButton(HeadingState* heading, ButtonReport button, int row, int column)
{
    CellRecord* record = heading->cellRecord;
    record->param1 = ModifierKeys();
    record->param2 = button.pressed;
    record->row = row;
    record->column = column;
    return NotifyFromHeading(heading, button.code);
}

void SelectFromCaption(HeadingState* heading, WPARAM keys, int whole, int index)
{
    TableState* table = LinkedTable(heading);
    // In row-select mode the range is a run of rows: no column is selected.
    if (!table || (whole == TBSR_WHOLECOLUMNS && table->rowSelect))
        return;
    // No answer: the mode is off, or there is no current cell to move.
    TableRange range;
    if (!SendMessageA(table->window, TBM_GETSELECTION, 0, LPARAM(&range)))
        return;
    if (whole == TBSR_WHOLECOLUMNS)
        range.activeColumn = index;
    else
        range.activeRow = index;
    if (!(keys & MK_SHIFT)) {
        range.anchorColumn = range.activeColumn;
        range.anchorRow = range.activeRow;
    }
    range.flags = whole;
    SendMessageA(table->window, TBM_SETSELECTION, 0, LPARAM(&range));
}

void PresetHeadingCell(HeadingState* heading, COLORREF text, COLORREF back)
{
    CellRecord* record = heading->cellRecord;
    record->textColor = text;
    record->backColor = back;
    record->alignment = TA_CENTER;
    // look3D is 0 or 1, and 1 equals TBF_RAISED.
    record->flags = heading->look3D;
}

bool AskForHeadingCell(HeadingState* heading, HDC dc, const RECT& cell)
{
    CellRecord* record = heading->cellRecord;
    // One record serves cell after cell; without these resets the previous cell's bitmap or owner
    // drawing would carry over.
    record->bitmap = nullptr;
    record->ownerDrawn = 0;
    record->hdc = dc;
    record->rect = cell;
    return NotifyFromHeading(heading, TBN_GETCELL);
}

void ApplyAnswerColours(HDC dc, const CellRecord& answer)
{
    SetTextColor(dc, answer.textColor);
    SetBkColor(dc, answer.backColor);
    SetTextAlign(dc, CellTextAlign(answer.alignment));
}

Placement TextPlacement(const CellRecord& answer)
{
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value is compared whole;
    // testing the TA_RIGHT bit alone would take centred text for right-aligned.
    UINT align = CellTextAlign(answer.alignment) & (TA_LEFT | TA_RIGHT | TA_CENTER);
    return align == TA_CENTER ? Placement::Centre : align == TA_RIGHT ? Placement::Right : Placement::Left;
}

int DrawAnswerBitmap(HeadingState* heading, HDC dc, const RECT& cell)
{
    const CellRecord& answer = *heading->cellRecord;
    // DrawRowCaption adds the result to the text area's left edge, so 0 leaves the caption in
    // place.
    if (!answer.bitmap)
        return 0;
    return DrawCellBitmap(dc, answer.bitmap, cell, heading->frameWidth + 2, answer.backColor);
}

void DrawLine(HDC dc, int fromX, int fromY, int toX, int toY)
{
    MoveToEx(dc, fromX, fromY, nullptr);
    // LineTo leaves out its end point: a line from 0 to 50 colours pixels 0 to 49, so callers can
    // pass a rectangle's right edge as it is.
    LineTo(dc, toX, toY);
}
