// Resizing columns with the column heading: finding a border, the sizing
// cursor and capture, the resize notifications, the stored width and the
// repainted table; and parents that change or destroy things mid-drag.
#include "freed_blocks.h"
#include "heading_fixture.h"
#include "input.h"

namespace {

constexpr int MidY = StripHeight / 2;
// The codes that ResizeSequence keeps; whatever else the heading sends is left out of the
// comparison.
const std::vector<int> ResizeCodes = {TBN_BEGINRESIZE, TBN_RESIZING, TBN_ENDRESIZE, TBN_LBUTTON};

}  // namespace

// The columns' borders start at x 100, 200 and 300 of the strip. Hover, Press and Release send
// their messages straight to the heading, so the effect can be checked as soon as they return,
// without pumping and without moving the real pointer.
class Resize : public HeadingTest {
protected:
    void SetUp() override
    {
        HeadingTest::SetUp();
        MakeScene({.widths = {100, 100, 100}});
        // Sent to the table, which is expected to pass the switch on to the heading attached at
        // that moment; it therefore has to follow MakeScene.
        Send(table, TBM_ENABLECOLRESIZE, 1);
    }

    void Hover(int x, int y = MidY) { Send(columnHeading, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Press(int x) { Send(columnHeading, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, MidY)); }
    void Release(int x) { Send(columnHeading, WM_LBUTTONUP, 0, MAKELPARAM(x, MidY)); }
    int Width(int column) { return int(Send(table, TBM_GETCOLWIDTH, column)); }
    // The heading takes the mouse as soon as the pointer is on a border, before any button goes
    // down, so capture also tells whether a border was found.
    bool Captured() const { return GetCapture() == columnHeading; }

    // The resize notifications and left clicks of the heading, in order.
    std::vector<int> ResizeSequence() const
    {
        // A run of TBN_RESIZING counts as one, since the number of moves may vary: begin,
        // resizing, resizing, end gives three codes. Repeats of the other codes stay, so a second
        // end report would show.
        std::vector<int> codes;
        for (int code : CodesFrom(columnHeading))
            if (std::find(ResizeCodes.begin(), ResizeCodes.end(), code) != ResizeCodes.end()
                && (codes.empty() || codes.back() != code || code != TBN_RESIZING))
                codes.push_back(code);
        return codes;
    }
    // The width that each resizing report carried in param1, in order.
    std::vector<int> Proposals() const
    {
        std::vector<int> widths;
        for (const Notification& n : Sent(TBN_RESIZING))
            widths.push_back(n.record.param1);
        return widths;
    }
};

TEST_F(Resize, DraggingABorderWithTheMouseResizesTheColumnAndRepaintsTheTable)
{
    // The pointer first rests in the middle of column 0, so that the next step really moves it
    // onto the border, wherever it was before.
    PlacePointer(columnHeading, 50, MidY);
    PumpFor(50);
    MovePointer(columnHeading, 102, MidY);
    bool captured = PumpUntil([&] { return Captured(); });
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(columnHeading, &at);
    // On failure the message tells where the pointer really ended up and whether the heading
    // allows sizing at all.
    ASSERT_TRUE(captured) << at.x << "," << at.y << " " << HeadingOf(columnHeading)->allowSizing;
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
    {
        HeldLeftButton button;
        // Real input arrives later than it is sent, so each step waits for its report before the
        // next event goes out.
        ASSERT_TRUE(PumpUntil([&] { return Count(TBN_BEGINRESIZE) == 1; }));
        // Grabbed at 102, two pixels right of the border, and moved to 141: the width becomes 141,
        // not 100 + 39 = 139.
        MovePointer(columnHeading, 141, MidY);
        ASSERT_TRUE(PumpUntil([&] { return !Proposals().empty() && Proposals().back() == 141; }));
        // Released inside the scope, so that the end report can be awaited here; the destructor
        // then finds the button up and sends nothing.
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return Count(TBN_ENDRESIZE) == 1; }));
    }
    EXPECT_EQ(ResizeSequence(), (std::vector<int>{TBN_BEGINRESIZE, TBN_RESIZING, TBN_ENDRESIZE}));
    for (int code : {TBN_BEGINRESIZE, TBN_RESIZING, TBN_ENDRESIZE})
        EXPECT_EQ(Sent(code).back().record.column, 0);
    // The width follows the border's own start, not where it was grabbed.
    EXPECT_EQ(Sent(TBN_ENDRESIZE).back().record.param1, 141);
    EXPECT_EQ(Width(0), 141);
    // Columns 1 and 2 keep their 100 pixels and only shift, hence lines at 141, 241 and 341. The
    // screen is read repeatedly because the new picture may take a moment to appear there.
    EXPECT_TRUE(PumpUntil([&] {
        UpdateWindow(table);
        UpdateWindow(columnHeading);
        return XsOfColour(Pixels(table), RowHeight / 2, ColumnInk) == std::vector<int>{141, 241, 341};
    }));
    EXPECT_EQ(XsOfColour(Pixels(columnHeading), MidY, Black), (std::vector<int>{141, 241, 341}));
    EXPECT_TRUE(Captured());  // the pointer still rests on the border
    // 170 is 29 pixels away from the border now at 141, so the heading has to let the mouse go.
    MovePointer(columnHeading, 170, MidY);
    EXPECT_TRUE(PumpUntil([&] { return !Captured(); }));
}

TEST_F(Resize, AParentThatRefusesTheResizeGetsAClickAtButtonUp)
{
    // A zero in param1 of the begin report is the parent's refusal.
    parent = [](CellRecord& record, int code, HWND) {
        if (code == TBN_BEGINRESIZE)
            record.param1 = 0;
    };
    PlacePointer(columnHeading, 50, MidY);
    PumpFor(50);
    MovePointer(columnHeading, 98, MidY);
    ASSERT_TRUE(PumpUntil([&] { return Captured(); }));
    {
        HeldLeftButton button;
        ASSERT_TRUE(PumpUntil([&] { return Count(TBN_BEGINRESIZE) == 1; }));
        MovePointer(columnHeading, 60, MidY);
        // The result is not checked: whether or not the mouse is let go during the move, what
        // counts is the click reported at button up.
        PumpUntil([&] { return !Captured(); });
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return Count(TBN_LBUTTON) == 1; }));
    }
    EXPECT_EQ(ResizeSequence(), (std::vector<int>{TBN_BEGINRESIZE, TBN_LBUTTON}));
    // The press at 98 lay in column 0, and so does the release at 60; no resizing or end report
    // may come between.
    EXPECT_EQ(Sent(TBN_LBUTTON).back().record.param2, 0);
    EXPECT_EQ(Sent(TBN_LBUTTON).back().record.column, 0);
    EXPECT_EQ(Width(0), 100);
}

TEST_F(Resize, TheSizingCursorShowsWithinFivePixelsOfABorderInsideTheStrip)
{
    struct Point { int x, y; bool onBorder; };
    // With the border at 100, x 95 to 105 counts as on it, while 94 and 106 do not. Vertically the
    // rows 1 to 23 count; 0 and 24 are already outside.
    for (Point p : {Point{95, MidY, true}, Point{105, MidY, true}, Point{94, MidY, false}, Point{106, MidY, false},
                    Point{100, 0, false}, Point{100, StripHeight, false}, Point{100, 1, true},
                    Point{100, StripHeight - 1, true}}) {
        Hover(p.x, p.y);
        EXPECT_EQ(Captured(), p.onBorder) << p.x << "," << p.y;
        EXPECT_EQ(HeadingOf(columnHeading)->sizingState, p.onBorder ? 1 : 0) << p.x << "," << p.y;
        Hover(50);  // off the border again
        EXPECT_FALSE(Captured());
    }
}

TEST_F(Resize, NothingIsFoundWhileResizingIsOffOrTheHeadingIsUnlinked)
{
    // The table is told here, yet it is the heading that has to stop finding borders. Further down
    // the heading is told directly.
    Send(table, TBM_ENABLECOLRESIZE, 0);
    Hover(100);
    EXPECT_FALSE(Captured());
    Send(table, TBM_ENABLECOLRESIZE, 1);
    Hover(100);
    EXPECT_TRUE(Captured());
    // The pointer already holds a border at this point, so the following move must release the
    // mouse although 101 is still within reach of it.
    Send(columnHeading, TBM_ENABLECOLRESIZE, 0);  // switched off while on a border: let go
    Hover(101);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(HeadingOf(columnHeading)->sizingState, 0);
}

TEST_F(Resize, AnotherWindowTakingTheMouseEndsTheDragWithTheWidthReached)
{
    Hover(100);
    Press(100);
    Hover(130);
    ASSERT_EQ(Width(0), 130);
    // Windows tells the losing window of the change before SetCapture returns, so the end report
    // can be checked at once, with no button up sent.
    SetCapture(host->window());  // a menu or dialog of the application takes the mouse
    EXPECT_EQ(ResizeSequence(), (std::vector<int>{TBN_BEGINRESIZE, TBN_RESIZING, TBN_ENDRESIZE}));
    EXPECT_EQ(Sent(TBN_ENDRESIZE).back().record.param1, 130);
    EXPECT_EQ(HeadingOf(columnHeading)->sizingState, 0);
    ReleaseCapture();
    // Without the button the pointer only hovers: no width follows it.
    Hover(160);
    // A button up with no drag running must not bring a second end report; the counts below still
    // stand at one.
    Release(160);
    EXPECT_EQ(Width(0), 130);
    EXPECT_EQ(Count(TBN_RESIZING), 1);
    EXPECT_EQ(Count(TBN_ENDRESIZE), 1);
}

// A heading attached after the dragged one took its place at the table; the
// dragged one, not told, still resizes the table's columns. The heading now
// attached shows the new widths too.
TEST_F(Resize, TheHeadingAttachedInTheDraggedOnesPlaceFollowsTheNewWidth)
{
    // Ten pixels below the table's bottom edge, so that nothing covers the strip when its pixels
    // are read from the screen.
    int below = TableY + 10 * RowHeight + 10;
    HWND attached = MakeStrip(TBS_HEADING, {TableX, below, TableX + 400, below + StripHeight}, 96);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(attached));
    // The table now passes the switch to the new heading, so the old strip is told separately.
    Send(table, TBM_ENABLECOLRESIZE, 1);
    Send(columnHeading, TBM_ENABLECOLRESIZE, 1);
    RepaintAll();
    InvalidateRect(attached, nullptr, FALSE);
    UpdateWindow(attached);
    Hover(100);
    Press(100);
    Hover(130);
    Release(130);
    ASSERT_EQ(Width(0), 130);
    Pump();
    // This picture holds only what the drag itself caused to be painted. The full repaint below
    // must give the same one, so a stale pixel anywhere in the strip fails the test.
    Pixels shown(attached);
    EXPECT_EQ(XsOfColour(shown, MidY, Black), (std::vector<int>{130, 230, 330}));
    InvalidateRect(attached, nullptr, FALSE);
    UpdateWindow(attached);
    EXPECT_TRUE(shown == Pixels(attached));
}

// The heading leaves the table during a drag: attached to another table, or
// told by a table that still names it, as it goes, that it is detached. The
// table it dragged for shows the width the drag wrote into it.
TEST_F(Resize, ATableTheDraggingHeadingLeavesShowsTheNewWidth)
{
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "detached by a table that goes" : "attached to another table");
        HWND other = MakeTable({.rows = 5, .columns = 3, .x = TableX, .y = 300, .height = 100, .id = 2});
        // Attaching to the other table and then back leaves both tables naming this heading, while
        // its own link leads to the first. That is the state in which the other one, when
        // destroyed, can still tell the heading that it is detached.
        Send(other, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
        Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
        // The round before left the column at 130, so the start width is set anew.
        Send(table, TBM_SETCOLWIDTH, 0, 100);
        RepaintAll();
        Hover(100);
        Press(100);
        Hover(130);
        ASSERT_EQ(Width(0), 130);
        if (destroyed)
            DestroyWindow(other);
        else
            Send(other, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
        // Pump without a forced repaint: the table must have been marked for painting by the
        // library when the heading left it.
        Pump();
        Pixels shown(table);
        EXPECT_EQ(XsOfColour(shown, RowHeight / 2, ColumnInk).front(), 130);
        InvalidateRect(table, nullptr, FALSE);
        UpdateWindow(table);
        EXPECT_TRUE(shown == Pixels(table));
        // Ends whatever is left of the drag and the capture, so that the next round starts with
        // neither.
        Release(150);
        ReleaseCapture();
        if (!destroyed)
            DestroyWindow(other);
        // Links the heading to the scene's table again after either ending.
        Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
    }
}

TEST_F(Resize, ADragWhoseColumnWentAwayEndsWithoutAReport)
{
    struct Ending { const char* name; std::function<void()> end; };
    for (const Ending& ending : {Ending{"button up", [this] { Release(150); }},
                                 Ending{"capture taken", [this] { SetCapture(host->window()); }}}) {
        // Brings back the columns that the round before took away.
        Send(table, TBM_SETCOLCOUNT, 3);
        Hover(200);
        Press(200);
        Hover(230);
        Send(table, TBM_SETCOLCOUNT, 1);  // the dragged column 1 is gone
        // Drops the reports of the drag so far; what is counted below comes from the ending alone.
        ClearLog();
        ending.end();
        EXPECT_EQ(Count(TBN_ENDRESIZE), 0) << ending.name;
        EXPECT_EQ(HeadingOf(columnHeading)->sizingState, 0) << ending.name;
        EXPECT_FALSE(Captured()) << ending.name;
        ReleaseCapture();
    }
}

TEST_F(Resize, ACaptureTakenInsideTheEndReportEndsTheDragOnce)
{
    // If the heading still holds the mouse while it reports the end, this makes it lose the
    // capture in the middle of its own ending. Handling that loss as another end of the drag would
    // report twice.
    parent = [this](CellRecord&, int code, HWND) {
        if (code == TBN_ENDRESIZE)
            SetCapture(host->window());
    };
    Hover(100);
    Press(100);
    Hover(120);
    Release(120);
    EXPECT_EQ(Count(TBN_ENDRESIZE), 1);
    EXPECT_EQ(Width(0), 120);
}

TEST_F(Resize, AZeroWidthColumnIsWidenedByGrabbingRightOfItsBorder)
{
    // Columns 0 and 1 now both end at x 100. Right of that point the grab belongs to column 1:
    // released at 130, it gets 130 - 100 = 30 pixels, and column 0 keeps its 100.
    Send(table, TBM_SETCOLWIDTH, 1, 0);
    Hover(102);
    Press(102);
    Hover(130);
    Release(130);
    EXPECT_EQ(Width(0), 100);
    EXPECT_EQ(Width(1), 30);
    EXPECT_EQ(Sent(TBN_ENDRESIZE).back().record.column, 1);
}

// A strip the table was attached to before keeps its link: a border dragged
// there moves the columns under the table's own heading too.
TEST_F(Resize, ADragInAnotherLinkedStripRepaintsTheTablesHeading)
{
    HWND other = MakeStrip(TBS_HEADING, {TableX, 250, TableX + 400, 250 + StripHeight}, 95);
    // The second call gives the table's own place to columnHeading, but the other strip is not
    // told and still leads to the table.
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(other));
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
    Send(other, TBM_ENABLECOLRESIZE, 1);
    RepaintAll();
    // The first pass finds the border at 100 and presses there; the second drags it to 140 with
    // the button held.
    for (int x : {100, 140}) {
        Send(other, WM_MOUSEMOVE, x == 100 ? 0 : MK_LBUTTON, MAKELPARAM(x, MidY));
        if (x == 100)
            Send(other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, MidY));
    }
    Send(other, WM_LBUTTONUP, 0, MAKELPARAM(140, MidY));
    ASSERT_EQ(Width(0), 140);
    // UpdateWindow paints only what is already marked as invalid, so the strip shows new captions
    // only if the drag marked it.
    UpdateWindow(table);
    UpdateWindow(columnHeading);
    Pixels shown(columnHeading);
    InvalidateRect(columnHeading, nullptr, FALSE);
    UpdateWindow(columnHeading);
    EXPECT_TRUE(Pixels(columnHeading) == shown) << "stale captions after the drag in the other strip";
    EXPECT_EQ(XsOfColour(shown, MidY, Black), (std::vector<int>{140, 240, 340}));
}

TEST_F(Resize, DragsFarOutsideTheStripGiveZeroOrTheWidthThatEndsAtTheStripsEdge)
{
    // The border at 200 ends column 1, which starts at 100. A pointer left of 100 gives width 0,
    // and one beyond the strip is taken as its last pixel, 399, giving 299. The coordinates travel
    // as 16-bit values and have to be read as signed, or -500 would land far to the right.
    Hover(200);
    Press(200);
    Hover(-500);  // left of the column's left edge, off the screen
    EXPECT_EQ(Width(1), 0);
    Hover(30000);  // past the strip's right end
    EXPECT_EQ(Width(1), 100 + 399 - 200);
    // Once a drag runs, the height of the pointer no longer matters: x 150 gives 150 - 100 = 50.
    Send(columnHeading, WM_MOUSEMOVE, 0, MAKELPARAM(150, -3000));  // far above, dragging still
    EXPECT_EQ(Width(1), 50);
    Release(150);
    // The release at the same x as the last move adds no fourth proposal.
    EXPECT_EQ(Proposals(), (std::vector<int>{0, 299, 50}));
    EXPECT_EQ(Sent(TBN_ENDRESIZE).back().record.param1, 50);
}

TEST_F(Resize, TheParentFixesTheWidthItWantsAndNeverANegativeOne)
{
    parent = [](CellRecord& record, int code, HWND) {
        // The parent's answer replaces the proposal: 50 is raised to 60, while 30 is answered with
        // -30, which must be stored as 0.
        if (code == TBN_RESIZING)
            record.param1 = record.param1 < 40 ? -30 : std::max<INT_PTR>(record.param1, 60);
    };
    Hover(100);
    Press(100);
    Hover(50);
    EXPECT_EQ(Width(0), 60);
    Hover(30);
    EXPECT_EQ(Width(0), 0);
    Release(30);
    EXPECT_EQ(Sent(TBN_ENDRESIZE).back().record.param1, 0);
    EXPECT_EQ(Width(0), 0);
}

TEST_F(Resize, UnderTheLimitedHorizontalRangeTheRangeFollowsTheNewWidths)
{
    // The scene's table has no horizontal scroll bar, so another takes its place. The heading
    // survives and is attached to the new one, which needs resizing switched on for itself.
    DestroyWindow(table);
    table = MakeTable({.rows = 100, .columns = 6, .x = TableX, .y = TableY, .width = 400, .height = 200,
                       .style = WS_CHILD | WS_VISIBLE | WS_HSCROLL});
    for (int column = 0; column < 6; ++column)
        Send(table, TBM_SETCOLWIDTH, column, 100);
    Send(table, TBM_SETHSCROLLLIMIT, 1);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
    Send(table, TBM_ENABLECOLRESIZE, 1);
    int low, high;
    GetScrollRange(table, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 2);  // columns 2 to 5 fill the 400 pixels
    Hover(200);
    Press(200);
    // Column 1 starts at 100, so dragging its right border there leaves it no width.
    Hover(100);
    Release(100);
    EXPECT_EQ(Width(1), 0);
    GetScrollRange(table, SB_HORZ, &low, &high);
    // Columns 2 to 5 still fill the 400 pixels, and column 1 now fits in front of them at no cost,
    // so the last scroll position moves from 2 to 1.
    EXPECT_EQ(high, 1);
}

TEST_F(Resize, ARunningEditMovesWithItsCell)
{
    HWND edit = HWND(Send(table, TBM_GETEDITWINDOW));
    ASSERT_NE(edit, nullptr);
    // Column 1 lies right of the dragged border, so its cell shifts by 30 pixels and the edit
    // window has to follow.
    Send(table, TBM_SETCURCOL, 1);
    Send(table, TBM_SETROWLINES, 1);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    Hover(100);
    Press(100);
    Hover(130);
    Release(130);
    RECT place;
    GetWindowRect(edit, &place);
    // GetWindowRect gives screen coordinates, while the cell's rectangle is in the table's own.
    MapWindowPoints(nullptr, table, reinterpret_cast<POINT*>(&place), 2);
    CellGeometry cell = {1, 0};
    Send(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
    // Column 1 begins at 130, and that pixel belongs to the column line, so the cell's inside
    // starts at 131.
    EXPECT_EQ(cell.left, 131);
    EXPECT_EQ(place.left, cell.left);
    EXPECT_EQ(place.top, cell.top);
    EXPECT_EQ(place.right - place.left, cell.right - cell.left);
    EXPECT_EQ(place.bottom - place.top, cell.bottom - cell.top - 1);  // above the row line
}

// The parent changes or destroys things while it handles a resize report.
class ResizeUnderAttack : public Resize {};

TEST_F(ResizeUnderAttack, TableDestroyedDuringResizingLeavesItsFreedStateAlone)
{
    // The watch is set up before the table goes, because it must see the blocks freed inside the
    // report.
    FreedBlockWatch watch;
    ASSERT_TRUE(watch.installed());
    parent = [&](CellRecord&, int code, HWND) {
        if (code == TBN_RESIZING)
            DestroyWindow(table);
    };
    Hover(100);
    Press(100);
    // The table is destroyed while the heading is still waiting for the parent's answer; on return
    // the heading must find that out before it stores a width.
    Hover(150);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_FALSE(Captured());
    // From here on the heading has no table: moves, a release and a paint must produce no
    // notification, and its column count is 0.
    ClearLog();
    Hover(160);
    Release(160);
    Send(columnHeading, WM_PAINT);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLCOUNT), 0);
    EXPECT_GE(watch.blocks(), 2);
    EXPECT_TRUE(watch.untouched());
}

TEST_F(ResizeUnderAttack, HeadingDestroyedDuringANotificationStopsAtOnce)
{
    // Each round makes a new heading and destroys it from within one kind of notification, so
    // every point at which the heading calls out is tried.
    for (int code : {TBN_BEGINRESIZE, TBN_RESIZING, TBN_ENDRESIZE, TBN_GETCELL}) {
        HWND heading = MakeStrip(TBS_HEADING, {TableX, 250, TableX + 400, 250 + StripHeight}, 95);
        Send(table, TBM_ATTACHHEADING, 0, LPARAM(heading));
        Send(table, TBM_ENABLECOLRESIZE, 1);
        FreedBlockWatch watch;
        parent = [&](CellRecord&, int sent, HWND from) {
            if (sent == code && from == heading)
                DestroyWindow(heading);
        };
        ClearLog();
        if (code == TBN_GETCELL) {
            InvalidateRect(heading, nullptr, FALSE);
            UpdateWindow(heading);
        } else {
            // The release lies at 120 and the press at 100, so the width changes and a resizing
            // report comes even though both moves stay at 100.
            for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP})
                if (IsWindow(heading))
                    SendMessageA(heading, message, 0, MAKELPARAM(message == WM_LBUTTONUP ? 120 : 100, MidY));
        }
        EXPECT_FALSE(IsWindow(heading)) << code;
        // The heading's last report must be the one it died in. CodesFrom leaves cell requests
        // out, so for TBN_GETCELL an empty list is the right outcome.
        EXPECT_EQ(CodesFrom(heading).empty() ? code : CodesFrom(heading).back(), code);
        if (code == TBN_GETCELL) {
            // Painting stopped after the first cell instead of asking for the other two.
            EXPECT_EQ(Asked(heading).size(), 1u);
        }
        EXPECT_TRUE(watch.untouched()) << code;
        // The handler refers to this round's variables and has to be gone before they are.
        parent = nullptr;
    }
}

TEST_F(ResizeUnderAttack, LoweringTheColumnCountEndsTheDrag)
{
    // The dragged border at 300 is column 2's, and a count of 2 removes that column during the
    // first report. The heading must check the column again after the call, then give up without
    // an end report.
    parent = [&](CellRecord&, int code, HWND) {
        if (code == TBN_RESIZING)
            Send(table, TBM_SETCOLCOUNT, 2);
    };
    Hover(300);
    Press(300);
    Hover(320);
    EXPECT_FALSE(Captured());
    Hover(330);
    Release(330);
    EXPECT_EQ(Count(TBN_RESIZING), 1);
    EXPECT_EQ(Count(TBN_ENDRESIZE), 0);
    EXPECT_EQ(Send(table, TBM_GETCOLCOUNT), 2);
}

TEST_F(ResizeUnderAttack, ABorderWhoseColumnWentAwayBeforeThePressIsNoResize)
{
    Hover(300);
    ASSERT_TRUE(Captured());
    Send(table, TBM_SETCOLCOUNT, 2);  // the grabbed border was column 2's
    // The heading remembers a border from the move, so it has to check at the press that the
    // column still exists. Here the press becomes an ordinary click on column 1, which covers x
    // 100 to 200.
    Press(150);
    EXPECT_EQ(Count(TBN_BEGINRESIZE), 0);
    EXPECT_FALSE(Captured());
    ASSERT_EQ(Count(TBN_LBUTTON), 1);
    EXPECT_EQ(Sent(TBN_LBUTTON).back().record.column, 1);
}

TEST_F(ResizeUnderAttack, ReplacingTheWidthArrayWritesOnlyIntoTheNewOne)
{
    FreedBlockWatch watch;
    ASSERT_TRUE(watch.installed());
    int capacity = 0;
    // The array is replaced only while capacity is not zero, which lets the test choose the
    // reports that do it.
    parent = [&](CellRecord&, int code, HWND) {
        if (code == TBN_RESIZING && capacity)
            Send(table, TBM_SETCOLCAPACITY, capacity);
    };
    // A larger array: the dragged column still exists there.
    capacity = 50;
    Hover(300);
    Press(300);
    Hover(310);
    // The proposal 310 - 200 = 110 was made before the array changed, and it has to end up in the
    // new one.
    EXPECT_EQ(Width(2), 110);
    // Without this the next report would replace the array again and the count of freed blocks
    // below would be higher.
    capacity = 0;
    // In the new array column 2 starts at 360, after two default widths, but the drag still
    // measures from 200, where the column began at the press: 250 - 200 = 50.
    Hover(250);
    Release(250);
    EXPECT_EQ(Width(2), 50);
    // A smaller one loses the dragged column: the drag ends. (The new array
    // came with the default widths of 180.)
    Hover(360);
    // The border at 360 is column 1's, as 180 + 180 = 360, and a capacity of one leaves only
    // column 0.
    capacity = 1;
    Press(360);
    Hover(370);
    EXPECT_FALSE(Captured());
    EXPECT_EQ(Send(table, TBM_GETCOLCOUNT), 1);
    capacity = 0;
    Hover(380);
    Release(380);
    // Only the first drag reports its end; the second lost its column and stops silently.
    EXPECT_EQ(Count(TBN_ENDRESIZE), 1);
    EXPECT_EQ(watch.blocks(), 2);  // both replaced width arrays
    EXPECT_TRUE(watch.untouched());
}

// The table names a heading once and forgets it when another takes its place.
class HeadingLinks : public HeadingTest {};

TEST_F(HeadingLinks, AHeadingWhoseTableIsDestroyedIsUnlinked)
{
    MakeScene({});
    FreedBlockWatch watch;
    DestroyWindow(table);
    for (HWND heading : {columnHeading, rowHeading}) {
        EXPECT_EQ(HeadingOf(heading)->table, nullptr);
        EXPECT_EQ(HeadingOf(heading)->cellRecord, Record(columnHeading));  // kept
        InvalidateRect(heading, nullptr, FALSE);
        UpdateWindow(heading);
        Pixels pixels(heading);
        // With no table left to show, the strip is nothing but its own background, without cells
        // or lines.
        EXPECT_EQ(pixels.CountColor({0, 0, pixels.width(), pixels.height()}, StripBack),
                  pixels.width() * pixels.height());
        Send(heading, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    }
    // Neither the table's end nor the repaint and the click on each heading may reach the parent.
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(watch.untouched());
}

TEST_F(HeadingLinks, AReplacedHeadingNeverReachesTheFreedTable)
{
    MakeScene({});
    Send(table, TBM_ENABLECOLRESIZE, 1);
    HWND replacements[2] = {MakeStrip(TBS_HEADING, {TableX, 250, TableX + 400, 274}, 94),
                            MakeStrip(TBS_HEADING | TBS_ROWHEADING, {0, 280, 50, 480}, 93)};
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(replacements[0]));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(replacements[1]));
    // Not told: the replaced headings still show the table while it lives.
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLCOUNT), 3);
    RepaintAll();
    // The replaced row heading still asks for every visible row: 200 pixels at 20 each make 10
    // requests.
    EXPECT_EQ(Asked(rowHeading).size(), 10u);

    {
        FreedBlockWatch watch;
        ASSERT_TRUE(watch.installed());
        Send(columnHeading, WM_MOUSEMOVE, 0, MAKELPARAM(100, MidY));  // holds a border
        // The table no longer names these two headings, yet their links to it must be cut as well
        // when it goes.
        DestroyWindow(table);
        ClearLog();
        for (HWND heading : {columnHeading, rowHeading}) {
            InvalidateRect(heading, nullptr, FALSE);
            UpdateWindow(heading);
            // Moves, clicks and a whole drag sequence go to each heading, since any of them could
            // follow a link left behind.
            for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN})
                SendMessageA(heading, message, 0, MAKELPARAM(110, 10));
            EXPECT_EQ(HeadingOf(heading)->table, nullptr);
        }
        EXPECT_TRUE(host->log.empty());
        // The capture taken for the border has to end along with the table whose column it was.
        EXPECT_NE(GetCapture(), columnHeading);
        EXPECT_TRUE(watch.untouched());
    }
    // A new table, perhaps in the old one's memory, is not taken for the old one.
    HWND another = MakeTable({.rows = 9, .columns = 7, .x = TableX, .y = TableY, .id = 5});
    // A count of 7 here would mean that the heading had followed the old address to the new table.
    EXPECT_EQ(Send(columnHeading, TBM_GETCOLCOUNT), 0);
    EXPECT_EQ(Send(another, TBM_GETCOLCOUNT), 7);
}
