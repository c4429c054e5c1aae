/*
 * Times table operations and checks the pixels they leave behind. Timed steps that draw take NowMs
 * before the work and again after Synchronise, so queued painting and the display round trip count
 * towards the figure. The picture checks work on a captured Picture, and one also compares it with
 * what the screen shows. The cost printers use one device context of the table and repaint it at
 * the end, while the best-fit measurement works on a table of its own that it destroys afterwards.
 */
#include "measure.h"
#include "scene.h"
#include "variants.h"

#include "tq3220.h"

#include <algorithm>
#include <cstdio>

void Synchronise(HWND window)
{
    // Fetched on the first call and kept, so later timed steps don't pay for GetDC.
    static HDC screen = GetDC(nullptr);
    GdiFlush();
    MSG message;
    // The null window filter takes messages for every window of this thread, not only the one
    // passed in. The loop ends only once nothing is pending, so a window procedure has to validate
    // its update region or WM_PAINT keeps coming back.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    POINT corner = {ClientWidth - 1, ClientHeight - 1};
    ClientToScreen(window, &corner);
    // The colour is thrown away; the call is here for the wait it causes.
    GetPixel(screen, corner.x, corner.y);
}

double NowMs()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Converting to double before dividing keeps fractions of a millisecond: at 10,000,000 ticks a
    // second, 25,000 ticks give 2.5. Only differences between two results mean anything as
    // durations.
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Compares each pixel with the area's top left one and stops at the first that differs. Right and
// bottom are exclusive.
static bool HasInk(const Picture& picture, const RECT& area)
{
    // An area reaching past the picture counts as having no ink, which also keeps the reads below
    // within its rows and columns.
    if (area.right > picture.width || area.bottom > picture.height)
        return false;
    DWORD first = picture.pixels[size_t(area.top) * picture.width + area.left];
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (picture.pixels[size_t(y) * picture.width + x] != first)
                return true;
    return false;
}

// Stops at the first cell without ink and names it in where, which must not be null; on success
// where is left untouched.
bool InkInEveryCell(const Variant& variant, const Picture& picture, std::string* where)
{
    for (int slot = 0; slot < VisibleRows; ++slot)
        for (int column = 0; column < ColumnCount; ++column)
            if (!HasInk(picture, variant.TextArea(slot, column))) {
                char text[64];
                wsprintfA(text, "no text in row slot %d, column %d", slot, column);
                *where = text;
                return false;
            }
    return true;
}

bool DisplayShows(HWND window, const Picture& picture)
{
    HDC screen = GetDC(nullptr);
    bool same = picture.width == ClientWidth && picture.height == ClientHeight;
    // Samples rows 3, 100, 197 and columns 5, 66, 127 and so on; the first mismatch ends both
    // loops, and a size mismatch keeps them from starting.
    for (int y = 3; same && y < picture.height; y += 97)
        for (int x = 5; same && x < picture.width; x += 61) {
            POINT point = {x, y};
            ClientToScreen(window, &point);
            COLORREF shown = GetPixel(screen, point.x, point.y);
            DWORD held = picture.pixels[size_t(y) * picture.width + x];
            // Picture pixels hold red in the high byte of the three, COLORREF holds it in the low
            // one: 0x112233 has to be compared as 0x332211.
            same = shown == RGB((held >> 16) & 0xFF, (held >> 8) & 0xFF, held & 0xFF);
        }
    ReleaseDC(nullptr, screen);
    return same;
}

bool SamePicture(const Picture& a, const Picture& b)
{
    // The sizes matter besides the pixels: 2 by 6 and 3 by 4 both hold 12.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

namespace {

constexpr int CallRepeats = 5000;

template <typename Call>
void PrintCost(const char* what, Call call)
{
    double start = NowMs();
    for (int i = 0; i < CallRepeats; ++i)
        call();
    // Total milliseconds become microseconds per call: 10 ms over 5000 calls print as 2.00.
    printf("  %-44s %7.2f us\n", what, (NowMs() - start) * 1000 / CallRepeats);
}

// A row's clip with what it adds to the next round trip to the display: under
// Wine every clip change of a window's device context also goes to the X
// server, so part of its cost shows only when the picture is put on the
// display. A screenful of rows' clips and a synchronisation against a
// synchronisation alone, taken in turns; the median of the differences.
void PrintClipCost(HDC dc, HWND table)
{
    constexpr int rounds = 201;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    std::vector<double> extra;
    for (int i = 0; i < rounds; ++i) {
        double start = NowMs();
        Synchronise(table);
        double alone = NowMs() - start;
        start = NowMs();
        for (int slot = 0; slot < VisibleRows; ++slot) {
            SetRectRgn(region, 0, slot * RowHeight, ClientWidth, (slot + 1) * RowHeight);
            // SelectClipRgn copies the region, so one region object can be rewritten for each row.
            SelectClipRgn(dc, region);
        }
        Synchronise(table);
        extra.push_back(NowMs() - start - alone);
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
    // With 201 rounds, index 100 is the exact median. A repaint still pending on entry lands in
    // the first round and can't distort it.
    std::nth_element(extra.begin(), extra.begin() + rounds / 2, extra.end());
    printf("  %-44s %7.2f us\n", "a row's clip, with the display round trip",
           extra[rounds / 2] * 1000 / VisibleRows);
}

}  // namespace

void PrintCallCosts(HWND frame, HWND table)
{
    printf("\nwindow-system calls, microseconds each:\n");
    HDC dc = GetDC(table);
    PrintCost("SendMessageA to the parent (a cell request)", [&] { SendMessageA(frame, WM_COMMAND, 0, 0); });
    PrintCost("SaveDC + IntersectClipRect + RestoreDC", [&] {
        int saved = SaveDC(dc);
        IntersectClipRect(dc, 0, RowHeight, ClientWidth, 2 * RowHeight);
        RestoreDC(dc, saved);
    });
    // The inner call selects the pen and returns the previous one, which the outer call puts back.
    PrintCost("SelectObject of a pen and back", [&] { SelectObject(dc, SelectObject(dc, SceneLook().linePen)); });
    PrintCost("MoveToEx + LineTo (one grid segment)", [&] {
        MoveToEx(dc, ColumnWidth, RowHeight, nullptr);
        LineTo(dc, ColumnWidth, 2 * RowHeight - 1);
    });
    PrintCost("SetTextColor + SetBkColor + SetTextAlign", [&] {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextAlign(dc, TA_LEFT | TA_TOP);
    });
    PrintCost("GetUpdateRect", [&] { GetUpdateRect(table, nullptr, FALSE); });
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    PrintCost("GetUpdateRgn", [&] { GetUpdateRgn(table, region, FALSE); });
    DeleteObject(region);
    PrintCost("GetAsyncKeyState", [&] { GetAsyncKeyState(VK_SHIFT); });
    PrintCost("GetDC + ReleaseDC", [&] { ReleaseDC(table, GetDC(table)); });
    PrintCost("InvalidateRect of the client area", [&] { InvalidateRect(table, nullptr, FALSE); });
    PrintCost("SaveDC + RestoreDC", [&] { RestoreDC(dc, SaveDC(dc)); });
    HRGN rowRegion = CreateRectRgn(0, 0, 0, 0);
    PrintCost("SetRectRgn + SelectClipRgn (a row's clip)", [&] {
        SetRectRgn(rowRegion, 0, RowHeight, ClientWidth, 2 * RowHeight);
        SelectClipRgn(dc, rowRegion);
    });
    SelectClipRgn(dc, nullptr);
    DeleteObject(rowRegion);
    PrintClipCost(dc, table);
    PrintCost("GetCurrentObject (a selected object)", [&] { GetCurrentObject(dc, OBJ_PEN); });
    PrintCost("GetMapMode (an attribute read)", [&] { GetMapMode(dc); });
    ReleaseDC(table, dc);
    // Leave the picture as it was.
    InvalidateRect(table, nullptr, FALSE);
    Synchronise(table);
}

// The floor of best fit: every text measured once in the table font, the widest kept.
static void MeasureTextsAlone(HWND window, int rows, int* widths)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, SceneLook().font);
    char text[64];
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < ColumnCount; ++column) {
            SIZE extent;
            // CellText fills the buffer and returns its length before the extent call runs.
            GetTextExtentPointA(dc, text, CellText(row, column, text), &extent);
            // Only ever raises a width, so the caller passes zeroed widths.
            if (extent.cx > widths[column])
                widths[column] = extent.cx;
        }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

BestFitFigures MeasureBestFit(HWND frame, int rows, int runs)
{
    BestFitFigures figures;
    HWND table = CreateBestFitTable(frame, rows);
    long requests = 0;
    for (int run = 0; run < runs; ++run) {
        long before = BestFitRequests();
        double start = NowMs();
        TB_BestFit(table, 0, 0, nullptr);
        Synchronise(frame);
        figures.table.push_back(NowMs() - start);
        // Adds this run's growth of the counter, leaving out requests made before it.
        requests += BestFitRequests() - before;

        int widths[ColumnCount] = {};
        start = NowMs();
        MeasureTextsAlone(table, rows, widths);
        Synchronise(frame);
        figures.floor.push_back(NowMs() - start);
        // Both found the same widest texts: best fit adds its two pixels.
        if (run == 0)
            for (int column = 0; column < ColumnCount; ++column)
                if (SendMessageA(table, TBM_GETCOLWIDTH, column, 0) != widths[column] + 2)
                    figures.mismatch = true;
    }
    // Averages over runs and cells, so both rows and runs must be above zero: 600 requests in 2
    // runs over 300 cells give 1.
    figures.requestsPerCell = double(requests) / runs / (double(rows) * ColumnCount);
    DestroyWindow(table);
    return figures;
}

