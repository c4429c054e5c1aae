// Snapshots: a decorated scene saved for people to look at, and what the PNG
// writer puts into the file.
#include "harness.h"
#include "png_writer.h"
#include "snapshot.h"
#include "solid_bitmap.h"

#include <fstream>
#include <iterator>

// The defaults describe a file that failed to parse, so a test that gets them back fails on the
// signature and on both sizes.
struct PngHeader {
    bool signature = false;
    int width = 0;
    int height = 0;
};

// PNG stores integers with the most significant byte first: 00 00 02 58 gives 600. The bytes are
// widened to unsigned before the shift, so a top byte of 0x80 or more does not overflow an int.
static int BigEndian32(const unsigned char* bytes)
{
    return int(unsigned(bytes[0]) << 24 | unsigned(bytes[1]) << 16 | unsigned(bytes[2]) << 8 | bytes[3]);
}

// The signature and the size from the IHDR chunk, which must come first.
static PngHeader ReadPngHeader(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PngHeader header;
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width and
    // height (4 each). A file that cannot be opened reads as empty and also ends here.
    if (bytes.size() < 24)
        return header;
    header.signature = std::equal(Signature, Signature + 8, bytes.begin())
                    && std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR");
    header.width = BigEndian32(&bytes[16]);
    header.height = BigEndian32(&bytes[20]);
    return header;
}

// Rows are stored top first with no padding. Nothing checks the range here, so a test must assert
// the picture's size before it asks for a pixel.
static DWORD PixelAt(const Picture& picture, int x, int y)
{
    return picture.pixels[size_t(y) * picture.width + x];
}

class Snapshot : public TableTest {
protected:
    // The base class finishes first, so the bitmap is still there for any cell answered until
    // then. Tests that make no bitmap leave the handle null.
    void TearDown() override
    {
        TableTest::TearDown();
        if (mark)
            DeleteObject(mark);
    }

    RECT HostClient() const
    {
        RECT client;
        GetClientRect(host->window(), &client);
        return client;
    }

    // A member, not a local of the test: the answerCell lambda reads it through this whenever a
    // cell is asked for, and TearDown deletes it.
    HBITMAP mark = nullptr;
};

TEST_F(Snapshot, SceneWithDecorations)
{
    HFONT font = MakeFont(13);
    int lineHeight = MeasureFont(font).tmHeight;
    HWND table = MakeTable({.rows = 8, .columns = 5, .x = 10, .y = 10, .width = 600, .height = 440, .font = font});
    Send(table, TBM_SETBKCOLOR, 0, RGB(236, 236, 236));  // grey, so the white edges of frames show
    Send(table, TBM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
    Send(table, TBM_SETMULTILINE, 1);
    // Room for the two text lines of the last column, plus 8 pixels.
    Send(table, TBM_SETROWHEIGHT, 2 * lineHeight + 8);
    for (int column = 0; column < 5; ++column)
        Send(table, TBM_SETCOLWIDTH, column, 115);
    Send(table, TBM_SETCURROW, 0, 2);
    Send(table, TBM_SETCURCOL, 4);
    mark = SolidBitmap(lineHeight, lineHeight, RGB(200, 40, 40));

    host->answerCell = [this](CellRecord& cell) {
        switch (cell.column) {
        case 0:
            cell.bitmap = mark;
            wsprintfA(cell.text, "Row %d", cell.row);
            break;
        case 1:
            cell.flags = cell.row % 2 ? TBF_UNCHECKED : TBF_CHECKED;
            cell.alignment = 6;
            cell.text[0] = '\0';
            break;
        case 2:
            cell.flags = TBF_RAISED;
            lstrcpyA(cell.text, "Raised");
            break;
        case 3:
            cell.flags = TBF_SUNKEN;
            cell.alignment = 2;
            lstrcpyA(cell.text, "Sunken");
            break;
        default:
            wsprintfA(cell.text, "First line %d\nSecond line", cell.row);
            break;
        }
    };
    // Cells painted before answerCell was set lack these answers, so the whole table is
    // invalidated and painted again before the picture is taken.
    InvalidateRect(table, nullptr, FALSE);
    UpdateWindow(table);
    Pump();

    ASSERT_TRUE(WriteSnapshot(host->window(), "SceneWithDecorations"));
    PngHeader header = ReadPngHeader(SnapshotFolder() + "\\SceneWithDecorations.png");
    EXPECT_TRUE(header.signature);
    EXPECT_EQ(header.width, HostClient().right);
    EXPECT_EQ(header.height, HostClient().bottom);
}

static LRESULT CALLBACK GreenChild(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // In 0x00RRGGBB this is 0x0AC81E; with red and blue swapped it would read 0x1EC80A.
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
}

// The picture shows the host's children, though the host clips them from its own
// drawing; red and blue swapped or rows upside down would move the colours.
TEST_F(Snapshot, PictureHoldsChildWindowsInPlaceAndInTrueColours)
{
    HWND child = CreateTestChild("SnapshotGreenChild", GreenChild, host->window(), WS_VISIBLE, {40, 30, 140, 90});
    ASSERT_TRUE(child);
    UpdateWindow(child);
    Pump();

    ASSERT_TRUE(WriteSnapshot(host->window(), "ChildWindowInPlace"));
    Picture picture = ReadPng(SnapshotFolder() + "\\ChildWindowInPlace.png");
    ASSERT_EQ(picture.width, HostClient().right);
    ASSERT_EQ(picture.height, HostClient().bottom);
    const DWORD green = 0x0AC81E, white = 0xFFFFFF;  // 0x00RRGGBB
    // The child covers x 40 to 139 and y 30 to 89, as right and bottom are exclusive. Two opposite
    // corners must be green and the pixels just outside them white, so a shift by one pixel shows.
    EXPECT_EQ(PixelAt(picture, 40, 30), green);
    EXPECT_EQ(PixelAt(picture, 139, 89), green);
    EXPECT_EQ(PixelAt(picture, 39, 30), white);
    EXPECT_EQ(PixelAt(picture, 140, 89), white);
    EXPECT_EQ(PixelAt(picture, 40, 90), white);
    // Flipping moves row 30 to height - 31. The check needs a host more than 120 pixels high, or
    // that row would lie within the child itself.
    EXPECT_EQ(PixelAt(picture, 40, picture.height - 31), white);  // where a flipped picture has green
}

TEST(PngWriter, ReportsAFileItCannotCreate)
{
    // The picture itself is valid, four pixels for 2 by 2, so only the missing folder can make the
    // write fail.
    Picture picture;
    picture.width = picture.height = 2;
    picture.pixels.assign(4, 0x123456);
    EXPECT_FALSE(WritePng(picture, SnapshotFolder() + "\\no such folder\\picture.png"));
}
