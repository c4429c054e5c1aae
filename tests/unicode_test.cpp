// Unicode tables: the opt-in, the wide record and what a Unicode table's
// parent sees.
#include "harness.h"
#include "pixels.h"
#include "uniscribed.h"

#include <algorithm>
#include <string>
#include <vector>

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

namespace {

// Texts outside the ANSI code page and the font that covers each.
struct Script {
    const char* name;
    const wchar_t* text;
    const wchar_t* face;
};

constexpr const wchar_t* Sans = L"DejaVu Sans";
constexpr const wchar_t* Han = L"WenQuanYi Micro Hei";

const Script Scripts[] = {
    {"Greek", L"Καλημέρα κόσμε", Sans},
    {"Cyrillic", L"Привет, мир", Sans},
    {"Arabic", L"مرحبا بالعالم", Sans},
    {"Hebrew", L"שלום עולם", Sans},
    {"Chinese", L"你好，世界", Han},
    {"Japanese", L"こんにちは、世界", Han},
    {"OutsideTheBmp", L"A\U0001D5A0\U0001F600B", Sans},  // a sans-serif capital A and a face
    {"RightToLeftOutsideTheBmp", L"مرحبا \U0001D5A0 שלום", Sans},  // joined, reordered, with the A between
};

// A code point no font here has: drawn, it shows the font's missing-glyph box.
constexpr const wchar_t* Missing = L"\u0378";
constexpr const wchar_t* MissingBeyondTheBmp = L"\U0010FFFD";

constexpr COLORREF Paper = RGB(255, 255, 250);
constexpr COLORREF Ink = RGB(0, 0, 140);

// A top-down 32-bit picture to draw into with GDI, as a window's pixels are read.
class Drawing {
public:
    Drawing(int width, int height, HFONT font) : width_(width), height_(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        oldFont_ = SelectObject(dc_, font);
        RECT all = {0, 0, width, height};
        FillWithColour(all, Paper);
    }
    ~Drawing()
    {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    void FillWithColour(const RECT& area, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc_, &area, brush);
        DeleteObject(brush);
    }
    // ExtTextOutW as a cell's text is drawn: opaque, clipped to the area;
    // a text with a surrogate pair through Uniscribe.
    void Write(int x, int y, UINT align, const RECT& area, const std::wstring& text, COLORREF ink, COLORREF back)
    {
        SetTextAlign(dc_, align);
        SetTextColor(dc_, ink);
        SetBkColor(dc_, back);
        if (HasSurrogatePair(text))
            Uniscribed(dc_, text).Write(dc_, x, y, align, area);
        else
            ExtTextOutW(dc_, x, y, ETO_OPAQUE | ETO_CLIPPED, &area, text.c_str(), UINT(text.size()), nullptr);
    }
    // DrawTextW as a multi-line cell's text is drawn, over the filled area; a
    // text with a surrogate pair line by line (CR LF between them), each line
    // a font height below the one before and aligned as DrawTextW aligns it.
    void DrawBox(const RECT& area, const std::wstring& text, UINT format)
    {
        SetTextAlign(dc_, TA_LEFT | TA_TOP);
        SetTextColor(dc_, Ink);
        SetBkColor(dc_, Paper);
        FillWithColour(area, Paper);
        RECT box = area;
        if (!HasSurrogatePair(text)) {
            DrawTextW(dc_, text.c_str(), int(text.size()), &box, format);
            return;
        }
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc_, &metrics);
        for (size_t start = 0, top = area.top; start <= text.size(); top += metrics.tmHeight) {
            size_t stop = std::min(text.find(L"\r\n", start), text.size());
            std::wstring line = text.substr(start, stop - start);
            SIZE extent = {};
            if (HasSurrogatePair(line))
                extent = Uniscribed(dc_, line).size();
            else
                GetTextExtentPoint32W(dc_, line.c_str(), int(line.size()), &extent);
            int x = format & DT_CENTER ? (area.left + area.right - extent.cx) / 2
                  : format & DT_RIGHT  ? area.right - extent.cx
                                       : area.left;
            RECT band = {area.left, LONG(top), area.right, std::min<LONG>(area.bottom, LONG(top) + metrics.tmHeight)};
            Write(x, int(top), TA_LEFT | TA_TOP, band, line, Ink, Paper);
            start = stop + 2;
        }
    }
    COLORREF at(int x, int y) const
    {
        DWORD rgb = bits_[size_t(y) * width_ + x];
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    DWORD* bits_ = nullptr;
    HGDIOBJ oldBitmap_, oldFont_;
};

// Where two pictures differ inside an area, or "" where they agree.
template <typename First, typename Second>
std::string FirstDifference(const First& first, const Second& second, const RECT& area, int dx = 0, int dy = 0)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (first.at(x, y) != second.at(x + dx, y + dy))
                return "differs first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

template <typename Picture>
int InkIn(const Picture& picture, const RECT& area, COLORREF ink)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += picture.at(x, y) == ink;
    return count;
}

// The smallest rectangle holding the ink in an area; empty when there is none.
template <typename Picture>
RECT InkBounds(const Picture& picture, const RECT& area, COLORREF ink)
{
    RECT bounds = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (picture.at(x, y) == ink)
                bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                          std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
    return bounds;
}

// The text's characters one by one, a surrogate pair as one.
std::vector<std::wstring> CharactersOf(const std::wstring& text)
{
    std::vector<std::wstring> characters;
    for (size_t i = 0; i < text.size(); ++i) {
        bool pair = IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]);
        characters.push_back(text.substr(i, pair ? 2 : 1));
        i += pair;
    }
    return characters;
}

class ScriptTest : public UnicodeTable, public testing::WithParamInterface<Script> {
protected:
    // A font of the face by name, without smoothing so that ink is one colour;
    // the face must be there, not a stand-in.
    HFONT FontOf(const wchar_t* face, int height = 20)
    {
        HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, face);
        fonts.push_back(font);
        Drawing probe(4, 4, font);
        WCHAR chosen[LF_FACESIZE] = L"";
        GetTextFaceW(probe.dc(), LF_FACESIZE, chosen);
        EXPECT_STREQ(chosen, face) << "the font is not installed in the prefix";
        return font;
    }
    static int FontHeight(HFONT font)
    {
        Drawing probe(4, 4, font);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(probe.dc(), &metrics);
        return metrics.tmHeight;
    }
    static SIZE Extent(HFONT font, const std::wstring& text)
    {
        Drawing probe(4, 4, font);
        if (HasSurrogatePair(text))
            return Uniscribed(probe.dc(), text).size();
        SIZE extent = {};
        GetTextExtentPoint32W(probe.dc(), text.c_str(), int(text.size()), &extent);
        return extent;
    }
    // Every character of the text draws something other than the box: a
    // surrogate pair other than the box of a code point beyond the BMP that
    // no font has.
    void ExpectEveryCharacterInTheFont(HFONT font, const std::wstring& text)
    {
        int height = FontHeight(font);
        RECT area = {0, 0, 4 * height, height};
        for (const std::wstring& character : CharactersOf(text)) {
            Drawing box(area.right, area.bottom, font);
            box.Write(2, 0, TA_LEFT | TA_TOP, area, character.size() == 2 ? MissingBeyondTheBmp : Missing, Ink, Paper);
            Drawing alone(area.right, area.bottom, font);
            alone.Write(2, 0, TA_LEFT | TA_TOP, area, character, Ink, Paper);
            EXPECT_NE(FirstDifference(alone, box, area), "")
                << "U+" << std::hex << unsigned(character[0]) << " shows the missing-glyph box";
        }
    }
};

// Three rows of one column, one per alignment: left, right (through
// TB_ExtendTextW, in colours of its own) and centred. Each cell's picture is
// the test's own ExtTextOutW of the text at the cell's place.
TEST_P(ScriptTest, CellsShowTheTextAsTheWideTextFunctionDrawsIt)
{
    const Script script = GetParam();
    HFONT font = FontOf(script.face);
    ExpectEveryCharacterInTheFont(font, script.text);
    constexpr COLORREF RightInk = RGB(150, 0, 0), RightBack = RGB(230, 250, 230);
    host->answerCellW = [&](CellRecordW& record) {
        lstrcpyW(record.text, script.text);
        if (record.row == 1)
            TB_ExtendTextW(&record, TA_RIGHT, RightInk, RightBack);
        if (record.row == 2)
            record.alignment = TA_CENTER;
    };
    HWND table = MakeTable({.width = 420, .height = 300, .style = Visible | TBS_UNICODE, .font = font});
    Send(table, TBM_SETHIGHLIGHT, 0);
    Send(table, TBM_SETBKCOLOR, 0, Paper);
    Send(table, TBM_SETTEXTCOLOR, 0, Ink);
    Send(table, TBM_SETCOLCOUNT, 1);
    Send(table, TBM_SETCOLWIDTH, 0, 400);
    Send(table, TBM_SETROWCOUNT, 0, 3);
    UpdateWindow(table);
    Pixels shown(table);

    int rowHeight = int(Send(table, TBM_GETROWHEIGHT));
    int textTop = (rowHeight - FontHeight(font)) / 2;
    Drawing expected(shown.width(), shown.height(), font);
    struct Cell {
        UINT align;
        int x;
        COLORREF ink, back;
    };
    const Cell cells[] = {{TA_LEFT, 2, Ink, Paper}, {TA_RIGHT, 400 - 2 - 1, RightInk, RightBack},
                          {TA_CENTER, 200, Ink, Paper}};
    for (int row = 0; row < 3; ++row) {
        RECT area = {0, row * rowHeight, 400, (row + 1) * rowHeight};
        expected.Write(cells[row].x, area.top + textTop, cells[row].align | TA_TOP, area, script.text, cells[row].ink,
                       cells[row].back);
        EXPECT_GT(InkIn(expected, area, cells[row].ink), 0) << "row " << row;
        EXPECT_EQ(FirstDifference(shown, expected, area), "") << "row " << row;
    }
}

// Each caption is the test's own drawing of the text in the heading's font:
// the same ink, wherever the heading places it.
TEST_P(ScriptTest, HeadingCaptionsShowTheTextAsTheWideTextFunctionDrawsIt)
{
    const Script script = GetParam();
    HFONT font = FontOf(script.face);
    int height = FontHeight(font);
    host->answerCellW = [&](CellRecordW& record) { lstrcpyW(record.text, script.text); };
    HWND heading = MakeHeading(0, 420, height + 8);
    HWND rows = CreateWindowExA(0, TQ3220_CLASS, "", Visible | TBS_HEADING | TBS_ROWHEADING, 0, 40, 300, 100,
                                host->window(), HMENU(INT_PTR(98)), GetModuleHandleA(nullptr), nullptr);
    HWND table = MakeTable({.x = 300, .y = 40, .width = 420, .height = 100, .style = Visible | TBS_UNICODE,
                            .font = font});
    for (HWND strip : {heading, rows}) {
        Send(strip, WM_SETFONT, WPARAM(font));
        Send(strip, TBM_SETBKCOLOR, 0, Paper);
        Send(strip, TBM_SETTEXTCOLOR, 0, Ink);
    }
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(heading));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(rows));
    Send(table, TBM_SETHIGHLIGHT, 0);
    Send(table, TBM_SETCOLCOUNT, 1);
    Send(table, TBM_SETCOLWIDTH, 0, 400);
    Send(table, TBM_SETROWCOUNT, 0, 1);
    // Room to spare: the extent of a right-to-left text may fall short of its ink.
    SIZE extent = Extent(font, script.text);
    Drawing expected(2 * extent.cx + 40, height + 4, font);
    RECT area = {0, 0, expected.width(), expected.height()};
    // Captions are centred, and right-to-left text may be laid out otherwise
    // when centred.
    expected.Write(area.right / 2, 2, TA_CENTER | TA_TOP, area, script.text, Ink, Paper);
    RECT inkBox = InkBounds(expected, area, Ink);
    ASSERT_LT(inkBox.left, inkBox.right);

    for (HWND strip : {heading, rows}) {
        UpdateWindow(strip);
        Pixels shown(strip);
        RECT shownBox = InkBounds(shown, {0, 0, shown.width(), shown.height()}, Ink);
        ASSERT_EQ(shownBox.right - shownBox.left, inkBox.right - inkBox.left) << (strip == rows ? "row" : "column");
        ASSERT_EQ(shownBox.bottom - shownBox.top, inkBox.bottom - inkBox.top) << (strip == rows ? "row" : "column");
        EXPECT_EQ(FirstDifference(expected, shown, inkBox, shownBox.left - inkBox.left, shownBox.top - inkBox.top),
                  "")
            << (strip == rows ? "row" : "column") << " heading";
    }
}

// Best fit measures the widest text of the column as GetTextExtentPoint32W
// does, and TBM_GETTEXTWIDTHW answers the same width.
TEST_P(ScriptTest, BestFitAndTextWidthMeasureWithTheWideTextFunction)
{
    const Script script = GetParam();
    HFONT font = FontOf(script.face);
    const std::wstring text = script.text;
    const std::wstring first = CharactersOf(text)[0];
    host->answerCellW = [&](CellRecordW& record) { lstrcpyW(record.text, (record.row == 1 ? text : first).c_str()); };
    HWND table = MakeTable({.rows = 3, .columns = 1, .style = Visible | TBS_UNICODE, .font = font});
    int width = Extent(font, text).cx;
    ASSERT_GT(width, Extent(font, first).cx);

    EXPECT_EQ(TB_BestFit(table, 4, 0, nullptr), 1);
    EXPECT_EQ(Send(table, TBM_GETCOLWIDTH, 0), width + 4 + 2);
    EXPECT_EQ(Send(table, TBM_GETTEXTWIDTHW, 0, LPARAM(text.c_str())), width);
    EXPECT_EQ(Send(table, TBM_GETTEXTWIDTHW, 0, 0), 0);
}

// A multi-line table draws its cells and captions with DrawTextW: here two
// lines in two scripts, the second with a character outside the BMP.
TEST_F(ScriptTest, MultiLineCellsAndCaptionsAreDrawnWithTheWideFunction)
{
    HFONT font = FontOf(Sans, 18);
    const std::wstring lines = L"Καλημέρα\r\nПривет \U0001D5A0";
    const std::wstring caption = L"Ελλάδα \U0001D5A0";
    HWND heading = MakeHeading(0, 420, 2 * FontHeight(font));
    host->answerCellW = [&](CellRecordW& record) { lstrcpyW(record.text, lines.c_str()); };
    host->onNotifyW = [&](CellRecordW& record, int code, HWND from) {
        if (code == TBN_GETCELL && from == heading)
            lstrcpyW(record.text, caption.c_str());
    };
    HWND table = MakeTable({.y = 60, .width = 420, .height = 200, .style = Visible | TBS_UNICODE, .font = font});
    Send(heading, WM_SETFONT, WPARAM(font));
    Send(heading, TBM_SETBKCOLOR, 0, Paper);
    Send(heading, TBM_SETTEXTCOLOR, 0, Ink);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(heading));
    Send(table, TBM_SETMULTILINE, 1);
    Send(table, TBM_SETHIGHLIGHT, 0);
    Send(table, TBM_SETBKCOLOR, 0, Paper);
    Send(table, TBM_SETTEXTCOLOR, 0, Ink);
    Send(table, TBM_SETROWHEIGHT, 2 * FontHeight(font) + 4);
    Send(table, TBM_SETCOLCOUNT, 1);
    Send(table, TBM_SETCOLWIDTH, 0, 400);
    Send(table, TBM_SETROWCOUNT, 0, 2);
    UpdateWindow(table);
    UpdateWindow(heading);

    Pixels shown(table);
    int rowHeight = int(Send(table, TBM_GETROWHEIGHT));
    Drawing expected(shown.width(), shown.height(), font);
    for (int row = 0; row < 2; ++row) {
        RECT area = {0, row * rowHeight, 400, (row + 1) * rowHeight};
        expected.DrawBox(area, lines, DT_LEFT);
        EXPECT_EQ(FirstDifference(shown, expected, area), "") << "row " << row;
    }

    Pixels captions(heading);
    Drawing alone(2 * Extent(font, caption).cx + 40, FontHeight(font) + 4, font);
    RECT whole = {0, 0, alone.width(), alone.height()};
    alone.DrawBox(whole, caption, DT_CENTER);
    RECT inkBox = InkBounds(alone, whole, Ink);
    RECT shownBox = InkBounds(captions, {0, 0, captions.width(), captions.height()}, Ink);
    ASSERT_EQ(shownBox.right - shownBox.left, inkBox.right - inkBox.left);
    ASSERT_EQ(shownBox.bottom - shownBox.top, inkBox.bottom - inkBox.top);
    EXPECT_EQ(FirstDifference(alone, captions, inkBox, shownBox.left - inkBox.left, shownBox.top - inkBox.top), "");
}

// In a multi-line text with a pair, '&' is a prefix as DrawTextW takes it:
// a line without a pair shows as DrawTextW draws it alone, and in the line
// with the pair "&&" shows one '&' and a single '&' underlines the pair after
// it, where DrawTextW underlines.
TEST_F(ScriptTest, PrefixesOfAMultiLineTextWithAPairAreTakenAsDrawTextWTakesThem)
{
    HFONT font = FontOf(Sans, 18);
    const std::wstring plain = L"&Save &as", paired = L"R&&D &\U0001D5A0x";
    host->answerCellW = [&](CellRecordW& record) { lstrcpyW(record.text, (plain + L"\r\n" + paired).c_str()); };
    int height = FontHeight(font);
    HWND table = MakeTable({.width = 420, .height = 200, .style = Visible | TBS_UNICODE, .font = font});
    Send(table, TBM_SETMULTILINE, 1);
    Send(table, TBM_SETHIGHLIGHT, 0);
    Send(table, TBM_SETBKCOLOR, 0, Paper);
    Send(table, TBM_SETTEXTCOLOR, 0, Ink);
    Send(table, TBM_SETROWHEIGHT, 2 * height + 4);
    Send(table, TBM_SETCOLCOUNT, 1);
    Send(table, TBM_SETCOLWIDTH, 0, 400);
    Send(table, TBM_SETROWCOUNT, 0, 1);
    UpdateWindow(table);
    Pixels shown(table);

    RECT area = {0, 0, 400, LONG(Send(table, TBM_GETROWHEIGHT))};
    Drawing expected(shown.width(), shown.height(), font);
    expected.DrawBox(area, plain, DT_LEFT);
    RECT band = {0, height, 400, 2 * height};
    const std::wstring seen = L"R&D \U0001D5A0x";
    expected.Write(0, height, TA_LEFT | TA_TOP, band, seen, Ink, Paper);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(expected.dc(), &metrics);
    int underline = height + metrics.tmAscent + 1;
    expected.FillWithColour({Extent(font, L"R&D ").cx, underline, Extent(font, L"R&D \U0001D5A0").cx - 1, underline + 1},
                            Ink);
    EXPECT_GT(InkIn(expected, {0, 0, 400, height}, Ink), 0);
    EXPECT_EQ(FirstDifference(shown, expected, area), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, testing::ValuesIn(Scripts),
                         [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
