// The record of one edit window. Plain types only, so that the mask engine,
// which works on its text fields, builds without windows.h too.
//
// One record for both forms of the edit, by the type of its positions:
// VOR_Edit holds bytes of the ANSI code page (EditState, whose layout is
// fixed), VOR_EditW holds code points (WideEditState), so that a character
// beyond the Basic Multilingual Plane takes one position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct HWND__;
struct HFONT__;

constexpr int MaxEditText = 256;             // characters of text, mask and prompt
constexpr int EditTextSize = MaxEditText + 1;  // with the terminating zero

// A field only the wide form has; in the ANSI record it takes no room.
struct NoField {};
template <typename Char, typename Field>
using WideField = std::conditional_t<std::is_same_v<Char, char32_t>, Field, NoField>;

template <typename Char>
struct EditRecord {
    HWND__* window;
    int controlId;            // its low word goes into every notification
    HFONT__* font;            // 0 = the system font
    int fontHeight;
    int caret;                // insertion position, 0 to the text length
    int paintedCaret;         // caret at the end of the last paint
    int selAnchor;            // fixed end of the selection
    int selStart;             // first selected position, -1 = none
    int selEnd;               // one past the last selected position
    int selActive;
    int maxLength;            // length of the mask
    Char text[EditTextSize];
    Char mask[EditTextSize];
    Char prompt[EditTextSize];
    int hasPrompt;
    int avgCharWidth;
    int wantReturn;
    int wantTab;
    int exitKey;              // TEK_ code of the last exit key
    int changed;              // the current character message changed the text
    int leftMargin;           // x of the first character
    std::uint32_t textColor;  // COLORREF
    std::uint32_t backColor;  // COLORREF
    // The first half of a surrogate pair, which arrives as two WM_CHARs.
    [[no_unique_address]] WideField<Char, char16_t> highSurrogate;
};

using EditState = EditRecord<char>;
using WideEditState = EditRecord<char32_t>;

// The byte layout of the 32-bit library.
#define EDIT_LAYOUT(field, offset) \
    static_assert(sizeof(void*) != 4 || offsetof(EditState, field) == offset, "EditState layout")
EDIT_LAYOUT(window, 0);
EDIT_LAYOUT(controlId, 4);
EDIT_LAYOUT(font, 8);
EDIT_LAYOUT(caret, 16);
EDIT_LAYOUT(maxLength, 40);
EDIT_LAYOUT(text, 44);
EDIT_LAYOUT(mask, 301);
EDIT_LAYOUT(prompt, 558);
EDIT_LAYOUT(hasPrompt, 816);
EDIT_LAYOUT(changed, 836);
EDIT_LAYOUT(leftMargin, 840);
EDIT_LAYOUT(backColor, 848);
#undef EDIT_LAYOUT
static_assert(sizeof(void*) != 4 || sizeof(EditState) == 852, "EditState layout");
