/*
 * Takes one capture of a window's client area and answers colour questions from that copy, so
 * later repaints do not change the results.
 */
#include "pixels.h"

#include "png_writer.h"

Pixels::Pixels(HWND window)
{
    Picture picture = CaptureClientArea(window);
    width_ = picture.width;
    height_ = picture.height;
    bits_ = std::move(picture.pixels);
}

COLORREF Pixels::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    DWORD rgb = bits_[size_t(y) * width_ + x];
    // Stored pixels have red on top, COLORREF has it lowest: 0x00112233 becomes 0x00332211.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int Pixels::CountColor(const RECT& area, COLORREF color) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += at(x, y) == color;
    return count;
}

bool Pixels::operator==(const Pixels& other) const
{
    return width_ == other.width_ && height_ == other.height_ && bits_ == other.bits_;
}
