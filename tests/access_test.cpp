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

// With the selection off, before it was ever on and after it was on with a
// range of cells: the same states everywhere.
TEST_F(AccessTest, OnlyTheCurrentCellIsFocusedAndSelected)
{
    HWND table = MakeGrid(4, 3);
    SetFocus(table);
    Send(table, TBM_SETCURROW, 0, 2);
    Send(table, TBM_SETCURCOL, 1);
    Pump();
    Object object = Object::OfWindow(table);
    const LONG plain = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    const LONG tableState = object.State(), rowState = object.Child(1).State();
    auto expectOnlyTheCurrentCell = [&] {
        EXPECT_EQ(object.State(), tableState);
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(object.Child(r + 1).State(), rowState) << r;
            for (int c = 0; c < 3; ++c) {
                bool current = r == 2 && c == 1;
                EXPECT_EQ(object.Child(r + 1).Child(c + 1).State(),
                          current ? plain | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED : plain)
                    << r << "," << c;
            }
        }
        VARIANT focus = {};
        EXPECT_EQ(object->get_accFocus(&focus), S_OK);
        EXPECT_EQ(Object::From(focus).Name(), "R2C1");
        VARIANT selection = {};
        EXPECT_EQ(object->get_accSelection(&selection), S_OK);
        EXPECT_EQ(Object::From(selection).Name(), "R2C1");
    };
    expectOnlyTheCurrentCell();
    Send(table, TBM_SETSELECTMODE, 1);
    TableRange range = {0, 0, 1, 2, TBSR_WHOLEROWS};
    ASSERT_EQ(Send(table, TBM_SETSELECTION, 0, LPARAM(&range)), 1);
    Pump();
    ASSERT_NE(object.State(), tableState);
    Send(table, TBM_SETSELECTMODE, 0);
    Pump();
    expectOnlyTheCurrentCell();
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

// With the selection on, a reader finds the selected range: the cells'
// states, the table's selection (one cell by its id, more as an
// enumeration) and the events of its changes.

const IID EnumVariantId = {0x00020404, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// An enumeration of cells held by the test.
class Cells {
public:
    explicit Cells(IUnknown* given)
    {
        if (given)
            given->QueryInterface(EnumVariantId, reinterpret_cast<void**>(&cells_));
    }
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    ~Cells()
    {
        if (cells_)
            cells_->Release();
    }
    IEnumVARIANT* operator->() const { return cells_; }
    explicit operator bool() const { return cells_ != nullptr; }

    // Up to wanted names from here on, and what Next answered.
    std::vector<std::wstring> Next(ULONG wanted, HRESULT* answer = nullptr) const
    {
        std::vector<VARIANT> got(wanted);
        ULONG fetched = 0;
        HRESULT result = cells_->Next(wanted, got.data(), &fetched);
        if (answer)
            *answer = result;
        std::vector<std::wstring> names;
        for (ULONG i = 0; i < fetched && i < wanted; ++i)
            names.push_back(Object::From(got[i]).WideName());
        return names;
    }

private:
    IEnumVARIANT* cells_ = nullptr;
};

// The names of the cells a table's selection gives, in its order, and the
// form it came in.
std::vector<std::wstring> SelectedNames(const Object& table, VARTYPE* form = nullptr)
{
    VARIANT selection = {};
    table->get_accSelection(&selection);
    if (form)
        *form = selection.vt;
    std::vector<std::wstring> names;
    if (selection.vt == VT_I4) {
        names.push_back(table.WideName(selection.lVal));
    } else if (selection.vt == VT_DISPATCH) {
        names.push_back(Object::From(selection).WideName());
    } else if (selection.vt == VT_UNKNOWN) {
        Cells cells(selection.punkVal);
        for (std::vector<std::wstring> batch; cells && !(batch = cells.Next(7)).empty();)
            names.insert(names.end(), batch.begin(), batch.end());
    }
    TheClient().clear(&selection);
    return names;
}

std::wstring WideOf(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The names "R<row>C<column>" of a range's cells, row by row.
std::vector<std::wstring> NamesOf(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    std::vector<std::wstring> names;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            names.push_back(WideOf("R" + std::to_string(r) + "C" + std::to_string(c)));
    return names;
}

LRESULT Select(HWND table, int anchorColumn, int anchorRow, int activeColumn, int activeRow, int flags = 0)
{
    TableRange range = {anchorColumn, anchorRow, activeColumn, activeRow, flags};
    return SendMessageA(table, TBM_SETSELECTION, 0, LPARAM(&range));
}

struct RangeReadCase {
    const char* name;
    bool rowSelect;
    int anchorColumn, anchorRow, activeColumn, activeRow, flags;
    int firstColumn, firstRow, lastColumn, lastRow;  // the cells selected
};

class ReaderRanges : public AccessTest, public testing::WithParamInterface<RangeReadCase> {};

TEST_P(ReaderRanges, SelectedCellsAreSelectedAndListedInReadingOrder)
{
    const RangeReadCase& c = GetParam();
    constexpr int Rows = 6, Columns = 4;
    HWND table = MakeGrid(Rows, Columns);
    SetFocus(table);
    if (c.rowSelect)
        Send(table, TBM_SETROWSELECT, 1);
    Object object = Object::OfWindow(table);
    ASSERT_TRUE(object);
    const LONG plainTable = object.State();
    ASSERT_EQ(Send(table, TBM_SETSELECTMODE, 1), 1);
    ASSERT_EQ(Select(table, c.anchorColumn, c.anchorRow, c.activeColumn, c.activeRow, c.flags), 1);
    Pump();

    EXPECT_EQ(object.State(), plainTable | STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE);
    int currentRow = int(Send(table, TBM_GETCURROW)), currentColumn = State(table)->currentColumn;
    for (int r = 0; r < Rows; ++r) {
        bool wholeRow = r >= c.firstRow && r <= c.lastRow && c.firstColumn == 0 && c.lastColumn == Columns - 1;
        EXPECT_EQ(object.Child(r + 1).State() & STATE_SYSTEM_SELECTED, wholeRow ? STATE_SYSTEM_SELECTED : 0) << r;
        for (int col = 0; col < Columns; ++col) {
            bool inside = r >= c.firstRow && r <= c.lastRow && col >= c.firstColumn && col <= c.lastColumn;
            bool current = r == currentRow && col == currentColumn;
            EXPECT_EQ(object.Child(r + 1).Child(col + 1).State(),
                      STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | (inside ? STATE_SYSTEM_SELECTED : 0) |
                          (current ? STATE_SYSTEM_FOCUSED : 0))
                << r << "," << col;
        }
    }
    VARTYPE form = VT_EMPTY;
    EXPECT_EQ(SelectedNames(object, &form), NamesOf(c.firstColumn, c.firstRow, c.lastColumn, c.lastRow));
    bool single = c.firstColumn == c.lastColumn && c.firstRow == c.lastRow;
    EXPECT_EQ(form, single ? VT_I4 : VT_UNKNOWN);
}

// The active end on every side of the anchor, whole rows, whole columns,
// everything, and the runs of rows of row-select mode.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderRanges, testing::Values(
    RangeReadCase{"DownRight", false, 1, 1, 2, 3, 0, 1, 1, 2, 3},
    RangeReadCase{"UpLeft", false, 2, 3, 1, 1, 0, 1, 1, 2, 3},
    RangeReadCase{"UpRight", false, 1, 3, 2, 1, 0, 1, 1, 2, 3},
    RangeReadCase{"DownLeft", false, 2, 1, 1, 3, 0, 1, 1, 2, 3},
    RangeReadCase{"OneCell", false, 2, 4, 2, 4, 0, 2, 4, 2, 4},
    RangeReadCase{"WholeRows", false, 2, 3, 1, 1, TBSR_WHOLEROWS, 0, 1, 3, 3},
    RangeReadCase{"WholeColumns", false, 2, 3, 1, 1, TBSR_WHOLECOLUMNS, 1, 0, 2, 5},
    RangeReadCase{"All", false, 0, 0, 0, 0, TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS, 0, 0, 3, 5},
    RangeReadCase{"RowsDown", true, 0, 1, 0, 3, 0, 0, 1, 3, 3},
    RangeReadCase{"RowsUp", true, 0, 4, 0, 2, 0, 0, 2, 3, 4},
    RangeReadCase{"OneRow", true, 0, 2, 0, 2, 0, 0, 2, 3, 2}),
    [](const testing::TestParamInfo<RangeReadCase>& info) { return std::string(info.param.name); });

// The selected cells of an ANSI table (characters of the code page) and of
// a Unicode one (every script, outside the BMP too) are named exactly.
class ReaderRangeNames : public AccessTest, public testing::WithParamInterface<bool> {};

TEST_P(ReaderRangeNames, TheSelectedCellsAreNamedExactly)
{
    const bool unicode = GetParam();
    const int rows = InternationalCount;
    HWND table = MakeGrid(rows, 3, WS_CHILD | WS_VISIBLE | (unicode ? TBS_UNICODE : 0));
    host->answerCellW = [](CellRecordW& record) { lstrcpyW(record.text, InternationalCell(record.row, record.column)); };
    host->answerCell = [](CellRecord& record) { wsprintfA(record.text, "Caf\xe9 %d \xbd%d", record.row, record.column); };
    auto expected = [&](int row, int column) {
        if (unicode)
            return std::wstring(InternationalCell(row, column));
        char text[64];
        wsprintfA(text, "Caf\xe9 %d \xbd%d", row, column);
        WCHAR wide[64];
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 64);
        return std::wstring(wide);
    };
    Object object = Object::OfWindow(table);
    Send(table, TBM_SETSELECTMODE, 1);
    Select(table, 2, rows - 1, 1, 0);
    std::vector<std::wstring> names;
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c <= 2; ++c)
            names.push_back(expected(r, c));
    EXPECT_TRUE(SelectedNames(object) == names);
    Select(table, 0, 3, 0, 3);
    EXPECT_TRUE(SelectedNames(object) == std::vector<std::wstring>{expected(3, 0)});
}

INSTANTIATE_TEST_SUITE_P(Forms, ReaderRangeNames, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unicode" : "Ansi"; });

// All of the largest table: 2^31-1 rows by 32,000 columns. The enumeration
// walks it without holding it, and answers at its start, far inside, at its
// end and past it.
TEST_F(AccessTest, TheLargestRangeIsEnumeratedToItsEndAndPast)
{
    constexpr int Rows = 0x7fffffff, Columns = 32000;
    HWND table = MakeGrid(3, 3);
    ASSERT_EQ(Send(table, TBM_SETCOLCAPACITY, Columns), Columns);
    Send(table, TBM_SETCOLCOUNT, Columns);
    Send(table, TBM_SETROWCOUNT, 0, Rows);
    ASSERT_EQ(Send(table, TBM_GETROWCOUNT), Rows);
    Object object = Object::OfWindow(table);
    Send(table, TBM_SETSELECTMODE, 1);
    ASSERT_EQ(Select(table, 0, 0, 0, 0, TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS), 1);
    VARIANT selection = {};
    ASSERT_EQ(object->get_accSelection(&selection), S_OK);
    ASSERT_EQ(selection.vt, VT_UNKNOWN);
    Cells cells(selection.punkVal);
    TheClient().clear(&selection);
    ASSERT_TRUE(cells);

    HRESULT answer;
    EXPECT_EQ(cells.Next(3, &answer), (std::vector<std::wstring>{L"R0C0", L"R0C1", L"R0C2"}));
    EXPECT_EQ(answer, S_OK);
    EXPECT_EQ(cells->Skip(Columns - 3 + 5), S_OK);
    EXPECT_EQ(cells.Next(1), std::vector<std::wstring>{L"R1C5"});
    // Far inside: a skip of the most a call can skip, many times over.
    const long long total = (long long)Rows * Columns;
    long long position = Columns + 6;
    const ULONG most = 0xffffffffu;
    while (total - position > (long long)most) {
        ASSERT_EQ(cells->Skip(most), S_OK);
        position += most;
    }
    // Two cells before the end, the end, and past it.
    ASSERT_EQ(cells->Skip(ULONG(total - position - 2)), S_OK);
    EXPECT_EQ(cells.Next(5, &answer), (std::vector<std::wstring>{L"R2147483646C31998", L"R2147483646C31999"}));
    EXPECT_EQ(answer, S_FALSE);
    EXPECT_TRUE(cells.Next(1, &answer).empty());
    EXPECT_EQ(answer, S_FALSE);
    EXPECT_EQ(cells->Skip(1), S_FALSE);
    // A copy goes on from where the original is; a reset starts again.
    EXPECT_EQ(cells->Reset(), S_OK);
    cells->Skip(Columns + 1);
    IEnumVARIANT* copied = nullptr;
    ASSERT_EQ(cells->Clone(&copied), S_OK);
    Cells copy(copied);
    copied->Release();
    EXPECT_EQ(copy.Next(1), std::vector<std::wstring>{L"R1C1"});
    EXPECT_EQ(cells.Next(2), (std::vector<std::wstring>{L"R1C1", L"R1C2"}));
    // The largest skip from there lands where the numbering, row by row, says.
    EXPECT_EQ(cells->Skip(most), S_OK);
    EXPECT_EQ(cells.Next(1), std::vector<std::wstring>{WideOf("R" + std::to_string((Columns + 3 + (long long)most) / Columns) +
                                                              "C" + std::to_string((Columns + 3 + (long long)most) % Columns))});
}

// Counts lowered while a reader holds an enumeration: it goes on over the
// cells still in the table and never names one that is gone; after the
// table's end it answers that the table is gone.
TEST_F(AccessTest, AnEnumerationFollowsTheCountsDownAndTheTablesEnd)
{
    HWND table = MakeGrid(12, 5);
    Object object = Object::OfWindow(table);
    Send(table, TBM_SETSELECTMODE, 1);
    Select(table, 1, 2, 3, 9);
    VARIANT selection = {};
    ASSERT_EQ(object->get_accSelection(&selection), S_OK);
    Cells cells(selection.punkVal);
    TheClient().clear(&selection);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells.Next(2), (std::vector<std::wstring>{L"R2C1", L"R2C2"}));
    Send(table, TBM_SETROWCOUNT, 0, 4);
    Send(table, TBM_SETCOLCOUNT, 3);
    HRESULT answer;
    // Of the range, R2C1 R2C2 R3C1 R3C2 remain; two were fetched.
    EXPECT_EQ(cells.Next(100, &answer), (std::vector<std::wstring>{L"R3C1", L"R3C2"}));
    EXPECT_EQ(answer, S_FALSE);
    cells->Reset();
    EXPECT_EQ(cells.Next(100), NamesOf(1, 2, 2, 3));
    // Fewer rows than the range starts at: nothing is left.
    Send(table, TBM_SETROWCOUNT, 0, 2);
    cells->Reset();
    EXPECT_TRUE(cells.Next(10, &answer).empty());
    EXPECT_EQ(answer, S_FALSE);
    EXPECT_EQ(cells->Skip(1), S_FALSE);
    DestroyWindow(table);
    Pump();
    VARIANT one = {};
    ULONG fetched = 7;
    EXPECT_EQ(cells->Next(1, &one, &fetched), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(one.vt, VT_EMPTY);
}

class ReaderRangeListening : public AccessEvents {
protected:
    // The events of the selection a reader follows, in order, as words: the
    // kind, and the cell it names (read back as a reader reads it).
    static std::vector<std::string> SelectionWords(HWND table)
    {
        std::vector<std::string> words;
        for (const Heard& h : heard) {
            if (h.window != table)
                continue;
            switch (h.event) {
            case EVENT_OBJECT_FOCUS:
                if (h.child != CHILDID_SELF)
                    words.push_back("focus " + NameFrom(h));
                break;
            case EVENT_OBJECT_SELECTION:       words.push_back("only " + NameFrom(h)); break;
            case EVENT_OBJECT_SELECTIONADD:    words.push_back("add " + NameFrom(h)); break;
            case EVENT_OBJECT_SELECTIONREMOVE: words.push_back("remove " + NameFrom(h)); break;
            case EVENT_OBJECT_SELECTIONWITHIN:
                words.push_back(h.child == CHILDID_SELF ? "within" : "within a child");
                break;
            default:
                break;
            }
        }
        return words;
    }
};

struct RangeEventCase {
    const char* name;
    bool rowSelect;
    TableRange from, to;
    std::vector<std::string> heard;
};

class ReaderRangeEvents : public ReaderRangeListening, public testing::WithParamInterface<RangeEventCase> {};

TEST_P(ReaderRangeEvents, AChangeOfTheRangeIsHeardCellByCellOrAsAWhole)
{
    const RangeEventCase& c = GetParam();
    HWND table = MakeGrid(12, 4);
    SetFocus(table);
    if (c.rowSelect)
        Send(table, TBM_SETROWSELECT, 1);
    Object object = Object::OfWindow(table);
    Send(table, TBM_SETSELECTMODE, 1);
    ASSERT_EQ(Send(table, TBM_SETSELECTION, 0, LPARAM(&c.from)), 1);
    Pump();
    heard.clear();
    ASSERT_EQ(Send(table, TBM_SETSELECTION, 0, LPARAM(&c.to)), 1);
    Pump();
    EXPECT_EQ(SelectionWords(table), c.heard);
    // Painting again raises nothing more.
    heard.clear();
    InvalidateRect(table, nullptr, FALSE);
    Pump();
    EXPECT_TRUE(SelectionWords(table).empty());
}

std::vector<std::string> Added(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    std::vector<std::string> words;
    for (const std::wstring& name : NamesOf(firstColumn, firstRow, lastColumn, lastRow))
        words.push_back("add " + std::string(name.begin(), name.end()));
    return words;
}

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The active end moves away from the anchor, back towards it and over it
// in every direction, the anchor moves alone, the range collapses, the
// active end moves and the cells stay the same; up to 20
// changed cells are named one by one, more are a change within the table;
// row-select mode changes whole rows. The focus event goes first, on the
// active end, when it moved. (TBM_SETSELECTION moves the row and then the
// column, each painted at once: each case moves the active end along one
// of them.)
INSTANTIATE_TEST_SUITE_P(Cases, ReaderRangeEvents, testing::Values(
    RangeEventCase{"GrowsDown", false, {1, 1, 2, 1}, {1, 1, 2, 3},
                   {"focus R3C2", "add R2C1", "add R2C2", "add R3C1", "add R3C2"}},
    RangeEventCase{"GrowsUp", false, {2, 3, 1, 3}, {2, 3, 1, 1},
                   {"focus R1C1", "add R1C1", "add R1C2", "add R2C1", "add R2C2"}},
    RangeEventCase{"GrowsRight", false, {1, 1, 1, 2}, {1, 1, 3, 2},
                   {"focus R2C3", "add R1C2", "add R1C3", "add R2C2", "add R2C3"}},
    RangeEventCase{"GrowsLeft", false, {3, 1, 3, 2}, {3, 1, 1, 2},
                   {"focus R2C1", "add R1C1", "add R1C2", "add R2C1", "add R2C2"}},
    RangeEventCase{"ShrinksUp", false, {0, 0, 2, 2}, {0, 0, 2, 1},
                   {"focus R1C2", "remove R2C0", "remove R2C1", "remove R2C2"}},
    RangeEventCase{"ShrinksLeft", false, {0, 0, 2, 2}, {0, 0, 1, 2},
                   {"focus R2C1", "remove R0C2", "remove R1C2", "remove R2C2"}},
    RangeEventCase{"FlipsUpOverTheAnchor", false, {1, 2, 2, 3}, {1, 2, 2, 0},
                   {"focus R0C2", "remove R3C1", "remove R3C2", "add R0C1", "add R0C2", "add R1C1", "add R1C2"}},
    RangeEventCase{"FlipsLeftOverTheAnchor", false, {2, 1, 3, 1}, {2, 1, 0, 1},
                   {"focus R1C0", "remove R1C3", "add R1C0", "add R1C1"}},
    RangeEventCase{"TheAnchorMovesAlone", false, {0, 0, 1, 1}, {3, 0, 1, 1},
                   {"remove R0C0", "remove R1C0", "add R0C2", "add R0C3", "add R1C2", "add R1C3"}},
    RangeEventCase{"CollapsesOntoOneCell", false, {0, 0, 2, 2}, {2, 0, 2, 0}, {"focus R0C2", "only R0C2"}},
    RangeEventCase{"TwentyCellsJoin", false, {0, 0, 1, 0}, {0, 0, 1, 10}, Then({"focus R10C1"}, Added(0, 1, 1, 10))},
    RangeEventCase{"TwentyOneCellsJoin", false, {0, 0, 2, 0}, {0, 0, 2, 7}, {"focus R7C2", "within"}},
    RangeEventCase{"TheActiveEndMovesInsideWholeColumns", false, {1, 1, 1, 1, TBSR_WHOLECOLUMNS},
                   {1, 1, 1, 4, TBSR_WHOLECOLUMNS}, {"focus R4C1"}},
    RangeEventCase{"AllAtOnce", false, {0, 0, 0, 0}, {0, 0, 0, 0, TBSR_WHOLEROWS | TBSR_WHOLECOLUMNS}, {"within"}},
    RangeEventCase{"RowsGrowDown", true, {0, 1, 0, 1}, {0, 1, 0, 2}, Then({"focus R2C0"}, Added(0, 2, 3, 2))},
    RangeEventCase{"RowsGrowUp", true, {0, 5, 0, 5}, {0, 5, 0, 4}, Then({"focus R4C0"}, Added(0, 4, 3, 4))}),
    [](const testing::TestParamInfo<RangeEventCase>& info) { return std::string(info.param.name); });

// With the selection off the current cell's events are as they were, also
// after it was on, and the switch itself raises none; nothing at all is
// raised while no reader has asked.
TEST_F(ReaderRangeListening, WithTheSelectionOffOrNobodyAskingTheRangeRaisesNothing)
{
    HWND table = MakeGrid(6, 3);
    SetFocus(table);
    Send(table, TBM_SETSELECTMODE, 1);
    Select(table, 0, 0, 2, 3);
    Pump();
    Select(table, 0, 0, 1, 1, TBSR_WHOLECOLUMNS);
    Pump();
    EXPECT_TRUE(SelectionWords(table).empty());

    Object object = Object::OfWindow(table);
    Pump();
    heard.clear();
    Send(table, TBM_SETSELECTMODE, 0);
    Pump();
    EXPECT_TRUE(SelectionWords(table).empty());
    Send(table, WM_KEYDOWN, VK_DOWN);
    Pump();
    EXPECT_EQ(SelectionWords(table), (std::vector<std::string>{"focus R2C1", "only R2C1"}));
}

}  // namespace
