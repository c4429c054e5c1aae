// In-cell editing of a Unicode table: its edit is VOR_EditW, the texts of
// the start and of TBN_EDITEND travel in the wide record, and a text beyond
// the ANSI code page comes back exactly as the mask leaves it.
#include "edit_fixture.h"
#include "message_box.h"

#include <string>

namespace {

std::wstring ClassOf(HWND window)
{
    WCHAR name[32] = L"";
    GetClassNameW(window, name, 32);
    return name;
}

class WideInCell : public EditTest {
protected:
    void MakeWideTable(const char* face, DWORD style = TBS_UNICODE)
    {
        tableFont = MakeFont(16, face);
        table = MakeTable({.rows = 20, .columns = 5, .style = WS_CHILD | WS_VISIBLE | style, .font = tableFont});
        ClearLog();
    }
    HWND Edit() const { return HWND(Send(table, TBM_GETEDITWINDOW)); }
    std::wstring EditText() const
    {
        WCHAR text[2 * EditTextSize] = L"";
        SendMessageA(table, TBM_GETEDITTEXTW, 2 * EditTextSize, LPARAM(text));
        return text;
    }
    // What the parent was handed with the last TBN_EDITEND, in the wide record.
    std::wstring Handed() const
    {
        std::vector<Notification> ends = Sent(TBN_EDITEND);
        return ends.empty() ? L"<none>" : ends.back().wideText;
    }
    HWND table = nullptr;
    HFONT tableFont = nullptr;
};

struct RoundTripCase {
    const char* name;
    const char* face;
    std::wstring cell;   // the parent's answer for the cell
    std::wstring mask;
    std::wstring typed;  // as the system's Unicode input types it
    std::wstring handed;
};

class WideRoundTrip : public WideInCell, public testing::WithParamInterface<RoundTripCase> {};

// The cell's text is asked for in the wide record, retyped through the mask,
// typed on with real Unicode input and handed back whole.
TEST_P(WideRoundTrip, HandsBackWhatTheMaskMadeOfTheText)
{
    const RoundTripCase& c = GetParam();
    UnicodeMessageLoop loop;
    MakeWideTable(c.face);
    host->answerCellW = [&](CellRecordW& record) { lstrcpyW(record.text, c.cell.c_str()); };
    ASSERT_EQ(TB_StartEditExW(table, L"", c.mask.c_str(), L"", 0, 1, 2), 1);
    ASSERT_EQ(GetFocus(), Edit());
    TypeUnicode(c.typed.c_str());
    ASSERT_TRUE(PumpUntil([&] { return EditText() == c.handed; })) << c.name;
    TB_EndEdit(table);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_EQ(Handed(), c.handed);
    const Notification& end = Sent(TBN_EDITEND)[0];
    EXPECT_EQ(end.record.row, 2);
    EXPECT_EQ(end.record.column, 1);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WideRoundTrip, testing::Values(
    RoundTripCase{"Greek", "DejaVu Sans", L"αβγ", L"LLLLL", L"δ", L"ΑΒΓΔ"},
    RoundTripCase{"Cyrillic", "DejaVu Sans", L"Москва", L"aaaaaaaaaa", L" 1", L"Москва 1"},
    RoundTripCase{"Hebrew", "DejaVu Sans", L"שלום", L"llllll", L"ם1", L"שלוםם"},
    RoundTripCase{"Arabic", "DejaVu Sans", L"مرحبا", L"llllll-nn", L"ي٣٤", L"مرحباي-٣٤"},
    RoundTripCase{"Chinese", "WenQuanYi Micro Hei", L"令和", L"ll年nn月", L"05", L"令和年05"},
    RoundTripCase{"Japanese", "WenQuanYi Micro Hei", L"", L"aaaaa", L"かな", L"かな"},
    RoundTripCase{"BeyondTheBmp", "WenQuanYi Micro Hei", L"\U00010428", L"LLL", L"\U00010429\U0001D7CE",
                  L"\U00010400\U00010401"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(WideInCell, ReportsTheEditThroughTheWideRecord)
{
    UnicodeMessageLoop loop;
    MakeWideTable("DejaVu Sans");
    ASSERT_EQ(TB_StartEditExW(table, L"ж", L"aaa", L"", 0, 2, 3), 1);
    TypeUnicode(L"ы");
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Count(TBN_EDITKEY) == 1; }));
    TB_EndEdit(table);
    std::vector<int> reports;
    for (const Notification& n : host->log) {
        if (n.code < TBN_EDITKEY || n.code > TBN_EDITSTART)
            continue;
        reports.push_back(n.code);
        EXPECT_EQ(n.record.text, nullptr) << "logged from the wide record, code " << n.code;
        EXPECT_EQ(n.record.row, 3);
        EXPECT_EQ(n.record.column, 2);
    }
    EXPECT_EQ(reports, (std::vector<int>{TBN_EDITSTART, TBN_EDITSTART, TBN_EDITCHANGE, TBN_EDITKEY, TBN_EDITEND}));
    EXPECT_EQ(Sent(TBN_EDITKEY)[0].record.param1, TEK_RETURN);
    EXPECT_EQ(Handed(), L"жы");
}

// A first character is a code point: beyond the BMP it is typed as the two
// halves the system's input would bring.
TEST_F(WideInCell, FirstCharacterBeyondTheBmpIsTypedWhole)
{
    UnicodeMessageLoop loop;
    MakeWideTable("WenQuanYi Micro Hei");
    ASSERT_EQ(TB_StartEditW(table, L"ab", L"llll", L"", 0x10428), 1);
    ASSERT_TRUE(PumpUntil([&] { return EditText() == L"ab\U00010428"; })) << EditText().size();
    EXPECT_EQ(WideEdit(Edit())->caret, 3);
}

// The ANSI functions work on a Unicode table and the wide ones on an ANSI
// table: their texts are converted by the ANSI code page.
TEST_F(WideInCell, EitherFormOfTheFunctionsWorksWithEitherTable)
{
    MakeWideTable("DejaVu Sans");
    ASSERT_EQ(TB_StartEditEx(table, "abc", "AAAA", "", 'd', 0, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return EditText() == L"ABCD"; }));
    TB_EndEdit(table);
    EXPECT_EQ(Handed(), L"ABCD");

    HWND ansi = MakeTable({.rows = 5, .columns = 5, .y = 220, .id = 2});
    ASSERT_EQ(TB_StartEditExW(ansi, L"xyz", L"LLLL", L"", L'w', 0, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return Text(HWND(Send(ansi, TBM_GETEDITWINDOW))) == "XYZW"; }));
    EXPECT_EQ(ClassOf(HWND(Send(ansi, TBM_GETEDITWINDOW))), L"VOR_Edit");
}

// The table's own edit follows the table's format; a running edit ends in
// the format it began in, and an edit class of the application's stays.
TEST_F(WideInCell, OwnEditFollowsTheFormat)
{
    MakeWideTable("DejaVu Sans", 0);
    EXPECT_EQ(ClassOf(Edit()), L"VOR_Edit");
    ASSERT_EQ(TB_StartEditEx(table, "old", "aaaa", "", 0, 0, 0), 1);
    ClearLog();
    EXPECT_EQ(Send(table, TBM_SETUNICODEFORMAT, 1), 0);
    ASSERT_EQ(Count(TBN_EDITEND), 1);
    EXPECT_STREQ(Sent(TBN_EDITEND)[0].record.textBuffer, "old") << "handed in the ANSI record";
    EXPECT_EQ(ClassOf(Edit()), L"VOR_EditW");
    EXPECT_TRUE(IsWindowUnicode(Edit()));
    EXPECT_EQ(GetWindowLongA(Edit(), GWL_STYLE), LONG(WS_CHILD | TES_WANTRETURN | TES_WANTTAB));

    Send(table, TBM_SETUNICODEFORMAT, 0);
    EXPECT_EQ(ClassOf(Edit()), L"VOR_Edit");

    ASSERT_EQ(TB_SetEditClassW(table, L"EDIT"), 1);
    Send(table, TBM_SETUNICODEFORMAT, 1);
    EXPECT_EQ(lstrcmpiW(ClassOf(Edit()).c_str(), L"EDIT"), 0) << "the platform's edit stays";
}

TEST_F(WideInCell, PlatformEditCarriesWideTexts)
{
    MakeWideTable("WenQuanYi Micro Hei");
    ASSERT_EQ(TB_SetEditClassExW(table, L"EDIT", WS_CHILD | ES_AUTOHSCROLL), 1);
    ASSERT_EQ(TB_StartEditW(table, L"中文", L"", L"", 0), 1);
    EXPECT_EQ(EditText(), L"中文");
    SendMessageA(table, TBM_SETEDITTEXTW, 0, LPARAM(L"日本語\U00010400"));
    TB_EndEdit(table);
    EXPECT_EQ(Handed(), L"日本語\U00010400");

    MessageBoxWatcher watcher("Msg");
    EXPECT_EQ(TB_SetEditClassW(table, L"NoSuchEditClass"), 0);
    watcher.finish();
    EXPECT_EQ(watcher.closed(), 1);
    EXPECT_EQ(Edit(), nullptr);
}

// A text of more than 250 units (here 200 characters beyond the BMP, 400
// units) reaches the parent whole in the record's own buffer.
TEST_F(WideInCell, LongTextComesWholeInTheRecordsBuffer)
{
    MakeWideTable("WenQuanYi Micro Hei");
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"\U00010400";
    ASSERT_EQ(TB_StartEditExW(table, text.c_str(), std::wstring(200, L'L').c_str(), L"", 0, 0, 0), 1);
    CellRecordW* record = RecordW(table);
    record->text = record->textBuffer;
    TB_EndEdit(table);
    EXPECT_EQ(Handed(), text);
    EXPECT_EQ(SendMessageA(table, TBM_GETEDITTEXTW, text.size(), 0), 0) << "no buffer, nothing copied";
}

}  // namespace
