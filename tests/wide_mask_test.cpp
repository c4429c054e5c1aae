// The mask engine of the wide edit: positions hold code points, a character
// beyond the Basic Multilingual Plane takes one, and the classes follow the
// Unicode general category. Window-free, so these tests also run natively.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/mask.h"

namespace {

struct WideScene {
    std::u32string mask;
    std::u32string text;
    int caret;
    int selStart = -1, selEnd = 0;
    std::u32string prompt = U"";
};

template <typename Field>
void Place(Field& field, const std::u32string& value)
{
    std::copy(value.begin(), value.end(), field);
    field[value.size()] = U'\0';
}

WideEditState MakeWideEdit(const WideScene& scene)
{
    WideEditState edit = {};
    Place(edit.mask, scene.mask);
    edit.maxLength = int(scene.mask.size());
    Place(edit.text, scene.text);
    Place(edit.prompt, scene.prompt);
    edit.hasPrompt = !scene.prompt.empty();
    edit.caret = scene.caret;
    edit.selStart = scene.selStart;
    edit.selEnd = scene.selEnd;
    edit.selActive = scene.selStart >= 0;
    return edit;
}

std::vector<int> Codes(const std::u32string& characters)
{
    return std::vector<int>(characters.begin(), characters.end());
}

struct WideClassifyCase {
    char32_t mask;
    char32_t code;
    MaskVerdict verdict;
    char32_t stored;
};

class WideClassify : public testing::TestWithParam<WideClassifyCase> {};

TEST_P(WideClassify, FollowsTheUnicodeCategory)
{
    const WideClassifyCase& c = GetParam();
    MaskClassification result = ClassifyMaskCharacter(c.mask, int(c.code));
    EXPECT_EQ(result.verdict, c.verdict) << std::hex << int(c.code);
    if (c.verdict != MaskVerdict::Reject) {
        EXPECT_EQ(int(result.stored), int(c.stored)) << std::hex << int(c.code);
    }
}

using V = MaskVerdict;
INSTANTIATE_TEST_SUITE_P(Letters, WideClassify, testing::Values(
    WideClassifyCase{U'L', U'α', V::Store, U'Α'},            // Greek
    WideClassifyCase{U'l', U'ж', V::Store, U'ж'},            // Cyrillic, as typed
    WideClassifyCase{U'L', U'ж', V::Store, U'Ж'},
    WideClassifyCase{U'l', U'ب', V::Store, U'ب'},            // Arabic
    WideClassifyCase{U'l', U'א', V::Store, U'א'},            // Hebrew
    WideClassifyCase{U'L', U'中', V::Store, U'中'},           // CJK: no case
    WideClassifyCase{U'l', U'か', V::Store, U'か'},           // Hiragana
    WideClassifyCase{U'l', U'\U00020000', V::Store, U'\U00020000'},  // CJK beyond the BMP
    WideClassifyCase{U'L', U'\U00010428', V::Store, U'\U00010400'},  // Deseret: upper case beyond the BMP
    WideClassifyCase{U'L', U'ß', V::Store, U'ß'},            // no simple upper case
    WideClassifyCase{U'L', U'ᾳ', V::Store, U'ᾼ'},            // the simple mapping, not "ΑΙ"
    WideClassifyCase{U'l', U'٣', V::Reject, 0},              // a digit is no letter
    WideClassifyCase{U'l', U'\u0301', V::Reject, 0}));       // nor a combining mark

INSTANTIATE_TEST_SUITE_P(Digits, WideClassify, testing::Values(
    WideClassifyCase{U'n', U'٣', V::Store, U'٣'},            // Arabic-Indic
    WideClassifyCase{U'n', U'७', V::Store, U'७'},            // Devanagari
    WideClassifyCase{U'n', U'\U0001D7CE', V::Store, U'\U0001D7CE'},  // a digit beyond the BMP
    WideClassifyCase{U'N', U'.', V::Store, U'.'},
    WideClassifyCase{U'n', U'Ⅴ', V::Reject, 0},              // a letter number is no decimal digit
    WideClassifyCase{U'n', U'三', V::Reject, 0},
    WideClassifyCase{U'N', U'٫', V::Reject, 0},              // only "." besides the digits
    WideClassifyCase{U'B', U'д', V::Store, U'Д'},
    WideClassifyCase{U'b', U'٣', V::Store, U'٣'},
    WideClassifyCase{U'b', U'،', V::Reject, 0}));            // Arabic comma

INSTANTIATE_TEST_SUITE_P(Printables, WideClassify, testing::Values(
    WideClassifyCase{U'a', U'€', V::Store, U'€'},
    WideClassifyCase{U'A', U'ω', V::Store, U'Ω'},
    WideClassifyCase{U'a', U'\u0301', V::Store, U'\u0301'},  // a combining mark is a position of its own
    WideClassifyCase{U'a', U'\u200D', V::Store, U'\u200D'},  // the joiner of emoji and Indic scripts
    WideClassifyCase{U'a', U'\U0001F600', V::Store, U'\U0001F600'},
    WideClassifyCase{U'a', U'\u0007', V::Reject, 0},
    WideClassifyCase{U'a', U'\u2028', V::Reject, 0},         // line separator
    WideClassifyCase{U'a', char32_t(0xD800), V::Reject, 0},  // a lone surrogate
    WideClassifyCase{U'a', U'\u0378', V::Reject, 0},         // unassigned
    WideClassifyCase{U'a', char32_t(0x110000), V::Reject, 0},
    WideClassifyCase{U'Ω', U'Ω', V::Literal, U'Ω'},          // any other mask character is a literal
    WideClassifyCase{U'\U0001F600', U'x', V::Literal, U'\U0001F600'}));

struct WideEngineCase {
    WideScene scene;
    std::vector<int> codes;
    std::u32string paste;  // for PasteCode
    std::u32string expectedText;
    int expectedCaret;
};

class WideEngine : public testing::TestWithParam<WideEngineCase> {};

TEST_P(WideEngine, LeavesTheTextAndTheCaretAsTheMaskAsks)
{
    const WideEngineCase& c = GetParam();
    WideEditState edit = MakeWideEdit(c.scene);
    for (int code : c.codes)
        ApplyCharacter(&edit, code, false, c.paste.c_str());
    EXPECT_EQ(std::u32string(edit.text), c.expectedText);
    EXPECT_EQ(edit.caret, c.expectedCaret);
    EXPECT_EQ(edit.selActive, 0);
}

const std::u32string Outside = U"\U00020000\U00020001\U00020002";  // three CJK letters beyond the BMP

INSTANTIATE_TEST_SUITE_P(Typing, WideEngine, testing::Values(
    WideEngineCase{{U"LLL", U"", 0}, Codes(U"αβγ"), U"", U"ΑΒΓ", 3},
    WideEngineCase{{U"llll", U"", 0}, Codes(U"שלום"), U"", U"שלום", 4},
    WideEngineCase{{U"BBB", U"", 0}, Codes(U"д1я"), U"", U"Д1Я", 3},
    WideEngineCase{{U"nnn", U"", 0}, Codes(U"α1β"), U"", U"1", 1},
    WideEngineCase{{U"nn/nn", U"", 0}, Codes(U"١٢٣٤"), U"", U"١٢/٣٤", 5},
    // Non-ASCII literals are placed like any other.
    WideEngineCase{{U"nn年nn月", U"", 0}, Codes(U"1234"), U"", U"12年34", 5},
    WideEngineCase{{U"ll", U"", 0}, Codes(Outside), U"", Outside.substr(0, 2), 2},
    WideEngineCase{{U"nn", U"", 0}, Codes(U"\U0001D7CE\U0001D7CF"), U"", U"\U0001D7CE\U0001D7CF", 2},
    WideEngineCase{{U"lll", Outside.substr(1), 0}, Codes(U"\U00020000"), U"", Outside, 1}));

INSTANTIATE_TEST_SUITE_P(Deleting, WideEngine, testing::Values(
    WideEngineCase{{U"lll", Outside, 1}, {BackspaceCode}, U"", Outside.substr(1), 0},
    WideEngineCase{{U"lll", Outside, 1}, {DeleteCode}, U"", U"\U00020000\U00020002", 1},
    WideEngineCase{{U"lll", Outside, 3, 1, 2}, {DeleteCode}, U"", U"\U00020000\U00020002", 1},
    WideEngineCase{{U"ll年ll", U"αβ年γδ", 3}, {BackspaceCode}, U"", U"α 年γδ", 1},  // skips the literal back
    WideEngineCase{{U"ll年ll", U"αβ年γδ", 2}, {DeleteCode}, U"", U"αβ年δ", 3}));

INSTANTIATE_TEST_SUITE_P(Pasting, WideEngine, testing::Values(
    WideEngineCase{{U"LLLL", U"", 0}, {PasteCode}, U"\U00010428\U00010429", U"\U00010400\U00010401", 2},
    WideEngineCase{{U"lll", Outside, 0, 0, 2}, {PasteCode}, U"中", U"中\U00020002", 1},
    WideEngineCase{{U"aaa", U"", 0}, {PasteCode}, U"مرحبا", U"مرح", 3},          // at most maxLength
    WideEngineCase{{U"aaaa", U"", 0}, {PasteCode}, U"ab\u2028c", U"abc", 3}));  // the separator is dropped

TEST(WidePaste, LooksAtNinetyNineCharactersBeyondTheBmpToo)
{
    WideEditState edit = MakeWideEdit({std::u32string(200, U'l'), U"", 0});
    std::u32string paste(150, U'\U00020000');
    ApplyCharacter(&edit, PasteCode, false, paste.c_str());
    EXPECT_EQ(std::u32string(edit.text), std::u32string(99, U'\U00020000'));
}

TEST(WideSelectionText, ShowsThePromptInSpacesOnly)
{
    WideEditState prompted = MakeWideEdit({U"nn/nn", U"1 /3", 0, 0, 4, U"＿＿/＿＿"});
    char32_t out[EditTextSize];
    BuildSelectionText(&prompted, out);
    EXPECT_EQ(std::u32string(out), U"1＿/3");

    // The ANSI form's blank code 255 is a letter here, ÿ, and stays.
    WideEditState letters = MakeWideEdit({U"aaaa", U"aÿ\U00020000 ", 0, 0, 4, U"xyzw"});
    BuildSelectionText(&letters, out);
    EXPECT_EQ(std::u32string(out), U"aÿ\U00020000w");
}

TEST(WideRebuild, RetypesTheTextThroughTheMask)
{
    WideEditState edit = MakeWideEdit({U"LL-nn", U"αβ١2", 0, 1, 2});
    RebuildText(&edit);
    EXPECT_EQ(std::u32string(edit.text), U"ΑΒ-١2");
    EXPECT_EQ(edit.caret, 5);
    EXPECT_EQ(edit.selStart, -1);
}

}  // namespace
