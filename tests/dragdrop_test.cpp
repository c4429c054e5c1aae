// Dragging strings between tables with TB_DragStart, driven by real mouse
// input, and files dropped on a table through a real drop handle.
#include "harness.h"
#include "import_hook.h"
#include "input.h"

#include <shlobj.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

HCURSOR DragCursor()
{
    return LoadCursorA(nullptr, IDC_CROSS);
}

// What a release would not drop on shows: the system's refusal cursor where
// the system has one, else the standard no-drop cursor.
HCURSOR RefusalCursor()
{
    HCURSOR cursor = nullptr;
    if (HMODULE user = GetModuleHandleA("USER.EXE"))
        cursor = LoadCursorA(user, MAKEINTRESOURCEA(100));
    return cursor ? cursor : LoadCursorA(nullptr, IDC_NO);
}

// Steps of real input run from a timer while the drag loop runs: each step
// acts after the previous one had time to reach the loop, and the cursor the
// loop showed after each step is recorded. If the steps are done and the drag
// still runs, the capture is taken away, which ends the drag.
class DragScript {
public:
    DragScript(HWND timerWindow, std::vector<std::function<void()>> steps)
        : window_(timerWindow), steps_(std::move(steps))
    {
        active = this;
        SetTimer(window_, TimerId, 40, Tick);
    }
    ~DragScript()
    {
        KillTimer(window_, TimerId);
        active = nullptr;
    }
    void Start() { started_ = true; }

    std::vector<HCURSOR> cursors;  // shown after each step but the last

private:
    static constexpr UINT_PTR TimerId = 77;
    static constexpr int TicksPerStep = 4;
    static DragScript* active;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        DragScript* script = active;
        if (!script || !script->started_ || ++script->ticks_ < TicksPerStep)
            return;
        script->ticks_ = 0;
        if (script->next_ < script->steps_.size()) {
            if (script->next_ > 0)
                script->cursors.push_back(GetCursor());
            script->steps_[script->next_++]();
        } else if (++script->idle_ > 20) {
            ReleaseCapture();
        }
    }

    HWND window_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    int ticks_ = 0;
    int idle_ = 0;
    bool started_ = false;
};

DragScript* DragScript::active = nullptr;

// A source table with a target that accepts drops beside it, a table that
// refuses them below, and a plain window of another class.
class DragDrop : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        source = MakeScene(0, 0, 1);
        target = MakeScene(220, 0, 2);
        refusing = MakeScene(0, 260, 3);
        plain = CreateTestChild("DragDropPlain", DefWindowProcA, host->window(), WS_VISIBLE, {440, 260, 620, 400});
        Send(target, TBM_ACCEPTDROPS, 1);
        Pump();
        ClearLog();
    }

    HWND MakeScene(int x, int y, int id)
    {
        HWND table = MakeTable({.rows = 30, .columns = 5, .x = x, .y = y, .width = 200, .height = 240, .id = id});
        Send(table, TBM_SETROWHEIGHT, 20);
        for (int column = 0; column < 5; ++column)
            Send(table, TBM_SETCOLWIDTH, column, 36);
        return table;
    }

    // The centre of a cell in the table's client coordinates.
    static POINT CellCentre(HWND table, int column, int row)
    {
        CellGeometry cell = {column, row};
        Send(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    static std::function<void()> MoveTo(HWND window, POINT point)
    {
        return [=] { MovePointer(window, point.x, point.y); };
    }
    static std::function<void()> Release()
    {
        return [] { SendButton(MOUSEEVENTF_LEFTUP); };
    }

    // Presses the left button on cell (1, 1) of the source and starts the
    // drag in the press's report, as an application does; the steps run
    // during the drag. Gives TB_DragStart's result, or -1 if it never ran.
    int Drag(std::vector<std::function<void()>> steps, char** strings, int value = 42)
    {
        DragScript script(host->window(), std::move(steps));
        int result = -1;
        host->onNotify = [&](CellRecord&, int code, HWND from) {
            if (from == source && code == TBN_LBUTTON && result == -1) {
                dragStart = host->log.size();
                script.Start();
                result = TB_DragStart(source, DragCursor(), strings, value);
                MSG quit;
                if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                    quitCode = int(quit.wParam);
            }
        };
        POINT press = CellCentre(source, 1, 1);
        PlacePointer(source, press.x, press.y);
        PumpFor(50);
        {
            HeldLeftButton button;
            PumpUntil([&] { return result != -1; }, 5000);
        }
        host->onNotify = nullptr;
        PumpFor(50);
        cursors = script.cursors;
        return result;
    }

    // Notifications of a code from one window since the drag started.
    std::vector<Notification> SinceDragFrom(HWND window, int code) const
    {
        std::vector<Notification> found;
        for (size_t i = dragStart; i < host->log.size(); ++i)
            if (host->log[i].window == window && host->log[i].code == code)
                found.push_back(host->log[i]);
        return found;
    }

    HWND source = nullptr, target = nullptr, refusing = nullptr, plain = nullptr;
    size_t dragStart = 0;
    int quitCode = -1;  // of a quit message waiting when TB_DragStart returned
    std::vector<HCURSOR> cursors;
    char first[16] = "first", second[16] = "second";
    char* strings[3] = {first, second, nullptr};
};

TEST_F(DragDrop, AReleaseOverAnAcceptingTableReportsTheCellTheValueAndTheStrings)
{
    int result = Drag({MoveTo(target, CellCentre(target, 3, 7)), Release()}, strings);
    EXPECT_EQ(result, 1);
    auto drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    const CellRecord& drop = drops[0].record;
    EXPECT_EQ(drop.column, 3);
    EXPECT_EQ(drop.row, 7);
    EXPECT_EQ(drop.param1, 42);
    EXPECT_EQ(drop.param2, INT_PTR(strings));
    EXPECT_STREQ(drop.textBuffer, "first");
    EXPECT_EQ(drops[0].id, 2);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0], DragCursor());
    // The source is deaf during the drag: the release is not reported, and
    // the source gets nothing about the drop.
    EXPECT_TRUE(SinceDragFrom(source, TBN_LBUTTON).empty());
    EXPECT_TRUE(SinceDragFrom(source, TBN_DROP).empty());
    EXPECT_NE(GetCapture(), source);
}

struct RefusedCase {
    const char* name;
    std::function<POINT(HWND refusing, HWND plain, HWND& over)> place;  // gives the point and its window
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedDrag : public DragDrop, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDrag, LeavingTheTargetBeforeTheReleaseDropsNothing)
{
    HWND over = nullptr;
    POINT point = GetParam().place(refusing, plain, over);
    int result = Drag({MoveTo(target, CellCentre(target, 2, 2)), MoveTo(over, point), Release()}, strings);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(SinceDragFrom(target, TBN_DROP).empty());
    EXPECT_TRUE(SinceDragFrom(refusing, TBN_DROP).empty());
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0], DragCursor());
    EXPECT_EQ(cursors[1], RefusalCursor());
}

INSTANTIATE_TEST_SUITE_P(Places, RefusedDrag, testing::Values(
    RefusedCase{"TableThatRefusesDrops", [](HWND refusing, HWND, HWND& over) { over = refusing; return POINT{50, 50}; }},
    RefusedCase{"WindowOfAnotherClass", [](HWND, HWND plain, HWND& over) { over = plain; return POINT{50, 50}; }},
    RefusedCase{"Desktop", [](HWND, HWND, HWND& over) { over = GetDesktopWindow(); return POINT{900, 700}; }}));

// The source in the middle of the host, the table that refuses drops next to
// it and the accepting target beyond that, both in one direction: the drag
// crosses the refusing table on its way to the target. Left of and above the
// source the pointer's client coordinates are negative.
struct Direction {
    const char* name;
    int dx, dy;
};

void PrintTo(const Direction& d, std::ostream* out)
{
    *out << d.name;
}

class DragDirections : public DragDrop, public testing::WithParamInterface<Direction> {
protected:
    void SetUp() override
    {
        DragDrop::SetUp();
        DestroyWindow(plain);
        Place(source, 0);
        Place(refusing, 1);
        Place(target, 2);
        Pump();
    }

    // Tables of 120 x 90 pixels on a pitch of 128 x 96, the source at step 0.
    void Place(HWND table, int steps)
    {
        const Direction& d = GetParam();
        MoveWindow(table, 256 + steps * d.dx * 128, 192 + steps * d.dy * 96, 120, 90, TRUE);
    }
};

TEST_P(DragDirections, CrossesARefusingTableAndDropsOnTheTargetBeyond)
{
    int result = Drag({MoveTo(refusing, CellCentre(refusing, 1, 1)), MoveTo(target, CellCentre(target, 2, 2)),
                       Release()},
                      strings);
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0], RefusalCursor());
    EXPECT_EQ(cursors[1], DragCursor());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(SinceDragFrom(refusing, TBN_DROP).empty());
    auto drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].record.column, 2);
    EXPECT_EQ(drops[0].record.row, 2);
    EXPECT_STREQ(drops[0].record.textBuffer, "first");
}

INSTANTIATE_TEST_SUITE_P(Ways, DragDirections, testing::Values(
    Direction{"Left", -1, 0}, Direction{"Right", 1, 0}, Direction{"Up", 0, -1}, Direction{"Down", 0, 1},
    Direction{"UpLeft", -1, -1}, Direction{"UpRight", 1, -1}, Direction{"DownLeft", -1, 1},
    Direction{"DownRight", 1, 1}),
    [](const testing::TestParamInfo<Direction>& info) { return std::string(info.param.name); });

TEST_F(DragDrop, AReleaseWithoutAnyMoveDropsNothing)
{
    Send(source, TBM_ACCEPTDROPS, 1);
    EXPECT_EQ(Drag({Release()}, strings), 0);
    EXPECT_TRUE(SinceDragFrom(source, TBN_DROP).empty());
}

TEST_F(DragDrop, ATableThatAcceptsDropsTakesItsOwnDrag)
{
    Send(source, TBM_ACCEPTDROPS, 1);
    EXPECT_EQ(Drag({MoveTo(source, CellCentre(source, 4, 5)), Release()}, strings, 7), 1);
    auto drops = SinceDragFrom(source, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].record.column, 4);
    EXPECT_EQ(drops[0].record.row, 5);
    EXPECT_EQ(drops[0].record.param1, 7);
}

TEST_F(DragDrop, AFirstStringLongerThanTheRecordsBufferIsCut)
{
    std::string longText(3000, 'x');
    char* longStrings[] = {longText.data()};
    EXPECT_EQ(Drag({MoveTo(target, CellCentre(target, 0, 0)), Release()}, longStrings), 1);
    auto drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(std::string(drops[0].record.textBuffer), std::string(1027, 'x'));
}

TEST_F(DragDrop, TheDragEndsWhenTheSourceLosesTheCapture)
{
    int result = Drag({MoveTo(target, CellCentre(target, 1, 1)), [this] { SetCapture(plain); }}, strings);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(SinceDragFrom(target, TBN_DROP).empty());
    EXPECT_EQ(GetCapture(), plain);  // the loop leaves another window's capture alone
    ReleaseCapture();
}

// Sent, WM_CANCELMODE takes the capture away; posted, the loop reads it
// itself and must not swallow it. The release after it drops nothing.
class CancelledDrag : public DragDrop, public testing::WithParamInterface<bool> {};

TEST_P(CancelledDrag, TheDragEndsWhenTheSourceIsToldToCancelItsMode)
{
    bool posted = GetParam();
    int result = Drag({MoveTo(target, CellCentre(target, 1, 1)),
                       [this, posted] {
                           if (posted)
                               PostMessageA(source, WM_CANCELMODE, 0, 0);
                           else
                               SendMessageA(source, WM_CANCELMODE, 0, 0);
                       },
                       Release()},
                      strings);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(SinceDragFrom(target, TBN_DROP).empty());
    EXPECT_NE(GetCapture(), source);
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelledDrag, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Posted" : "Sent"; });

TEST_F(DragDrop, TheDragEndsWhenTheSourceIsDestroyed)
{
    int result = Drag({MoveTo(target, CellCentre(target, 1, 1)), [this] { DestroyWindow(source); }}, strings);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(IsWindow(source));
    EXPECT_TRUE(SinceDragFrom(target, TBN_DROP).empty());
}

TEST_F(DragDrop, TheDragEndsWhenTheApplicationQuitsAndLeavesTheQuitForItsLoop)
{
    int result = Drag({MoveTo(target, CellCentre(target, 1, 1)), [] { PostQuitMessage(5); }}, strings);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(quitCode, 5);
    EXPECT_TRUE(SinceDragFrom(target, TBN_DROP).empty());
}

TEST_F(DragDrop, TablesAnswerTheDropQueries)
{
    for (UINT query : {UINT(MSG_DROPQUERY), 555u})
        EXPECT_EQ(Send(target, query), 1) << query;
    HWND fresh = MakeScene(0, 0, 9);
    for (UINT query : {UINT(MSG_DROPQUERY), 555u})
        EXPECT_EQ(Send(fresh, query), 0) << query;
    EXPECT_EQ(Send(fresh, WM_USER, TBQ_ACCEPTSDROPS), 0);
    EXPECT_EQ(Send(fresh, 554), 0x454C4946);
    EXPECT_EQ(Send(fresh, TBM_ACCEPTDROPS, 5), 1);
    EXPECT_EQ(Send(fresh, MSG_DROPQUERY), 1);
    EXPECT_EQ(Send(fresh, WM_USER, TBQ_ACCEPTSDROPS), 1);
    EXPECT_EQ(Send(fresh, 554), 0x454C4946);
}

// A drop handle as the shell makes it: DROPFILES followed by the names, each
// with its zero, and one more zero at the end.
HDROP MakeDrop(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    list += '\0';
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    return HDROP(memory);
}

class FileDrop : public DragDrop {
protected:
    // Drops the files with the pointer on a client point of the target; gives
    // the names as the parent found them during TBN_DROP.
    std::vector<std::string> DropAt(const std::vector<std::string>& names, POINT point)
    {
        std::vector<std::string> seen;
        host->onNotify = [&](CellRecord& record, int code, HWND from) {
            if (code != TBN_DROP)
                return;
            auto** list = reinterpret_cast<char**>(INT_PTR(record.param2));
            for (int i = 0; i < record.param1; ++i)
                seen.push_back(list[i]);
        };
        PlacePointer(target, point.x, point.y);
        PumpFor(50);
        drop = MakeDrop(names);
        PostMessageA(target, WM_DROPFILES, WPARAM(drop), 0);
        Pump();
        host->onNotify = nullptr;
        return seen;
    }
    HDROP drop = nullptr;
};

TEST_F(FileDrop, ReportsEveryNameAndTheCellUnderThePoint)
{
    GlobalAllocSpy spy;
    std::vector<std::string> names = {"C:\\data\\one.txt", "C:\\data\\two.csv", "D:\\three"};
    EXPECT_EQ(DropAt(names, CellCentre(target, 3, 7)), names);
    auto drops = Sent(TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].window, target);
    EXPECT_EQ(drops[0].record.param1, 3);
    EXPECT_EQ(drops[0].record.column, 3);
    EXPECT_EQ(drops[0].record.row, 7);
    EXPECT_STREQ(drops[0].record.textBuffer, "C:\\data\\one.txt");
    // The names' blocks and the drop handle are gone afterwards.
    EXPECT_EQ(spy.allocations, 2);
    EXPECT_EQ(spy.frees, 2);
    EXPECT_EQ(GlobalSize(drop), SIZE_T(0));
}

TEST_F(FileDrop, ADropOutsideTheCellsNamesNoCell)
{
    Send(target, TBM_SETROWCOUNT, 0, 2);
    EXPECT_EQ(DropAt({"C:\\a"}, {20, 200}).size(), 1u);
    auto drops = Sent(TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].record.column, -1);
    EXPECT_EQ(drops[0].record.row, -1);
}

// A parent that pointed the record's text at a small buffer of its own (or
// at a constant) gets the name in the record's buffer; its own is untouched
// and its pointer comes back after the report.
TEST_F(FileDrop, ARepointedTextIsNeverWrittenThrough)
{
    char own[8] = "mine";
    CellRecord* record = Record(target);
    record->text = own;
    std::string longName = "C:\\" + std::string(300, 'n');
    EXPECT_EQ(DropAt({longName}, CellCentre(target, 0, 0)).size(), 1u);
    auto drops = Sent(TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].record.text, record->textBuffer);
    EXPECT_EQ(std::string(drops[0].record.textBuffer), longName);
    EXPECT_STREQ(own, "mine");
    EXPECT_EQ(record->text, own);
    record->text = record->textBuffer;
}

// A drop handle that answers a short length first and a long name later (a
// list that is not well terminated can do that): the names are cut to the
// room taken for them, never copied past it.
std::map<UINT, int> lengthQueries;

UINT WINAPI GrowingNames(HDROP, UINT index, LPSTR buffer, UINT size)
{
    if (index == 0xFFFFFFFF)
        return 2;
    std::string name = lengthQueries[index]++ == 0 ? "C:\\a" : "C:\\" + std::string(200, 'g');
    if (!buffer)
        return UINT(name.size());
    lstrcpynA(buffer, name.c_str(), int(size));
    return UINT(lstrlenA(buffer));
}

TEST_F(FileDrop, NamesThatGrowBetweenReadsStayWithinTheirBlock)
{
    lengthQueries.clear();
    ImportHook hook("SHELL32.dll", "DragQueryFileA", reinterpret_cast<void*>(GrowingNames));
    ASSERT_TRUE(hook.installed());
    std::vector<std::string> seen = DropAt({"C:\\x"}, CellCentre(target, 0, 0));
    // Room was taken for two names of 4 characters: 10 bytes.
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\" + std::string(6, 'g'), ""}));
}

TEST_F(FileDrop, AFirstNameLongerThanTheRecordsBufferIsCut)
{
    std::string longName = "C:\\" + std::string(1500, 'n');
    EXPECT_EQ(DropAt({longName, "C:\\b"}, CellCentre(target, 0, 0)), (std::vector<std::string>{longName, "C:\\b"}));
    auto drops = Sent(TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(std::string(drops[0].record.textBuffer), longName.substr(0, 1027));
}

}  // namespace
