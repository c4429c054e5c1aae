// Unicode tables in the storm. Some tables are Unicode from their creation
// (TBS_UNICODE) or switched either way while they run; they and their strips
// notify through the wide record. The parent answers them through a narrow
// view of that record, so that every answer and check of the ANSI tables
// serves both: bytes 0x80 to 0xFF of the view stand for characters of many
// scripts in the wide record (Greek, Cyrillic, Arabic, Hebrew, Chinese,
// Japanese, combining marks, pairs beyond the BMP and a lone surrogate), and
// the view holds the wide text read back the same way.
#pragma once

#include "world.h"

#include <string>

// Whether the window, a table or a strip, notifies through the wide record.
bool SpeaksWide(HWND window);

// The view of the wide record for one notification, from its arrival to the
// parent's return. While one lives, g_world.wide names it.
class WideView {
public:
    WideView();
    ~WideView();
    WideView(const WideView&) = delete;
    WideView& operator=(const WideView&) = delete;
    CellRecord& record() { return view_; }
    // Writes what the parent left in the view into the wide record, as the
    // table will read it, and the view as the wide text reads back (a text
    // cut at the wide buffer's end is shorter).
    void Settle();
    // The wide text the table reads, once settled.
    const WCHAR* text() const;

private:
    CellRecord view_;
    char arrived_[sizeof(CellRecord::textBuffer)];  // the text as it arrived, to leave it alone when unchanged
    const char* arrivedText_;
    WCHAR* arrivedWide_;
    char outside_[4096];  // the wide text outside the record's buffer, read back
    WideView* outer_;
    int level_;
};

// After the parent's answer: settles the innermost wide view (no-op for an ANSI sender).
void SettleAnswer();

// The wide text of a narrow one by the view's mapping.
std::wstring Widen(const char* text);
// A wide text as the record's buffer takes it: up to 1027 units, cut before
// a pair that would not fit whole.
std::wstring CutToRecord(const std::wstring& text);

// The storm's actions on Unicode tables: TBM_SETUNICODEFORMAT either way with
// any argument, and wide in-cell edits fed by wide characters.
void UnicodeFormat(Random& random, int slot);
bool IsWideMaskEdit(HWND window);
void TypeWide(Random& random, HWND edit);
// A text message of the wide edit, in UTF-16: masks, prompts and texts set,
// and read into small buffers watched by guard units; or a character typed.
void MessageToWideEdit(Random& random, HWND edit);
void StartWideEditAt(Random& random, HWND table);
// `length` UTF-16 units of pasted text, any but the zero, and the zero when ended.
void FillWideUnits(Random& random, WCHAR* data, int length, bool ended);
