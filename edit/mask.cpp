// The mask engine: typing, deleting, pasting and rebuilding the edit's text.
#include "mask.h"

#include <cctype>
#include <cstring>

#include "unicode_classes.h"

namespace {

// What sets the two forms apart: how a code is classified, and how a
// position's character becomes a code again.
template <typename Char>
struct Characters;

template <>
struct Characters<char> {
    // The character-class tests see codes 0 to 255 only.
    static int Classified(int code) { return code & 0xFF; }
    // These tests take a value that has been through Classified, because the C library defines
    // them only for 0 to 255 and EOF.
    static bool Printable(int c) { return isprint(c) != 0; }
    static bool Letter(int c) { return isalpha(c) != 0; }
    static bool LetterOrDigit(int c) { return isalnum(c) != 0; }
    static bool Digit(int c) { return isdigit(c) != 0; }
    static int Upper(int c) { return toupper(c); }
    // This one gets the raw code, so the range is checked before isprint sees it. Masking first
    // would turn DeleteCode, -46, into 210 and could let it pass as a character.
    static bool Typable(int code) { return code >= 0 && code <= 255 && isprint(code); }
    // Where char is signed, a plain conversion would make character 210 into -46 and 211 into -45,
    // which ApplyCharacter would take for DeleteCode and PasteCode.
    static int Code(char c) { return static_cast<unsigned char>(c); }
    static bool Blank(char c) { return c == ' ' || static_cast<unsigned char>(c) == 255; }
};

template <>
struct Characters<char32_t> {
    static int Classified(int code) { return code; }
    static bool Printable(int c) { return ClassOfCodePoint(c) != CharacterClass::Unprintable; }
    static bool Letter(int c) { return ClassOfCodePoint(c) == CharacterClass::Letter; }
    static bool LetterOrDigit(int c) { return Letter(c) || Digit(c); }
    static bool Digit(int c) { return ClassOfCodePoint(c) == CharacterClass::Digit; }
    static int Upper(int c) { return UpperCaseOf(c); }
    static bool Typable(int code) { return Printable(code); }
    static int Code(char32_t c) { return int(c); }
    static bool Blank(char32_t c) { return c == U' '; }
};

template <typename Char>
int BoundedLength(const Char* text, int limit)
{
    // The limit is tested before the character is read, so text[limit] is never touched; text
    // without a terminator gives the limit itself.
    int length = 0;
    while (length < limit && text[length])
        ++length;
    return length;
}

template <typename Char>
void MoveCharacters(Char* to, const Char* from, int count)
{
    // Source and target overlap when text shifts by one place, which memmove allows and memcpy
    // does not.
    memmove(to, from, size_t(count) * sizeof(Char));
}

// Positions at or beyond the end of the mask count as literals.
template <typename Char>
bool IsClassPosition(const EditRecord<Char>* edit, int position)
{
    return position >= 0 && position < edit->maxLength && IsMaskClassLetter(edit->mask[position]);
}

// The last position of the run of equal mask characters that holds `position`.
template <typename Char>
int FieldEnd(const EditRecord<Char>* edit, int position)
{
    // In the mask "nn-nn", position 0 gives 1 and position 3 gives 4. "A" and "a" are different
    // characters, so "Aa" is two fields.
    int end = position;
    while (end + 1 < edit->maxLength && edit->mask[end + 1] == edit->mask[position])
        ++end;
    return end;
}

template <typename Char>
void StoreAt(EditRecord<Char>* edit, int position, Char character)
{
    // The length is taken before the write, which may overwrite the terminator. Only a character
    // put exactly at the end needs a new terminator; inside the text the old one still stands.
    int length = EditTextLength(edit);
    edit->text[position] = character;
    if (position == length)
        edit->text[length + 1] = Char(0);
}

template <typename Char>
void TypeCharacter(EditRecord<Char>* edit, int code)
{
    // The selection goes before the mask is consulted, so it is gone even if the typed character
    // is then rejected.
    if (edit->selActive)
        DeleteSelection(edit);
    if (edit->caret >= edit->maxLength)
        return;
    MaskClassification<Char> result;
    // With mask "nn-nn", text "12" and caret 2, typing "3" stores "-" at 2, moves the caret to 3
    // and tries "3" again there, giving "12-3". The loop ends at a class position or at the end of
    // the mask.
    for (;;) {
        result = ClassifyMaskCharacter(edit->mask[edit->caret], code);
        if (result.verdict != MaskVerdict::Literal)
            break;
        // Literals are placed for the user; the typed character goes on to
        // the next position.
        StoreAt(edit, edit->caret, result.stored);
        if (++edit->caret >= edit->maxLength)
            return;
    }
    // Literals placed on the way stay, and the caret stays behind them.
    if (result.verdict == MaskVerdict::Reject)
        return;

    int length = EditTextLength(edit);
    int caret = edit->caret;
    if (caret < length) {
        // With mask "nnnn", text "123" and caret 1, typing "9" moves "23" and its terminator,
        // giving "1923". With mask "nn-nn" and text "12-34", typing "9" at 0 moves only the "1"
        // over the "2", giving "91-34".
        int last = FieldEnd(edit, caret);
        if (last >= length) {
            // The field has room: the rest of the text moves right.
            MoveCharacters(edit->text + caret + 1, edit->text + caret, length - caret + 1);
        } else {
            // The field is full: its last character is pushed out.
            MoveCharacters(edit->text + caret + 1, edit->text + caret, last - caret);
        }
    }
    StoreAt(edit, caret, result.stored);
    edit->caret = caret + 1;
    edit->changed = 1;
}

// Deletes at `position`, moving only the rest of its field. Backward (when
// the position is left of the caret) or forward, literals are skipped first,
// and the caret keeps what the skipping moved it.
template <typename Char>
void DeleteAt(EditRecord<Char>* edit, int position)
{
    bool backward = position < edit->caret;
    int length = EditTextLength(edit);
    // Position and caret step together, so Backspace and DeleteForward find the caret beside the
    // character that was really deleted. Going back stops at 0 and going forward at the end of the
    // text, with nothing deleted.
    while (!IsClassPosition(edit, position)) {
        if (backward) {
            if (position == 0)
                return;
            --position;
            --edit->caret;
        } else {
            if (position >= length)
                return;
            ++position;
            ++edit->caret;
        }
    }
    if (position >= length)
        return;
    int last = FieldEnd(edit, position);
    // Text continues behind this field. Deleting position 0 of "12-34" under "nn-nn" gives "2
    // -34"; in the last filled field the text simply gets shorter, and the terminator moves along.
    if (length > last + 1) {
        // Later fields stay in place: the field ends in a blank.
        MoveCharacters(edit->text + position, edit->text + position + 1, last - position);
        edit->text[last] = Char(' ');
    } else {
        MoveCharacters(edit->text + position, edit->text + position + 1, length - position);
    }
    edit->changed = 1;
}

template <typename Char>
void Backspace(EditRecord<Char>* edit)
{
    if (edit->selActive) {
        DeleteSelection(edit);
        return;
    }
    if (edit->caret > 0) {
        DeleteAt(edit, edit->caret - 1);
        // This step comes on top of those DeleteAt took over literals. From "12-" with caret 3,
        // DeleteAt blanks position 1 and leaves the caret at 2, and it ends at 1.
        --edit->caret;
    }
}

template <typename Char>
bool DeleteForward(EditRecord<Char>* edit, bool shiftDown, Char* cutText)
{
    if (!edit->selActive) {
        DeleteAt(edit, edit->caret);
        return false;
    }
    bool cut = shiftDown && cutText;
    // The text must be built first, since DeleteSelection removes the characters and resets
    // selStart.
    if (cut)
        BuildSelectionText(edit, cutText);
    DeleteSelection(edit);
    return cut;
}

template <typename Char>
void Paste(EditRecord<Char>* edit, const Char* pasteText)
{
    if (edit->selActive)
        DeleteSelection(edit);
    if (!pasteText)
        return;
    // The paste text is copied first: it may be the edit's own text.
    Char paste[MaxPasteText + 1];
    int count = BoundedLength(pasteText, MaxPasteText);
    // The cap counts characters tried, not stored: with a mask of five, only the first five are
    // looked at, including those the mask rejects.
    if (count > edit->maxLength)
        count = edit->maxLength;
    MoveCharacters(paste, pasteText, count);
    for (int i = 0; i < count; ++i)
        ApplyCharacter(edit, Characters<Char>::Code(paste[i]));
}

}  // namespace

template <typename Char>
int EditTextLength(const EditRecord<Char>* edit)
{
    return BoundedLength(edit->text, MaxEditText);
}

template <typename Char>
bool IsMaskClassLetter(Char maskCharacter)
{
    // These letters must match the cases of ClassifyMaskCharacter. Deleting relies on this list
    // and typing on the other, so a letter in only one would be a class for one and a literal for
    // the other.
    switch (maskCharacter) {
    case 'A': case 'a': case 'B': case 'b': case 'L': case 'l': case 'N': case 'n': return true;
    }
    return false;
}

template <typename Char>
MaskClassification<Char> ClassifyMaskCharacter(Char maskCharacter, int code)
{
    using Is = Characters<Char>;
    int c = Is::Classified(code);
    bool accepted;
    bool upper = false;
    // An upper-case mask letter falls into the test of its lower-case partner and differs only in
    // the stored result: "x" is stored as "X" under "B" and as "x" under "b". A literal returns at
    // once, whatever the code.
    switch (maskCharacter) {
    case 'A': upper = true; [[fallthrough]];
    case 'a': accepted = Is::Printable(c); break;
    case 'B': upper = true; [[fallthrough]];
    case 'b': accepted = Is::LetterOrDigit(c); break;
    case 'L': upper = true; [[fallthrough]];
    case 'l': accepted = Is::Letter(c); break;
    case 'N': accepted = Is::Digit(c) || c == '.'; break;
    case 'n': accepted = Is::Digit(c); break;
    default: return {MaskVerdict::Literal, maskCharacter};
    }
    if (!accepted)
        return {MaskVerdict::Reject, Char(0)};
    return {MaskVerdict::Store, Char(upper ? Is::Upper(c) : c)};
}

template <typename Char>
bool IsTypableCode(int code)
{
    return Characters<Char>::Typable(code);
}

template <typename Char>
bool ApplyCharacter(EditRecord<Char>* edit, int code, bool shiftDown, EditString<const Char> pasteText,
                    EditString<Char> cutText)
{
    switch (code) {
    case PasteCode: Paste(edit, pasteText); return false;
    case DeleteCode: return DeleteForward(edit, shiftDown, cutText);
    case BackspaceCode: Backspace(edit); return false;
    }
    // Other codes leave the text, caret and selection untouched.
    if (IsTypableCode<Char>(code))
        TypeCharacter(edit, code);
    return false;
}

template <typename Char>
void DeleteSelection(EditRecord<Char>* edit)
{
    int start = edit->selStart < 0 ? 0 : edit->selStart;
    // Going from the right keeps the positions still to come valid. Selecting 1 to 3 in "1234"
    // under "nnnn" gives "124", then "14"; from the left, the second step would hit the "4"
    // instead of the "3".
    for (int i = edit->selEnd - 1; i >= start; --i)
        DeleteAt(edit, i);
    edit->selActive = 0;
    // Set after the loop, because DeleteAt moves the caret when it skips literals.
    edit->caret = start;
    edit->selStart = -1;
    int length = EditTextLength(edit);
    if (edit->caret > length)
        edit->caret = length;
}

template <typename Char>
void BuildSelectionText(const EditRecord<Char>* edit, EditString<Char> out)
{
    int length = EditTextLength(edit);
    int promptLength = BoundedLength(edit->prompt, MaxEditText);
    int start = edit->selStart < 0 ? 0 : edit->selStart;
    // selEnd is exclusive and may lie past the text. The cap leaves at most MaxEditText characters
    // plus the terminator.
    int end = edit->selEnd > MaxEditText ? MaxEditText : edit->selEnd;
    int count = 0;
    for (int i = start; i < end; ++i) {
        Char c = i < length ? edit->text[i] : Char(' ');
        // With prompt "__-__" and text "1 -34", selecting 0 to 3 gives "1_-". Positions behind the
        // end of the text count as blank too.
        if (Characters<Char>::Blank(c))
            c = edit->hasPrompt && i < promptLength ? edit->prompt[i] : Char(' ');
        out[count++] = c;
    }
    out[count] = Char(0);
}

template <typename Char>
void RebuildText(EditRecord<Char>* edit)
{
    Char old[EditTextSize];
    MoveCharacters(old, edit->text, EditTextSize);
    old[MaxEditText] = Char(0);
    // The replay has to start from an empty text without a selection, or the first character typed
    // would delete the old selection. The copy is needed because the replay overwrites the text it
    // reads from.
    edit->text[0] = Char(0);
    edit->selActive = 0;
    edit->selStart = -1;
    edit->caret = 0;
    // Characters the new mask rejects drop out: "a1b" under "LL" becomes "AB".
    for (const Char* c = old; *c; ++c)
        ApplyCharacter(edit, Characters<Char>::Code(*c));
    int length = EditTextLength(edit);
    if (edit->caret > length)
        edit->caret = edit->paintedCaret = length;
}

// The two forms of the engine.
#define MASK_ENGINE(Char)                                                                             \
    template int EditTextLength(const EditRecord<Char>*);                                             \
    template bool IsMaskClassLetter(Char);                                                            \
    template MaskClassification<Char> ClassifyMaskCharacter(Char, int);                               \
    template bool IsTypableCode<Char>(int);                                                           \
    template bool ApplyCharacter(EditRecord<Char>*, int, bool, EditString<const Char>, EditString<Char>); \
    template void DeleteSelection(EditRecord<Char>*);                                                 \
    template void BuildSelectionText(const EditRecord<Char>*, EditString<Char>);                      \
    template void RebuildText(EditRecord<Char>*)
// The templates are defined in this source file, so other sources can link only to the forms
// instantiated here. A further character type needs a line here and its own Characters
// specialization.
MASK_ENGINE(char);
MASK_ENGINE(char32_t);
#undef MASK_ENGINE
