// What a screen reader finds: the platform's own client side (loaded here as
// a reader loads it) walks tables and headings, reads names, states and
// places, and listens to the events of moves, scrolls and edits.
#include "harness.h"
#include "foreign_table.h"
#include "pixels.h"
#include "data.h"
#include "demo.h"
#include "international_texts.h"

#include <oleacc.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The client side, loaded when a test first needs it so that this process
// shows what an application that is never asked loads.
struct Client {
    HRESULT(WINAPI* coInitialize)(void*);
    HRESULT(WINAPI* fromWindow)(HWND, DWORD, REFIID, void**);
    HRESULT(WINAPI* fromEvent)(HWND, DWORD, DWORD, IAccessible**, VARIANT*);
    HRESULT(WINAPI* children)(IAccessible*, LONG, LONG, VARIANT*, LONG*);
    void(WINAPI* freeString)(BSTR);
    UINT(WINAPI* stringLength)(BSTR);
    HRESULT(WINAPI* clear)(VARIANT*);
};

const Client& TheClient()
{
    static Client client = [] {
        Client c = {};
        HMODULE ole = LoadLibraryA("ole32.dll"), acc = LoadLibraryA("oleacc.dll"), aut = LoadLibraryA("oleaut32.dll");
        c.coInitialize = reinterpret_cast<decltype(c.coInitialize)>(GetProcAddress(ole, "CoInitialize"));
        c.fromWindow = reinterpret_cast<decltype(c.fromWindow)>(GetProcAddress(acc, "AccessibleObjectFromWindow"));
        c.fromEvent = reinterpret_cast<decltype(c.fromEvent)>(GetProcAddress(acc, "AccessibleObjectFromEvent"));
        c.children = reinterpret_cast<decltype(c.children)>(GetProcAddress(acc, "AccessibleChildren"));
        c.freeString = reinterpret_cast<decltype(c.freeString)>(GetProcAddress(aut, "SysFreeString"));
        c.stringLength = reinterpret_cast<decltype(c.stringLength)>(GetProcAddress(aut, "SysStringLen"));
        c.clear = reinterpret_cast<decltype(c.clear)>(GetProcAddress(aut, "VariantClear"));
        c.coInitialize(nullptr);
        return c;
    }();
    return client;
}

const IID AccessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

VARIANT Self()
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

VARIANT Id(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// An accessible object held by the test; released at the end of its scope.
class Object {
public:
    Object() = default;
    explicit Object(IAccessible* object) : object_(object) {}
    Object(Object&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    Object& operator=(Object&& other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Object()
    {
        if (object_)
            object_->Release();
    }
    IAccessible* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    static Object OfWindow(HWND window)
    {
        IAccessible* object = nullptr;
        if (FAILED(TheClient().fromWindow(window, DWORD(OBJID_CLIENT), AccessibleId,
                                          reinterpret_cast<void**>(&object))))
            return {};
        return Object(object);
    }
    // The object a VARIANT of a child call or a navigation holds.
    static Object From(VARIANT& v)
    {
        Object result;
        if (v.vt == VT_DISPATCH && v.pdispVal) {
            IAccessible* object = nullptr;
            v.pdispVal->QueryInterface(AccessibleId, reinterpret_cast<void**>(&object));
            result = Object(object);
        }
        TheClient().clear(&v);
        return result;
    }

    Object Child(LONG id) const
    {
        IDispatch* child = nullptr;
        if (object_->get_accChild(Id(id), &child) != S_OK || !child)
            return {};
        VARIANT v;
        v.vt = VT_DISPATCH;
        v.pdispVal = child;
        return From(v);
    }
    std::string Name(LONG id = CHILDID_SELF) const
    {
        std::wstring wide = WideName(id);
        return std::string(wide.begin(), wide.end());
    }
    // The name as the client receives it, every code unit of the BSTR.
    std::wstring WideName(LONG id = CHILDID_SELF) const
    {
        BSTR name = nullptr;
        if (FAILED(object_->get_accName(Id(id), &name)) || !name)
            return L"<none>";
        std::wstring text(name, TheClient().stringLength(name));
        TheClient().freeString(name);
        return text;
    }
    LONG Role() const
    {
        VARIANT role = {};
        return object_->get_accRole(Self(), &role) == S_OK && role.vt == VT_I4 ? role.lVal : -1;
    }
    LONG State() const
    {
        VARIANT state = {};
        return object_->get_accState(Self(), &state) == S_OK && state.vt == VT_I4 ? state.lVal : -1;
    }
    LONG Count() const
    {
        LONG count = -1;
        return object_->get_accChildCount(&count) == S_OK ? count : -1;
    }
    RECT Location() const
    {
        LONG x = 0, y = 0, w = 0, h = 0;
        if (object_->accLocation(&x, &y, &w, &h, Self()) != S_OK)
            return {-1, -1, -1, -1};
        return {x, y, x + w, y + h};
    }
    Object Navigate(LONG direction) const
    {
        VARIANT end = {};
        object_->accNavigate(direction, Self(), &end);
        return From(end);
    }

private:
    IAccessible* object_ = nullptr;
};

// Every child of an object through the platform's AccessibleChildren.
std::vector<Object> AllChildren(const Object& parent)
{
    LONG count = parent.Count();
    std::vector<VARIANT> found(size_t(count > 0 ? count : 1));
    LONG obtained = 0;
    TheClient().children(parent.operator->(), 0, count, found.data(), &obtained);
    std::vector<Object> children;
    for (LONG i = 0; i < obtained; ++i)
        children.push_back(Object::From(found[size_t(i)]));
    return children;
}

constexpr int Width = 60;

class AccessTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        SetForegroundWindow(host->window());
    }

    HWND MakeGrid(int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        HWND table = MakeTable({.rows = rows, .columns = columns, .x = 30, .y = 40, .width = 300, .height = 200,
                                .style = style});
        for (int c = 0; c < columns; ++c)
            Send(table, TBM_SETCOLWIDTH, c, Width);
        Pump();
        return table;
    }

    // The rectangle the table gives a cell in view, in its client area and
    // on the screen.
    static RECT ClientCell(HWND table, int row, int column)
    {
        CellGeometry cell = {};
        cell.column = column;
        cell.row = row;
        Send(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
        return {cell.left, cell.top, cell.right, cell.bottom};
    }
    static RECT ScreenCell(HWND table, int row, int column) { return OnScreen(table, ClientCell(table, row, column)); }
    static RECT OnScreen(HWND window, RECT client)
    {
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    }
};

testing::AssertionResult SameRect(const RECT& a, const RECT& b)
{
    if (EqualRect(&a, &b))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "{" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom
                                       << "} is not {" << b.left << ", " << b.top << ", " << b.right << ", "
                                       << b.bottom << "}";
}

TEST_F(AccessTest, TableIsATableOfRowsOfCellsNamedByTheParent)
{
    HWND table = MakeGrid(5, 3);
    Object object = Object::OfWindow(table);
    ASSERT_TRUE(object);
    EXPECT_EQ(object.Role(), ROLE_SYSTEM_TABLE);
    std::vector<Object> rows = AllChildren(object);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_TRUE(rows[r]) << r;
        EXPECT_EQ(rows[r].Role(), ROLE_SYSTEM_ROW);
        std::vector<Object> cells = AllChildren(rows[r]);
        ASSERT_EQ(cells.size(), 3u);
        for (size_t c = 0; c < cells.size(); ++c) {
            EXPECT_EQ(cells[c].Role(), ROLE_SYSTEM_CELL);
            EXPECT_EQ(cells[c].Name(), "R" + std::to_string(r) + "C" + std::to_string(c));
            EXPECT_TRUE(SameRect(cells[c].Location(), ScreenCell(table, int(r), int(c)))) << r << "," << c;
        }
    }
    // A name is asked for as best fit asks: nothing to draw into.
    ClearLog();
    EXPECT_EQ(rows[2].Name(3), "R2C2");
    ASSERT_EQ(Count(TBN_GETCELL), 1);
    const CellRecord& asked = Sent(TBN_GETCELL)[0].record;
    EXPECT_EQ(asked.hdc, nullptr);
    EXPECT_TRUE(IsRectEmpty(&asked.rect));
    EXPECT_EQ(asked.param1, 0);
}

TEST_F(AccessTest, OnlyTheCurrentCellIsFocusedAndSelected)
{
    HWND table = MakeGrid(4, 3);
    SetFocus(table);
    Send(table, TBM_SETCURROW, 0, 2);
    Send(table, TBM_SETCURCOL, 1);
    Pump();
    Object object = Object::OfWindow(table);
    const LONG plain = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            bool current = r == 2 && c == 1;
            EXPECT_EQ(object.Child(r + 1).Child(c + 1).State(),
                      current ? plain | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED : plain)
                << r << "," << c;
        }
    VARIANT focus = {};
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(Object::From(focus).Name(), "R2C1");
    VARIANT selection = {};
    EXPECT_EQ(object->get_accSelection(&selection), S_OK);
    EXPECT_EQ(Object::From(selection).Name(), "R2C1");
}

TEST_F(AccessTest, CellsAreReachedByNavigationAndByPoint)
{
    HWND table = MakeGrid(4, 3);
    Object object = Object::OfWindow(table);
    Object first = object.Navigate(NAVDIR_FIRSTCHILD).Navigate(NAVDIR_FIRSTCHILD);
    EXPECT_EQ(first.Name(), "R0C0");
    EXPECT_EQ(first.Navigate(NAVDIR_RIGHT).Name(), "R0C1");
    EXPECT_EQ(first.Navigate(NAVDIR_DOWN).Navigate(NAVDIR_NEXT).Name(), "R1C1");
    EXPECT_FALSE(first.Navigate(NAVDIR_UP));
    EXPECT_FALSE(first.Navigate(NAVDIR_LEFT));
    EXPECT_EQ(object.Navigate(NAVDIR_LASTCHILD).Navigate(NAVDIR_LASTCHILD).Name(), "R3C2");

    RECT cell = ScreenCell(table, 2, 1);
    VARIANT hit = {};
    EXPECT_EQ(object->accHitTest((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, &hit), S_OK);
    EXPECT_EQ(Object::From(hit).Name(), "R2C1");
    // Outside the table nothing is hit.
    EXPECT_EQ(object->accHitTest(cell.left - 100, cell.top, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST_F(AccessTest, HeadingsAreHeadersNamedByTheirCaptions)
{
    HWND table = MakeGrid(3, 3);
    HWND columns = MakeHeading(0, 300, 20);
    HWND rows = MakeHeading(TBS_ROWHEADING, 40, 200);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columns));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(rows));
    // Captions come from the same parent; the test says which window it asks.
    HWND asking = nullptr;
    host->answerCell = [&](CellRecord& record) {
        if (asking == columns)
            wsprintfA(record.text, "Title %d", record.column);
        else if (asking == rows)
            wsprintfA(record.text, "No. %d", record.row + 1);
        else
            wsprintfA(record.text, "R%dC%d", record.row, record.column);
    };
    Object columnHeading = Object::OfWindow(columns);
    Object rowHeading = Object::OfWindow(rows);
    ASSERT_TRUE(columnHeading);
    ASSERT_TRUE(rowHeading);
    EXPECT_EQ(columnHeading.Count(), 3);
    EXPECT_EQ(rowHeading.Count(), 3);
    asking = columns;
    std::vector<Object> titles = AllChildren(columnHeading);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[1].Role(), ROLE_SYSTEM_COLUMNHEADER);
    EXPECT_EQ(titles[1].Name(), "Title 1");
    asking = rows;
    Object second = rowHeading.Child(2);
    EXPECT_EQ(second.Role(), ROLE_SYSTEM_ROWHEADER);
    EXPECT_EQ(second.Name(), "No. 2");
    // A row of the table is named by its row heading's caption.
    EXPECT_EQ(Object::OfWindow(table).Child(3).Name(), "No. 3");
    POINT origin = {0, 0};
    ClientToScreen(columns, &origin);
    RECT title = titles[2].Location();
    EXPECT_EQ(title.left, origin.x + 2 * Width + 1);
    EXPECT_EQ(title.right, origin.x + 3 * Width);
}

// A Unicode table's cells and the captions of its headings reach the
// reader exactly, in every script and outside the BMP.
TEST_F(AccessTest, AUnicodeTablesCellsAndCaptionsAreNamedExactly)
{
    HWND table = MakeGrid(InternationalCount, 2, WS_CHILD | WS_VISIBLE | TBS_UNICODE);
    HWND columns = MakeHeading(0, 300, 20);
    HWND rows = MakeHeading(TBS_ROWHEADING, 40, 200);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columns));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(rows));
    HWND asking = nullptr;
    auto caption = [&](int row, int column) {
        return asking == columns ? InternationalCell(0, column + 3)
               : asking == rows  ? InternationalCell(row + 5, 0)
                                 : InternationalCell(row, column);
    };
    host->answerCellW = [&](CellRecordW& record) { lstrcpyW(record.text, caption(record.row, record.column)); };
    Object object = Object::OfWindow(table);
    ASSERT_TRUE(object);
    for (int r = 0; r < InternationalCount; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_TRUE(object.Child(r + 1).Child(c + 1).WideName() == InternationalCell(r, c)) << r << "," << c;
    asking = columns;
    Object columnHeading = Object::OfWindow(columns);
    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE(columnHeading.Child(c + 1).WideName() == caption(0, c)) << c;
    asking = rows;
    Object rowHeading = Object::OfWindow(rows);
    for (int r = 0; r < InternationalCount; ++r) {
        EXPECT_TRUE(rowHeading.Child(r + 1).WideName() == caption(r, 0)) << r;
        EXPECT_TRUE(object.Child(r + 1).WideName() == caption(r, 0)) << r;  // a row is named by its caption
    }
}

// A text of the parent's own longer than the record's buffer is cut at the
// buffer's end, and before a surrogate pair that the end would split.
TEST_F(AccessTest, AUnicodeNameCutAtTheBufferKeepsSurrogatePairsWhole)
{
    HWND table = MakeGrid(2, 1, WS_CHILD | WS_VISIBLE | TBS_UNICODE);
    const size_t room = std::size(CellRecordW{}.textBuffer) - 1;
    const std::wstring clef = L"\U0001D11E";
    // Row 0: the pair takes the last two places; row 1: it would straddle the end.
    std::wstring texts[] = {std::wstring(room - 2, L'x') + clef + L"tail", std::wstring(room - 1, L'x') + clef};
    host->answerCellW = [&](CellRecordW& record) { record.text = texts[record.row].data(); };
    Object object = Object::OfWindow(table);
    EXPECT_TRUE(object.Child(1).Child(1).WideName() == std::wstring(room - 2, L'x') + clef);
    EXPECT_TRUE(object.Child(2).Child(1).WideName() == std::wstring(room - 1, L'x'));
}

// A reader draws its focus box where the reader places an object: a cell
// where the table places it, between the column lines on either side, and a
// caption beside its row or above its column, in the band its heading paints
// captions into.
struct PlaceCase {
    int topRow;
    int leftColumn;
    int row;
    int column;
    int emptyColumn;  // a column of width 0, or -1
};

class ReaderPlaces : public AccessTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(ReaderPlaces, CellsAndCaptionsLieWhereTheTablePutsTheCell)
{
    const PlaceCase c = GetParam();
    constexpr int Frame = 3;
    HWND table = MakeGrid(40, 8, WS_CHILD | WS_VISIBLE | WS_HSCROLL);
    HWND columns = MakeHeading(TBS_3D, 300, 24);
    HWND rows = MakeHeading(TBS_ROWHEADING, 30, 200);
    MoveWindow(columns, 30, 16, 300, 24, TRUE);
    MoveWindow(rows, 0, 40, 30, 200, TRUE);
    Send(columns, TBM_SETFRAMEWIDTH, Frame);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(columns));
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(rows));
    host->answerCell = [](CellRecord& record) { record.text[0] = 0; };  // only the lines show
    if (c.emptyColumn >= 0)
        Send(table, TBM_SETCOLWIDTH, c.emptyColumn, 0);
    Send(table, TBM_SETTOPROW, 0, c.topRow);
    Send(table, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.leftColumn));
    ASSERT_EQ(State(table)->leftColumn, c.leftColumn);
    Pump();

    RECT cell = ClientCell(table, c.row, c.column);
    cell.right = std::max(cell.right, cell.left);  // a column of width 0 is empty, not inverted
    EXPECT_TRUE(SameRect(Object::OfWindow(table).Child(c.row + 1).Child(c.column + 1).Location(),
                         OnScreen(table, cell)));
    // The headings lie along the table: a caption takes its column's x in
    // the column heading, its row's y in the row heading.
    RECT band, strip;
    GetClientRect(columns, &band);
    GetClientRect(rows, &strip);
    EXPECT_TRUE(SameRect(Object::OfWindow(columns).Child(c.column + 1).Location(),
                         OnScreen(columns, {cell.left, Frame, cell.right, band.bottom - Frame})));
    EXPECT_TRUE(SameRect(Object::OfWindow(rows).Child(c.row + 1).Location(),
                         OnScreen(rows, {0, cell.top, strip.right, cell.bottom})));

    // On the screen the rectangle stops short of the column line right of the
    // cell, and of the one left of it where there is one.
    if (cell.right > cell.left) {
        Pixels shown(table);
        int y = (cell.top + cell.bottom) / 2;
        const COLORREF line = RGB(0, 0, 0);
        EXPECT_EQ(shown.at(cell.right, y), line);
        EXPECT_NE(shown.at(cell.right - 1, y), line);
        EXPECT_NE(shown.at(cell.left, y), line);
        if (c.column > c.leftColumn) {
            EXPECT_EQ(shown.at(cell.left - 1, y), line);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderPlaces, testing::Values(
    PlaceCase{0, 0, 0, 0, -1},   // the first cell: from x = 1, as the table reports it
    PlaceCase{0, 0, 2, 3, -1},
    PlaceCase{5, 2, 5, 2, -1},   // scrolled both ways: the first cell in view
    PlaceCase{5, 2, 8, 4, -1},
    PlaceCase{5, 1, 6, 2, 2}));  // a column of width 0

// Out of view a cell lies where its row and column are, outside the client
// area, and is off the screen: the table itself reports a column left of the
// view at the first column's place, which would put a reader's box on
// another cell.
TEST_F(AccessTest, ACellOutOfViewLiesWhereItsRowAndColumnAre)
{
    HWND table = MakeGrid(40, 8, WS_CHILD | WS_VISIBLE | WS_HSCROLL);
    Send(table, TBM_SETTOPROW, 0, 5);
    Send(table, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2));
    Pump();
    Object object = Object::OfWindow(table);
    RECT first = ScreenCell(table, 5, 2);
    RECT left = first, above = first;
    OffsetRect(&left, -2 * Width, 0);
    OffsetRect(&above, 0, -3 * int(Send(table, TBM_GETROWHEIGHT)));
    EXPECT_TRUE(SameRect(object.Child(6).Child(1).Location(), left));
    EXPECT_TRUE(SameRect(object.Child(3).Child(3).Location(), above));
    EXPECT_NE(object.Child(6).Child(1).State() & STATE_SYSTEM_OFFSCREEN, 0);
}

// A column strip attached as the row heading shows no row captions: rows
// have no name then, and the strip is never asked for a column the table
// may not have.
TEST_F(AccessTest, AColumnStripInTheRowHeadingsPlaceNamesNoRow)
{
    HWND table = MakeGrid(3, 0);
    HWND strip = MakeHeading(0, 40, 200);
    Send(table, TBM_ATTACHHEADING, 1, LPARAM(strip));
    ClearLog();
    EXPECT_EQ(Object::OfWindow(table).Child(2).Name(), "<none>");
    EXPECT_EQ(Count(TBN_GETCELL), 0);
}

// Events as an out-of-context listener of this process receives them.
struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<Heard> heard;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    heard.push_back({event, window, object, child});
}

class AccessEvents : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        heard.clear();
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Listen, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override
    {
        UnhookWinEvent(hook);
        AccessTest::TearDown();
    }

    // The events of one kind about a window, in order.
    static std::vector<Heard> Of(DWORD event, HWND window)
    {
        std::vector<Heard> found;
        for (const Heard& h : heard)
            if (h.event == event && h.window == window)
                found.push_back(h);
        return found;
    }

    // The name of the cell an event names, read as a reader reads it.
    static std::string NameFrom(const Heard& h)
    {
        IAccessible* object = nullptr;
        VARIANT child = {};
        if (FAILED(TheClient().fromEvent(h.window, DWORD(h.object), DWORD(h.child), &object, &child)))
            return "<none>";
        Object held(object);
        return held.Name(child.lVal);
    }

    HWINEVENTHOOK hook = nullptr;
};

TEST_F(AccessEvents, MovesOfTheCurrentCellNameTheNewCell)
{
    HWND table = MakeGrid(6, 3);
    SetFocus(table);
    Object object = Object::OfWindow(table);  // a reader has asked
    Pump();
    heard.clear();
    Send(table, WM_KEYDOWN, VK_DOWN);
    Send(table, WM_KEYDOWN, VK_RIGHT);
    Pump();
    std::vector<Heard> focus = Of(EVENT_OBJECT_FOCUS, table), selection = Of(EVENT_OBJECT_SELECTION, table);
    ASSERT_EQ(focus.size(), 2u);
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(focus[0].object, OBJID_CLIENT);
    EXPECT_EQ(NameFrom(focus[0]), "R1C0");
    EXPECT_EQ(NameFrom(focus[1]), "R1C1");
    EXPECT_EQ(NameFrom(selection[1]), "R1C1");
    // An event read late still names the cell it was raised for.
    Send(table, WM_KEYDOWN, VK_DOWN);
    Pump();
    EXPECT_EQ(NameFrom(focus[0]), "R1C0");
}

TEST_F(AccessEvents, AHiddenCurrentRowNamesNoCell)
{
    HWND table = MakeGrid(6, 3);
    SetFocus(table);
    Object object = Object::OfWindow(table);
    Pump();
    heard.clear();
    Send(table, TBM_HIDECURROW);
    UpdateWindow(table);  // the paint reports the current row gone
    Pump();
    EXPECT_TRUE(Of(EVENT_OBJECT_FOCUS, table).empty());
    EXPECT_TRUE(Of(EVENT_OBJECT_SELECTION, table).empty());
}

TEST_F(AccessEvents, ScrollingEndsWithAnEvent)
{
    HWND table = MakeGrid(100, 3);
    Object object = Object::OfWindow(table);
    Pump();
    heard.clear();
    Send(table, TBM_SETTOPROW, 0, 40);
    Pump();
    EXPECT_EQ(Of(EVENT_SYSTEM_SCROLLINGEND, table).size(), 1u);
    EXPECT_EQ(object.Child(41).Child(1).State() & STATE_SYSTEM_OFFSCREEN, 0);
    EXPECT_NE(object.Child(1).Child(1).State() & STATE_SYSTEM_OFFSCREEN, 0);
}

TEST_F(AccessEvents, AnEditIsFollowedInAndBackToItsCell)
{
    HWND table = MakeGrid(4, 3);
    SetFocus(table);
    Send(table, TBM_SETCURROW, 0, 1);
    Pump();
    Object object = Object::OfWindow(table);
    HWND edit = HWND(Send(table, TBM_GETEDIT));
    host->answerCell = [](CellRecord& record) { wsprintfA(record.text, "R%dC%d", record.row, record.column); };
    heard.clear();
    ASSERT_EQ(TB_StartEdit(table, "typed", "aaaaa", "", 0), 1);
    Pump();
    // The platform itself reports the edit taking the focus (and, on
    // Windows but not under Wine, appearing: EVENT_OBJECT_SHOW).
    EXPECT_FALSE(Of(EVENT_OBJECT_FOCUS, edit).empty());
    Object field = Object::OfWindow(edit);
    ASSERT_TRUE(field);
    EXPECT_EQ(field.Role(), ROLE_SYSTEM_TEXT);
    BSTR value = nullptr;
    ASSERT_EQ(field->get_accValue(Self(), &value), S_OK);
    EXPECT_EQ(std::wstring(value), L"typed");
    TheClient().freeString(value);

    heard.clear();
    SetFocus(table);
    Pump();
    std::vector<Heard> renamed = Of(EVENT_OBJECT_NAMECHANGE, table);
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(NameFrom(renamed[0]), "R1C0");
    // The platform reports the table's window taking the focus; the table
    // names the cell it goes back to.
    std::vector<std::string> focused;
    for (const Heard& h : Of(EVENT_OBJECT_FOCUS, table))
        if (h.child != CHILDID_SELF)
            focused.push_back(NameFrom(h));
    EXPECT_EQ(focused, std::vector<std::string>{"R1C0"});
}

// The wide edit of a Unicode table is read in its own form: its value holds
// characters no ANSI code page has.
TEST_F(AccessEvents, AUnicodeTablesEditIsReadExactly)
{
    HWND table = MakeGrid(4, 3, WS_CHILD | WS_VISIBLE | TBS_UNICODE);
    SetFocus(table);
    Pump();
    const std::wstring typed = L"\x0391\x03b8\x03ae\x6771\U0001D11E";
    ASSERT_EQ(TB_StartEditW(table, typed.c_str(), L"aaaaaaaa", L"", 0), 1);
    Pump();
    Object field = Object::OfWindow(HWND(Send(table, TBM_GETEDIT)));
    ASSERT_TRUE(field);
    BSTR value = nullptr;
    ASSERT_EQ(field->get_accValue(Self(), &value), S_OK);
    EXPECT_TRUE(std::wstring(value) == typed);
    TheClient().freeString(value);
}

TEST_F(AccessTest, ObjectsHeldPastTheTableFailSafely)
{
    HWND table = MakeGrid(4, 3);
    HWND heading = MakeHeading(0, 300, 20);
    Send(table, TBM_ATTACHHEADING, 0, LPARAM(heading));
    Object object = Object::OfWindow(table);
    Object cell = object.Child(2).Child(2);
    Object title = Object::OfWindow(heading).Child(1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(title);
    DestroyWindow(table);
    Pump();
    // Tables made afterwards may reuse the freed block: nothing of it is read.
    HWND other = MakeGrid(4, 3);
    (void)other;
    BSTR name = nullptr;
    EXPECT_EQ(cell->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
    LONG count = 7;
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    VARIANT hit = {};
    EXPECT_EQ(object->accHitTest(10, 10, &hit), CO_E_OBJNOTCONNECTED);
    LONG x, y, w, h;
    EXPECT_EQ(cell->accLocation(&x, &y, &w, &h, Self()), CO_E_OBJNOTCONNECTED);
    // The heading lives on without its table: it has no headers now.
    EXPECT_EQ(title.Name(), "<none>");
    DestroyWindow(heading);
    Pump();
    EXPECT_EQ(title->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
}

TEST_F(AccessTest, AMillionRowsAreReadOnDemand)
{
    HWND table = MakeGrid(1000000, 13);
    TB_StartCache(table, 64);
    host->answerCell = [](CellRecord& record) { wsprintfA(record.text, "order %d/%d", record.row, record.column); };
    Send(table, TBM_SETTOPROW, 0, 500000);
    Pump();
    ClearLog();
    Object object = Object::OfWindow(table);
    EXPECT_EQ(object.Count(), 1000000);
    EXPECT_EQ(Count(TBN_GETCELL), 0);  // counting asks nothing
    // Walk the visible rows as a reader does, and compare with what the
    // parent answers for the same cells.
    Object row = object.Child(500001);
    int visible = int(Send(table, TBM_GETVISIBLEROWS));
    for (int r = 0; r < visible && row; ++r) {
        Object cell = row.Navigate(NAVDIR_FIRSTCHILD);
        for (int c = 0; cell; ++c) {
            ClearLog();
            std::string name = cell.Name();
            ASSERT_EQ(Count(TBN_GETCELL), 1);
            EXPECT_EQ(name, Sent(TBN_GETCELL)[0].record.textBuffer);
            EXPECT_EQ(name, "order " + std::to_string(500000 + r) + "/" + std::to_string(c));
            cell = cell.Navigate(NAVDIR_NEXT);
        }
        row = row.Navigate(NAVDIR_NEXT);
    }
}

TEST_F(AccessTest, ARequestFromTheParentInsideANotificationLeavesTheRecordAsItWas)
{
    HWND table = MakeGrid(3, 3);
    Object object = Object::OfWindow(table);
    std::string inside, after;
    bool asked = false;
    host->onNotify = [&](CellRecord& record, int code, HWND) {
        if (code != TBN_ENTER || asked)
            return;
        asked = true;
        record.param2 = 4321;
        inside = object.Child(3).Name(3);
        after = std::to_string(record.param2) + " " + std::to_string(record.row);
    };
    Send(table, TBM_SETCURROW, 0, 1);
    Send(table, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(inside, "R2C2");
    EXPECT_EQ(after, "4321 1");
}

// A parent that keeps the record's text at a buffer of its own: a reader's
// request comes with text at the record's buffer, emptied, so the parent's
// buffer is never written and a cell the parent leaves unanswered is empty,
// not the text of the cell asked before. The parent's pointer comes back.
TEST_F(AccessTest, CellsAreAskedWithTheRecordsOwnBufferEmptied)
{
    HWND table = MakeGrid(3, 2);
    Object object = Object::OfWindow(table);
    ASSERT_TRUE(object);
    char own[16] = "kept";
    CellRecord* record = Record(table);
    record->text = own;
    host->answerCell = [](CellRecord& cell) {
        if (cell.column == 0)
            wsprintfA(cell.text, "R%dC%d", cell.row, cell.column);
    };
    Object row = object.Child(2);
    EXPECT_EQ(row.Name(1), "R1C0");
    EXPECT_EQ(row.Name(2), "");
    EXPECT_STREQ(own, "kept");
    EXPECT_EQ(record->text, own);
    record->text = record->textBuffer;
}

TEST_F(AccessTest, AnApplicationNeverAskedLoadsNothingAndHearsTheSame)
{
    // Moves, a scroll and an edit, and the notifications the parent hears.
    auto scenario = [&] {
        HWND table = MakeGrid(50, 3);
        SetFocus(table);
        ClearLog();
        Send(table, WM_KEYDOWN, VK_DOWN);
        Send(table, WM_KEYDOWN, VK_RIGHT);
        Send(table, TBM_SETTOPROW, 0, 20);
        Pump();
        TB_StartEdit(table, "x", nullptr, nullptr, 0);
        Pump();
        SetFocus(table);
        Pump();
        std::vector<int> codes = Codes();
        DestroyWindow(table);
        Pump();
        return codes;
    };
    std::vector<int> unasked = scenario();
    EXPECT_EQ(GetModuleHandleA("oleacc.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("oleaut32.dll"), nullptr);

    HWND asked = MakeGrid(2, 2);
    ASSERT_TRUE(Object::OfWindow(asked));
    EXPECT_NE(GetModuleHandleA("oleacc.dll"), nullptr);
    EXPECT_EQ(scenario(), unasked);
}

// A reader in this process walks tables of other processes, as screen
// readers do.

TEST(AccessFromOutside, AReaderInAnotherProcessReadsTheExampleTable)
{
    ForeignTable example("example_access.exe");
    ASSERT_NE(example.table(), nullptr);
    Object table = Object::OfWindow(example.table());
    ASSERT_TRUE(table);
    EXPECT_EQ(table.Role(), ROLE_SYSTEM_TABLE);
    EXPECT_EQ(table.Count(), 40);
    Object row = table.Child(6);
    ASSERT_TRUE(row);
    EXPECT_EQ(row.Name(), "6");  // the row heading's caption
    EXPECT_EQ(row.Name(1), "Sensor B2");
    EXPECT_EQ(row.Name(2), "23.5");
    // The level is drawn as a bar; the reader hears it in words.
    EXPECT_EQ(row.Name(3), "84 percent");
}

// A reader walks the demo's order table by rows and cells, from another
// process, and hears what the screen shows: the texts the demo writes when
// it paints those cells (the paid box in words).
TEST(AccessFromOutside, AReaderWalksTheDemoTableAndHearsWhatTheScreenShows)
{
    ForeignTable demo("tq3220_demo.exe", OrderTableId);
    ASSERT_NE(demo.table(), nullptr);
    Object table = Object::OfWindow(demo.table());
    ASSERT_TRUE(table);
    EXPECT_EQ(table.Count(), OrderCount);
    int top = int(SendMessageA(demo.table(), TBM_GETTOPROW, 0, 0));
    Object row = table.Child(top + 1);
    for (int r = top; r < top + 5 && row; ++r) {
        Object cell = row.Navigate(NAVDIR_FIRSTCHILD);
        int c = 0;
        for (; cell; ++c) {
            char shown[1028] = "";
            OrderCellText(r, c, shown, sizeof shown);
            EXPECT_EQ(cell.Name(), shown) << r << "," << c;
            cell = cell.Navigate(NAVDIR_NEXT);
        }
        EXPECT_EQ(c, OrderColumnCount);
        row = row.Navigate(NAVDIR_DOWN);
    }
}

}  // namespace
