// Building the text of copied cells. The characters that shape the text
// (tab, CR, LF, double quote) are ASCII, the same value in both forms, and no
// unit of a multibyte or surrogate sequence takes their values, so the rules
// run unit by unit in either form.
#include "copy_text.h"

template <typename Char>
bool NeedsQuotes(const Char* text, size_t length)
{
    if (length > 0 && text[0] == Char('"'))
        return true;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == Char('\t') || text[i] == Char('\r') || text[i] == Char('\n'))
            return true;
    return false;
}

template <typename Char>
bool CopiedText<Char>::Append(const Char* characters, size_t count)
{
    if (count > room())
        return false;
    text_.append(characters, count);
    return true;
}

template <typename Char>
bool CopiedText<Char>::Append(char ascii)
{
    const Char character = Char(ascii);
    return Append(&character, 1);
}

template <typename Char>
bool CopiedText<Char>::StartRow()
{
    firstCell_ = true;
    if (firstRow_) {
        firstRow_ = false;
        return true;
    }
    const Char lineBreak[] = {Char('\r'), Char('\n')};
    return Append(lineBreak, 2);
}

template <typename Char>
bool CopiedText<Char>::AddCell(const Char* text, size_t length)
{
    size_t start = text_.size();
    bool quoted = NeedsQuotes(text, length);
    bool fits = (firstCell_ || Append('\t')) && (!quoted || Append('"'));
    for (size_t i = 0; fits && quoted && i < length; ++i)
        fits = Append(text + i, 1) && (text[i] != Char('"') || Append('"'));
    if (fits && !quoted)
        fits = Append(text, length);
    if (fits && quoted)
        fits = Append('"');
    if (!fits) {
        text_.resize(start);
        return false;
    }
    firstCell_ = false;
    return true;
}

template class CopiedText<char>;
template class CopiedText<char16_t>;
template bool NeedsQuotes<char>(const char*, size_t);
template bool NeedsQuotes<char16_t>(const char16_t*, size_t);
