// The cell text cache of a table: TB_StartCache and TB_RefreshCache, and what
// the parent is asked for while the cache is on.
#include <map>
#include <string>
#include <utility>

#include "harness.h"
#include "import_hook.h"
#include "international_texts.h"
#include "pixels.h"

namespace {

constexpr COLORREF CachedInk = RGB(10, 20, 30);
constexpr COLORREF CachedBack = RGB(200, 210, 220);

// Which cell the parent was asked for, whether the record came pre-filled
// from the cache, and what it held when it arrived.
struct Request {
    int column, row, fromCache, highlighted;
    std::string text;
    COLORREF textColor, backColor;
    int alignment, flags;
    HBITMAP bitmap;
};

class CacheTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // The parent answers only what the cache did not supply.
        host->answerCell = [this](CellRecord& record) {
            requests.push_back({record.column, record.row, int(record.param2), int(record.param1), record.text,
                                record.textColor, record.backColor, record.alignment, record.flags, record.bitmap});
            if (record.param2 == 1)
                return;
            auto special = texts.find({record.column, record.row});
            if (special != texts.end())
                lstrcpyA(record.text, special->second.c_str());
            else
                wsprintfA(record.text, "R%dC%d", record.row, record.column);
            if (record.param1 == 0) {
                record.textColor = CachedInk;
                record.backColor = CachedBack;
            }
            record.alignment = 2;
            record.flags = TBF_CHECKED;
            record.bitmap = HBITMAP(INT_PTR(0x1234));
            if (ownerDrawnColumn == record.column)
                record.ownerDrawn = 1;
        };
        // Three columns of 100 pixels, four rows.
        table = MakeTable({.rows = 20, .columns = 3, .width = 300});
        for (int column = 0; column < 3; ++column)
            Send(table, TBM_SETCOLWIDTH, column, 100);
        SetWindowPos(table, nullptr, 0, 0, 300, 4 * State(table)->rowHeight, SWP_NOMOVE | SWP_NOZORDER);
        Repaint();
        ASSERT_EQ(State(table)->visibleRows, 4);
    }

    // Paints the whole table now; gives the requests it made.
    std::vector<Request> Repaint()
    {
        requests.clear();
        RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return requests;
    }
    // The requests a message makes, with whatever it paints at once or leaves
    // to paint.
    std::vector<Request> RequestsOf(UINT message, WPARAM wParam, LPARAM lParam)
    {
        requests.clear();
        Send(table, message, wParam, lParam);
        UpdateWindow(table);
        return requests;
    }
    static int CountWhere(const std::vector<Request>& list, int fromCache)
    {
        int count = 0;
        for (const Request& r : list)
            count += r.fromCache == fromCache;
        return count;
    }
    static const Request* Find(const std::vector<Request>& list, int column, int row)
    {
        for (const Request& r : list)
            if (r.column == column && r.row == row)
                return &r;
        return nullptr;
    }

    HWND table = nullptr;
    std::vector<Request> requests;
    std::map<std::pair<int, int>, std::string> texts;
    int ownerDrawnColumn = -1;
};

TEST_F(CacheTest, SizeIsClampedAndChosenOnlyOnce)
{
    ASSERT_EQ(TB_StartCache(table, 0), 1);
    EXPECT_EQ(State(table)->cacheOn, 1);
    EXPECT_EQ(State(table)->cacheKilobytes, 1);
    EXPECT_EQ(State(table)->cacheSlots, 15);
    EXPECT_EQ(State(table)->cacheNext, 0);
    EXPECT_EQ(TB_StartCache(table, 20), -1);
    EXPECT_EQ(State(table)->cacheKilobytes, 1);

    HWND big = MakeTable({.rows = 1, .columns = 1, .y = 300});
    ASSERT_EQ(TB_StartCache(big, 40), 1);
    EXPECT_EQ(State(big)->cacheKilobytes, 31);
    EXPECT_EQ(State(big)->cacheSlots, 465);
    EXPECT_EQ(GlobalSize(State(big)->cacheMemory), SIZE_T(31 * 1024));
}

TEST_F(CacheTest, DestroyingACachedTableFreesTheCacheAndItsIndex)
{
    GlobalAllocSpy spy;
    HWND cached = MakeTable({.rows = 5, .columns = 2, .y = 300});
    ASSERT_EQ(TB_StartCache(cached, 31), 1);
    RedrawWindow(cached, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    DestroyWindow(cached);
    EXPECT_EQ(spy.frees, spy.allocations);
}

TEST_F(CacheTest, StartingOnAnythingButATableDoesNothing)
{
    EXPECT_EQ(TB_StartCache(host->window(), 1), 0);
    EXPECT_EQ(TB_RefreshCache(host->window()), 1);
    HWND heading = MakeHeading(0);
    EXPECT_EQ(TB_StartCache(heading, 1), 0);
}

TEST_F(CacheTest, WithoutMemoryTheCacheStaysOffAndTheParentIsAskedForEverything)
{
    // The block itself, or the index of the cells it holds.
    for (int failAt : {1, 2}) {
        GlobalAllocSpy spy;
        spy.failAt = failAt;
        EXPECT_EQ(TB_StartCache(table, 4), 0);
        EXPECT_EQ(spy.frees, spy.allocations - 1) << "everything but the failed block is given back";
    }
    EXPECT_EQ(State(table)->cacheOn, 0);
    Repaint();
    auto again = Repaint();
    EXPECT_EQ(int(again.size()), 12);
    EXPECT_EQ(CountWhere(again, 1), 0);
    EXPECT_EQ(TB_StartCache(table, 4), 1);  // a later attempt may still succeed
}

TEST_F(CacheTest, ARepaintAsksTheParentOnlyForWhatIsNotCached)
{
    ASSERT_EQ(TB_StartCache(table, 2), 1);
    auto first = Repaint();
    ASSERT_EQ(int(first.size()), 12);
    EXPECT_EQ(CountWhere(first, 0), 12);

    // The current cell (0, 0) is drawn highlighted, so it was not stored.
    auto second = Repaint();
    ASSERT_EQ(int(second.size()), 12);
    EXPECT_EQ(CountWhere(second, 0), 1);
    const Request* current = Find(second, 0, 0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->fromCache, 0);

    // Hits arrive pre-filled with everything the parent gave for the cell.
    const Request* hit = Find(second, 2, 3);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->fromCache, 1);
    EXPECT_EQ(hit->text, "R3C2");
    EXPECT_EQ(hit->textColor, CachedInk);
    EXPECT_EQ(hit->backColor, CachedBack);
    EXPECT_EQ(hit->alignment, 2);
    EXPECT_EQ(hit->flags, TBF_CHECKED);
    EXPECT_EQ(hit->bitmap, HBITMAP(INT_PTR(0x1234)));

    // Scrolling down two rows asks only for the two new rows.
    auto scrolled = RequestsOf(TBM_SETTOPROW, 0, 2);
    EXPECT_EQ(CountWhere(scrolled, 0), 6);
    EXPECT_EQ(Find(scrolled, 1, 5)->fromCache, 0);
    EXPECT_EQ(Find(scrolled, 1, 3)->fromCache, 1);
}

TEST_F(CacheTest, BestFitMeasuresCachedCellsWithoutTheParentsWork)
{
    ASSERT_EQ(TB_StartCache(table, 31), 1);
    requests.clear();
    ASSERT_EQ(TB_BestFit(table, 0, 0, nullptr), 1);
    EXPECT_EQ(CountWhere(requests, 0), 60);  // 20 rows of 3 columns
    requests.clear();
    ASSERT_EQ(TB_BestFit(table, 0, 0, nullptr), 1);
    EXPECT_EQ(CountWhere(requests, 1), 60);
    EXPECT_EQ(Find(requests, 2, 19)->text, "R19C2");
}

// A parent that colours one cell only: the cells best fit asks for after it
// are stored with the table's colours, not with that cell's leftovers.
TEST_F(CacheTest, BestFitStoresCellsWithTheTablesColours)
{
    auto recordRequest = host->answerCell;
    host->answerCell = [&](CellRecord& record) {
        if (record.param2 == 1) {
            recordRequest(record);
            return;
        }
        wsprintfA(record.text, "R%dC%d", record.row, record.column);
        if (record.row == 10 && record.column == 0)
            record.textColor = RGB(255, 0, 0);
    };
    ASSERT_EQ(TB_StartCache(table, 31), 1);
    ASSERT_EQ(TB_BestFit(table, 0, 0, nullptr), 1);
    requests.clear();
    auto shown = RequestsOf(TBM_SETTOPROW, 0, 9);
    const Request* after = Find(shown, 1, 10);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->fromCache, 1);
    EXPECT_EQ(after->textColor, State(table)->textColor);
    EXPECT_EQ(after->alignment, 0);
}

// A parent that answers a miss by pointing the record at a constant string:
// the hits that follow are served into the record's own buffer, never
// through that pointer.
TEST_F(CacheTest, AHitNeverWritesThroughARepointedText)
{
    static const char constant[] = "constant";
    host->answerCell = [](CellRecord& record) {
        if (record.param2 != 1)
            record.text = const_cast<char*>(constant);
    };
    ASSERT_EQ(TB_StartCache(table, 31), 1);
    Repaint();  // every cell a miss, answered with the constant
    Repaint();  // every cell a hit
    EXPECT_STREQ(constant, "constant");
    EXPECT_EQ(Record(table)->text, Record(table)->textBuffer);
    EXPECT_STREQ(Record(table)->textBuffer, "constant");
}

TEST_F(CacheTest, AHighlightedHitKeepsTheHighlightColours)
{
    Send(table, TBM_SETROWSELECT, 1);
    ASSERT_EQ(TB_StartCache(table, 2), 1);
    Repaint();
    auto requestsNow = RequestsOf(TBM_SETCURROW, 0, 2);
    const Request* highlighted = Find(requestsNow, 1, 2);
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(highlighted->highlighted, 1);
    EXPECT_EQ(highlighted->fromCache, 1);
    EXPECT_EQ(highlighted->text, "R2C1");
    EXPECT_EQ(highlighted->textColor, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(highlighted->backColor, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(highlighted->flags, TBF_CHECKED);
    // Row 0 was highlighted when it was first asked for: not stored then.
    EXPECT_EQ(Find(requestsNow, 1, 0)->fromCache, 0);
}

TEST_F(CacheTest, OwnerDrawnCellsAreNeverStored)
{
    ownerDrawnColumn = 1;
    ASSERT_EQ(TB_StartCache(table, 2), 1);
    Repaint();
    auto again = Repaint();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Find(again, 1, row)->fromCache, 0) << row;
        EXPECT_EQ(Find(again, 2, row)->fromCache, 1) << row;
    }
}

TEST_F(CacheTest, LongTextsAreServedEmptyAndTooLongOnesAreNotStored)
{
    texts[{1, 1}] = std::string(256, 'L');
    texts[{2, 2}] = std::string(1000, 'X');  // more blocks than a 1 KB cache has
    ASSERT_EQ(TB_StartCache(table, 1), 1);
    Repaint();
    int next = State(table)->cacheNext;
    auto again = Repaint();
    const Request* longText = Find(again, 1, 1);
    EXPECT_EQ(longText->fromCache, 1);
    EXPECT_EQ(longText->text, "");
    EXPECT_EQ(Find(again, 2, 2)->fromCache, 0);
    EXPECT_EQ(State(table)->cacheNext, next);
}

TEST_F(CacheTest, AfterARefreshEveryCellMissesOnceAndStoringGoesOnWhereItWas)
{
    ASSERT_EQ(TB_StartCache(table, 2), 1);
    Repaint();
    int next = State(table)->cacheNext;
    EXPECT_EQ(next, 11);  // one block for each stored cell
    EXPECT_EQ(TB_RefreshCache(table), 1);
    auto refreshed = Repaint();
    EXPECT_EQ(CountWhere(refreshed, 0), 12);
    EXPECT_EQ(State(table)->cacheNext, next + 11);
    auto again = Repaint();
    EXPECT_EQ(CountWhere(again, 0), 1);
}

// The parent repaints a cell while it answers for it: the inner request stores
// the cell, and the outer one, which missed it before, replaces that entry.
TEST_F(CacheTest, ACellStoredWhileTheParentAnsweredForItIsHeldOnce)
{
    ASSERT_EQ(TB_StartCache(table, 2), 1);
    auto answer = host->answerCell;
    bool repainted = false;
    host->answerCell = [&](CellRecord& record) {
        if (record.column == 1 && record.row == 2 && !repainted) {
            repainted = true;
            Send(table, TBM_REDRAWCELL, 1, 2);
        }
        answer(record);
    };
    Repaint();
    ASSERT_TRUE(repainted);
    struct Key {
        int column, row;
    };
    const auto* keys = static_cast<const Key*>(State(table)->cacheData);
    int held = 0;
    for (int slot = 0; slot < State(table)->cacheSlots; ++slot)
        held += keys[slot].column == 1 && keys[slot].row == 2;
    EXPECT_EQ(held, 1);
    const Request* again = Find(Repaint(), 1, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fromCache, 1);
    EXPECT_EQ(again->text, "R2C1");
}

TEST_F(CacheTest, ASmallCacheWrapsAndStillServesTheRowsInView)
{
    // 15 slots for 11 storable cells: scrolling through the table wraps the
    // cache many times; the rows in view are served intact after each scroll.
    ASSERT_EQ(TB_StartCache(table, 1), 1);
    for (int top = 0; top <= 16; ++top) {
        Send(table, TBM_SETTOPROW, 0, top);
        Repaint();
        auto again = Repaint();
        for (const Request& r : again) {
            if (r.fromCache == 1) {
                EXPECT_EQ(r.text, "R" + std::to_string(r.row) + "C" + std::to_string(r.column));
            }
        }
        EXPECT_GE(CountWhere(again, 1), 11) << top;
    }
}

// A Unicode table's cache holds the wide texts its parent answers: two
// tables in a font that covers the scripts, one with the cache and one
// without, paint alike, and every hit brings the parent the exact text it
// gave, in the record's own buffer also where the parent had answered by
// pointing the record at a string of its own.
class UnicodeCacheTest : public TableTest {};

TEST_F(UnicodeCacheTest, ServesTheWideTextsExactlyAndPaintsAsWithoutIt)
{
    struct Served {
        int row, column;
        std::wstring text;
        bool inRecordsBuffer;
    };
    std::vector<Served> served;
    host->answerCellW = [&](CellRecordW& record) {
        if (record.param2 == 1) {
            served.push_back({record.row, record.column, record.text, record.text == record.textBuffer});
            return;
        }
        const wchar_t* text = InternationalCell(record.row, record.column);
        if (record.column == 1)
            record.text = const_cast<WCHAR*>(text);
        else
            lstrcpyW(record.text, text);
    };
    HFONT font = MakeFont(16, "DejaVu Sans");
    auto make = [&](int y, int id) {
        HWND table = MakeTable({.rows = InternationalCount, .columns = 2, .y = y, .width = 400, .height = 200,
                                .style = WS_CHILD | WS_VISIBLE | TBS_UNICODE, .font = font, .id = id});
        for (int column = 0; column < 2; ++column)
            Send(table, TBM_SETCOLWIDTH, column, 200);
        return table;
    };
    HWND plain = make(0, 1), cached = make(220, 2);
    ASSERT_EQ(TB_StartCache(cached, 8), 1);
    for (HWND table : {plain, cached})
        RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(served.empty());

    RedrawWindow(cached, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // All but the highlighted current cell come from the cache.
    EXPECT_GE(int(served.size()), 2 * InternationalCount - 1);
    for (const Served& s : served) {
        EXPECT_TRUE(s.text == InternationalCell(s.row, s.column)) << s.row << "," << s.column;
        EXPECT_TRUE(s.inRecordsBuffer);
    }
    EXPECT_TRUE(Pixels(cached) == Pixels(plain)) << "the cached table paints otherwise";
}

// The cache holds each text in the form it was answered in: a table that
// changes its format, either way, asks for every cell again and then serves
// the texts of the new form.
TEST_F(UnicodeCacheTest, ChangingTheFormatEitherWayEmptiesTheCache)
{
    struct Request {
        int row, column, fromCache;
        std::wstring text;
    };
    std::vector<Request> requests;
    auto ansiText = [](int row, int column) { return L"R" + std::to_wstring(row) + L"C" + std::to_wstring(column); };
    host->answerCell = [&](CellRecord& record) {
        std::string text = record.text;
        requests.push_back({record.row, record.column, int(record.param2), std::wstring(text.begin(), text.end())});
        if (record.param2 != 1)
            wsprintfA(record.text, "R%dC%d", record.row, record.column);
    };
    host->answerCellW = [&](CellRecordW& record) {
        requests.push_back({record.row, record.column, int(record.param2), record.text});
        if (record.param2 != 1)
            lstrcpyW(record.text, InternationalCell(record.row, record.column));
    };
    HWND table = MakeTable({.rows = 4, .columns = 2, .style = WS_CHILD | WS_VISIBLE | TBS_UNICODE});
    ASSERT_EQ(TB_StartCache(table, 8), 1);
    auto repaint = [&] {
        requests.clear();
        RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        int fromCache = 0;
        for (const Request& r : requests)
            fromCache += r.fromCache;
        return fromCache;
    };
    repaint();
    for (int unicode : {0, 1}) {
        ASSERT_GT(repaint(), 0) << "the cache serves cells before the change";
        Send(table, TBM_SETUNICODEFORMAT, unicode);
        EXPECT_EQ(repaint(), 0) << "a hit after changing to " << (unicode ? "Unicode" : "ANSI");
        EXPECT_GT(repaint(), 0);
        for (const Request& r : requests) {
            if (r.fromCache) {
                EXPECT_TRUE(r.text == (unicode ? InternationalCell(r.row, r.column) : ansiText(r.row, r.column)))
                    << r.row << "," << r.column << (unicode ? " in Unicode" : " in ANSI");
            }
        }
    }
}

// The parent switches the table's format while it answers a cell: it answers
// that cell in the form the table asked in, which is neither kept in the
// emptied cache as a text of the new form nor read from the other record.
TEST_F(UnicodeCacheTest, AnAnswerAcrossAFormatChangeIsNotKept)
{
    for (int unicode : {0, 1}) {
        SCOPED_TRACE(unicode ? "Unicode to ANSI" : "ANSI to Unicode");
        struct Served {
            int row, column;
            std::wstring text;
        };
        std::vector<Served> served;
        HWND table = nullptr;
        bool cached = false, switched = false;
        auto switchOnce = [&](int row, int column) {
            if (!switched && cached && row == 2 && column == 1) {
                switched = true;
                Send(table, TBM_SETUNICODEFORMAT, !unicode);
            }
        };
        host->answerCell = [&](CellRecord& record) {
            std::string text = record.text;
            if (record.param2 == 1)
                served.push_back({record.row, record.column, std::wstring(text.begin(), text.end())});
            else
                wsprintfA(record.text, "R%dC%d", record.row, record.column);
            switchOnce(record.row, record.column);
        };
        host->answerCellW = [&](CellRecordW& record) {
            if (record.param2 == 1)
                served.push_back({record.row, record.column, record.text});
            else
                lstrcpyW(record.text, InternationalCell(record.row, record.column));
            switchOnce(record.row, record.column);
        };
        table = MakeTable({.rows = 4, .columns = 2, .style = WS_CHILD | WS_VISIBLE | (unicode ? TBS_UNICODE : 0)});
        ASSERT_EQ(TB_StartCache(table, 8), 1);
        cached = true;
        RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        ASSERT_TRUE(switched);
        served.clear();
        RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_FALSE(served.empty());
        for (const Served& s : served) {
            std::wstring ansi = L"R" + std::to_wstring(s.row) + L"C" + std::to_wstring(s.column);
            EXPECT_TRUE(s.text == (unicode ? ansi : std::wstring(InternationalCell(s.row, s.column))))
                << s.row << "," << s.column;
        }
        DestroyWindow(table);
    }
}

}  // namespace
