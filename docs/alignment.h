// Whether headings placed with TB_FitHeadingToTable line up with their
// table's columns and rows, read from the screen.
#pragma once

#include <windows.h>

#include <string>

// Builds a table with both headings in every frame combination the guide
// names, and the guide's own dialog template, fits the headings to the
// table and compares where the lines of each heading and of the table fall
// on the screen: matching frames line up, a frame on the table alone puts
// the headings as many pixels off as it is thick. Prints each finding.
bool CheckHeadingAlignment();

// For a window of another program: every heading strip among its children
// has the same frame as the table (id 100) on the side along the table, so
// that TB_FitHeadingToTable lines it up. Prints what does not.
bool HeadingsFramedLikeTheTable(HWND window, const std::string& name);
