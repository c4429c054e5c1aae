// Cell decorations: 3D frames (also through TBM_DRAWRAISED and TBM_DRAWSUNKEN),
// check boxes and bitmaps, as the table draws them.
#include <string>

#include "paint_fixture.h"

namespace {

// Light, Shade and Paper must stay distinct, because Art() tells them apart by exact colour; a
// pixel of another colour shows as a question mark.
constexpr COLORREF Light = RGB(255, 255, 0);
constexpr COLORREF Shade = RGB(0, 0, 160);
constexpr COLORREF Paper = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// A small white 32-bit canvas on a memory device context.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height)
    {
        // The bitmap is made for the screen DC, not for dc_: a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with that would lose the colours.
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        FillRect(dc_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted while it is selected, so the DC gets its first bitmap back
        // before either object goes.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // One character per pixel: L light, S shadow, . untouched, ? anything else.
    std::vector<std::string> Art() const
    {
        std::vector<std::string> rows;
        // Rows run from the top down, so a pixel is read back as art[y][x].
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                COLORREF c = GetPixel(dc_, x, y);
                row += c == Light ? 'L' : c == Shade ? 'S' : c == Paper ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Turns the expected picture of a raised frame into that of a sunken one. The argument is a copy,
// so the constant passed in keeps its letters, and each letter is replaced once, so an L that
// became S is not turned back.
std::vector<std::string> Swapped(std::vector<std::string> art)
{
    for (std::string& row : art)
        for (char& c : row)
            c = c == 'L' ? 'S' : c == 'S' ? 'L' : c;
    return art;
}

const std::vector<std::string> Blank(12, std::string(14, '.'));

// One outline covers x 2..11 and y 2..9. Where the colours meet, light owns the top right corner
// and shadow the bottom left one.
const std::vector<std::string> RaisedOne = {
    "..............",
    "..............",
    "..LLLLLLLLLL..",
    "..L........S..",
    "..L........S..",
    "..L........S..",
    "..L........S..",
    "..L........S..",
    "..L........S..",
    "..SSSSSSSSSS..",
    "..............",
    "..............",
};

// The second outline lies one pixel further in, x 3..10 and y 3..8, and shares its corners the
// same way: light at (10, 3), shadow at (3, 8).
const std::vector<std::string> RaisedTwo = {
    "..............",
    "..............",
    "..LLLLLLLLLL..",
    "..LLLLLLLLLS..",
    "..LL......SS..",
    "..LL......SS..",
    "..LL......SS..",
    "..LL......SS..",
    "..LSSSSSSSSS..",
    "..SSSSSSSSSS..",
    "..............",
    "..............",
};

struct FrameCase {
    const char* name;
    int width;
    UINT message;
    std::vector<std::string> art;  // of the rectangle {2, 2, 11, 10}: right drawn, bottom not
};

}  // namespace

class FrameMessage : public PaintTest, public testing::WithParamInterface<FrameCase> {
protected:
    // The table supplies only the colours and the frame width; the drawing lands on the canvas
    // whose DC travels in the message.
    HWND MakeFramer()
    {
        HWND table = MakeTable({.rows = 1, .columns = 1});
        Send(table, TBM_SETLIGHTCOLOR, 0, Light);
        Send(table, TBM_SETSHADOWCOLOR, 0, Shade);
        return table;
    }
};

TEST_P(FrameMessage, DrawsNestedOutlinesWithTheTablesPens)
{
    HWND table = MakeFramer();
    Send(table, TBM_SETFRAMEWIDTH, GetParam().width);
    Canvas canvas(14, 12);
    // Read before the message is sent, so that the last check can tell whether the DC got its own
    // pen back.
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    RECT rect = {2, 2, 11, 10};
    EXPECT_EQ(Send(table, GetParam().message, WPARAM(canvas.dc()), LPARAM(&rect)), 1);
    EXPECT_EQ(canvas.Art(), GetParam().art);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
}

// Widths of 0 and below leave the canvas blank, yet the message must still answer 1.
INSTANTIATE_TEST_SUITE_P(Widths, FrameMessage, testing::Values(
    FrameCase{"RaisedOne", 1, TBM_DRAWRAISED, RaisedOne},
    FrameCase{"RaisedTwo", 2, TBM_DRAWRAISED, RaisedTwo},
    FrameCase{"SunkenTwo", 2, TBM_DRAWSUNKEN, Swapped(RaisedTwo)},
    FrameCase{"Zero", 0, TBM_DRAWRAISED, Blank},
    FrameCase{"Negative", -3, TBM_DRAWSUNKEN, Blank}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameMessage, AFrameWiderThanItsRectangleStaysInside)
{
    HWND table = MakeFramer();
    // The drawn area is 10 by 8 pixels, so four nested outlines already fill it; the other 46 must
    // not spill outside or cross over.
    Send(table, TBM_SETFRAMEWIDTH, 50);
    Canvas canvas(14, 12);
    RECT rect = {2, 2, 11, 10};
    Send(table, TBM_DRAWRAISED, WPARAM(canvas.dc()), LPARAM(&rect));
    std::vector<std::string> art = canvas.Art();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) {
            bool inside = x >= 2 && x <= 11 && y >= 2 && y < 10;
            EXPECT_EQ(art[y][x] != '.', inside) << x << "," << y;
        }
    EXPECT_EQ(Send(table, TBM_DRAWSUNKEN, WPARAM(canvas.dc()), 0), 1);  // no rectangle: nothing to draw
}

// --- Decorations of a cell: cell 1 of row 1 covers x 51..109, y 20..39 ----

namespace {

struct CellAnswer {
    int flags = 0;
    const char* text = "";
    int alignment = 0;
    HBITMAP bitmap = nullptr;
};

CellAnswer decoration;

// Cell (1, 1) gets the plain answer first and then the test's decoration over it, empty text
// included; the other cells stay plain. Reversing the order would let the plain answer overwrite
// the decoration.
void AnswerWithDecoration(CellRecord& record)
{
    PlainAnswer(record);
    if (record.row != 1 || record.column != 1)
        return;
    lstrcpyA(record.text, decoration.text);
    record.flags = decoration.flags;
    record.alignment = decoration.alignment;
    record.bitmap = decoration.bitmap;
}

}  // namespace

class Decoration : public PaintTest {
protected:
    // Paints the grid with the given answer in cell (1, 1). The widths count only when no table
    // exists yet; a test that must send settings first creates the table itself.
    Pixels PaintCell(const CellAnswer& answer, std::vector<int> widths = {50, 60, 70})
    {
        if (!table)
            table = MakeGrid(30, widths);
        // The answer has to be in place before the repaint, which is when it gets drawn.
        decoration = answer;
        host->answerCell = AnswerWithDecoration;
        return FullRepaint(table);
    }
    HWND table = nullptr;
};

namespace {

struct FrameInCellCase {
    const char* name;
    int flags;
    COLORREF topLeft;
    COLORREF bottomRight;
};

}  // namespace

class CellFrame : public Decoration, public testing::WithParamInterface<FrameInCellCase> {};

TEST_P(CellFrame, FramesTheCellInsideItsColumnLine)
{
    table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETFRAMEWIDTH, 1);
    Send(table, TBM_SETLIGHTCOLOR, 0, Light);
    Send(table, TBM_SETSHADOWCOLOR, 0, Shade);
    Pixels pixels = PaintCell({.flags = GetParam().flags});
    // The samples lie in the middle of each edge, away from the corners where the two colours
    // meet.
    EXPECT_EQ(pixels.at(80, 20), GetParam().topLeft);
    EXPECT_EQ(pixels.at(51, 30), GetParam().topLeft);
    EXPECT_EQ(pixels.at(109, 30), GetParam().bottomRight);
    EXPECT_EQ(pixels.at(80, 39), GetParam().bottomRight);
    EXPECT_EQ(pixels.at(80, 30), CellBack[1]);
    // The column is 60 pixels wide: 59 for the cell and the last, x 110, for the line, which the
    // frame must leave alone.
    EXPECT_EQ(pixels.at(110, 30), ColumnInk);
}

// With both flags set the frame is drawn as raised.
INSTANTIATE_TEST_SUITE_P(Flags, CellFrame, testing::Values(
    FrameInCellCase{"Raised", TBF_RAISED, Light, Shade},
    FrameInCellCase{"Sunken", TBF_SUNKEN, Shade, Light},
    FrameInCellCase{"RaisedWins", TBF_RAISED | TBF_SUNKEN, Light, Shade}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct CheckBoxCase {
    const char* name;
    CellAnswer answer;
    bool centred;
    std::vector<bool> checked;  // the boxes from left to right
};

}  // namespace

class CheckBox : public Decoration, public testing::WithParamInterface<CheckBoxCase> {};

TEST_P(CheckBox, DrawsItsOutlineInsideAndTick)
{
    Pixels pixels = PaintCell(GetParam().answer);
    // Integer division throughout. For a font 16 pixels high and a row of 20, the box is 32 / 3 =
    // 10 and the inset 5, so the box starts at x 56, or at 51 + 49 / 2 = 75 when centred.
    int box = 2 * fontHeight / 3;
    int inset = (RowHeight - box) / 2;
    int left = GetParam().centred ? 51 + (59 - box) / 2 : 51 + inset;
    int top = 20 + inset;
    for (bool checked : GetParam().checked) {
        SCOPED_TRACE(left);
        int right = left + box, bottom = top + box;
        // Right and bottom belong to the outline, so it spans box + 1 pixels each way.
        for (POINT corner : {POINT{left, top}, POINT{right, top}, POINT{right, bottom}, POINT{left, bottom}})
            EXPECT_EQ(pixels.at(corner.x, corner.y), Black);
        EXPECT_EQ(pixels.at(left - 1, top + box / 2), CellBack[1]);  // the cell's colour around the box
        EXPECT_EQ(pixels.at(left + 1, top + 1), Back);                // the table's colour inside it
        EXPECT_EQ(pixels.at((left + right) / 2, (top + bottom) / 2), checked ? Black : Back);
        // The next box follows after an inset on both sides: 10 + 2 * 5 = 20 pixels further for
        // the sizes above.
        left += box + 2 * inset;
    }
}

// Centring applies only to a box without text. Both flags together give two boxes, the checked one
// first.
INSTANTIATE_TEST_SUITE_P(Flags, CheckBox, testing::Values(
    CheckBoxCase{"Checked", {.flags = TBF_CHECKED}, false, {true}},
    CheckBoxCase{"Empty", {.flags = TBF_UNCHECKED}, false, {false}},
    CheckBoxCase{"CentredWhenAloneAndCentred", {.flags = TBF_CHECKED, .alignment = TA_CENTER}, true, {true}},
    CheckBoxCase{"AtTheLeftBesideText", {.flags = TBF_UNCHECKED, .text = "Ab", .alignment = TA_CENTER}, false,
                 {false}},
    CheckBoxCase{"CheckedThenEmpty", {.flags = TBF_CHECKED | TBF_UNCHECKED}, false, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

constexpr COLORREF Picture = RGB(0, 128, 128);

// The caller owns the returned bitmap and must delete it.
HBITMAP SolidBitmap(int width, int height)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(Picture);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // A bitmap can be selected into only one DC at a time, so it must leave this one before a
    // table can draw it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

struct BitmapCase {
    const char* name;
    int width;
    int height;
    RECT drawn;  // in cell 1 of row 1, a column of 250 pixels
};

}  // namespace

class CellBitmap : public Decoration, public testing::WithParamInterface<BitmapCase> {};

TEST_P(CellBitmap, DrawsAtOwnSizeOrScaledToTheRow)
{
    HBITMAP bitmap = SolidBitmap(GetParam().width, GetParam().height);
    Pixels pixels = PaintCell({.bitmap = bitmap}, {50, 250});
    const RECT& drawn = GetParam().drawn;
    EXPECT_TRUE(SameRect(BoundsOf(pixels, {0, 0, 400, 200}, Picture), drawn));
    // The bounds alone would accept a picture with holes; the count demands that each pixel inside
    // them is filled.
    EXPECT_EQ(pixels.CountColor(drawn, Picture), (drawn.right - drawn.left) * (drawn.bottom - drawn.top));
    DeleteObject(bitmap);
}

// Too tall pictures shrink by a percentage rounded down: 16 * 100 / 21 = 76, and 76 % of 10 gives
// 7 pixels, x 53..59. The height is then the full 16, not 76 % of 21, which would round down to
// 15.
INSTANTIATE_TEST_SUITE_P(Sizes, CellBitmap, testing::Values(
    // The row leaves 16 pixels inside a margin of 2; up to 4 more are drawn as they are, centred.
    BitmapCase{"Shorter", 10, 13, {53, 23, 63, 36}},
    BitmapCase{"FourTooTall", 10, 20, {53, 20, 63, 40}},
    BitmapCase{"FiveTooTall", 10, 21, {53, 22, 60, 38}},       // 76 % of 10 pixels
    BitmapCase{"WholePercent", 300, 70, {53, 22, 119, 38}}),  // 22 %: 66 pixels, not 68
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Decoration, AnUnreadableBitmapTakesNoRoomFromTheText)
{
    table = MakeGrid(30, {50, 100});
    Pixels withoutBitmap = PaintCell({.text = "Ab"});
    // The second call reuses the table, so the handle is the only difference between the two
    // paints; text shifted by even one pixel would make them unequal.
    Pixels withBadHandle = PaintCell({.text = "Ab", .bitmap = HBITMAP(0x4C4C0)});
    EXPECT_TRUE(withBadHandle == withoutBitmap);
}
