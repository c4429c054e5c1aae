// Pictures of test scenes for people to look at: <build>/snapshots/<name>.png.
#pragma once

#include <windows.h>
#include <string>

// The folder beside the test executable's bin folder, created when missing.
std::string SnapshotFolder();

// Writes the window's client area, child windows included, as <name>.png in
// SnapshotFolder(); false when the picture could not be written.
bool WriteSnapshot(HWND window, const std::string& name);
