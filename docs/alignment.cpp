#include "alignment.h"

#include "png_writer.h"
#include "tq3220.h"

#include <cstdio>
#include <vector>

namespace {

// The ids of the guide's dialog template, examples/examples.rc.
constexpr int TableId = 100;
constexpr int ColumnHeadingId = 101;
constexpr int RowHeadingId = 102;

int widths[] = {60, 90, 70};

// Every cell and caption is empty, so that the only black pixels are the
// lines of the table and of its headings.
void AnswerEmpty(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != TBN_GETCELL)
        return;
    auto* cell = reinterpret_cast<CellRecord*>(SendMessageA(HWND(lParam), TBM_GETCELLRECORD, 0, 0));
    cell->text[0] = '\0';
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        AnswerEmpty(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// As the guide sets a table up: both headings attached, then fitted.
void SetUpAndFit(HWND table, HWND columnHeading, HWND rowHeading)
{
    TB_SetupTable(table, columnHeading, rowHeading, 20, 3, widths, 2, 0);
    SendMessageA(table, TBM_SETROWLINES, 1, 0);
    SendMessageA(table, TBM_SETHIGHLIGHT, 0, 0);
    TB_FitHeadingToTable(table, 0, 0);
    TB_FitHeadingToTable(table, 1, 0);
}

INT_PTR CALLBACK TemplateProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetUpAndFit(GetDlgItem(dialog, TableId), GetDlgItem(dialog, ColumnHeadingId), GetDlgItem(dialog, RowHeadingId));
        return TRUE;
    }
    if (message == WM_COMMAND) {
        AnswerEmpty(wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// What a top-level window shows, with the screen point of its first pixel.
struct Shot {
    Picture picture;
    POINT origin;

    explicit Shot(HWND window) : picture(CaptureClientArea(window)), origin{0, 0}
    {
        ClientToScreen(window, &origin);
    }
    bool Black(int screenX, int screenY) const
    {
        int x = screenX - origin.x, y = screenY - origin.y;
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return false;
        return (picture.pixels[size_t(y) * picture.width + x] & 0xFFFFFF) == 0;
    }
};

RECT ScreenClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The screen x of every black pixel across a window's client area at y
// pixels below its top, or the screen y of every one down it at x pixels
// from its left.
std::vector<int> BlackAcross(const Shot& shot, HWND window, int y)
{
    RECT client = ScreenClient(window);
    std::vector<int> found;
    for (int x = client.left; x < client.right; ++x)
        if (shot.Black(x, client.top + y))
            found.push_back(x);
    return found;
}

std::vector<int> BlackDown(const Shot& shot, HWND window, int x)
{
    RECT client = ScreenClient(window);
    std::vector<int> found;
    for (int y = client.top; y < client.bottom; ++y)
        if (shot.Black(client.left + x, y))
            found.push_back(y);
    return found;
}

// The heading's first two lines stand offset pixels before the table's.
bool LinesMatch(const char* scene, const char* what, const std::vector<int>& heading,
                const std::vector<int>& table, int offset)
{
    bool match = heading.size() >= 2 && table.size() >= 2 && heading[0] + offset == table[0]
              && heading[1] + offset == table[1];
    if (!match)
        std::fprintf(stderr, "%s: %s at %d, %d; the table's at %d, %d; expected %d pixel(s) apart\n", scene, what,
                     heading.size() > 0 ? heading[0] : -1, heading.size() > 1 ? heading[1] : -1,
                     table.size() > 0 ? table[0] : -1, table.size() > 1 ? table[1] : -1, offset);
    return match;
}

// The column heading's lines across its middle against the table's across
// its second row (the first is the current one), and the row heading's
// lines down its middle against the table's down its second column.
bool Aligned(const char* scene, HWND top, HWND table, HWND columnHeading, HWND rowHeading, int offset)
{
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Shot shot(top);
    RECT client;
    GetClientRect(columnHeading, &client);
    int rowHeight = int(SendMessageA(table, TBM_GETROWHEIGHT, 0, 0));
    bool columns = LinesMatch(scene, "the column heading's lines", BlackAcross(shot, columnHeading, client.bottom / 2),
                              BlackAcross(shot, table, rowHeight + rowHeight / 2), offset);
    GetClientRect(rowHeading, &client);
    bool rows = LinesMatch(scene, "the row heading's lines", BlackDown(shot, rowHeading, client.right / 2),
                           BlackDown(shot, table, widths[0] + widths[1] / 2), offset);
    return columns && rows;
}

struct FrameCase {
    const char* name;
    DWORD tableStyle, tableExStyle;
    DWORD headingStyle, headingExStyle;
    int offset;  // pixels from a heading's lines to the table's
};

// The combinations the guide names.
const FrameCase frameCases[] = {
    {"no frames", 0, 0, 0, 0, 0},
    {"WS_BORDER on all three", WS_BORDER, 0, WS_BORDER, 0, 0},
    {"WS_EX_CLIENTEDGE on all three", 0, WS_EX_CLIENTEDGE, 0, WS_EX_CLIENTEDGE, 0},
    {"WS_BORDER on the table alone", WS_BORDER, 0, 0, 0, 1},
    {"WS_EX_CLIENTEDGE on the table alone", 0, WS_EX_CLIENTEDGE, 0, 0, 2},
};

HWND MakeControl(HWND parent, DWORD exStyle, DWORD style, const RECT& place, int id)
{
    return CreateWindowExA(exStyle, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent, HMENU(INT_PTR(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

bool CheckFrames(const FrameCase& c)
{
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = HostProcedure;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    hostClass.lpszClassName = "AlignmentHost";
    RegisterClassA(&hostClass);
    HWND host = CreateWindowExA(0, "AlignmentHost", "", WS_POPUP | WS_VISIBLE, 40, 40, 460, 320, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    HWND columnHeading = MakeControl(host, c.headingExStyle, c.headingStyle | TBS_HEADING, {60, 10, 380, 30},
                                     ColumnHeadingId);
    HWND rowHeading = MakeControl(host, c.headingExStyle, c.headingStyle | TBS_HEADING | TBS_ROWHEADING,
                                  {10, 40, 50, 260}, RowHeadingId);
    HWND table = MakeControl(host, c.tableExStyle, c.tableStyle, {60, 40, 380, 260}, TableId);
    SetUpAndFit(table, columnHeading, rowHeading);
    bool aligned = Aligned(c.name, host, table, columnHeading, rowHeading, c.offset);
    DestroyWindow(host);
    return aligned;
}

bool CheckTemplate()
{
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "EXAMPLE", nullptr, TemplateProcedure, 0);
    if (!dialog) {
        std::fprintf(stderr, "the guide's template: no dialog\n");
        return false;
    }
    bool aligned = Aligned("the guide's template", dialog, GetDlgItem(dialog, TableId),
                           GetDlgItem(dialog, ColumnHeadingId), GetDlgItem(dialog, RowHeadingId), 0);
    DestroyWindow(dialog);
    return aligned;
}

// How far a window's client area lies inside its frame, from the left and
// from the top.
POINT FrameInset(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return {origin.x - outer.left, origin.y - outer.top};
}

struct FrameSearch {
    HWND table;
    std::vector<HWND> headings;
};

BOOL CALLBACK CollectControls(HWND child, LPARAM lParam)
{
    auto* search = reinterpret_cast<FrameSearch*>(lParam);
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpA(name, TQ3220_CLASS) != 0)
        return TRUE;
    if (GetWindowLongA(child, GWL_STYLE) & TBS_HEADING)
        search->headings.push_back(child);
    else if (GetDlgCtrlID(child) == TableId)
        search->table = child;
    return TRUE;
}

}  // namespace

bool CheckHeadingAlignment()
{
    TB_InitTable(GetModuleHandleA(nullptr));
    bool good = true;
    for (const FrameCase& c : frameCases)
        good &= CheckFrames(c);
    good &= CheckTemplate();
    return good;
}

bool HeadingsFramedLikeTheTable(HWND window, const std::string& name)
{
    FrameSearch search = {nullptr, {}};
    EnumChildWindows(window, CollectControls, LPARAM(&search));
    if (!search.table)
        return true;
    POINT table = FrameInset(search.table);
    bool good = true;
    for (HWND heading : search.headings) {
        bool rowHeading = (GetWindowLongA(heading, GWL_STYLE) & TBS_ROWHEADING) != 0;
        POINT inset = FrameInset(heading);
        int mine = rowHeading ? inset.y : inset.x, tables = rowHeading ? table.y : table.x;
        if (mine != tables) {
            std::fprintf(stderr, "%s: the %s heading's frame is %d pixel(s) thick along the table, the table's %d\n",
                         name.c_str(), rowHeading ? "row" : "column", mine, tables);
            good = false;
        }
    }
    return good;
}
