// The table and the ListView variants, and the requests they make.
#include "variants.h"
#include "scene.h"

#include <commctrl.h>
#include <cstdio>
#include <vector>

#include "tq3220.h"

// These ids come back in the low word of WM_COMMAND's wParam and in NMHDR's idFrom. They must
// differ, because AnswerNotification hands a request to the first window that matches.
constexpr int TableId = 1;
constexpr int ListViewId = 2;
constexpr int BestFitId = 3;
constexpr int SlowTableId = 4;  // and 5
constexpr int CachedTableId = 6;
constexpr int UnicodeTableId = 7;
constexpr int SelectingTableId = 8;
constexpr double SlowAnswerMs = 0.020;

// UpdateWindow has WM_PAINT handled before it returns, so the drawing falls inside the step. FALSE
// leaves the background unerased.
void Variant::Repaint()
{
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

void Variant::LineDown()
{
    SendMessageA(window_, WM_VSCROLL, SB_LINEDOWN, 0);
}

void Variant::KeyDown()
{
    SendMessageA(window_, WM_KEYDOWN, VK_DOWN, 0);
}

// slot counts visible rows from the top of the client area, not table rows. Slot 2 of column 1
// gives left 123, top 41, right 230 and bottom 58, within a cell that spans 120..240 by 40..60.
RECT Variant::TextArea(int slot, int column) const
{
    int left = column * ColumnWidth, top = slot * RowHeight;
    return {left + TextMargin + 1, top + 1, left + ColumnWidth - 10, top + RowHeight - 2};
}

// A child window takes its id through the menu parameter. Without WS_VISIBLE in style it starts
// hidden.
static HWND CreateChild(const char* windowClass, DWORD style, HWND frame, int id)
{
    // Sized so that the client area left beside the vertical bar is the scene's.
    return CreateWindowExA(0, windowClass, "", WS_CHILD | style, 0, 0,
                           ClientWidth + GetSystemMetrics(SM_CXVSCROLL), ClientHeight, frame,
                           HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
}

// Busy, as a parent that looks its answer up somewhere.
void SpendSlowAnswer()
{
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // Spins on the counter because Sleep is far too coarse for microseconds. At 10,000,000 ticks a
    // second the loop ends once 200 ticks have passed.
    do
        QueryPerformanceCounter(&now);
    while (double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart) < SlowAnswerMs);
}

namespace {

// The table names the wanted cell in a record it shares with its parent and sends TBN_GETCELL;
// AnswerNotification then calls Answer, which writes the text into that same record.
class TableVariant : public Variant {
public:
    // A slow parent takes SlowAnswerMs for every cell it must answer itself,
    // and none for one the cache has pre-filled; only those count as requests.
    // A Unicode table's parent answers the same texts in the wide record.
    TableVariant(HWND frame, int id, const char* name, bool slow, DWORD format = 0)
        : id_(id), name_(name), slow_(slow)
    {
        window_ = CreateChild(TQ3220_CLASS, WS_VSCROLL | format, frame, id);
        // Fetched once and kept for the window's life. Just one of record_ and wide_ is set, and
        // Answer chooses the text function by it.
        void* record = reinterpret_cast<void*>(SendMessageA(window_, TBM_GETCELLRECORD, 0, 0));
        if (format & TBS_UNICODE)
            wide_ = static_cast<CellRecordW*>(record);
        else
            record_ = static_cast<CellRecord*>(record);
        const Look& look = SceneLook();
        SendMessageA(window_, WM_SETFONT, WPARAM(look.font), 0);
        SendMessageA(window_, TBM_SETROWHEIGHT, RowHeight, 0);
        SendMessageA(window_, TBM_SETCOLCOUNT, ColumnCount, 0);
        for (int column = 0; column < ColumnCount; ++column)
            SendMessageA(window_, TBM_SETCOLWIDTH, column, ColumnWidth);
        SendMessageA(window_, TBM_SETROWLINES, 1, 0);
        SendMessageA(window_, TBM_SETLINEPEN, 0, LPARAM(look.linePen));
        SendMessageA(window_, TBM_SETLINEPEN, 1, LPARAM(look.linePen));
        SendMessageA(window_, TBM_SETROWCOUNT, 0, RowCount);
    }
    const char* Name() const override { return name_; }
    int Id() const { return id_; }

    void SetView(int topRow, int currentRow) override
    {
        SendMessageA(window_, TBM_SETCURROW, 0, currentRow);
        // Set after the current row, so the requested top row has the last word on the view.
        SendMessageA(window_, TBM_SETTOPROW, 0, topRow);
        Variant::Repaint();
    }

    void Answer()
    {
        // Only record_ is read here, so a slow table must not be created with TBS_UNICODE, which
        // leaves record_ null. An instant parent ignores param2 and counts and answers pre-filled
        // cells too.
        if (slow_ && record_->param2)
            return;
        ++requests;
        if (slow_)
            SpendSlowAnswer();
        if (wide_)
            CellTextW(wide_->row, wide_->column, wide_->text);
        else
            CellText(record_->row, record_->column, record_->text);
    }

private:
    CellRecord* record_ = nullptr;
    CellRecordW* wide_ = nullptr;
    int id_;
    const char* name_;
    bool slow_;
};

// The table with range selection on and a large range selected whenever the
// view is set: rows 2..40 of columns 1..8, its active end (the current cell)
// at the top left.
class SelectingTableVariant : public TableVariant {
public:
    explicit SelectingTableVariant(HWND frame) : TableVariant(frame, SelectingTableId, "selection", false)
    {
        SendMessageA(window_, TBM_SETSELECTMODE, 1, 0);
    }

    // The rows are absolute, whatever topRow is: from top row 0 the selection covers 39 x 8 = 312
    // of the 500 visible cells.
    void SetView(int topRow, int currentRow) override
    {
        TableVariant::SetView(topRow, currentRow);
        // The far corner comes first, column 8 and row 40, then the active end, column 1 and row
        // 2.
        TableRange range = {8, 40, 1, 2, 0, 0, 0, 0, 0};
        SendMessageA(window_, TBM_SETSELECTION, 0, LPARAM(&range));
        // The base class painted before the range was set, so the view is painted again to show
        // it.
        Variant::Repaint();
    }
};

// With LVS_OWNERDATA the control stores no cell texts; it asks for them by LVN_GETDISPINFO, which
// AnswerNotification passes to Answer.
class ListViewVariant : public Variant {
public:
    explicit ListViewVariant(HWND frame)
    {
        // Without a column header row 0 starts at the top of the client area, as TextArea assumes.
        // LVS_SHOWSELALWAYS keeps the selection drawn when the window lacks the focus.
        window_ = CreateChild(WC_LISTVIEWA,
                              LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                              frame, ListViewId);
        SendMessageA(window_, WM_SETFONT, WPARAM(SceneLook().font), 0);
        SendMessageA(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
        // The row height follows the taller of the font and the small images,
        // plus one pixel: a small image list of the right height sets it.
        images_ = ImageList_Create(1, RowHeight - 1, ILC_COLOR, 0, 1);
        // The list stays empty; only its height matters: 19 + 1 = 20 pixels.
        SendMessageA(window_, LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(images_));
        for (int column = 0; column < ColumnCount; ++column) {
            LVCOLUMNA info = {};
            info.mask = LVCF_WIDTH | LVCF_SUBITEM;
            info.cx = ColumnWidth;
            info.iSubItem = column;
            SendMessageA(window_, LVM_INSERTCOLUMNA, column, LPARAM(&info));
        }
        SendMessageA(window_, LVM_SETITEMCOUNT, RowCount, 0);
        // A key move costs this ListView about a quarter of a second over a million items.
        keyStepLimit = 20;
        // On input the left field tells LVM_GETITEMRECT which rectangle is wanted; the answer
        // overwrites it. Another row height would put SetView's scrolling and TextArea off.
        RECT item = {LVIR_BOUNDS, 0, 0, 0};
        SendMessageA(window_, LVM_GETITEMRECT, 0, LPARAM(&item));
        if (item.bottom - item.top != RowHeight)
            printf("note: the ListView's rows are %ld pixels high, not %d\n", item.bottom - item.top, RowHeight);
    }
    ~ListViewVariant() override { ImageList_Destroy(images_); }
    const char* Name() const override { return "listview"; }

    void SetView(int topRow, int currentRow) override
    {
        LVITEMA state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Item -1 means all items: with state 0 and both mask bits set, this clears the old
        // selection and focus before the new row gets them.
        SendMessageA(window_, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&state));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(window_, LVM_SETITEMSTATE, currentRow, LPARAM(&state));
        int top = int(SendMessageA(window_, LVM_GETTOPINDEX, 0, 0));
        // LVM_SCROLL takes a distance in pixels, not a position: from top row 100 to 40 it is -60
        // * 20 = -1200.
        SendMessageA(window_, LVM_SCROLL, 0, (topRow - top) * RowHeight);
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
    }

    // The ListView draws the empty part of its client area when it is erased.
    void Repaint() override
    {
        InvalidateRect(window_, nullptr, TRUE);
        UpdateWindow(window_);
    }

    // The mask tells which fields are wanted. One notification may ask for both text and image and
    // still counts as one request.
    void Answer(NMLVDISPINFOA* info)
    {
        ++requests;
        if (info->item.mask & LVIF_TEXT)
            CellText(info->item.iItem, info->item.iSubItem, info->item.pszText);
        if (info->item.mask & LVIF_IMAGE)
            info->item.iImage = I_IMAGENONE;
    }

private:
    HIMAGELIST images_ = nullptr;
};

// Kept in creation order; the size also yields the ids of the slow tables.
std::vector<TableVariant*> tables;
ListViewVariant* listView;
CellRecord* bestFitRecord;
long bestFitRequests;

}  // namespace

Variant* CreateTableVariant(HWND frame)
{
    tables.push_back(new TableVariant(frame, TableId, "table", false));
    return tables.back();
}

Variant* CreateSlowParentTable(HWND frame, bool cached)
{
    // Relies on the plain table being the only one created before the two slow ones: sizes 1 and 2
    // give ids 4 and 5. Any other order yields an id that belongs to another window.
    int id = SlowTableId + int(tables.size()) - 1;
    tables.push_back(new TableVariant(frame, id, cached ? "cache on" : "cache off", true));
    // A cache that fails to start is only reported; the variant is still returned and measured.
    if (cached && TB_StartCache(tables.back()->Window(), 31) != 1)
        printf("note: the cache did not start\n");
    return tables.back();
}

Variant* CreateUnicodeTable(HWND frame)
{
    tables.push_back(new TableVariant(frame, UnicodeTableId, "unicode", false, TBS_UNICODE));
    return tables.back();
}

Variant* CreateSelectingTable(HWND frame)
{
    tables.push_back(new SelectingTableVariant(frame));
    return tables.back();
}

Variant* CreateCachedTable(HWND frame)
{
    tables.push_back(new TableVariant(frame, CachedTableId, "cache on (instant parent)", false));
    if (TB_StartCache(tables.back()->Window(), 31) != 1)
        printf("note: the cache did not start\n");
    return tables.back();
}

Variant* CreateListViewVariant(HWND frame)
{
    // Registers the ListView's window class, which must exist before CreateChild can create the
    // window.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    return listView = new ListViewVariant(frame);
}

// Stays out of tables and has its own record and counter, so its requests don't mix with a
// variant's. A second call redirects bestFitRecord to the new window.
HWND CreateBestFitTable(HWND frame, int rows)
{
    HWND window = CreateChild(TQ3220_CLASS, 0, frame, BestFitId);
    bestFitRecord = reinterpret_cast<CellRecord*>(SendMessageA(window, TBM_GETCELLRECORD, 0, 0));
    SendMessageA(window, WM_SETFONT, WPARAM(SceneLook().font), 0);
    SendMessageA(window, TBM_SETCOLCOUNT, ColumnCount, 0);
    SendMessageA(window, TBM_SETROWCOUNT, 0, rows);
    return window;
}

long BestFitRequests()
{
    // A running total that is not reset; the cost of one fit is the difference between two
    // readings.
    return bestFitRequests;
}

// True means the message came from one of these windows and is finished with, with result 0, even
// if it was not a cell request. False leaves it to the caller.
bool AnswerNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    if (message == WM_COMMAND && LOWORD(wParam) == BestFitId) {
        // The record is still null while CreateBestFitTable is creating the window, and
        // notifications can already arrive then.
        if (HIWORD(wParam) == TBN_GETCELL && bestFitRecord) {
            ++bestFitRequests;
            CellText(bestFitRecord->row, bestFitRecord->column, bestFitRecord->text);
        }
        return true;
    }
    if (message == WM_COMMAND)
        for (TableVariant* table : tables)
            if (LOWORD(wParam) == table->Id()) {
                if (HIWORD(wParam) == TBN_GETCELL)
                    table->Answer();
                return true;
            }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom == ListViewId && header->code == LVN_GETDISPINFOA && listView)
            listView->Answer(reinterpret_cast<NMLVDISPINFOA*>(lParam));
        return header->idFrom == ListViewId;
    }
    return false;
}
