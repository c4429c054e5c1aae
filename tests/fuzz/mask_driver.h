// The mask engine driven the way the edit control drives it: a mask, a prompt
// and a text, then a sequence of keys, characters, pastes, mouse selections,
// paints, focus changes and replacements of the mask, the text or the prompt.
// One driver for both forms of the engine; the form's alphabet says how its
// characters are read from the input and what each class position may hold.
//
// Input: mask (empty: the default), prompt and text, each ended by a zero
// character, then operations (one byte each, some followed by their
// arguments).
//
// After every operation: the caret lies within the text, the text is never
// longer than the mask, each position holds what its mask character allows,
// and the engine wrote nothing into the mask or the prompt. Single keystrokes
// without a selection are also checked against the field rules: only the
// field concerned changes, and `changed` tells whether anything but literals
// changed. Every buffer the engine reads or writes besides the record is a
// heap block of exactly its size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "edit/mask.h"
#include "fuzz_input.h"

template <typename Char>
bool IsClass(Char m)
{
    return m == 'A' || m == 'a' || m == 'B' || m == 'b' || m == 'L' || m == 'l' || m == 'N' || m == 'n';
}

template <typename Char>
int Length(const Char* text)
{
    return int(std::char_traits<Char>::length(text));
}

template <typename Char>
int FieldLast(const EditRecord<Char>& edit, int position)
{
    int last = position;
    while (last + 1 < edit.maxLength && edit.mask[last + 1] == edit.mask[position])
        ++last;
    return last;
}

// Alphabet: the form's character type Char and
//   static std::basic_string<Char> String(FuzzInput&)   up to a zero character;
//   static Char Character(FuzzInput&)                    any one character;
//   static bool Allowed(Char mask, Char c)               what a class position may hold;
//   static Char Stored(Char mask, int code)              what typing the code there stores;
//   static bool Typable(int code)                        which codes are typed.
template <typename Alphabet>
class Driver {
    using Char = typename Alphabet::Char;
    using String = std::basic_string<Char>;

    struct Snapshot {
        String text;
        int caret;
    };

public:
    Driver()
    {
        // The record as the control creates it: zero-filled, the default mask.
        edit_ = std::make_unique<EditRecord<Char>>();
        std::memset(static_cast<void*>(edit_.get()), 0, sizeof *edit_);
        std::fill_n(edit_->mask, 10, Char('a'));
        edit_->maxLength = 10;
        Remember();
    }

    void Run(FuzzInput& in)
    {
        // An empty mask here keeps the default one; an operation can still set it.
        if (String mask = Alphabet::String(in); !mask.empty())
            SetMask(mask);
        SetPrompt(Alphabet::String(in));
        SetText(Alphabet::String(in));
        for (int steps = 0; !in.Empty() && steps < 4096; ++steps) {
            Step(in);
            Check();
        }
    }

private:
    std::unique_ptr<EditRecord<Char>> edit_;
    String mask_, prompt_;
    bool dragging_ = false;

    int Length() const { return ::Length(edit_->text); }

    void Remember()
    {
        mask_.assign(edit_->mask, EditTextSize);
        prompt_.assign(edit_->prompt, EditTextSize);
    }

    // A string argument: a length of up to 320 and that many characters,
    // which may hold zeros (the string then ends early, as the caller's would).
    String Argument(FuzzInput& in)
    {
        int length = (in.Byte() | (in.Byte() << 8)) % 321;
        String value;
        for (int i = 0; i < length && !in.Empty(); ++i)
            value.push_back(Alphabet::Character(in));
        return value;
    }

    // The control's own storing of a mask or a prompt: at most 256 characters.
    static bool Store(Char* field, const String& value)
    {
        auto copy = ExactString(value);
        int length = ::Length(copy.get());
        if (length > MaxEditText)
            return false;
        std::copy_n(copy.get(), length + 1, field);
        return true;
    }

    void SetMask(const String& mask)
    {
        if (!Store(edit_->mask, mask))
            return;
        edit_->maxLength = ::Length(edit_->mask);
        Remember();
        RebuildText(edit_.get());
        edit_->caret = std::min(edit_->caret, Length());
    }

    void SetPrompt(const String& prompt)
    {
        if (!Store(edit_->prompt, prompt))
            return;
        edit_->hasPrompt = edit_->prompt[0] != '\0';
        Remember();
    }

    void SetText(const String& text)
    {
        auto copy = ExactString(text);
        int length = std::min(::Length(copy.get()), edit_->maxLength);
        std::copy_n(copy.get(), length, edit_->text);
        edit_->text[length] = Char(0);
        edit_->caret = 0;
        RebuildText(edit_.get());
    }

    void UpdateSelection(bool extend)
    {
        if (!extend) {
            edit_->selStart = -1;
            edit_->selActive = 0;
            return;
        }
        if (edit_->selStart == -1) {
            edit_->selActive = 1;
            edit_->selAnchor = edit_->selStart = edit_->paintedCaret;
        }
        edit_->selStart = std::min(edit_->selAnchor, edit_->caret);
        edit_->selEnd = std::max(edit_->selAnchor, edit_->caret);
    }

    void MoveCaret(int position, bool shift)
    {
        if (position == edit_->caret)
            return;
        edit_->caret = position;
        UpdateSelection(shift);
    }

    void Key(FuzzInput& in)
    {
        std::uint8_t key = in.Byte();
        bool shift = key & 4;
        int length = Length();
        switch (key & 3) {
        case 0: MoveCaret(length, shift); break;
        case 1: MoveCaret(0, shift); break;
        case 2: MoveCaret(edit_->caret > 0 ? edit_->caret - 1 : 0, shift); break;
        case 3: MoveCaret(edit_->caret < length ? edit_->caret + 1 : length, shift); break;
        }
    }

    // A hit test answers a position from 0 to the text length.
    int HitPosition(FuzzInput& in) { return std::min(int(in.Byte()), Length()); }

    void Character(int code, bool shift = false, const Char* paste = nullptr)
    {
        bool single = !edit_->selActive && (code == BackspaceCode || code == DeleteCode || Alphabet::Typable(code));
        Snapshot before{edit_->text, edit_->caret};
        edit_->changed = 0;
        auto cut = ExactBlock<Char>(EditTextSize);
        bool cutMade = ApplyCharacter(edit_.get(), code, shift, paste, cut.get());
        if (cutMade)
            FUZZ_CHECK(::Length(cut.get()) <= MaxEditText);
        if (single && code == BackspaceCode)
            CheckDeletion(before);
        else if (single && code == DeleteCode)
            CheckDeletion(before);
        else if (single)
            CheckTyping(before, code);
    }

    void Paste(FuzzInput& in)
    {
        String text = Argument(in);
        auto block = ExactString(text);
        Character(PasteCode, false, in.Byte() & 1 ? block.get() : nullptr);
    }

    void Copy()
    {
        if (!edit_->selActive)
            return;
        auto out = ExactBlock<Char>(EditTextSize);
        BuildSelectionText(edit_.get(), out.get());
        int length = ::Length(out.get());
        FUZZ_CHECK(length <= MaxEditText);
        int start = std::max(edit_->selStart, 0), end = std::min(edit_->selEnd, MaxEditText);
        FUZZ_CHECK(length == std::max(end - start, 0));
    }

    void Step(FuzzInput& in)
    {
        std::uint8_t op = in.Byte();
        switch (op % 16) {
        case 0: Character(int(Alphabet::Character(in))); break;
        case 1: Character(BackspaceCode); break;
        case 2: Character(DeleteCode, in.Byte() & 1); break;
        case 3: Paste(in); break;
        case 4: Key(in); break;
        case 5: edit_->paintedCaret = edit_->caret; break;
        case 6:  // press: an empty selection at the pressed position
            edit_->caret = HitPosition(in);
            dragging_ = true;
            edit_->selAnchor = edit_->selStart = edit_->selEnd = edit_->caret;
            edit_->selActive = 1;
            break;
        case 7:
            if (dragging_) {
                int before = edit_->caret;
                edit_->caret = HitPosition(in);
                if (edit_->caret != before)
                    UpdateSelection(true);
            }
            break;
        case 8:
            dragging_ = false;
            if (edit_->selStart == edit_->selEnd) {
                edit_->selActive = 0;
                edit_->selStart = -1;
            }
            break;
        case 9:  // focus gained, selecting all when the style asks for it
            edit_->selStart = -1;
            edit_->selActive = 0;
            if ((in.Byte() & 1) && Length() > 0) {
                edit_->caret = edit_->selEnd = Length();
                edit_->selStart = edit_->selAnchor = 0;
                edit_->selActive = 1;
                edit_->paintedCaret = edit_->caret;
            }
            break;
        case 10:
            if (edit_->selActive) {
                edit_->selActive = 0;
                edit_->selStart = -1;
                edit_->paintedCaret = edit_->caret;
            }
            break;
        case 11: SetMask(Argument(in)); break;
        case 12: SetText(Argument(in)); break;
        case 13: SetPrompt(Argument(in)); break;
        case 14: Copy(); break;
        case 15: {
            // Any WM_CHAR code a sender may use, the internal ones included.
            int code = in.Raw<std::int32_t>();
            Character(code, code & 1, String().c_str());
            break;
        }
        }
    }

    void Check() const
    {
        int length = Length();
        FUZZ_CHECK(length <= MaxEditText);
        FUZZ_CHECK(length <= edit_->maxLength);
        FUZZ_CHECK(edit_->caret >= 0 && edit_->caret <= length);
        FUZZ_CHECK(std::equal(edit_->mask, edit_->mask + EditTextSize, mask_.begin()));
        FUZZ_CHECK(std::equal(edit_->prompt, edit_->prompt + EditTextSize, prompt_.begin()));
        FUZZ_CHECK(edit_->maxLength == ::Length(edit_->mask));
        for (int i = 0; i < length; ++i) {
            Char m = edit_->mask[i];
            Char c = edit_->text[i];
            if (IsClass(m))
                FUZZ_CHECK(c == ' ' || Alphabet::Allowed(m, c));
            else
                FUZZ_CHECK(edit_->text[i] == m);
        }
    }

    // One printable character typed without a selection.
    void CheckTyping(const Snapshot& before, int code) const
    {
        const String old = before.text;
        const String now = edit_->text;
        int oldLength = int(old.size());
        if (!edit_->changed) {
            // Only literals were placed.
            FUZZ_CHECK(now.compare(0, old.size(), old) == 0);
            return;
        }
        int p = edit_->caret - 1;
        FUZZ_CHECK(p >= before.caret);
        FUZZ_CHECK(IsClass(edit_->mask[p]));
        FUZZ_CHECK(now[p] == Alphabet::Stored(edit_->mask[p], code));
        int q = FieldLast(*edit_, p);
        for (int i = 0; i < std::min(p, oldLength); ++i)
            FUZZ_CHECK(now[i] == old[i]);
        for (int i = p + 1; i <= std::min(q, oldLength); ++i)
            FUZZ_CHECK(now[i] == old[i - 1]);
        for (int i = q + 1; i < oldLength; ++i)
            FUZZ_CHECK(now[i] == old[i]);
        int expected = p >= oldLength ? p + 1 : q >= oldLength ? oldLength + 1 : oldLength;
        FUZZ_CHECK(int(now.size()) == expected);
    }

    // Backspace or Delete without a selection: the caret ends on the
    // position deleted at.
    void CheckDeletion(const Snapshot& before) const
    {
        const String old = before.text;
        const String now = edit_->text;
        int oldLength = int(old.size());
        if (!edit_->changed) {
            FUZZ_CHECK(now == old);
            return;
        }
        int p = edit_->caret;
        FUZZ_CHECK(p < oldLength && IsClass(edit_->mask[p]));
        int q = FieldLast(*edit_, p);
        for (int i = 0; i < p; ++i)
            FUZZ_CHECK(now[i] == old[i]);
        if (oldLength > q + 1) {
            FUZZ_CHECK(int(now.size()) == oldLength);
            for (int i = p; i < q; ++i)
                FUZZ_CHECK(now[i] == old[i + 1]);
            FUZZ_CHECK(now[q] == ' ');
            for (int i = q + 1; i < oldLength; ++i)
                FUZZ_CHECK(now[i] == old[i]);
        } else {
            FUZZ_CHECK(int(now.size()) == oldLength - 1);
            for (int i = p; i < oldLength - 1; ++i)
                FUZZ_CHECK(now[i] == old[i + 1]);
        }
    }
};

// The fuzzer's entry for one alphabet.
template <typename Alphabet>
int RunMaskDriver(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    Driver<Alphabet> driver;
    driver.Run(in);
    return 0;
}
