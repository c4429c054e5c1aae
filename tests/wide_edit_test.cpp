// VOR_EditW, the wide form of the masked edit: UTF-16 strings in its
// messages, characters typed through the system's Unicode input (surrogate
// pairs as two WM_CHARs), the Unicode clipboard, and text drawn as the
// platform draws it. Fonts are chosen for the scripts and measured.
#include "edit_fixture.h"
#include "pixels.h"
#include "uniscribed.h"

#include <string>

namespace {

const wchar_t Deseret[] = L"\U00010400";        // a capital letter beyond the BMP
const wchar_t DeseretSmall[] = L"\U00010428";   // its small letter

std::wstring Prompt(HWND edit)
{
    WCHAR prompt[2 * EditTextSize] = L"";
    SendMessageW(edit, TEM_GETPROMPT, 2 * EditTextSize, LPARAM(prompt));
    return prompt;
}

std::wstring Mask(HWND edit)
{
    WCHAR mask[2 * EditTextSize] = L"";
    SendMessageW(edit, TEM_GETMASK, 2 * EditTextSize, LPARAM(mask));
    return mask;
}

void SetUnicodeClipboard(const std::wstring& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

std::wstring UnicodeClipboard()
{
    std::wstring text = L"<none>";
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const WCHAR*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

class WideEditTest : public EditTest {
protected:
    HFONT Font(const char* face)
    {
        HFONT made = MakeFont(16, face);
        TEXTMETRICA metrics = MeasureFont(made);
        EXPECT_GT(metrics.tmHeight, 0) << face;
        return made;
    }

    // Width of a UTF-16 string in a font: a string with a surrogate pair as
    // Uniscribe lays it out.
    static int WideWidth(HFONT font, const std::wstring& text)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        if (HasSurrogatePair(text))
            size = Uniscribed(dc, text).size();
        else
            GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }

    // What the platform draws for the text in the font (Uniscribe for a
    // text with a surrogate pair), in the edit's colours and at the edit's
    // place for its first character, on a window of the edit's size: the
    // picture the edit must show. Other colours and places for a part of it.
    Pixels Reference(HWND edit, HFONT font, const std::wstring& text, int x = 1,
                     COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), COLORREF back = GetSysColor(COLOR_WINDOW))
    {
        RECT client;
        GetClientRect(edit, &client);
        HWND scratch = CreateTestChild("WideEditReference", DefWindowProcA, host->window(), WS_VISIBLE,
                                       {10, 100, 10 + client.right, 100 + client.bottom});
        UpdateWindow(scratch);
        HDC dc = GetDC(scratch);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, ink);
        SetBkColor(dc, back);
        int top = client.bottom - (client.bottom + MeasureFont(font).tmHeight) / 2;
        if (HasSurrogatePair(text))
            Uniscribed(dc, text).Write(dc, x, top, TA_LEFT | TA_TOP, client);
        else
            ExtTextOutW(dc, x, top, ETO_OPAQUE, &client, text.c_str(), UINT(text.size()), nullptr);
        SelectObject(dc, old);
        ReleaseDC(scratch, dc);
        Pixels picture(scratch);
        DestroyWindow(scratch);
        return picture;
    }

    // Whether the font draws the character itself, not its missing-glyph
    // box: the drawing differs from that of a code point no font has.
    bool HasGlyph(HWND edit, HFONT font, const std::wstring& character)
    {
        const wchar_t* missing = character.size() == 2 ? L"\U0010FFFD" : L"\u0378";
        return !(Reference(edit, font, missing) == Reference(edit, font, character));
    }
};

struct ScriptCase {
    const char* name;
    const char* face;
    std::wstring text;
};

class WideEditScripts : public WideEditTest, public testing::WithParamInterface<ScriptCase> {};

// Each text is set, read back exactly, and drawn as the platform draws the
// whole string: shaped (Arabic joins its letters) and in the order of its
// script, which drawing character by character would not give; characters
// beyond the BMP with the font's glyphs.
TEST_P(WideEditScripts, ShowsAndReturnsTheTextAsThePlatformDrawsIt)
{
    const ScriptCase& c = GetParam();
    HFONT font = Font(c.face);
    HWND edit = MakeWideEdit(font);
    SendMessageW(edit, TEM_SETMASK, 0, LPARAM(std::wstring(40, L'a').c_str()));
    ASSERT_EQ(SendMessageW(edit, WM_SETTEXT, 0, LPARAM(c.text.c_str())), 1);
    EXPECT_EQ(WideText(edit), c.text);
    UpdateWindow(edit);
    for (size_t i = 0; i < c.text.size(); ++i) {
        size_t units = IS_HIGH_SURROGATE(c.text[i]) ? 2 : 1;
        EXPECT_TRUE(HasGlyph(edit, font, c.text.substr(i, units))) << c.face << " lacks a glyph at " << i;
        i += units - 1;
    }
    EXPECT_TRUE(Pixels(edit) == Reference(edit, font, c.text)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Texts, WideEditScripts, testing::Values(
    ScriptCase{"Greek", "DejaVu Sans", L"Καλημέρα κόσμε"},
    ScriptCase{"Cyrillic", "DejaVu Sans", L"Привет, мир"},
    ScriptCase{"Hebrew", "DejaVu Sans", L"שלום עולם"},
    ScriptCase{"Arabic", "DejaVu Sans", L"مرحبا بالعالم"},
    ScriptCase{"Chinese", "WenQuanYi Micro Hei", L"中文输入法"},
    ScriptCase{"Japanese", "WenQuanYi Micro Hei", L"ひらがなカタカナ"},
    ScriptCase{"BeyondTheBmp", "DejaVu Sans", L"\U0001D5A0\U0001D5A1\U0001F600"},
    ScriptCase{"RightToLeftBeyondTheBmp", "DejaVu Sans", L"مرحبا \U0001D5A0 שלום"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Real Unicode input: each character a KEYEVENTF_UNICODE key, the letter
// beyond the BMP as its two surrogates. The mask upper-cases all of them,
// the Deseret letter too, and the pair takes one position.
TEST_F(WideEditTest, TypedUnicodeCharactersFillOnePositionEach)
{
    UnicodeMessageLoop loop;
    HFONT font = Font("DejaVu Sans");
    HWND edit = MakeWideEdit(font);
    SendMessageW(edit, TEM_SETMASK, 0, LPARAM(L"LLLL-nn"));
    SetFocus(edit);
    ClearLog();
    std::wstring typed = std::wstring(L"αβ") + DeseretSmall + L"ж٣7";
    TypeUnicode(typed.c_str());
    std::wstring expected = std::wstring(L"ΑΒ") + Deseret + L"Ж-٣7";
    ASSERT_TRUE(PumpUntil([&] { return WideText(edit) == expected; })) << WideText(edit).size();
    EXPECT_EQ(WideEdit(edit)->caret, 7);
    EXPECT_EQ(Count(TEN_CHANGE), 6) << "one change a character; the waiting half of the pair is none";
    EXPECT_EQ(CaretPos().x, 1 + WideWidth(font, expected));

    // Back over the two digits, then left of the Deseret letter's
    // neighbour: one Backspace takes the whole pair.
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return WideEdit(edit)->caret == 5; }));
    PressKey(VK_LEFT);
    PressKey(VK_LEFT);
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpUntil([&] { return WideEdit(edit)->caret == 2; }));
    EXPECT_EQ(WideText(edit), L"ΑΒЖ -");
    EXPECT_EQ(CaretPos().x, 1 + WideWidth(font, L"ΑΒ"));

    // What is on the screen is what a full repaint draws.
    Pixels before(edit);
    InvalidateRect(edit, nullptr, FALSE);
    UpdateWindow(edit);
    EXPECT_TRUE(Pixels(edit) == before);
}

TEST_F(WideEditTest, AHalfPairWithoutItsOtherHalfIsDropped)
{
    HWND edit = MakeWideEdit(Font("DejaVu Sans"));
    for (WPARAM unit : {WPARAM(0xD801), WPARAM(L'x'), WPARAM(0xDC28), WPARAM(0xD801), WPARAM(0xD801), WPARAM(0xDC28)})
        SendMessageW(edit, WM_CHAR, unit, 0);
    EXPECT_EQ(WideText(edit), L"x" + std::wstring(DeseretSmall));
}

TEST_F(WideEditTest, MaskPromptAndTextTravelAsUtf16)
{
    HWND edit = MakeWideEdit(Font("WenQuanYi Micro Hei"));
    EXPECT_EQ(SendMessageW(edit, TEM_SETMASK, 0, LPARAM(L"nn年nn月")), 1);
    EXPECT_EQ(SendMessageW(edit, TEM_SETPROMPT, 0, LPARAM(L"＿＿年＿＿月")), 1);
    EXPECT_EQ(Mask(edit), L"nn年nn月");
    EXPECT_EQ(Prompt(edit), L"＿＿年＿＿月");
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(L"1234"));
    EXPECT_EQ(WideText(edit), L"12年34");

    // 256 characters beyond the BMP (512 units) are a mask; one more is not.
    std::wstring full;
    for (int i = 0; i < MaxEditText; ++i)
        full += Deseret;
    EXPECT_EQ(SendMessageW(edit, TEM_SETMASK, 0, LPARAM(full.c_str())), 1);
    EXPECT_EQ(Mask(edit), full);
    EXPECT_EQ(SendMessageW(edit, TEM_SETMASK, 0, LPARAM((full + L"a").c_str())), 0);
    EXPECT_EQ(Mask(edit), full);

    // A buffer must be larger than the text's units; nothing is ever half
    // copied, and the answer is the count of units, as the platform's is.
    SendMessageW(edit, TEM_SETMASK, 0, LPARAM(L"lll"));
    std::wstring text = std::wstring(L"ж") + DeseretSmall;
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
    WCHAR buffer[8];
    wmemset(buffer, L'#', 8);
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 3, LPARAM(buffer)), 0);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 4, LPARAM(buffer)), 3) << "the units copied";
    EXPECT_EQ(std::wstring(buffer), text);
}

TEST_F(WideEditTest, AnAnsiCallerIsConvertedByTheSystem)
{
    HWND edit = MakeWideEdit(Font("DejaVu Sans"));
    EXPECT_EQ(SendMessageA(edit, WM_SETTEXT, 0, LPARAM("abc")), 1);
    EXPECT_EQ(WideText(edit), L"abc");
    char text[16] = "";
    SendMessageA(edit, WM_GETTEXT, sizeof text, LPARAM(text));
    EXPECT_STREQ(text, "abc");
}

class WideEditClipboard : public WideEditTest {
protected:
    void SetUp() override
    {
        WideEditTest::SetUp();
        edit = MakeWideEdit(Font("WenQuanYi Micro Hei"));
        SetFocus(edit);
        SendMessageW(edit, TEM_SETMASK, 0, LPARAM(L"aaaaaa"));
    }
    void Select(int start, int end)
    {
        WideEditState* state = WideEdit(edit);
        state->selStart = state->selAnchor = start;
        state->selEnd = state->caret = end;
        state->selActive = 1;
    }
    HWND edit = nullptr;
};

TEST_F(WideEditClipboard, CopiesAndCutsAsUnicodeText)
{
    std::wstring text = std::wstring(L"中") + Deseret + L"ωש";
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
    Select(0, 3);
    {
        HeldKeys held({VK_CONTROL});
        ASSERT_TRUE(held.stable());
        PressKey(VK_INSERT);
        PumpFor(150);
    }
    EXPECT_EQ(UnicodeClipboard(), std::wstring(L"中") + Deseret + L"ω");

    Select(1, 2);
    SendMessageW(edit, WM_CHAR, WPARAM(-46), 0);  // no Shift: a plain delete
    EXPECT_EQ(WideText(edit), L"中ωש");
    Select(1, 3);
    {
        HeldKeys held({VK_SHIFT});
        ASSERT_TRUE(held.stable());
        PressKey(VK_DELETE);
        PumpFor(150);
    }
    EXPECT_EQ(UnicodeClipboard(), L"ωש");
    EXPECT_EQ(WideText(edit), L"中");
}

TEST_F(WideEditClipboard, PastesUnicodeTextThroughTheMask)
{
    SendMessageW(edit, TEM_SETMASK, 0, LPARAM(L"LLL-nn"));
    SetUnicodeClipboard(std::wstring(DeseretSmall) + L"αб٣٤");
    ClearLog();
    {
        HeldKeys held({VK_SHIFT});
        ASSERT_TRUE(held.stable());
        PressKey(VK_INSERT);
        PumpFor(150);
    }
    EXPECT_EQ(WideText(edit), std::wstring(Deseret) + L"ΑБ-٣٤");
    EXPECT_EQ(Codes(), std::vector<int>{TEN_CHANGE});

    // Of a long clipboard text, 99 characters are looked at: pairs count once.
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(L""));
    SendMessageW(edit, TEM_SETMASK, 0, LPARAM(std::wstring(200, L'l').c_str()));
    std::wstring many;
    for (int i = 0; i < 150; ++i)
        many += DeseretSmall;
    SetUnicodeClipboard(many);
    SendMessageW(edit, WM_CHAR, WPARAM(-45), 0);
    EXPECT_EQ(WideText(edit), many.substr(0, 2 * 99));
}

// The selection is drawn in runs of one look: its highlight spans exactly
// the selected characters' widths, measured on the whole string.
TEST_F(WideEditTest, HighlightsTheSelectedCharacters)
{
    HFONT font = Font("WenQuanYi Micro Hei");
    HWND edit = MakeWideEdit(font);
    std::wstring text = std::wstring(L"中") + Deseret + L"文字";
    SendMessageW(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
    WideEditState* state = WideEdit(edit);
    state->selStart = 1;
    state->selEnd = 3;
    state->selActive = 1;
    InvalidateRect(edit, nullptr, FALSE);
    UpdateWindow(edit);
    Pixels pixels(edit);
    int from = 1 + WideWidth(font, text.substr(0, 1)), to = 1 + WideWidth(font, text.substr(0, 4));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
    for (int x = 0; x < pixels.width(); ++x)
        EXPECT_EQ(pixels.at(x, 0), x >= from && x < to ? highlight : window) << "x " << x;
}

// A character beyond the BMP in a font that has it: DejaVu Sans's
// sans-serif capital A. It fills one position, and the caret, the hit test
// and the selection take its width as Uniscribe draws it.
const wchar_t SansA[] = L"\U0001D5A0";

class WideEditPairs : public WideEditTest {
protected:
    void SetUp() override
    {
        WideEditTest::SetUp();
        sans = Font("DejaVu Sans");
        edit = MakeWideEdit(sans);
        SendMessageW(edit, TEM_SETMASK, 0, LPARAM(L"aaaaaaaa"));
        SetFocus(edit);
    }
    // The edit's pixels without the caret, which blinks.
    Pixels Shown() const
    {
        HideCaret(edit);
        Pixels shown(edit);
        ShowCaret(edit);
        return shown;
    }
    // x of the caret after a text at the edit's start.
    int After(const std::wstring& text) const { return 1 + WideWidth(sans, text); }
    void SetText(const std::wstring& text)
    {
        SendMessageW(edit, WM_SETTEXT, 0, LPARAM(text.c_str()));
        UpdateWindow(edit);
    }
    // A key, painted before the next one.
    void Press(WORD key)
    {
        Send(edit, WM_KEYDOWN, key);
        UpdateWindow(edit);
    }
    void PressWithShift(WORD key)
    {
        HeldKeys held({VK_SHIFT});
        ASSERT_TRUE(held.stable());
        Press(key);
    }
    HFONT sans = nullptr;
    HWND edit = nullptr;
};

TEST_F(WideEditPairs, ATypedPairIsDrawnWithTheFontsGlyph)
{
    UnicodeMessageLoop loop;
    const std::wstring text = L"x" + std::wstring(SansA) + L"y";
    TypeUnicode(text.c_str());
    ASSERT_TRUE(PumpUntil([&] { return WideText(edit) == text; }));
    EXPECT_EQ(WideEdit(edit)->caret, 3);
    UpdateWindow(edit);
    ASSERT_TRUE(HasGlyph(edit, sans, SansA));
    EXPECT_TRUE(Shown() == Reference(edit, sans, text));
    EXPECT_EQ(CaretPos().x, After(text));
}

// Home, then Right to the end and Left back to the start: each step moves
// over one character, a pair whole, to the width measured up to there.
TEST_F(WideEditPairs, TheCaretStepsOverAPairToItsMeasuredWidth)
{
    const std::wstring characters[] = {L"x", SansA, SansA, L"y", SansA};
    std::wstring text;
    for (const std::wstring& c : characters)
        text += c;
    SetText(text);
    Press(VK_HOME);
    std::wstring before;
    for (int position = 0; position < 5; ++position) {
        EXPECT_EQ(CaretPos().x, After(before)) << "right, at " << position;
        before += characters[position];
        Press(VK_RIGHT);
    }
    for (int position = 5; position > 0; --position) {
        EXPECT_EQ(WideEdit(edit)->caret, position);
        EXPECT_EQ(CaretPos().x, After(before)) << "left, at " << position;
        before.resize(before.size() - characters[position - 1].size());
        Press(VK_LEFT);
    }
    EXPECT_EQ(CaretPos().x, After(L""));
}

// A click a pixel inside a pair's left edge lands before it, one inside its
// right edge after it, however many pairs lie before it.
TEST_F(WideEditPairs, AClickLandsOnTheNearerSideOfAPair)
{
    const std::wstring pairs = std::wstring(SansA) + SansA + SansA;
    SetText(pairs);
    for (int pair = 0; pair < 3; ++pair) {
        struct Click {
            int x, caret;
        };
        int left = After(pairs.substr(0, 2 * pair)), right = After(pairs.substr(0, 2 * pair + 2));
        for (Click click : {Click{left + 1, pair}, Click{right - 1, pair + 1}}) {
            MovePointer(edit, click.x, 5);
            PumpFor(50);
            SendButton(MOUSEEVENTF_LEFTDOWN);
            SendButton(MOUSEEVENTF_LEFTUP);
            EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr && WideEdit(edit)->caret == click.caret; }))
                << "x " << click.x << " lands at " << WideEdit(edit)->caret << ", not " << click.caret;
        }
    }
}

// Shift+Left from after the pair and Shift+Right from before it select the
// pair whole: its highlight spans its measured width and shows its glyph in
// the highlight's colours.
TEST_F(WideEditPairs, ShiftAndAnArrowSelectThePairWhole)
{
    const std::wstring text = L"x" + std::wstring(SansA) + L"y";
    SetText(text);
    int from = After(L"x"), to = After(L"x" + std::wstring(SansA));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
    Pixels pair = Reference(edit, sans, SansA, from, GetSysColor(COLOR_HIGHLIGHTTEXT), highlight);
    struct Direction {
        const char* name;
        int start;
        WORD key;
    };
    for (Direction d : {Direction{"Shift+Left", 2, VK_LEFT}, Direction{"Shift+Right", 1, VK_RIGHT}}) {
        Press(VK_HOME);
        for (int i = 0; i < d.start; ++i)
            Press(VK_RIGHT);
        PressWithShift(d.key);
        WideEditState* state = WideEdit(edit);
        EXPECT_EQ(state->selActive, 1) << d.name;
        EXPECT_EQ(state->selStart, 1) << d.name;
        EXPECT_EQ(state->selEnd, 2) << d.name;
        Pixels shown = Shown();
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.at(x, 0), x >= from && x < to ? highlight : window) << d.name << ", x " << x;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = from; x < to; ++x)
                ASSERT_EQ(shown.at(x, y), pair.at(x, y)) << d.name << " at (" << x << ", " << y << ")";

        // What is on the screen is what a full repaint draws.
        InvalidateRect(edit, nullptr, FALSE);
        UpdateWindow(edit);
        EXPECT_TRUE(Shown() == shown) << d.name;
    }
}

}  // namespace
