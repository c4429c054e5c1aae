// Writing the formatters' texts in either character width.
#pragma once

// Copies a zero-terminated text to out, one code unit for each, and moves out
// past it. From a char text into a wide one this widens ASCII, which is all
// the formatters write of their own; a caller's text comes in its own width.
template <typename Char, typename From>
void AppendText(Char*& out, const From* text)
{
    for (; *text; ++text)
        *out++ = Char(*text);
}
