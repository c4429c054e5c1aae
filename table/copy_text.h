// The text of copied cells: tab-separated cells, CR LF between rows, within a
// byte limit. No window system here, so the native tests build it too.
#pragma once

#include <cstddef>
#include <string>

class CopiedText {
public:
    // limit: the most bytes the text may hold, its terminating zero not counted.
    explicit CopiedText(size_t limit) : limit_(limit) {}

    // Starts the next row: CR LF before every row but the first.
    bool StartRow();

    // Appends one cell of the current row, a tab before all but its first.
    // A text holding a tab, CR or LF, or starting with a double quote, goes
    // in double quotes with its own double quotes doubled, as spreadsheets
    // read pasted text. False, appending nothing, when the text would pass
    // the limit.
    bool AddCell(const char* text, size_t length);

    // The bytes still free; a cell text longer than this cannot fit.
    size_t room() const { return limit_ - text_.size(); }
    const std::string& text() const { return text_; }

private:
    bool Append(const char* bytes, size_t count);

    std::string text_;
    size_t limit_;
    bool firstRow_ = true;
    bool firstCell_ = true;
};

// Whether a cell text must be quoted to come back as one cell.
bool NeedsQuotes(const char* text, size_t length);
