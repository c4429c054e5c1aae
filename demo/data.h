// The demo's order book: a million orders, each cell computed from its row,
// so nothing is stored per order.
#pragma once

#include "tq3220.h"

constexpr int OrderCount = 1000000;
constexpr int OrderColumnCount = 13;

// Columns, left to right: order number, status, paid, customer, city, country,
// product, product code, quantity, unit price, total, order date, sales representative.
enum OrderColumnId {
    NumberColumn, StatusColumn, PaidColumn, CustomerColumn, CityColumn, CountryColumn, ProductColumn, CodeColumn,
    QuantityColumn, UnitPriceColumn, TotalColumn, DateColumn, SalesRepColumn
};

// Width in average characters and text alignment of a column.
struct OrderColumn {
    int widthChars;
    int alignment;  // 0 left, 2 right, 6 centred
};
extern const OrderColumn OrderColumns[OrderColumnCount];
extern const char* const OrderColumnTitles[OrderColumnCount];

// Whether the table paints the cell it asks for in the highlight colours:
// the current cell, or a cell of the selected range.
template <typename Record>
bool Highlighted(const Record& cell)
{
    return cell.param1 || (cell.flags & TBF_SELECTED);
}

// The status column shows a coloured mark per status; the bitmaps belong to
// the application and are made once, for cells of the given height.
void CreateStatusMarks(HDC screen, int cellHeight);
void DeleteStatusMarks();

// Answers TBN_GETCELL: writes the text and decorations of cell.row, cell.column.
// Cells the user has edited show the kept text.
void DescribeOrderCell(CellRecord& cell);

// Answers a heading's TBN_GETCELL: the column's title, or the order number of
// the row in the row heading.
void DescribeHeadingCell(CellRecord& cell, bool rowHeading);

// The columns a user may edit in place, with the mask and prompt of the edit.
struct EditFormat {
    const char* mask;
    const char* prompt;
};
const EditFormat* EditFormatOf(int column);  // null for a column that is not edited

// The next editable column after (step 1) or before (step -1) the column,
// wrapping around; `wrapped` tells whether it went past the row's end.
int NextEditableColumn(int column, int step, bool* wrapped);

// The text an edit of the cell starts with: the cell's text, an amount without
// its currency and grouping.
void EditTextOf(int row, int column, char* out, int size);

// Keeps an edited cell's text over the generated value; false when the text
// does not read as a value of the column and the old value stays.
bool KeepEditedCell(int row, int column, const char* text);

// The text of one order cell, as the table shows it.
void OrderCellText(int row, int column, char* out, int size);

// Amounts in cents and dates as the order table shows them, through the
// library's formatting functions: "EUR 1,234.50", "07/04/2025".
void FormatAmount(char* out, long long cents);
void FormatDate(char* out, int day, int month, int year);

// "1,234,567"
void FormatGrouped(char* out, int size, long long value);
