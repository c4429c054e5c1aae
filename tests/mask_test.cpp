// The edit control's mask engine, which needs no window system: these tests
// also build and run natively under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit/mask.h"

namespace {

// An edit with a mask, a prompt and a text placed as it stands (not typed),
// the caret, and a selection from `selStart` to before `selEnd` (-1: none).
struct Scene {
    const char* mask;
    const char* text;
    int caret;
    int selStart = -1, selEnd = 0;
    const char* prompt = "";
};

EditState MakeEdit(const Scene& scene)
{
    EditState edit = {};
    strcpy(edit.mask, scene.mask);
    edit.maxLength = int(strlen(scene.mask));
    strcpy(edit.text, scene.text);
    strcpy(edit.prompt, scene.prompt);
    edit.hasPrompt = scene.prompt[0] != '\0';
    edit.caret = scene.caret;
    edit.selStart = scene.selStart;
    edit.selEnd = scene.selEnd;
    edit.selActive = scene.selStart >= 0;
    return edit;
}

// What the user does: characters and the engine's own codes, in order.
struct EngineCase {
    Scene scene;
    std::vector<int> codes;
    const char* expectedText;
    int expectedCaret;
    int expectedChanged;  // after the last code
};

std::vector<int> Typed(const char* characters)
{
    std::vector<int> codes;
    for (const char* c = characters; *c; ++c)
        codes.push_back(static_cast<unsigned char>(*c));
    return codes;
}

class Engine : public testing::TestWithParam<EngineCase> {};

TEST_P(Engine, LeavesTheTextAndTheCaretAsTheMaskAsks)
{
    const EngineCase& c = GetParam();
    EditState edit = MakeEdit(c.scene);
    for (int code : c.codes) {
        edit.changed = 0;
        ApplyCharacter(&edit, code);
    }
    EXPECT_STREQ(edit.text, c.expectedText);
    EXPECT_EQ(edit.caret, c.expectedCaret);
    EXPECT_EQ(edit.changed, c.expectedChanged);
    EXPECT_EQ(edit.selActive, 0);
    EXPECT_LE(int(strlen(edit.text)), edit.maxLength);
}

INSTANTIATE_TEST_SUITE_P(Typing, Engine, testing::Values(
    EngineCase{{"nn/nn", "", 0}, Typed("1234"), "12/34", 5, 1},
    EngineCase{{"nn/nn", "", 0}, Typed("12/"), "12/", 3, 0},    // the slash is placed, the typed one rejected
    EngineCase{{"AAA", "", 0}, Typed("abc"), "ABC", 3, 1},
    EngineCase{{"LLL", "", 0}, Typed("a1"), "A", 1, 0},
    EngineCase{{"NNNN", "", 0}, Typed(".5x"), ".5", 2, 0},
    EngineCase{{"nnnn", "", 0}, Typed(".5"), "5", 1, 1},
    EngineCase{{"BBb", "", 0}, Typed("a-1c"), "A1c", 3, 1},
    EngineCase{{"aaa", "abc", 0}, Typed("x"), "xab", 1, 1},      // a full field loses its last character
    EngineCase{{"aaaaa", "abc", 0}, Typed("x"), "xabc", 1, 1},
    EngineCase{{"nnnaa", "123xy", 0}, Typed("9"), "912xy", 1, 1}, // the next field stays in place
    EngineCase{{"aaa", "abc", 2}, Typed("z"), "abz", 3, 1},        // at the field's last position: replaced
    EngineCase{{"aaaaaaaaaa", "", 0}, Typed("abcdefghijk"), "abcdefghij", 10, 0},
    EngineCase{{"", "", 0}, Typed("abc"), "", 0, 0},
    EngineCase{{"(nnn)", "", 0}, Typed("12345"), "(123)", 5, 0},   // the closing literal ends the mask
    EngineCase{{"aaaa", "abcd", 0, 2, 4}, Typed("x"), "abx", 3, 1},  // typing over a selection
    EngineCase{{"aaaa", "", 0}, {0xE9, 0x80, 0xFF, 7, 0x7F}, "", 0, 0},  // nothing beyond the C locale's printables
    EngineCase{{"aaaa", "", 0}, {300, -1, 3, 22}, "", 0, 0}));

INSTANTIATE_TEST_SUITE_P(Deleting, Engine, testing::Values(
    EngineCase{{"nn/nn", "12/34", 0}, {DeleteCode}, "2 /34", 0, 1},
    EngineCase{{"nn/nn", "12/34", 2}, {DeleteCode}, "12/4", 3, 1},  // skips the slash forward
    EngineCase{{"nn/nn", "12/34", 3}, {BackspaceCode}, "1 /34", 1, 1},
    EngineCase{{"nn/nn", "12/34", 4, 1, 4}, {DeleteCode}, "1 /4", 1, 1},
    EngineCase{{"nn/nn", "12/34", 4, 1, 4}, {BackspaceCode}, "1 /4", 1, 1},
    EngineCase{{"/nn", "/12", 1}, {BackspaceCode}, "/12", 0, 0},     // nothing before the literal
    EngineCase{{"nn/nn", "12/34", 5}, {DeleteCode}, "12/34", 5, 0},  // at the end
    EngineCase{{"nn/", "12/", 2}, {DeleteCode}, "12/", 3, 0},        // trailing literal: only the caret moves
    EngineCase{{"aaaa", "abcd", 0}, {BackspaceCode}, "abcd", 0, 0},
    EngineCase{{"aaaa", "abcd", 4}, {BackspaceCode, BackspaceCode}, "ab", 2, 1},
    EngineCase{{"aa", "ab", 0, 0, 2}, {DeleteCode, DeleteCode}, "", 0, 0}));

// The paste text is fed through the character operation.
struct PasteCase {
    Scene scene;
    std::string paste;
    const char* expectedText;
    int expectedCaret;
};

class Paste : public testing::TestWithParam<PasteCase> {};

const std::string Mask200(200, 'a');
const std::string Pasted99(99, 'q');

TEST_P(Paste, TypesTheClipboardTextThroughTheMask)
{
    const PasteCase& c = GetParam();
    EditState edit = MakeEdit(c.scene);
    ApplyCharacter(&edit, PasteCode, false, c.paste.c_str());
    EXPECT_STREQ(edit.text, c.expectedText);
    EXPECT_EQ(edit.caret, c.expectedCaret);
    EXPECT_EQ(edit.selActive, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Paste, testing::Values(
    PasteCase{{"aaaaa", "", 0}, "abc\r\n", "abc", 3},
    PasteCase{{"nn/nn", "", 0}, "1x2-34", "12/3", 4},          // five characters for a mask of five
    PasteCase{{"aaaaa", "ab", 1}, "\bz", "zb", 1},              // a backspace character acts as Backspace
    PasteCase{{"aaaa", "abcd", 0, 1, 3}, "", "ad", 1},           // an empty clipboard still deletes the selection
    PasteCase{{"aaaa", "abcd", 0, 1, 3}, "xy", "axyd", 3},
    // Only maxLength characters are fed: the backspace at position 4 is not.
    PasteCase{{"aaaa", "", 0}, "abcd\bz", "abcd", 4},
    PasteCase{{Mask200.c_str(), "", 0}, std::string(150, 'q'), Pasted99.c_str(), 99},
    PasteCase{{"aaaa", "", 0}, std::string(10000, 'w'), "wwww", 4}));

TEST(Paste, OfANullTextDeletesTheSelectionOnly)
{
    EditState edit = MakeEdit({"aaaa", "abcd", 4, 0, 2});
    ApplyCharacter(&edit, PasteCode, false, nullptr);
    EXPECT_STREQ(edit.text, "cd");
    EXPECT_EQ(edit.caret, 0);
}

TEST(Paste, OfBinaryDataKeepsOnlyWhatTheMaskAccepts)
{
    std::string binary;
    for (int code = 255; code >= 1; --code)
        binary += char(code);
    EditState edit = MakeEdit({"aaaaaaaaaa", "", 0});
    ApplyCharacter(&edit, PasteCode, false, binary.c_str());
    // Of the first ten codes (255 to 246) none is printable in the C locale.
    EXPECT_STREQ(edit.text, "");
}

TEST(DeleteWithShift, HandsTheSelectionBackAsACut)
{
    EditState edit = MakeEdit({"nn/nn", "1 /34", 5, 0, 4, "__/__"});
    char cut[EditTextSize] = "unchanged";
    EXPECT_TRUE(ApplyCharacter(&edit, DeleteCode, true, nullptr, cut));
    EXPECT_STREQ(cut, "1_/3");
    EXPECT_STREQ(edit.text, "  /4");
    EXPECT_EQ(edit.caret, 0);

    EditState plain = MakeEdit({"aaaa", "abcd", 4, 1, 3});
    strcpy(cut, "unchanged");
    EXPECT_FALSE(ApplyCharacter(&plain, DeleteCode, false, nullptr, cut));
    EXPECT_STREQ(cut, "unchanged");
    EXPECT_STREQ(plain.text, "ad");
}

struct SelectionTextCase {
    Scene scene;
    const char* expected;
};

class SelectionText : public testing::TestWithParam<SelectionTextCase> {};

TEST_P(SelectionText, ShowsThePromptInBlankPositions)
{
    EditState edit = MakeEdit(GetParam().scene);
    char out[EditTextSize];
    BuildSelectionText(&edit, out);
    EXPECT_STREQ(out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionText, testing::Values(
    SelectionTextCase{{"nn/nn", "1 /3", 0, 0, 4, "__/__"}, "1_/3"},
    SelectionTextCase{{"nn/nn", "1 /3", 0, 0, 4}, "1 /3"},            // no prompt: a space
    SelectionTextCase{{"aaaa", "a\xFF" "b ", 0, 0, 4, "xy"}, "ayb "},  // 255 is blank; past the prompt a space
    SelectionTextCase{{"aaaa", "abcd", 0, 2, 2}, ""}));

struct RebuildCase {
    const char* mask;
    const char* text;
    const char* expectedText;
};

class Rebuild : public testing::TestWithParam<RebuildCase> {};

TEST_P(Rebuild, RetypesTheTextThroughTheMask)
{
    const RebuildCase& c = GetParam();
    EditState edit = MakeEdit({c.mask, c.text, 0, 1, 2});
    RebuildText(&edit);
    EXPECT_STREQ(edit.text, c.expectedText);
    EXPECT_EQ(edit.caret, int(strlen(c.expectedText)));
    EXPECT_EQ(edit.selActive, 0);
    EXPECT_EQ(edit.selStart, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rebuild, testing::Values(
    RebuildCase{"nn/nn", "1234", "12/34"},
    RebuildCase{"nn/nn", "12/34", "12/34"},
    RebuildCase{"nn", "ab", ""},
    RebuildCase{"", "anything", ""},
    RebuildCase{"AAA-nnn", "abc123", "ABC-123"},
    RebuildCase{"aaa", "abcdef", "abc"}));

TEST(Rebuild, OfAFullTextThroughAFullMaskStaysInItsBuffer)
{
    EditState edit = MakeEdit({"", "", 0});
    memset(edit.mask, 'a', MaxEditText);
    edit.maxLength = MaxEditText;
    memset(edit.text, 'z', MaxEditText);
    RebuildText(&edit);
    EXPECT_EQ(strlen(edit.text), size_t(MaxEditText));
    EXPECT_EQ(edit.caret, MaxEditText);
    edit.caret = 0;
    ApplyCharacter(&edit, 'y');  // the field is full: the last character goes
    EXPECT_EQ(edit.text[0], 'y');
    EXPECT_EQ(strlen(edit.text), size_t(MaxEditText));
}

struct ClassifyCase {
    char mask;
    int code;
    MaskVerdict verdict;
    char stored;
};

class Classify : public testing::TestWithParam<ClassifyCase> {};

TEST_P(Classify, AcceptsTheMaskLettersClass)
{
    const ClassifyCase& c = GetParam();
    MaskClassification result = ClassifyMaskCharacter(c.mask, c.code);
    EXPECT_EQ(result.verdict, c.verdict);
    if (c.verdict != MaskVerdict::Reject) {
        EXPECT_EQ(result.stored, c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Classify, testing::Values(
    ClassifyCase{'A', 'q', MaskVerdict::Store, 'Q'}, ClassifyCase{'a', 'q', MaskVerdict::Store, 'q'},
    ClassifyCase{'A', ' ', MaskVerdict::Store, ' '}, ClassifyCase{'a', 0xE9, MaskVerdict::Reject, 0},
    ClassifyCase{'B', '7', MaskVerdict::Store, '7'}, ClassifyCase{'b', '_', MaskVerdict::Reject, 0},
    ClassifyCase{'L', 'z', MaskVerdict::Store, 'Z'}, ClassifyCase{'l', '5', MaskVerdict::Reject, 0},
    ClassifyCase{'N', '.', MaskVerdict::Store, '.'}, ClassifyCase{'n', '.', MaskVerdict::Reject, 0},
    ClassifyCase{'-', '-', MaskVerdict::Literal, '-'}, ClassifyCase{'x', 'x', MaskVerdict::Literal, 'x'}));

}  // namespace
