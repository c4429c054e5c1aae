// Keys and characters: how they move the current cell and what the parent
// hears about them.
#include "foreign_table.h"
#include "input.h"
#include "navigation_fixture.h"

namespace {

// Plain int values, so they go straight into the std::vector<int> lists that are compared with
// Codes().
enum : int {
    KeyDown = TBN_KEYDOWN,
    Key = TBN_KEY,
    Enter = TBN_ENTER,
    PastEnd = TBN_PASTEND,
    PastStart = TBN_PASTSTART,
    RowChanged = TBN_ROWCHANGED,
    ColChanged = TBN_COLCHANGED,
    SelChanged = TBN_SELCHANGED,
    TopChanged = TBN_TOPROWCHANGED,
    LeftChanged = TBN_LEFTCOLCHANGED,
};

// One key press on a fresh grid and its whole outcome. The default grid starts at cell 0, 0 and
// shows eight full rows: Down from row 7 gives row 8 and must scroll the top row to 1.
struct KeyCase {
    Grid grid;
    WPARAM key;
    int row, top, column, left;  // after the key
    // The order counts as well as the content, since the test compares the two vectors whole.
    std::vector<int> codes;      // every report, cell requests excluded
};

}  // namespace

class KeyTable : public NavigationTest, public testing::WithParamInterface<KeyCase> {};

// Compares both the reports and the resulting position, so a move without its report fails just as
// a report without its move does.
TEST_P(KeyTable, MovesAndReportsAsTheKeyAsks)
{
    const KeyCase& c = GetParam();
    HWND table = MakeGrid(c.grid);
    EXPECT_EQ(Send(table, WM_KEYDOWN, c.key, 0x10001), 0);
    Pump();  // horizontal scrolling repaints from the queue
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(Row(table), c.row);
    EXPECT_EQ(Top(table), c.top);
    EXPECT_EQ(Column(table), c.column);
    EXPECT_EQ(LeftColumn(table), c.left);
    // The key report carries the plain virtual key, also for keys that then do nothing. With at(),
    // a missing report raises an exception instead of reading past the end.
    EXPECT_EQ(Sent(TBN_KEYDOWN).at(0).record.param1, int(c.key));
}

// Left and Right change the left column here while the current column stays put, so these cases
// check LeftChanged where the others check ColChanged.
static const Grid RowSelect = {.columns = 6, .rowSelect = 1};

// Page keys move by the eight visible rows and are cut off at the ends. From row 5 of 10, Next
// asks for 13 and lands on 9, with the top row at 9 - 8 + 1 = 2. PastEnd or PastStart comes before
// the change reports, and if the row cannot change it comes alone after KeyDown. Columns have no
// such report: Right on the last column, 2, gives only KeyDown.
INSTANTIATE_TEST_SUITE_P(Moves, KeyTable, testing::Values(
    KeyCase{{}, VK_DOWN, 1, 0, 0, 0, {KeyDown, RowChanged, SelChanged}},
    KeyCase{{.row = 7}, VK_DOWN, 8, 1, 0, 0, {KeyDown, RowChanged, SelChanged, TopChanged}},
    KeyCase{{.top = 5, .row = 5}, VK_UP, 4, 4, 0, 0, {KeyDown, RowChanged, SelChanged, TopChanged}},
    KeyCase{{}, VK_UP, 0, 0, 0, 0, {KeyDown, PastStart}},
    KeyCase{{.rows = 10, .top = 2, .row = 9}, VK_DOWN, 9, 2, 0, 0, {KeyDown, PastEnd}},
    KeyCase{{.rows = 10, .row = 5}, VK_NEXT, 9, 2, 0, 0, {KeyDown, PastEnd, RowChanged, SelChanged, TopChanged}},
    KeyCase{{}, VK_NEXT, 8, 1, 0, 0, {KeyDown, RowChanged, SelChanged, TopChanged}},
    KeyCase{{.top = 15, .row = 20}, VK_PRIOR, 12, 12, 0, 0, {KeyDown, RowChanged, SelChanged, TopChanged}},
    KeyCase{{.row = 3}, VK_PRIOR, 0, 0, 0, 0, {KeyDown, PastStart, RowChanged, SelChanged}},
    KeyCase{{}, VK_RIGHT, 0, 0, 1, 0, {KeyDown, ColChanged, SelChanged}},
    KeyCase{{.column = 2}, VK_LEFT, 0, 0, 1, 0, {KeyDown, ColChanged, SelChanged}},
    KeyCase{{}, VK_LEFT, 0, 0, 0, 0, {KeyDown}},
    KeyCase{{.column = 2}, VK_RIGHT, 0, 0, 2, 0, {KeyDown}}));

// In row-select mode the arrows left and right scroll the columns.
INSTANTIATE_TEST_SUITE_P(RowSelect, KeyTable, testing::Values(
    KeyCase{RowSelect, VK_RIGHT, 0, 0, 0, 1, {KeyDown, LeftChanged}},
    KeyCase{{.columns = 6, .column = 3, .rowSelect = 1}, VK_LEFT, 0, 0, 0, 2, {KeyDown, LeftChanged}},
    KeyCase{{.columns = 6, .column = 5, .rowSelect = 1}, VK_RIGHT, 0, 0, 0, 5, {KeyDown}},
    KeyCase{RowSelect, VK_DOWN, 1, 0, 0, 0, {KeyDown, RowChanged, SelChanged}}));

// Keys the table leaves to the parent move nothing.
INSTANTIATE_TEST_SUITE_P(Reported, KeyTable, testing::Values(
    KeyCase{{}, VK_RETURN, 0, 0, 0, 0, {KeyDown, Enter}},
    KeyCase{{}, VK_HOME, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_END, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_BACK, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_TAB, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_ESCAPE, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_INSERT, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_DELETE, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_F1, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_F10, 0, 0, 0, 0, {KeyDown, Key}},
    KeyCase{{}, VK_F11, 0, 0, 0, 0, {KeyDown}},
    KeyCase{{}, VK_F12, 0, 0, 0, 0, {KeyDown}},
    KeyCase{{}, 'A', 0, 0, 0, 0, {KeyDown}},
    KeyCase{{}, VK_SPACE, 0, 0, 0, 0, {KeyDown}},
    KeyCase{{}, VK_CONTROL, 0, 0, 0, 0, {KeyDown}}));

TEST_F(NavigationTest, KeyReportsCarryTheKeyTheMessageAndTheCurrentCell)
{
    HWND table = MakeGrid({.row = 3, .column = 1});
    const LPARAM details = 0x00470001;  // repeat 1, scan code of Home
    Send(table, WM_KEYDOWN, VK_HOME, details);
    Send(table, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    // Must stop the test on a mismatch, as the entries 0 to 3 of the log are read by index below.
    ASSERT_EQ(Codes(), (std::vector<int>{KeyDown, Key, KeyDown, Enter}));
    const CellRecord& down = host->log[0].record;
    EXPECT_EQ(down.param1, VK_HOME);
    EXPECT_EQ(down.param2, details);
    const CellRecord& key = host->log[1].record;
    // A key arrives negated in TBN_KEY, while a typed character arrives as its positive code. The
    // sign tells them apart where the numbers meet: Delete is -46, a full stop 46.
    EXPECT_EQ(key.param1, -VK_HOME);
    EXPECT_EQ(key.param2, details);
    EXPECT_EQ(key.row, 3);
    EXPECT_EQ(key.column, 1);
    const CellRecord& enter = host->log[3].record;
    EXPECT_EQ(enter.row, 3);
    EXPECT_EQ(enter.column, 1);
    EXPECT_EQ(enter.param1, 0);  // no modifier key down
}

// The distance is counted from the last or first row to the row asked for, not from the current
// row. The second parameter is the row count at both ends of the table.
TEST_F(NavigationTest, OvershootReportsTellHowFarTheMoveAskedAndTheRowCount)
{
    HWND table = MakeGrid({.rows = 10, .row = 5});
    Send(table, WM_KEYDOWN, VK_NEXT, 0);  // asks for row 13
    Send(table, WM_KEYDOWN, VK_DOWN, 0);
    Send(table, WM_KEYDOWN, VK_PRIOR, 0);  // from 9 to 1
    Send(table, WM_KEYDOWN, VK_PRIOR, 0);  // asks for row -7
    Send(table, WM_KEYDOWN, VK_UP, 0);
    auto ends = Sent(TBN_PASTEND), starts = Sent(TBN_PASTSTART);
    ASSERT_EQ(ends.size(), 2u);
    ASSERT_EQ(starts.size(), 2u);
    // From row 5 a page of eight asks for 13, four beyond the last row, 9. The Down that follows
    // asks for 10, one beyond.
    EXPECT_EQ(ends[0].record.param1, 4);
    EXPECT_EQ(ends[1].record.param1, 1);
    // From row 1 a page back asks for -7, seven before row 0. The Up that follows asks for -1, one
    // before.
    EXPECT_EQ(starts[0].record.param1, 7);
    EXPECT_EQ(starts[1].record.param1, 1);
    for (const auto* reports : {&ends, &starts})
        for (const Notification& n : *reports)
            EXPECT_EQ(n.record.param2, 10);
    EXPECT_EQ(Row(table), 0);
}

namespace {

// The start row has to make the key overshoot a table of ten rows, or the parent gets no PastEnd
// to answer: Down from 9 asks for 10, Next from 5 asks for 13.
struct GrowCase {
    WPARAM key;
    int start;
};

}  // namespace

class GrowingTable : public NavigationTest, public testing::WithParamInterface<GrowCase> {};

// The parent adds rows while it handles the report: the move lands on the
// new last row and the bar follows the new row count.
TEST_P(GrowingTable, MoveLandsOnTheNewLastRow)
{
    HWND table = MakeGrid({.rows = 10, .top = 2, .row = GetParam().start, .bars = WS_VSCROLL});
    host->onNotify = [](CellRecord&, int code, HWND from) {
        // The row count is the guard that lets the parent grow the table once only. A further
        // PastEnd would find 15 rows and add none, but would still show in the count at the end.
        if (code == TBN_PASTEND && Send(from, TBM_GETROWCOUNT) == 10)
            Send(from, TBM_ADDROWS, 0, 5);
    };
    Send(table, WM_KEYDOWN, GetParam().key, 0);
    // The target is the last row as it stands after the report, not the row first asked for: Down
    // asked for 10 and Next for 13, yet both land on 14.
    EXPECT_EQ(Row(table), 14);
    // With eight rows in view and row 14 the last of them, the top row is 14 - 8 + 1 = 7. That is
    // also the end of the scroll range, 15 - 8.
    EXPECT_EQ(Top(table), 7);
    EXPECT_EQ(Range(table, SB_VERT), std::make_pair(0, 7));
    EXPECT_EQ(GetScrollPos(table, SB_VERT), 7);
    auto rows = Sent(TBN_ROWCHANGED);
    // One change report, naming the final row: the parent must not hear of a stop at the old last
    // row on the way.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.row, 14);
    EXPECT_EQ(Count(TBN_PASTEND), 1);  // the new rows fill the view
}

INSTANTIATE_TEST_SUITE_P(Keys, GrowingTable, testing::Values(GrowCase{VK_DOWN, 9}, GrowCase{VK_NEXT, 5}));

namespace {

// Row and column counts to shrink a filled table to, the key to press and what is left afterwards.
// A value of -1 stands for no current row, top row or column.
struct EmptyCase {
    int rows, columns;
    WPARAM key;
    std::vector<int> codes;
    int row, top, column;  // the state's current row, top row and current column after
};

}  // namespace

class KeysOnEmptyTable : public NavigationTest, public testing::WithParamInterface<EmptyCase> {};

// A table that lost all its rows or columns keeps no current cell.
TEST_P(KeysOnEmptyTable, KeysLeaveNoCurrentCellOutsideTheTable)
{
    const EmptyCase& c = GetParam();
    // Starts with rows and columns and takes them away by message, so that there is a current cell
    // to lose; a table created empty would not test that.
    HWND table = MakeGrid({.rows = 5});
    Send(table, TBM_SETROWCOUNT, 0, c.rows);
    Send(table, TBM_SETCOLCOUNT, c.columns);
    Pump();
    // Drops whatever the two count changes and the pumped messages reported, so the log holds the
    // reports of the key alone.
    ClearLog();
    Send(table, WM_KEYDOWN, c.key, 0);
    Pump();
    EXPECT_EQ(Codes(), c.codes);
    // Reads the fields of the state itself, so a stale position shows up as it is stored.
    TableState* state = State(table);
    EXPECT_EQ(state->currentRow, c.row);
    EXPECT_EQ(state->topRow, c.top);
    EXPECT_EQ(state->currentColumn, c.column);
    if (c.codes.size() > 1 && c.codes[1] == PastEnd) {
        const CellRecord& report = host->log[1].record;
        EXPECT_EQ(report.param2, 0);
    }
}

// Without rows, Right still moves the current column to 1, and without columns Down still moves
// the current row to 1, but neither is reported as a change. Return gives no Enter when either
// count is 0, whereas Home is still passed on as Key.
INSTANTIATE_TEST_SUITE_P(Cases, KeysOnEmptyTable, testing::Values(
    EmptyCase{0, 3, VK_DOWN, {KeyDown, PastEnd}, -1, -1, 0},
    EmptyCase{0, 3, VK_NEXT, {KeyDown, PastEnd}, -1, -1, 0},
    EmptyCase{0, 3, VK_UP, {KeyDown, PastStart}, -1, -1, 0},
    EmptyCase{0, 3, VK_PRIOR, {KeyDown, PastStart}, -1, -1, 0},
    EmptyCase{0, 3, VK_RETURN, {KeyDown}, -1, -1, 0},
    EmptyCase{0, 3, VK_RIGHT, {KeyDown}, -1, -1, 1},
    EmptyCase{0, 3, VK_HOME, {KeyDown, Key}, -1, -1, 0},
    EmptyCase{5, 0, VK_RIGHT, {KeyDown}, 0, 0, -1},
    EmptyCase{5, 0, VK_LEFT, {KeyDown}, 0, 0, -1},
    EmptyCase{5, 0, VK_RETURN, {KeyDown}, 0, 0, -1},
    EmptyCase{5, 0, VK_DOWN, {KeyDown}, 1, 0, -1},   // the rows still exist
    EmptyCase{0, 0, VK_DOWN, {KeyDown, PastEnd}, -1, -1, -1}));

// Shrinking the table does not correct the current row, so the next key has to. Up from the stale
// row 9 lands on 4, the last of the five rows left, and not on 8.
TEST_F(NavigationTest, KeysBringACurrentRowLeftPastTheEndBackIntoTheTable)
{
    HWND table = MakeGrid({.rows = 10, .top = 2, .row = 9});
    Send(table, TBM_ADDROWS, 0, -5);  // leaves the current row at 9
    Send(table, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Row(table), 4);
    // From row 4 this asks for row 5, one past the end of five rows, hence the 1 and the 5 checked
    // below.
    Send(table, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Row(table), 4);
    auto ends = Sent(TBN_PASTEND);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends[0].record.param1, 1);
    EXPECT_EQ(ends[0].record.param2, 5);
}

namespace {

// Takes the table's notifications in place of the host, keeps every code,
// also those that name a window already destroyed, and destroys the table
// when it reports a key.
struct DestroyingReceiver {
    // Static because a window procedure has no object to keep them in. The list outlives each
    // table, so the test clears it before every key.
    static std::vector<int> codes;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_COMMAND)
            return DefWindowProcA(window, message, wParam, lParam);
        // Stored before the table is destroyed, so KeyDown stays first in the list even if the
        // destruction itself sends further codes.
        codes.push_back(HIWORD(wParam));
        if (HIWORD(wParam) == TBN_KEYDOWN)
            DestroyWindow(HWND(lParam));
        return 0;
    }
};
std::vector<int> DestroyingReceiver::codes;

}  // namespace

// The table has to notice, on return from its first report, that its window is gone. Going on with
// the move would touch the state of a destroyed window.
TEST_F(NavigationTest, ParentMayDestroyTheTableOnAKey)
{
    HWND receiver = CreateTestChild("DestroyingReceiver", DestroyingReceiver::Procedure, host->window(), 0,
                                    {0, 0, 10, 10});
    for (WPARAM key : {VK_DOWN, VK_NEXT, VK_UP, VK_RIGHT, VK_RETURN, VK_ESCAPE}) {
        // Each key needs a new table, since the one before did not survive its report.
        HWND table = MakeGrid({.row = 7, .column = 1});
        Send(table, TBM_SETNOTIFYWINDOW, WPARAM(receiver));
        DestroyingReceiver::codes.clear();
        Send(table, WM_KEYDOWN, key, 0);
        EXPECT_FALSE(IsWindow(table));
        // Any code after KeyDown means the table went on handling the key. Down from row 7, for
        // one, would otherwise report a row, a selection and a top row change.
        EXPECT_EQ(DestroyingReceiver::codes, std::vector<int>{KeyDown}) << "key " << key;
    }
    DestroyWindow(receiver);
}

namespace {

// The code is unsigned so that 0xE9 stays 233 and 0x141 is passed on whole.
struct CharacterCase {
    unsigned code;
    bool reported;
};

}  // namespace

class Characters : public NavigationTest, public testing::WithParamInterface<CharacterCase> {};

TEST_P(Characters, OnlyPrintableOnesAreReported)
{
    HWND table = MakeGrid({.row = 2, .column = 1});
    Send(table, WM_CHAR, GetParam().code, 0x1E0001);
    if (!GetParam().reported) {
        // The whole log must be empty: a character that is left out causes no report of another
        // kind either.
        EXPECT_TRUE(host->log.empty());
        return;
    }
    ASSERT_EQ(Codes(), std::vector<int>{Key});
    const CellRecord& key = host->log[0].record;
    EXPECT_EQ(key.param1, int(GetParam().code));
    // The message's lParam is handed on unchanged, as it is for keys.
    EXPECT_EQ(key.param2, 0x1E0001);
    EXPECT_EQ(key.row, 2);
    EXPECT_EQ(key.column, 1);
}

// The reported set is narrower than the printable characters: the slash, the at sign, brackets and
// braces are left out, while the colon and the question mark pass. Return and Escape are left out
// here because WM_KEYDOWN already reports them. The low byte of 0x141 is 0x41, the letter A, so
// cutting the code to a byte would report a wrong letter.
INSTANTIATE_TEST_SUITE_P(Cases, Characters, testing::Values(
    CharacterCase{'a', true}, CharacterCase{'Z', true}, CharacterCase{'0', true}, CharacterCase{' ', true},
    CharacterCase{'.', true}, CharacterCase{'-', true}, CharacterCase{':', true}, CharacterCase{'?', true},
    CharacterCase{0xE9, true},  // e acute, a letter of the Western code page
    CharacterCase{'/', false}, CharacterCase{'@', false}, CharacterCase{'[', false}, CharacterCase{'\\', false},
    CharacterCase{']', false}, CharacterCase{'^', false}, CharacterCase{'_', false}, CharacterCase{'`', false},
    CharacterCase{'{', false}, CharacterCase{'|', false}, CharacterCase{'}', false}, CharacterCase{'~', false},
    CharacterCase{'\r', false}, CharacterCase{0x1B, false}, CharacterCase{0x7F, false},
    CharacterCase{0x141, false}));  // beyond the code page

namespace {

// The keys to hold and the word expected for them. Ctrl counts 1 and Shift 2, and both together
// add up to 3.
struct ModifierCase {
    std::vector<WORD> keys;
    int word;
};

}  // namespace

class ModifiedKeys : public NavigationTest, public testing::WithParamInterface<ModifierCase> {};

// Ctrl and Shift, really held down, reach the parent in the modifier-key word
// and change nothing in how the table moves.
TEST_P(ModifiedKeys, MoveAsPlainKeysAndReportTheModifiers)
{
    HWND table = MakeGrid({.row = 3, .column = 1});
    // Needs its name: an unnamed temporary would be gone before the first message below is sent.
    HeldKeys held(GetParam().keys);
    ASSERT_TRUE(held.stable());
    Send(table, WM_KEYDOWN, VK_RETURN, 0);
    Send(table, WM_KEYDOWN, VK_HOME, 0);
    Send(table, WM_KEYDOWN, VK_END, 0);
    Send(table, WM_KEYDOWN, VK_DOWN, 0);
    Send(table, WM_KEYDOWN, VK_RIGHT, 0);
    // Only Down and Right count, from 3 to 4 and from 1 to 2. Ctrl with Home or End must not jump,
    // as those keys are left to the parent.
    EXPECT_EQ(Row(table), 4);
    EXPECT_EQ(Column(table), 2);
    EXPECT_EQ(Top(table), 0);
    auto enter = Sent(TBN_ENTER);
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_EQ(enter[0].record.param1, GetParam().word);
    auto keys = Sent(TBN_KEY);
    ASSERT_EQ(keys.size(), 2u);
    // TBN_KEY has its parameter taken up by the negated key, so the modifiers are not in it; Enter
    // and the change reports do carry the word.
    EXPECT_EQ(keys[0].record.param1, -VK_HOME);
    EXPECT_EQ(keys[1].record.param1, -VK_END);
    for (int code : {TBN_ROWCHANGED, TBN_COLCHANGED}) {
        auto changes = Sent(code);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].record.param1, GetParam().word);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ModifiedKeys, testing::Values(
    ModifierCase{{}, 0},
    ModifierCase{{VK_CONTROL}, 1},
    ModifierCase{{VK_SHIFT}, 2},
    ModifierCase{{VK_CONTROL, VK_SHIFT}, 3}));

// TBN_KEYDOWN sets the key alone: its row and column are what the record
// held before, here left by the parent. TBN_KEY names the current cell.
TEST_F(NavigationTest, KeyDownLeavesTheRecordsCellAsItWas)
{
    HWND table = MakeGrid({.row = 3, .column = 1});
    // Written straight into the table's own record, with values that differ from the current cell
    // so that either source can be recognised in the reports.
    Record(table)->row = 77;
    Record(table)->column = 55;
    Send(table, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_EQ(Codes(), (std::vector<int>{KeyDown, Key}));
    EXPECT_EQ(host->log[0].record.row, 77);
    EXPECT_EQ(host->log[0].record.column, 55);
    EXPECT_EQ(host->log[1].record.row, 3);
    EXPECT_EQ(host->log[1].record.column, 1);
}

// The guide's dialog example answers Home and End as the guide shows, to
// keys typed on the keyboard: the columns' ends, with Ctrl the rows' too.
TEST(GuideDialog, AnswersHomeAndEndWithAndWithoutCtrl)
{
    ForeignTable dialog;
    ASSERT_NE(dialog.table(), nullptr);
    HWND top = GetAncestor(dialog.table(), GA_ROOT);
    // Typed keys go to the foreground window, unlike the messages the other tests send to the
    // table directly. The switch may take a while, so the next line waits for it.
    SetForegroundWindow(top);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == top; }));
    // Asks by message, which works across processes here because only plain numbers travel.
    auto cell = [&] {
        return std::make_pair(int(SendMessageA(dialog.table(), TBM_GETCURROW, 0, 0)),
                              int(SendMessageA(dialog.table(), TBM_GETCURCOL, 0, 0)));
    };
    struct Step {
        WORD key;
        bool ctrl;
        std::pair<int, int> cell;  // row and column after the key
    };
    // The steps build on each other, each starting from the cell the last one reached. The dialog
    // has 100000 rows and 4 columns, so Ctrl+End gives 99999, 3.
    for (const Step& step : {Step{VK_END, false, {0, 3}}, Step{VK_HOME, false, {0, 0}},
                             Step{VK_END, true, {99999, 3}}, Step{VK_HOME, true, {0, 0}}}) {
        {
            // The inner block ends the hold before the next step, so that Ctrl does not carry over
            // into it.
            HeldKeys held(step.ctrl ? std::vector<WORD>{VK_CONTROL} : std::vector<WORD>{});
            ASSERT_TRUE(held.stable());
            PressKey(step.key);
            // The key passes through another process's input queue, so the cell is polled until it
            // matches instead of being read once.
            EXPECT_TRUE(PumpUntil([&] { return cell() == step.cell; }))
                << (step.ctrl ? "Ctrl+" : "") << (step.key == VK_END ? "End" : "Home") << " gave row "
                << cell().first << ", column " << cell().second;
        }
    }
}
