// Reading back what a window shows.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// The client area of a window as 32-bit pixels, read from the screen.
class Pixels {
public:
    explicit Pixels(HWND window);
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF at(int x, int y) const;  // CLR_INVALID outside
    // How many pixels of a rectangle have the colour.
    int CountColor(const RECT& area, COLORREF color) const;
    bool operator==(const Pixels& other) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> bits_;  // top-down rows, 0x00RRGGBB
};
