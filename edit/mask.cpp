// The mask engine: typing, deleting, pasting and rebuilding the edit's text.
#include "mask.h"

#include <cctype>
#include <cstring>

namespace {

// Positions at or beyond the end of the mask count as literals.
bool IsClassPosition(const EditState* edit, int position)
{
    return position >= 0 && position < edit->maxLength && IsMaskClassLetter(edit->mask[position]);
}

// The last position of the run of equal mask characters that holds `position`.
int FieldEnd(const EditState* edit, int position)
{
    int end = position;
    while (end + 1 < edit->maxLength && edit->mask[end + 1] == edit->mask[position])
        ++end;
    return end;
}

void StoreAt(EditState* edit, int position, char character)
{
    int length = EditTextLength(edit);
    edit->text[position] = character;
    if (position == length)
        edit->text[length + 1] = '\0';
}

void TypeCharacter(EditState* edit, int code)
{
    if (edit->selActive)
        DeleteSelection(edit);
    if (edit->caret >= edit->maxLength)
        return;
    MaskClassification result;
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
    if (result.verdict == MaskVerdict::Reject)
        return;

    int length = EditTextLength(edit);
    int caret = edit->caret;
    if (caret < length) {
        int last = FieldEnd(edit, caret);
        if (last >= length) {
            // The field has room: the rest of the text moves right.
            memmove(edit->text + caret + 1, edit->text + caret, size_t(length - caret + 1));
        } else {
            // The field is full: its last character is pushed out.
            memmove(edit->text + caret + 1, edit->text + caret, size_t(last - caret));
        }
    }
    StoreAt(edit, caret, result.stored);
    edit->caret = caret + 1;
    edit->changed = 1;
}

// Deletes at `position`, moving only the rest of its field. Backward (when
// the position is left of the caret) or forward, literals are skipped first,
// and the caret keeps what the skipping moved it.
void DeleteAt(EditState* edit, int position)
{
    bool backward = position < edit->caret;
    int length = EditTextLength(edit);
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
    if (length > last + 1) {
        // Later fields stay in place: the field ends in a blank.
        memmove(edit->text + position, edit->text + position + 1, size_t(last - position));
        edit->text[last] = ' ';
    } else {
        memmove(edit->text + position, edit->text + position + 1, size_t(length - position));
    }
    edit->changed = 1;
}

void Backspace(EditState* edit)
{
    if (edit->selActive) {
        DeleteSelection(edit);
        return;
    }
    if (edit->caret > 0) {
        DeleteAt(edit, edit->caret - 1);
        --edit->caret;
    }
}

bool DeleteForward(EditState* edit, bool shiftDown, char* cutText)
{
    if (!edit->selActive) {
        DeleteAt(edit, edit->caret);
        return false;
    }
    bool cut = shiftDown && cutText;
    if (cut)
        BuildSelectionText(edit, cutText);
    DeleteSelection(edit);
    return cut;
}

void Paste(EditState* edit, const char* pasteText)
{
    if (edit->selActive)
        DeleteSelection(edit);
    if (!pasteText)
        return;
    // The paste text is copied first: it may be the edit's own text.
    char paste[MaxPasteText + 1];
    size_t count = strnlen(pasteText, MaxPasteText);
    if (count > size_t(edit->maxLength))
        count = size_t(edit->maxLength);
    memcpy(paste, pasteText, count);
    for (size_t i = 0; i < count; ++i)
        ApplyCharacter(edit, static_cast<unsigned char>(paste[i]));
}

bool IsPrintable(int code)
{
    return code >= 0 && code <= 255 && isprint(code);
}

}  // namespace

int EditTextLength(const EditState* edit)
{
    return int(strnlen(edit->text, MaxEditText));
}

bool IsMaskClassLetter(char maskCharacter)
{
    return maskCharacter != '\0' && strchr("AaBbLlNn", maskCharacter) != nullptr;
}

MaskClassification ClassifyMaskCharacter(char maskCharacter, int code)
{
    // The character-class tests see codes 0 to 255 only.
    int c = code & 0xFF;
    bool accepted;
    bool upper = false;
    switch (maskCharacter) {
    case 'A': upper = true; [[fallthrough]];
    case 'a': accepted = isprint(c) != 0; break;
    case 'B': upper = true; [[fallthrough]];
    case 'b': accepted = isalnum(c) != 0; break;
    case 'L': upper = true; [[fallthrough]];
    case 'l': accepted = isalpha(c) != 0; break;
    case 'N': accepted = isdigit(c) != 0 || c == '.'; break;
    case 'n': accepted = isdigit(c) != 0; break;
    default: return {MaskVerdict::Literal, maskCharacter};
    }
    if (!accepted)
        return {MaskVerdict::Reject, '\0'};
    return {MaskVerdict::Store, char(upper ? toupper(c) : c)};
}

bool ApplyCharacter(EditState* edit, int code, bool shiftDown, const char* pasteText, char* cutText)
{
    switch (code) {
    case PasteCode: Paste(edit, pasteText); return false;
    case DeleteCode: return DeleteForward(edit, shiftDown, cutText);
    case BackspaceCode: Backspace(edit); return false;
    }
    if (IsPrintable(code))
        TypeCharacter(edit, code);
    return false;
}

void DeleteSelection(EditState* edit)
{
    int start = edit->selStart < 0 ? 0 : edit->selStart;
    for (int i = edit->selEnd - 1; i >= start; --i)
        DeleteAt(edit, i);
    edit->selActive = 0;
    edit->caret = start;
    edit->selStart = -1;
    int length = EditTextLength(edit);
    if (edit->caret > length)
        edit->caret = length;
}

void BuildSelectionText(const EditState* edit, char* out)
{
    int length = EditTextLength(edit);
    int promptLength = int(strnlen(edit->prompt, MaxEditText));
    int start = edit->selStart < 0 ? 0 : edit->selStart;
    int end = edit->selEnd > MaxEditText ? MaxEditText : edit->selEnd;
    int count = 0;
    for (int i = start; i < end; ++i) {
        char c = i < length ? edit->text[i] : ' ';
        if (c == ' ' || static_cast<unsigned char>(c) == 255)
            c = edit->hasPrompt && i < promptLength ? edit->prompt[i] : ' ';
        out[count++] = c;
    }
    out[count] = '\0';
}

void RebuildText(EditState* edit)
{
    char old[EditTextSize];
    memcpy(old, edit->text, sizeof old);
    old[MaxEditText] = '\0';
    edit->text[0] = '\0';
    edit->selActive = 0;
    edit->selStart = -1;
    edit->caret = 0;
    for (const char* c = old; *c; ++c)
        ApplyCharacter(edit, static_cast<unsigned char>(*c));
    int length = EditTextLength(edit);
    if (edit->caret > length)
        edit->caret = edit->paintedCaret = length;
}
