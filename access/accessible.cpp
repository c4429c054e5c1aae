// The accessible objects of a table, its rows and cells, and of the heading
// strips and their cells.
#include "accessible.h"
#include "counted_object.h"
#include "event_cells.h"
#include "platform.h"
#include "range_cells.h"
#include "selected_cells.h"
#include "../edit/edit_control.h"
#include "../heading/column.h"
#include "../heading/strip.h"
#include "../table/answer_text.h"
#include "../table/geometry.h"
#include "../table/lookup.h"
#include "../table/messages.h"
#include "../table/notify.h"
#include "../table/readers.h"
#include "../table/selection.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>

namespace {

// EditField is the table's edit child while it edits a cell.
enum class Part { Table, Row, Cell, ColumnStrip, ColumnHeader, RowStrip, RowHeader, EditField };

// Tells the parts whose window_ and record_ belong to a heading from those that belong to the
// table. LiveTable, LiveHeading and Exists choose their lookup by it, so a new heading part has to
// be added here too.
bool OnHeading(Part part)
{
    return part == Part::ColumnStrip || part == Part::ColumnHeader || part == Part::RowStrip ||
           part == Part::RowHeader;
}

// The heading record behind a window of this process, or null.
HeadingState* HeadingOfWindow(HWND window)
{
    if (!WindowOfThisProcess(window) || !HasHeadingRecord(window))
        return nullptr;
    return static_cast<HeadingState*>(ReadFromWindow(window, HeadingAddressWord));
}

// A cell request answers into the shared records. A client may ask while
// the parent is inside a notification of its own (a parent that shows a
// dialog pumps messages), so both records, the wide one of Unicode tables
// too, are put back as they were afterwards.
class SavedRecord {
public:
    SavedRecord() : saved_(g_cellRecord), savedWide_(g_cellRecordW) {}
    ~SavedRecord()
    {
        g_cellRecord = saved_;
        g_cellRecordW = savedWide_;
    }
    SavedRecord(const SavedRecord&) = delete;
    SavedRecord& operator=(const SavedRecord&) = delete;

private:
    CellRecord saved_;
    CellRecordW savedWide_;
};

// A text of at most the wide record's buffer as a string of the client's. A
// text of the parent's own that is longer is cut there, before a surrogate
// pair rather than inside it.
BSTR ClientString(const AccessPlatform& platform, const WCHAR* given)
{
    WCHAR text[std::size(g_cellRecordW.textBuffer)] = L"";
    if (given)
        lstrcpynW(text, given, int(std::size(text)));
    int length = lstrlenW(text);
    if (length == int(std::size(text)) - 1 && IS_HIGH_SURROGATE(text[length - 1]))
        --length;
    return platform.sysAllocStringLen(text, UINT(length));
}

// An ANSI table's text, of at most the record's buffer, in the client's form.
BSTR ClientString(const AccessPlatform& platform, const char* given)
{
    char text[sizeof g_cellRecord.textBuffer] = "";
    if (given)
        lstrcpynA(text, given, sizeof text);
    WCHAR wide[sizeof text];
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, sizeof text) <= 0)
        wide[0] = L'\0';
    return ClientString(platform, wide);
}

// Asks the parent for a cell as best fit does: nothing is painted, so the
// rectangle is empty and there is no device context. The request passes the
// cache by: the parent may answer a reader otherwise than a paint (words for
// a picture), and that answer must not be stored and painted later.
bool AskForCellText(TableState* table, int row, int column)
{
    RunningHandler<TableState> running(table);
    PresetTextRequest(table, row, column);
    g_cellRecord.param2 = 0;
    g_cellRecord.code = TBN_GETCELL;
    return DeliverNotification(table, TBN_GETCELL);
}

// A heading's caption, asked as the heading asks when it paints it, with an
// empty rectangle and no device context.
bool AskForCaption(HeadingState* heading, int row, int column, int highlighted)
{
    RunningHandler<HeadingState> running(heading);
    PresetHeadingCell(heading, heading->textColor, heading->backColor);
    CellRecord* record = heading->cellRecord;
    // These fields are set after PresetHeadingCell, so the request carries the caller's row,
    // column and highlight whatever the preset wrote there.
    record->param1 = highlighted;
    record->row = row;
    record->column = column;
    return AskForHeadingCell(heading, nullptr, {});
}

// The answer for "nothing there": the call succeeds, but with S_FALSE and no value. The variant's
// old contents are overwritten without being cleared, as it is a pure output.
HRESULT Empty(VARIANT* result)
{
    result->vt = VT_EMPTY;
    return S_FALSE;
}

HRESULT Integer(VARIANT* result, LONG value)
{
    result->vt = VT_I4;
    result->lVal = value;
    return S_OK;
}

// The child argument of a call means the object itself only as a VT_I4 of 0. Other types are not
// converted.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

class AccessibleObject final : public CountedObject<IAccessible> {
public:
    AccessibleObject(Part part, HWND window, const void* record, int row, int column)
        : part_(part), window_(window), record_(record), row_(row), column_(column)
    {
    }

    // Like the other factories, this gives null when memory runs out instead of throwing.
    // AnswerWith accepts that null and answers 0.
    static AccessibleObject* ForTable(TableState* table)
    {
        return new (std::nothrow) AccessibleObject(Part::Table, table->window, table, -1, -1);
    }
    static AccessibleObject* ForEdit(TableState* table)
    {
        return new (std::nothrow) AccessibleObject(Part::EditField, table->window, table, -1, -1);
    }
    static AccessibleObject* ForHeading(HeadingState* heading)
    {
        // The window style decides whether a heading is a strip of row or of column captions. It
        // is read once here, and the object keeps the part it was given.
        bool rows = GetWindowLongA(heading->window, GWL_STYLE) & TBS_ROWHEADING;
        return new (std::nothrow)
            AccessibleObject(rows ? Part::RowStrip : Part::ColumnStrip, heading->window, heading, -1, -1);
    }

    // IDispatch: clients of this interface call its methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        // A count of zero tells the client that there is no type information to ask for, in line
        // with the E_NOTIMPL answers below.
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return NoText(text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return NoText(text); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override
    {
        if (file)
            *file = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override { return NoText(text); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* text) override { return NoText(text); }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    bool AnswersTo(REFIID id) const override
    {
        return IsEqualGUID(id, AccessibleInterfaceId) || IsEqualGUID(id, DispatchInterfaceId) ||
               IsEqualGUID(id, UnknownInterfaceId);
    }

    static HRESULT NoText(BSTR* text)
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }

    // The live records: looked up from the window on every call, never kept.
    TableState* LiveTable() const;
    HeadingState* LiveHeading() const;
    bool Exists() const;

    // The object a call with this child id is about: this one, or a new child.
    HRESULT Target(const VARIANT& child, AccessibleObject** target);
    AccessibleObject* Child(LONG id) const;
    LONG ChildCount() const;
    AccessibleObject* Sibling(Part part, int row, int column) const;
    AccessibleObject* Made(Part part, HWND window, const void* record, int row, int column) const;

    template <typename Read>
    HRESULT NumberOf(const VARIANT& child, VARIANT* out, Read read);
    HRESULT Name(BSTR* name);
    LONG Role() const;
    LONG State() const;
    bool ClientRect(RECT* area) const;  // this object's rectangle in its window's client area
    AccessibleObject* Navigate(LONG direction) const;
    AccessibleObject* CellAt(TableState* table, POINT client) const;
    AccessibleObject* HeaderAt(HeadingState* heading, TableState* table, POINT client) const;

    Part part_;
    HWND window_;          // the table's window, or the heading's for heading parts
    const void* record_;   // compared with the window's record, never read through
    // Zero-based, unlike child ids, which start at 1. An index that the part does not use is -1: a
    // row has no column, and the table has neither.
    int row_;
    int column_;
};

// Passes the caller's reference on to the client inside the variant, so the caller must not
// release the object afterwards. Null becomes an empty answer with S_FALSE.
HRESULT Dispatched(AccessibleObject* object, VARIANT* result)
{
    if (!object)
        return Empty(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    return S_OK;
}

TableState* AccessibleObject::LiveTable() const
{
    if (OnHeading(part_)) {
        // A heading part reaches its table through the live heading, and gets null when the
        // heading is gone or linked to no table.
        HeadingState* heading = LiveHeading();
        return heading ? LinkedTable(heading) : nullptr;
    }
    TableState* table = TableOfWindow(window_);
    // Comparing with record_ rejects a window handle that now leads to another record. The
    // factories read the window out of the record, so record_ is not null, and a failed lookup
    // drops out at the comparison before TableDead is asked.
    return table == record_ && !TableDead(table) ? table : nullptr;
}

HeadingState* AccessibleObject::LiveHeading() const
{
    if (!OnHeading(part_))
        return nullptr;
    HeadingState* heading = HeadingOfWindow(window_);
    return heading == record_ && !RecordDead(heading) ? heading : nullptr;
}

// Whether the window lives and the row and column are still in its table.
bool AccessibleObject::Exists() const
{
    // The heading is checked on its own first because a strip exists even without a linked table.
    // Such a strip has no children, since ChildCount finds no table.
    if (OnHeading(part_) && !LiveHeading())
        return false;
    if (part_ == Part::ColumnStrip || part_ == Part::RowStrip)
        return true;
    TableState* table = LiveTable();
    if (!table)
        return false;
    // Rows and columns may have been removed since the object was made. An object for row 7 stops
    // existing when rowCount drops to 7, and counts as existing again if the table grows back.
    bool rowExists = row_ >= 0 && row_ < table->rowCount;
    bool columnExists = column_ >= 0 && column_ < UsableColumns(table);
    switch (part_) {
    case Part::Row:
    case Part::RowHeader:    return rowExists;
    case Part::Cell:         return rowExists && columnExists;
    case Part::ColumnHeader: return columnExists;
    case Part::EditField:    return table->editWindow != nullptr;
    default:                 return true;
    }
}

AccessibleObject* AccessibleObject::Made(Part part, HWND window, const void* record, int row, int column) const
{
    return new (std::nothrow) AccessibleObject(part, window, record, row, column);
}

// Makes another part on the same window and record. That is right only within one family: table,
// rows, cells and edit share the table's window, a strip and its headers the heading's.
AccessibleObject* AccessibleObject::Sibling(Part part, int row, int column) const
{
    return Made(part, window_, record_, row, column);
}

// The edit field is not counted among the table's children, though it names the table as its
// parent. Cells and headers are leaves and give 0.
LONG AccessibleObject::ChildCount() const
{
    TableState* table = LiveTable();
    if (!table)
        return 0;
    switch (part_) {
    case Part::Table:
    case Part::RowStrip:    return table->rowCount;
    case Part::Row:
    case Part::ColumnStrip: return UsableColumns(table);
    default:                return 0;
    }
}

AccessibleObject* AccessibleObject::Child(LONG id) const
{
    TableState* table = LiveTable();
    if (!table)
        return nullptr;
    // Negative ids come from events and are understood by the table alone. Id -1 is kept in slot 0
    // and so is -257, so after 256 further events -1 is no longer found.
    if (part_ == Part::Table && id < 0) {
        int row, column;
        // The id stays bound to the row and column it was raised for, and these may have left the
        // table by now, so they are compared with its present size before a cell is made.
        if (!EventCell(window_, id, &row, &column) || row >= table->rowCount || column >= UsableColumns(table))
            return nullptr;
        return Sibling(Part::Cell, row, column);
    }
    if (id < 1 || id > ChildCount())
        return nullptr;
    // Child ids count from 1 and indexes from 0: id 3 on the table is row 2, and id 1 on that row
    // is the cell in column 0.
    int index = int(id - 1);
    switch (part_) {
    case Part::Table:       return Sibling(Part::Row, index, -1);
    case Part::Row:         return Sibling(Part::Cell, row_, index);
    case Part::ColumnStrip: return Sibling(Part::ColumnHeader, -1, index);
    case Part::RowStrip:    return Sibling(Part::RowHeader, index, -1);
    default:                return nullptr;
    }
}

// On success the caller holds a reference, on failure target is null. Callers put the result into
// a Held, which copes with both. An id out of range and a failed allocation both give
// E_INVALIDARG.
HRESULT AccessibleObject::Target(const VARIANT& child, AccessibleObject** target)
{
    *target = nullptr;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    if (IsSelf(child)) {
        // The object takes a reference to itself so that callers can release the target without
        // asking whether it is this object or a new child.
        AddRef();
        *target = this;
        return S_OK;
    }
    if (child.vt != VT_I4)
        return E_INVALIDARG;
    *target = Child(child.lVal);
    return *target ? S_OK : E_INVALIDARG;
}

// Releases the object when the call on it is done.
struct Held {
    explicit Held(AccessibleObject* object) : object(object) {}
    ~Held()
    {
        if (object)
            object->Release();
    }
    AccessibleObject* object;
};

HRESULT AccessibleObject::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    // The parent is one level up: a cell leads to its row, the row to the table. The table and the
    // two strips are at the top of their windows and take the default branch.
    switch (part_) {
    case Part::Row:          *parent = Sibling(Part::Table, -1, -1); break;
    case Part::Cell:         *parent = Sibling(Part::Row, row_, -1); break;
    case Part::ColumnHeader: *parent = Sibling(Part::ColumnStrip, -1, -1); break;
    case Part::RowHeader:    *parent = Sibling(Part::RowStrip, -1, -1); break;
    case Part::EditField:    *parent = Sibling(Part::Table, -1, -1); break;
    default: {
        // A control's client object sits in its window's object.
        const AccessPlatform* platform = ActiveAccessPlatform();
        if (!platform)
            return E_FAIL;
        return platform->createStdAccessibleObject(window_, OBJID_WINDOW, DispatchInterfaceId,
                                                   reinterpret_cast<void**>(parent));
    }
    }
    return *parent ? S_OK : E_OUTOFMEMORY;
}

HRESULT AccessibleObject::get_accChildCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    *count = ChildCount();
    return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    // Asking for the object itself through this method is refused, whereas negative event ids
    // pass, because Child resolves them for the table.
    if (child.vt != VT_I4 || IsSelf(child))
        return E_INVALIDARG;
    *object = Child(child.lVal);
    return *object ? S_OK : E_INVALIDARG;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    AccessibleObject* target;
    HRESULT result = Target(child, &target);
    Held held(target);
    // The name is read from the target, not from this object: child 3 asked of the table gives the
    // name of row index 2.
    return target ? target->Name(name) : result;
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    AccessibleObject* target;
    HRESULT result = Target(child, &target);
    Held held(target);
    if (!target)
        return result;
    if (target->part_ != Part::EditField)
        return DISP_E_MEMBERNOTFOUND;
    // The edit's text is the value, read as the table reads it at the end of an edit.
    const AccessPlatform* platform = ActiveAccessPlatform();
    TableState* table = LiveTable();
    if (!platform || !table)
        return CO_E_OBJNOTCONNECTED;
    // A Unicode edit (the wide edit of a Unicode table, or a wide class of
    // the application's) is read in its own form, so no character passes
    // through the code page; an ANSI edit as the table reads it.
    if (IsWindowUnicode(table->editWindow)) {
        WCHAR text[250] = L"";
        SendMessageW(table->editWindow, WM_GETTEXT, sizeof text / sizeof *text, LPARAM(text));
        text[sizeof text / sizeof *text - 1] = 0;
        *value = ClientString(*platform, text);
    } else {
        char text[250] = "";
        SendMessageA(table->editWindow, WM_GETTEXT, sizeof text, LPARAM(text));
        text[sizeof text - 1] = 0;
        *value = ClientString(*platform, text);
    }
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT AccessibleObject::Name(BSTR* name)
{
    const AccessPlatform* platform = ActiveAccessPlatform();
    TableState* table = LiveTable();
    if (!platform || !table)
        return CO_E_OBJNOTCONNECTED;
    SavedRecord saved;
    bool answered = false;
    switch (part_) {
    case Part::Cell:
        answered = AskForCellText(table, row_, column_);
        break;
    case Part::Row: {
        // A row is named by its row heading's caption, when it has one: a
        // strip that shows row captions, not a column strip attached there.
        HeadingState* heading = HeadingOfWindow(table->rowHeading);
        if (!heading || LinkedTable(heading) != table || !(GetWindowLongA(heading->window, GWL_STYLE) & TBS_ROWHEADING))
            return S_FALSE;
        answered = AskForCaption(heading, row_, 0, 1);
        break;
    }
    case Part::ColumnHeader:
        answered = AskForCaption(LiveHeading(), 0, column_, 0);
        break;
    case Part::RowHeader:
        answered = AskForCaption(LiveHeading(), row_, 0, 1);
        break;
    default:
        return S_FALSE;
    }
    if (!answered)
        return CO_E_OBJNOTCONNECTED;
    // The caption of a heading comes in the form of the table it is attached to.
    *name = WithAnsweredRecord([&](auto& answer) { return ClientString(*platform, answer.text); });
    return *name ? S_OK : E_OUTOFMEMORY;
}

// The strips take the role of what they look like, not of their names: column headers lie side by
// side in a row, row headers stand in a column.
LONG AccessibleObject::Role() const
{
    switch (part_) {
    case Part::Table:        return ROLE_SYSTEM_TABLE;
    case Part::Row:          return ROLE_SYSTEM_ROW;
    case Part::Cell:         return ROLE_SYSTEM_CELL;
    case Part::ColumnStrip:  return ROLE_SYSTEM_ROW;
    case Part::ColumnHeader: return ROLE_SYSTEM_COLUMNHEADER;
    case Part::RowStrip:     return ROLE_SYSTEM_COLUMN;
    case Part::RowHeader:    return ROLE_SYSTEM_ROWHEADER;
    case Part::EditField:    return ROLE_SYSTEM_TEXT;
    }
    return ROLE_SYSTEM_CLIENT;
}

// A number about the object a child id names, into a VARIANT.
template <typename Read>
HRESULT AccessibleObject::NumberOf(const VARIANT& child, VARIANT* out, Read read)
{
    if (!out)
        return E_POINTER;
    out->vt = VT_EMPTY;
    AccessibleObject* target;
    HRESULT result = Target(child, &target);
    Held held(target);
    return target ? Integer(out, read(*target)) : result;
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role)
{
    return NumberOf(child, role, [](const AccessibleObject& object) { return object.Role(); });
}

// A row is selected when the range holds every cell of it.
bool HoldsWholeRow(const TableState* table, const CellRange& range, int row)
{
    return range.HoldsRow(row) && range.firstColumn == 0 && range.lastColumn == UsableColumns(table) - 1;
}

LONG AccessibleObject::State() const
{
    TableState* table = LiveTable();
    if (!table)
        return STATE_SYSTEM_UNAVAILABLE;
    bool focused = GetFocus() == table->window;
    LONG state = 0;
    RECT area, client;
    GetClientRect(window_, &client);
    if (ClientRect(&area) && part_ != Part::Table && (area.bottom <= 0 || area.top >= client.bottom ||
                                                      area.right <= 0 || area.left >= client.right))
        state |= STATE_SYSTEM_OFFSCREEN;
    // With the selection on, a range is selected (from the anchor, as Shift
    // extends it) and the current cell has the focus within it.
    bool ranges = SelectionOn(table);
    CellRange range = ranges ? ReadableCells(table, SyncSelection(table)) : CellRange{};
    switch (part_) {
    case Part::Table:
        state |= STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
        if (ranges)
            state |= STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE;
        break;
    case Part::Row:
        state |= STATE_SYSTEM_SELECTABLE;
        if (ranges ? HoldsWholeRow(table, range, row_) : table->rowSelect && row_ == table->currentRow)
            state |= STATE_SYSTEM_SELECTED;
        break;
    case Part::EditField:
        state |= STATE_SYSTEM_FOCUSABLE | (GetFocus() == table->editWindow ? STATE_SYSTEM_FOCUSED : 0);
        if (!(GetWindowLongA(table->editWindow, GWL_STYLE) & WS_VISIBLE))
            state |= STATE_SYSTEM_INVISIBLE;
        break;
    case Part::Cell: {
        state |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        bool current = row_ == table->currentRow && column_ == table->currentColumn;
        if (ranges ? range.Holds(row_, column_) : current)
            state |= STATE_SYSTEM_SELECTED;
        if (current && focused)
            state |= STATE_SYSTEM_FOCUSED;
        break;
    }
    default:
        break;
    }
    return state;
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state)
{
    return NumberOf(child, state, [](const AccessibleObject& object) { return object.State(); });
}

bool AccessibleObject::ClientRect(RECT* area) const
{
    TableState* table = LiveTable();
    if (!table)
        return false;
    RECT client;
    GetClientRect(window_, &client);
    *area = client;
    if (part_ == Part::EditField) {
        // The edit's own window, in the table's client area.
        GetWindowRect(table->editWindow, area);
        MapWindowPoints(nullptr, table->window, reinterpret_cast<POINT*>(area), 2);
        return true;
    }
    // A reader draws its focus box where the table places the cell: the
    // rectangle of TBM_GETCELLRECT, between the column lines. The headings
    // lie along the table, a row's caption beside its row and a column's
    // above its column, in the band the captions are painted into.
    RECT cell = CellClientRect(table, row_, column_);
    if (part_ == Part::Row || part_ == Part::Cell || part_ == Part::RowHeader) {
        area->top = cell.top;
        area->bottom = cell.bottom;
    }
    if (part_ == Part::Cell || part_ == Part::ColumnHeader) {
        // A column of width 0 has an empty rectangle at its place.
        area->left = cell.left;
        area->right = std::max(cell.right, cell.left);
    }
    if (part_ == Part::ColumnHeader) {
        CaptionBand band = ColumnCaptionBand(LiveHeading());
        area->top = band.top;
        area->bottom = band.bottom;
    }
    return true;
}

HRESULT AccessibleObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    AccessibleObject* target;
    HRESULT result = Target(child, &target);
    Held held(target);
    RECT area;
    if (!target)
        return result;
    if (!target->ClientRect(&area))
        return CO_E_OBJNOTCONNECTED;
    // The target lies in the same window as this object, so this window's origin serves for it.
    // With an origin of (300, 200) and an area from x 40 to 100, left is 340 and width 60.
    POINT origin = {0, 0};
    ClientToScreen(window_, &origin);
    *left = origin.x + area.left;
    *top = origin.y + area.top;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
}

AccessibleObject* AccessibleObject::Navigate(LONG direction) const
{
    TableState* table = LiveTable();
    if (!table)
        return nullptr;
    // The child directions come first because they are answered for each part that has children,
    // whereas the sideways moves need a row or column to start from.
    LONG count = ChildCount();
    if (direction == NAVDIR_FIRSTCHILD)
        return count > 0 ? Child(1) : nullptr;
    if (direction == NAVDIR_LASTCHILD)
        return count > 0 ? Child(count) : nullptr;
    // Rows and row headers go up and down, cells all four ways, column
    // headers left and right; next and previous follow the parent's order.
    bool down = direction == NAVDIR_DOWN, up = direction == NAVDIR_UP;
    bool right = direction == NAVDIR_RIGHT, left = direction == NAVDIR_LEFT;
    bool next = direction == NAVDIR_NEXT, previous = direction == NAVDIR_PREVIOUS;
    int rows = table->rowCount, columns = UsableColumns(table);
    int row = row_, column = column_;
    switch (part_) {
    case Part::Row:
    case Part::RowHeader:
        row += (down || next) ? 1 : (up || previous) ? -1 : 0;
        // A direction that means nothing to the part leaves the index unchanged, and that is
        // refused here along with a step over the edge. Without the equality test a row asked to
        // go left would answer with itself.
        if (row == row_ || row < 0 || row >= rows)
            return nullptr;
        break;
    case Part::Cell:
        row += down ? 1 : up ? -1 : 0;
        // Next and previous stay within the row: next on the last column gives nothing and does
        // not go on to the first cell of the row below.
        column += (right || next) ? 1 : (left || previous) ? -1 : 0;
        if ((row == row_ && column == column_) || row < 0 || row >= rows || column < 0 || column >= columns)
            return nullptr;
        break;
    case Part::ColumnHeader:
        column += (right || next) ? 1 : (left || previous) ? -1 : 0;
        if (column == column_ || column < 0 || column >= columns)
            return nullptr;
        break;
    default:
        return nullptr;
    }
    return Sibling(part_, row, column);
}

HRESULT AccessibleObject::accNavigate(LONG direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    end->vt = VT_EMPTY;
    AccessibleObject* target;
    HRESULT result = Target(start, &target);
    Held held(target);
    if (!target)
        return result;
    return Dispatched(target->Navigate(direction), end);
}

CellLayout LayoutOf(const TableState* table, const RECT& client)
{
    return {client.right, client.bottom, table->rowHeight, table->topRow, table->rowCount,
            ColumnsOf(table), table->leftColumn, UsableColumns(table)};
}

AccessibleObject* AccessibleObject::CellAt(TableState* table, POINT client) const
{
    RECT area;
    GetClientRect(table->window, &area);
    CellLayout layout = LayoutOf(table, area);
    AxisHit row = RowAtY(layout, client.y), column = ColumnAtX(layout, client.x);
    // A point beside the cells gives no object, and accHitTest then names the table or row itself.
    if (row.index < 0 || column.index < 0 || row.index >= table->rowCount)
        return nullptr;
    return Made(Part::Cell, table->window, table, row.index, column.index);
}

AccessibleObject* AccessibleObject::HeaderAt(HeadingState* heading, TableState* table, POINT client) const
{
    RECT area;
    // The strip's hits are worked out with the table's client size, so client has to be that of
    // the table's window and not the strip's.
    GetClientRect(table->window, &area);
    CellLayout layout = LayoutOf(table, area);
    // A strip runs along one axis and the point's other coordinate is ignored: a row strip looks
    // at y, a column strip at x.
    if (part_ == Part::RowStrip) {
        AxisHit row = RowAtY(layout, client.y);
        return row.index >= 0 && row.index < table->rowCount ? Sibling(Part::RowHeader, row.index, -1) : nullptr;
    }
    AxisHit column = ColumnAtX(layout, client.x);
    return column.index >= 0 ? Sibling(Part::ColumnHeader, -1, column.index) : nullptr;
}

HRESULT AccessibleObject::accHitTest(LONG x, LONG y, VARIANT* hit)
{
    if (!hit)
        return E_POINTER;
    hit->vt = VT_EMPTY;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    RECT area;
    POINT point = {x, y};
    ScreenToClient(window_, &point);
    // The right and bottom edges are outside. ClientRect also fails when there is no live table,
    // so past this test the table looked up below is not null.
    if (!ClientRect(&area) || point.x < area.left || point.x >= area.right || point.y < area.top ||
        point.y >= area.bottom)
        return Empty(hit);
    TableState* table = LiveTable();
    AccessibleObject* found = nullptr;
    switch (part_) {
    case Part::Table:
    case Part::Row:
        // The table answers with the cell and skips the row between them, so one call reaches the
        // innermost item.
        found = CellAt(table, point);
        // A row may name only cells of its own. A cell of another row is released here, since
        // CellAt has handed over a reference, and the row answers for itself.
        if (found && part_ == Part::Row && found->row_ != row_) {
            found->Release();
            found = nullptr;
        }
        break;
    case Part::ColumnStrip:
    case Part::RowStrip:
        found = HeaderAt(LiveHeading(), table, point);
        break;
    default:
        break;
    }
    return found ? Dispatched(found, hit) : Integer(hit, CHILDID_SELF);
}

AccessibleObject* NewCell(TableState* table, int row, int column)
{
    return new (std::nothrow) AccessibleObject(Part::Cell, table->window, table, row, column);
}

IDispatch* CellObject(TableState* table, int row, int column)
{
    return NewCell(table, row, column);
}

// The object of the table's current cell, or null when it has none.
AccessibleObject* CurrentCell(TableState* table)
{
    if (table->rowCount == 0 || UsableColumns(table) == 0 || table->currentRow < 0 ||
        table->currentRow >= table->rowCount || table->currentColumn >= UsableColumns(table))
        return nullptr;
    return NewCell(table, table->currentRow, table->currentColumn);
}

HRESULT AccessibleObject::get_accFocus(VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    focus->vt = VT_EMPTY;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    TableState* table = LiveTable();
    // Only the table reports a focused cell. While its edit child has the focus, the table's
    // window does not, and the answer is S_FALSE.
    if (part_ != Part::Table || GetFocus() != table->window)
        return S_FALSE;
    return Dispatched(CurrentCell(table), focus);
}

HRESULT AccessibleObject::get_accSelection(VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    selection->vt = VT_EMPTY;
    if (!Exists())
        return CO_E_OBJNOTCONNECTED;
    if (part_ != Part::Table)
        return S_FALSE;
    TableState* table = LiveTable();
    if (!SelectionOn(table))
        return Dispatched(CurrentCell(table), selection);
    // A single cell by an id the table resolves; more as an enumeration
    // that makes the cells' objects as they are fetched.
    CellRange range = ReadableCells(table, SyncSelection(table));
    long long count = CellCount(range);
    if (count == 0)
        return Empty(selection);
    if (count == 1)
        return Integer(selection, EventIdForCell(window_, range.firstRow, range.firstColumn));
    IEnumVARIANT* cells = NewSelectedCells(table, range, CellObject);
    if (!cells)
        return E_OUTOFMEMORY;
    selection->vt = VT_UNKNOWN;
    selection->punkVal = cells;
    return S_OK;
}

HRESULT AccessibleObject::accSelect(LONG flags, VARIANT child)
{
    AccessibleObject* target;
    HRESULT result = Target(child, &target);
    Held held(target);
    if (!target)
        return result;
    // Adding to, removing from or extending a selection is refused, as the table has a single
    // current cell. The accepted flags, even none, move that cell, and SELFLAG_TAKEFOCUS also
    // moves the focus.
    if (target->part_ != Part::Cell || (flags & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)))
        return E_INVALIDARG;
    // The move goes through the table's messages: the parent hears it as any other.
    HWND window = window_;
    if (flags & SELFLAG_TAKEFOCUS)
        SetFocus(window);
    // The row travels in lParam and the column in wParam. Handlers of the parent may run between
    // the two messages, and Held keeps the target so that its column can still be read for the
    // second.
    SendMessageA(window, TBM_SETCURROW, 0, target->row_);
    SendMessageA(window, TBM_SETCURCOL, WPARAM(target->column_), 0);
    return S_OK;
}

LRESULT AnswerWith(AccessibleObject* object, WPARAM wParam)
{
    const AccessPlatform* platform = ActiveAccessPlatform();
    if (!object || !platform)
        return 0;
    // The system takes a reference of its own for the client, so the one the factory gave is
    // released here and the object then lives as long as the client needs it.
    LRESULT result = platform->lresultFromObject(AccessibleInterfaceId, wParam, object);
    object->Release();
    return result;
}

bool AsksForClient(LPARAM lParam)
{
    // The object id arrives as a 32-bit number and OBJID_CLIENT is negative, so lParam is cut to a
    // LONG before the comparison. The platform is loaded only after the id has matched, so other
    // requests do not cause it.
    return LONG(lParam) == OBJID_CLIENT && LoadAccessPlatform();
}

LRESULT AnswerTableObject(TableState* table, WPARAM wParam, LPARAM lParam)
{
    if (!AsksForClient(lParam))
        return DefWindowProcA(table->window, WM_GETOBJECT, wParam, lParam);
    return AnswerWith(AccessibleObject::ForTable(table), wParam);
}

LRESULT AnswerHeadingObject(HeadingState* heading, WPARAM wParam, LPARAM lParam)
{
    if (!AsksForClient(lParam))
        return DefWindowProcA(heading->window, WM_GETOBJECT, wParam, lParam);
    return AnswerWith(AccessibleObject::ForHeading(heading), wParam);
}

LRESULT AnswerEditObject(HWND edit, WPARAM wParam, LPARAM lParam)
{
    // Only the table's own edit child has an object of the library's; an
    // edit control placed by the application answers as a plain window.
    TableState* table = TableOfWindow(GetParent(edit));
    // The ownership tests come before AsksForClient, so a request to a foreign edit control does
    // not load the platform.
    if (!table || table->editWindow != edit || !AsksForClient(lParam))
        return DefWindowProcA(edit, WM_GETOBJECT, wParam, lParam);
    return AnswerWith(AccessibleObject::ForEdit(table), wParam);
}

}  // namespace

void ConnectReaders()
{
    SetTableReaders({AnswerTableObject, RaiseCurrentCellEvents, RaiseScrollEvent, RaiseEditEndEvents, RaiseRangeEvents});
    SetHeadingObjectAnswer(AnswerHeadingObject);
    SetEditObjectAnswer(AnswerEditObject);
}
