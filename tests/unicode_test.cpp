// Unicode tables: the opt-in, the wide record and what a Unicode table's
// parent sees.
#include "harness.h"
#include "pixels.h"

namespace {

constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;

class UnicodeTable : public TableTest {
protected:
    HWND MakeWideTable(int rows, int columns, int y = 0, int id = 1)
    {
        return MakeTable({.rows = rows, .columns = columns, .y = y, .style = Visible | TBS_UNICODE, .id = id});
    }
    void Attach(HWND table, HWND columnHeading, HWND rowHeading)
    {
        Send(table, TBM_ATTACHHEADING, 0, LPARAM(columnHeading));
        Send(table, TBM_ATTACHHEADING, 1, LPARAM(rowHeading));
    }
};

TEST_F(UnicodeTable, FormatComesFromTheStyleOrTheMessageWhichAnswersTheOneBefore)
{
    EXPECT_EQ(Send(MakeTable({}), TBM_GETUNICODEFORMAT), 0);
    EXPECT_EQ(Send(MakeWideTable(0, 0, 220, 2), TBM_GETUNICODEFORMAT), 1);

    HWND table = MakeTable({.y = 100, .id = 3});
    struct Step {
        WPARAM set;
        LRESULT before, after;
    };
    for (Step step : {Step{1, 0, 1}, Step{7, 1, 1}, Step{0, 1, 0}, Step{0, 0, 0}, Step{WPARAM(-1), 0, 1}}) {
        EXPECT_EQ(Send(table, TBM_SETUNICODEFORMAT, step.set), step.before) << "w = " << step.set;
        EXPECT_EQ(Send(table, TBM_GETUNICODEFORMAT), step.after) << "w = " << step.set;
    }
}

TEST_F(UnicodeTable, TableAndItsHeadingsAnswerTheRecordOfTheirFormat)
{
    CellRecordW* wide = RecordW(MakeWideTable(0, 0, 300, 9));
    HWND table = MakeTable({.rows = 3, .columns = 3, .y = 40});
    HWND columnHeading = MakeHeading(0);
    HWND rowHeading = MakeHeading(TBS_ROWHEADING, 20, 100);
    Attach(table, columnHeading, rowHeading);
    CellRecord* narrow = Record(table);
    ASSERT_NE(static_cast<void*>(wide), static_cast<void*>(narrow));

    for (int format : {1, 0, 1}) {
        Send(table, TBM_SETUNICODEFORMAT, format);
        void* expected = format ? static_cast<void*>(wide) : static_cast<void*>(narrow);
        EXPECT_EQ(reinterpret_cast<void*>(Send(table, WM_USER, TBQ_GETCELLRECORD)), expected);
        for (HWND window : {table, columnHeading, rowHeading}) {
            EXPECT_EQ(Send(window, TBM_GETUNICODEFORMAT), format) << "format " << format;
            EXPECT_EQ(reinterpret_cast<void*>(Send(window, TBM_GETCELLRECORD)), expected) << "format " << format;
        }
    }
    // A heading attached to no table is ANSI.
    EXPECT_EQ(Send(MakeHeading(0), TBM_GETUNICODEFORMAT), 0);
}

// The parent of a Unicode table reads the cell and the colours from the wide
// record and answers there; the table and its headings paint that answer.
TEST_F(UnicodeTable, CellsAndCaptionsAreAnsweredInTheWideRecord)
{
    constexpr COLORREF Answered = RGB(10, 200, 30);
    host->answerCell = [](CellRecord& record) { record.backColor = RGB(255, 0, 255); };
    host->answerCellW = [](CellRecordW& record) {
        record.text[0] = L'\0';
        record.backColor = Answered;
    };
    HWND columnHeading = MakeHeading(0, 400, 20);
    HWND rowHeading = CreateWindowExA(0, TQ3220_CLASS, "", Visible | TBS_HEADING | TBS_ROWHEADING, 0, 20, 20, 100,
                                      host->window(), HMENU(INT_PTR(98)), GetModuleHandleA(nullptr), nullptr);
    HWND table = MakeTable({.rows = 2, .columns = 2, .x = 20, .y = 20, .width = 300, .height = 100});
    Attach(table, columnHeading, rowHeading);
    ClearLog();
    Send(table, TBM_SETUNICODEFORMAT, 1);
    for (HWND window : {table, columnHeading, rowHeading})
        UpdateWindow(window);

    std::vector<Notification> requests = Sent(TBN_GETCELL);
    ASSERT_FALSE(requests.empty());
    for (const Notification& request : requests)
        EXPECT_EQ(request.record.code, TBN_GETCELL);
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [&](const Notification& n) { return n.window == table && n.record.row == 1; }));
    // The middle of a table cell and of each heading's first caption.
    EXPECT_EQ(Pixels(table).at(60, 30), Answered);
    EXPECT_EQ(Pixels(columnHeading).at(100, 10), Answered);
    EXPECT_EQ(Pixels(rowHeading).at(10, 5), Answered);
}

TEST_F(UnicodeTable, MessageHookRewritesThroughTheWideRecord)
{
    HWND table = MakeWideTable(10, 3);
    Send(table, TBM_SETMESSAGEHOOK, 1);
    host->onNotifyW = [](CellRecordW& record, int code, HWND) {
        if (code == TBN_MESSAGE && record.code == WM_KEYDOWN)
            record.code = WM_NULL;
        else if (code == TBN_MESSAGE && record.code == TBM_SETROWCOUNT)
            record.param2 = 4;
    };
    ClearLog();
    Send(table, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Count(TBN_KEYDOWN), 0);
    EXPECT_EQ(Send(table, TBM_GETCURROW), 0);
    Send(table, TBM_SETROWCOUNT, 0, 20);
    EXPECT_EQ(State(table)->rowCount, 4);
}

TEST_F(UnicodeTable, CreatingATablePointsBothTextsBackAtTheirBuffers)
{
    HWND table = MakeWideTable(0, 0);
    CellRecordW* wide = RecordW(table);
    CellRecord* narrow = Record(MakeTable({.y = 100, .id = 2}));
    WCHAR ownWide[8];
    char ownNarrow[8];
    wide->text = ownWide;
    narrow->text = ownNarrow;
    MakeTable({.y = 220, .id = 3});
    EXPECT_EQ(wide->text, wide->textBuffer);
    EXPECT_EQ(narrow->text, narrow->textBuffer);
}

}  // namespace

