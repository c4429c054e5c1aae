/*
 * Copies a window's client area into a Picture and converts pictures to and from PNG files through
 * the Windows Imaging Component. A capture goes through a GDI bitmap. Writing packs the pixels to
 * 24 bits and encodes them, while reading has the decoder's output converted to 32 bits. Failures
 * travel as an empty Picture or false, so a failed capture passed on to WritePng is refused there.
 * WritePng and ReadPng start COM around the helpers, whose interface pointers must be released
 * before COM is closed.
 */
#include "png_writer.h"

#include <wincodec.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

Picture CaptureClientArea(HWND window)
{
    Picture picture;
    RECT client;
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return picture;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;  // negative: top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // Copying from the window's DC reads what the screen shows there: a parent's
    // WS_CLIPCHILDREN limits drawing into that DC, not copying out of it.
    HDC screen = GetDC(window);
    if (!screen)
        return picture;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory && dib) {
        HGDIOBJ old = SelectObject(memory, dib);
        if (BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY)) {
            // GDI may batch drawing calls; without the flush the copy might not have reached the
            // bits read below.
            GdiFlush();
            const DWORD* source = static_cast<const DWORD*>(bits);
            picture.width = client.right;
            picture.height = client.bottom;
            picture.pixels.resize(size_t(picture.width) * picture.height);
            // Rows of 32-bit pixels need no padding, so one index runs through the whole bitmap.
            // The mask clears the unused top byte.
            for (size_t i = 0; i < picture.pixels.size(); ++i)
                picture.pixels[i] = source[i] & 0xFFFFFF;
        }
        // A bitmap cannot be deleted properly while selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
    }
    if (dib)
        DeleteObject(dib);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(window, screen);
    return picture;
}

// Rows of 24-bit blue-green-red pixels, each padded to a multiple of four bytes.
static std::vector<BYTE> PackRows(const Picture& picture, UINT stride)
{
    // Zero-filled, so the padding bytes the loop skips are 0.
    std::vector<BYTE> packed(size_t(stride) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        BYTE* out = &packed[size_t(y) * stride];
        const DWORD* in = &picture.pixels[size_t(y) * picture.width];
        // Lowest byte first: 0x00112233 is stored as 33 22 11.
        for (int x = 0; x < picture.width; ++x) {
            *out++ = BYTE(in[x]);
            *out++ = BYTE(in[x] >> 8);
            *out++ = BYTE(in[x] >> 16);
        }
    }
    return packed;
}

// COM must be running on this thread. Returning releases the stream, so the file is closed by the
// time WritePng deletes a failed one.
static bool Encode(const Picture& picture, const std::wstring& path)
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return false;
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(&stream)) || FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)))
        return false;
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder))
        || FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)))
        return false;
    ComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(encoder->CreateNewFrame(&frame, nullptr)) || FAILED(frame->Initialize(nullptr))
        || FAILED(frame->SetSize(picture.width, picture.height)))
        return false;
    // The encoder may answer with a format of its choice; the rows below are 24-bit BGR only.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
        return false;
    // Rounds up to a multiple of four: 5 pixels take 15 bytes, giving a stride of 16.
    UINT stride = (UINT(picture.width) * 3 + 3) & ~3u;
    std::vector<BYTE> rows = PackRows(picture, stride);
    // The frame must be committed before the encoder, which completes the file.
    return SUCCEEDED(frame->WritePixels(picture.height, stride, UINT(rows.size()), rows.data()))
        && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

static std::wstring Widen(const std::string& text)
{
    // The length -1 makes the count include the final zero: "a.png" gives 6, cut to 5 below. Empty
    // text and a failed conversion both yield an empty string.
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(size_t(length) - 1);
    return wide;
}

bool WritePng(const Picture& picture, const std::string& path)
{
    // PackRows indexes the pixels unchecked and relies on this match of size and count.
    if (picture.width <= 0 || picture.height <= 0
        || picture.pixels.size() != size_t(picture.width) * picture.height)
        return false;
    std::wstring widePath = Widen(path);
    if (widePath.empty())
        return false;

    // The caller's thread may have COM running already, in either apartment model.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool written = Encode(picture, widePath);
    // S_FALSE, COM already running in this mode, also needs its matching call. After a refused
    // change of mode there is nothing to undo.
    if (SUCCEEDED(com))
        CoUninitialize();
    if (!written)
        DeleteFileW(widePath.c_str());  // a half-written file is no picture
    return written;
}

static Picture Decode(const std::wstring& path)
{
    Picture picture;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The chain stops at the first failure, so no later call uses a pointer that was not filled.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))
        || FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder))
        || FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter))
        || FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr,
                                        0, WICBitmapPaletteTypeCustom))
        || FAILED(converter->GetSize(&width, &height)))
        return picture;
    std::vector<DWORD> pixels(size_t(width) * height);
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return picture;
    // The format's fourth byte carries no colour; clearing it keeps the 0x00RRGGBB form that
    // captures have.
    for (DWORD& pixel : pixels)
        pixel &= 0xFFFFFF;
    picture.width = int(width);
    picture.height = int(height);
    picture.pixels = std::move(pixels);
    return picture;
}

Picture ReadPng(const std::string& path)
{
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Picture picture = Decode(Widen(path));
    if (SUCCEEDED(com))
        CoUninitialize();
    return picture;
}

bool WriteWindowPng(HWND window, const std::string& path)
{
    return WritePng(CaptureClientArea(window), path);
}
