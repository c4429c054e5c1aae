// Clicks, double clicks, drag selection, autoscroll and tracking mode, as the
// parent sees them in its notifications.
#include "harness.h"
#include "input.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

bool IsMouseReport(int code)
{
    return code == TBN_LBUTTON || code == TBN_RBUTTON || code == TBN_DBLCLK || code == TBN_CLICKCURRENT ||
           code == TBN_TRACK;
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// 30 rows of 20 pixels; columns 50, 60, 70, 80, 90 wide in a client area of
// 300 x 200, so ten rows and four whole columns show. Cell (0, 0) is current
// and painted.
class Mouse : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        table = MakeScene(30, 5);
    }

    HWND MakeScene(int rows, int columns)
    {
        HWND made = MakeTable({.rows = rows, .columns = columns, .x = 20, .y = 40, .width = 300, .height = 200});
        Send(made, TBM_SETROWHEIGHT, 20);
        const int widths[] = {50, 60, 70, 80, 90};
        for (int column = 0; column < 5; ++column)
            Send(made, TBM_SETCOLWIDTH, column, widths[column]);
        Pump();
        ClearLog();
        return made;
    }

    // The reports of clicks and tracking, in order.
    std::vector<Notification> MouseReports() const
    {
        std::vector<Notification> found;
        for (const Notification& n : host->log)
            if (IsMouseReport(n.code))
                found.push_back(n);
        return found;
    }

    // Every code but cell requests and forwarded messages.
    std::vector<int> Reports() const
    {
        std::vector<int> codes;
        for (int code : Codes())
            if (code != TBN_MESSAGE)
                codes.push_back(code);
        return codes;
    }

    int CurrentRow() { return int(Send(table, TBM_GETCURROW)); }
    int CurrentColumn() { return int(Send(table, TBM_GETCURCOL)); }

    HWND table = nullptr;
};

void ExpectCellReport(const Notification& n, int code, int row, int column, int pressed, RECT rect,
                             int hitX, int hitY)
{
    EXPECT_EQ(n.code, code);
    EXPECT_EQ(n.record.row, row);
    EXPECT_EQ(n.record.column, column);
    EXPECT_EQ(n.record.param1, 0);
    EXPECT_EQ(n.record.param2, pressed);
    EXPECT_EQ(n.record.rect.left, rect.left);
    EXPECT_EQ(n.record.rect.top, rect.top);
    EXPECT_EQ(n.record.rect.right, rect.right);
    EXPECT_EQ(n.record.rect.bottom, rect.bottom);
    EXPECT_EQ(n.record.hitX, hitX);
    EXPECT_EQ(n.record.hitY, hitY);
}

TEST_F(Mouse, PressOnAnotherCellReportsTheClickBeforeThePaintReportsTheChange)
{
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 45));
    EXPECT_EQ(GetCapture(), table);
    EXPECT_EQ(Reports(), (std::vector<int>{TBN_LBUTTON, TBN_ROWCHANGED, TBN_COLCHANGED, TBN_SELCHANGED}));
    ExpectCellReport(host->log[0], TBN_LBUTTON, 2, 1, 1, {50, 40, 110, 60}, 10, 5);
    EXPECT_EQ(Sent(TBN_SELCHANGED)[0].record.row, 2);
    EXPECT_EQ(Sent(TBN_SELCHANGED)[0].record.column, 1);

    // The release names the cell under the pointer, which need not be current.
    ClearLog();
    Send(table, WM_LBUTTONUP, 0, At(200, 10));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Reports(), std::vector<int>{TBN_LBUTTON});
    ExpectCellReport(host->log[0], TBN_LBUTTON, 0, 3, 0, {180, 0, 260, 20}, 20, 10);
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(CurrentColumn(), 1);
}

TEST_F(Mouse, PressOnTheCurrentCellReportsClickCurrentAndDoesNotPaint)
{
    Send(table, TBM_SETMESSAGEHOOK, 1);
    ClearLog();
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
    EXPECT_EQ(Reports(), std::vector<int>{TBN_CLICKCURRENT});
    ExpectCellReport(Sent(TBN_CLICKCURRENT)[0], TBN_CLICKCURRENT, 0, 0, 1, {0, 0, 50, 20}, 10, 5);
    for (const Notification& n : Sent(TBN_MESSAGE))
        EXPECT_NE(n.record.code, WM_PAINT);
    Send(table, TBM_SETMESSAGEHOOK, 0);
}

// A press on no cell reports nothing and changes nothing, but keeps the
// capture until the release, which reports -1/-1 with the hit data the press
// left behind.
TEST_F(Mouse, PressBelowTheLastRowReportsNothingAndTheReleaseReportsNoCell)
{
    HWND shortTable = MakeScene(5, 5);
    Send(shortTable, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 25));
    Send(shortTable, WM_LBUTTONUP, 0, At(60, 25));
    ClearLog();

    Send(shortTable, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 150));
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(GetCapture(), shortTable);
    EXPECT_EQ(Send(shortTable, TBM_GETCURROW), 1);
    EXPECT_EQ(Send(shortTable, TBM_GETCURCOL), 1);
    EXPECT_EQ(Send(shortTable, TBM_GETHITX), -1);
    EXPECT_EQ(Send(shortTable, TBM_GETHITY), -1);

    Send(shortTable, WM_LBUTTONUP, 0, At(10, 150));
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(Reports(), std::vector<int>{TBN_LBUTTON});
    ExpectCellReport(host->log[0], TBN_LBUTTON, -1, -1, 0, {50, 20, 110, 40}, -1, -1);
}

// Right of the last column the row is found but the column is not: the
// current cell stays, and the row's part of the hit data is replaced.
TEST_F(Mouse, PressRightOfTheLastColumnKeepsTheCurrentCell)
{
    HWND narrow = MakeScene(30, 3);  // columns end at x = 180
    Send(narrow, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 25));
    Send(narrow, WM_LBUTTONUP, 0, At(60, 25));
    ClearLog();

    Send(narrow, WM_LBUTTONDOWN, MK_LBUTTON, At(250, 45));
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Send(narrow, TBM_GETCURROW), 1);
    EXPECT_EQ(Send(narrow, TBM_GETCURCOL), 1);
    EXPECT_EQ(Send(narrow, TBM_GETHITX), -1);
    EXPECT_EQ(Send(narrow, TBM_GETHITY), 5);

    Send(narrow, WM_LBUTTONUP, 0, At(250, 45));
    ASSERT_EQ(Reports(), std::vector<int>{TBN_LBUTTON});
    ExpectCellReport(host->log[0], TBN_LBUTTON, -1, -1, 0, {50, 40, 110, 60}, -1, 5);
}

TEST_F(Mouse, RightButtonSelectsLikeTheLeftOneButTakesNoCapture)
{
    Send(table, WM_RBUTTONDOWN, MK_RBUTTON, At(120, 65));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Reports(), (std::vector<int>{TBN_RBUTTON, TBN_ROWCHANGED, TBN_COLCHANGED, TBN_SELCHANGED}));
    ExpectCellReport(host->log[0], TBN_RBUTTON, 3, 2, 1, {110, 60, 180, 80}, 10, 5);

    ClearLog();
    Send(table, WM_RBUTTONUP, 0, At(120, 65));
    EXPECT_EQ(Reports(), std::vector<int>{TBN_RBUTTON});
    ExpectCellReport(host->log[0], TBN_RBUTTON, 3, 2, 0, {110, 60, 180, 80}, 10, 5);

    // Pressed again on the now current cell: reported, nothing changes.
    ClearLog();
    Send(table, WM_RBUTTONDOWN, MK_RBUTTON, At(121, 66));
    EXPECT_EQ(Reports(), std::vector<int>{TBN_RBUTTON});
    ExpectCellReport(host->log[0], TBN_RBUTTON, 3, 2, 1, {110, 60, 180, 80}, 11, 6);
}

TEST_F(Mouse, RightPressOnNoCellReportsNothingAndItsReleaseReportsNoCell)
{
    Send(table, WM_RBUTTONDOWN, MK_RBUTTON, At(301, 65));
    Send(table, WM_RBUTTONDOWN, MK_RBUTTON, At(0xFFFF, 0xFFFF));
    EXPECT_TRUE(Reports().empty());
    Send(table, WM_RBUTTONUP, 0, At(301, 65));
    ASSERT_EQ(Reports(), std::vector<int>{TBN_RBUTTON});
    EXPECT_EQ(host->log[0].record.row, -1);
    EXPECT_EQ(host->log[0].record.column, -1);
    EXPECT_EQ(host->log[0].record.param2, 0);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(CurrentColumn(), 0);
}

TEST_F(Mouse, DoubleClickReportsPressReleaseDoubleClickRelease)
{
    PlacePointer(table, 130, 45);
    PumpFor(50);
    ClearLog();
    for (DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
        SendButton(button);
    ASSERT_TRUE(PumpUntil([&] { return MouseReports().size() >= 4; }));
    auto reports = MouseReports();
    ASSERT_EQ(reports.size(), 4u);
    ExpectCellReport(reports[0], TBN_LBUTTON, 2, 2, 1, {110, 40, 180, 60}, 20, 5);
    ExpectCellReport(reports[1], TBN_LBUTTON, 2, 2, 0, {110, 40, 180, 60}, 20, 5);
    ExpectCellReport(reports[2], TBN_DBLCLK, 2, 2, 1, {110, 40, 180, 60}, 20, 5);
    ExpectCellReport(reports[3], TBN_LBUTTON, 2, 2, 0, {110, 40, 180, 60}, 20, 5);
    // The second press arrives as the double click: no TBN_CLICKCURRENT.
    EXPECT_EQ(Count(TBN_CLICKCURRENT), 0);
    EXPECT_EQ(Count(TBN_ROWCHANGED), 1);
}

TEST_F(Mouse, DoubleClickOnNoCellReportsNoCell)
{
    Send(table, WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 250));
    ASSERT_EQ(Reports(), std::vector<int>{TBN_DBLCLK});
    EXPECT_EQ(host->log[0].record.row, -1);
    EXPECT_EQ(host->log[0].record.column, -1);
    EXPECT_EQ(host->log[0].record.param2, 1);
}

// The modifier-key word of every mouse report is read from the keyboard at
// the moment: bit 0 Ctrl, bit 1 Shift.
struct ModifierCase {
    std::vector<WORD> keys;
    int expected;
};

class MouseModifiers : public Mouse, public testing::WithParamInterface<ModifierCase> {};

TEST_P(MouseModifiers, EveryReportCarriesTheKeysHeldDown)
{
    auto c = GetParam();
    HeldKeys held(c.keys);
    ASSERT_TRUE(held.stable());
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 45));
    Send(table, WM_LBUTTONUP, 0, At(60, 45));
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 45));
    Send(table, WM_LBUTTONDBLCLK, MK_LBUTTON, At(60, 45));
    Send(table, WM_RBUTTONDOWN, MK_RBUTTON, At(60, 45));
    Send(table, WM_RBUTTONUP, 0, At(60, 45));
    auto reports = MouseReports();
    ASSERT_EQ(reports.size(), 6u);
    for (const Notification& n : reports)
        EXPECT_EQ(n.record.param1, c.expected) << "code " << n.code;
}

INSTANTIATE_TEST_SUITE_P(Keys, MouseModifiers, testing::Values(
    ModifierCase{{}, 0},
    ModifierCase{{VK_CONTROL}, 1},
    ModifierCase{{VK_SHIFT}, 2},
    ModifierCase{{VK_CONTROL, VK_SHIFT}, 3}));

// Moving with the left button alone down drags the current cell along.
struct MoveCase {
    const char* name;
    WPARAM buttons;
    int dragSelect;
    int trackMode;
    bool selects;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class DragSelection : public Mouse, public testing::WithParamInterface<MoveCase> {};

TEST_P(DragSelection, MovesTheCurrentCellOnlyWithTheLeftButtonAlone)
{
    auto c = GetParam();
    Send(table, TBM_SETDRAGSELECT, c.dragSelect);
    State(table)->trackMode = c.trackMode;
    Send(table, WM_MOUSEMOVE, c.buttons, At(60, 45));
    if (c.selects) {
        EXPECT_EQ(Reports(), (std::vector<int>{TBN_ROWCHANGED, TBN_COLCHANGED, TBN_SELCHANGED}));
        EXPECT_EQ(CurrentRow(), 2);
        EXPECT_EQ(CurrentColumn(), 1);
        EXPECT_EQ(Send(table, TBM_GETHITX), 10);
    } else {
        EXPECT_TRUE(Reports().empty());
        EXPECT_EQ(CurrentRow(), 0);
        EXPECT_EQ(CurrentColumn(), 0);
        EXPECT_EQ(Send(table, TBM_GETHITX), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, DragSelection, testing::Values(
    MoveCase{"LeftButton", MK_LBUTTON, 1, 0, true},
    MoveCase{"LeftButtonWithShift", MK_LBUTTON | MK_SHIFT, 1, 0, false},
    MoveCase{"LeftButtonWithCtrl", MK_LBUTTON | MK_CONTROL, 1, 0, false},
    MoveCase{"BothButtons", MK_LBUTTON | MK_RBUTTON, 1, 0, false},
    MoveCase{"NoButton", 0, 1, 0, false},
    MoveCase{"DragSelectOff", MK_LBUTTON, 0, 0, false},
    MoveCase{"Tracking", MK_LBUTTON, 1, 1, false},
    MoveCase{"OtherTrackMode", MK_LBUTTON, 1, 2, false}));

TEST_F(Mouse, MoveWithinThePaintedCellDoesNotPaint)
{
    Send(table, TBM_SETMESSAGEHOOK, 1);
    ClearLog();
    Send(table, WM_MOUSEMOVE, MK_LBUTTON, At(20, 10));
    for (const Notification& n : Sent(TBN_MESSAGE))
        EXPECT_NE(n.record.code, WM_PAINT);
    EXPECT_EQ(Send(table, TBM_GETHITX), 20);
    Send(table, TBM_SETMESSAGEHOOK, 0);
}

// Tracking: every 100 ms the cell under the pointer is reported; the current
// cell does not move.
TEST_F(Mouse, TrackingTicksReportTheCellUnderThePointer)
{
    PlacePointer(table, 130, 65);
    PumpFor(50);
    ClearLog();
    EXPECT_EQ(Send(table, TBM_SETTRACKMODE, 1), 1);
    EXPECT_EQ(GetCapture(), table);
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_TRACK) >= 3; }));
    for (const Notification& n : Sent(TBN_TRACK))
        ExpectCellReport(n, TBN_TRACK, 3, 2, 1, {110, 60, 180, 80}, 20, 5);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(CurrentColumn(), 0);
    EXPECT_EQ(Count(TBN_ROWCHANGED), 0);
}

TEST_F(Mouse, TrackingTickOutsideTheTableReportsNoCell)
{
    PlacePointer(table, -10, 65);
    PumpFor(50);
    ClearLog();
    Send(table, TBM_SETTRACKMODE, 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_TRACK) >= 1; }));
    EXPECT_EQ(Sent(TBN_TRACK)[0].record.row, -1);
    EXPECT_EQ(Sent(TBN_TRACK)[0].record.column, -1);
    Send(table, TBM_SETTRACKMODE, 0);
}

TEST_F(Mouse, TimerWithoutTrackingReportsNothing)
{
    PlacePointer(table, 130, 65);
    Send(table, WM_TIMER, 143);
    State(table)->trackMode = 2;
    Send(table, WM_TIMER, 143);
    State(table)->trackMode = 0;
    EXPECT_TRUE(Reports().empty());
}

// Every way out of tracking stops the ticks and gives the capture back; only
// a button release reports, with TBN_TRACK and a released flag.
struct TrackingEnd {
    const char* name;
    int mode;
    std::function<void(HWND table, HWND host)> end;
    bool reports;
};

void PrintTo(const TrackingEnd& c, std::ostream* out)
{
    *out << c.name;
}

class LeavingTracking : public Mouse, public testing::WithParamInterface<TrackingEnd> {};

TEST_P(LeavingTracking, StopsTheTicksAndReleasesTheCapture)
{
    auto c = GetParam();
    PlacePointer(table, 130, 65);
    SetFocus(table);
    PumpFor(50);
    Send(table, TBM_SETTRACKMODE, c.mode);
    // Another mode than 1 is stored but takes no capture and runs no timer.
    EXPECT_EQ(GetCapture() == table, c.mode == 1);
    ClearLog();
    c.end(table, host->window());
    EXPECT_EQ(State(table)->trackMode, 0);
    EXPECT_NE(GetCapture(), table);
    auto reports = MouseReports();
    if (c.reports) {
        ASSERT_EQ(reports.size(), 1u);
        ExpectCellReport(reports[0], TBN_TRACK, 1, 0, 0, {0, 20, 50, 40}, 10, 5);
    } else {
        EXPECT_TRUE(reports.empty());
    }
    ClearLog();
    PumpFor(350);
    EXPECT_EQ(Count(TBN_TRACK), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, LeavingTracking, testing::Values(
    TrackingEnd{"LeftRelease", 1, [](HWND t, HWND) { SendMessageA(t, WM_LBUTTONUP, 0, MAKELPARAM(10, 25)); }, true},
    TrackingEnd{"RightRelease", 1, [](HWND t, HWND) { SendMessageA(t, WM_RBUTTONUP, 0, MAKELPARAM(10, 25)); }, true},
    TrackingEnd{"ReleaseInOtherMode", 2, [](HWND t, HWND) { SendMessageA(t, WM_LBUTTONUP, 0, MAKELPARAM(10, 25)); }, true},
    TrackingEnd{"ModeOff", 1, [](HWND t, HWND) { SendMessageA(t, TBM_SETTRACKMODE, 0, 0); }, false},
    TrackingEnd{"FocusLost", 1, [](HWND, HWND h) { SetFocus(h); }, false}));

// An empty table, and points far outside: nothing to hit, nothing reported
// beyond the releases and double clicks, no current cell made up.
struct EmptyCase {
    int rows, columns;
};

class EmptyTableClicks : public Mouse, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyTableClicks, ReportNoCellAndSelectNothing)
{
    auto c = GetParam();
    HWND empty = MakeScene(c.rows, c.columns);
    for (LPARAM point : {At(0, 0), At(10, 5), At(300, 200), At(0xFFFF, 0xFFFF), At(32000, 32000)}) {
        Send(empty, WM_LBUTTONDOWN, MK_LBUTTON, point);
        // Outside the window the move would start the autoscroll.
        if (LOWORD(point) <= 300 && HIWORD(point) <= 200)
            Send(empty, WM_MOUSEMOVE, MK_LBUTTON, point);
        Send(empty, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        Send(empty, WM_LBUTTONUP, 0, point);
        Send(empty, WM_RBUTTONDOWN, MK_RBUTTON, point);
        Send(empty, WM_RBUTTONUP, 0, point);
    }
    EXPECT_EQ(Count(TBN_CLICKCURRENT), 0);
    EXPECT_EQ(Count(TBN_ROWCHANGED) + Count(TBN_COLCHANGED) + Count(TBN_SELCHANGED), 0);
    auto reports = MouseReports();
    ASSERT_EQ(reports.size(), 15u);  // release, double click, release for each point
    for (const Notification& n : reports) {
        EXPECT_EQ(n.record.row, -1);
        EXPECT_EQ(n.record.column, -1);
    }
    EXPECT_EQ(Send(empty, TBM_GETCURROW), c.rows ? 0 : -1);
    EXPECT_EQ(Send(empty, TBM_GETCURCOL), c.columns ? 0 : -1);
    EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EmptyTableClicks, testing::Values(
    EmptyCase{0, 0}, EmptyCase{0, 5}, EmptyCase{5, 0}));

// A running autoscroll ends with the next message for the table. The tests
// post one from a notification once the table has come far enough; a
// watchdog posts one after a few seconds, so a loop that never ends fails
// the test instead of hanging it.
class Autoscroll : public Mouse {
protected:
    void TearDown() override
    {
        StopWatchdog();
        Mouse::TearDown();
    }

    // Posts the stop message at the first notification for which stop holds.
    void StopWhen(std::function<bool(const CellRecord&, int code)> stop)
    {
        host->onNotify = [this, stop](CellRecord& record, int code, HWND from) {
            if (from == table && !stopPosted && stop(record, code)) {
                stopPosted = true;
                PostMessageA(table, WM_NULL, 0, 0);
            }
        };
        watchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(watchdogMutex);
            if (!watchdogCancel.wait_for(lock, std::chrono::seconds(5), [this] { return watchdogDone; })) {
                watchdogFired = true;
                PostMessageA(table, WM_NULL, 0, 0);
            }
        });
    }

    void StopWatchdog()
    {
        if (!watchdog.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(watchdogMutex);
            watchdogDone = true;
        }
        watchdogCancel.notify_all();
        watchdog.join();
    }

    // Holds the left button on (x, y) of the table, then moves it to (toX, toY).
    void Drag(int x, int y, int toX, int toY)
    {
        Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        ClearLog();
        Send(table, WM_MOUSEMOVE, MK_LBUTTON, At(toX, toY));
        StopWatchdog();
        EXPECT_FALSE(watchdogFired) << "the autoscroll did not stop for a waiting message";
        Pump();
    }

    std::vector<int> Rows(int code) const
    {
        std::vector<int> rows;
        for (const Notification& n : Sent(code))
            rows.push_back(n.record.row);
        return rows;
    }

    bool stopPosted = false;
    std::thread watchdog;
    std::mutex watchdogMutex;
    std::condition_variable watchdogCancel;
    bool watchdogDone = false;
    std::atomic<bool> watchdogFired{false};
};

TEST_F(Autoscroll, AboveTheTableMovesUpToTheFirstRowThenReportsPastStartAtEveryStep)
{
    Send(table, TBM_SETCURROW, 0, 2);
    StopWhen([this](const CellRecord&, int code) { return code == TBN_PASTSTART && Count(TBN_PASTSTART) == 3; });
    Drag(10, 45, 10, 0xFFFF);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Rows(TBN_ROWCHANGED), (std::vector<int>{1, 0}));
    auto pastStart = Sent(TBN_PASTSTART);
    ASSERT_EQ(pastStart.size(), 3u);
    for (const Notification& n : pastStart) {
        EXPECT_EQ(n.record.param1, 1);
        EXPECT_EQ(n.record.param2, 30);
    }
}

TEST_F(Autoscroll, BelowTheTableMovesDownAndScrollsTheRowsAlong)
{
    Send(table, TBM_SETCURROW, 0, 8);
    StopWhen([](const CellRecord& record, int code) { return code == TBN_ROWCHANGED && record.row == 12; });
    Drag(10, 165, 10, 201);
    EXPECT_EQ(CurrentRow(), 12);
    EXPECT_EQ(Send(table, TBM_GETTOPROW), 3);
    EXPECT_EQ(Rows(TBN_ROWCHANGED), (std::vector<int>{9, 10, 11, 12}));
    EXPECT_EQ(Rows(TBN_TOPROWCHANGED), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CurrentColumn(), 0);
}

TEST_F(Autoscroll, RightOfTheTableMovesTheCurrentColumnAndScrollsTheColumns)
{
    Send(table, TBM_SETCURCOL, 2);
    StopWhen([](const CellRecord& record, int code) { return code == TBN_COLCHANGED && record.column == 4; });
    Drag(120, 5, 301, 5);
    EXPECT_EQ(CurrentColumn(), 4);
    EXPECT_EQ(State(table)->leftColumn, 1);
    EXPECT_EQ(CurrentRow(), 0);
}

TEST_F(Autoscroll, LeftOfTheTableMovesTheCurrentColumnEvenInRowSelectMode)
{
    Send(table, TBM_SETCURCOL, 3);
    Send(table, TBM_SETROWSELECT, 1);
    StopWhen([](const CellRecord& record, int code) { return code == TBN_COLCHANGED && record.column == 0; });
    Drag(190, 5, 0xFFFF, 5);
    EXPECT_EQ(CurrentColumn(), 0);
    EXPECT_EQ(Sent(TBN_COLCHANGED).size(), 3u);
}

TEST_F(Autoscroll, DoesNotStartWhileAMessageWaits)
{
    Send(table, TBM_SETCURROW, 0, 2);
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 45));
    ClearLog();
    PostMessageA(table, WM_NULL, 0, 0);
    Send(table, WM_MOUSEMOVE, MK_LBUTTON, At(10, 0xFFFF));
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_TRUE(Reports().empty());
    Pump();
}

// With a real button held: the pointer leaves the table upwards and the rows
// run up until the button is released, which ends the loop by itself.
TEST_F(Autoscroll, RunsUntilTheHeldButtonIsReleased)
{
    PlacePointer(table, 10, 45);
    PumpFor(50);
    HeldLeftButton button;
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == table; }));
    MovePointer(table, 130, 65);
    ASSERT_TRUE(PumpUntil([&] { return CurrentRow() == 3 && CurrentColumn() == 2; }));

    // The release comes from another thread while this one runs the loop.
    StopWhen([](const CellRecord&, int) { return false; });
    std::thread releaser([] {
        Sleep(300);
        SendButton(MOUSEEVENTF_LEFTUP);
    });
    ClearLog();
    MovePointer(table, 130, -30);
    bool released = PumpUntil([&] { return Count(TBN_LBUTTON) >= 1; });
    releaser.join();
    StopWatchdog();
    ASSERT_TRUE(released);
    EXPECT_FALSE(watchdogFired) << "the release did not end the autoscroll";
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_GE(Count(TBN_PASTSTART), 1);
    EXPECT_EQ(Rows(TBN_ROWCHANGED), (std::vector<int>{2, 1, 0}));
    auto release = Sent(TBN_LBUTTON).back();
    EXPECT_EQ(release.record.param2, 0);
    EXPECT_EQ(release.record.row, -1);
    EXPECT_EQ(release.record.column, -1);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Without the capture no release can reach the table, so a parent that takes
// the capture away also ends the loop.
TEST_F(Autoscroll, EndsWhenTheCaptureIsTakenAway)
{
    Send(table, TBM_SETCURROW, 0, 2);
    StopWhen([](const CellRecord&, int) { return false; });
    host->onNotify = [this](CellRecord&, int code, HWND) {
        if (code == TBN_PASTSTART && Count(TBN_PASTSTART) == 2)
            ReleaseCapture();
    };
    Drag(10, 45, 10, 0xFFFF);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Count(TBN_PASTSTART), 2);
}

TEST_F(Autoscroll, EndsWhenTheParentDestroysTheTable)
{
    StopWhen([](const CellRecord&, int) { return false; });
    host->onNotify = [this](CellRecord&, int code, HWND) {
        if (code == TBN_PASTSTART)
            DestroyWindow(table);
    };
    Send(table, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
    Send(table, WM_MOUSEMOVE, MK_LBUTTON, At(10, 0xFFFF));
    StopWatchdog();
    EXPECT_FALSE(watchdogFired);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(Count(TBN_PASTSTART), 1);
}

}  // namespace
