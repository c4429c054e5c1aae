// Pictures of windows, written as (and read from) PNG files through the Windows Imaging Component.
// Shared by the demo and the tests.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// 32-bit pixels, top row first, 0x00RRGGBB (blue in the lowest byte).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// The client area of a window as it shows on the screen, child windows included.
Picture CaptureClientArea(HWND window);

// Writes the picture as a 24-bit PNG file; false (and no file left behind) on failure.
bool WritePng(const Picture& picture, const std::string& path);

// Reads a PNG file (any format the imaging component decodes); an empty
// picture when the file cannot be read.
Picture ReadPng(const std::string& path);

// Captures the window's client area and writes it to the file.
bool WriteWindowPng(HWND window, const std::string& path);
