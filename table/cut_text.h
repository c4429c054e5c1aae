// Cutting UTF-16 text to a buffer without splitting a character. No window
// system here, so this builds and tests natively too.
#pragma once

// How many units of text fit a buffer of room units (at least 1) with the
// terminating zero: all of them when they do, else as many as fit, one fewer
// where the cut would fall between the halves of a surrogate pair.
int UnitsThatFit(const char16_t* text, int room);
