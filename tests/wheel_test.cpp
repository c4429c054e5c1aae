// The mouse wheel, turned and tilted through the system's input queue: how
// far it scrolls the rows and the columns, what the parent hears, and that
// the screen then shows what a full repaint draws.
#include "heading_fixture.h"
#include "input.h"

#include <algorithm>
#include <string>

namespace {

// Sets the system's lines per notch for one test and puts the old value
// back, also when the test fails.
class WheelLines {
public:
    explicit WheelLines(UINT lines)
    {
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &old_, 0);
        SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
    }
    ~WheelLines() { SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, old_, nullptr, 0); }
    WheelLines(const WheelLines&) = delete;
    WheelLines& operator=(const WheelLines&) = delete;

private:
    UINT old_ = 3;
};

// Counts the wheel messages a window receives, which it then handles as
// before.
class WheelCounter {
public:
    explicit WheelCounter(HWND window) : window_(window)
    {
        SetPropA(window, "WheelCounter", this);
        original_ = WNDPROC(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(Count)));
    }
    ~WheelCounter()
    {
        if (IsWindow(window_)) {
            SetWindowLongPtrA(window_, GWLP_WNDPROC, LONG_PTR(original_));
            RemovePropA(window_, "WheelCounter");
        }
    }
    WheelCounter(const WheelCounter&) = delete;
    WheelCounter& operator=(const WheelCounter&) = delete;

    int turns = 0;  // WM_MOUSEWHEEL
    int tilts = 0;  // WM_MOUSEHWHEEL

private:
    static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* counter = static_cast<WheelCounter*>(GetPropA(window, "WheelCounter"));
        counter->turns += message == WM_MOUSEWHEEL;
        counter->tilts += message == WM_MOUSEHWHEEL;
        return CallWindowProcA(counter->original_, window, message, wParam, lParam);
    }

    HWND window_;
    WNDPROC original_ = nullptr;
};

}  // namespace

// 30 rows of 20 pixels under a row heading and a column heading, each row in
// colours of its own, so a row drawn in the wrong place shows; the table has
// the focus and the pointer rests over it.
class Wheel : public HeadingTest {
protected:
    void MakeWheelScene(std::vector<int> widths = {100, 100, 100}, DWORD bars = WS_VSCROLL)
    {
        parent = [this](CellRecord& record, int code, HWND from) {
            if (code == TBN_GETCELL && from == table)
                record.backColor = CellBack[(record.row + record.column) % 4];
            if (alsoAnswer)
                alsoAnswer(record, code, from);
        };
        MakeScene({.widths = widths, .rows = 30, .tableStyle = bars});
        counter = std::make_unique<WheelCounter>(table);
        SetForegroundWindow(host->window());
        SetFocus(table);
        PlacePointer(table, 50, 30);
        Pump();
        ClearLog();
    }

    // One turn or tilt of real input; waits until the table has had it.
    void Turn(int delta)
    {
        int before = counter->turns;
        SendWheel(delta);
        ASSERT_TRUE(PumpUntil([&] { return counter->turns > before; })) << "no wheel message came";
        Pump();
    }
    void Tilt(int delta)
    {
        int before = counter->tilts;
        SendTilt(delta);
        ASSERT_TRUE(PumpUntil([&] { return counter->tilts > before; })) << "no horizontal wheel message came";
        Pump();
    }

    int Top() const { return int(Send(table, TBM_GETTOPROW)); }
    int Left() const { return State(table)->leftColumn; }

    // After any step the screen shows what a full repaint of the table and
    // its headings draws.
    void ExpectFullRepaintShown(const std::string& step)
    {
        std::vector<Pixels> shown = {Pixels(table), Pixels(rowHeading), Pixels(columnHeading)};
        RepaintAll();
        EXPECT_TRUE(Pixels(table) == shown[0]) << "table after " << step;
        EXPECT_TRUE(Pixels(rowHeading) == shown[1]) << "row heading after " << step;
        EXPECT_TRUE(Pixels(columnHeading) == shown[2]) << "column heading after " << step;
    }

    std::unique_ptr<WheelCounter> counter;
    std::function<void(CellRecord&, int code, HWND from)> alsoAnswer;
};

namespace {

struct NotchCase {
    const char* name;
    UINT lines;  // the system's lines per notch
    int rows;    // rows a notch scrolls; 0: a page
};

void PrintTo(const NotchCase& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace

class WheelNotches : public Wheel, public testing::WithParamInterface<NotchCase> {};

// Down to the last page notch by notch, one notch against the end, then up
// to the top and one notch against it: each notch that asks beyond an end is
// reported once, as the scroll bar's requests report it, and the view stops
// there.
TEST_P(WheelNotches, ScrollTheRowsBothWaysAndStopAtTheEnds)
{
    WheelLines lines(GetParam().lines);
    MakeWheelScene();
    int visible = int(Send(table, TBM_GETVISIBLEROWS)), last = 30 - visible;
    int step = GetParam().rows ? GetParam().rows : visible;
    for (int away : {-1, 1}) {  // a turn towards the user scrolls down
        for (bool atEnd = false; !atEnd;) {
            int top = Top(), asked = top - away * step, expected = std::clamp(asked, 0, last);
            std::string notch = (away < 0 ? "a notch down from " : "a notch up from ") + std::to_string(top);
            ClearLog();
            Turn(away * WHEEL_DELTA);
            EXPECT_EQ(Top(), expected) << notch;
            EXPECT_EQ(GetScrollPos(table, SB_VERT), expected) << notch;
            EXPECT_EQ(Send(table, TBM_GETCURROW), 0) << notch << ": the current row stays";
            EXPECT_EQ(Count(TBN_PASTEND), asked > last ? 1 : 0) << notch;
            EXPECT_EQ(Count(TBN_PASTSTART), asked < 0 ? 1 : 0) << notch;
            if (expected != top) {
                ASSERT_GE(Count(TBN_TOPROWCHANGED), 1) << notch;
                EXPECT_EQ(Sent(TBN_TOPROWCHANGED).back().record.row, expected) << notch;
            }
            ExpectFullRepaintShown(notch);
            atEnd = expected == top;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, WheelNotches, testing::Values(
    NotchCase{"OneLine", 1, 1},
    NotchCase{"ThreeLines", 3, 3},
    NotchCase{"SevenLines", 7, 7},
    NotchCase{"MoreThanAPage", 25, 25},  // two pages and five lines
    NotchCase{"Page", WHEEL_PAGESCROLL, 0}));

TEST_F(Wheel, NoLinesPerNotchScrollsNothing)
{
    WheelLines lines(0);
    MakeWheelScene();
    Turn(-WHEEL_DELTA);
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(Codes().empty());
}

namespace {

struct PartialCase {
    const char* name;
    UINT lines;
    int top;                  // before the turns
    std::vector<int> deltas;  // one turn each
    std::vector<int> tops;    // after each turn
};

void PrintTo(const PartialCase& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace

class WheelParts : public Wheel, public testing::WithParamInterface<PartialCase> {};

// A high-resolution wheel turns in parts of a notch, which add up until
// they make a line (or a page); a turn the other way starts afresh.
TEST_P(WheelParts, AddUpToWholeSteps)
{
    const PartialCase& c = GetParam();
    WheelLines lines(c.lines);
    MakeWheelScene();
    ASSERT_EQ(Send(table, TBM_GETVISIBLEROWS), 10);
    Send(table, TBM_SETTOPROW, 0, c.top);
    Pump();
    std::vector<int> tops;
    for (int delta : c.deltas) {
        Turn(delta);
        tops.push_back(Top());
        ExpectFullRepaintShown("a turn by " + std::to_string(delta));
    }
    EXPECT_EQ(tops, c.tops);
}

INSTANTIATE_TEST_SUITE_P(Turns, WheelParts, testing::Values(
    PartialCase{"QuartersOfThreeLines", 3, 10, {-30, -30, -30, -30}, {10, 11, 12, 13}},
    PartialCase{"TheOtherWayDropsWhatWasLeft", 3, 10, {-30, -30, 60, 60}, {10, 11, 10, 8}},
    PartialCase{"HalvesOfAPage", WHEEL_PAGESCROLL, 0, {-60, -60, 60, 60}, {0, 10, 10, 0}}));

// Eight columns of 100 pixels in a client 400 wide: a tilt to the right
// scrolls one column a notch up to the last column, half notches add up, and
// a tilt to the left scrolls back to the first.
TEST_F(Wheel, TiltScrollsTheColumnsOneANotchBothWaysAndStopsAtTheEnds)
{
    MakeWheelScene(std::vector<int>(8, 100), WS_VSCROLL | WS_HSCROLL);
    std::vector<int> lefts;
    auto tiltAndLook = [&](int delta) {
        Tilt(delta);
        lefts.push_back(Left());
        EXPECT_EQ(GetScrollPos(table, SB_HORZ), Left());
        ExpectFullRepaintShown("a tilt by " + std::to_string(delta) + " to column " + std::to_string(Left()));
    };
    for (int notch = 0; notch < 8; ++notch)
        tiltAndLook(WHEEL_DELTA);
    EXPECT_EQ(lefts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7}));
    lefts.clear();
    for (int delta : {-60, -60, 60, -WHEEL_DELTA})
        tiltAndLook(delta);
    EXPECT_EQ(lefts, (std::vector<int>{7, 6, 6, 5}));
    lefts.clear();
    for (int notch = 0; notch < 6; ++notch)
        tiltAndLook(-WHEEL_DELTA);
    EXPECT_EQ(lefts, (std::vector<int>{4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(Send(table, TBM_GETCURCOL), 0) << "the current column stays";
}

// As the bars do: a table without rows ignores the wheel, one without a
// horizontal bar the tilt.
TEST_F(Wheel, NeedsRowsToTurnAndTheHorizontalBarToTilt)
{
    WheelLines lines(3);
    MakeWheelScene(std::vector<int>(8, 100), WS_VSCROLL);
    Tilt(WHEEL_DELTA);
    EXPECT_EQ(Left(), 0);
    Send(table, TBM_SETROWCOUNT, 0, 0);
    Pump();
    ClearLog();
    Turn(-WHEEL_DELTA);
    Turn(WHEEL_DELTA);
    EXPECT_EQ(Top(), -1);
    EXPECT_TRUE(Codes().empty());
}

namespace {

struct ModifierCase {
    const char* name;
    std::vector<WORD> keys;
    bool tableScrolls;
};

void PrintTo(const ModifierCase& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace

class WheelModifiers : public Wheel, public testing::WithParamInterface<ModifierCase> {};

// The table keeps a plain turn for itself: the parent, which the default
// procedure used to hand every turn, no longer receives it. With Ctrl or
// Shift held the turn goes on as the default procedure hands it, which for
// the horizontal wheel depends on the platform: a plain child shows how.
TEST_P(WheelModifiers, DecideWhetherTheTableOrItsParentTakesTheTurn)
{
    const ModifierCase& c = GetParam();
    WheelLines lines(3);
    MakeWheelScene(std::vector<int>(8, 100), WS_VSCROLL | WS_HSCROLL);
    WheelCounter atParent(host->window());
    HWND plain = CreateTestChild("PlainChild", DefWindowProcA, host->window(), 0, {0, 0, 10, 10});
    SendMessageA(plain, WM_MOUSEHWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    DestroyWindow(plain);
    int tiltsHandedOn = atParent.tilts;
    atParent.tilts = 0;
    HeldKeys held(c.keys);
    ASSERT_TRUE(held.stable());
    Turn(-WHEEL_DELTA);
    Tilt(WHEEL_DELTA);
    EXPECT_EQ(Top(), c.tableScrolls ? 3 : 0);
    EXPECT_EQ(Left(), c.tableScrolls ? 1 : 0);
    EXPECT_EQ(atParent.turns, c.tableScrolls ? 0 : 1);
    EXPECT_EQ(atParent.tilts, c.tableScrolls ? 0 : tiltsHandedOn);
}

INSTANTIATE_TEST_SUITE_P(Keys, WheelModifiers, testing::Values(
    ModifierCase{"None", {}, true},
    ModifierCase{"Ctrl", {VK_CONTROL}, false},
    ModifierCase{"Shift", {VK_SHIFT}, false}));

// The message hook sees the turns first and may take them away.
TEST_F(Wheel, MessageHookCanTakeTheTurnAway)
{
    WheelLines lines(3);
    MakeWheelScene(std::vector<int>(8, 100), WS_VSCROLL | WS_HSCROLL);
    alsoAnswer = [](CellRecord& record, int code, HWND) {
        if (code == TBN_MESSAGE && (record.code == WM_MOUSEWHEEL || record.code == WM_MOUSEHWHEEL))
            record.code = WM_NULL;
    };
    Send(table, TBM_SETMESSAGEHOOK, 1);
    Turn(-WHEEL_DELTA);
    Tilt(WHEEL_DELTA);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Left(), 0);
    Send(table, TBM_SETMESSAGEHOOK, 0);
    Turn(-WHEEL_DELTA);
    EXPECT_EQ(Top(), 3);
}

// The edit has the focus, so the turn comes to it and the default procedure
// hands it to the table. The edit would stay over a cell that scrolls away:
// the edit ends first, handing its text to the parent, as when a click on the
// scroll bar takes the focus.
TEST_F(Wheel, TurnDuringAnEditEndsTheEditThenScrolls)
{
    WheelLines lines(3);
    MakeWheelScene();
    ASSERT_EQ(TB_StartEditEx(table, "typed", "aaaaaaaaaa", "", 0, 1, 2), 1);
    HWND edit = HWND(Send(table, TBM_GETEDITWINDOW));
    ASSERT_EQ(GetFocus(), edit);
    std::string handed;
    alsoAnswer = [&handed](CellRecord& record, int code, HWND) {
        if (code == TBN_EDITEND)
            handed = record.text;
    };
    Pump();
    ClearLog();
    Turn(-WHEEL_DELTA);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    auto end = Sent(TBN_EDITEND)[0];
    EXPECT_EQ(handed, "typed");
    EXPECT_EQ(end.record.row, 2);
    EXPECT_EQ(end.record.column, 1);
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(GetFocus(), table);
    EXPECT_EQ(Top(), 3);
    ExpectFullRepaintShown("a notch during an edit");
}
