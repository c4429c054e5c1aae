// Painting the table: cell and grid layout, highlight and focus frame, text,
// the full and the incremental repaint, TBN_PASTEND, redraw off, TBM_REDRAWROW
// and TBM_REDRAWCELL, and a parent that answers with nonsense.
#include <string>

#include "paint_fixture.h"

using Painting = PaintTest;

namespace {

const COLORREF Highlight = GetSysColor(COLOR_HIGHLIGHT);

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
        host->answerCell = [](CellRecord& record) { record.text[0] = 0; };
        Send(table, TBM_SETROWSELECT, GetParam().rowSelect);
        Send(table, TBM_SETHIGHLIGHT, 1);
        Send(table, TBM_SETCURROW, 0, 2);
        if (!GetParam().rowSelect)
            Send(table, TBM_SETCURCOL, 1);  // in row-select mode this would scroll the columns
        return table;
    }
};

TEST_P(Selection, HighlightsTheCurrentCellOrRow)
{
    HWND table = MakeSelection();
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
            selected.push_back(n.record.param1);
            bool lit = n.record.param1 == 1;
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
    static const std::string longText(3000, 'W');  // far longer than the record's own buffer
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.column == 0)
            record.text = const_cast<char*>(longText.c_str());
    };
    Pixels pixels = FullRepaint(table);
    EXPECT_GT(pixels.CountColor({0, 0, 50, 200}, Ink), 0);
    EXPECT_EQ(pixels.CountColor({50, 0, 400, 200}, Ink), 0);
    EXPECT_EQ(RunsDownColumn(pixels, 50), (Runs{{ColumnInk, 200}}));
}

namespace {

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
    alignment = GetParam().alignment;
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        lstrcpyA(record.text, "WWWWWWWWWWWWWWWWWWWWWWWW");
        record.alignment = alignment;
    };
    const RECT& strip = GetParam().strip;
    ASSERT_GT(FullRepaint(table).CountColor(strip, Ink), 0);  // the text runs over the strip
    Send(table, TBM_SETCLEARMARGIN, 1);
    Pixels pixels = FullRepaint(table);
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
    Send(table, TBM_SETROWHEIGHT, 3 * fontHeight);
    Send(table, TBM_SETMULTILINE, 1);
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        lstrcpyA(record.text, record.column == 0 ? "Hq\nHq" : "");
    };
    Pixels pixels = FullRepaint(table);
    RECT ink = BoundsOf(pixels, {0, 0, 150, 3 * fontHeight}, Ink);
    EXPECT_LT(ink.top, fontHeight / 2);
    EXPECT_GT(ink.bottom, fontHeight + fontHeight / 2);
    EXPECT_LE(ink.bottom, 2 * fontHeight);
    EXPECT_LT(ink.left, 3);  // no margin is added
}

TEST_F(Painting, FillLastColumnGrowsItsStoredWidthAndKeepsIt)
{
    HWND table = MakeGrid(30, {50, 50, 50});
    Send(table, TBM_SETFILLLAST, 1);
    Pixels pixels = FullRepaint(table);
    EXPECT_EQ(RunsAlongRow(pixels, 10), (Runs{{CellBack[0], 50}, {ColumnInk, 1}, {CellBack[1], 49},
                                              {ColumnInk, 1}, {CellBack[2], 299}}));
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 299);

    SetWindowPos(table, nullptr, 0, 0, 300, 10 * RowHeight, SWP_NOMOVE | SWP_NOZORDER);
    FullRepaint(table);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 299);
    SetWindowPos(table, nullptr, 0, 0, 500, 10 * RowHeight, SWP_NOMOVE | SWP_NOZORDER);
    FullRepaint(table);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 399);
}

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

void MoveCurrentRowTo4(HWND table)
{
    SendMessageA(table, TBM_SETCURROW, 0, 4);
}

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

TEST_P(Incremental, AsksForTheChangedRowsAndShowsWhatAFullRepaintShows)
{
    const ShiftCase& c = GetParam();
    HWND table = MakeGrid(c.rows, {50, 60, 70});
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        wsprintfA(record.text, "R%dC%d", record.row, record.column);
    };
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, 1);
    Send(table, TBM_SETTOPROW, 0, c.top);
    FullRepaint(table);
    ClearLog();

    c.change(table);
    EXPECT_EQ(CellsAskedPerRow(), c.asked);
    Pixels shifted(table);
    EXPECT_TRUE(shifted == FullRepaint(table));
}

INSTANTIATE_TEST_SUITE_P(Moves, Incremental, testing::Values(
    ShiftCase{"CurrentRowWithinTheView", 30, 0, MoveCurrentRowTo4, ThreeCellsOf({1, 4})},
    ShiftCase{"ScrollDown", 30, 0, ScrollDownOneRow, ThreeCellsOf({9, 10})},
    ShiftCase{"ScrollUp", 30, 5, ScrollUpOneRow, ThreeCellsOf({4, 5})},
    ShiftCase{"ScrollDownToTheLastPage", 11, 0, ScrollDownOneRow, ThreeCellsOf({9, 10})},
    // Scrolling past the last row would leave it shown twice: the whole view is repainted.
    ShiftCase{"ScrollDownPastTheLastRow", 10, 0, ScrollDownOneRow, ThreeCellsOf({1, 2, 3, 4, 5, 6, 7, 8, 9})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painting, ScrollingByMoreThanOneRowWithoutInvalidationRepaintsEverything)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    State(table)->topRow += 3;
    Send(table, WM_PAINT);
    EXPECT_EQ(CellsAskedPerRow(), ThreeCellsOf({3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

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

namespace {

struct ViewMoveCase {
    const char* name;
    int rows, top;
    int code, row;  // the report, or the request for column 1 of the row, that the parent answers
    void (*move)(HWND table);
};

void TopRowTo6(HWND table) { SendMessageA(table, TBM_SETTOPROW, 0, 6); }  // paints at once
void TopRowTo7(HWND table) { SendMessageA(table, TBM_SETTOPROW, 0, 7); }

// The parent's data are gone and come back shorter: the table, empty for a
// moment, is painted so, and then holds three rows from row 0.
void ReloadThreeRows(HWND table)
{
    SendMessageA(table, TBM_SETROWCOUNT, 0, 0);
    UpdateWindow(table);
    SendMessageA(table, TBM_ADDROWS, 0, 3);
}

}  // namespace

class ViewMovedWhilePainting : public PaintTest, public testing::WithParamInterface<ViewMoveCase> {};

// The rows a paint drew before the parent moved the view, and the rest of the
// row it was drawing, lie where other rows are now: the table paints again.
TEST_P(ViewMovedWhilePainting, EndsWithTheRowsWhereTheyAre)
{
    const ViewMoveCase& c = GetParam();
    HWND table = MakeGrid(c.rows, {50, 60, 70});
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
    ViewMoveCase{"ReloadedInAPastEndReport", 100, 95, TBN_PASTEND, 0, ReloadThreeRows}),
    [](const auto& info) { return std::string(info.param.name); });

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

class EmptyTable : public PaintTest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyTable, ShowsOnlyTheBackgroundAndSendsNothing)
{
    HWND table = MakeGrid(GetParam().rows, std::vector<int>(GetParam().columns, 50));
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
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(State(table)->paintedRow, 0);
}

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
    EXPECT_EQ(Pixels(table).CountColor({0, 0, 400, 200}, Highlight), 0);
}

// --- A parent that answers with nonsense ------------------------------------

namespace {

struct Nonsense {
    const char* name;
    void (*answer)(CellRecord& record);
    bool drawsAsPlain;  // row 5 looks as if the parent had answered plainly
};

const std::string endlessText(5000, 'M');

}  // namespace

class BadAnswer : public PaintTest, public testing::WithParamInterface<Nonsense> {};

TEST_P(BadAnswer, DrawsNothingOutsideItsRow)
{
    HWND table = MakeGrid(30, {50, 60, 70});
    Send(table, TBM_SETFRAMEWIDTH, 500);
    Pixels plain = FullRepaint(table);
    static void (*nonsense)(CellRecord&);
    nonsense = GetParam().answer;
    static bool visible;
    visible = !GetParam().drawsAsPlain;
    host->answerCell = [](CellRecord& record) {
        PlainAnswer(record);
        if (record.row != 5)
            return;
        if (visible)
            record.backColor = RGB(255, 0, 255);  // wherever it lands, it shows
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
        record.alignment = alignments[record.row % 6];
    };
    Pixels pixels = FullRepaint(table);
    RECT centred = BoundsOf(pixels, {0, 0, 100, RowHeight}, Ink);
    ASSERT_GT(centred.right, centred.left);
    for (int row = 1; row < 6; ++row) {
        RECT ink = BoundsOf(pixels, {0, row * RowHeight, 100, (row + 1) * RowHeight}, Ink);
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
    EXPECT_EQ(Send(table, TBM_SETROWHEIGHT, 0), 1);
    FullRepaint(table);
    EXPECT_EQ(CellsAskedPerRow().size(), 200u);
    DeleteObject(bitmap);
}
