// Copying cells to the clipboard: by Ctrl+C and Ctrl+Insert while the copy
// mode is on, and any range through TB_CopyCells. Every test reads the real
// clipboard back.
#include "import_hook.h"
#include "input.h"
#include "international_texts.h"
#include "navigation_fixture.h"

#include <algorithm>
#include <string>

namespace {

const char* const Untouched = "left by the test";

void PutOnClipboard(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    size_t bytes = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

std::string ClipboardText()
{
    std::string text = "<no text>";
    if (!OpenClipboard(nullptr))
        return "<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::wstring ClipboardUnicode()
{
    std::wstring text = L"<no text>";
    if (!OpenClipboard(nullptr))
        return L"<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The formats on the clipboard in the order it offers them.
std::vector<UINT> ClipboardFormats()
{
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr))
        return formats;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        formats.push_back(format);
    CloseClipboard();
    return formats;
}

// A text in the ANSI code page, as the system converts it.
std::string InCodePage(const std::wstring& text)
{
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size_t(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, converted.data(), bytes, nullptr, nullptr);
    converted.resize(size_t(bytes > 0 ? bytes - 1 : 0));
    return converted;
}

enum : int { KeyDown = TBN_KEYDOWN, Key = TBN_KEY, GetCell = TBN_GETCELL, Progress = TBN_COPYPROGRESS };

std::vector<std::pair<int, int>> progressCalls;
int progressAnswer = 0;
int answerAfterRows = 0;  // rows done before the progress function answers progressAnswer

int CALLBACK RecordProgress(int done, int end)
{
    progressCalls.push_back({done, end});
    return int(progressCalls.size()) >= answerAfterRows ? progressAnswer : 0;
}

}  // namespace

class CopyTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        PutOnClipboard(Untouched);
        progressCalls.clear();
        progressAnswer = 0;
        answerAfterRows = 0;
    }

    // Every notification code in order, the cell requests included.
    std::vector<int> AllCodes() const
    {
        std::vector<int> codes;
        for (const Notification& n : host->log)
            codes.push_back(n.code);
        return codes;
    }

    // The table focused in the foreground window, so real keys reach it.
    void Focus(HWND table)
    {
        SetForegroundWindow(host->window());
        SetFocus(table);
        Pump();
        ASSERT_EQ(GetFocus(), table);
        ClearLog();
    }

    // A table with copying on, focused to take real keys.
    HWND CopyingTable(const Grid& grid)
    {
        HWND table = MakeGrid(grid);
        Send(table, TBM_SETCOPYMODE, 1);
        Focus(table);
        return table;
    }

    // Ctrl held down through the input queue while the key is pressed; gives
    // every notification the key brought (Ctrl's own key down not among them).
    std::vector<int> PressWithCtrl(WORD key, const std::function<bool()>& done = nullptr)
    {
        HeldKeys ctrl({VK_CONTROL});
        EXPECT_TRUE(ctrl.stable());
        PumpFor(50);
        ClearLog();
        PressKey(key);
        EXPECT_TRUE(PumpUntil(done ? done : [&] { return Count(TBN_KEYDOWN) >= 1; }));
        PumpFor(50);
        return AllCodes();
    }
};

TEST_F(CopyTest, CopyModeIsOffUntilExactlyOneSwitchesItOn)
{
    HWND table = MakeGrid({});
    EXPECT_EQ(Send(table, TBM_GETCOPYMODE), 0);
    EXPECT_EQ(Send(table, TBM_SETCOPYMODE, 1), 1);
    EXPECT_EQ(Send(table, TBM_GETCOPYMODE), 1);
    EXPECT_EQ(Send(table, TBM_SETCOPYMODE, 2), 0);
    EXPECT_EQ(Send(table, TBM_GETCOPYMODE), 0);
    EXPECT_TRUE(host->log.empty());
}

namespace {

struct KeyCopyCase {
    const char* name;
    WORD key;
    int rowSelect;
    std::vector<int> reports;  // what the parent hears before the cells are asked for
    const char* copied;
};

}  // namespace

class CopyKeys : public CopyTest, public testing::WithParamInterface<KeyCopyCase> {};

TEST_P(CopyKeys, CopyTheCurrentCellOrRowAfterTheKeyReports)
{
    const KeyCopyCase& c = GetParam();
    CopyingTable({.row = 2, .column = 1, .rowSelect = c.rowSelect});
    std::vector<int> codes = PressWithCtrl(c.key);
    EXPECT_EQ(ClipboardText(), c.copied);
    std::vector<int> expected = c.reports;
    auto cells = Sent(TBN_GETCELL);
    expected.insert(expected.end(), cells.size(), GetCell);
    EXPECT_EQ(codes, expected);
    ASSERT_EQ(cells.size(), c.rowSelect ? 3u : 1u);
    for (const Notification& cell : cells) {
        EXPECT_EQ(cell.record.hdc, nullptr);  // the text alone: nothing to draw into
        EXPECT_EQ(cell.record.param1, 0);
        EXPECT_EQ(cell.record.row, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CopyKeys, testing::Values(
    KeyCopyCase{"CtrlC", 'C', 0, {KeyDown}, "R2C1"},
    KeyCopyCase{"CtrlInsert", VK_INSERT, 0, {KeyDown, Key}, "R2C1"},
    KeyCopyCase{"CtrlCRowSelect", 'C', 1, {KeyDown}, "R2C0\tR2C1\tR2C2"},
    KeyCopyCase{"CtrlInsertRowSelect", VK_INSERT, 1, {KeyDown, Key}, "R2C0\tR2C1\tR2C2"}),
    [](const testing::TestParamInfo<KeyCopyCase>& info) { return std::string(info.param.name); });

// Without the copy mode the keys are reported as they always were, and the
// clipboard keeps what it held.
TEST_F(CopyTest, WithTheModeOffTheKeysCopyNothing)
{
    HWND table = MakeGrid({.row = 2, .column = 1});
    Focus(table);
    EXPECT_EQ(PressWithCtrl('C'), std::vector<int>{KeyDown});
    EXPECT_EQ(PressWithCtrl(VK_INSERT), (std::vector<int>{KeyDown, Key}));
    EXPECT_EQ(ClipboardText(), Untouched);
}

TEST_F(CopyTest, PlainAndShiftedKeysCopyNothing)
{
    CopyingTable({.row = 2, .column = 1});
    PressKey('C');
    PressKey(VK_INSERT);
    EXPECT_TRUE(PumpUntil([&] { return Count(TBN_KEYDOWN) >= 2; }));
    {
        HeldKeys ctrlShift({VK_CONTROL, VK_SHIFT});
        ASSERT_TRUE(ctrlShift.stable());
        PressKey('C');
        EXPECT_TRUE(PumpUntil([&] { return Count(TBN_KEYDOWN) >= 3; }));
    }
    PumpFor(50);
    EXPECT_EQ(Count(TBN_GETCELL), 0);
    EXPECT_EQ(ClipboardText(), Untouched);
}

TEST_F(CopyTest, TheMessageHookCanRefuseTheKey)
{
    HWND table = CopyingTable({.row = 2, .column = 1});
    Send(table, TBM_SETMESSAGEHOOK, 1);
    int refused = 0;
    host->onNotify = [&](CellRecord& record, int code, HWND) {
        if (code == TBN_MESSAGE && record.code == WM_KEYDOWN && record.param1 == 'C') {
            record.code = WM_NULL;
            ++refused;
        }
    };
    PressWithCtrl('C', [&] { return refused == 1; });
    EXPECT_EQ(Count(TBN_KEYDOWN), 0);
    EXPECT_EQ(Count(TBN_GETCELL), 0);
    EXPECT_EQ(ClipboardText(), Untouched);
}

TEST_F(CopyTest, AParentDestroyingTheTableOnTheKeyStopsTheCopy)
{
    HWND table = CopyingTable({.row = 2, .column = 1});
    host->onNotify = [&](CellRecord&, int code, HWND from) {
        if (code == TBN_KEY)
            DestroyWindow(from);
    };
    PressWithCtrl(VK_INSERT, [&] { return !IsWindow(table); });
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(Count(TBN_KEY), 1);
    EXPECT_EQ(Count(TBN_GETCELL), 0);
    EXPECT_EQ(ClipboardText(), Untouched);
}

TEST_F(CopyTest, RangeIsTabSeparatedWithLineBreaksBetweenRows)
{
    HWND table = MakeGrid({.rows = 6, .columns = 4});
    answerAfterRows = 100;
    EXPECT_EQ(TB_CopyCells(table, 1, 2, 2, 4, RecordProgress), TBC_COPIED);
    EXPECT_EQ(ClipboardText(), "R2C1\tR2C2\r\nR3C1\tR3C2\r\nR4C1\tR4C2");
    EXPECT_EQ(ClipboardUnicode(), L"R2C1\tR2C2\r\nR3C1\tR3C2\r\nR4C1\tR4C2");
    EXPECT_EQ(progressCalls, (std::vector<std::pair<int, int>>{{3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(Count(TBN_GETCELL), 6);
    EXPECT_EQ(Codes(), std::vector<int>{});  // cell requests alone

    // -1 stands for the last column and row.
    EXPECT_EQ(TB_CopyCells(table, 3, 4, -1, -1, nullptr), TBC_COPIED);
    EXPECT_EQ(ClipboardText(), "R4C3\r\nR5C3");
}

TEST_F(CopyTest, TextsWithTabsLineBreaksOrALeadingQuoteAreQuoted)
{
    HWND table = MakeGrid({.rows = 1, .columns = 5});
    const char* texts[] = {"a\tb", "two\r\nlines", "\"quoted\" \"twice\"", "5\" disk", ""};
    host->answerCell = [&](CellRecord& record) { lstrcpyA(record.text, texts[record.column]); };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 4, 0, nullptr), TBC_COPIED);
    EXPECT_EQ(ClipboardText(), "\"a\tb\"\t\"two\r\nlines\"\t\"\"\"quoted\"\" \"\"twice\"\"\"\t5\" disk\t");
}

TEST_F(CopyTest, AParentsOwnTextIsCopiedWhole)
{
    HWND table = MakeGrid({.rows = 2, .columns = 1});
    std::string longText(5000, 'x');
    host->answerCell = [&](CellRecord& record) { record.text = &longText[0]; };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 0, 1, nullptr), TBC_COPIED);
    Record(table)->text = Record(table)->textBuffer;
    EXPECT_EQ(ClipboardText(), longText + "\r\n" + longText);

    // A pointer left at released memory reads as an empty text, as in painting.
    char* released = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_TRUE(released);
    VirtualFree(released, 0, MEM_RELEASE);
    host->answerCell = [&](CellRecord& record) {
        record.text = record.row == 0 ? released : record.textBuffer;
        lstrcpyA(record.textBuffer, "kept");
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 0, 1, nullptr), TBC_COPIED);
    EXPECT_EQ(ClipboardText(), "\r\nkept");
}

namespace {

struct RepointCase {
    const char* name;
    size_t ownLength;  // of the parent's own text for rows 1 and 3
    int result;
};

}  // namespace

class CopyRepointed : public CopyTest, public testing::WithParamInterface<RepointCase> {};

// Every cell is asked with the record's text at its own buffer, emptied: a
// parent that points text at a text of its own for one cell and writes
// through text for the next never writes into its own, nor into the buffer it
// pointed text at before the copy, and a cell it leaves unanswered is empty.
// The parent's pointer from before the copy comes back.
TEST_P(CopyRepointed, EveryCellIsAskedWithTheRecordsOwnBuffer)
{
    const RepointCase& c = GetParam();
    HWND table = MakeGrid({.rows = 5, .columns = 1});
    std::string own(c.ownLength, 'o');
    char parentBuffer[16] = "kept";
    CellRecord* record = Record(table);
    record->text = parentBuffer;
    host->answerCell = [&](CellRecord& cell) {
        if (cell.row % 2 == 1)
            cell.text = own.data();
        else if (cell.row < 4)
            wsprintfA(cell.text, "R%dC%d", cell.row, cell.column);
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 0, 4, nullptr), c.result);
    // Compared whole but not printed: the texts run to megabytes.
    EXPECT_EQ(own.find_first_not_of('o'), std::string::npos) << own.substr(0, 20);
    EXPECT_STREQ(parentBuffer, "kept");
    EXPECT_EQ(record->text, parentBuffer);
    record->text = record->textBuffer;
    std::string copied = ClipboardText();
    std::string expected = c.result == TBC_COPIED ? "R0C0\r\n" + own + "\r\nR2C0\r\n" + own + "\r\n" : Untouched;
    EXPECT_TRUE(copied == expected) << copied.size() << " bytes copied, " << expected.size() << " expected";
}

INSTANTIATE_TEST_SUITE_P(Lengths, CopyRepointed, testing::Values(
    RepointCase{"WithinTheLimit", 5000, TBC_COPIED},
    RepointCase{"TwiceIsPastTheLimit", TBC_MAXTEXT / 2 + 1, TBC_TOOLARGE}),
    [](const testing::TestParamInfo<RepointCase>& info) { return std::string(info.param.name); });

// With the cache on, the cache answers the cells it holds, as for painting.
TEST_F(CopyTest, TheCacheAnswersCellsItHolds)
{
    HWND table = MakeGrid({.rows = 3, .columns = 2});
    ASSERT_EQ(TB_StartCache(table, 4), 1);
    host->answerCell = [](CellRecord& cell) {
        if (cell.param2 != 1)  // 1: pre-filled from the cache
            wsprintfA(cell.text, "R%dC%d", cell.row, cell.column);
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 1, 2, nullptr), TBC_COPIED);
    PutOnClipboard(Untouched);
    ClearLog();
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 1, 2, nullptr), TBC_COPIED);
    EXPECT_EQ(ClipboardText(), "R0C0\tR0C1\r\nR1C0\tR1C1\r\nR2C0\tR2C1");
    for (const Notification& cell : Sent(TBN_GETCELL))
        EXPECT_EQ(cell.record.param2, 1);
}

// A parent that fills the record's buffer to its end without a terminating
// zero gets those characters copied, and nothing from beyond the buffer.
TEST_F(CopyTest, TheRecordsBufferIsReadNoFurtherThanItsEnd)
{
    HWND table = MakeGrid({.rows = 1, .columns = 2});
    CellRecord* record = Record(table);
    host->answerCell = [&](CellRecord& cell) {
        memset(cell.textBuffer, 'y', sizeof cell.textBuffer);
        cell.text = cell.column == 0 ? cell.textBuffer : cell.textBuffer + 1000;
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 1, 0, nullptr), TBC_COPIED);
    record->text = record->textBuffer;
    record->textBuffer[0] = '\0';
    EXPECT_EQ(ClipboardText(), std::string(sizeof record->textBuffer, 'y') + "\t" + std::string(28, 'y'));
}

namespace {

struct ProgressCase {
    const char* name;
    int answer;
    int afterRows;
    int result;
    const char* clipboard;
};

}  // namespace

class CopyProgress : public CopyTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(CopyProgress, CancelsOrStopsAsForBestFit)
{
    const ProgressCase& c = GetParam();
    HWND table = MakeGrid({.rows = 10, .columns = 2});
    progressAnswer = c.answer;
    answerAfterRows = c.afterRows;
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 1, 9, RecordProgress), c.result);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    EXPECT_EQ(int(progressCalls.size()), c.afterRows);
    EXPECT_EQ(Count(TBN_GETCELL), 2 * c.afterRows);  // nothing asked after the answer
}

INSTANTIATE_TEST_SUITE_P(Answers, CopyProgress, testing::Values(
    ProgressCase{"CancelLeavesTheClipboard", 1, 2, TBC_CANCELLED, Untouched},
    ProgressCase{"StopCopiesTheRowsDone", 2, 2, TBC_STOPPED, "R0C0\tR0C1\r\nR1C0\tR1C1"}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

namespace {

struct LimitCase {
    const char* name;
    int unicode;
    size_t unitBytes;
};

}  // namespace

class CopyLimit : public CopyTest, public testing::WithParamInterface<LimitCase> {};

// Past TBC_MAXTEXT bytes the copy stops at once and the clipboard keeps what
// it held: never a cut text reported as copied. A Unicode table's text counts
// two bytes a code unit, so half as many characters reach the limit.
TEST_P(CopyLimit, TextBeyondTheLimitIsRefusedWhole)
{
    const LimitCase& c = GetParam();
    HWND table = MakeGrid({.rows = 1000, .columns = 20});
    Send(table, TBM_SETUNICODEFORMAT, c.unicode);
    host->answerCell = [](CellRecord& record) {
        memset(record.textBuffer, 'x', 1023);
        record.textBuffer[1023] = '\0';
    };
    host->answerCellW = [](CellRecordW& record) {
        std::fill(record.textBuffer, record.textBuffer + 1023, L'\u0416');
        record.textBuffer[1023] = L'\0';
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, -1, -1, nullptr), TBC_TOOLARGE);
    EXPECT_EQ(ClipboardText(), Untouched);
    // Each cell takes 1023 characters and its tab, or CR LF before a row's
    // first: the last cell asked for is the one that passes the limit.
    const size_t limit = TBC_MAXTEXT / c.unitBytes - 1, row = 20 * 1023 + 19;
    size_t characters = 0;
    int asked = 0;
    for (int r = 0; characters <= limit; ++r)
        for (int column = 0; column < 20 && characters <= limit; ++column) {
            characters += column ? 1 : r ? 2 : 0;
            if (characters > limit)
                break;
            ++asked;
            characters += 1023;
        }
    EXPECT_EQ(Count(TBN_GETCELL), asked);

    // The most rows within the limit are copied; one more row is too many.
    const int within = int((limit + 2) / (row + 2));
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 19, within, nullptr), TBC_TOOLARGE);
    EXPECT_EQ(ClipboardText(), Untouched);
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 19, within - 1, nullptr), TBC_COPIED);
    const size_t expected = size_t(within) * (row + 2) - 2;
    if (c.unicode)
        EXPECT_EQ(ClipboardUnicode().size(), expected);
    else
        EXPECT_EQ(ClipboardText().size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, CopyLimit, testing::Values(
    LimitCase{"Ansi", 0, 1},
    LimitCase{"Unicode", 1, 2}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// A Unicode table's cells go to the clipboard as CF_UNICODETEXT, offered
// first and holding the texts exactly; the system offers CF_TEXT from it,
// converted to the ANSI code page. The parent's text pointer comes back.
TEST_F(CopyTest, AUnicodeTablesCellsArePlacedAsUnicodeTextExactly)
{
    HWND table = MakeGrid({.rows = InternationalCount, .columns = 3});
    Send(table, TBM_SETUNICODEFORMAT, 1);
    WCHAR parentBuffer[8] = L"kept";
    RecordW(table)->text = parentBuffer;
    host->answerCellW = [](CellRecordW& record) {
        lstrcpyW(record.text, InternationalCell(record.row, record.column));
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, -1, -1, nullptr), TBC_COPIED);
    EXPECT_EQ(RecordW(table)->text, parentBuffer);
    RecordW(table)->text = RecordW(table)->textBuffer;

    std::wstring expected;
    for (int row = 0; row < InternationalCount; ++row)
        for (int column = 0; column < 3; ++column)
            expected += (column ? L"\t" : row ? L"\r\n" : L"") + std::wstring(InternationalCell(row, column));
    EXPECT_TRUE(ClipboardUnicode() == expected) << "the copy is not the texts";
    std::vector<UINT> formats = ClipboardFormats();
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats[0], UINT(CF_UNICODETEXT));
    EXPECT_EQ(ClipboardText(), InCodePage(expected));
}

// The copy keys take the same path: a Unicode table's row goes as
// CF_UNICODETEXT.
TEST_F(CopyTest, TheCopyKeysCopyAUnicodeTablesRowExactly)
{
    HWND table = CopyingTable({.row = 2, .rowSelect = 1});
    Send(table, TBM_SETUNICODEFORMAT, 1);
    host->answerCellW = [](CellRecordW& record) {
        lstrcpyW(record.text, InternationalCell(record.row, record.column));
    };
    PressWithCtrl('C');
    std::wstring expected =
        std::wstring(InternationalCell(2, 0)) + L"\t" + InternationalCell(2, 1) + L"\t" + InternationalCell(2, 2);
    EXPECT_TRUE(ClipboardUnicode() == expected) << "the copy is not the row's texts";
}

TEST_F(CopyTest, NoMemoryForTheTextIsReportedAndLeavesTheClipboard)
{
    HWND table = MakeGrid({.rows = 3, .columns = 2});
    GlobalAllocSpy spy;
    spy.failAt = 1;
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 1, 2, nullptr), TBC_NOCLIPBOARD);
    EXPECT_EQ(ClipboardText(), Untouched);
}

static HWND doomed;

static int CALLBACK DestroyDoomed(int, int)
{
    DestroyWindow(doomed);
    return 0;
}

TEST_F(CopyTest, TableDestroyedDuringTheCopy)
{
    HWND table = MakeGrid({.rows = 10, .columns = 2});
    host->onNotify = [&](CellRecord&, int code, HWND from) {
        if (code == TBN_GETCELL && from == table)
            DestroyWindow(from);
    };
    EXPECT_EQ(TB_CopyCells(table, 0, 0, 1, 9, nullptr), 0);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(Count(TBN_GETCELL), 1);
    EXPECT_EQ(ClipboardText(), Untouched);

    // In the progress function.
    host->onNotify = nullptr;
    doomed = MakeGrid({.rows = 10, .columns = 2});
    ClearLog();
    EXPECT_EQ(TB_CopyCells(doomed, 0, 0, 1, 9, DestroyDoomed), 0);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_EQ(Count(TBN_GETCELL), 2);
    EXPECT_EQ(ClipboardText(), Untouched);
}

TEST_F(CopyTest, CellsTheParentRemovesDuringTheCopyAreNeverAskedFor)
{
    struct Removal { const char* name; UINT message; WPARAM wParam; LPARAM lParam; };
    for (const Removal& removal : {Removal{"rows", TBM_SETROWCOUNT, 0, 3}, Removal{"columns", TBM_SETCOLCOUNT, 1, 0}}) {
        HWND table = MakeGrid({.rows = 10, .columns = 3});
        host->onNotify = [&](CellRecord& record, int code, HWND from) {
            if (code == TBN_GETCELL && from == table && record.row == 2 && record.column == 0)
                Send(table, removal.message, removal.wParam, removal.lParam);
        };
        ClearLog();
        EXPECT_EQ(TB_CopyCells(table, 0, 0, 2, 9, nullptr), 0) << removal.name;
        // Row 2 is still there after the removal of rows; its other columns are asked.
        for (const Notification& n : Sent(TBN_GETCELL))
            EXPECT_TRUE(n.record.row < 2 || (n.record.row == 2 && (removal.lParam || n.record.column == 0)))
                << removal.name << ": row " << n.record.row << " column " << n.record.column;
        EXPECT_EQ(ClipboardText(), Untouched) << removal.name;
        host->onNotify = nullptr;
        DestroyWindow(table);
    }
}

namespace {

struct RangeCase {
    int firstColumn, firstRow, lastColumn, lastRow;
};

}  // namespace

class RefusedRanges : public CopyTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RefusedRanges, ChangeNothingAndAskForNoCell)
{
    const RangeCase& c = GetParam();
    HWND table = MakeGrid({.rows = 5, .columns = 3});
    EXPECT_EQ(TB_CopyCells(table, c.firstColumn, c.firstRow, c.lastColumn, c.lastRow, nullptr), 0);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(ClipboardText(), Untouched);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRanges, testing::Values(
    RangeCase{2, 0, 1, 4},    // columns reversed
    RangeCase{0, 3, 2, 1},    // rows reversed
    RangeCase{-1, 0, 2, 4},   // first column before the table
    RangeCase{0, -2, 2, 4},   // first row before the table
    RangeCase{0, 0, 3, 4},    // last column past the table
    RangeCase{0, 0, 2, 5},    // last row past the table
    RangeCase{0, 0, -2, 4},   // -1 is the only stand-in for the last
    RangeCase{3, 0, -1, 4})); // -1 with a first column past the table

TEST_F(CopyTest, WindowsThatAreNoTablesOrHaveNoCellsAreRefused)
{
    HWND heading = MakeHeading(TBS_HEADING);
    HWND empty = MakeTable({.rows = 0, .columns = 3});
    for (HWND window : {HWND(nullptr), host->window(), heading, empty})
        EXPECT_EQ(TB_CopyCells(window, 0, 0, -1, -1, nullptr), 0);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(ClipboardText(), Untouched);
}

// Copying by key with the selection mode on: the selected range, reported
// row by row and at the end.
class SelectedCopyTest : public CopyTest {
protected:
    HWND SelectingTable(const Grid& grid, int unicode = 0)
    {
        HWND table = CopyingTable(grid);
        Send(table, TBM_SETUNICODEFORMAT, unicode);
        EXPECT_EQ(Send(table, TBM_SETSELECTMODE, 1), 1);
        Pump();
        return table;
    }

    static void Select(HWND table, TableRange ends)
    {
        EXPECT_EQ(Send(table, TBM_SETSELECTION, 0, LPARAM(&ends)), 1);
        Pump();
    }

    // Acts on each report of a copy by key as the parent of an ANSI or a
    // Unicode table, with the record's flags to answer in.
    void OnCopyReport(const std::function<void(int& flags, const CellRecord& report, HWND from)>& act)
    {
        host->onNotify = [act](CellRecord& record, int code, HWND from) {
            if (code == TBN_COPYPROGRESS)
                act(record.flags, record, from);
        };
        host->onNotifyW = [this, act](CellRecordW& record, int code, HWND from) {
            if (code == TBN_COPYPROGRESS)
                act(record.flags, host->log.back().record, from);
        };
    }

    // The cells a copy by key asked for, before its result: painting asks too.
    int CopiedCellRequests() const
    {
        int requests = 0, counted = 0;
        for (const Notification& n : host->log) {
            requests += n.code == TBN_GETCELL;
            if (n.code == TBN_COPYPROGRESS)
                counted = requests;
        }
        return counted;
    }

    // The last report of a copy by key: its result and the rows done.
    std::pair<INT_PTR, INT_PTR> Result() const
    {
        std::vector<Notification> reports = Sent(TBN_COPYPROGRESS);
        if (reports.empty() || reports.back().record.flags != TBCP_RESULT)
            return {-100, -100};
        return {reports.back().record.param1, reports.back().record.param2};
    }
};

namespace {

struct SelectedCopyCase {
    const char* name;
    int rowSelect;
    TableRange ends;  // anchor, active end and TBSR_ flags
    RECT range;       // first column, first row, last column, last row
    const char* copied;
};

std::wstring Widened(const char* ascii)
{
    return std::wstring(ascii, ascii + strlen(ascii));
}

}  // namespace

class SelectedRangeCopy : public SelectedCopyTest,
                          public testing::WithParamInterface<std::tuple<SelectedCopyCase, int>> {};

// Both keys copy the range whichever side of the anchor the active end lies,
// as TB_CopyCells writes it, in the table's form; the parent hears of every
// row after its cells, then of the result.
TEST_P(SelectedRangeCopy, BothKeysCopyTheRangeAndReportEachRow)
{
    const auto& [c, unicode] = GetParam();
    HWND table = SelectingTable({.rows = 4, .visible = 4, .rowSelect = c.rowSelect}, unicode);
    Select(table, c.ends);
    const int rows = c.range.bottom - c.range.top + 1, columns = c.range.right - c.range.left + 1;
    for (WORD key : {WORD('C'), WORD(VK_INSERT)}) {
        PutOnClipboard(Untouched);
        std::vector<int> expected = {KeyDown};
        if (key == VK_INSERT)
            expected.push_back(Key);
        for (int row = 0; row < rows; ++row) {
            expected.insert(expected.end(), columns, GetCell);
            expected.push_back(Progress);
        }
        expected.push_back(Progress);
        EXPECT_EQ(PressWithCtrl(key), expected) << key;

        std::vector<Notification> reports = Sent(TBN_COPYPROGRESS);
        ASSERT_EQ(int(reports.size()), rows + 1);
        for (int done = 1; done <= rows; ++done) {
            const CellRecord& report = reports[done - 1].record;
            EXPECT_EQ(report.flags, 0);
            EXPECT_EQ(report.param1, done);
            EXPECT_EQ(report.param2, rows);
            EXPECT_EQ(report.row, c.range.top + done - 1);
            EXPECT_EQ(report.column, c.range.right);
            EXPECT_TRUE(EqualRect(&report.rect, &c.range)) << done;
        }
        const CellRecord& result = reports.back().record;
        EXPECT_EQ(result.flags, TBCP_RESULT);
        EXPECT_EQ(result.param1, TBC_COPIED);
        EXPECT_EQ(result.param2, rows);
        EXPECT_TRUE(EqualRect(&result.rect, &c.range));

        EXPECT_EQ(ClipboardText(), c.copied) << key;
        EXPECT_TRUE(ClipboardUnicode() == Widened(c.copied)) << key;
        std::vector<UINT> formats = ClipboardFormats();
        ASSERT_FALSE(formats.empty());
        EXPECT_EQ(formats[0], UINT(unicode ? CF_UNICODETEXT : CF_TEXT));
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, SelectedRangeCopy, testing::Combine(testing::Values(
    SelectedCopyCase{"AnchorAboveLeft", 0, {0, 1, 1, 2}, {0, 1, 1, 2}, "R1C0\tR1C1\r\nR2C0\tR2C1"},
    SelectedCopyCase{"AnchorBelowRight", 0, {2, 3, 1, 1}, {1, 1, 2, 3},
                     "R1C1\tR1C2\r\nR2C1\tR2C2\r\nR3C1\tR3C2"},
    SelectedCopyCase{"AnchorBelowLeft", 0, {0, 3, 1, 2}, {0, 2, 1, 3}, "R2C0\tR2C1\r\nR3C0\tR3C1"},
    SelectedCopyCase{"AnchorAboveRight", 0, {2, 0, 1, 1}, {1, 0, 2, 1}, "R0C1\tR0C2\r\nR1C1\tR1C2"},
    SelectedCopyCase{"OneCell", 0, {1, 2, 1, 2}, {1, 2, 1, 2}, "R2C1"},
    SelectedCopyCase{"WholeRows", 0, {1, 2, 2, 1, TBSR_WHOLEROWS}, {0, 1, 2, 2},
                     "R1C0\tR1C1\tR1C2\r\nR2C0\tR2C1\tR2C2"},
    SelectedCopyCase{"WholeColumns", 0, {2, 0, 1, 0, TBSR_WHOLECOLUMNS}, {1, 0, 2, 3},
                     "R0C1\tR0C2\r\nR1C1\tR1C2\r\nR2C1\tR2C2\r\nR3C1\tR3C2"},
    SelectedCopyCase{"All", 0, {1, 1, 1, 1, TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS}, {0, 0, 2, 3},
                     "R0C0\tR0C1\tR0C2\r\nR1C0\tR1C1\tR1C2\r\nR2C0\tR2C1\tR2C2\r\nR3C0\tR3C1\tR3C2"},
    SelectedCopyCase{"RowSelectUpwards", 1, {0, 3, 0, 1}, {0, 1, 2, 3},
                     "R1C0\tR1C1\tR1C2\r\nR2C0\tR2C1\tR2C2\r\nR3C0\tR3C1\tR3C2"},
    SelectedCopyCase{"RowSelectDownwards", 1, {0, 0, 0, 1}, {0, 0, 2, 1},
                     "R0C0\tR0C1\tR0C2\r\nR1C0\tR1C1\tR1C2"}),
    testing::Values(0, 1)),
    [](const testing::TestParamInfo<std::tuple<SelectedCopyCase, int>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Unicode" : "Ansi");
    });

// Switched off again, the keys copy the current cell as they always did,
// without reports.
TEST_F(SelectedCopyTest, WithTheSelectionSwitchedOffTheKeysCopyTheCurrentCell)
{
    HWND table = SelectingTable({.rows = 4, .visible = 4});
    Select(table, {0, 0, 1, 2});
    EXPECT_EQ(Send(table, TBM_SETSELECTMODE, 0), 0);
    EXPECT_EQ(PressWithCtrl('C'), (std::vector<int>{KeyDown, GetCell}));
    EXPECT_EQ(ClipboardText(), "R2C1");
}

// A Unicode table's range goes exactly as the parent answered it.
TEST_F(SelectedCopyTest, AUnicodeTablesRangeIsCopiedExactly)
{
    HWND table = SelectingTable({.rows = InternationalCount, .columns = 3, .visible = 4}, 1);
    host->answerCellW = [](CellRecordW& record) {
        lstrcpyW(record.text, InternationalCell(record.row, record.column));
    };
    Select(table, {2, 3, 1, 1});
    PressWithCtrl('C');
    EXPECT_EQ(Result(), std::make_pair(INT_PTR(TBC_COPIED), INT_PTR(3)));
    std::wstring expected;
    for (int row = 1; row <= 3; ++row)
        expected += (row > 1 ? L"\r\n" : L"") + std::wstring(InternationalCell(row, 1)) + L"\t" +
                    InternationalCell(row, 2);
    EXPECT_TRUE(ClipboardUnicode() == expected) << "the copy is not the range's texts";
}

namespace {

struct CopyAnswerCase {
    const char* name;
    int answer;     // in the report of the second row; -1: the parent removes the rows after it
    int result;
    int rowsDone;
    const char* copied;
};

}  // namespace

class SelectedCopyAnswers : public SelectedCopyTest,
                            public testing::WithParamInterface<std::tuple<CopyAnswerCase, int>> {};

// The parent answers a row's report in flags as a progress function answers;
// the last report gives the result either way.
TEST_P(SelectedCopyAnswers, TheParentCancelsStopsOrGoesOn)
{
    const auto& [c, unicode] = GetParam();
    HWND table = SelectingTable({.rows = 4, .columns = 2, .visible = 4}, unicode);
    Select(table, {0, 0, 1, 3});
    OnCopyReport([&](int& flags, const CellRecord& report, HWND from) {
        if (report.param1 != 2 || flags == TBCP_RESULT)
            return;
        if (c.answer < 0)
            Send(from, TBM_SETROWCOUNT, 0, 2);
        else
            flags = c.answer;
    });
    PressWithCtrl('C');
    EXPECT_EQ(Result(), std::make_pair(INT_PTR(c.result), INT_PTR(c.rowsDone)));
    EXPECT_EQ(Count(TBN_COPYPROGRESS), c.rowsDone + 1);
    EXPECT_EQ(CopiedCellRequests(), 2 * c.rowsDone);  // nothing asked after the answer
    EXPECT_EQ(ClipboardText(), c.copied);
}

INSTANTIATE_TEST_SUITE_P(Answers, SelectedCopyAnswers, testing::Combine(testing::Values(
    CopyAnswerCase{"Cancel", TBCP_CANCEL, TBC_CANCELLED, 2, Untouched},
    CopyAnswerCase{"Stop", TBCP_STOP, TBC_STOPPED, 2, "R0C0\tR0C1\r\nR1C0\tR1C1"},
    CopyAnswerCase{"OtherGoesOn", TBCP_RESULT, TBC_COPIED, 4, "R0C0\tR0C1\r\nR1C0\tR1C1\r\nR2C0\tR2C1\r\nR3C0\tR3C1"},
    CopyAnswerCase{"RowsRemoved", -1, 0, 2, Untouched}),
    testing::Values(0, 1)),
    [](const testing::TestParamInfo<std::tuple<CopyAnswerCase, int>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Unicode" : "Ansi");
    });

TEST_F(SelectedCopyTest, ATableDestroyedInAReportEndsTheCopyWithoutAResult)
{
    HWND table = SelectingTable({.rows = 4, .columns = 2, .visible = 4});
    Select(table, {0, 0, 1, 3});
    OnCopyReport([](int&, const CellRecord&, HWND from) { DestroyWindow(from); });
    PressWithCtrl('C', [&] { return !IsWindow(table); });
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(Count(TBN_COPYPROGRESS), 1);
    EXPECT_EQ(Count(TBN_GETCELL), 2);
    EXPECT_EQ(ClipboardText(), Untouched);
}

namespace {

int postedSeen = 0;

LRESULT CALLBACK CountPosted(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        ++postedSeen;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The user presses Escape while a slow parent takes its time over a long
// copy: the copy ends after that row's report, cancelled, and the key is
// gone from the queue, never reported as a key.
TEST_F(SelectedCopyTest, EscapeDuringALongCopyCancelsIt)
{
    HWND table = SelectingTable({.rows = 2000, .columns = 3});
    Select(table, {0, 0, 2, 0, TBSR_WHOLECOLUMNS});
    OnCopyReport([](int& flags, const CellRecord& report, HWND) {
        if (flags == TBCP_RESULT)
            return;
        Sleep(1);
        if (report.param1 == 5) {
            SendKey(VK_CONTROL, false);
            PressKey(VK_ESCAPE);
        }
    });
    PressWithCtrl('C');
    PumpFor(100);
    EXPECT_EQ(Result(), std::make_pair(INT_PTR(TBC_CANCELLED), INT_PTR(5)));
    EXPECT_EQ(Count(TBN_GETCELL), 5 * 3);
    EXPECT_EQ(ClipboardText(), Untouched);
    EXPECT_EQ(Count(TBN_KEYDOWN), 1);  // Ctrl+C's alone
    EXPECT_EQ(Count(TBN_KEY), 0);
}

// Escape is the one key taken, and only when it is the next key waiting:
// other keys and posted messages wait until the copy is done.
TEST_F(SelectedCopyTest, OtherInputWaitsForTheEndOfTheCopy)
{
    HWND table = SelectingTable({.rows = 4, .columns = 2, .visible = 4});
    Select(table, {0, 0, 1, 3});
    postedSeen = 0;
    HWND other = CreateTestChild("CountPosted", CountPosted, host->window(), 0, {0, 300, 10, 310});
    int seenDuringTheCopy = -1;
    OnCopyReport([&](int& flags, const CellRecord& report, HWND) {
        if (flags == TBCP_RESULT) {
            seenDuringTheCopy = postedSeen + Count(TBN_KEY);
        } else if (report.param1 == 1) {
            PostMessageA(other, WM_APP, 0, 0);
            SendKey(VK_CONTROL, false);
            PressKey(VK_F2);
            PressKey(VK_ESCAPE);
        }
    });
    PressWithCtrl('C', [&] { return Count(TBN_KEY) >= 2; });
    EXPECT_EQ(Result(), std::make_pair(INT_PTR(TBC_COPIED), INT_PTR(4)));
    EXPECT_EQ(seenDuringTheCopy, 0);
    EXPECT_EQ(postedSeen, 1);
    std::vector<INT_PTR> keys;
    for (const Notification& n : Sent(TBN_KEY))
        keys.push_back(n.record.param1);
    EXPECT_EQ(keys, (std::vector<INT_PTR>{-VK_F2, -VK_ESCAPE}));
    EXPECT_EQ(ClipboardText(), "R0C0\tR0C1\r\nR1C0\tR1C1\r\nR2C0\tR2C1\r\nR3C0\tR3C1");
}

// The largest range, every one of 2^31-1 rows by 32,000 columns, takes no
// more than its text: too much text is refused at the cell that passes the
// limit, and a copy stopped early holds its rows, counted against them all.
TEST_F(SelectedCopyTest, TheLargestRangeTakesNoMoreThanItsText)
{
    HWND table = SelectingTable({.rows = INT_MAX, .columns = 3});
    Send(table, TBM_SETCOLCAPACITY, 32000);
    ASSERT_EQ(Send(table, TBM_SETCOLCOUNT, 32000), 32000);
    Select(table, {5, 7, 5, 7, TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS});
    host->answerCell = [](CellRecord& record) {
        memset(record.textBuffer, 'x', 1023);
        record.textBuffer[1023] = '\0';
    };
    PressWithCtrl('C');
    EXPECT_EQ(Result(), std::make_pair(INT_PTR(TBC_TOOLARGE), INT_PTR(0)));
    RECT all = {0, 0, 31999, INT_MAX - 1};
    EXPECT_TRUE(EqualRect(&Sent(TBN_COPYPROGRESS).back().record.rect, &all));
    // 1023 characters and a tab a cell: the 16,385th passes 16 MiB.
    EXPECT_EQ(Count(TBN_GETCELL), TBC_MAXTEXT / 1024 + 1);
    EXPECT_EQ(ClipboardText(), Untouched);

    host->answerCell = [](CellRecord& record) { wsprintfA(record.text, "R%dC%d", record.row, record.column); };
    Select(table, {0, 0, 1, 0, TBSR_WHOLECOLUMNS});
    OnCopyReport([](int& flags, const CellRecord& report, HWND) {
        if (flags != TBCP_RESULT && report.param1 == 3)
            flags = TBCP_STOP;
    });
    PressWithCtrl('C');
    EXPECT_EQ(Result(), std::make_pair(INT_PTR(TBC_STOPPED), INT_PTR(3)));
    for (const Notification& report : Sent(TBN_COPYPROGRESS))
        if (report.record.flags != TBCP_RESULT)
            EXPECT_EQ(report.record.param2, INT_MAX);
    EXPECT_EQ(ClipboardText(), "R0C0\tR0C1\r\nR1C0\tR1C1\r\nR2C0\tR2C1");
}
