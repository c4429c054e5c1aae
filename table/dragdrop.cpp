// Drag and drop. TB_DragStart runs a modal loop while the left button is held
// after a press on the source table: the source holds the capture, the loop
// takes the source's messages itself and shows whether a release would drop.
// At the release the table under the pointer, when it accepts drops, reports
// the strings to its parent with TBN_DROP. Files dropped by the shell arrive
// as WM_DROPFILES and are reported the same way. A Unicode table hears of a
// drop in the wide record with UTF-16 strings; strings dragged in the other
// form reach it, or an ANSI table, as copies converted by the ANSI code page.
#include "dragdrop.h"
#include "../frame/control_record.h"
#include "cut_text.h"
#include "lookup.h"
#include "mouse.h"
#include "notify.h"

#include <shellapi.h>

#include <type_traits>

// Class names of the library's windows begin with this.
static const char LibraryClassPrefix[] = "VORTQ";


// A point packed in two words, each a signed 16-bit number: left of and
// above the origin, the words are negative.
static POINT SignedPoint(DWORD words)
{
    return {short(LOWORD(words)), short(HIWORD(words))};
}

static POINT LastMessagePoint()
{
    return SignedPoint(GetMessagePos());
}

// The record whose text the table's parent reads, for a text of that form.
static CellRecord& RecordOfForm(char*)
{
    return g_cellRecord;
}

static CellRecordW& RecordOfForm(WCHAR*)
{
    return g_cellRecordW;
}

// The first string of a drop in the record's buffer, cut to fit; a wide one
// never between the halves of a surrogate pair.
template <size_t Size>
static void CopyFirstText(char (&buffer)[Size], const char* text)
{
    lstrcpynA(buffer, text, int(Size));
}

template <size_t Size>
static void CopyFirstText(WCHAR (&buffer)[Size], const WCHAR* text)
{
    static_assert(sizeof(WCHAR) == sizeof(char16_t), "WCHAR is a UTF-16 code unit");
    int units = UnitsThatFit(reinterpret_cast<const char16_t*>(text), int(Size));
    CopyMemory(buffer, text, units * sizeof(WCHAR));
    buffer[units] = L'\0';
}

// Fills the drop record for the cell of the table under the last message's
// point and reports it to the table's parent, with strings in the form of the
// table's record. The first text goes into the record's own buffer, cut to
// fit: a buffer the parent pointed the record at (for its cell answers, often
// a constant string) has a size nobody knows. The parent's pointer is put
// back after the report.
template <typename Char>
static bool ReportDrop(TableState* table, INT_PTR value, Char** strings)
{
    POINT at = LastMessagePoint();
    CellFromScreenPoint(table, at.x, at.y, &g_cellRecord.column, &g_cellRecord.row);
    g_cellRecord.param2 = reinterpret_cast<INT_PTR>(strings);
    g_cellRecord.param1 = value;
    auto& record = RecordOfForm(static_cast<Char*>(nullptr));
    Char* parentText = record.text;
    record.text = record.textBuffer;
    static const Char empty[1] = {};
    CopyFirstText(record.textBuffer, strings && strings[0] ? strings[0] : empty);
    bool alive = SendNotification(table, TBN_DROP);
    if (record.text == record.textBuffer)
        record.text = parentText;
    return alive;
}

// Strings a drop hands the parent, in two blocks freed with the list: the
// texts one after the other, each with its zero, and the array of their
// addresses, ended by a null. The source gives each string's length and
// writes it into the room it is given; a source that answers another length
// the second time (a shell list that is not well terminated can) is cut to
// the room taken, never written past it.
template <typename Char>
class DropStrings {
public:
    template <typename Source>
    DropStrings(UINT count, const Source& source)
    {
        SIZE_T units = 0;
        for (UINT i = 0; i < count; ++i)
            units += source.Length(i) + 1;
        // One zero more than the texts take: it ends every text cut short.
        auto* texts = static_cast<Char*>(AllocateLocked((units + 1) * sizeof(Char), &textsMemory_));
        addresses_ = static_cast<Char**>(AllocateLocked((count + 1) * sizeof(Char*), &addressesMemory_));
        if (!texts || !addresses_)
            return;
        Char* next = texts;
        SIZE_T left = units;
        for (UINT i = 0; i < count; ++i) {
            addresses_[i] = next;
            if (left == 0)
                continue;  // empty, at the block's last unit
            source.Copy(i, next, left);
            SIZE_T length = 0;
            while (length + 1 < left && next[length])
                ++length;
            next[length] = Char();
            next += length + 1;
            left -= length + 1;
        }
        built_ = true;
    }
    ~DropStrings()
    {
        FreeLocked(textsMemory_);
        FreeLocked(addressesMemory_);
    }
    DropStrings(const DropStrings&) = delete;
    DropStrings& operator=(const DropStrings&) = delete;

    // Null when there was no memory for them.
    Char** List() const { return built_ ? addresses_ : nullptr; }

private:
    HGLOBAL textsMemory_ = nullptr;
    HGLOBAL addressesMemory_ = nullptr;
    Char** addresses_ = nullptr;
    bool built_ = false;
};

// The names of a shell drop, read in the given form.
static UINT QueryDroppedFile(HDROP drop, UINT index, char* name, UINT room)
{
    return DragQueryFileA(drop, index, name, room);
}

static UINT QueryDroppedFile(HDROP drop, UINT index, WCHAR* name, UINT room)
{
    return DragQueryFileW(drop, index, name, room);
}

template <typename Char>
struct DroppedFileNames {
    HDROP drop;
    SIZE_T Length(UINT index) const { return QueryDroppedFile(drop, index, static_cast<Char*>(nullptr), 0); }
    void Copy(UINT index, Char* name, SIZE_T room) const { QueryDroppedFile(drop, index, name, UINT(room)); }
};

// A text in the other form by the ANSI code page, with its zero, in room
// units; room 0 asks for the units it takes. A character the code page lacks
// becomes its default character ("?"), not a look-alike: a Greek omega must
// not arrive as a Latin O.
static int ConvertText(const char* text, WCHAR* out, int room)
{
    return MultiByteToWideChar(CP_ACP, 0, text, -1, out, room);
}

static int ConvertText(const WCHAR* text, char* out, int room)
{
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, out, room, nullptr, nullptr);
}

template <typename To, typename From>
struct ConvertedStrings {
    From* const* strings;
    SIZE_T Length(UINT index) const
    {
        int units = ConvertText(strings[index], static_cast<To*>(nullptr), 0);
        return units > 0 ? SIZE_T(units - 1) : 0;
    }
    void Copy(UINT index, To* out, SIZE_T room) const { ConvertText(strings[index], out, int(room)); }
};

template <typename Char>
static UINT CountUpToNull(Char* const* strings)
{
    UINT count = 0;
    while (strings && strings[count])
        ++count;
    return count;
}

// Reports a drag's strings to the table dropped on: as given when they are
// in the form of its record, else as copies in that form, which end with a
// null as the caller's array must. Gives whether TBN_DROP was sent.
template <typename Char>
static bool ReportDraggedStrings(TableState* table, INT_PTR value, Char** strings)
{
    constexpr bool wide = std::is_same_v<Char, WCHAR>;
    if (TableIsUnicode(table) == wide) {
        ReportDrop(table, value, strings);
        return true;
    }
    using Other = std::conditional_t<wide, char, WCHAR>;
    DropStrings<Other> copies(CountUpToNull(strings), ConvertedStrings<Other, Char>{strings});
    if (!copies.List())
        return false;
    ReportDrop(table, value, copies.List());
    return true;
}

// The cursor that says a release here would not drop: the system's own
// refusal cursor where it has one, else the standard no-drop cursor.
static HCURSOR RefusalCursor()
{
    HCURSOR cursor = nullptr;
    if (HMODULE user = GetModuleHandleA("USER.EXE"))
        cursor = LoadCursorA(user, MAKEINTRESOURCEA(100));
    return cursor ? cursor : LoadCursorA(nullptr, IDC_NO);
}

// A window of the library in this process that says it takes drops. A
// window of another process cannot be handed the drag's strings.
static bool AcceptsDrops(HWND window)
{
    char name[51] = "";
    if (!WindowOfThisProcess(window) || !GetClassNameA(window, name, sizeof name))
        return false;
    name[sizeof LibraryClassPrefix - 1] = '\0';
    return lstrcmpA(name, LibraryClassPrefix) == 0 && SendMessageA(window, MSG_DROPQUERY, 0, 0) != 0;
}

// The drop target under a mouse move of the source, or null. The source
// holds the capture, so the point lies anywhere on the screen, also left of
// or above the source; the table's own mouse rule, which takes such words as
// -1, would look in the wrong place.
static HWND TargetUnder(HWND source, LPARAM point)
{
    POINT at = SignedPoint(DWORD(point));
    ClientToScreen(source, &at);
    HWND window = WindowFromPoint(at);
    return AcceptsDrops(window) ? window : nullptr;
}

// Runs until the left button is released; gives the accepting window under
// the pointer at the release, or null. The drag ends without a target when
// the source is destroyed, loses the capture or is told to cancel its mode
// (WM_CANCELMODE, posted as well as sent), and when the application quits
// (the quit message is posted again for the application's own loop).
static HWND DragLoop(TableState* table, HCURSOR dragCursor)
{
    HWND source = table->window;
    HCURSOR previous = GetCursor();
    SetCapture(source);
    HCURSOR refusal = RefusalCursor();
    SetCursor(dragCursor);
    HWND target = nullptr;
    bool released = false;
    bool missedPaint = false;
    while (!released) {
        if (TableDead(table) || GetCapture() != source)
            break;
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            break;
        }
        if (message.hwnd != source) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // The source's own messages end here: it is deaf while the drag lasts.
        // A paint left pending would come back at once and for ever, ahead of
        // every timer; the source paints what it missed after the drag.
        if (message.message == WM_PAINT) {
            ValidateRect(source, nullptr);
            missedPaint = true;
        } else if (message.message == WM_MOUSEMOVE) {
            target = TargetUnder(source, message.lParam);
            SetCursor(target ? dragCursor : refusal);
        } else if (message.message == WM_LBUTTONUP) {
            released = true;
        } else if (message.message == WM_CANCELMODE) {
            break;  // as a sent one would, by taking the capture away: no drop
        }
    }
    if (!TableDead(table)) {
        if (GetCapture() == source)
            ReleaseCapture();
        if (missedPaint)
            InvalidateRect(source, nullptr, FALSE);
    }
    SetCursor(previous);
    return released ? target : nullptr;
}

// Runs the drag and reports it to the accepting table under the pointer at
// the release: 1 when that table's parent heard TBN_DROP, else 0.
template <typename Char>
static int RunDrag(HWND source, HCURSOR dragCursor, Char** strings, INT_PTR value)
{
    TableState* sourceTable = TableOfWindow(source);
    if (!sourceTable)
        return 0;
    HWND target;
    {
        RunningHandler<TableState> running(sourceTable);
        target = DragLoop(sourceTable, dragCursor);
    }
    // The target said it takes drops; only a table can report one.
    TableState* table = target ? TableOfWindow(target) : nullptr;
    if (!table)
        return 0;
    RunningHandler<TableState> running(table);
    return ReportDraggedStrings(table, value, strings) ? 1 : 0;
}

extern "C" int WINAPI TB_DragStart(HWND source, HCURSOR dragCursor, char** strings, INT_PTR value)
{
    return RunDrag(source, dragCursor, strings, value);
}

extern "C" int WINAPI TB_DragStartW(HWND source, HCURSOR dragCursor, WCHAR** strings, INT_PTR value)
{
    return RunDrag(source, dragCursor, strings, value);
}

// Reads the names of a shell drop in the form of the table's record, so a
// Unicode table gets every name whole, and reports them.
template <typename Char>
static void NotifyDroppedFiles(TableState* table, HDROP drop)
{
    UINT count = QueryDroppedFile(drop, 0xFFFFFFFF, static_cast<Char*>(nullptr), 0);
    if (count == 0)
        return;  // nothing was dropped, nothing to report
    DropStrings<Char> names(count, DroppedFileNames<Char>{drop});
    // The names are valid only during the notification.
    if (names.List())
        ReportDrop(table, INT_PTR(count), names.List());
}

LRESULT OnDropFiles(TableState* table, HDROP drop)
{
    if (TableIsUnicode(table))
        NotifyDroppedFiles<WCHAR>(table, drop);
    else
        NotifyDroppedFiles<char>(table, drop);
    DragFinish(drop);
    return 0;
}
