// The parent of every table: answers each notification randomly but legally,
// and now and then acts on the tables from inside a notification, destroying
// the sender among other things.
#include "actions.h"
#include "calls.h"
#include "checks.h"
#include "controls.h"
#include "pictures.h"
#include "readers.h"
#include "selection.h"
#include "wide.h"

#include <algorithm>

namespace {

TextBuffer* OwnBuffer(const char* text)
{
    for (TextBuffer& buffer : g_world.buffers)
        if (buffer.text == text)
            return &buffer;
    return nullptr;
}

// For a Unicode table, a few characters of other scripts after the text
// (bytes the wide view maps to them).
void AddScripts(Random& random, char* text, int size)
{
    if (!g_world.wide)
        return;
    int length = lstrlenA(text);
    for (int added = random.Below(8); added > 0 && length < size - 1; --added)
        text[length++] = char(0x80 + random.Below(128));
    text[length] = 0;
}

// The text goes where `text` points when the parent knows that buffer's
// size; otherwise, or by choice, `text` is pointed at a buffer of its own.
void AnswerText(Random& random, CellRecord& r)
{
    int choice = random.Below(10);
    if (choice == 0) {
        TextBuffer& buffer = g_world.buffers[random.Below(int(g_world.buffers.size()))];
        r.text = buffer.text;
        if (random.Percent(50))
            FillText(random, buffer.text, buffer.size);
        return;
    }
    if (choice == 1)
        r.text = r.textBuffer;
    TextBuffer* own = OwnBuffer(r.text);
    int size = own ? own->size : int(sizeof r.textBuffer);
    if (!own)
        r.text = r.textBuffer;
    if (random.Percent(70)) {
        wsprintfA(r.text, "R%dC%d", r.row, r.column);
        AddScripts(random, r.text, size);
    } else
        FillText(random, r.text, size);
}

// Colours, alignment, frames and check boxes, a bitmap, or the cell drawn by
// the parent itself.
void AnswerLook(Random& random, CellRecord& r)
{
    if (random.Percent(20))
        r.textColor = random.Next() & 0xFFFFFF;
    if (random.Percent(20))
        r.backColor = random.Next() & 0xFFFFFF;
    if (random.Percent(30)) {
        const int alignments[] = {TA_LEFT, TA_RIGHT, TA_CENTER};
        r.alignment = random.Percent(90) ? random.Pick(alignments) : random.Edgy();
    }
    if (random.Percent(5))
        TB_ExtendText(&r, random.Percent(90) ? random.Below(7) : random.Edgy(), random.Next() & 0xFFFFFF,
                      random.Next() & 0xFFFFFF);
    if (random.Percent(20))
        r.flags = random.Percent(90) ? random.Below(16) : random.Edgy();
    if (random.Percent(10))
        r.bitmap = g_world.bitmaps[random.Below(int(g_world.bitmaps.size()))];
    // TB_BestFit leaves hdc as the last paint left it: draw only into a live context.
    if (random.Percent(5) && GetObjectType(r.hdc) == OBJ_DC) {
        r.ownerDrawn = 1;
        FillRect(r.hdc, &r.rect, HBRUSH(GetStockObject(random.Percent(50) ? GRAY_BRUSH : LTGRAY_BRUSH)));
    }
}

void AnswerCell(Random& random, CellRecord& r)
{
    AnswerLook(random, r);
    if (random.Percent(5)) {
        LONG* edges[] = {&r.rect.left, &r.rect.top, &r.rect.right, &r.rect.bottom};
        LONG* edge = random.Pick(edges);
        *edge = random.Percent(90) ? *edge + random.Between(-60, 60) : random.Between(-100000, 100000);
    }
}

enum class Asker { Table, ColumnHeading, RowHeading };

// A pictured table's cells and captions depend on nothing but the cell, who
// asks and the generation of the data, so a full repaint draws what any
// earlier paint drew. The parent moves no rectangle: a cell painted alone
// would then lie elsewhere than in a paint of its row.
void AnswerPicturedCell(Asker asker, CellRecord& r)
{
    // A row heading leaves the column as the last request left it.
    if (asker == Asker::RowHeading)
        r.column = 0;
    uint64_t cell = (uint64_t(uint32_t(r.row)) << 32) | uint32_t(r.column);
    Random random(g_run.seed ^ (uint64_t(g_world.generation) << 40), cell ^ (uint64_t(asker) << 62));
    if (!AnswerEdgeLengthText(random, r)) {
        r.text = r.textBuffer;
        switch (random.Below(5)) {
        case 0: FillText(random, r.text, int(sizeof r.textBuffer)); break;
        case 1: {
            TextBuffer& buffer = g_world.buffers[random.Below(int(g_world.buffers.size()))];
            FillText(random, buffer.text, buffer.size);
            r.text = buffer.text;
            break;
        }
        default:
            wsprintfA(r.text, "%d:R%dC%d", g_world.generation, r.row, r.column);
            AddScripts(random, r.text, int(sizeof r.textBuffer));
            break;
        }
    }
    // The table reads the text once the parent returns, and an answer given
    // inside this one (the parent acting on a table meanwhile) must not have
    // overwritten it: each depth keeps its text apart.
    static char texts[MaxDepth + 1][4096];
    if (r.text != r.textBuffer) {
        char* own = texts[std::min(g_run.depth, MaxDepth)];
        lstrcpynA(own, r.text, int(sizeof texts[0]));
        r.text = own;
    }
    AnswerLook(random, r);
}

Asker AskerOf(HWND from, int slot)
{
    if (from == g_world.slots[slot].window)
        return Asker::Table;
    return GetWindowLongA(from, GWL_STYLE) & TBS_ROWHEADING ? Asker::RowHeading : Asker::ColumnHeading;
}

// The answer to a cell request: from the generation for a pictured table,
// random otherwise.
void AnswerCellRequest(Random& random, HWND from, int slot, CellRecord& r)
{
    if (g_world.slots[slot].pictured) {
        AnswerPicturedCell(AskerOf(from, slot), r);
        return;
    }
    if (!AnswerEdgeLengthText(random, r))
        AnswerText(random, r);
    AnswerCell(random, r);
}

// A move past the end or the start: the parent adds rows beyond the end, or
// empties the table or loads a few rows anew, as a parent whose data is gone
// does.
void AnswerOvershoot(Random& random, HWND table, int code)
{
    if (code == TBN_PASTEND && random.Percent(30)) {
        int rows = random.Percent(90) ? random.Between(1, 5) : random.Edgy();
        Send(table, TBM_ADDROWS, 0, rows);
        // Rows taken away by TBM_ADDROWS are not painted away: that is the parent's to do.
        if (rows < 0)
            RefreshTable(table);
    } else if (random.Percent(5)) {
        int rows = random.Percent(60) ? 0 : random.Between(1, 5);
        Send(table, TBM_SETROWCOUNT, 0, rows);
        if (rows == 0)
            NoteEmptiedInReport(table);
    }
}

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || message == WM_VSCROLL || message == WM_HSCROLL || message == WM_TIMER;
}

bool IsTableMessage(UINT message)
{
    return (message >= WM_USER && message <= WM_USER + 202) ||
           (message >= TBM_SETSELECTMODE && message <= TBM_SETSELECTION);
}

// The message hook: input may be dropped or changed; the window's life,
// painting, sizing and the table messages (whose effects the checks follow)
// go through as they are.
void AnswerMessage(Random& random, CellRecord& r)
{
    if (!IsInput(UINT(r.code)))
        return;
    if (random.Percent(4))
        r.code = WM_NULL;
    else if (random.Percent(4))
        r.param1 = random.Edgy();
}

void Answer(HWND from, int slot, int code, CellRecord& r)
{
    Random& random = *g_random;
    switch (code) {
    case TBN_GETCELL:
        AnswerCellRequest(random, from, slot, r);
        // The cache started or emptied while it waits for this answer.
        if (random.Below(100) == 0 && g_run.depth < MaxDepth)
            Cache(random, slot);
        break;
    case TBN_PASTEND:
    case TBN_PASTSTART: AnswerOvershoot(random, from, code); break;
    case TBN_BEGINRESIZE:
    case TBN_RESIZING: AnswerResize(random, code, r); break;
    case TBN_EDITKEY:
    case TBN_EDITCHANGE:
    case TBN_EDITEND:
    case TBN_EDITSTART:
        // The table leaves the ended edit's picture over the cell until the
        // parent, which takes the text, redraws it.
        if (code == TBN_EDITEND && g_world.slots[slot].pictured && from == g_world.slots[slot].window)
            Send(from, TBM_REDRAWROW, 0, r.row);
        if (SlotOf(from) == slot)
            AnswerEditReport(random, from, slot, code, r);
        if (!g_world.slots[slot].window)
            return;
        break;
    case TBN_MESSAGE:
        AnswerMessage(random, r);
        if (!IsInput(UINT(r.code)) && !IsTableMessage(UINT(r.code)))
            return;  // no actions inside the window's own life messages
        break;
    }
    if (g_run.depth >= MaxDepth)
        return;
    // Whatever the parent does next sends notifications of its own, which
    // overwrite the shared record; like any careful parent it puts its answer
    // (and, for the message hook, the message) back afterwards.
    const CellRecord answer = r;
    struct Restore {
        CellRecord& record;
        const CellRecord& answer;
        ~Restore() { record = answer; }
    } restore{r, answer};
    bool cell = code == TBN_GETCELL;
    if (random.Below(cell ? 2000 : 150) == 0) {
        // The parent destroys the table that is talking to it and makes a new one.
        ++g_world.counts.destroyedInNotifications;
        ++g_run.depth;
        if (random.Percent(50))
            CreateTableIn(slot, random);
        else
            DestroyTableIn(slot);
        --g_run.depth;
        return;
    }
    if (random.Below(cell ? 200 : 25) == 0) {
        ++g_world.counts.nestedActions;
        ++g_run.depth;
        RunRandomAction(random);
        --g_run.depth;
    } else if (code == TBN_RANGECHANGED && random.Percent(10)) {
        // The parent sets a range, or switches the mode, as it hears of one.
        ++g_world.counts.nestedActions;
        ++g_run.depth;
        Journal('a', from, 0, WPARAM(slot), LPARAM("selection"));
        SelectionAction(random, slot);
        --g_run.depth;
    }
}

// One notification, answered in the record it came in (or the view of it).
void Notified(HWND window, WPARAM wParam, HWND from, CellRecord& r)
{
    int slot = SlotOf(from);
    int code = HIWORD(wParam);
    Journal('<', from, UINT(code), WPARAM(r.row), LPARAM(r.column));
    ++g_world.counts.notifications;
    if (++g_world.notificationsThisStep > 3000000)
        Fail(Hung, "one step has sent more than 3,000,000 notifications");
    if (slot < 0 && IsControlOfWorld(from))
        slot = ControlReport(window, from, wParam, r);  // a heading speaks for its table
    else
        CheckNotification(from, slot, wParam, r);
    if (slot < 0)
        return;
    NotificationWatch watch = WatchNotification(from, slot, code, r);
    if (!g_world.passive) {
        int generation = g_world.generation;
        bool pictured = code == TBN_GETCELL && g_world.slots[slot].pictured;
        const CellRecord asked = pictured ? r : CellRecord{};
        Answer(from, slot, code, r);
        // The data changed while the parent acted inside its answer: it
        // answers the request anew, from the data as they are when it returns.
        if (pictured && g_world.generation != generation && g_world.slots[slot].pictured) {
            r = asked;
            AnswerPicturedCell(AskerOf(from, slot), r);
        }
    } else if (code == TBN_GETCELL) {
        if (g_world.slots[slot].pictured)
            AnswerPicturedCell(AskerOf(from, slot), r);
        else
            AnswerText(*g_random, r);
    }
    SettleAnswer();
    if (code == TBN_GETCELL && !g_world.passive)
        NoteCellAnswer(from, r);
    WatchAnswered(watch, r);
}

}  // namespace

LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && lParam) {
        HWND from = HWND(lParam);
        if (SpeaksWide(from)) {
            WideView view;
            Notified(window, wParam, from, view.record());
        } else {
            // An ANSI table's report inside the answer to a Unicode one's.
            WideView* outer = g_world.wide;
            g_world.wide = nullptr;
            Notified(window, wParam, from, *g_world.record);
            g_world.wide = outer;
        }
        return 0;
    }
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}
