// Painting the table: cell and grid layout, highlight and focus frame, text,
// the full and the incremental repaint, also of a table that shows part of a
// row below its whole rows, TBN_PASTEND, redraw off, TBM_REDRAWROW and
// TBM_REDRAWCELL, and a parent that answers with nonsense.
#include <string>
#include <tuple>

#include "heading_fixture.h"
#include "input.h"
#include "solid_bitmap.h"

using Painting = PaintTest;

namespace {

// Asked from the system at run time, since the highlight colour depends on the user's settings.
const COLORREF Highlight = GetSysColor(COLOR_HIGHLIGHT);

// The run lengths of a case must add up to the client width of 400, for RunsAlongRow covers the
// whole pixel row.
struct LayoutCase {
    const char* name;
    int columnLines;
    Runs runs;  // along a pixel row of row 0, for columns of 50, 60 and 70
};

}  // namespace

class ColumnLayout : public PaintTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(ColumnLayout, CellsAndLinesAlongARow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETCOLLINES, GetParam().columnLines);
    // Whatever the screen showed before, the repaint covers every pixel.
    HDC dc = GetDC(table);
    RECT client;
    GetClientRect(table, &client);
    FillRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(table, dc);
    EXPECT_EQ(RunsAlongRow(FullRepaint(table), 10), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Lines, ColumnLayout, testing::Values(
    // Each line sits on its column's right edge: x = 50, 110, 180.
    LayoutCase{"OneLine", 1, {{CellBack[0], 50}, {ColumnInk, 1}, {CellBack[1], 59}, {ColumnInk, 1},
                              {CellBack[2], 69}, {ColumnInk, 1}, {Back, 219}}},
    // Columns three pixels apart: the two pixels right of each line show the table's background.
    LayoutCase{"WideLines", 3, {{CellBack[0], 50}, {ColumnInk, 1}, {Back, 2}, {CellBack[1], 57}, {ColumnInk, 1},
                                {Back, 2}, {CellBack[2], 67}, {ColumnInk, 1}, {Back, 219}}},
    // No lines: the first column is one pixel wider, the others exactly as wide.
    LayoutCase{"NoLines", 0, {{CellBack[0], 51}, {CellBack[1], 60}, {CellBack[2], 70}, {Back, 219}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, RowLinesTakeTheLastPixelRowOfEachRow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETROWLINES, 1);
    Pixels pixels = FullRepaint(table);
    Runs cellColumn, lineColumn;
    // Ten slots of 19 + 1 pixels make up the client height of 200. At x = 10 the probe runs
    // through cell 0, at x = 50 through its column line.
    for (int row = 0; row < 10; ++row) {
        cellColumn.insert(cellColumn.end(), {{CellBack[0], RowHeight - 1}, {RowInk, 1}});
        lineColumn.insert(lineColumn.end(), {{ColumnInk, RowHeight - 1}, {RowInk, 1}});
    }
    EXPECT_EQ(RunsDownColumn(pixels, 10), cellColumn);
    EXPECT_EQ(RunsDownColumn(pixels, 50), lineColumn);
    // The row line runs under the cells and their column lines; the filler covers its pixel row.
    EXPECT_EQ(RunsAlongRow(pixels, RowHeight - 1), (Runs{{RowInk, 181}, {Back, 219}}));
}

namespace {

// Rectangles exclude their right and bottom edges. Row 2 covers y 40 to 59, and cell 1 covers x 51
// to 109 because the column line at 50 is not part of it.
struct SelectionCase {
    const char* name;
    int rowSelect;
    RECT highlighted;           // in row 2 of columns 50, 60, 70, current column 1
    RECT frame;                 // the focus frame around it
    std::vector<int> selected;  // param1 of the three cells of row 2
};

}  // namespace

class Selection : public PaintTest, public testing::WithParamInterface<SelectionCase> {
protected:
    HWND MakeSelection()
    {
        HWND table = MakeGrid(30, {50, 60, 70});
        // PlainAnswer would overwrite backColor and hide the highlight. This answer only empties
        // the text and keeps the colours the table put in the record.
        host->answerCell = [](CellRecord& record) { record.text[0] = 0; };
        Send(table, TBM_SETROWSELECT, GetParam().rowSelect);
        Send(table, TBM_SETHIGHLIGHT, 1);
        Send(table, TBM_SETCURROW, 0, 2);
        if (!GetParam().rowSelect)
            Send(table, TBM_SETCURCOL, 1);  // in row-select mode this would scroll the columns
        return table;
    }
};

// The highlight is counted over the whole client and again inside the expected area; equal counts
// mean that none lies outside. In row mode that is 181 * 20 - 60 = 3560 pixels, in cell mode 59 *
// 20 = 1180.
TEST_P(Selection, HighlightsTheCurrentCellOrRow)
{
    HWND table = MakeSelection();
    // MakeSelection may already have caused cell requests, so the log is cleared to hold those of
    // one repaint only.
    ClearLog();
    Pixels pixels = FullRepaint(table);
    const RECT& area = GetParam().highlighted;
    int lines = GetParam().rowSelect ? 3 * RowHeight : 0;  // column lines cross a highlighted row
    EXPECT_EQ(pixels.CountColor({0, 0, 400, 200}, Highlight),
              (area.right - area.left) * (area.bottom - area.top) - lines);
    EXPECT_EQ(pixels.CountColor(area, Highlight) + lines, (area.right - area.left) * (area.bottom - area.top));

    std::vector<int> selected;
    for (const Notification& n : Sent(TBN_GETCELL)) {
        if (n.record.row == 2) {
            // Gathered in the order of the requests, so the comparison below also fixes the
            // left-to-right order of the cells.
            selected.push_back(n.record.param1);
            bool lit = n.record.param1 == 1;
            // The answer leaves the colours alone, so the logged record shows what the table
            // itself offered.
            EXPECT_EQ(n.record.backColor, lit ? Highlight : Back);
            EXPECT_EQ(n.record.textColor, lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Ink);
        } else {
            EXPECT_EQ(n.record.param1, 0);
        }
    }
    EXPECT_EQ(selected, GetParam().selected);
}

TEST_P(Selection, FocusFrameIsInvertedWhileFocusedAndRemovedAtFocusLoss)
{
    HWND table = MakeSelection();
    Pixels unfocused = FullRepaint(table);
    SetFocus(table);
    Pixels focused = Shot(table);
    const RECT& frame = GetParam().frame;
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.at(x, y) == unfocused.at(x, y))
                continue;
            ++changed;
            bool inside = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
            bool onEdge = x == frame.left || x == frame.right - 1 || y == frame.top || y == frame.bottom - 1;
            EXPECT_TRUE(inside && onEdge) << "changed pixel off the frame at " << x << "," << y;
        }
    // A dotted outline: every other pixel of the edge.
    EXPECT_GE(changed, (frame.right - frame.left + frame.bottom - frame.top) / 2);

    SetFocus(host->window());
    EXPECT_TRUE(Shot(table) == unfocused);
}

INSTANTIATE_TEST_SUITE_P(Modes, Selection, testing::Values(
    SelectionCase{"Cell", 0, {51, 40, 110, 60}, {51, 40, 110, 60}, {0, 1, 0}},
    // The cells are lit up to the last column line; the area right of it keeps the
    // table's background, but the frame spans the whole client width.
    SelectionCase{"Row", 1, {0, 40, 181, 60}, {0, 40, 400, 60}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct FocusLossCase {
    const char* name;
    int top, row;  // the view and the current row, in a table of 30 rows and 10 slots
    int scroll;    // the scroll bar's request between gaining and losing the focus
};

}  // namespace

class FocusLoss : public PaintTest, public testing::WithParamInterface<FocusLossCase> {};

// Wherever the frame went with the view, losing the focus leaves the picture
// a repaint without focus draws.
TEST_P(FocusLoss, LeavesNoFrameBehind)
{
    const FocusLossCase& c = GetParam();
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETTOPROW, 0, c.top);
    Send(table, TBM_SETCURROW, 0, c.row);
    Send(table, TBM_SETCURCOL, 1);
    SetFocus(table);
    Shot(table);
    Send(table, WM_VSCROLL, c.scroll);
    Pump();
    SetFocus(host->window());
    Pixels shown = Shot(table);
    EXPECT_TRUE(shown == FullRepaint(table));
}

INSTANTIATE_TEST_SUITE_P(Scrolls, FocusLoss, testing::Values(
    FocusLossCase{"FrameMovedUpByOneRow", 0, 2, SB_LINEDOWN},
    FocusLossCase{"FrameMovedDownByOneRow", 5, 7, SB_LINEUP},
    FocusLossCase{"FrameScrolledAway", 0, 2, SB_PAGEDOWN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, LongTextIsClippedAtTheCellEdge)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    // The record only points at this text, so it must outlive every paint; being static, it is
    // also reachable from a lambda that captures nothing.
    static const std::string longText(3000, 'W');  // far longer than the record's own buffer
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.column == 0)
            record.text = const_cast<char*>(longText.c_str());
    };
    Pixels pixels = FullRepaint(table);
    EXPECT_GT(pixels.CountColor({0, 0, 50, 200}, Ink), 0);
    EXPECT_EQ(pixels.CountColor({50, 0, 400, 200}, Ink), 0);
    // The line right of the clipped text must be unbroken over all 200 pixels, with no ink on it.
    EXPECT_EQ(RunsDownColumn(pixels, 50), (Runs{{ColumnInk, 200}}));
}

namespace {

// Cell 1 covers x 51 to 109. Left-aligned and centred text have the strip at 106 to 109,
// right-aligned text at 51 to 54.
struct MarginCase {
    const char* name;
    int alignment;
    RECT strip;  // the margin of cell 1 at the far side of the text, textMargin 4
};

}  // namespace

class ClearedMargin : public PaintTest, public testing::WithParamInterface<MarginCase> {};

TEST_P(ClearedMargin, BlanksTheMarginAtTheFarSideOfTheText)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETTEXTMARGIN, 4);
    static int alignment;
    // Assigned on its own line because a static's initialiser runs only once and would keep the
    // alignment of the first case.
    alignment = GetParam().alignment;
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        lstrcpyA(record.text, "WWWWWWWWWWWWWWWWWWWWWWWW");
        record.alignment = alignment;
    };
    const RECT& strip = GetParam().strip;
    // Without ink in the strip beforehand, the check after TBM_SETCLEARMARGIN would pass even if
    // nothing were cleared.
    ASSERT_GT(FullRepaint(table).CountColor(strip, Ink), 0);  // the text runs over the strip
    Send(table, TBM_SETCLEARMARGIN, 1);
    Pixels pixels = FullRepaint(table);
    // All 4 * 200 = 800 pixels of the strip must have the cell's background, while ink remains
    // elsewhere in the cell.
    EXPECT_EQ(pixels.CountColor(strip, CellBack[1]), (strip.right - strip.left) * (strip.bottom - strip.top));
    EXPECT_GT(pixels.CountColor({51, 0, 110, 200}, Ink), 0);
}

INSTANTIATE_TEST_SUITE_P(Alignments, ClearedMargin, testing::Values(
    MarginCase{"Left", TA_LEFT, {106, 0, 110, 200}},
    MarginCase{"Centred", TA_CENTER, {106, 0, 110, 200}},
    MarginCase{"Right", TA_RIGHT, {51, 0, 55, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, MultiLineTextStartsAtTheTopAndBreaksLines)
{
    HWND table = MakeGrid(30, {150, 60});
    // Three text heights for two lines leave one height spare. Vertically centred text would start
    // half a height down, which the limit on ink.top rules out.
    Send(table, TBM_SETROWHEIGHT, 3 * fontHeight);
    Send(table, TBM_SETMULTILINE, 1);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        lstrcpyA(record.text, record.column == 0 ? "Hq\nHq" : "");
    };
    Pixels pixels = FullRepaint(table);
    RECT ink = BoundsOf(pixels, {0, 0, 150, 3 * fontHeight}, Ink);
    EXPECT_LT(ink.top, fontHeight / 2);
    // Ink below one and a half heights proves a second line. It also catches a cell without ink,
    // for which BoundsOf returns zeros that would pass the other limits.
    EXPECT_GT(ink.bottom, fontHeight + fontHeight / 2);
    EXPECT_LE(ink.bottom, 2 * fontHeight);
    EXPECT_LT(ink.left, 3);  // no margin is added
}

// The last column is widened to the client width less the 100 pixels of the other columns and one
// more: 400 - 101 = 299. The new width replaces the stored one, so it can grow but does not shrink
// back.
TEST_F(Painting, FillLastColumnGrowsItsStoredWidthAndKeepsIt)
{
    HWND table = MakeGrid(30, {50, 50, 50});
    Send(table, TBM_SETFILLLAST, 1);
    Pixels pixels = FullRepaint(table);
    EXPECT_EQ(RunsAlongRow(pixels, 10), (Runs{{CellBack[0], 50}, {ColumnInk, 1}, {CellBack[1], 49},
                                              {ColumnInk, 1}, {CellBack[2], 299}}));
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 299);

    // At 300 pixels the formula would give 199, but the stored 299 stays; at 500 it grows to 500 -
    // 101 = 399.
    SetWindowPos(table, nullptr, 0, 0, 300, 10 * RowHeight, SWP_NOMOVE | SWP_NOZORDER);
    FullRepaint(table);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 299);
    SetWindowPos(table, nullptr, 0, 0, 500, 10 * RowHeight, SWP_NOMOVE | SWP_NOZORDER);
    FullRepaint(table);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 399);
}

// Column 1 ends at 130 instead of 110, so its cell fills 51 to 129, 79 pixels. Column 2 keeps its
// width but moves 20 to the right, and the filler shrinks from 219 to 199.
TEST_F(Painting, OwnerDrawnCellsGetOnlyTheirGridLinesAndAMovedRectShiftsTheRow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.column == 0)
            record.ownerDrawn = 1;  // and draws nothing
        if (record.column == 1)
            record.rect.right += 20;
    };
    // The client is first filled with a colour the table does not use. FullRepaint invalidates
    // without erasing, so the colour survives wherever the table draws nothing.
    HDC dc = GetDC(table);
    HBRUSH paper = CreateSolidBrush(RGB(1, 2, 3));
    RECT client = {0, 0, 400, 200};
    FillRect(dc, &client, paper);
    DeleteObject(paper);
    ReleaseDC(table, dc);
    Pixels pixels = FullRepaint(table);
    EXPECT_EQ(RunsAlongRow(pixels, 10), (Runs{{RGB(1, 2, 3), 50}, {ColumnInk, 1}, {CellBack[1], 79},
                                              {ColumnInk, 1}, {CellBack[2], 69}, {ColumnInk, 1}, {Back, 199}}));
}

// --- Full and incremental repaint ---------------------------------------

namespace {

struct ShiftCase {
    const char* name;
    int rows;
    int top;
    void (*change)(HWND table);
    std::map<int, int> asked;  // row -> cells asked for, three columns
};

// The old current row 1 must be redrawn plain and the new row 4 highlighted, hence these two rows
// in the case table.
void MoveCurrentRowTo4(HWND table)
{
    SendMessageA(table, TBM_SETCURROW, 0, 4);
}

// Changing topRow directly invalidates nothing, so the table has to find the shift by comparing
// its state with what it last painted. TBQ_GETSTATE returns a pointer to the live state, not a
// copy.
void ScrollDownOneRow(HWND table)
{
    ++reinterpret_cast<TableState*>(SendMessageA(table, WM_USER, TBQ_GETSTATE, 0))->topRow;
    SendMessageA(table, WM_PAINT, 0, 0);
}

void ScrollUpOneRow(HWND table)
{
    --reinterpret_cast<TableState*>(SendMessageA(table, WM_USER, TBQ_GETSTATE, 0))->topRow;
    SendMessageA(table, WM_PAINT, 0, 0);
}

std::map<int, int> ThreeCellsOf(std::vector<int> rows)
{
    std::map<int, int> asked;
    for (int row : rows)
        asked[row] = 3;
    return asked;
}

}  // namespace

class Incremental : public PaintTest, public testing::WithParamInterface<ShiftCase> {};

// The full repaint before ClearLog sets the starting picture. After the change, the cells asked
// for show how much was redrawn, and the comparison shows that the pixels moved instead are right.
TEST_P(Incremental, AsksForTheChangedRowsAndShowsWhatAFullRepaintShows)
{
    const ShiftCase& c = GetParam();
    HWND table = MakeGrid(c.rows, {50, 60, 70});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        // Each cell names its row and column, so a row shifted to the wrong slot changes the
        // picture; with plain colours alone all rows would look the same.
        wsprintfA(record.text, "R%dC%d", record.row, record.column);
    };
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, 1);
    Send(table, TBM_SETTOPROW, 0, c.top);
    FullRepaint(table);
    ClearLog();

    c.change(table);
    EXPECT_EQ(CellsAskedPerRow(), c.asked);
    // The picture must be kept before FullRepaint runs, since that draws over the result of the
    // incremental paint.
    Pixels shifted(table);
    EXPECT_TRUE(shifted == FullRepaint(table));
}

// Ten slots show rows 0 to 9. Scrolling down brings in row 10, and the former last row 9 is asked
// for again; scrolling up from 5 brings in row 4 and repeats row 5. With 11 rows the view 1 to 10
// is still full, with 10 rows the last slot is empty.
INSTANTIATE_TEST_SUITE_P(Moves, Incremental, testing::Values(
    ShiftCase{"CurrentRowWithinTheView", 30, 0, MoveCurrentRowTo4, ThreeCellsOf({1, 4})},
    ShiftCase{"ScrollDown", 30, 0, ScrollDownOneRow, ThreeCellsOf({9, 10})},
    ShiftCase{"ScrollUp", 30, 5, ScrollUpOneRow, ThreeCellsOf({4, 5})},
    ShiftCase{"ScrollDownToTheLastPage", 11, 0, ScrollDownOneRow, ThreeCellsOf({9, 10})},
    // Scrolling past the last row would leave it shown twice: the whole view is repainted.
    ShiftCase{"ScrollDownPastTheLastRow", 10, 0, ScrollDownOneRow, ThreeCellsOf({1, 2, 3, 4, 5, 6, 7, 8, 9})}),
    [](const auto& info) { return std::string(info.param.name); });

// Two such rows are more than an int holds: a one-row scroll still paints the
// row that comes into view.
TEST_F(Painting, ScrollingRowsTallerThanHalfTheRangeByOneRowPaintsTheNewRow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        record.backColor = CellBack[record.row % 4];
    };
    Send(table, TBM_SETROWHEIGHT, 0x50000000);
    // Sized without snapping to whole rows, it shows a part of one.
    SetWindowPos(table, nullptr, 0, 0, 400, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(table, &client);
    ASSERT_GT(client.bottom, 0);
    FullRepaint(table);
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    ASSERT_EQ(Send(table, TBM_GETTOPROW), 1);
    Pixels shown(table);
    EXPECT_GT(shown.CountColor(client, CellBack[1]), 0);
    EXPECT_TRUE(shown == FullRepaint(table));
}

// Three such rows below the top one, a row's slot ends beyond what a
// coordinate holds: repainting the current row there leaves the view alone.
TEST_F(Painting, ACurrentRowWhoseSlotEndsBeyondTheCoordinateRangeIsNotDrawnIntoTheView)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.row == 3 && record.column == 0)
            record.rect.right -= 10;  // its column line at x = 40, where row 0 has none
    };
    Send(table, TBM_SETROWHEIGHT, 0x28000000);
    SetWindowPos(table, nullptr, 0, 0, 400, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Send(table, TBM_SETCURROW, 0, 3);
    Send(table, TBM_SETTOPROW, 0, 0);
    ASSERT_EQ(Send(table, TBM_GETCURROW), 3);
    Pixels before = FullRepaint(table);
    Send(table, WM_PAINT);  // nothing waits: the current row is repainted in its slot
    EXPECT_TRUE(Pixels(table) == before);
}

// What waits to be painted decides between a full and a partial repaint: a
// part of the table waiting is painted with all of the table, a paint the
// table asks of itself with nothing waiting repaints the changed rows, and
// other windows waiting make no difference.
struct WaitingCase {
    const char* name;
    void (*act)(HWND table, HWND other);
    std::vector<int> rowsAsked;
    bool newTexts;  // the parent's texts change first: a full repaint shows them everywhere
};

class Waiting : public PaintTest, public testing::WithParamInterface<WaitingCase> {};

TEST_P(Waiting, DecidesWhatIsRepaintedAndTheScreenShowsAFullRepaint)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    HWND other = CreateTestChild("WaitingToo", DefWindowProcA, host->window(), WS_VISIBLE, {0, 300, 20, 320});
    UpdateWindow(other);
    static int edition;
    edition = 1;
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        wsprintfA(record.text, "R%dC%d%s", record.row, record.column, edition > 1 ? " new" : "");
    };
    Send(table, TBM_SETHIGHLIGHT, 1);
    FullRepaint(table);
    ClearLog();
    if (GetParam().newTexts)
        ++edition;
    GetParam().act(table, other);
    UpdateWindow(table);
    EXPECT_EQ(CellsAskedPerRow(), ThreeCellsOf(GetParam().rowsAsked));
    Pixels shown(table);
    EXPECT_TRUE(shown == FullRepaint(table));
    DestroyWindow(other);
}

const RECT PartOfTheTable = {40, 60, 100, 80};

INSTANTIATE_TEST_SUITE_P(Paints, Waiting, testing::Values(
    WaitingCase{"NothingMovedNothingWaits", [](HWND table, HWND) { SendMessageA(table, WM_PAINT, 0, 0); }, {0}, false},
    WaitingCase{"NothingMovedAPartWaits",
                [](HWND table, HWND) { InvalidateRect(table, &PartOfTheTable, FALSE); },
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
    WaitingCase{"MovedWhileAPartWaits", [](HWND table, HWND) {
        InvalidateRect(table, &PartOfTheTable, FALSE);
        SendMessageA(table, TBM_SETCURROW, 0, 4);
    }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
    WaitingCase{"MovedWhileAnotherWindowWaits", [](HWND table, HWND other) {
        InvalidateRect(other, nullptr, FALSE);
        SendMessageA(table, TBM_SETCURROW, 0, 4);
    }, {0, 4}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, ScrollingByMoreThanOneRowWithoutInvalidationRepaintsEverything)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    // The view moves from rows 0 to 9 to rows 3 to 12, and all ten are asked for although seven
    // were already on screen.
    State(table)->topRow += 3;
    Send(table, WM_PAINT);
    EXPECT_EQ(CellsAskedPerRow(), ThreeCellsOf({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Rows 95 to 99 fill five slots, and each of the five empty ones sends its own TBN_PASTEND with
// the row count in param2. The lower half, y 100 to 199, stays background.
TEST_F(Painting, EverySlotPastTheLastRowAsksThePastEnd)
{
    HWND table = MakeGrid(100, {50, 60, 70});
    Send(table, TBM_SETTOPROW, 0, 95);
    ClearLog();
    Pixels pixels = FullRepaint(table);
    ASSERT_EQ(Count(TBN_PASTEND), 5);
    for (const Notification& n : Sent(TBN_PASTEND)) {
        EXPECT_EQ(n.record.param1, 1);
        EXPECT_EQ(n.record.param2, 100);
    }
    EXPECT_EQ(CellsAskedPerRow(), ThreeCellsOf({95, 96, 97, 98, 99}));
    EXPECT_EQ(pixels.CountColor({0, 100, 400, 200}, Back), 400 * 100);
}

// The handler adds a row while the table is painting, so the row count must be read again after
// each notification. Every empty slot thus reports one row more than the last, 100 to 104, and is
// then painted with the row just added.
TEST_F(Painting, RowsAddedDuringThePastEndArePaintedInTheSamePass)
{
    HWND table = MakeGrid(100, {50, 60, 70});
    Send(table, TBM_SETTOPROW, 0, 95);
    host->onNotify = [](CellRecord&, int code, HWND from) {
        if (code == TBN_PASTEND)
            SendMessageA(from, TBM_ADDROWS, 0, 1);
    };
    ClearLog();
    Pixels pixels = FullRepaint(table);
    std::vector<int> counts;
    for (const Notification& n : Sent(TBN_PASTEND))
        counts.push_back(n.record.param2);
    EXPECT_EQ(counts, (std::vector<int>{100, 101, 102, 103, 104}));
    EXPECT_EQ(CellsAskedPerRow(), ThreeCellsOf({95, 96, 97, 98, 99, 100, 101, 102, 103, 104}));
    // One unbroken run means that no slot was left as background.
    EXPECT_EQ(RunsDownColumn(pixels, 10), (Runs{{CellBack[0], 200}}));
}

namespace {

struct LateRowsCase {
    const char* name;
    int report;  // the TBN_PASTEND, of the five, that adds the rows
    int added;
    std::vector<int> counts;  // param2 of the five reports
    std::vector<int> painted;
};

}  // namespace

class LateRows : public PaintTest, public testing::WithParamInterface<LateRowsCase> {};

TEST_P(LateRows, FillTheSlotsWhoseReportsAddedNone)
{
    HWND table = MakeGrid(100, {50, 60, 70});
    Send(table, TBM_SETTOPROW, 0, 95);
    int reports = 0;
    host->onNotify = [&reports](CellRecord&, int code, HWND from) {
        if (code == TBN_PASTEND && ++reports == GetParam().report)
            SendMessageA(from, TBM_ADDROWS, 0, GetParam().added);
    };
    ClearLog();
    Pixels pixels = FullRepaint(table);
    std::vector<int> counts;
    for (const Notification& n : Sent(TBN_PASTEND))
        counts.push_back(n.record.param2);
    EXPECT_EQ(counts, GetParam().counts);
    EXPECT_EQ(CellsAskedPerRow(), ThreeCellsOf(GetParam().painted));
    int rows = int(GetParam().painted.size());
    EXPECT_EQ(RunsDownColumn(pixels, 10), (Runs{{CellBack[0], rows * RowHeight}, {Back, (10 - rows) * RowHeight}}));
}

INSTANTIATE_TEST_SUITE_P(Reports, LateRows, testing::Values(
    // Rows 100 and 101 were declined in slots 5 and 6; they come with row 102 at slot 7.
    LateRowsCase{"ReachingTheirSlot", 3, 3, {100, 100, 100, 103, 103}, {95, 96, 97, 98, 99, 100, 101, 102}},
    // Added at the last slot, they fill slots 5 and 6 only.
    LateRowsCase{"AtTheLastSlot", 5, 2, {100, 100, 100, 100, 100}, {95, 96, 97, 98, 99, 100, 101}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddedInScrollCase {
    const char* name;
    int added;  // rows the parent adds when the scroll reports the end
    int top;    // where the view lands
};

class RowsAddedInAScrollReport : public PaintTest, public testing::WithParamInterface<AddedInScrollCase> {};

// Rows 95..99 of 100 show, five empty slots below: a line down asks for more,
// and the parent adds rows into those slots, whether the view then moves up,
// stays or moves down by one row.
TEST_P(RowsAddedInAScrollReport, ArePaintedInTheSlotsThatShowedNone)
{
    HWND table = MakeGrid(100, {50, 60, 70});
    Send(table, TBM_SETTOPROW, 0, 95);
    FullRepaint(table);
    host->onNotify = [](CellRecord&, int code, HWND from) {
        if (code == TBN_PASTEND)
            SendMessageA(from, TBM_ADDROWS, 0, GetParam().added);
    };
    Send(table, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    host->onNotify = nullptr;
    ASSERT_EQ(Send(table, TBM_GETTOPROW), GetParam().top);
    Pixels shown = Shot(table);
    EXPECT_EQ(RunsDownColumn(shown, 10), (Runs{{CellBack[0], 10 * RowHeight}}));
    EXPECT_TRUE(shown == FullRepaint(table));
}

INSTANTIATE_TEST_SUITE_P(Views, RowsAddedInAScrollReport, testing::Values(
    AddedInScrollCase{"ViewUpOneRow", 4, 94},
    AddedInScrollCase{"ViewStays", 5, 95},
    AddedInScrollCase{"ViewDownOneRow", 6, 96}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ViewMoveCase {
    const char* name;
    int rows, top;
    int code, row;  // the report, or the request for column 1 of the row, that the parent answers
    void (*move)(HWND table);
};

void TopRowTo6(HWND table) { SendMessageA(table, TBM_SETTOPROW, 0, 6); }  // paints at once
void TopRowTo7(HWND table) { SendMessageA(table, TBM_SETTOPROW, 0, 7); }
void CurrentRowTo4(HWND table) { SendMessageA(table, TBM_SETCURROW, 0, 4); }  // paints rows 1 and 4 at once
void CurrentRowTo5(HWND table) { SendMessageA(table, TBM_SETCURROW, 0, 5); }

}  // namespace

class ViewMovedWhilePainting : public PaintTest, public testing::WithParamInterface<ViewMoveCase> {};

// The rows a paint drew before the parent moved the view or the current row,
// and the rest of the row it was drawing, lie where other rows are now or
// show the old current row: the table paints again. The current row is
// highlighted across the table, so that a move of it shows in every cell.
TEST_P(ViewMovedWhilePainting, EndsWithTheRowsWhereTheyAre)
{
    const ViewMoveCase& c = GetParam();
    HWND table = MakeGrid(c.rows, {50, 60, 70});
    Send(table, TBM_SETROWSELECT, 1);
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, c.top + 1);
    Send(table, TBM_SETTOPROW, 0, c.top);
    FullRepaint(table);
    bool moved = false;
    host->onNotify = [&](CellRecord& record, int code, HWND from) {
        if (!moved && code == c.code && (code != TBN_GETCELL || (record.row == c.row && record.column == 1))) {
            moved = true;
            c.move(from);
        }
    };
    FullRepaint(table);
    Pump();
    ASSERT_TRUE(moved);
    Pixels shown(table);
    host->onNotify = nullptr;
    EXPECT_TRUE(shown == FullRepaint(table));
}

INSTANTIATE_TEST_SUITE_P(Moves, ViewMovedWhilePainting, testing::Values(
    ViewMoveCase{"DownInACellRequest", 30, 0, TBN_GETCELL, 3, TopRowTo6},
    ViewMoveCase{"UpInACellRequest", 30, 10, TBN_GETCELL, 12, TopRowTo7},
    // The current row, 1, moves into the row being drawn, or out of it.
    ViewMoveCase{"CurrentRowIntoTheRowBeingDrawn", 30, 0, TBN_GETCELL, 4, CurrentRowTo4},
    ViewMoveCase{"CurrentRowOutOfTheRowBeingDrawn", 30, 0, TBN_GETCELL, 1, CurrentRowTo5},
    ViewMoveCase{"ReloadedInAPastEndReport", 100, 95, TBN_PASTEND, 0, ReloadThreeRows}),
    [](const auto& info) { return std::string(info.param.name); });

// A scroll request that moves nothing, made while the table's first paint
// asks for a cell, sends a paint of its own: it waits for the running paint,
// which has not yet set the painted values it would judge the picture by, and
// every row shows in its own slot.
TEST_F(Painting, APaintSentWhileTheTablePaintsWaitsForIt)
{
    HWND table = MakeGrid(30, {50, 60, 70}, 10 * RowHeight, WS_CHILD);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        record.backColor = CellBack[record.row % 4];
    };
    bool sent = false;
    host->onNotify = [&](CellRecord& record, int code, HWND from) {
        if (!sent && code == TBN_GETCELL && record.row == 3 && record.column == 1) {
            sent = true;
            SendMessageA(from, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        }
    };
    ShowWindow(table, SW_SHOW);
    UpdateWindow(table);
    host->onNotify = nullptr;
    ASSERT_TRUE(sent);
    Pump();
    Pixels shown(table);
    EXPECT_TRUE(shown == FullRepaint(table));
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(shown.at(10, row * RowHeight + RowHeight / 2), CellBack[row % 4]) << "row " << row;
}

namespace {

struct ReloadCase {
    const char* name;
    int rows, slots, current;
    UINT message;  // WM_PAINT: a full repaint
    WPARAM request;
};

}  // namespace

class RowsReloadedInAReport : public PaintTest, public testing::WithParamInterface<ReloadCase> {};

// The parent's data are gone while it hears of a move or a paint past the end
// or the start: the table, emptied and painted so meanwhile, comes back with
// three rows from row 0, as many as before, fewer or more. Every slot that
// holds a row shows it.
TEST_P(RowsReloadedInAReport, ShowInEverySlot)
{
    const ReloadCase& c = GetParam();
    HWND table = MakeGrid(c.rows, {50, 60, 70}, c.slots * RowHeight);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        record.backColor = CellBack[record.row % 4];
    };
    Send(table, TBM_SETCURROW, 0, c.current);
    FullRepaint(table);
    bool reloaded = false;
    host->onNotify = [&](CellRecord&, int code, HWND from) {
        if (!reloaded && (code == TBN_PASTEND || code == TBN_PASTSTART)) {
            reloaded = true;
            ReloadThreeRows(from);
        }
    };
    if (c.message == WM_PAINT)
        FullRepaint(table);
    else
        Send(table, c.message, c.request);
    host->onNotify = nullptr;
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(Send(table, TBM_GETROWCOUNT), 3);
    ASSERT_EQ(Send(table, TBM_GETTOPROW), 0);
    Pixels shown = Shot(table);
    EXPECT_TRUE(shown == FullRepaint(table));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(shown.at(10, row * RowHeight + RowHeight / 2), CellBack[row]) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Reports, RowsReloadedInAReport, testing::Values(
    ReloadCase{"FewerInAKeyMovePastTheEnd", 10, 10, 9, WM_KEYDOWN, VK_DOWN},
    ReloadCase{"AsManyInAKeyMovePastTheEnd", 3, 3, 2, WM_KEYDOWN, VK_DOWN},
    ReloadCase{"AsManyInAKeyMovePastTheStart", 3, 3, 0, WM_KEYDOWN, VK_UP},
    ReloadCase{"AsManyInAScrollPastTheEnd", 3, 3, 0, WM_VSCROLL, SB_LINEDOWN},
    ReloadCase{"AsManyInAScrollPastTheStart", 3, 3, 0, WM_VSCROLL, SB_LINEUP},
    // The slot below row 1 asks past the end; rows 0 and 1 are painted by then.
    ReloadCase{"MoreInAPaintPastTheEnd", 2, 3, 0, WM_PAINT, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With redraw off, paintedRow stays at 0 while the current row is 3. Each paint therefore sees the
// same difference and reports it again, so two paints give two pairs of notifications.
TEST_F(Painting, WithRedrawOffEveryPaintRepeatsTheChangesAndDrawsNothing)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Pixels before = Pixels(table);
    Send(table, TBM_SETREDRAW, 0);
    State(table)->currentRow = 3;
    FullRepaint(table);
    FullRepaint(table);
    EXPECT_EQ(Codes(), (std::vector<int>{TBN_ROWCHANGED, TBN_SELCHANGED, TBN_ROWCHANGED, TBN_SELCHANGED}));
    EXPECT_EQ(Count(TBN_GETCELL), 0);
    EXPECT_EQ(State(table)->paintedRow, 0);
    EXPECT_TRUE(Pixels(table) == before);
}

namespace {

struct EmptyCase {
    int rows;
    int columns;
};

}  // namespace

// Either count being zero makes the table empty. The past-end notification is held back too,
// although no slot has a row.
class EmptyTable : public PaintTest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyTable, ShowsOnlyTheBackgroundAndSendsNothing)
{
    // The parentheses matter: they make a vector of that many widths of 50, where braces would
    // make a list of two widths.
    HWND table = MakeGrid(GetParam().rows, std::vector<int>(GetParam().columns, 50));
    // Row 7 exists in neither case, so a pending change of row is at hand that must not be
    // reported.
    State(table)->currentRow = 7;
    Pixels pixels = FullRepaint(table);
    EXPECT_EQ(pixels.CountColor({0, 0, 400, 200}, Back), 400 * 200);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(State(table)->paintedRow, -1);
}

INSTANTIATE_TEST_SUITE_P(Counts, EmptyTable, testing::Values(EmptyCase{0, 3}, EmptyCase{5, 0}));

// --- TBM_REDRAWROW and TBM_REDRAWCELL ------------------------------------

namespace {

struct RedrawCase {
    const char* name;
    int rows;
    UINT message;
    int column;
    int row;
    std::vector<int> columns;  // asked for, in order
};

}  // namespace

class Redraw : public PaintTest, public testing::WithParamInterface<RedrawCase> {};

// The column goes in wParam and the row in lParam. The painting happens inside the call, yet
// paintedRow stays 0, so the move to row 3 remains pending for the next ordinary paint.
TEST_P(Redraw, PaintsAtOnceWithoutChangeNotifications)
{
    const RedrawCase& c = GetParam();
    HWND table = MakeGrid(c.rows, {50, 60, 70, 80});
    State(table)->currentRow = 3;  // a pending change is not reported
    EXPECT_EQ(Send(table, c.message, c.column, c.row), 0);
    std::vector<int> columns;
    for (const Notification& n : Sent(TBN_GETCELL)) {
        EXPECT_EQ(n.record.row, c.row);
        columns.push_back(n.record.column);
    }
    EXPECT_EQ(columns, c.columns);
    // Cells were asked for in some cases, so Codes() has to leave TBN_GETCELL out for this to
    // hold.
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(State(table)->paintedRow, 0);
}

// Only a column above 0 selects a single cell; 0 and -2 both redraw the whole row. Row 11 lies
// below slots 0 to 9, and row 6 lies past a table of 5 rows, so neither asks for a cell.
INSTANTIATE_TEST_SUITE_P(Messages, Redraw, testing::Values(
    RedrawCase{"Row", 30, TBM_REDRAWROW, 0, 3, {0, 1, 2, 3}},
    RedrawCase{"CellThree", 30, TBM_REDRAWCELL, 3, 3, {3}},
    RedrawCase{"CellZeroIsTheRow", 30, TBM_REDRAWCELL, 0, 3, {0, 1, 2, 3}},
    RedrawCase{"NegativeCellIsTheRow", 30, TBM_REDRAWCELL, -2, 3, {0, 1, 2, 3}},
    RedrawCase{"RowBelowTheView", 30, TBM_REDRAWROW, 0, 11, {}},
    RedrawCase{"RowPastTheEnd", 5, TBM_REDRAWROW, 0, 6, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, HidingTheCurrentRowRepaintsItPlain)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    host->answerCell = [](CellRecord& record) { record.text[0] = 0; };
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, 2);
    ASSERT_GT(Shot(table).CountColor({0, 40, 400, 60}, Highlight), 0);
    EXPECT_EQ(Send(table, TBM_HIDECURROW), 1);
    // Read without an update first, so the row must have been repainted before TBM_HIDECURROW
    // returned.
    EXPECT_EQ(Pixels(table).CountColor({0, 0, 400, 200}, Highlight), 0);
}

namespace {

struct ReturnCase {
    const char* name;
    int row;  // the current row, hidden and made current again
    void (*move)(HWND table, int row);
};

void LeftClick(HWND table, int row)
{
    SendMessageA(table, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, row * RowHeight + 5));
    SendMessageA(table, WM_LBUTTONUP, 0, MAKELPARAM(10, row * RowHeight + 5));
}

void RightClick(HWND table, int row)
{
    SendMessageA(table, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, row * RowHeight + 5));
}

void KeyDown(HWND table, int) { SendMessageA(table, WM_KEYDOWN, VK_DOWN, 0); }
void KeyUp(HWND table, int) { SendMessageA(table, WM_KEYDOWN, VK_UP, 0); }

}  // namespace

class HiddenRowMadeCurrent : public PaintTest, public testing::WithParamInterface<ReturnCase> {};

// Before the next paint, the row last painted as current becomes current
// again: it shows its highlight again, as a full repaint draws it.
TEST_P(HiddenRowMadeCurrent, ShowsItsHighlightAgain)
{
    const ReturnCase& c = GetParam();
    HWND table = MakeGrid(30, {50, 60, 70});
    host->answerCell = [](CellRecord& record) { record.text[0] = 0; };
    Send(table, TBM_SETROWSELECT, 1);
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, c.row);
    Shot(table);
    Send(table, TBM_HIDECURROW);
    c.move(table, c.row);
    Pump();
    ASSERT_EQ(Send(table, TBM_GETCURROW), c.row);
    Pixels shown = Shot(table);
    EXPECT_GT(shown.CountColor({0, c.row * RowHeight, 180, (c.row + 1) * RowHeight}, Highlight), 0);
    EXPECT_TRUE(shown == FullRepaint(table));
}

INSTANTIATE_TEST_SUITE_P(Moves, HiddenRowMadeCurrent, testing::Values(
    ReturnCase{"LeftClickOnIt", 2, LeftClick},
    ReturnCase{"RightClickOnIt", 2, RightClick},
    ReturnCase{"KeyDownOntoTheFirstRow", 0, KeyDown},
    ReturnCase{"KeyUpOntoTheFirstRow", 0, KeyUp}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A parent that answers with nonsense ------------------------------------

namespace {

struct Nonsense {
    const char* name;
    void (*answer)(CellRecord& record);
    bool drawsAsPlain;  // row 5 looks as if the parent had answered plainly
};

// At namespace scope, so that the pointer put in the record stays valid while the table paints.
const std::string endlessText(5000, 'M');

}  // namespace

class BadAnswer : public PaintTest, public testing::WithParamInterface<Nonsense> {};

// Row 5 gets a bad answer and is redrawn alone. Compared with the plain picture, only pixel rows
// 100 to 119 may differ, wherever the answer's rectangle points.
TEST_P(BadAnswer, DrawsNothingOutsideItsRow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    // Much wider than any cell, so the raised and sunken cases would spill over if the frame were
    // not limited. It is set before the plain picture is taken.
    Send(table, TBM_SETFRAMEWIDTH, 500);
    Pixels plain = FullRepaint(table);
    static void (*nonsense)(CellRecord&);
    nonsense = GetParam().answer;
    static bool visible;
    // The marking colour is used only where a difference is allowed; cases that draw as plain must
    // match the first picture exactly.
    visible = !GetParam().drawsAsPlain;
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.row != 5)
            return;
        if (visible)
            record.backColor = RGB(255, 0, 255);  // wherever it lands, it shows
        // Called last, so the case can overwrite whatever PlainAnswer has filled in.
        nonsense(record);
    };
    Send(table, TBM_REDRAWROW, 0, 5);
    Pixels pixels(table);
    for (int y : RowsThatDiffer(plain, pixels)) {
        EXPECT_GE(y, 5 * RowHeight);
        EXPECT_LT(y, 6 * RowHeight);
    }
    if (GetParam().drawsAsPlain) {
        EXPECT_TRUE(pixels == plain);
    }
}

// The moved rectangle goes 60 pixels up, onto row 2. TA_UPDATECP makes text output use the current
// position instead of the given point, and the stock pen is a valid GDI handle of the wrong kind.
INSTANTIATE_TEST_SUITE_P(Answers, BadAnswer, testing::Values(
    Nonsense{"NullText", [](CellRecord& r) { r.text = nullptr; }, true},
    Nonsense{"EndlessText", [](CellRecord& r) { r.text = const_cast<char*>(endlessText.c_str()); }, false},
    Nonsense{"RightLeftOfLeft", [](CellRecord& r) { r.rect.right = r.rect.left - 40; r.flags = TBF_RAISED; }, false},
    Nonsense{"RectMovedOffTheRow", [](CellRecord& r) { OffsetRect(&r.rect, 0, -3 * RowHeight); }, false},
    Nonsense{"UpdatePositionAlignment", [](CellRecord& r) { lstrcpyA(r.text, "Ab"); r.alignment = TA_UPDATECP; }, false},
    Nonsense{"BaselineAlignment", [](CellRecord& r) { lstrcpyA(r.text, "Ab"); r.alignment = TA_BASELINE; }, false},
    Nonsense{"FrameWiderThanTheCell", [](CellRecord& r) { r.flags = TBF_SUNKEN; }, false},
    Nonsense{"NoBitmap", [](CellRecord& r) { r.bitmap = HBITMAP(0x5A5A0); }, true},
    Nonsense{"PenForABitmap", [](CellRecord& r) { r.bitmap = HBITMAP(GetStockObject(BLACK_PEN)); }, true},
    Nonsense{"DecorationsWiderThanTheCell",
             [](CellRecord& r) { r.flags = TBF_CHECKED | TBF_UNCHECKED; r.rect.right = r.rect.left + 3; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, AnyAlignmentButLeftOrRightIsCentred)
{
    HWND table = MakeGrid(30, {100, 60});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        lstrcpyA(record.text, "Ab");
        // Row 0 centred; the others with values that are not an alignment.
        static const int alignments[] = {TA_CENTER, TA_UPDATECP, TA_BOTTOM, TA_BASELINE, 7, -1};
        // Rows 0 to 5 run through the six values once; later rows repeat them and are not
        // compared.
        record.alignment = alignments[record.row % 6];
    };
    Pixels pixels = FullRepaint(table);
    RECT centred = BoundsOf(pixels, {0, 0, 100, RowHeight}, Ink);
    // If row 0 had no ink, empty rectangles in the other rows would match it and the loop would
    // prove nothing.
    ASSERT_GT(centred.right, centred.left);
    for (int row = 1; row < 6; ++row) {
        RECT ink = BoundsOf(pixels, {0, row * RowHeight, 100, (row + 1) * RowHeight}, Ink);
        // Moved up by the row's offset, so that its bounds can be compared with those of row 0.
        OffsetRect(&ink, 0, -row * RowHeight);
        EXPECT_TRUE(SameRect(ink, centred)) << "row " << row;
    }
}

TEST_F(Painting, RowsOfOnePixelPaintEveryDecorationSafely)
{
    HWND table = MakeGrid(300, {50, 60, 70});
    static HBITMAP bitmap;
    bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        record.flags = TBF_RAISED | TBF_CHECKED | TBF_UNCHECKED;
        record.bitmap = bitmap;
    };
    // A height of 0 is raised to 1, so the client height of 200 gives 200 slots; with 300 rows
    // each slot has a row to ask for.
    EXPECT_EQ(Send(table, TBM_SETROWHEIGHT, 0), 1);
    FullRepaint(table);
    EXPECT_EQ(CellsAskedPerRow().size(), 200u);
    DeleteObject(bitmap);
}

namespace {

// A table sized with MoveWindow, as a main window does in WM_SIZE, is not
// snapped to whole rows: below them it shows part of one more row.
struct PartRowHeight {
    const char* name;
    int wholeRows;
    int extra;  // pixels of the part row
};

enum class By { Key, Bar, Message };

struct VerticalMove {
    const char* name;
    By by;
    int action;  // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP or SB_PAGEDOWN
};

constexpr int PartRowTop = 50;

WORD KeyFor(int action)
{
    switch (action) {
    case SB_LINEUP:   return VK_UP;
    case SB_LINEDOWN: return VK_DOWN;
    case SB_PAGEUP:   return VK_PRIOR;
    }
    return VK_NEXT;
}

bool MovesDown(int action)
{
    return action == SB_LINEDOWN || action == SB_PAGEDOWN;
}

// Where a click on the vertical bar asks for the action, in screen coordinates:
// an arrow, or the shaft between an arrow and the thumb.
POINT BarPointFor(HWND table, int action)
{
    SCROLLBARINFO bar = {sizeof bar};
    GetScrollBarInfo(table, OBJID_VSCROLL, &bar);
    const RECT& place = bar.rcScrollBar;
    int x = (place.left + place.right) / 2, arrow = bar.dxyLineButton;
    switch (action) {
    case SB_LINEUP:   return {x, place.top + arrow / 2};
    case SB_LINEDOWN: return {x, place.bottom - arrow / 2 - 1};
    case SB_PAGEUP:   return {x, place.top + (arrow + bar.xyThumbTop) / 2};
    }
    return {x, (place.top + bar.xyThumbBottom + place.bottom - arrow) / 2};
}

using PartRowCase = std::tuple<PartRowHeight, bool, bool, VerticalMove>;  // headings, at the end

std::string PartRowCaseName(const testing::TestParamInfo<PartRowCase>& info)
{
    const auto& [height, headings, atTheEnd, move] = info.param;
    return std::string(height.name) + (headings ? "WithHeadings" : "") + (atTheEnd ? "AtTheEnd" : "") + "_" +
           move.name;
}

}  // namespace

// --- A parent that changes the device context --------------------------------

namespace {

// Something a parent changes in the device context while it answers a cell,
// and how the state of that thing reads in a cell of the row given.
struct ContextChange {
    const char* name;
    void (*change)(HDC dc);
    std::string (*read)(HDC dc, int row);
};

std::string Number(long long value)
{
    return std::to_string(value);
}

std::string Pair(long long a, long long b)
{
    return Number(a) + "," + Number(b);
}

std::string ObjectOf(HDC dc, UINT kind)
{
    return Number(reinterpret_cast<INT_PTR>(GetCurrentObject(dc, kind)));
}

HPEN thickPen;
HFONT otherFont;
HPALETTE otherPalette;
HBITMAP otherBitmap;

// The clip box, counted from the top of the row's slot.
std::string ClipOfRow(HDC dc, int row)
{
    RECT box;
    int kind = GetClipBox(dc, &box);
    return Number(kind) + ":" + Pair(box.left, box.top - row * RowHeight) + "," +
           Pair(box.right, box.bottom - row * RowHeight);
}

std::string Origin(BOOL(WINAPI* get)(HDC, POINT*), HDC dc)
{
    POINT p;
    get(dc, &p);
    return Pair(p.x, p.y);
}

std::string Extent(BOOL(WINAPI* get)(HDC, SIZE*), HDC dc)
{
    SIZE s;
    get(dc, &s);
    return Pair(s.cx, s.cy);
}

}  // namespace

class PartRow : public HeadingTest, public testing::WithParamInterface<PartRowCase> {
protected:
    // The table with the bar, focused and highlighting its current row; cells
    // and row heading cells show their row's number. Keys start on the last
    // whole row going down, on the top row going up; the bar and messages
    // move the view with the current row in the part row.
    void MakeView()
    {
        const auto& [height, headings, atTheEnd, move] = GetParam();
        int whole = height.wholeRows;
        MakeScene({.rows = atTheEnd ? PartRowTop + whole + 1 : 1000, .tableStyle = WS_VSCROLL, .attach = headings});
        parent = [this](CellRecord& record, int code, HWND from) {
            if (code == TBN_GETCELL && from != columnHeading) {
                record.text = record.textBuffer;
                wsprintfA(record.text, "%d", record.row);
            }
        };
        MoveWindow(table, TableX, TableY, 400, whole * RowHeight + height.extra, TRUE);
        TB_FitHeadingToTable(table, 0, 0);
        TB_FitHeadingToTable(table, 1, 0);
        RECT client;
        GetClientRect(table, &client);
        ASSERT_EQ(client.bottom, whole * RowHeight + height.extra);
        Send(table, TBM_SETHIGHLIGHT, 1);
        // The three-position bar keeps its thumb in the middle between the
        // ends, with room on both sides for a click on the shaft.
        Send(table, TBM_SETPROPSCROLL, 0);
        int row = move.by != By::Key ? PartRowTop + whole : MovesDown(move.action) ? PartRowTop + whole - 1 : PartRowTop;
        Send(table, TBM_SETCURROW, 0, row);
        Send(table, TBM_SETTOPROW, 0, PartRowTop);
        SetForegroundWindow(host->window());
        SetFocus(table);
        Pump();
        ASSERT_EQ(GetFocus(), table);
        RepaintAll();
        ClearLog();
    }

    void Move(const VerticalMove& move)
    {
        switch (move.by) {
        case By::Key:
            PressKey(KeyFor(move.action));
            break;
        case By::Bar: {
            POINT at = BarPointFor(table, move.action);
            ScreenToClient(table, &at);
            MovePointer(table, at.x, at.y);
            SendButton(MOUSEEVENTF_LEFTDOWN);
            SendButton(MOUSEEVENTF_LEFTUP);
            break;
        }
        case By::Message:
            Send(table, WM_VSCROLL, MAKEWPARAM(move.action, 0));
            break;
        }
        PumpUntil([&] { return Send(table, TBM_GETTOPROW) != PartRowTop; });
        PumpFor(50);
    }
};

TEST_P(PartRow, ShowsAfterAScrollWhatAFullRepaintShows)
{
    const auto& [height, headings, atTheEnd, move] = GetParam();
    MakeView();
    Move(move);
    int top = int(Send(table, TBM_GETTOPROW));
    ASSERT_EQ(top > PartRowTop, MovesDown(move.action)) << "top row " << top;
    ASSERT_NE(top, PartRowTop);

    std::vector<HWND> windows = {table};
    if (headings)
        windows.insert(windows.end(), {rowHeading, columnHeading});
    std::vector<Pixels> shown;
    for (HWND window : windows)
        shown.emplace_back(window);
    RepaintAll();
    for (size_t i = 0; i < windows.size(); ++i) {
        Pixels repainted(windows[i]);
        std::vector<int> stale = RowsThatDiffer(shown[i], repainted);
        EXPECT_TRUE(stale.empty()) << (i == 0 ? "table" : i == 1 ? "row heading" : "column heading")
                                   << " differs from its full repaint from pixel row " << stale.front()
                                   << " to " << stale.back() << " (top row " << top << ")";
    }
}

const VerticalMove KeyAndMessageMoves[] = {
    {"DownKey", By::Key, SB_LINEDOWN},       {"UpKey", By::Key, SB_LINEUP},
    {"PageDownKey", By::Key, SB_PAGEDOWN},   {"PageUpKey", By::Key, SB_PAGEUP},
    {"LineDown", By::Message, SB_LINEDOWN},  {"LineUp", By::Message, SB_LINEUP},
    {"PageDown", By::Message, SB_PAGEDOWN},  {"PageUp", By::Message, SB_PAGEUP},
};
const VerticalMove BarMoves[] = {
    {"DownArrow", By::Bar, SB_LINEDOWN},     {"UpArrow", By::Bar, SB_LINEUP},
    {"ShaftBelowTheThumb", By::Bar, SB_PAGEDOWN}, {"ShaftAboveTheThumb", By::Bar, SB_PAGEUP},
};
const PartRowHeight TallerParts[] = {{"FourRowsAndSevenPixels", 4, 7}, {"ThreeRowsAndNineteenPixels", 3, 19}};

INSTANTIATE_TEST_SUITE_P(KeysAndMessages, PartRow,
    testing::Combine(testing::ValuesIn(TallerParts), testing::Bool(), testing::Bool(),
                     testing::ValuesIn(KeyAndMessageMoves)), PartRowCaseName);
INSTANTIATE_TEST_SUITE_P(Bar, PartRow,
    testing::Combine(testing::ValuesIn(TallerParts), testing::Bool(), testing::Bool(), testing::ValuesIn(BarMoves)),
    PartRowCaseName);
// A single whole row: the bar has no room for a shaft to click.
INSTANTIATE_TEST_SUITE_P(OneWholeRow, PartRow,
    testing::Combine(testing::Values(PartRowHeight{"OneRowAndThirteenPixels", 1, 13}), testing::Bool(),
                     testing::Bool(), testing::ValuesIn(KeyAndMessageMoves)), PartRowCaseName);

class ChangedContext : public PaintTest, public testing::WithParamInterface<ContextChange> {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        thickPen = CreatePen(PS_SOLID, 3, RGB(255, 0, 255));
        otherFont = MakeFont(24, "Courier New");
        LOGPALETTE palette = {0x300, 1, {{10, 20, 30, 0}}};
        otherPalette = CreatePalette(&palette);
        otherBitmap = SolidBitmap(8, 8, RGB(1, 2, 3));
    }
    void TearDown() override
    {
        PaintTest::TearDown();
        DeleteObject(thickPen);
        DeleteObject(otherPalette);
        DeleteObject(otherBitmap);
    }
};

// The parent changes the context in the first cell of row 2. Every later row
// draws as it would have, and its parent finds the context as row 0 found it;
// the same in a full repaint and in the rows a move of the current cell
// repaints.
TEST_P(ChangedContext, StaysInTheRowThatChangedIt)
{
    HWND table = MakeGrid(30, {50, 60, 70, 90});
    static std::map<int, std::string> readings;
    static const ContextChange* active;
    static bool changing;
    active = &GetParam();
    changing = false;
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        lstrcpyA(record.text, "Ab cd");
        if (record.column != 0)
            return;
        readings[record.row] = active->read(record.hdc, record.row);
        if (changing && record.row == 2)
            active->change(record.hdc);
    };
    readings.clear();
    Pixels plain = FullRepaint(table);
    const std::string before = readings[0];
    ASSERT_EQ(readings[3], before);

    changing = true;
    readings.clear();
    Pixels changed = FullRepaint(table);
    for (int row = 3; row < 10; ++row)
        EXPECT_EQ(readings[row], before) << "row " << row;
    for (int y : RowsThatDiffer(plain, changed))
        EXPECT_TRUE(y >= 2 * RowHeight && y < 3 * RowHeight) << "pixel row " << y;

    // Rows 2 and 6, in that order.
    Send(table, TBM_SETCURROW, 0, 2);
    readings.clear();
    Send(table, TBM_SETCURROW, 0, 6);
    ASSERT_EQ(readings.count(2), 1u);
    EXPECT_EQ(readings[6], before);
    for (int y : RowsThatDiffer(plain, Pixels(table)))
        EXPECT_TRUE(y >= 2 * RowHeight && y < 3 * RowHeight) << "pixel row " << y << " after the move";
}

INSTANTIATE_TEST_SUITE_P(Attributes, ChangedContext, testing::Values(
    ContextChange{"TextColour", [](HDC dc) { SetTextColor(dc, RGB(255, 0, 0)); },
                  [](HDC dc, int) { return Number(GetTextColor(dc)); }},
    ContextChange{"BackColour", [](HDC dc) { SetBkColor(dc, RGB(0, 255, 0)); },
                  [](HDC dc, int) { return Number(GetBkColor(dc)); }},
    ContextChange{"Alignment", [](HDC dc) { SetTextAlign(dc, TA_RIGHT | TA_BOTTOM | TA_UPDATECP); },
                  [](HDC dc, int) { return Number(GetTextAlign(dc)); }},
    ContextChange{"BackgroundMode", [](HDC dc) { SetBkMode(dc, TRANSPARENT); },
                  [](HDC dc, int) { return Number(GetBkMode(dc)); }},
    ContextChange{"Pen", [](HDC dc) { SelectObject(dc, thickPen); },
                  [](HDC dc, int) { return ObjectOf(dc, OBJ_PEN); }},
    ContextChange{"Brush", [](HDC dc) { SelectObject(dc, GetStockObject(BLACK_BRUSH)); },
                  [](HDC dc, int) { return ObjectOf(dc, OBJ_BRUSH); }},
    ContextChange{"Font", [](HDC dc) { SelectObject(dc, otherFont); },
                  [](HDC dc, int) { return ObjectOf(dc, OBJ_FONT); }},
    ContextChange{"Bitmap", [](HDC dc) { SelectObject(dc, otherBitmap); },
                  [](HDC dc, int) { return ObjectOf(dc, OBJ_BITMAP); }},
    ContextChange{"Palette", [](HDC dc) { SelectPalette(dc, otherPalette, FALSE); },
                  [](HDC dc, int) { return ObjectOf(dc, OBJ_PAL); }},
    ContextChange{"ClipRemoved", [](HDC dc) { SelectClipRgn(dc, nullptr); }, ClipOfRow},
    ContextChange{"ClipExcludingLaterRows", [](HDC dc) { ExcludeClipRect(dc, 0, 0, 1000, 1000); }, ClipOfRow},
    ContextChange{"MetaRegion", [](HDC dc) {
        IntersectClipRect(dc, 0, 0, 10, 10);
        SetMetaRgn(dc);
    }, [](HDC dc, int row) {
        HRGN probe = CreateRectRgn(0, 0, 0, 0);
        std::string meta = Number(GetMetaRgn(dc, probe));
        DeleteObject(probe);
        return meta + ClipOfRow(dc, row);
    }},
    ContextChange{"MappingMode", [](HDC dc) { SetMapMode(dc, MM_LOMETRIC); },
                  [](HDC dc, int) { return Number(GetMapMode(dc)); }},
    ContextChange{"Extents", [](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 2, 3, nullptr);
        SetViewportExtEx(dc, 5, 7, nullptr);
    }, [](HDC dc, int) {
        return Number(GetMapMode(dc)) + Extent(GetWindowExtEx, dc) + Extent(GetViewportExtEx, dc);
    }},
    ContextChange{"ViewportOrigin", [](HDC dc) { SetViewportOrgEx(dc, 30, -40, nullptr); },
                  [](HDC dc, int) { return Origin(GetViewportOrgEx, dc); }},
    ContextChange{"WindowOrigin", [](HDC dc) { SetWindowOrgEx(dc, -25, 45, nullptr); },
                  [](HDC dc, int) { return Origin(GetWindowOrgEx, dc); }},
    ContextChange{"WorldTransform", [](HDC dc) {
        SetGraphicsMode(dc, GM_ADVANCED);
        XFORM twice = {2, 0, 0, 2, 10, 0};
        SetWorldTransform(dc, &twice);
    }, [](HDC dc, int) {
        XFORM world;
        GetWorldTransform(dc, &world);
        return Number(GetGraphicsMode(dc)) + Pair(long(world.eM11 * 10), long(world.eDx));
    }},
    ContextChange{"Layout", [](HDC dc) { SetLayout(dc, LAYOUT_RTL); },
                  [](HDC dc, int) { return Number(GetLayout(dc)); }},
    ContextChange{"DrawingMode", [](HDC dc) { SetROP2(dc, R2_NOT); },
                  [](HDC dc, int) { return Number(GetROP2(dc)); }},
    ContextChange{"FillMode", [](HDC dc) { SetPolyFillMode(dc, WINDING); },
                  [](HDC dc, int) { return Number(GetPolyFillMode(dc)); }},
    ContextChange{"StretchMode", [](HDC dc) { SetStretchBltMode(dc, HALFTONE); },
                  [](HDC dc, int) { return Number(GetStretchBltMode(dc)); }},
    ContextChange{"CharacterSpacing", [](HDC dc) { SetTextCharacterExtra(dc, 6); },
                  [](HDC dc, int) { return Number(GetTextCharacterExtra(dc)); }},
    ContextChange{"TextJustification", [](HDC dc) { SetTextJustification(dc, 40, 1); }, [](HDC dc, int) {
        SIZE extent;
        GetTextExtentPoint32A(dc, "a b", 3, &extent);
        return Number(extent.cx);
    }},
    ContextChange{"BrushOrigin", [](HDC dc) { SetBrushOrgEx(dc, 3, 5, nullptr); },
                  [](HDC dc, int) { return Origin(GetBrushOrgEx, dc); }},
    ContextChange{"CurrentPosition", [](HDC dc) { MoveToEx(dc, 77, 5, nullptr); },
                  [](HDC dc, int) { return Origin(GetCurrentPositionEx, dc); }},
    ContextChange{"ArcDirection", [](HDC dc) { SetArcDirection(dc, AD_CLOCKWISE); },
                  [](HDC dc, int) { return Number(GetArcDirection(dc)); }},
    ContextChange{"MiterLimit", [](HDC dc) { SetMiterLimit(dc, 25, nullptr); }, [](HDC dc, int) {
        FLOAT limit;
        GetMiterLimit(dc, &limit);
        return Number(long(limit));
    }},
    ContextChange{"DcPenAndBrushColours", [](HDC dc) {
        SetDCPenColor(dc, RGB(9, 8, 7));
        SetDCBrushColor(dc, RGB(7, 8, 9));
    }, [](HDC dc, int) { return Pair(GetDCPenColor(dc), GetDCBrushColor(dc)); }},
    ContextChange{"ColourAdjustment", [](HDC dc) {
        COLORADJUSTMENT adjustment;
        GetColorAdjustment(dc, &adjustment);
        adjustment.caBrightness = 50;
        SetColorAdjustment(dc, &adjustment);
    }, [](HDC dc, int) {
        COLORADJUSTMENT adjustment;
        GetColorAdjustment(dc, &adjustment);
        return Number(adjustment.caBrightness);
    }},
    ContextChange{"OpenPath", [](HDC dc) { BeginPath(dc); }, [](HDC dc, int) {
        // Closing succeeds only on an open path; one found open is dropped again.
        bool open = EndPath(dc);
        if (open)
            AbortPath(dc);
        return Number(open);
    }}),
    [](const auto& info) { return std::string(info.param.name); });
