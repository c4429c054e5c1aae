// The international order list: customers and cities in Greek, Cyrillic,
// Arabic, Hebrew, Chinese and Japanese, and a name beyond the Basic
// Multilingual Plane, in a Unicode table. Its notifications come through the
// wide record; amounts are written by TB_CurrencyToStringW with each
// country's own symbol. The customer and the city are edited in place with
// the wide edit, so a name may be typed in any script.
#include <windows.h>
#include <cwchar>
#include <map>
#include <string>

#include "data.h"
#include "demo.h"

namespace {

struct InternationalOrder {
    const wchar_t* customer;
    const wchar_t* city;
    const wchar_t* country;
    const wchar_t* currency;
    double amount;
};

const InternationalOrder Orders[] = {
    {L"Γιώργος Παπαδόπουλος", L"Αθήνα", L"Ελλάδα", L"€", 1250.00},
    {L"Наталья Иванова", L"Москва", L"Россия", L"₽", 48300.00},
    {L"فاطمة الزهراء", L"القاهرة", L"مصر", L"ج.م", 7420.50},
    {L"דוד כהן", L"תל אביב", L"ישראל", L"₪", 2960.00},
    {L"王小明", L"北京", L"中国", L"¥", 8815.00},
    {L"佐藤花子", L"東京", L"日本", L"¥", 132000.00},
    // Mathematical sans-serif letters and a smiling face: every one a surrogate pair.
    {L"\U0001D5B2\U0001D5C8\U0001D5C5 \U0001D5B2\U0001D5CD\U0001D5CE\U0001D5BD\U0001D5C2\U0001D5C8 \U0001F600",
     L"Lisboa", L"Portugal", L"€", 640.00},
    {L"Ελένη Νικολάου", L"Θεσσαλονίκη", L"Ελλάδα", L"€", 389.90},
    {L"Олег Шевченко", L"Київ", L"Україна", L"₴", 15600.00},
    {L"أحمد المنصوري", L"دبي", L"الإمارات", L"د.إ", 4100.00},
    {L"שרה לוי", L"ירושלים", L"ישראל", L"₪", 815.40},
    {L"李华", L"上海", L"中国", L"¥", 2300.00},
    {L"鈴木一郎", L"大阪", L"日本", L"¥", 56800.00},
    {L"Стефан Димитров", L"София", L"България", L"лв", 1275.00},
    {L"Νίκος Κωνσταντίνου", L"Λευκωσία", L"Κύπρος", L"€", 2045.00},
    {L"يوسف بن علي", L"تونس", L"تونس", L"د.ت", 990.00},
    {L"מיכאל אברהם", L"חיפה", L"ישראל", L"₪", 3330.00},
    {L"陈美玲", L"台北", L"台湾", L"NT$", 12600.00},
    {L"高橋さくら", L"京都", L"日本", L"¥", 9900.00},
    {L"Анна Смирнова", L"Санкт-Петербург", L"Россия", L"₽", 22150.00},
};
constexpr int InternationalOrderCount = int(sizeof Orders / sizeof Orders[0]);

const struct { const wchar_t* title; int widthChars; int alignment; } Columns[InternationalColumnCount] = {
    {L"No.", 8, 2}, {L"Customer", 26, 0}, {L"City", 20, 0}, {L"Amount", 17, 2}, {L"Country", 14, 0},
};

// Free text of up to 40 characters in any script.
constexpr const wchar_t* NameMask = L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

std::map<std::pair<int, int>, std::wstring> editedNames;  // (row, column): the text kept
bool discardEdit = false;

bool Editable(int column)
{
    return column == CustomerNameColumn || column == CityNameColumn;
}

std::wstring NameOf(int row, int column)
{
    auto edited = editedNames.find({row, column});
    if (edited != editedNames.end())
        return edited->second;
    return column == CustomerNameColumn ? Orders[row].customer : Orders[row].city;
}

void DescribeInternationalCell(CellRecordW& cell)
{
    const InternationalOrder& order = Orders[cell.row];
    WCHAR* text = cell.text;
    const int size = int(sizeof cell.textBuffer / sizeof cell.textBuffer[0]);
    cell.alignment = Columns[cell.column].alignment;
    if (!Highlighted(cell) && cell.row % 2)
        cell.backColor = RGB(243, 246, 250);
    switch (InternationalColumnId(cell.column)) {
    case InternationalNumberColumn:   swprintf(text, size, L"%d", 200001 + cell.row); break;
    case CustomerNameColumn:
    case CityNameColumn:     lstrcpynW(text, NameOf(cell.row, cell.column).c_str(), size); break;
    case CountryNameColumn:  lstrcpynW(text, order.country, size); break;
    case AmountPaidColumn:   TB_CurrencyToStringW(text, order.amount, 1, order.currency); break;
    case InternationalColumnCount:    break;
    }
}

// Tab and Shift+Tab go between the customer and the city.
int NextNameColumn(int column, int step, bool* wrapped)
{
    *wrapped = (step > 0) == (column == CityNameColumn);
    return column == CityNameColumn ? CustomerNameColumn : CityNameColumn;
}

void OnEditEnd(const CellRecordW& cell)
{
    if (!discardEdit && Editable(cell.column) && cell.row >= 0 && cell.row < InternationalOrderCount)
        editedNames[{cell.row, cell.column}] = cell.text;
    discardEdit = false;
    SendMessageW(demo.international, TBM_REDRAWROW, 0, cell.row);
}

void OnKey(const CellRecordW& cell)
{
    if (cell.param1 == -VK_F2)
        StartInternationalEdit(cell.column, cell.row);
}

}  // namespace

bool StartInternationalEdit(int column, int row)
{
    if (!Editable(column) || row < 0 || row >= InternationalOrderCount || BestFitRunning())
        return false;
    return TB_StartEditExW(demo.international, NameOf(row, column).c_str(), NameMask, L"", 0, column, row) != 0;
}

bool CreateInternationalTable()
{
    demo.international = CreateChild(TQ3220_CLASS, "", TBS_UNICODE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                                     InternationalTableId);
    demo.internationalColumns = CreateChild(TQ3220_CLASS, "", TBS_HEADING | TBS_3D, InternationalColumnsId);
    demo.internationalRows = CreateChild(TQ3220_CLASS, "", TBS_HEADING | TBS_3D | TBS_ROWHEADING,
                                         InternationalRowsId);
    if (!demo.international || !demo.internationalColumns || !demo.internationalRows)
        return false;
    demo.wideCell = reinterpret_cast<CellRecordW*>(SendMessageW(demo.international, TBM_GETCELLRECORD, 0, 0));
    HWND table = demo.international;
    for (HWND window : {table, demo.internationalColumns, demo.internationalRows})
        SendMessageW(window, WM_SETFONT, WPARAM(demo.scriptFont), 0);
    SendMessageW(table, TBM_SETROWSPACING, 8, 0);
    SendMessageW(table, TBM_SETCOLCOUNT, InternationalColumnCount, 0);
    for (int column = 0; column < InternationalColumnCount; ++column)
        SendMessageW(table, TBM_SETCOLWIDTHCHARS, column, Columns[column].widthChars);
    SetListLook(table);
    SendMessageW(table, TBM_SETROWCOUNT, 0, InternationalOrderCount);
    SendMessageW(table, TBM_ATTACHHEADING, 0, LPARAM(demo.internationalColumns));
    SendMessageW(table, TBM_ATTACHHEADING, 1, LPARAM(demo.internationalRows));
    SendMessageW(table, TBM_ENABLECOLRESIZE, 1, 0);
    return true;
}

void ShowInternationalStatus()
{
    SetStatus("International orders: Enter or F2 edits the customer or the city in any script; "
              "Ctrl+C copies the cell as Unicode text; Ctrl+U goes back to the order book.");
}

LRESULT OnInternationalNotification(int code)
{
    const CellRecordW& cell = *demo.wideCell;
    switch (code) {
    case TBN_GETCELL:  DescribeInternationalCell(*demo.wideCell); break;
    case TBN_ENTER:
    case TBN_DBLCLK:   StartInternationalEdit(cell.column, cell.row); break;
    case TBN_KEY:      OnKey(cell); break;
    case TBN_EDITKEY:
        FollowEditKey(demo.international, cell.param1, cell.column, cell.row, StartInternationalEdit, NextNameColumn,
                      &discardEdit);
        break;
    case TBN_EDITEND:  OnEditEnd(cell); break;
    }
    return 0;
}

// The titles above the columns and the order's place in the list beside the rows.
LRESULT OnInternationalHeadingNotification(HWND heading, int code)
{
    CellRecordW& cell = *demo.wideCell;
    if (code != TBN_GETCELL)
        return 0;
    if (heading == demo.internationalRows)
        swprintf(cell.text, sizeof cell.textBuffer / sizeof cell.textBuffer[0], L"%d", cell.row + 1);
    else if (cell.column >= 0 && cell.column < InternationalColumnCount)
        lstrcpyW(cell.text, Columns[cell.column].title);
    return 0;
}
