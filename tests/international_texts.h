// Texts in the scripts a Unicode table must carry without loss: none of them
// fits the ANSI code page of the test machine.
#pragma once

#include <string>

struct ScriptText {
    const char* script;
    const wchar_t* text;
};

inline const ScriptText InternationalTexts[] = {
    {"Greek", L"Καλημέρα κόσμε"},
    {"Cyrillic", L"Привет, мир"},
    {"Arabic", L"مرحبا بالعالم"},
    {"Hebrew", L"שלום עולם"},
    {"Chinese", L"你好，世界"},
    {"Japanese", L"こんにちは、世界"},
    {"OutsideTheBmp", L"𝄞 𠀀𠀁 😀"},  // surrogate pairs: a clef, two CJK Extension B ideographs, a face
};

constexpr int InternationalCount = int(sizeof InternationalTexts / sizeof InternationalTexts[0]);

// The text of a cell in a grid of them: each row starts one script further on.
inline const wchar_t* InternationalCell(int row, int column)
{
    return InternationalTexts[(row + column) % InternationalCount].text;
}
