// An ANSI table's scene, step by step: every notification as its parent
// sees it and the picture after each step, compared with the record kept in
// tests/golden/ansi_scene.log. ANSI applications must see no change at all,
// whatever the library learns besides: a change to any notification field,
// to their order or to a single pixel shows here.
// TQ3220_RECORD_SCENE=<file> writes the record instead of comparing.
#include "harness.h"
#include "png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// FNV-1a over the pixels: the picture in a few characters.
std::string PictureDigest(HWND window)
{
    Picture picture = CaptureClientArea(window);
    unsigned long long hash = 14695981039346656037ull;
    for (DWORD pixel : picture.pixels)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d %016llx", picture.width, picture.height, hash);
    return text;
}

// The fields of a notification that say the same on every run: handles only
// as whether they are set, addresses only as whether text is the record's
// own buffer, the text as it was written.
std::string Describe(const Notification& n, const char* sender, const CellRecord* shared)
{
    const CellRecord& r = n.record;
    std::ostringstream line;
    line << sender << " id " << n.id << " code " << n.code << " rec " << r.code << " row " << r.row << " col "
         << r.column << " p1 " << r.param1 << " p2 " << r.param2 << " ink " << std::hex << r.textColor << " back "
         << r.backColor << std::dec << " align " << r.alignment << " flags " << r.flags << " bitmap "
         << (r.bitmap != nullptr) << " owner " << r.ownerDrawn << " hdc " << (r.hdc != nullptr) << " rect "
         << r.rect.left << "," << r.rect.top << "," << r.rect.right << "," << r.rect.bottom << " hit " << r.hitX
         << "," << r.hitY << " own-buffer " << (r.text == shared->textBuffer) << " text \""
         << std::string(r.textBuffer, strnlen(r.textBuffer, sizeof r.textBuffer)) << "\"";
    return line.str();
}

class AnsiScene : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        font = MakeFont(13);
        host->answerCell = [](CellRecord& record) {
            wsprintfA(record.text, "R%dC%d", record.row, record.column);
            if (record.row == 1)
                TB_ExtendText(&record, TA_RIGHT, RGB(150, 0, 0), RGB(230, 250, 230));
            if (record.row == 2 && record.column == 1)
                record.flags = TBF_CHECKED;
            if (record.row == 3)
                record.flags |= TBF_RAISED;
        };
        columns = Child(TBS_HEADING, {40, 0, 440, 24}, 7);
        rows = Child(TBS_HEADING | TBS_ROWHEADING, {0, 24, 40, 224}, 8);
        table = Child(WS_VSCROLL, {40, 24, 440, 224}, 9);
        for (HWND window : {columns, rows, table})
            Send(window, WM_SETFONT, WPARAM(font));
        TB_SetupTable(table, columns, rows, 30, 3, nullptr, 2, 1);
        Send(table, TBM_SETCOLWIDTH, 0, 90);
        Send(table, TBM_SETCOLWIDTH, 1, 140);
    }

    HWND Child(DWORD style, const RECT& place, int id)
    {
        return CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, host->window(),
                               HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    }

    // Runs a step, pumps what it queued, and writes down what the parent
    // heard and what the screen shows then.
    template <typename Step>
    void Take(const char* name, Step step)
    {
        ClearLog();
        scene << "step " << name << "\n";
        step();
        Pump();
        for (HWND window : {table, columns, rows})
            UpdateWindow(window);
        for (const Notification& n : host->log) {
            const char* sender = n.window == table ? "table" : n.window == columns ? "columns" : "rows";
            scene << "  " << Describe(n, sender, Record(table)) << "\n";
        }
        scene << "  picture " << PictureDigest(host->window()) << "\n";
    }

    LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

    void PlayAndCompare();

    HFONT font = nullptr;
    HWND columns = nullptr, rows = nullptr, table = nullptr;
    std::ostringstream scene;
};

std::string ReadAll(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Plays the scene and compares what it took with the record.
void AnsiScene::PlayAndCompare()
{
    Take("paint", [] {});
    Take("focus", [&] { SetFocus(table); });
    Take("down", [&] { Send(table, WM_KEYDOWN, VK_DOWN, 0); });
    Take("right", [&] { Send(table, WM_KEYDOWN, VK_RIGHT, 0); });
    Take("character", [&] { Send(table, WM_CHAR, 'x', 0); });
    Take("click", [&] {
        Send(table, WM_LBUTTONDOWN, MK_LBUTTON, Point(120, 50));
        Send(table, WM_LBUTTONUP, 0, Point(120, 50));
    });
    Take("scroll", [&] { Send(table, WM_VSCROLL, SB_LINEDOWN, 0); });
    Take("page", [&] { Send(table, WM_KEYDOWN, VK_NEXT, 0); });
    Take("heading click", [&] {
        Send(columns, WM_LBUTTONDOWN, MK_LBUTTON, Point(30, 10));
        Send(columns, WM_LBUTTONUP, 0, Point(30, 10));
    });
    Take("multi-line", [&] { Send(table, TBM_SETMULTILINE, 1); });
    Take("best fit", [&] { TB_BestFit(table, 4, 0, nullptr); });
    Take("text width", [&] {
        scene << "  width " << Send(table, TBM_GETTEXTWIDTH, 0, LPARAM("R10C2 width")) << "\n";
    });
    Take("enter", [&] { Send(table, WM_KEYDOWN, VK_RETURN, 0); });

    if (const char* path = std::getenv("TQ3220_RECORD_SCENE")) {
        std::ofstream(path, std::ios::binary) << scene.str();
        GTEST_SKIP() << "recorded into " << path;
    }
    const std::string expected = ReadAll(TQ3220_ANSI_SCENE);
    ASSERT_FALSE(expected.empty()) << TQ3220_ANSI_SCENE;
    // Line by line, so that a failure names the first change.
    std::istringstream want(expected), got(scene.str());
    std::string wanted, seen;
    int line = 0;
    while (std::getline(want, wanted)) {
        ++line;
        ASSERT_TRUE(std::getline(got, seen)) << "the scene ends before line " << line << ": " << wanted;
        ASSERT_EQ(seen, wanted) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, seen)) << "the scene goes on after line " << line << ": " << seen;
}

TEST_F(AnsiScene, ParentAndScreenSeeWhatTheyAlwaysSaw)
{
    PlayAndCompare();
}

// A range selection switched on and off again leaves nothing behind: no
// report, no flag in a request, no pixel of its own.
TEST_F(AnsiScene, ParentAndScreenSeeTheSameAfterTheSelectionModeWasOnAndOff)
{
    ASSERT_EQ(Send(table, TBM_SETSELECTMODE, 1), 1);
    ASSERT_EQ(Send(table, TBM_SETSELECTMODE, 0), 0);
    PlayAndCompare();
}

}  // namespace
