// The text engine of the edit control: every change of the text that the
// user can make, filtered through the mask. Works on the text fields of one
// edit record and makes no window-system calls.
//
// Mask characters: "A" any printable character, upper-cased; "a" any
// printable character; "B"/"b" a letter or digit (upper-cased / as typed);
// "L"/"l" a letter (upper-cased / as typed); "N" a digit or "."; "n" a digit.
// Every other mask character is a literal that the engine places itself.
// A field is a run of equal mask characters; insertion and deletion move
// characters only inside the field, so later fields keep their places.
//
// One engine for both forms of the edit. The ANSI form (char positions)
// classifies with the C library in the current locale, codes 0 to 255 only.
// The wide form (char32_t positions, one code point each) classifies by the
// Unicode general category (letter L*, digit Nd) and upper-cases by the
// simple upper-case mapping; its codes are code points.
#pragma once

#include <type_traits>

#include "edit_state.h"

enum class MaskVerdict { Store, Reject, Literal };

template <typename Char>
struct MaskClassification {
    MaskVerdict verdict;
    Char stored;  // the character to store (Store), the mask character (Literal)
};

// Character codes of the character operation besides the printable ones.
constexpr int BackspaceCode = 8;
constexpr int DeleteCode = -46;
constexpr int PasteCode = -45;
// The most characters of a clipboard text a paste looks at.
constexpr int MaxPasteText = 99;

// A string parameter of the record's character type, which takes the type
// from the record alone (so that a null pointer can be passed).
template <typename Char>
using EditString = std::type_identity_t<Char>*;

// Length of the edit's text (at most MaxEditText).
template <typename Char>
int EditTextLength(const EditRecord<Char>* edit);

template <typename Char>
bool IsMaskClassLetter(Char maskCharacter);
template <typename Char>
MaskClassification<Char> ClassifyMaskCharacter(Char maskCharacter, int code);

// Whether a code is a character the form types (the others are ignored,
// besides the engine's own codes).
template <typename Char>
bool IsTypableCode(int code);

// The one entry point for a character message. `shiftDown` matters only for
// DeleteCode: with a selection, its text is then written to `cutText` (room
// for EditTextSize characters) before it is deleted, and the result is true.
// `pasteText` is read only for PasteCode (null counts as empty).
template <typename Char>
bool ApplyCharacter(EditRecord<Char>* edit, int code, bool shiftDown = false,
                    EditString<const Char> pasteText = nullptr, EditString<Char> cutText = nullptr);

template <typename Char>
void DeleteSelection(EditRecord<Char>* edit);

// The selected characters, with the prompt (or a space) in blank positions;
// `out` has room for EditTextSize characters.
template <typename Char>
void BuildSelectionText(const EditRecord<Char>* edit, EditString<Char> out);

// Types the text again through the current mask: after the text or the mask
// has been replaced.
template <typename Char>
void RebuildText(EditRecord<Char>* edit);
