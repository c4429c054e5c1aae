#include "data.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using Column = OrderColumnId;

static const char* const CurrencySymbol = "EUR";

const OrderColumn OrderColumns[OrderColumnCount] = {
    {8, 2}, {13, 0}, {4, 6}, {17, 0}, {11, 0}, {11, 0}, {19, 0}, {9, 0}, {5, 2}, {12, 2}, {14, 2}, {12, 0}, {11, 0},
};

// The edited columns, left to right: an upper-case product code, the unit
// price and the order date.
static const struct { Column column; EditFormat format; } Editable[] = {
    {CodeColumn, {"AAA-nnn", "___-___"}},
    {UnitPriceColumn, {"NNNNNNNN", ""}},
    {DateColumn, {"nn/nn/nnnn", "__/__/____"}},
};
constexpr int EditableCount = int(sizeof Editable / sizeof Editable[0]);

// Edited cells by row and column, over the generated ones, and the edited
// unit prices in cents by row.
static std::map<std::pair<int, int>, std::string> editedCells;
static std::map<int, long long> editedPrices;

static const char* const FirstNames[] = {"Anna", "Ben", "Clara", "David", "Elena", "Farid", "Greta", "Hugo",
                                         "Ines", "Jonas", "Karin", "Luis", "Maya", "Niklas", "Olga", "Pedro"};
static const char* const LastNames[] = {"Andersen", "Brandt", "Costa", "Dubois", "Eriksson", "Fischer",
                                        "Garcia", "Horvat", "Ivanova", "Jensen", "Kowalski", "Lindqvist",
                                        "Moreau", "Novak", "Okafor", "Petrov", "Quinn", "Rossi"};
static const struct { const char* city; const char* country; } Places[] = {
    {"Amsterdam", "Netherlands"}, {"Barcelona", "Spain"},   {"Berlin", "Germany"},     {"Dublin", "Ireland"},
    {"Geneva", "Switzerland"},    {"Helsinki", "Finland"},  {"Lisbon", "Portugal"},    {"Lyon", "France"},
    {"Milan", "Italy"},           {"Oslo", "Norway"},       {"Prague", "Czechia"},     {"Vienna", "Austria"},
    {"Warsaw", "Poland"},         {"Zagreb", "Croatia"},
};
static const struct { const char* name; int cents; const char* code; } Products[] = {
    {"Desk lamp, brass", 4990, "LMP"},       {"Office chair", 18900, "CHR"},      {"Standing desk", 54900, "DSK"},
    {"Monitor arm", 8950, "ARM"},            {"Keyboard, compact", 6900, "KBD"},  {"Notebook, A5 ruled", 450, "NTB"},
    {"Fountain pen", 3200, "PEN"},           {"Filing cabinet", 21900, "CAB"},    {"Whiteboard 120x90", 11900, "WBD"},
    {"Cable tray", 2490, "TRY"},             {"Headset, wireless", 12900, "HDS"}, {"Paper, 500 sheets", 599, "PPR"},
};
static const char* const SalesReps[] = {"T. Becker", "S. Laine", "M. Ortega", "R. Sato", "J. Walsh", "K. Meyer"};

enum OrderStatus { Delivered, Shipped, Packing, BackOrdered, Cancelled, StatusCount };
static const struct { const char* text; COLORREF mark; } Statuses[StatusCount] = {
    {"Delivered", RGB(46, 160, 67)},  {"Shipped", RGB(52, 120, 246)}, {"Packing", RGB(245, 166, 35)},
    {"Back-ordered", RGB(214, 48, 49)}, {"Cancelled", RGB(140, 140, 140)},
};
static HBITMAP statusMarks[StatusCount];

template <typename T, int N>
static constexpr unsigned CountOf(T (&)[N]) { return N; }

// A well-mixed number for (row, salt): the same order always shows the same values.
static unsigned Mix(int row, unsigned salt)
{
    unsigned value = unsigned(row) * 0x9E3779B9u + salt * 0x85EBCA6Bu;
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

static unsigned Pick(int row, unsigned salt, unsigned count) { return Mix(row, salt) % count; }

// Orders are numbered in date order, about 400 a day from 1 January 2019.
static void FormatOrderDate(char* out, int row)
{
    // Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
    int days = 17897 + row / 400 + 719468;
    int era = days / 146097;
    int dayOfEra = days - era * 146097;
    int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int monthIndex = (5 * dayOfYear + 2) / 153;
    int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    int year = yearOfEra + era * 400 + (month <= 2);
    FormatDate(out, day, month, year);
}

void FormatGrouped(char* out, int size, long long value)
{
    char digits[32];
    int length = snprintf(digits, sizeof digits, "%lld", value < 0 ? -value : value);
    int written = 0;
    if (value < 0 && written < size - 1)
        out[written++] = '-';
    for (int i = 0; i < length && written < size - 1; ++i) {
        if (i > 0 && (length - i) % 3 == 0 && written < size - 1)
            out[written++] = ',';
        if (written < size - 1)
            out[written++] = digits[i];
    }
    out[written] = '\0';
}

// The date as the edit's mask "nn/nn/nnnn" reads it: month, day, four-digit year.
void FormatDate(char* out, int day, int month, int year)
{
    TB_DateToString(out, day, month, year, "/", 2 | 0x10);
}

void FormatAmount(char* out, long long cents)
{
    // The library prints six decimals before it cuts after the second, so an
    // amount in cents comes out as it is.
    TB_CurrencyToString(out, double(cents) / 100, 1, CurrencySymbol);
}

static OrderStatus StatusOf(int row)
{
    // Recent orders are still on their way; older ones are mostly delivered.
    unsigned roll = Pick(row, 11, 100);
    if (roll < 4)
        return Cancelled;
    if (row < OrderCount - 3000)
        return roll < 8 ? BackOrdered : Delivered;
    return roll < 30 ? Packing : roll < 40 ? BackOrdered : Shipped;
}

static int QuantityOf(int row) { return 1 + int(Pick(row, 5, 24)); }

// A solid square with a darker edge: it needs no background, so it looks the
// same on every row band.
static HBITMAP MakeMark(HDC screen, int size, COLORREF color)
{
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT all = {0, 0, size, size};
    HBRUSH fill = CreateSolidBrush(color);
    HBRUSH edge = CreateSolidBrush(RGB(GetRValue(color) * 3 / 5, GetGValue(color) * 3 / 5, GetBValue(color) * 3 / 5));
    FillRect(memory, &all, fill);
    FrameRect(memory, &all, edge);
    DeleteObject(edge);
    DeleteObject(fill);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    return bitmap;
}

void CreateStatusMarks(HDC screen, int cellHeight)
{
    // The table draws a bitmap at its own size when it fits the cell with a 2-pixel margin.
    int size = cellHeight > 16 ? cellHeight - 8 : 8;
    for (int status = 0; status < StatusCount; ++status)
        statusMarks[status] = MakeMark(screen, size, Statuses[status].mark);
}

void DeleteStatusMarks()
{
    for (HBITMAP& mark : statusMarks) {
        DeleteObject(mark);
        mark = nullptr;
    }
}

const char* const OrderColumnTitles[OrderColumnCount] = {
    "Order", "Status", "Paid", "Customer", "City", "Country", "Product", "Code", "Qty", "Unit price", "Total",
    "Date", "Sales rep",
};

void DescribeHeadingCell(CellRecord& cell, bool rowHeading)
{
    if (rowHeading) {
        FormatGrouped(cell.text, sizeof cell.textBuffer, cell.row + 1);
        cell.alignment = 2;
    } else if (cell.column >= 0 && cell.column < OrderColumnCount) {
        lstrcpynA(cell.text, OrderColumnTitles[cell.column], sizeof cell.textBuffer);
    }
}

static const std::string* EditedText(int row, int column)
{
    auto found = editedCells.find({row, column});
    return found == editedCells.end() ? nullptr : &found->second;
}

static long long UnitCents(int row, int generated)
{
    auto found = editedPrices.find(row);
    return found == editedPrices.end() ? generated : found->second;
}

const EditFormat* EditFormatOf(int column)
{
    for (const auto& editable : Editable)
        if (editable.column == column)
            return &editable.format;
    return nullptr;
}

int NextEditableColumn(int column, int step, bool* wrapped)
{
    int index = 0;
    while (index < EditableCount && Editable[index].column != column)
        ++index;
    if (index == EditableCount)
        index = step > 0 ? -1 : EditableCount;  // from a column that is not edited
    index += step;
    *wrapped = index < 0 || index >= EditableCount;
    return Editable[(index + EditableCount) % EditableCount].column;
}

bool KeepEditedCell(int row, int column, const char* text)
{
    if (!EditFormatOf(column))
        return false;
    if (column == UnitPriceColumn) {
        // Kept in cents and shown formatted, like the generated prices.
        char* end = nullptr;
        double amount = strtod(text, &end);
        if (end == text || !(amount >= 0 && amount < 1e9))
            return false;  // nothing that reads as an amount: the old price stays
        editedPrices[row] = (long long)(amount * 100 + 0.5);
        return true;
    }
    editedCells[{row, column}] = text;
    return true;
}

void EditTextOf(int row, int column, char* out, int size)
{
    if (column != UnitPriceColumn) {
        OrderCellText(row, column, out, size);
        return;
    }
    // The price's digits and point, which the mask "NNNNNNNN" takes as they stand.
    long long cents = UnitCents(row, Products[Pick(row, 4, CountOf(Products))].cents);
    snprintf(out, size, "%lld.%02d", cents / 100, int(cents % 100));
}

void OrderCellText(int row, int column, char* out, int size)
{
    CellRecord cell = {};
    cell.row = row;
    cell.column = column;
    cell.text = cell.textBuffer;
    DescribeOrderCell(cell);
    lstrcpynA(out, cell.text, size);
}

void DescribeOrderCell(CellRecord& cell)
{
    int row = cell.row;
    char* text = cell.text;
    const int size = sizeof cell.textBuffer;
    const auto& product = Products[Pick(row, 4, CountOf(Products))];
    const auto& place = Places[Pick(row, 3, CountOf(Places))];
    OrderStatus status = StatusOf(row);

    cell.alignment = OrderColumns[cell.column].alignment;
    // Every other row on a light band, except the cells the table highlights.
    bool highlighted = Highlighted(cell);
    if (!highlighted && row % 2)
        cell.backColor = RGB(243, 246, 250);
    if (status == Cancelled && !highlighted)
        cell.textColor = RGB(128, 128, 128);

    // What the user kept.
    if (const std::string* edited = EditedText(row, cell.column)) {
        snprintf(text, size, "%s", edited->c_str());
        return;
    }

    switch (Column(cell.column)) {
    case NumberColumn:
        FormatGrouped(text, size, row + 1);
        break;
    case StatusColumn:
        cell.bitmap = statusMarks[status];
        snprintf(text, size, "%s", Statuses[status].text);
        break;
    case PaidColumn: {
        bool paid = status != Cancelled && Pick(row, 6, 5) != 0;
        cell.flags = paid ? TBF_CHECKED : TBF_UNCHECKED;
        // No text: the box is centred in the cell. A screen reader asks
        // without painting (no device context, empty rectangle) and hears
        // the box in words.
        if (!cell.hdc && IsRectEmpty(&cell.rect))
            snprintf(text, size, "%s", paid ? "paid" : "not paid");
        else
            text[0] = '\0';
        break;
    }
    case CustomerColumn:
        snprintf(text, size, "%s %s", FirstNames[Pick(row, 1, CountOf(FirstNames))],
                 LastNames[Pick(row, 2, CountOf(LastNames))]);
        break;
    case CityColumn:
        snprintf(text, size, "%s", place.city);
        break;
    case CountryColumn:
        snprintf(text, size, "%s", place.country);
        break;
    case ProductColumn:
        snprintf(text, size, "%s", product.name);
        break;
    case CodeColumn:
        snprintf(text, size, "%s-%03u", product.code, 100 + Pick(row, 8, 900));
        break;
    case QuantityColumn:
        snprintf(text, size, "%d", QuantityOf(row));
        break;
    case UnitPriceColumn:
        FormatAmount(text, UnitCents(row, product.cents));
        break;
    case TotalColumn:
        FormatAmount(text, UnitCents(row, product.cents) * QuantityOf(row));
        break;
    case DateColumn:
        FormatOrderDate(text, row);
        break;
    case SalesRepColumn:
        snprintf(text, size, "%s", SalesReps[Pick(row, 7, CountOf(SalesReps))]);
        break;
    }
}
