// The picked list below the order table: orders dragged onto it from the
// order table (or picked with Insert), and files dropped on either table from
// the shell, each with its details, amount or size and date.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data.h"
#include "demo.h"

namespace {

struct PickedItem {
    bool file = false;
    int order = -1;    // the order's row, for an order
    std::string name;  // a file's name and folder
    std::string folder;
    bool directory = false;
    long long size = 0;
    int day = 0, month = 0, year = 0;  // last written, 0 when unknown
};

enum PickedColumn { KindColumn, ItemColumn, DetailsColumn, AmountColumn, WhenColumn, PickedColumnCount };
const struct { const char* title; int widthChars; int alignment; } PickedColumns[PickedColumnCount] = {
    {"Kind", 7, 0}, {"Item", 22, 0}, {"Details", 42, 0}, {"Amount or size", 16, 2}, {"Date", 12, 0},
};

constexpr size_t MostItems = 10000;
const COLORREF DropZoneColor = RGB(255, 248, 214);  // the list's background while a drag runs

std::vector<PickedItem> items;
bool dragging = false;  // a TBN_DROP on the list during our drag brings an order

void ShowItems()
{
    // Without items one row tells what the list is for.
    SendMessageA(demo.picked, TBM_SETROWCOUNT, 0, items.empty() ? 1 : int(items.size()));
    if (items.empty())
        SendMessageA(demo.picked, TBM_HIDECURROW, 0, 0);  // nothing to select
    TB_RedrawTable(demo.picked);
}

// After items were added: the newest in view and current.
void ShowAdded()
{
    ShowItems();
    SendMessageA(demo.picked, TBM_SETCURROW, 0, int(items.size()) - 1);
}

void Add(const PickedItem& item)
{
    if (items.size() >= MostItems)
        return;
    items.push_back(item);
    ShowAdded();
}

void DescribeOrderItem(CellRecord& cell, int order)
{
    char customer[64], product[64];
    switch (cell.column) {
    case KindColumn:
        lstrcpyA(cell.text, "Order");
        break;
    case ItemColumn:
        lstrcpyA(cell.text, "Order ");
        FormatGrouped(cell.text + 6, 32, order + 1);
        break;
    case DetailsColumn:
        OrderCellText(order, CustomerColumn, customer, sizeof customer);
        OrderCellText(order, ProductColumn, product, sizeof product);
        snprintf(cell.text, sizeof cell.textBuffer, "%s: %s", customer, product);
        break;
    case AmountColumn:
        OrderCellText(order, TotalColumn, cell.text, sizeof cell.textBuffer);
        break;
    case WhenColumn:
        OrderCellText(order, DateColumn, cell.text, sizeof cell.textBuffer);
        break;
    }
}

void DescribeFileItem(CellRecord& cell, const PickedItem& item)
{
    switch (cell.column) {
    case KindColumn:
        lstrcpyA(cell.text, item.directory ? "Folder" : "File");
        break;
    case ItemColumn:
        lstrcpynA(cell.text, item.name.c_str(), sizeof cell.textBuffer);
        break;
    case DetailsColumn:
        lstrcpynA(cell.text, item.folder.c_str(), sizeof cell.textBuffer);
        break;
    case AmountColumn:
        if (!item.directory) {
            FormatGrouped(cell.text, 40, item.size);
            lstrcatA(cell.text, " bytes");
        }
        break;
    case WhenColumn:
        if (item.year)
            FormatDate(cell.text, item.day, item.month, item.year);
        break;
    }
}

void DescribePickedCell(CellRecord& cell)
{
    cell.text[0] = '\0';
    if (cell.column < 0 || cell.column >= PickedColumnCount)
        return;
    cell.alignment = PickedColumns[cell.column].alignment;
    if (items.empty()) {
        if (cell.column == DetailsColumn)
            lstrcpyA(cell.text, "Drag orders here, or drop files on either table.");
        cell.textColor = GetSysColor(COLOR_GRAYTEXT);
        return;
    }
    if (cell.row < 0 || cell.row >= int(items.size()))
        return;
    const PickedItem& item = items[size_t(cell.row)];
    if (item.file)
        DescribeFileItem(cell, item);
    else
        DescribeOrderItem(cell, item.order);
}

PickedItem FileItem(const char* path)
{
    PickedItem item;
    item.file = true;
    std::string full = path;
    size_t slash = full.find_last_of("\\/");
    item.name = slash == std::string::npos ? full : full.substr(slash + 1);
    item.folder = slash == std::string::npos ? std::string() : full.substr(0, slash);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        item.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        item.size = (long long)data.nFileSizeHigh << 32 | data.nFileSizeLow;
        FILETIME local;
        SYSTEMTIME written;
        if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &written)) {
            item.day = written.wDay;
            item.month = written.wMonth;
            item.year = written.wYear;
        }
    }
    return item;
}

void OnPickedKey(const CellRecord& cell)
{
    switch (-cell.param1) {
    case VK_DELETE: RemovePicked(cell.row); break;
    case VK_TAB:    SetFocus(demo.table); break;
    }
}

void OnPickedDrop(const CellRecord& drop)
{
    if (!dragging) {
        ListDroppedFiles(drop);
        return;
    }
    PickOrder(drop.param1);  // the value of our drag is the order's row
}

}  // namespace

bool CreatePickedTable()
{
    demo.picked = CreateChild(TQ3220_CLASS, "", WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, PickedTableId);
    demo.pickedHeading = CreateChild(TQ3220_CLASS, "", TBS_HEADING | TBS_3D, PickedHeadingId);
    if (!demo.picked || !demo.pickedHeading)
        return false;
    for (HWND window : {demo.picked, demo.pickedHeading})
        SendMessageA(window, WM_SETFONT, WPARAM(demo.font), 0);
    SendMessageA(demo.picked, TBM_SETROWSPACING, 6, 0);
    SendMessageA(demo.picked, TBM_SETCOLCOUNT, PickedColumnCount, 0);
    for (int column = 0; column < PickedColumnCount; ++column)
        SendMessageA(demo.picked, TBM_SETCOLWIDTHCHARS, column, PickedColumns[column].widthChars);
    SendMessageA(demo.picked, TBM_SETFILLLAST, 1, 0);
    SendMessageA(demo.picked, TBM_SETROWLINES, 1, 0);
    SendMessageA(demo.picked, TBM_SETLINEPEN, 0, LPARAM(demo.gridPen));
    SendMessageA(demo.picked, TBM_SETLINEPEN, 1, LPARAM(demo.gridPen));
    SendMessageA(demo.picked, TBM_SETHIGHLIGHT, 1, 0);
    SendMessageA(demo.picked, TBM_ATTACHHEADING, 0, LPARAM(demo.pickedHeading));
    SendMessageA(demo.picked, TBM_ENABLECOLRESIZE, 1, 0);
    // Rows dragged from the order table, and files from the shell.
    SendMessageA(demo.picked, TBM_ACCEPTDROPS, 1, 0);
    DragAcceptFiles(demo.picked, TRUE);
    ShowItems();
    return true;
}

// Drags the order until the button is released; the list takes it when it is
// released over the list (TBN_DROP). The list shows where it may go.
void DragOrder(int row)
{
    char name[48] = "Order ";
    FormatGrouped(name + 6, 32, row + 1);
    char* strings[] = {name, nullptr};
    char text[128];
    snprintf(text, sizeof text, "Dragging %s: release it over the picked list below to add it there.", name);
    SetStatus(text);
    SendMessageA(demo.picked, TBM_SETBKCOLOR, 0, DropZoneColor);
    TB_RedrawTable(demo.picked);

    dragging = true;
    TB_DragStart(demo.table, LoadCursorA(nullptr, IDC_HAND), strings, row);
    dragging = false;

    SendMessageA(demo.picked, TBM_SETBKCOLOR, 0, GetSysColor(COLOR_WINDOW));
    TB_RedrawTable(demo.picked);
    ShowCurrentOrder();
}

void PickOrder(int row)
{
    PickOrders(row, row);
}

int PickOrders(int first, int last)
{
    size_t before = items.size();
    for (int row = std::max(first, 0); row <= std::min(last, OrderCount - 1) && items.size() < MostItems; ++row) {
        PickedItem item;
        item.order = row;
        items.push_back(item);
    }
    // Shown once for all of them: a block may hold thousands.
    if (items.size() != before)
        ShowAdded();
    return int(items.size() - before);
}

// The names are valid only while the drop is reported, and the record is
// the one every notification fills, also those that adding rows brings: the
// names are copied first.
void ListDroppedFiles(const CellRecord& drop)
{
    auto* names = reinterpret_cast<char**>(INT_PTR(drop.param2));
    std::vector<std::string> files;
    for (int i = 0; names && i < drop.param1; ++i)
        files.push_back(names[i]);
    for (const std::string& file : files)
        Add(FileItem(file.c_str()));
    char text[64];
    snprintf(text, sizeof text, "%d file%s dropped.", int(files.size()), files.size() == 1 ? "" : "s");
    SetStatus(text);
}

void RemovePicked(int row)
{
    if (row < 0 || row >= int(items.size()))
        return;
    items.erase(items.begin() + row);
    ShowItems();
}

void ClearPicked()
{
    items.clear();
    ShowItems();
}

int PickedCount()
{
    return int(items.size());
}

LRESULT OnPickedNotification(int code)
{
    const CellRecord& cell = *demo.cell;
    switch (code) {
    case TBN_GETCELL: DescribePickedCell(*demo.cell); break;
    case TBN_KEY:     OnPickedKey(cell); break;
    case TBN_DROP:    OnPickedDrop(cell); break;
    }
    return 0;
}

LRESULT OnPickedHeadingNotification(int code)
{
    CellRecord& cell = *demo.cell;
    if (code == TBN_GETCELL && cell.column >= 0 && cell.column < PickedColumnCount)
        lstrcpyA(cell.text, PickedColumns[cell.column].title);
    return 0;
}
