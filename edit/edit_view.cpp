// Painting, caret placement and hit testing of the edit control.
#include "edit_view.h"
#include "mask.h"

#include <cstring>

namespace {

// A window DC with the edit's font selected (only a font that is set).
class EditDC {
public:
    explicit EditDC(EditState* edit) : window_(edit->window), dc_(GetDC(window_))
    {
        if (edit->font)
            old_ = SelectObject(dc_, edit->font);
    }
    ~EditDC()
    {
        if (old_)
            SelectObject(dc_, old_);
        ReleaseDC(window_, dc_);
    }
    EditDC(const EditDC&) = delete;
    EditDC& operator=(const EditDC&) = delete;
    operator HDC() const { return dc_; }

private:
    // Must stay declared before dc_, whose initializer reads it.
    HWND window_;
    HDC dc_;
    // Stays null when no font is set, and the destructor then has nothing to put back.
    HGDIOBJ old_ = nullptr;
};

int PrefixWidth(HDC dc, const char* text, int count)
{
    if (count <= 0)
        return 0;
    // Zeroed so that a failed measurement counts as width 0.
    SIZE size = {};
    GetTextExtentPointA(dc, text, count, &size);
    return size.cx;
}

}  // namespace

void MeasureEditFont(EditState* edit)
{
    EditDC dc(edit);
    // If the metrics cannot be read, both fields become 0, and EditHitTest tests for that width
    // before dividing by it.
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    edit->avgCharWidth = metrics.tmAveCharWidth;
    edit->fontHeight = metrics.tmHeight;
}

int TextPrefixX(EditState* edit, int count)
{
    EditDC dc(edit);
    return edit->leftMargin + PrefixWidth(dc, edit->text, count);
}

void PlaceEditCaret(EditState* edit)
{
    SetCaretPos(TextPrefixX(edit, edit->caret), 1);
}

int EditHitTest(EditState* edit, int x)
{
    if (edit->avgCharWidth == 0) {
        // No usable font metrics: there is no sensible position to find.
        MessageBoxA(nullptr, "equal 0000", "Msg", MB_OK);
        return 0;
    }
    int length = EditTextLength(edit);
    // Only a first guess, since it ignores the margin and the real character widths. The loops
    // below walk from it, by measured widths, until they reach or cross x.
    int k = x / edit->avgCharWidth;
    if (k > length)
        k = length;
    if (k < 0)
        k = 0;
    int half = edit->avgCharWidth / 2;
    EditDC dc(edit);
    auto w = [&](int count) { return edit->leftMargin + PrefixWidth(dc, edit->text, count); };

    if (w(k) > x) {
        while (k >= 0 && w(k) > x)
            --k;
        if (k < 0)
            return 0;
        return w(k) + half < x ? k + 1 : k;
    }
    if (w(k) < x) {
        while (k <= length && w(k) < x)
            ++k;
        if (k > length)
            return length;
        // Half an average width decides between the two neighbours. With a margin of 2 and
        // characters 8 wide, x = 21 starts at k = 2 (edge 18) and stops at k = 3 (edge 26); 26 - 4
        // = 22 is beyond 21, so the result is 2. For x = 23 it is 3.
        return w(k) - half > x ? k - 1 : k;
    }
    return k;
}

void PaintEdit(EditState* edit)
{
    HWND window = edit->window;
    // Drawing goes through GetDC, not BeginPaint, so without this the system would keep sending
    // WM_PAINT.
    ValidateRect(window, nullptr);
    HideCaret(window);
    EditDC dc(edit);
    SetTextColor(dc, edit->textColor);
    SetBkColor(dc, edit->backColor);
    RECT client;
    GetClientRect(window, &client);

    RECT strip = {0, 0, edit->leftMargin, client.bottom};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &strip, "", 0, nullptr);

    // Centres the line: a height of 20 and a font of 16 give 20 - 18 = 2.
    int top = client.bottom - (client.bottom + edit->fontHeight) / 2;
    int length = EditTextLength(edit);
    int promptLength = edit->hasPrompt ? int(strnlen(edit->prompt, MaxEditText)) : 0;
    int count = length > promptLength ? length : promptLength;
    char shown[EditTextSize];
    int left = edit->leftMargin;
    for (int i = 0; i < count; ++i) {
        char d = i < length ? edit->text[i] : '\0';
        bool recoloured = false;
        if (edit->selActive && edit->selStart <= i && i < edit->selEnd) {
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            recoloured = true;
        }
        // Runs after the selection test, so a selected prompt character keeps the highlight
        // background but is gray.
        if (edit->hasPrompt && (d == ' ' || i >= length) && i < promptLength) {
            d = edit->prompt[i];
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            recoloured = true;
        }
        shown[i] = d;
        // Measuring the whole prefix each time makes every cell start exactly where the previous
        // one ended.
        int right = edit->leftMargin + PrefixWidth(dc, shown, i + 1);
        RECT cell = {left, 0, right, client.bottom};
        ExtTextOutA(dc, left, top, ETO_OPAQUE, &cell, &shown[i], 1, nullptr);
        left = right;
        if (recoloured) {
            SetTextColor(dc, edit->textColor);
            SetBkColor(dc, edit->backColor);
        }
    }
    RECT rest = {left, 0, client.right, client.bottom};
    if (rest.left < rest.right)
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rest, "", 0, nullptr);

    if (GetFocus() == window)
        PlaceEditCaret(edit);
    // Balances the HideCaret above, because hiding is cumulative.
    ShowCaret(window);
    edit->paintedCaret = edit->caret;
}
