/*
 * Lets the parent answer Unicode tables through one-byte texts, and drives those tables and their
 * edits with wide input. Widen and Narrow convert by the table in CharacterOf and its inverse. A
 * WideView copies g_world.wideRecord into a narrow record when a notification arrives, and Settle
 * writes the parent's answer back for the table to read. Views nest as notifications do:
 * g_world.wide names the innermost, and a view that ends restores the one around it. The random
 * actions switch formats and feed masks, texts and characters to wide edits.
 */
#include "wide.h"

#include "checks.h"
#include "controls.h"
#include "pictures.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>

namespace {

// The character byte 0x80 + i of the view stands for.
char32_t CharacterOf(int i)
{
    // ByteOfCharacter inverts this table, so no two indexes may give the same character, and a new
    // range must not overlap an old one. Index 67, for instance, gives 0x4E00 + 3 * 37 = 0x4E6F.
    if (i < 16) return 0x03B1 + i;                 // Greek
    if (i < 32) return 0x0430 + (i - 16);          // Cyrillic
    if (i < 48) return 0x0627 + (i - 32);          // Arabic
    if (i < 64) return 0x05D0 + (i - 48);          // Hebrew
    if (i < 80) return 0x4E00 + (i - 64) * 37;     // Chinese
    if (i < 96) return 0x3042 + (i - 80) * 2;      // Japanese kana
    if (i < 104) return 0x0300 + (i - 96);         // combining marks
    if (i < 112) return 0x1D5A0 + (i - 104);       // mathematical sans-serif letters, beyond the BMP
    if (i < 120) return 0x1F600 + (i - 112);       // faces
    if (i < 127) return 0x20000 + (i - 120);       // Chinese of the second plane
    return 0xD83D;                                 // a high surrogate without its low half
}

const std::map<char32_t, char>& ByteOfCharacter()
{
    static const std::map<char32_t, char> bytes = [] {
        std::map<char32_t, char> made;
        for (int i = 0; i < 128; ++i)
            made[CharacterOf(i)] = char(0x80 + i);
        return made;
    }();
    return bytes;
}

bool IsHigh(WCHAR unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(WCHAR unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The view's text of a wide one: into `narrow` of `capacity` bytes with the zero.
void Narrow(const WCHAR* wide, char* narrow, int capacity)
{
    int at = 0;
    for (const WCHAR* unit = wide; *unit && at < capacity - 1; ++unit) {
        char32_t character = *unit;
        // Looking at unit[1] stays inside the text: unit[0] is not the zero, so at worst the next
        // unit is. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is byte 0xF0.
        // D83D without a low half is looked up as it stands and gives byte 0xFF.
        if (IsHigh(unit[0]) && IsLow(unit[1])) {
            character = 0x10000 + ((char32_t(unit[0]) - 0xD800) << 10) + (unit[1] - 0xDC00);
            ++unit;
        }
        if (character < 0x80) {
            narrow[at++] = char(character);
            continue;
        }
        auto byte = ByteOfCharacter().find(character);
        // Characters outside the table all become '?', so narrowing loses them. Settle therefore
        // does not write back a text the parent left alone.
        narrow[at++] = byte == ByteOfCharacter().end() ? '?' : byte->second;
    }
    narrow[at] = 0;
}

// The wide texts the parent points the record at, one per level of nested
// answers: the table reads them once the parent has returned.
constexpr int Levels = 16;
// A byte widens to at most two units, so 4095 bytes, the longest text in the largest of the
// world's buffers, need 8190 units and the zero.
constexpr int OutsideUnits = 8200;
WCHAR outsideWide[Levels][OutsideUnits];
int liveViews;

void CopyUnits(const std::wstring& text, WCHAR* to, size_t capacity)
{
    size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(to, text.data(), length * sizeof(WCHAR));
    to[length] = 0;
}

// The first of `text`'s fields, as the two records share them.
constexpr size_t SharedFields = offsetof(CellRecord, textBuffer);
// The view and Settle copy this many bytes between the records, which works only while the fields
// before textBuffer lie alike in both.
static_assert(offsetof(CellRecordW, textBuffer) == SharedFields, "the records share their fields");

}  // namespace

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* byte = text; *byte; ++byte) {
        // A plain char may be signed; without the cast byte 0x80 would be negative and pass for
        // ASCII below.
        auto value = static_cast<unsigned char>(*byte);
        char32_t character = value < 0x80 ? value : CharacterOf(value - 0x80);
        if (character > 0xFFFF) {
            wide += WCHAR(0xD800 + ((character - 0x10000) >> 10));
            wide += WCHAR(0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            wide += WCHAR(character);
        }
    }
    return wide;
}

std::wstring CutToRecord(const std::wstring& text)
{
    constexpr size_t Room = 1027;
    // With 1028 units and a pair at indexes 1026 and 1027, a cut at 1027 would leave the high half
    // alone, so 1026 units remain.
    size_t length = std::min(text.size(), Room);
    if (text.size() > Room && IsHigh(text[Room - 1]) && IsLow(text[Room]))
        --length;
    return text.substr(0, length);
}

// Read from the state, without a message: a message would reach the
// parent's message hook, which asks again.
bool SpeaksWide(HWND window)
{
    char name[32] = "";
    if (!IsWindow(window) || !GetClassNameA(window, name, sizeof name) || lstrcmpA(name, TQ3220_CLASS) != 0)
        return false;
    TableState* table = GetWindowLongA(window, GWL_STYLE) & TBS_HEADING ? StripTable(window) : StateOf(window);
    return table && TableIsUnicode(table);
}

// Views must end in the reverse order of their creation, since each puts its outer_ back. Past
// sixteen nested views the level stays at 15, so the deepest share the last buffer.
WideView::WideView() : outer_(g_world.wide), level_(std::min(liveViews++, Levels - 1))
{
    g_world.wide = this;
    ++g_world.counts.wideNotifications;
    const CellRecordW& wide = *g_world.wideRecord;
    std::memcpy(&view_, &wide, SharedFields);
    if (!wide.text) {
        view_.text = nullptr;
    } else if (wide.text == wide.textBuffer) {
        // A text in the record's own buffer goes into the view's own buffer, so the parent can
        // edit it in place and Settle can tell by the pointer where the answer belongs.
        Narrow(wide.text, view_.textBuffer, int(sizeof view_.textBuffer));
        view_.text = view_.textBuffer;
    } else {
        Narrow(wide.text, outside_, int(sizeof outside_));
        view_.text = outside_;
    }
    arrivedText_ = view_.text;
    lstrcpynA(arrived_, view_.text ? view_.text : "", int(sizeof arrived_));
    arrivedWide_ = wide.text;
}

WideView::~WideView()
{
    --liveViews;
    g_world.wide = outer_;
}

void WideView::Settle()
{
    CellRecordW& wide = *g_world.wideRecord;
    // Only the shared fields are copied here. Each way out below sets wide.text itself, so it
    // never keeps the narrow pointer of the view.
    std::memcpy(&wide, &view_, SharedFields);
    bool unchanged = view_.text == arrivedText_ && (!view_.text || std::strcmp(view_.text, arrived_) == 0);
    if (unchanged) {
        // The original wide text stays in place. Written back from the view it would be damaged:
        // U+00E0, for example, arrived as '?' and would return as '?'.
        wide.text = arrivedWide_;
        return;
    }
    if (!view_.text) {
        wide.text = nullptr;
        return;
    }
    std::wstring text = Widen(view_.text);
    if (view_.text == view_.textBuffer) {
        // The capacity is passed in units, not bytes. The view is then narrowed again from what
        // fitted, so it matches what the table will read.
        CopyUnits(text, wide.textBuffer, sizeof wide.textBuffer / sizeof wide.textBuffer[0]);
        wide.text = wide.textBuffer;
        Narrow(wide.text, view_.textBuffer, int(sizeof view_.textBuffer));
    } else {
        CopyUnits(text, outsideWide[level_], OutsideUnits);
        wide.text = outsideWide[level_];
        Narrow(wide.text, outside_, int(sizeof outside_));
        view_.text = outside_;
    }
    // What the table reads is settled; a second settle leaves it.
    arrivedText_ = view_.text;
    lstrcpynA(arrived_, view_.text, int(sizeof arrived_));
    arrivedWide_ = wide.text;
}

const WCHAR* WideView::text() const
{
    return g_world.wideRecord->text;
}

void SettleAnswer()
{
    if (g_world.wide)
        g_world.wide->Settle();
}

void UnicodeFormat(Random& random, int slot)
{
    HWND table = g_world.slots[slot].window;
    WPARAM unicode = WPARAM(random.Percent(90) ? random.Below(2) : random.Edgy());
    bool before = SpeaksWide(table);
    // The parent's message hook may act first, and a running edit ends
    // before the format changes: the parent's TBN_EDITEND may do anything,
    // the table's end included.
    LRESULT previous = Send(table, TBM_SETUNICODEFORMAT, unicode);
    if (g_world.slots[slot].window != table)
        return;
    bool now = SpeaksWide(table);
    g_world.counts.formatSwitches += now != before;
    EXPECT(now == (unicode != 0), "TBM_SETUNICODEFORMAT %d left the format %d", int(unicode), int(now));
    EXPECT(previous == 0 || previous == 1, "TBM_SETUNICODEFORMAT answered %d", int(previous));
    if (previous != LRESULT(before))
        return;  // the hook's parent changed the format first
    LRESULT answered = Send(table, TBM_GETUNICODEFORMAT);
    // The state is read again instead of using now, because the hook may have switched the format
    // during this message too.
    if (g_world.slots[slot].window == table)
        EXPECT(answered == LRESULT(SpeaksWide(table)), "TBM_GETUNICODEFORMAT answered %d, the state says otherwise",
               int(answered));
}

bool IsWideMaskEdit(HWND window)
{
    char name[32] = "";
    return window && IsWindow(window) && GetClassNameA(window, name, sizeof name)
        && lstrcmpA(name, "VOR_EditW") == 0;
}

LRESULT SendWide(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Journal('>', window, message, wParam, lParam);
    // Through SendMessageA the system would take the text of WM_SETTEXT and the character of
    // WM_CHAR as ANSI and convert them for a Unicode window.
    return SendMessageW(window, message, wParam, lParam);
}

// Characters from every plane: pairs as two messages, now and then a half
// alone or the halves the wrong way round, unassigned and private ones.
void TypeWide(Random& random, HWND edit)
{
    auto type = [edit](WCHAR unit) {
        ++g_world.counts.wideCharacters;
        SendWide(edit, WM_CHAR, WPARAM(unit), 0);
    };
    char32_t character;
    switch (random.Below(6)) {
    case 0: character = CharacterOf(random.Below(128)); break;
    case 1: character = char32_t(random.Between(0x10000, 0x10FFFF)); break;
    case 2: character = char32_t(random.Between(0x80, 0xFFFF)); break;
    case 3:
        type(WCHAR(random.Between(0xD800, 0xDFFF)));  // a half alone
        return;
    case 4:
        type(WCHAR(random.Between(0xDC00, 0xDFFF)));
        type(WCHAR(random.Between(0xD800, 0xDBFF)));
        return;
    default: character = char32_t(random.Between(0x20, 0x7E)); break;
    }
    if (character > 0xFFFF) {
        type(WCHAR(0xD800 + ((character - 0x10000) >> 10)));
        // The first half may already have ended the edit, so the window is checked again.
        if (IsWindow(edit))
            type(WCHAR(0xDC00 + ((character - 0x10000) & 0x3FF)));
    } else {
        type(WCHAR(character));
    }
}

void FillWideUnits(Random& random, WCHAR* data, int length, bool ended)
{
    for (int i = 0; i < length; ++i) {
        switch (random.Below(4)) {
        case 0: data[i] = WCHAR(random.Between(0x20, 0x7E)); break;
        case 1: data[i] = WCHAR(random.Between(1, 0xFFFF)); break;
        default: {
            std::wstring character = Widen(std::string(1, char(0x80 + random.Below(128))).c_str());
            // The inner loop moves i past each unit it writes, and the --i after it makes up for
            // the outer ++i. A pair at index 4 leaves i at 6, then 5, and the next pass starts at
            // 6. With one unit left only the high half is written.
            for (size_t k = 0; k < character.size() && i < length; ++k)
                data[i++] = character[k];
            --i;
            break;
        }
        }
    }
    if (ended)
        data[length] = 0;
}

// A wide mask: the classes, and literals from many scripts, beyond the BMP
// too; round 256 characters as often as short.
std::wstring WideMask(Random& random)
{
    static const char classes[] = "AaBbLlNn";
    char mask[300];
    // Up to 290 bytes fit the array with their zero, and they widen to at most 580 units.
    int length = random.Percent(50) ? random.Between(0, 12) : random.Between(0, 290);
    for (int i = 0; i < length; ++i)
        mask[i] = random.Percent(80) ? classes[random.Below(8)] : char(0x80 + random.Below(128));
    mask[length] = 0;
    return Widen(mask);
}

// Letters, digits and characters of every script of the view.
std::wstring WideText(Random& random, int longest)
{
    char text[300];
    int length = random.Between(0, std::min(longest, 299));
    for (int i = 0; i < length; ++i)
        text[i] = random.Percent(50) ? char(random.Between(0x20, 0x7E)) : char(0x80 + random.Below(128));
    text[length] = 0;
    return Widen(text);
}

// A read into a buffer of the given size in units: nothing is written past it.
void ReadWideInto(HWND edit, UINT message, int size)
{
    static WCHAR buffer[700];
    // Each unit gets a guard value first, so a write at or past size shows as a changed unit. Size
    // must stay below the 700 units for a guard to remain; MessageToWideEdit asks for 600 at most.
    // Size 0 allows no write.
    std::fill(std::begin(buffer), std::end(buffer), WCHAR(0xA5A5));
    SendWide(edit, message, WPARAM(size), LPARAM(buffer));
    for (int i = std::max(size, 0); i < int(std::size(buffer)); ++i)
        if (buffer[i] != WCHAR(0xA5A5))
            Fail(InvariantBroken, "message 0x%X to %p with a buffer of %d units wrote unit %d", message, (void*)edit,
                 size, i);
}

void MessageToWideEdit(Random& random, HWND edit)
{
    std::wstring text;
    switch (random.Below(7)) {
    case 0: text = WideMask(random); SendWide(edit, TEM_SETMASK, 0, LPARAM(text.c_str())); break;
    case 1: text = WideText(random, 12); SendWide(edit, TEM_SETPROMPT, 0, LPARAM(text.c_str())); break;
    case 2: text = WideText(random, 290); SendWide(edit, WM_SETTEXT, 0, LPARAM(text.c_str())); break;
    case 3: {
        static const UINT reads[] = {WM_GETTEXT, TEM_GETMASK, TEM_GETPROMPT};
        int size = random.Percent(30) ? random.Between(0, 3) : random.Percent(50) ? random.Between(250, 260)
                                                                                  : random.Between(0, 600);
        ReadWideInto(edit, random.Pick(reads), size);
        break;
    }
    default:
        for (int typed = random.Between(1, 8); typed > 0 && IsWindow(edit); --typed)
            TypeWide(random, edit);
        break;
    }
}

void StartWideEditAt(Random& random, HWND table)
{
    std::wstring wideMask = WideMask(random);
    std::wstring wideText = WideText(random, int(wideMask.size()) + 3);
    // Widen maps the two bytes one by one: 0xC3 is index 67, U+4E6F, and 0xA0 is index 32, U+0627.
    // That prompt is two characters long.
    std::wstring widePrompt = random.Percent(50) ? L"" : random.Percent(50) ? L"_" : Widen("\xC3\xA0");
    TableState* state = StateOf(table);
    int column = state && random.Percent(80) ? random.Between(-1, std::max(state->columnCount - 1, 0)) : random.Edgy();
    int row = state && random.Percent(80) ? random.Between(state->topRow - 1, state->topRow + state->visibleRows + 1)
                                          : random.Edgy();
    int first = random.Percent(60) ? 0 : random.Percent(50) ? int(CharacterOf(random.Below(128))) : random.Edgy();
    // The edit starts through a function call and not through Send, so its journal line is written
    // here, ahead of the call.
    Journal('x', table, CallStartEdit, WPARAM(column), LPARAM(row));
    if (random.Percent(20))
        TB_StartEditW(table, random.Percent(30) ? L"" : wideText.c_str(), wideMask.c_str(), widePrompt.c_str(), first);
    else
        TB_StartEditExW(table, random.Percent(30) ? L"" : wideText.c_str(), wideMask.c_str(), widePrompt.c_str(), first,
                        column, row);
    ++g_world.counts.wideEditsStarted;
    NoteEditStart(table);
}
