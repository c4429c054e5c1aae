// Painting the selected range: the highlight and TBF_SELECTED in the cell
// requests of every paint path, the picture after each step equal to a full
// repaint, only the rows whose picture changed asked for again, the cache
// serving a cell's own answer, and nothing different with the mode off.
#include "selection_fixture.h"

#include <functional>
#include <set>

namespace {

constexpr char Word[] = "MM";
constexpr WCHAR WideWord[] = L"MM";

struct Cell {
    int column, row;
};

struct Block {
    int firstColumn, firstRow, lastColumn, lastRow;
    bool Holds(int column, int row) const
    {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    }
};

class SelectionPaint : public SelectionTest {
protected:
    // Every cell answers the same word and keeps the colours the table
    // presets, in the ANSI or the wide record.
    HWND MakeWordGrid(bool unicode = false, int rows = 30)
    {
        HWND table = MakeSelectingGrid(rows);
        host->answerCell = [](CellRecord& record) { lstrcpyA(record.text, Word); };
        host->answerCellW = [](CellRecordW& record) { lstrcpyW(record.text, WideWord); };
        if (unicode)
            Send(table, TBM_SETUNICODEFORMAT, 1);
        FullRepaint(table);
        ClearLog();
        return table;
    }

    // The picture a step left is the one a full repaint draws.
    static void ExpectSettled(HWND table, const std::string& step)
    {
        Pixels shown = Shot(table);
        EXPECT_TRUE(shown == FullRepaint(table)) << "after " << step;
    }

    // Repaints the view and checks every request and every cell of it: the
    // flag, the current cell's mark, the preset colours, and the pixels of
    // the background and of the word, drawn in the preset text colour within
    // the word's width in the test's font from the text margin.
    // In row-select mode the current cell's mark and highlight take its row.
    void ExpectPainted(HWND table, Block selected, Cell current, bool highlight = true, bool rowSelect = false)
    {
        ClearLog();
        Pixels pixels = FullRepaint(table);
        COLORREF back = GetSysColor(COLOR_HIGHLIGHT), text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        std::set<std::pair<int, int>> asked;
        int margin = State(table)->textMargin, width = TextWidth(font, Word);
        for (const Notification& n : Sent(TBN_GETCELL)) {
            int column = n.record.column, row = n.record.row;
            if (!asked.insert({column, row}).second)
                continue;
            bool inside = selected.Holds(column, row);
            bool marked = row == current.row && (rowSelect || column == current.column);
            bool lit = highlight && (inside || marked);
            std::string where = std::to_string(column) + "," + std::to_string(row);
            EXPECT_EQ((n.record.flags & TBF_SELECTED) != 0, inside) << where;
            EXPECT_EQ(n.record.param1, marked) << where;
            EXPECT_EQ(n.record.backColor, lit ? back : Back) << where;
            EXPECT_EQ(n.record.textColor, lit ? text : Ink) << where;
            RECT cell = CellPlace(table, column, row);
            EXPECT_EQ(pixels.at(cell.right - 3, (cell.top + cell.bottom) / 2), lit ? back : Back) << where;
            // Inside the focus frame, which is drawn in the text colour too.
            RECT inner = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
            RECT ink = BoundsOf(pixels, inner, lit ? text : Ink);
            EXPECT_LT(ink.left, ink.right) << where;
            EXPECT_GE(ink.left, cell.left + margin) << where;
            EXPECT_LE(ink.right, cell.left + margin + width + 1) << where;
        }
        // Every cell of the view was asked for.
        EXPECT_EQ(asked.size(), 4u * 10u);
    }
};

// The same flags, colours and pixels through the ANSI and the wide record.
class SelectionCells : public SelectionPaint, public testing::WithParamInterface<bool> {};

TEST_P(SelectionCells, ShowTheHighlightAndCarryTheFlag)
{
    HWND table = MakeWordGrid(GetParam());
    ASSERT_EQ(Select(table, 3, 6, 1, 2), 1);
    ExpectPainted(table, {1, 2, 3, 6}, {1, 2});
    // In the other direction, reaching the first column.
    ASSERT_EQ(Select(table, 0, 1, 2, 4), 1);
    ExpectPainted(table, {0, 1, 2, 4}, {2, 4});
}

INSTANTIATE_TEST_SUITE_P(Records, SelectionCells, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Unicode" : "Ansi"); });

TEST_F(SelectionPaint, HighlightOffKeepsTheFlagAndTheTablesColours)
{
    HWND table = MakeWordGrid();
    Send(table, TBM_SETHIGHLIGHT, 0);
    ASSERT_EQ(Select(table, 3, 6, 1, 2), 1);
    ExpectPainted(table, {1, 2, 3, 6}, {1, 2}, false);
}

// In row-select mode the range takes whole rows, from the first column.
TEST_F(SelectionPaint, RowSelectModeSelectsWholeRows)
{
    HWND table = MakeWordGrid();
    Send(table, TBM_SETROWSELECT, 1);
    ASSERT_EQ(Select(table, 2, 7, 1, 4), 1);
    ExpectPainted(table, {0, 4, 3, 7}, {0, 4}, true, true);
    ASSERT_EQ(Select(table, 1, 1, 1, 3), 1);
    ExpectPainted(table, {0, 1, 3, 3}, {0, 3}, true, true);
}

// Switched on and off again, the mode leaves the requests and the picture as
// they were before it was ever on.
TEST_F(SelectionPaint, ModeOffAsBeforeItWasOn)
{
    HWND table = MakeGrid(30, {50, 60, 70, 80});
    Send(table, TBM_SETHIGHLIGHT, 1);
    Send(table, TBM_SETCURROW, 0, 3);
    Pixels before = FullRepaint(table);
    ClearLog();
    FullRepaint(table);
    std::vector<Notification> requestsBefore = Sent(TBN_GETCELL);
    Send(table, TBM_SETSELECTMODE, 1);
    ASSERT_EQ(Select(table, 3, 6, 0, 3), 1);
    Send(table, TBM_SETSELECTMODE, 0);
    EXPECT_TRUE(Shot(table) == before);
    ClearLog();
    EXPECT_TRUE(FullRepaint(table) == before);
    std::vector<Notification> requests = Sent(TBN_GETCELL);
    ASSERT_EQ(requests.size(), requestsBefore.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].record.flags, 0);
        EXPECT_EQ(requests[i].record.param1, requestsBefore[i].record.param1);
        EXPECT_EQ(requests[i].record.backColor, requestsBefore[i].record.backColor);
    }
}

// Steps on every paint path, each followed by a look at the picture.
struct PathCase {
    const char* name;
    std::vector<std::function<void(HWND)>> steps;
};

class SelectionPaths : public SelectionPaint, public testing::WithParamInterface<PathCase> {};

std::function<void(HWND)> Selecting(int activeColumn, int activeRow, int flags = 0)
{
    return [=](HWND table) { SelectRange(table, 1, 4, activeColumn, activeRow, flags); };
}

std::function<void(HWND)> Sending(UINT message, WPARAM wParam, LPARAM lParam = 0)
{
    return [=](HWND table) { SendMessageA(table, message, wParam, lParam); };
}

TEST_P(SelectionPaths, LeaveThePictureOfAFullRepaint)
{
    HWND table = MakeWordGrid();
    SelectRange(table, 1, 4, 2, 6);
    ExpectSettled(table, "the start");
    const std::vector<std::function<void(HWND)>>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i](table);
        ExpectSettled(table, "step " + std::to_string(i + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SelectionPaths, testing::Values(
    PathCase{"GrowAndShrinkEveryWay",
             {Selecting(2, 7), Selecting(2, 5), Selecting(2, 2), Selecting(3, 2), Selecting(0, 2), Selecting(0, 9),
              Selecting(3, 9)}},
    PathCase{"CollapseOnAMove", {Sending(TBM_SETCURROW, 0, 8), Sending(TBM_SETCURCOL, 3)}},
    PathCase{"ScrollByOneRowEachWay",
             {Sending(WM_VSCROLL, SB_LINEDOWN), Sending(WM_VSCROLL, SB_LINEDOWN), Sending(WM_VSCROLL, SB_LINEUP)}},
    PathCase{"KeysWithoutShiftAtTheEdges",
             {Sending(WM_KEYDOWN, VK_DOWN), Sending(WM_KEYDOWN, VK_DOWN), Sending(WM_KEYDOWN, VK_DOWN),
              Sending(WM_KEYDOWN, VK_DOWN), Selecting(2, 1), Sending(WM_KEYDOWN, VK_UP), Sending(WM_KEYDOWN, VK_UP),
              Selecting(3, 10), Sending(WM_KEYDOWN, VK_RIGHT), Sending(WM_KEYDOWN, VK_LEFT)}},
    PathCase{"RangeBeyondTheView", {Selecting(2, 25), Sending(WM_VSCROLL, SB_LINEUP), Selecting(2, 26),
                                    Sending(TBM_SETTOPROW, 0, 0), Sending(WM_VSCROLL, SB_LINEDOWN)}},
    PathCase{"WholeColumnsAndRows",
             {Selecting(2, 6, TBSR_WHOLECOLUMNS), Sending(WM_VSCROLL, SB_LINEDOWN), Selecting(2, 6, TBSR_WHOLEROWS),
              Sending(TBM_SETCURROW, 0, 3)}},
    PathCase{"RedrawRowAndCell",
             {Sending(TBM_REDRAWROW, 0, 5), Sending(TBM_REDRAWCELL, 2, 6), Sending(TBM_REDRAWCELL, 0, 6)}},
    // A row redrawn while the range differs from the one the picture shows,
    // the range then set back: the row does not keep the other range.
    PathCase{"RowRedrawnUnderAnotherRange",
             {[](HWND table) {
                 SendMessageA(table, TBM_SETROWSELECT, 1, 0);
                 SendMessageA(table, TBM_REDRAWROW, 0, 5);
                 SendMessageA(table, TBM_SETROWSELECT, 0, 0);
             }}},
    PathCase{"RedrawOffAndOn", {Sending(TBM_SETREDRAW, 0), Selecting(3, 8), Sending(TBM_SETCURROW, 0, 2),
                                Sending(TBM_REDRAWROW, 0, 2), Sending(TBM_SETREDRAW, 1)}},
    PathCase{"HiddenCurrentRow", {Sending(TBM_HIDECURROW, 0), Sending(TBM_SETCURROW, 0, 3), Selecting(2, 7)}},
    PathCase{"RowSelectMode",
             {[](HWND table) {
                  SendMessageA(table, TBM_SETROWSELECT, 1, 0);
                  InvalidateRect(table, nullptr, FALSE);
              },
              Selecting(0, 7), Selecting(0, 2), Sending(WM_KEYDOWN, VK_DOWN), Selecting(0, 9),
              Sending(WM_VSCROLL, SB_LINEDOWN)}},
    PathCase{"HighlightSwitched", {Sending(TBM_SETHIGHLIGHT, 0), Selecting(3, 8), Sending(TBM_SETHIGHLIGHT, 1)}},
    PathCase{"ModeSwitched", {Sending(TBM_SETSELECTMODE, 0), Sending(TBM_SETSELECTMODE, 1), Selecting(3, 8)}},
    PathCase{"CountsLowered", {Sending(TBM_SETROWCOUNT, 0, 6), Sending(TBM_SETCOLCOUNT, 2), Selecting(0, 2)}}),
    [](const auto& info) { return std::string(info.param.name); });

// One step of the active end repaints the rows whose cells change and the
// rows the focus frame leaves and reaches, not the whole view.
struct StepCase {
    const char* name;
    Cell active;
    std::set<int> rowsAsked;
};

class SelectionStep : public SelectionPaint, public testing::WithParamInterface<StepCase> {};

TEST_P(SelectionStep, RepaintsOnlyTheRowsThatChange)
{
    const StepCase& c = GetParam();
    HWND table = MakeWordGrid();
    SelectRange(table, 1, 3, 2, 5);
    UpdateWindow(table);
    ClearLog();
    SelectRange(table, 1, 3, c.active.column, c.active.row);
    std::set<int> rows;
    for (const auto& [row, cells] : CellsAskedPerRow())
        rows.insert(row);
    EXPECT_EQ(rows, c.rowsAsked);
    ExpectSettled(table, c.name);
}

INSTANTIATE_TEST_SUITE_P(Steps, SelectionStep, testing::Values(
    StepCase{"Down", {2, 6}, {5, 6}},
    StepCase{"Up", {2, 4}, {4, 5}},
    StepCase{"PastTheAnchor", {2, 2}, {2, 3, 4, 5}},
    StepCase{"Right", {3, 5}, {3, 4, 5}},
    StepCase{"Left", {1, 5}, {3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cache keeps a cell's own answer: a cell stored while it was selected
// is served without the flag and the highlight once it is not, and a stored
// cell that becomes selected is served with them.
class SelectionCache : public SelectionPaint, public testing::WithParamInterface<bool> {};

TEST_P(SelectionCache, ServesNoStaleFlagOrHighlight)
{
    bool highlight = GetParam();
    HWND table = MakeWordGrid();
    Send(table, TBM_SETHIGHLIGHT, highlight);
    // A served cell is left as the cache fills it in.
    host->answerCell = [](CellRecord& record) {
        if (!record.param2)
            lstrcpyA(record.text, Word);
    };
    ASSERT_EQ(TB_StartCache(table, 31), 1);
    ASSERT_EQ(Select(table, 3, 6, 1, 2), 1);
    TB_RefreshCache(table);
    ExpectPainted(table, {1, 2, 3, 6}, {1, 2}, highlight);
    Send(table, TBM_SETCURROW, 0, 8);
    ExpectPainted(table, {1, 8, 1, 8}, {1, 8}, highlight);
    ASSERT_EQ(Select(table, 3, 6, 1, 2), 1);
    ExpectPainted(table, {1, 2, 3, 6}, {1, 2}, highlight);
    // Most cells came from the cache.
    int served = 0;
    for (const Notification& n : Sent(TBN_GETCELL))
        served += n.record.param2 == 1;
    EXPECT_GT(served, 30);
}

INSTANTIATE_TEST_SUITE_P(Highlight, SelectionCache, testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

// A parent that answers the bit itself: with the mode off the cache serves
// its answer as it was given, as before the mode existed; with it on the bit
// is the table's, in every cell served.
TEST_F(SelectionPaint, CacheServesTheParentsOwnBitOnlyWithTheModeOff)
{
    HWND table = MakeWordGrid();
    Send(table, TBM_SETSELECTMODE, 0);
    host->answerCell = [](CellRecord& record) {
        if (!record.param2) {
            lstrcpyA(record.text, Word);
            record.flags = TBF_SELECTED | TBF_CHECKED;
        }
    };
    ASSERT_EQ(TB_StartCache(table, 31), 1);
    FullRepaint(table);
    for (bool on : {false, true}) {
        Send(table, TBM_SETSELECTMODE, on);
        SelectRange(table, 3, 6, 1, 2);
        ClearLog();
        FullRepaint(table);
        int served = 0;
        for (const Notification& n : Sent(TBN_GETCELL)) {
            if (n.record.param2 != 1)
                continue;
            ++served;
            bool selected = on && Block{1, 2, 3, 6}.Holds(n.record.column, n.record.row);
            int expected = TBF_CHECKED | (!on || selected ? TBF_SELECTED : 0);
            EXPECT_EQ(n.record.flags, expected) << n.record.column << "," << n.record.row << (on ? " on" : " off");
        }
        EXPECT_GT(served, 30);
    }
}

// A parent that changes the range or the counts while it hears of the range
// or answers a cell: the picture still ends as a full repaint draws it.
struct ParentCase {
    const char* name;
    int code;
    Cell when;  // the cell request it acts in (for TBN_GETCELL)
    std::function<void(HWND)> act;
};

class SelectionParent : public SelectionPaint, public testing::WithParamInterface<ParentCase> {};

TEST_P(SelectionParent, InsideANotification)
{
    const ParentCase& c = GetParam();
    HWND table = MakeWordGrid();
    bool acted = false;
    host->onNotify = [&](CellRecord& record, int code, HWND from) {
        if (acted || from != table || code != c.code ||
            (code == TBN_GETCELL && (record.column != c.when.column || record.row != c.when.row)))
            return;
        acted = true;
        c.act(table);
    };
    SelectRange(table, 0, 3, 0, 3);
    EXPECT_TRUE(acted);
    ExpectSettled(table, "the parent's change");
}

INSTANTIATE_TEST_SUITE_P(Parents, SelectionParent, testing::Values(
    ParentCase{"RangeInItsReport", TBN_RANGECHANGED, {}, [](HWND table) { SelectRange(table, 3, 7, 1, 2); }},
    ParentCase{"AnchorInACellRequest", TBN_GETCELL, {1, 3}, [](HWND table) { SelectRange(table, 3, 3, 0, 3); }},
    ParentCase{"RowSelectInACellRequest", TBN_GETCELL, {1, 3}, Sending(TBM_SETROWSELECT, 1)},
    ParentCase{"RangeInACellRequest", TBN_GETCELL, {2, 0}, [](HWND table) { SelectRange(table, 3, 8, 1, 5); }},
    ParentCase{"RowsInItsReport", TBN_RANGECHANGED, {}, Sending(TBM_SETROWCOUNT, 0, 5)},
    ParentCase{"ColumnsInACellRequest", TBN_GETCELL, {2, 3}, Sending(TBM_SETCOLCOUNT, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// The edit child over a cell of the range keeps its place in the picture.
TEST_F(SelectionPaint, AroundTheInCellEdit)
{
    HWND table = MakeWordGrid();
    ASSERT_EQ(TB_StartEditEx(table, "", "aaaaaaaaaa", "", 0, 1, 5), 1);
    HWND edit = HWND(Send(table, TBM_GETEDITWINDOW));
    ASSERT_TRUE(IsWindowVisible(edit));
    RECT place = CellPlace(table, 1, 5);
    for (Cell anchor : {Cell{3, 8}, Cell{0, 2}, Cell{1, 5}}) {
        ASSERT_EQ(Select(table, anchor.column, anchor.row, 1, 5), 1);
        std::string step = "anchor " + std::to_string(anchor.column) + "," + std::to_string(anchor.row);
        EXPECT_TRUE(IsWindowVisible(edit)) << step;
        Pixels shown = Shot(table);
        EXPECT_EQ(shown.CountColor(place, GetSysColor(COLOR_HIGHLIGHT)), 0) << step;
        ExpectSettled(table, step);
    }
}

}  // namespace
