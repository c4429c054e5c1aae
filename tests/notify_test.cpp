// The shared record, how notifications are addressed, and the message hook.
#include "harness.h"

// Both tables fill one shared record, so it cannot tell them apart; the id and window handle that
// come with each notification must. Moving the focus from first to second yields one TBN_KILLFOCUS
// from first and a second TBN_SETFOCUS, which carries id 22.
TEST_F(TableTest, EachTableSignsItsNotificationsWithItsIdAndHandle)
{
    HWND first = MakeTable({.rows = 3, .columns = 3, .id = 11});
    HWND second = MakeTable({.rows = 3, .columns = 3, .y = 220, .id = 22});
    EXPECT_EQ(Record(first), Record(second));

    SetFocus(first);
    SetFocus(second);
    ASSERT_EQ(Count(TBN_SETFOCUS), 2);
    ASSERT_EQ(Count(TBN_KILLFOCUS), 1);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[0].id, 11);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[0].window, first);
    EXPECT_EQ(Sent(TBN_KILLFOCUS)[0].window, first);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[1].id, 22);
    EXPECT_EQ(Sent(TBN_SETFOCUS)[1].window, second);
}

TEST_F(TableTest, NotifyWindowCanBeRedirected)
{
    HWND table = MakeTable({.rows = 3, .columns = 3});
    Host other;
    EXPECT_EQ(HWND(Send(table, TBM_SETNOTIFYWINDOW, WPARAM(other.window()))), other.window());
    SetFocus(table);
    EXPECT_EQ(Count(TBN_SETFOCUS), 0);
    ASSERT_EQ(other.log.size(), 1u);
    EXPECT_EQ(other.log[0].code, TBN_SETFOCUS);
}

TEST_F(TableTest, CreatingATablePointsTheTextBackAtTheRecordsBuffer)
{
    HWND table = MakeTable({});
    CellRecord* record = Record(table);
    char own[16];
    record->text = own;
    // This second table is made only for its effect on the shared record, whose text still points
    // at the local array.
    MakeTable({.y = 220, .id = 2});
    EXPECT_EQ(record->text, record->textBuffer);
}

class MessageHook : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        table = MakeTable({.rows = 10, .columns = 3});
        EXPECT_EQ(Send(table, TBM_SETMESSAGEHOOK, 1), 1);
        ClearLog();
    }
    // A forwarded message arrives as TBN_MESSAGE with the original message number in record.code,
    // so the log is filtered on both.
    std::vector<Notification> Forwarded(UINT message) const
    {
        std::vector<Notification> found;
        for (const Notification& n : Sent(TBN_MESSAGE))
            if (UINT(n.record.code) == message)
                found.push_back(n);
        return found;
    }
    HWND table = nullptr;
};

TEST_F(MessageHook, OffersEveryMessageWithItsArguments)
{
    Send(table, TBM_SETCOLWIDTH, 2, 77);
    auto forwarded = Forwarded(TBM_SETCOLWIDTH);
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0].record.param1, 2);
    EXPECT_EQ(forwarded[0].record.param2, 77);
    EXPECT_EQ(forwarded[0].window, table);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 2), 77);
}

TEST_F(MessageHook, ParentCanNeutraliseRewriteOrReplaceAMessage)
{
    // The handler edits the record in place and the table then acts on the edited code and
    // parameters: 5 leaves the 10 rows alone, 6 becomes 8.
    host->onNotify = [](CellRecord& record, int code, HWND) {
        if (code != TBN_MESSAGE)
            return;
        if (record.code == TBM_SETROWCOUNT && record.param2 == 5)
            record.code = WM_NULL;
        else if (record.code == TBM_SETROWCOUNT && record.param2 == 6)
            record.param2 = 8;
        else if (record.code == TBM_GETROWCOUNT)
            record.code = TBM_GETCOLCOUNT;
    };
    Send(table, TBM_SETROWCOUNT, 0, 5);
    // Read from the state, because the handler turns TBM_GETROWCOUNT into TBM_GETCOLCOUNT, as the
    // final check shows with 3 instead of 8.
    EXPECT_EQ(State(table)->rowCount, 10);
    Send(table, TBM_SETROWCOUNT, 0, 6);
    EXPECT_EQ(State(table)->rowCount, 8);
    EXPECT_EQ(Send(table, TBM_GETROWCOUNT), 3);
}

TEST_F(MessageHook, NeutralisedKeyIsIgnored)
{
    host->onNotify = [](CellRecord& record, int code, HWND) {
        if (code == TBN_MESSAGE && record.code == WM_KEYDOWN)
            record.code = WM_NULL;
    };
    Send(table, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Count(TBN_KEYDOWN), 0);
    EXPECT_EQ(Send(table, TBM_GETCURROW), 0);
}

TEST_F(MessageHook, OnlyExactlyOneTurnsItOn)
{
    EXPECT_EQ(Send(table, TBM_SETMESSAGEHOOK, 2), 0);
    // The hook is still on when the switching message arrives, so the log is emptied before
    // counting.
    ClearLog();
    Send(table, TBM_GETROWCOUNT);
    EXPECT_EQ(Count(TBN_MESSAGE), 0);
}

// WM_NCDESTROY is the last message a window receives, so the table has to keep its hook working
// until then.
TEST_F(MessageHook, ReachesDestructionToo)
{
    DestroyWindow(table);
    EXPECT_EQ(Forwarded(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Forwarded(WM_NCDESTROY).size(), 1u);
}
