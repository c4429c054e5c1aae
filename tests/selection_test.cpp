// Choosing a range of cells with real input: Shift with the arrows and page
// keys, Shift+click, drags with their autoscroll, the headings' captions and
// Ctrl+A. After every step the range read back, its report and the picture,
// which must be what a full repaint draws.
#include "heading_fixture.h"
#include "input.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace {

constexpr int Columns = 6;  // 100 pixels each: four show in the 400-pixel table
constexpr int Rows = 40;
constexpr int StartColumn = 2;
constexpr int StartRow = 5;

// A range by its ends and stretching bits, as TBM_GETSELECTION gives them.
struct Ends {
    int anchorColumn, anchorRow, activeColumn, activeRow;
    int flags = 0;
    bool operator==(const Ends&) const = default;
};

void PrintTo(const Ends& ends, std::ostream* out)
{
    *out << "anchor " << ends.anchorColumn << "," << ends.anchorRow << " active " << ends.activeColumn << ","
         << ends.activeRow << " flags " << ends.flags;
}

constexpr Ends At(int column, int row, int flags = 0)
{
    return {column, row, column, row, flags};
}

constexpr Ends Start = At(StartColumn, StartRow);

// The centre of a cell while the view starts at row 0 and column 0.
constexpr POINT CentreOf(int column, int row)
{
    return {column * 100 + 50, row * RowHeight + RowHeight / 2};
}

// The heading scene with six columns of 100 pixels and 40 rows; the table's
// cells keep the colours the table presets, so the highlight of the range
// shows. The current cell is (2, 5) and the table has the focus.
class Selecting : public HeadingTest {
protected:
    void SetUp() override
    {
        HeadingTest::SetUp();
        MakeScene({.widths = std::vector<int>(Columns, 100), .rows = Rows});
        host->onNotify = [this](CellRecord& record, int code, HWND from) {
            if (code == TBN_GETCELL && from != table)
                record.backColor = HeadingCellBack(record, from == rowHeading);
            if (parent)
                parent(record, code, from);
        };
        Send(table, TBM_SETHIGHLIGHT, 1);
        Send(table, TBM_SETCURCOL, StartColumn);
        Send(table, TBM_SETCURROW, 0, StartRow);
        SetForegroundWindow(host->window());
        SetFocus(table);
        Settle();
        ASSERT_EQ(GetFocus(), table);
    }

    void SwitchOn()
    {
        ASSERT_EQ(Send(table, TBM_SETSELECTMODE, 1), 1);
        Settle();
        previous = Ends{Start};
        ClearLog();
    }

    void Settle()
    {
        PumpFor(30);
        RepaintAll();
        Pump();
    }

    // Presses a key while others are held through the input queue, and waits
    // until the table has had it.
    void Press(WORD key, std::vector<WORD> held = {})
    {
        HeldKeys keys(std::move(held));
        ASSERT_TRUE(keys.stable());
        PumpFor(30);
        ClearLog();
        PressKey(key);
        ASSERT_TRUE(PumpUntil([&] { return KeyReported(key); }));
        PumpFor(30);
        // The key is reported before anything else happens.
        EXPECT_EQ(Codes().front(), TBN_KEYDOWN);
    }

    bool KeyReported(WORD key) const
    {
        for (const Notification& n : Sent(TBN_KEYDOWN))
            if (n.record.param1 == key)
                return true;
        return false;
    }

    // Clicks the left button on a client point of the table or a heading,
    // Shift held when asked; waits for the release's report.
    void Click(HWND window, POINT at, bool shift = false)
    {
        // Keys are held only after the pointer arrived: the system may drop
        // keys held while it enters a window.
        MovePointer(window, at.x, at.y);
        ASSERT_TRUE(PumpUntil([&] { return PointerAt(window, at); }));
        HeldKeys keys(shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
        ASSERT_TRUE(keys.stable());
        PumpFor(30);
        ClearLog();
        SendButton(MOUSEEVENTF_LEFTDOWN);
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return Released(window); }));
        PumpFor(30);
    }

    static bool PointerAt(HWND window, POINT at)
    {
        POINT pointer;
        GetCursorPos(&pointer);
        ScreenToClient(window, &pointer);
        return std::abs(pointer.x - at.x) <= 1 && std::abs(pointer.y - at.y) <= 1;
    }

    bool Released(HWND window) const
    {
        for (const Notification& n : Sent(TBN_LBUTTON))
            if (n.window == window && n.record.param2 == 0)
                return true;
        return false;
    }

    // The cells the ends select: a span of each axis, or all of it.
    RECT CellsOf(const Ends& ends) const
    {
        auto span = [](int one, int other, bool whole, int count) {
            return whole ? std::pair{0, count - 1} : std::pair{std::min(one, other), std::max(one, other)};
        };
        bool allColumns = (ends.flags & TBSR_WHOLEROWS) || rowSelect;
        auto [left, right] = span(ends.anchorColumn, ends.activeColumn, allColumns, Columns);
        auto [top, bottom] = span(ends.anchorRow, ends.activeRow, ends.flags & TBSR_WHOLECOLUMNS, Rows);
        return {left, top, right, bottom};
    }

    // The range read back, the report of the step when the range changed
    // (none when it did not), and the picture: the range's cells in view in
    // the highlight colour, and what a full repaint draws.
    void ExpectSelection(const Ends& want)
    {
        UpdateWindow(table);
        TableRange got = {};
        EXPECT_EQ(Send(table, TBM_GETSELECTION, 0, LPARAM(&got)), 1);
        EXPECT_EQ((Ends{got.anchorColumn, got.anchorRow, got.activeColumn, got.activeRow, got.flags}), want);
        RECT cells = CellsOf(want);
        EXPECT_TRUE(SameRect({got.firstColumn, got.firstRow, got.lastColumn, got.lastRow}, cells));
        std::vector<Notification> reports = Sent(TBN_RANGECHANGED);
        if (want == previous) {
            EXPECT_TRUE(reports.empty()) << "a range that did not change was reported";
        } else if (reports.empty()) {
            ADD_FAILURE() << "no TBN_RANGECHANGED";
        } else {
            const CellRecord& report = reports.back().record;
            EXPECT_EQ((Ends{report.param1, report.param2, report.column, report.row, report.flags}), want);
            EXPECT_TRUE(SameRect(report.rect, cells));
        }
        previous = want;
        ExpectPicture(cells);
    }

    void ExpectPicture(const RECT& cells)
    {
        Pixels shown(table);
        COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        int top = int(Send(table, TBM_GETTOPROW));
        for (int row = top; row < std::min(top + 10, Rows); ++row)
            for (int column = State(table)->leftColumn; column < Columns; ++column) {
                CellGeometry cell = {column, row};
                Send(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
                if (cell.left >= shown.width())
                    break;
                int x = (cell.left + std::min<int>(cell.right, shown.width())) / 2;
                bool inside = column >= cells.left && column <= cells.right && row >= cells.top && row <= cells.bottom;
                EXPECT_EQ(shown.at(x, (cell.top + cell.bottom) / 2) == highlight, inside)
                    << "cell " << column << "," << row;
            }
        EXPECT_TRUE(shown == FullRepaint(table)) << "the picture differs from a full repaint";
    }

    bool rowSelect = false;
    Ends previous{};
};

// Steps of Shift with an arrow or page key, or the key alone, and the range
// after each; a step that runs into an end of the table also reports it.
struct KeyStep {
    WORD key;
    bool shift;
    Ends after;
    int overshoot = 0;  // TBN_PASTSTART or TBN_PASTEND
};

struct KeySequence {
    const char* name;
    int startRow;
    std::vector<KeyStep> steps;
};

class ShiftKeys : public Selecting, public testing::WithParamInterface<KeySequence> {};

TEST_P(ShiftKeys, ExtendFromTheAnchorAndCollapseWithoutShift)
{
    const KeySequence& sequence = GetParam();
    Send(table, TBM_SETCURROW, 0, sequence.startRow);
    SwitchOn();
    previous = At(StartColumn, sequence.startRow);
    for (const KeyStep& step : sequence.steps) {
        SCOPED_TRACE(testing::PrintToString(step.after));
        Press(step.key, step.shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
        ExpectSelection(step.after);
        if (step.overshoot)
            EXPECT_EQ(Count(step.overshoot), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ShiftKeys, testing::Values(
    KeySequence{"Down", StartRow, {{VK_DOWN, true, {2, 5, 2, 6}}, {VK_DOWN, true, {2, 5, 2, 7}},
                                   {VK_UP, false, At(2, 6)}}},
    KeySequence{"Up", StartRow, {{VK_UP, true, {2, 5, 2, 4}}, {VK_UP, true, {2, 5, 2, 3}},
                                 {VK_DOWN, false, At(2, 4)}}},
    // The second step scrolls the view to the right.
    KeySequence{"Right", StartRow, {{VK_RIGHT, true, {2, 5, 3, 5}}, {VK_RIGHT, true, {2, 5, 4, 5}},
                                    {VK_LEFT, false, At(3, 5)}}},
    KeySequence{"Left", StartRow, {{VK_LEFT, true, {2, 5, 1, 5}}, {VK_LEFT, true, {2, 5, 0, 5}},
                                   {VK_RIGHT, false, At(1, 5)}}},
    // Round the anchor through every diagonal, shrinking the range to one
    // row or column and growing it on the other side.
    KeySequence{"DiagonalsAcrossTheAnchor", StartRow, {
        {VK_DOWN, true, {2, 5, 2, 6}}, {VK_RIGHT, true, {2, 5, 3, 6}},
        {VK_UP, true, {2, 5, 3, 5}}, {VK_UP, true, {2, 5, 3, 4}},
        {VK_LEFT, true, {2, 5, 2, 4}}, {VK_LEFT, true, {2, 5, 1, 4}},
        {VK_DOWN, true, {2, 5, 1, 5}}, {VK_DOWN, true, {2, 5, 1, 6}},
        {VK_RIGHT, true, {2, 5, 2, 6}}, {VK_RIGHT, true, {2, 5, 3, 6}}}},
    KeySequence{"Pages", StartRow, {
        {VK_NEXT, true, {2, 5, 2, 15}}, {VK_NEXT, true, {2, 5, 2, 25}},
        {VK_PRIOR, true, {2, 5, 2, 15}}, {VK_PRIOR, true, {2, 5, 2, 5}},
        {VK_PRIOR, true, {2, 5, 2, 0}, TBN_PASTSTART}, {VK_NEXT, false, At(2, 10)}}},
    // A key at an end moves nothing: with Shift the range stays, without it
    // collapses onto the current cell; both report the end as before.
    KeySequence{"PastTheStart", 1, {{VK_UP, true, {2, 1, 2, 0}}, {VK_UP, true, {2, 1, 2, 0}, TBN_PASTSTART},
                                    {VK_UP, false, At(2, 0), TBN_PASTSTART}}},
    KeySequence{"PastTheEnd", Rows - 2, {{VK_DOWN, true, {2, 38, 2, 39}},
                                         {VK_DOWN, true, {2, 38, 2, 39}, TBN_PASTEND},
                                         {VK_DOWN, false, At(2, 39), TBN_PASTEND}}}),
    [](const auto& info) { return std::string(info.param.name); });

// While the table extends the range, the parent hearing of the move reads the
// range extended.
TEST_F(Selecting, TheParentReadsTheExtendedRange)
{
    SwitchOn();
    TableRange read = {};
    parent = [&](CellRecord&, int code, HWND from) {
        if (code == TBN_ROWCHANGED && from == table)
            Send(table, TBM_GETSELECTION, 0, LPARAM(&read));
    };
    Press(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ((Ends{read.anchorColumn, read.anchorRow, read.activeColumn, read.activeRow, read.flags}),
              (Ends{2, 5, 2, 6}));
    ExpectSelection({2, 5, 2, 6});
}

// Open fault: a paint the parent asks for inside a notification may wait for
// the table's own, and the parent's move is then taken into the range only
// after the table's extending goes on, so the range extends to it rather than
// collapsing. Disabled until it is mended.
TEST_F(Selecting, DISABLED_AMoveTheParentMakesWhileTheTableExtendsCollapsesTheRange)
{
    SwitchOn();
    bool moved = false;
    parent = [&](CellRecord&, int code, HWND from) {
        if (code == TBN_ROWCHANGED && from == table && !moved) {
            moved = true;
            Send(table, TBM_SETCURROW, 0, 9);
        }
    };
    Press(VK_DOWN, {VK_SHIFT});
    parent = nullptr;
    ExpectSelection(At(2, 9));
}

TEST_F(Selecting, CtrlASelectsEveryCellAndLeavesTheCurrentCell)
{
    SwitchOn();
    Press(VK_DOWN, {VK_SHIFT});
    ExpectSelection({2, 5, 2, 6});
    Press('A', {VK_CONTROL});
    ExpectSelection(At(2, 6, TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS));
    Press(VK_RIGHT);
    ExpectSelection(At(3, 6));
}

// A Shift+click on a cell in each direction from the anchor.
struct ClickCase {
    const char* name;
    int column, row;
};

class ShiftClick : public Selecting, public testing::WithParamInterface<ClickCase> {};

TEST_P(ShiftClick, ExtendsFromTheAnchorAndAClickCollapses)
{
    const ClickCase& c = GetParam();
    SwitchOn();
    Click(table, CentreOf(c.column, c.row), true);
    ExpectSelection({StartColumn, StartRow, c.column, c.row});
    // The parent hears of the clicks as before, Shift among the keys.
    std::vector<Notification> clicks = Sent(TBN_LBUTTON);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].record.param1 & 2, 2);
    EXPECT_EQ(clicks[0].record.row, c.row);
    EXPECT_EQ(clicks[0].record.column, c.column);
    // A click on the current cell, away from where the last click was so as
    // not to make a double click, collapses the range onto it.
    POINT again = CentreOf(c.column, c.row);
    again.x -= 30;
    Click(table, again);
    EXPECT_EQ(Count(TBN_CLICKCURRENT), 1);
    ExpectSelection(At(c.column, c.row));
}

INSTANTIATE_TEST_SUITE_P(Directions, ShiftClick, testing::Values(
    ClickCase{"Down", 2, 8}, ClickCase{"Up", 2, 1}, ClickCase{"Right", 3, 5}, ClickCase{"Left", 0, 5},
    ClickCase{"UpLeft", 1, 2}, ClickCase{"DownRight", 3, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag from the anchor to a cell, or out of the table where the autoscroll
// runs until the parent hears of the stop cell (then the button is released).
struct DragCase {
    const char* name;
    POINT to;
    Ends after;
    int stopCode;  // 0: the pointer stays inside the table
    int stopAt;    // the row or column that stops the autoscroll
    bool dragSelect;
    bool shift = false;  // held from before the press, as a Shift+click going on into a drag
};

class Drag : public Selecting, public testing::WithParamInterface<DragCase> {
protected:
    bool stopped = false;
};

TEST_P(Drag, ExtendsToTheCellUnderThePointer)
{
    DragCase c = GetParam();
    Send(table, TBM_SETDRAGSELECT, c.dragSelect);
    SwitchOn();
    POINT start = CentreOf(StartColumn, StartRow);
    MovePointer(table, start.x, start.y);
    ASSERT_TRUE(PumpUntil([&] { return PointerAt(table, start); }));
    HeldKeys keys(c.shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
    ASSERT_TRUE(keys.stable());
    HeldLeftButton button;
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == table; }));
    PumpFor(30);
    ExpectSelection(Start);
    parent = [this, c](CellRecord& record, int code, HWND from) {
        bool there = code == c.stopCode && (code == TBN_COLCHANGED ? record.column : record.row) == c.stopAt;
        // A bound on the steps, so a loop that missed its stop fails rather than hangs.
        if (from == table && !stopped && c.stopCode && (there || host->log.size() > 5000)) {
            stopped = true;
            PostMessageA(table, WM_NULL, 0, 0);
            SendButton(MOUSEEVENTF_LEFTUP);
        }
    };
    ClearLog();
    MovePointer(table, c.to.x, c.to.y);
    if (c.stopCode) {
        ASSERT_TRUE(PumpUntil([&] { return Released(table); }));
    } else {
        ASSERT_TRUE(PumpUntil([&] {
            return Send(table, TBM_GETCURCOL) == c.after.activeColumn && Send(table, TBM_GETCURROW) == c.after.activeRow;
        }));
    }
    PumpFor(30);
    ExpectSelection(c.after);
    if (c.stopCode == TBN_PASTSTART)
        EXPECT_EQ(Sent(TBN_ROWCHANGED).back().record.row, 0);
    // Released, the range stays as the drag left it.
    ClearLog();
    if (!c.stopCode) {
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return Released(table); }));
        PumpFor(30);
    }
    EXPECT_EQ(GetCapture(), nullptr);
    ExpectSelection(c.after);
}

INSTANTIATE_TEST_SUITE_P(Directions, Drag, testing::Values(
    DragCase{"Down", CentreOf(2, 8), {2, 5, 2, 8}, 0, 0, true},
    DragCase{"Up", CentreOf(2, 2), {2, 5, 2, 2}, 0, 0, false},
    DragCase{"Right", CentreOf(3, 5), {2, 5, 3, 5}, 0, 0, true},
    DragCase{"Left", CentreOf(0, 5), {2, 5, 0, 5}, 0, 0, false},
    DragCase{"UpLeft", CentreOf(1, 1), {2, 5, 1, 1}, 0, 0, true},
    DragCase{"DownRightWithShift", CentreOf(3, 8), {2, 5, 3, 8}, 0, 0, false, true},
    // Out of the table, drag selection off or on alike.
    DragCase{"BelowTheTable", {250, 230}, {2, 5, 2, 14}, TBN_ROWCHANGED, 14, false},
    DragCase{"AboveTheTable", {250, -30}, {2, 5, 2, 0}, TBN_PASTSTART, 0, true},
    DragCase{"LeftOfTheTable", {-30, 110}, {2, 5, 0, 5}, TBN_COLCHANGED, 0, false},
    DragCase{"RightOfTheTable", {430, 110}, {2, 5, 5, 5}, TBN_COLCHANGED, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr int CaptionY = StripHeight / 2;

// A caption's column or row: the current cell moves there in its row or
// column, whole columns or rows; Shift+click extends from the anchor.
TEST_F(Selecting, HeadingCaptionsSelectWholeColumnsAndRows)
{
    SwitchOn();
    Click(columnHeading, {150, CaptionY});
    ExpectSelection(At(1, 5, TBSR_WHOLECOLUMNS));
    // The heading's clicks reach the parent as before.
    EXPECT_EQ(Count(TBN_LBUTTON), 2);
    // Column 3 would scroll the view: its right line lies past the table.
    Click(columnHeading, {250, CaptionY}, true);
    ExpectSelection({1, 5, 2, 5, TBSR_WHOLECOLUMNS});
    Click(columnHeading, {50, CaptionY}, true);
    ExpectSelection({1, 5, 0, 5, TBSR_WHOLECOLUMNS});
    // Shift with an arrow keeps the columns whole.
    Press(VK_DOWN, {VK_SHIFT});
    ExpectSelection({1, 5, 0, 6, TBSR_WHOLECOLUMNS});

    Click(rowHeading, {RowStripWidth / 2, CentreOf(0, 3).y});
    ExpectSelection(At(0, 3, TBSR_WHOLEROWS));
    Click(rowHeading, {RowStripWidth / 2, CentreOf(0, 7).y}, true);
    ExpectSelection({0, 3, 0, 7, TBSR_WHOLEROWS});
    Click(rowHeading, {RowStripWidth / 2, CentreOf(0, 1).y}, true);
    ExpectSelection({0, 3, 0, 1, TBSR_WHOLEROWS});
    // A click on a cell leaves whole rows behind.
    Click(table, CentreOf(2, 8));
    ExpectSelection(At(2, 8));
}

// In row-select mode the range is a run of rows: Left and Right scroll the
// columns and leave it, the row heading selects rows, the column heading none.
TEST_F(Selecting, RowSelectModeSelectsRunsOfRows)
{
    Send(table, TBM_SETROWSELECT, 1);
    rowSelect = true;
    SwitchOn();
    Press(VK_DOWN, {VK_SHIFT});
    ExpectSelection({2, 5, 2, 6});
    Press(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(State(table)->leftColumn, 1);
    ExpectSelection({2, 5, 2, 6});
    Press(VK_LEFT);
    EXPECT_EQ(State(table)->leftColumn, 0);
    ExpectSelection({2, 5, 2, 6});
    Click(rowHeading, {RowStripWidth / 2, CentreOf(0, 8).y});
    ExpectSelection(At(2, 8, TBSR_WHOLEROWS));
    Click(rowHeading, {RowStripWidth / 2, CentreOf(0, 3).y}, true);
    ExpectSelection({2, 8, 2, 3, TBSR_WHOLEROWS});
    Click(columnHeading, {50, CaptionY});
    ExpectSelection({2, 8, 2, 3, TBSR_WHOLEROWS});
    Press(VK_DOWN);
    ExpectSelection(At(2, 4));
}

// With the mode off the same input selects no range and reports none; the
// current cell moves as it always did.
TEST_F(Selecting, ModeOffTheSameInputSelectsNothing)
{
    auto expectNoRange = [&](int column, int row) {
        UpdateWindow(table);
        TableRange got;
        EXPECT_EQ(Send(table, TBM_GETSELECTION, 0, LPARAM(&got)), 0);
        EXPECT_EQ(got.firstRow, -1);
        EXPECT_EQ(Count(TBN_RANGECHANGED), 0);
        EXPECT_EQ(Send(table, TBM_GETCURCOL), column);
        EXPECT_EQ(Send(table, TBM_GETCURROW), row);
        ClearLog();
        FullRepaint(table);
        for (const Notification& n : Sent(TBN_GETCELL))
            EXPECT_EQ(n.record.flags & TBF_SELECTED, 0);
    };
    Press(VK_DOWN, {VK_SHIFT});
    expectNoRange(2, 6);
    Press('A', {VK_CONTROL});
    expectNoRange(2, 6);
    Click(table, CentreOf(3, 8), true);
    expectNoRange(3, 8);
    Click(columnHeading, {50, CaptionY});
    expectNoRange(3, 8);
    Click(rowHeading, {RowStripWidth / 2, CentreOf(0, 2).y}, true);
    expectNoRange(3, 8);
    // Without drag selection a drag leaves the current cell as before.
    Send(table, TBM_SETDRAGSELECT, 0);
    POINT start = CentreOf(3, 8);
    MovePointer(table, start.x, start.y);
    ASSERT_TRUE(PumpUntil([&] { return PointerAt(table, start); }));
    {
        HeldLeftButton button;
        ASSERT_TRUE(PumpUntil([&] { return GetCapture() == table; }));
        POINT to = CentreOf(1, 2);
        MovePointer(table, to.x, to.y);
        ASSERT_TRUE(PumpUntil([&] { return PointerAt(table, to); }));
        PumpFor(50);
    }
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
    expectNoRange(3, 8);
}

// A parent may destroy the table when it hears of the key or of the move
// past the end; the move stops there.
class DestroyedMidMove : public Selecting, public testing::WithParamInterface<int> {};

TEST_P(DestroyedMidMove, StopsTheMove)
{
    Send(table, TBM_SETCURROW, 0, Rows - 1);
    SwitchOn();
    // Shift's own key report comes first and is left alone.
    parent = [this](CellRecord& record, int code, HWND from) {
        if (from == table && code == GetParam() && (code == TBN_PASTEND || record.param1 == VK_DOWN))
            DestroyWindow(table);
    };
    {
        HeldKeys shift({VK_SHIFT});
        ASSERT_TRUE(shift.stable());
        PumpFor(30);
        ClearLog();
        PressKey(VK_DOWN);
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(table); }));
    }
    EXPECT_EQ(Count(GetParam()), 1);
    EXPECT_EQ(Count(TBN_RANGECHANGED), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, DestroyedMidMove, testing::Values(TBN_KEYDOWN, TBN_PASTEND));

}  // namespace
