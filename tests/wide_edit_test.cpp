// VOR_EditW, the wide form of the masked edit: UTF-16 strings in its
// messages, characters typed through the system's Unicode input (surrogate
// pairs as two WM_CHARs), the Unicode clipboard, and text drawn as the
// platform draws it. Fonts are chosen for the scripts and measured.
#include "edit_fixture.h"
#include "pixels.h"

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

    // Width of a UTF-16 string in a font.
    static int WideWidth(HFONT font, const std::wstring& text)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }

    // What the platform draws for the text in the font, in the edit's
    // colours and at the edit's place for its first character, on a window
    // of the edit's size: the picture the edit must show.
    Pixels Reference(HWND edit, HFONT font, const std::wstring& text)
    {
        RECT client;
        GetClientRect(edit, &client);
        HWND scratch = CreateTestChild("WideEditReference", DefWindowProcA, host->window(), WS_VISIBLE,
                                       {10, 100, 10 + client.right, 100 + client.bottom});
        UpdateWindow(scratch);
        HDC dc = GetDC(scratch);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        int top = client.bottom - (client.bottom + MeasureFont(font).tmHeight) / 2;
        ExtTextOutW(dc, 1, top, ETO_OPAQUE, &client, text.c_str(), UINT(text.size()), nullptr);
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
        return !(Reference(edit, font, L"\U0010FFFD") == Reference(edit, font, character));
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
// script, which drawing character by character would not give.
TEST_P(WideEditScripts, ShowsAndReturnsTheTextAsThePlatformDrawsIt)
{
    const ScriptCase& c = GetParam();
    HFONT font = Font(c.face);
    HWND edit = MakeWideEdit(font);
    SendMessageW(edit, TEM_SETMASK, 0, LPARAM(std::wstring(40, L'a').c_str()));
    ASSERT_EQ(SendMessageW(edit, WM_SETTEXT, 0, LPARAM(c.text.c_str())), 1);
    EXPECT_EQ(WideText(edit), c.text);
    UpdateWindow(edit);
    // Wine 8's text functions draw no glyph beyond the BMP from any font, so
    // there the pair is only checked to be drawn whole, as the platform does.
    for (size_t i = 0; i < c.text.size(); ++i) {
        if (IS_HIGH_SURROGATE(c.text[i]))
            ++i;
        else
            EXPECT_TRUE(HasGlyph(edit, font, c.text.substr(i, 1))) << c.face << " lacks a glyph at " << i;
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
    ScriptCase{"BeyondTheBmp", "WenQuanYi Micro Hei", L"\U00010400\U00010401\U00010428"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Real Unicode input: each character a KEYEVENTF_UNICODE key, the letter
// beyond the BMP as its two surrogates. The mask upper-cases all of them,
// the Deseret letter too, and the pair takes one position.
TEST_F(WideEditTest, TypedUnicodeCharactersFillOnePositionEach)
{
    UnicodeMessageLoop loop;
    HFONT font = Font("WenQuanYi Micro Hei");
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

}  // namespace
