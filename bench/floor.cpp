// The floor: a plain window that draws exactly what the table draws for the
// scene, with one opaque, clipped ExtTextOutA per visible cell, one line per
// column edge and per row, and one fill for the area right of the columns.
// A one-row move shifts the picture with one scroll call and draws what the
// move uncovered or changed; its scroll bar has ThumbPositions positions and
// is set only when the thumb moves.
#include "scene.h"
#include "variants.h"

namespace {

constexpr int ColumnsRight = ColumnCount * ColumnWidth;  // the last column line
constexpr int MaxTopRow = RowCount - VisibleRows;

// Keeps only the top row, the current row and the thumb; texts are fetched again for each drawing.
// The steps draw straight to the window's DC, without waiting for a WM_PAINT.
class FloorVariant : public Variant {
public:
    FloorVariant(HWND frame, bool slow);
    const char* Name() const override { return slow_ ? "floor (slow parent)" : "floor"; }
    void SetView(int topRow, int currentRow) override;
    void LineDown() override;
    void KeyDown() override;

    void OnPaint();

private:
    void DrawSlots(HDC dc, int first, int last);  // inclusive
    void ShiftUp(HDC dc);
    void UpdateThumb();

    int topRow_ = 0;
    int currentRow_ = 0;
    int thumb_ = 0;
    bool slow_;
};

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until the constructor has stored the object, so messages sent during CreateWindowExA go
    // to the default procedure.
    auto* floor = reinterpret_cast<FloorVariant*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT && floor) {
        floor->OnPaint();
        return 0;
    }
    // Claims the background is erased: DrawSlots covers the whole width itself, and an erase would
    // add a fill that is not part of the floor.
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

FloorVariant::FloorVariant(HWND frame, bool slow) : slow_(slow)
{
    WNDCLASSA floorClass = {};
    floorClass.lpfnWndProc = FloorProc;
    floorClass.hInstance = GetModuleHandleA(nullptr);
    floorClass.lpszClassName = "TQ3220BenchFloor";
    RegisterClassA(&floorClass);  // fails harmlessly for the second floor
    // The scroll bar's width is added so that the client area is left exactly ClientWidth wide.
    window_ = CreateWindowExA(0, floorClass.lpszClassName, "", WS_CHILD | WS_VSCROLL, 0, 0,
                              ClientWidth + GetSystemMetrics(SM_CXVSCROLL), ClientHeight, frame, nullptr,
                              floorClass.hInstance, nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, LONG_PTR(this));
    SetScrollRange(window_, SB_VERT, 0, ThumbPositions - 1, FALSE);
    SetScrollPos(window_, SB_VERT, 0, FALSE);
}

void FloorVariant::DrawSlots(HDC dc, int first, int last)
{
    const Look& look = SceneLook();
    HGDIOBJ oldFont = SelectObject(dc, look.font);
    // These two mirror the colours set in the DC, so that a colour call is made only when a cell
    // needs another one.
    COLORREF text = look.text, back = look.back;
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    char buffer[64];
    for (int slot = first; slot <= last; ++slot) {
        int row = topRow_ + slot, top = slot * RowHeight;
        // Centres the text: a font 4 pixels lower than the row starts 2 pixels below its top.
        int textY = top + (RowHeight - look.fontHeight) / 2;
        for (int column = 0; column < ColumnCount; ++column) {
            bool current = row == currentRow_ && column == 0;
            COLORREF wantText = current ? look.highlightText : look.text;
            COLORREF wantBack = current ? look.highlight : look.back;
            if (wantText != text)
                SetTextColor(dc, text = wantText);
            if (wantBack != back)
                SetBkColor(dc, back = wantBack);
            // The right and bottom edges are exclusive, so the cell stops before its column line
            // and its row line. Every column but the first starts one pixel later, past the line
            // of the column to its left.
            RECT cell = {column == 0 ? 0 : column * ColumnWidth + 1, top, (column + 1) * ColumnWidth,
                         top + RowHeight - 1};
            // Paid for every cell drawn, as the table pays its slow parent for each answer.
            if (slow_)
                SpendSlowAnswer();
            int length = CellText(row, column, buffer);
            ExtTextOutA(dc, cell.left + TextMargin, textY, ETO_OPAQUE | ETO_CLIPPED, &cell, buffer, UINT(length),
                        nullptr);
            ++requests;
        }
    }
    // The filler below is painted in the DC's background colour, which is still the highlight if
    // the last cell drawn was the current one.
    if (back != look.back)
        SetBkColor(dc, look.back);

    int top = first * RowHeight, bottom = (last + 1) * RowHeight;
    HGDIOBJ oldPen = SelectObject(dc, look.linePen);
    for (int x = ColumnWidth; x <= ColumnsRight; x += ColumnWidth) {
        MoveToEx(dc, x, top, nullptr);
        LineTo(dc, x, bottom);
    }
    for (int y = top + RowHeight - 1; y < bottom; y += RowHeight) {
        MoveToEx(dc, 0, y, nullptr);
        // LineTo leaves out its end point; the + 1 makes the row line include the last column
        // line's pixel.
        LineTo(dc, ColumnsRight + 1, y);
    }
    SelectObject(dc, oldPen);
    RECT filler = {ColumnsRight + 1, top, ClientWidth, bottom};
    // An empty text with ETO_OPAQUE fills the rectangle, without needing a brush.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &filler, "", 0, nullptr);
    SelectObject(dc, oldFont);
}

void FloorVariant::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    DrawSlots(dc, 0, VisibleRows - 1);
    EndPaint(window_, &paint);
}

void FloorVariant::UpdateThumb()
{
    int thumb = ThumbForTopRow(topRow_, MaxTopRow);
    if (thumb != thumb_)
        SetScrollPos(window_, SB_VERT, thumb_ = thumb, TRUE);
}

void FloorVariant::SetView(int topRow, int currentRow)
{
    topRow_ = topRow;
    currentRow_ = currentRow;
    UpdateThumb();
    Repaint();
}

void FloorVariant::ShiftUp(HDC dc)
{
    RECT client = {0, 0, ClientWidth, ClientHeight};
    // Moves the pixels only. The bottom slot keeps its old content until the caller draws it,
    // which must come after topRow_ has grown, since DrawSlots derives the row from it.
    ScrollDC(dc, 0, -RowHeight, &client, &client, nullptr, nullptr);
    ++topRow_;
    UpdateThumb();
}

void FloorVariant::LineDown()
{
    if (topRow_ >= MaxTopRow)
        return;
    HDC dc = GetDC(window_);
    ShiftUp(dc);
    DrawSlots(dc, VisibleRows - 1, VisibleRows - 1);
    ReleaseDC(window_, dc);
}

void FloorVariant::KeyDown()
{
    if (currentRow_ >= RowCount - 1)
        return;
    HDC dc = GetDC(window_);
    int slot = currentRow_ - topRow_;
    ++currentRow_;
    // Expects the current row to be in view. The old row loses its highlight and the next one
    // gains it, so two neighbouring slots are enough.
    if (slot + 1 < VisibleRows) {
        DrawSlots(dc, slot, slot + 1);
    } else {
        ShiftUp(dc);
        // After the shift the old current row stands one slot higher: with 10 visible rows it
        // moves from slot 9 to 8, and the new one takes 9.
        DrawSlots(dc, VisibleRows - 2, VisibleRows - 1);
    }
    ReleaseDC(window_, dc);
}

}  // namespace

Variant* CreateFloorVariant(HWND frame, bool slow)
{
    // The caller owns the object; main deletes what it keeps in variants.
    return new FloorVariant(frame, slow);
}
