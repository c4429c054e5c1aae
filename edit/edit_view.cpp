// Painting, caret placement and hit testing of the edit control.
#include "edit_view.h"
#include "edit_form.h"
#include "mask.h"

#include <cstring>

namespace {

// A window DC with the edit's font selected (only a font that is set).
class EditDC {
public:
    // The old font is remembered only when a font was set; otherwise the DC keeps its default font
    // and the destructor has nothing to put back.
    template <typename Char>
    explicit EditDC(EditRecord<Char>* edit) : window_(edit->window), dc_(GetDC(window_))
    {
        if (edit->font)
            old_ = SelectObject(dc_, edit->font);
    }
    ~EditDC()
    {
        // The edit's font must leave the DC before the DC is released, so the record's font handle
        // is not left selected in it.
        if (old_)
            SelectObject(dc_, old_);
        ReleaseDC(window_, dc_);
    }
    // A copy would release the same DC twice.
    EditDC(const EditDC&) = delete;
    EditDC& operator=(const EditDC&) = delete;
    operator HDC() const { return dc_; }

private:
    // Declared before dc_, since members are initialised in this order and GetDC reads window_.
    HWND window_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

template <typename Char>
int PrefixWidth(HDC dc, const Char* text, int count)
{
    return count <= 0 ? 0 : EditForm<Char>::Width(dc, text, count);
}

// How a position is drawn: the selection's colours, the prompt's gray.
struct Look {
    bool selected, prompt;
    bool operator==(const Look&) const = default;
};

}  // namespace

template <typename Char>
void MeasureEditFont(EditRecord<Char>* edit)
{
    EditDC dc(edit);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    edit->avgCharWidth = metrics.tmAveCharWidth;
    edit->fontHeight = metrics.tmHeight;
}

template <typename Char>
int TextPrefixX(EditRecord<Char>* edit, int count)
{
    EditDC dc(edit);
    return edit->leftMargin + PrefixWidth(dc, edit->text, count);
}

template <typename Char>
void PlaceEditCaret(EditRecord<Char>* edit)
{
    // Client coordinates; the caret sits one pixel below the top edge.
    SetCaretPos(TextPrefixX(edit, edit->caret), 1);
}

template <typename Char>
int EditHitTest(EditRecord<Char>* edit, int x)
{
    if (edit->avgCharWidth == 0) {
        // No usable font metrics: there is no sensible position to find.
        MessageBoxA(nullptr, "equal 0000", "Msg", MB_OK);
        return 0;
    }
    int length = EditTextLength(edit);
    // A first guess that ignores the margin and real widths; the walks below correct it. With
    // margin 2, average 8 and characters all 8 wide, x = 21 gives k = 2 at 18, then the rightward
    // walk stops at 3 (26), and 26 - 4 > 21 steps back to 2.
    int k = x / edit->avgCharWidth;
    if (k > length)
        k = length;
    if (k < 0)
        k = 0;
    int half = edit->avgCharWidth / 2;
    EditDC dc(edit);
    auto w = [&](int count) { return edit->leftMargin + PrefixWidth(dc, edit->text, count); };

    // The guess lies right of x: walk left to the last position not beyond x, then take the next
    // one if x is more than half an average width past it.
    if (w(k) > x) {
        while (k >= 0 && w(k) > x)
            --k;
        // x lies inside the left margin.
        if (k < 0)
            return 0;
        return w(k) + half < x ? k + 1 : k;
    }
    if (w(k) < x) {
        // The bound is tested first, so no prefix longer than the text is measured.
        while (k <= length && w(k) < x)
            ++k;
        if (k > length)
            return length;
        return w(k) - half > x ? k - 1 : k;
    }
    return k;
}

template <typename Char>
void PaintEdit(EditRecord<Char>* edit)
{
    using Form = EditForm<Char>;
    HWND window = edit->window;
    // Painting goes through GetDC, which does not clear the update region as BeginPaint would;
    // left invalid, the window would keep receiving WM_PAINT.
    ValidateRect(window, nullptr);
    HideCaret(window);
    EditDC dc(edit);
    SetTextColor(dc, edit->textColor);
    SetBkColor(dc, edit->backColor);
    RECT client;
    GetClientRect(window, &client);

    // Drawing zero characters just fills the rectangle with the background colour.
    RECT strip = {0, 0, edit->leftMargin, client.bottom};
    Form::Draw(dc, 0, 0, strip, edit->text, 0);

    // Centres the line: a client height of 20 and a font height of 16 give 20 - 18 = 2.
    int top = client.bottom - (client.bottom + edit->fontHeight) / 2;
    int length = EditTextLength(edit);
    int promptLength = 0;
    if (edit->hasPrompt)
        while (promptLength < MaxEditText && edit->prompt[promptLength])
            ++promptLength;
    int count = length > promptLength ? length : promptLength;
    // What each position shows: its character, or the prompt's in a blank.
    Char shown[EditTextSize];
    Look looks[EditTextSize];
    for (int i = 0; i < count; ++i) {
        // Positions past the text exist only where the prompt is longer, so this zero is always
        // replaced by a prompt character below.
        Char d = i < length ? edit->text[i] : Char(0);
        Look look = {edit->selActive && edit->selStart <= i && i < edit->selEnd, false};
        if (edit->hasPrompt && (d == ' ' || i >= length) && i < promptLength) {
            d = edit->prompt[i];
            look.prompt = true;
        }
        shown[i] = d;
        looks[i] = look;
    }
    int left = edit->leftMargin;
    for (int i = 0; i < count;) {
        Look look = looks[i];
        int end = i + 1;
        // Without drawsRuns the loop never runs and each character is a run of its own.
        while (Form::drawsRuns && end < count && looks[end] == look)
            ++end;
        if (look.selected) {
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        // Set after the selection's colours, so a selected prompt character is gray on the
        // highlight.
        if (look.prompt)
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // Measured from the first character, so each cell begins exactly where the previous one
        // ended.
        int right = edit->leftMargin + PrefixWidth(dc, shown, end);
        RECT cell = {left, 0, right, client.bottom};
        Form::Draw(dc, left, top, cell, &shown[i], end - i);
        left = right;
        // The next run and the final fill rely on the normal colours being back.
        if (look.selected || look.prompt) {
            SetTextColor(dc, edit->textColor);
            SetBkColor(dc, edit->backColor);
        }
        i = end;
    }
    RECT rest = {left, 0, client.right, client.bottom};
    if (rest.left < rest.right)
        Form::Draw(dc, 0, 0, rest, edit->text, 0);

    // The caret is shared by the thread's windows, so an edit without the focus must not move it.
    if (GetFocus() == window)
        PlaceEditCaret(edit);
    ShowCaret(window);
    edit->paintedCaret = edit->caret;
}

// The two forms of the edit.
#define EDIT_VIEW(Char)                                 \
    template void MeasureEditFont(EditRecord<Char>*);   \
    template int TextPrefixX(EditRecord<Char>*, int);   \
    template void PlaceEditCaret(EditRecord<Char>*);    \
    template int EditHitTest(EditRecord<Char>*, int);   \
    template void PaintEdit(EditRecord<Char>*)
// The templates are defined in this source file, so other files can link only to the forms
// instantiated here.
EDIT_VIEW(char);
EDIT_VIEW(char32_t);
#undef EDIT_VIEW
