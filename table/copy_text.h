// The text of copied cells: tab-separated cells, CR LF between rows, within a
// byte limit. No window system here, so the native tests build it too.
//
// One implementation serves both forms of text: bytes in the ANSI code page
// (char) for an ANSI table, UTF-16 code units (char16_t, WCHAR to the window
// side) for a Unicode table. The limit is in bytes either way, as the
// clipboard's block takes them.
#pragma once

#include <cstddef>
#include <string>

template <typename Char>
class CopiedText {
public:
    // capacity: the most bytes the text may take with its terminating zero.
    explicit CopiedText(size_t capacity) : limit_(capacity / sizeof(Char) - 1) {}

    // Starts the next row: CR LF before every row but the first.
    bool StartRow();

    // Appends one cell of the current row, a tab before all but its first.
    // A text holding a tab, CR or LF, or starting with a double quote, goes
    // in double quotes with its own double quotes doubled, as spreadsheets
    // read pasted text. False, appending nothing, when the text would pass
    // the limit.
    bool AddCell(const Char* text, size_t length);

    // The characters still free; a cell text longer than this cannot fit.
    size_t room() const { return limit_ - text_.size(); }
    const std::basic_string<Char>& text() const { return text_; }

private:
    bool Append(const Char* characters, size_t count);
    bool Append(char ascii);

    std::basic_string<Char> text_;
    size_t limit_;  // characters, the zero not counted
    bool firstRow_ = true;
    bool firstCell_ = true;
};

// Whether a cell text must be quoted to come back as one cell.
template <typename Char>
bool NeedsQuotes(const Char* text, size_t length);
