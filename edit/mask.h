// The text engine of the edit control: every change of the text that the
// user can make, filtered through the mask. Works on the text fields of one
// EditState and makes no window-system calls.
//
// Mask characters: "A" any printable character, upper-cased; "a" any
// printable character; "B"/"b" a letter or digit (upper-cased / as typed);
// "L"/"l" a letter (upper-cased / as typed); "N" a digit or "."; "n" a digit.
// Every other mask character is a literal that the engine places itself.
// A field is a run of equal mask characters; insertion and deletion move
// characters only inside the field, so later fields keep their places.
#pragma once

#include "edit_state.h"

enum class MaskVerdict { Store, Reject, Literal };

struct MaskClassification {
    MaskVerdict verdict;
    char stored;  // the character to store (Store), the mask character (Literal)
};

// Character codes of the character operation besides the printable ones.
constexpr int BackspaceCode = 8;
constexpr int DeleteCode = -46;
constexpr int PasteCode = -45;
// The most characters of a clipboard text a paste looks at.
constexpr int MaxPasteText = 99;

// Length of the edit's text (at most MaxEditText).
int EditTextLength(const EditState* edit);

bool IsMaskClassLetter(char maskCharacter);
MaskClassification ClassifyMaskCharacter(char maskCharacter, int code);

// The one entry point for a character message. `shiftDown` matters only for
// DeleteCode: with a selection, its text is then written to `cutText` (room
// for EditTextSize characters) before it is deleted, and the result is true.
// `pasteText` is read only for PasteCode (null counts as empty).
bool ApplyCharacter(EditState* edit, int code, bool shiftDown = false, const char* pasteText = nullptr,
                    char* cutText = nullptr);

void DeleteSelection(EditState* edit);

// The selected characters, with the prompt (or a space) in blank positions;
// `out` has room for EditTextSize characters.
void BuildSelectionText(const EditState* edit, char* out);

// Types the text again through the current mask: after the text or the mask
// has been replaced.
void RebuildText(EditState* edit);
