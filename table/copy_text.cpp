// Building the text of copied cells.
#include "copy_text.h"

bool NeedsQuotes(const char* text, size_t length)
{
    // A quote further in, as in 5" pipe, does not call for quoting by itself.
    if (length > 0 && text[0] == '"')
        return true;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '\t' || text[i] == '\r' || text[i] == '\n')
            return true;
    return false;
}

bool CopiedText::Append(const char* bytes, size_t count)
{
    // Every addition passes this check, so the size never exceeds limit_ and room() cannot wrap
    // below zero.
    if (count > room())
        return false;
    text_.append(bytes, count);
    return true;
}

bool CopiedText::StartRow()
{
    firstCell_ = true;
    if (firstRow_) {
        firstRow_ = false;
        return true;
    }
    return Append("\r\n", 2);
}

bool CopiedText::AddCell(const char* text, size_t length)
{
    size_t start = text_.size();
    bool quoted = NeedsQuotes(text, length);
    bool fits = (firstCell_ || Append("\t", 1)) && (!quoted || Append("\"", 1));
    // The three bytes a, tab, " grow to six here: two enclosing quotes and one doubled.
    for (size_t i = 0; fits && quoted && i < length; ++i)
        fits = Append(text + i, 1) && (text[i] != '"' || Append("\"", 1));
    if (fits && !quoted)
        fits = Append(text, length);
    if (fits && quoted)
        fits = Append("\"", 1);
    if (!fits) {
        // Takes back a tab, quote or part of the text already added; the row break from StartRow
        // stays.
        text_.resize(start);
        return false;
    }
    // Cleared after an empty text too, so the next cell still gets its tab.
    firstCell_ = false;
    return true;
}
