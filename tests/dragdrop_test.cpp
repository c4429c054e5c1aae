// Dragging strings between tables with TB_DragStart and TB_DragStartW, driven
// by real mouse input, and files dropped on a table through a real drop
// handle, on ANSI and Unicode tables.
#include "harness.h"
#include "import_hook.h"
#include "input.h"

#include <shlobj.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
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
        host->onNotify = [this](CellRecord& record, int code, HWND from) { Heard(code, from, record.param2, false); };
        host->onNotifyW = [this](CellRecordW& record, int code, HWND from) { Heard(code, from, record.param2, true); };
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
    // during the drag. Gives the start's result, or -1 if it never ran.
    int Drag(std::vector<std::function<void()>> steps, const std::function<int()>& start)
    {
        DragScript script(host->window(), std::move(steps));
        int result = -1;
        onPress = [&] {
            dragStart = host->log.size();
            script.Start();
            result = start();
            MSG quit;
            if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
                quitCode = int(quit.wParam);
        };
        POINT press = CellCentre(source, 1, 1);
        PlacePointer(source, press.x, press.y);
        PumpFor(50);
        {
            HeldLeftButton button;
            PumpUntil([&] { return result != -1; }, 5000);
        }
        onPress = nullptr;
        PumpFor(50);
        cursors = script.cursors;
        return result;
    }
    int Drag(std::vector<std::function<void()>> steps, char** strings, int value = 42)
    {
        return Drag(std::move(steps), [=, this] { return TB_DragStart(source, DragCursor(), strings, value); });
    }
    int DragW(std::vector<std::function<void()>> steps, WCHAR** strings, int value = 42)
    {
        return Drag(std::move(steps), [=, this] { return TB_DragStartW(source, DragCursor(), strings, value); });
    }

    // Every notification of either record passes here while it is delivered.
    void Heard(int code, HWND from, INT_PTR param2, bool wide)
    {
        if (from == source && code == TBN_LBUTTON && onPress) {
            auto press = std::move(onPress);
            onPress = nullptr;
            press();
        }
        if (code != TBN_DROP)
            return;
        if (wide)
            droppedW = ListUpToNull(reinterpret_cast<WCHAR**>(param2));
        else
            dropped = ListUpToNull(reinterpret_cast<char**>(param2));
    }
    template <typename Char>
    static std::vector<std::basic_string<Char>> ListUpToNull(Char** list)
    {
        std::vector<std::basic_string<Char>> texts;
        for (; list && *list; ++list)
            texts.push_back(*list);
        return texts;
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
    std::function<void()> onPress;  // run in the source's report of the press
    // The strings of the last TBN_DROP in each record, read during it.
    std::vector<std::string> dropped;
    std::vector<std::wstring> droppedW;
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

// The form of the strings (TB_DragStart from an ANSI table, TB_DragStartW
// from a Unicode one) and of the target table. The target's parent reads the
// same strings in its own form: the caller's array when the forms agree.
struct Forms {
    const char* name;
    bool wideStrings, unicodeTarget;
};

class DragDirections : public DragDrop, public testing::WithParamInterface<std::tuple<Direction, Forms>> {
protected:
    void SetUp() override
    {
        DragDrop::SetUp();
        DestroyWindow(plain);
        Place(source, 0);
        Place(refusing, 1);
        Place(target, 2);
        Send(source, TBM_SETUNICODEFORMAT, forms.wideStrings);
        Send(target, TBM_SETUNICODEFORMAT, forms.unicodeTarget);
        Pump();
    }

    // Tables of 120 x 90 pixels on a pitch of 128 x 96, the source at step 0.
    void Place(HWND table, int steps)
    {
        const Direction& d = std::get<Direction>(GetParam());
        MoveWindow(table, 256 + steps * d.dx * 128, 192 + steps * d.dy * 96, 120, 90, TRUE);
    }

    const Forms forms = std::get<Forms>(GetParam());
    WCHAR firstW[16] = L"first", secondW[16] = L"second";
    WCHAR* stringsW[3] = {firstW, secondW, nullptr};
};

TEST_P(DragDirections, CrossesARefusingTableAndDropsOnTheTargetBeyond)
{
    std::vector<std::function<void()>> steps = {MoveTo(refusing, CellCentre(refusing, 1, 1)),
                                                MoveTo(target, CellCentre(target, 2, 2)), Release()};
    int result = forms.wideStrings ? DragW(steps, stringsW) : Drag(steps, strings);
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0], RefusalCursor());
    EXPECT_EQ(cursors[1], DragCursor());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(SinceDragFrom(refusing, TBN_DROP).empty());
    auto drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].record.column, 2);
    EXPECT_EQ(drops[0].record.row, 2);
    EXPECT_EQ(drops[0].record.param1, 42);
    if (forms.unicodeTarget) {
        EXPECT_EQ(drops[0].wideText, L"first");
        EXPECT_EQ(droppedW, (std::vector<std::wstring>{L"first", L"second"}));
    } else {
        EXPECT_STREQ(drops[0].record.textBuffer, "first");
        EXPECT_EQ(dropped, (std::vector<std::string>{"first", "second"}));
    }
    INT_PTR given = forms.wideStrings ? INT_PTR(stringsW) : INT_PTR(strings);
    EXPECT_EQ(drops[0].record.param2 == given, forms.wideStrings == forms.unicodeTarget);
}

INSTANTIATE_TEST_SUITE_P(Ways, DragDirections, testing::Combine(
    testing::Values(Direction{"Left", -1, 0}, Direction{"Right", 1, 0}, Direction{"Up", 0, -1},
                    Direction{"Down", 0, 1}, Direction{"UpLeft", -1, -1}, Direction{"UpRight", 1, -1},
                    Direction{"DownLeft", -1, 1}, Direction{"DownRight", 1, 1}),
    testing::Values(Forms{"AnsiToAnsi", false, false}, Forms{"UnicodeToUnicode", true, true},
                    Forms{"AnsiToUnicode", false, true}, Forms{"UnicodeToAnsi", true, false})),
    [](const testing::TestParamInfo<std::tuple<Direction, Forms>>& info) {
        return std::string(std::get<Direction>(info.param).name) + std::get<Forms>(info.param).name;
    });

// Texts of the ANSI code page the tests run under, with the same in UTF-16.
struct CodePageText {
    UINT codePage;
    const char* ansi;
    const wchar_t* wide;
};

const CodePageText* TextOfTheCodePage()
{
    static const CodePageText texts[] = {
        {1252, "Z\xFCrich, S\xE3o Paulo, \xC5lesund", L"Z\u00FCrich, S\u00E3o Paulo, \u00C5lesund"},
        {65001, "Z\xC3\xBCrich, S\xC3\xA3o Paulo, \xC3\x85lesund", L"Z\u00FCrich, S\u00E3o Paulo, \u00C5lesund"}};
    for (const CodePageText& text : texts)
        if (text.codePage == GetACP())
            return &text;
    return nullptr;
}

// From an ANSI table to a Unicode one the strings arrive converted by the
// ANSI code page, and dragged back they arrive as they left.
TEST_F(DragDrop, StringsGoToAUnicodeTableAndBackByTheAnsiCodePage)
{
    const CodePageText* text = TextOfTheCodePage();
    if (!text)
        GTEST_SKIP() << "no test text for code page " << GetACP();
    std::string city = text->ansi;
    char plainText[] = "plain";
    char* cities[] = {city.data(), plainText, nullptr};
    Send(target, TBM_SETUNICODEFORMAT, 1);
    EXPECT_EQ(Drag({MoveTo(target, CellCentre(target, 2, 3)), Release()}, cities), 1);
    ASSERT_EQ(droppedW, (std::vector<std::wstring>{text->wide, L"plain"}));
    auto drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].wideText, text->wide);

    std::vector<std::wstring> back = droppedW;
    WCHAR* backStrings[] = {back[0].data(), back[1].data(), nullptr};
    std::swap(source, target);
    Send(target, TBM_ACCEPTDROPS, 1);
    EXPECT_EQ(DragW({MoveTo(target, CellCentre(target, 2, 3)), Release()}, backStrings), 1);
    EXPECT_EQ(dropped, (std::vector<std::string>{city, "plain"}));
    drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(std::string(drops[0].record.textBuffer), city);
}

// A character the code page lacks reaches an ANSI table as the code page's
// default character.
TEST_F(DragDrop, AWideCharacterOutsideTheCodePageReachesAnAnsiTableAsItsDefault)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the test knows the characters of code page 1252, not of " << GetACP();
    WCHAR greek[] = L"\u03A9mega";
    WCHAR* greekStrings[] = {greek, nullptr};
    EXPECT_EQ(DragW({MoveTo(target, CellCentre(target, 0, 0)), Release()}, greekStrings), 1);
    EXPECT_EQ(dropped, (std::vector<std::string>{"?mega"}));
}

// The first string in the wide record's buffer is cut to its 1027
// characters, never between the halves of a surrogate pair; the strings
// themselves arrive whole.
struct WideCutCase {
    int lettersBefore;
    const wchar_t* after;
    int expectedUnits;
};

class WideDropCut : public DragDrop, public testing::WithParamInterface<WideCutCase> {};

TEST_P(WideDropCut, CutsTheFirstStringBeforeASurrogatePairThatWouldNotFit)
{
    const WideCutCase& c = GetParam();
    std::wstring text = std::wstring(size_t(c.lettersBefore), L'x') + c.after;
    WCHAR* wide[] = {text.data(), nullptr};
    Send(source, TBM_SETUNICODEFORMAT, 1);
    Send(target, TBM_SETUNICODEFORMAT, 1);
    EXPECT_EQ(DragW({MoveTo(target, CellCentre(target, 0, 0)), Release()}, wide), 1);
    auto drops = SinceDragFrom(target, TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].wideText, text.substr(0, size_t(c.expectedUnits)));
    EXPECT_EQ(droppedW, std::vector<std::wstring>{text});
}

INSTANTIATE_TEST_SUITE_P(Cases, WideDropCut, testing::Values(
    WideCutCase{1026, L"\U0001F600", 1026},    // the pair would take units 1027 and 1028
    WideCutCase{1025, L"\U0001F600y", 1027},   // the pair is the last to fit
    WideCutCase{1030, L"", 1027}));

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
    char* longStrings[] = {longText.data(), nullptr};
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
// with its zero, and one more zero at the end; wide names say so in fWide.
template <typename Char>
HDROP MakeDrop(const std::vector<std::basic_string<Char>>& names)
{
    std::basic_string<Char> list;
    for (const auto& name : names)
        list += name + Char();
    list += Char();
    SIZE_T bytes = list.size() * sizeof(Char);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = sizeof(Char) == sizeof(WCHAR);
    memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), bytes);
    GlobalUnlock(memory);
    return HDROP(memory);
}

class FileDrop : public DragDrop {
protected:
    // Drops the files with the pointer on a client point of the target; the
    // parent's view of the names is in dropped (an ANSI target) or droppedW
    // (a Unicode one).
    template <typename Char>
    void Drop(const std::vector<std::basic_string<Char>>& names, POINT point)
    {
        dropped.clear();
        droppedW.clear();
        PlacePointer(target, point.x, point.y);
        PumpFor(50);
        drop = MakeDrop(names);
        PostMessageA(target, WM_DROPFILES, WPARAM(drop), 0);
        Pump();
    }
    std::vector<std::string> DropAt(const std::vector<std::string>& names, POINT point)
    {
        Drop(names, point);
        return dropped;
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

// A Unicode table reads the names with DragQueryFileW: names outside the
// ANSI code page arrive whole, as do names of an ANSI list.
struct WideFileCase {
    const char* name;
    bool wideList;
    std::vector<std::wstring> names;
};

void PrintTo(const WideFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class WideFileDrop : public FileDrop, public testing::WithParamInterface<WideFileCase> {};

TEST_P(WideFileDrop, ReportsEveryNameWholeInTheWideRecord)
{
    const WideFileCase& c = GetParam();
    Send(target, TBM_SETUNICODEFORMAT, 1);
    Pump();  // the repaint answers its cells before the record is repointed
    // A parent that pointed the wide record's text at a buffer of its own
    // gets the name in the record's buffer; its own buffer is untouched.
    WCHAR own[8] = L"mine";
    CellRecordW* record = RecordW(target);
    record->text = own;
    GlobalAllocSpy spy;
    if (c.wideList) {
        Drop(c.names, CellCentre(target, 3, 7));
    } else {
        std::vector<std::string> ansi;
        for (const std::wstring& name : c.names)
            ansi.emplace_back(name.begin(), name.end());  // ASCII names
        Drop(ansi, CellCentre(target, 3, 7));
    }
    EXPECT_EQ(droppedW, c.names);
    auto drops = Sent(TBN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].record.param1, INT_PTR(c.names.size()));
    EXPECT_EQ(drops[0].record.column, 3);
    EXPECT_EQ(drops[0].record.row, 7);
    EXPECT_EQ(drops[0].wideText, c.names[0]);
    EXPECT_STREQ(own, L"mine");
    EXPECT_EQ(record->text, own);
    record->text = record->textBuffer;
    EXPECT_EQ(spy.allocations, 2);
    EXPECT_EQ(spy.frees, 2);
    EXPECT_EQ(GlobalSize(drop), SIZE_T(0));
}

INSTANTIATE_TEST_SUITE_P(Lists, WideFileDrop, testing::Values(
    WideFileCase{"WideNamesOutsideTheCodePage", true,
                 {L"C:\\\u0394\u03B5\u03B4\u03BF\u03BC\u03AD\u03BD\u03B1\\\u03A9.txt",
                  L"D:\\\u6771\u4EAC\\\u5831\u544A.csv", L"E:\\\u0645\u0644\u0641 \U0001F600.txt",
                  L"F:\\\u05E7\u05D5\u05D1\u05E5\\\u0424\u0430\u0439\u043B"}},
    WideFileCase{"AnsiNames", false, {L"C:\\data\\one.txt", L"D:\\two"}}),
    [](const testing::TestParamInfo<WideFileCase>& info) { return std::string(info.param.name); });

}  // namespace
