/*
 * Keeps the latest events of the run in a ring in memory and prints them when a failure is
 * reported. Journal stamps each entry with the step and depth from g_run and overwrites the oldest
 * once the ring is full. PrintJournal reads the newest entries back in order and turns their
 * numbers into names through two tables. Fail prints the reason, the seed and the step, calls
 * PrintJournal, leaves a result file for the supervisor and ends the process, so g_run must be
 * filled in before the first step.
 */
#include "journal.h"

#include "tq3220.h"

#include <cstdarg>
#include <cstdio>

// Step -1 keeps the watchdog quiet until the first step sets a real one; a null path means no
// result file.
RunInfo g_run = {0, -1, 0, nullptr};

namespace {

// The meaning of the last three fields depends on the kind. For 'a', lParam holds a pointer to the
// action's name, so that string must live as long as the journal.
struct Entry {
    int step;
    int depth;
    char kind;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A power of two, so the slots stay in sequence when the unsigned counter wraps: 4294967295 falls
// in slot 4095 and the following 0 in slot 0.
constexpr int JournalSize = 4096;
Entry journal[JournalSize];
// Counts the entries written rather than naming a slot; the remainder by JournalSize gives the
// slot.
unsigned journalNext;

struct Name {
    UINT number;
    const char* name;
};

// Pairs a constant's value with its spelling: the # operator takes the argument before macro
// expansion, so the text is the name and not the number.
#define NAME(x) {x, #x}
const Name messageNames[] = {
    NAME(WM_NULL), NAME(WM_SIZE), NAME(WM_SETFOCUS), NAME(WM_KILLFOCUS), NAME(WM_PAINT), NAME(WM_SETFONT),
    NAME(WM_GETFONT), NAME(WM_MOUSEACTIVATE), NAME(WM_GETDLGCODE), NAME(WM_KEYDOWN), NAME(WM_KEYUP),
    NAME(WM_CHAR), NAME(WM_TIMER), NAME(WM_HSCROLL), NAME(WM_VSCROLL), NAME(WM_MOUSEMOVE), NAME(WM_LBUTTONDOWN),
    NAME(WM_LBUTTONUP), NAME(WM_LBUTTONDBLCLK), NAME(WM_RBUTTONDOWN), NAME(WM_RBUTTONUP), NAME(WM_MOUSEWHEEL),
    NAME(WM_MOUSEHWHEEL), NAME(WM_CANCELMODE), NAME(WM_CAPTURECHANGED), NAME(WM_USER), NAME(WM_DESTROY),
    NAME(WM_CREATE), NAME(WM_COMMAND),
    NAME(TBM_SETROWCOUNT), NAME(TBM_SETCOLCOUNT), NAME(TBM_SETCOLWIDTH), NAME(TBM_SETCURROW), NAME(TBM_SETCURCOL),
    NAME(TBM_GETCURROW), NAME(TBM_ENABLECOLRESIZE), NAME(TBM_SETROWSPACING), NAME(TBM_ATTACHHEADING),
    NAME(TBM_GETCURCOL), NAME(TBM_GETCOLWIDTH), NAME(TBM_GETCELLRECT), NAME(TBM_GETAVECHARWIDTH),
    NAME(TBM_GETTEXTWIDTH), NAME(TBM_GETROWCOUNT), NAME(TBM_GETCOLCOUNT), NAME(TBM_GETHEADING), NAME(TBM_GETFONT),
    NAME(TBM_SETCOLWIDTHCHARS), NAME(TBM_GETDC), NAME(TBM_SETCOLLINES), NAME(TBM_GETCELLRECORD),
    NAME(TBM_SETHIGHLIGHT), NAME(TBM_SETROWLINES), NAME(TBM_SETROWHEIGHT), NAME(TBM_GETVISIBLEROWS),
    NAME(TBM_SETROWSELECT), NAME(TBM_SETFRAMEWIDTH), NAME(TBM_SETDRAGSELECT), NAME(TBM_SETTOPROW),
    NAME(TBM_GETTOPROW), NAME(TBM_SETREDRAW), NAME(TBM_SETTEXTMARGIN), NAME(TBM_SETLINEPEN),
    NAME(TBM_GETROWHEIGHT), NAME(TBM_SETFILLLAST), NAME(TBM_ACCEPTDROPS), NAME(TBM_REDRAWROW), NAME(TBM_GETHITX),
    NAME(TBM_GETHITY), NAME(TBM_GETEDITWINDOW), NAME(TBM_REDRAWCELL), NAME(TBM_DRAWRAISED), NAME(TBM_DRAWSUNKEN),
    NAME(TBM_SETNOTIFYWINDOW), NAME(TBM_ADDROWS), NAME(TBM_SETBKCOLOR), NAME(TBM_SETTEXTCOLOR),
    NAME(TBM_SETPROPSCROLL), NAME(TBM_SETCOLCAPACITY), NAME(TBM_SETTHUMBTRACK), NAME(TBM_SETHSCROLLLIMIT),
    NAME(TBM_SETTRACKMODE), NAME(TBM_HIDECURROW), NAME(TBM_SETCLEARMARGIN), NAME(TBM_SETMULTILINE),
    NAME(TBM_SETSHADOWCOLOR), NAME(TBM_SETLIGHTCOLOR), NAME(TBM_SETMESSAGEHOOK), NAME(TBM_GETEDIT),
    NAME(TBM_GETEDITTEXT), NAME(TBM_SETEDITTEXT), NAME(TBM_SETSELECTMODE), NAME(TBM_GETSELECTMODE),
    NAME(TBM_GETSELECTION), NAME(TBM_SETSELECTION),
    {CallBestFit, "TB_BestFit"}, {CallFitToWindow, "TB_FitToWindow"}, {CallSetupTable, "TB_SetupTable"},
    {CallRedrawTable, "TB_RedrawTable"}, {CallFitHeadingToTable, "TB_FitHeadingToTable"},
    {CallBestFitProgress, "best fit progress (rows done, end row)"},
    {CallStartCache, "TB_StartCache"}, {CallRefreshCache, "TB_RefreshCache"}, {CallDragStart, "TB_DragStart"},
    {CallStartEdit, "TB_StartEditEx (column, row)"}, {CallEndEdit, "TB_EndEdit"},
    {CallSetEditClass, "TB_SetEditClassEx (style, class)"},
    {CallExtendText, "TB_ExtendText"}, {CallCurrencyToString, "TB_CurrencyToString (group, symbol length)"},
    {CallDateToString, "TB_DateToString (format, separator length)"},
    {CallChangeData, "the data changed (generation)"},
    NAME(WM_DROPFILES),
};
// Separate from the message names: the kind of a journal entry decides which table its number is
// looked up in.
const Name notificationNames[] = {
    NAME(TBN_GETCELL), NAME(TBN_ROWCHANGED), NAME(TBN_COLCHANGED), NAME(TBN_KEY), NAME(TBN_LBUTTON),
    NAME(TBN_RBUTTON), NAME(TBN_DBLCLK), NAME(TBN_ENTER), NAME(TBN_CLICKCURRENT), NAME(TBN_SETFOCUS),
    NAME(TBN_KILLFOCUS), NAME(TBN_SELCHANGED), NAME(TBN_DROP), NAME(TBN_BEGINRESIZE), NAME(TBN_COMMAND),
    NAME(TBN_TOPROWCHANGED), NAME(TBN_LEFTCOLCHANGED), NAME(TBN_ENDRESIZE), NAME(TBN_PASTEND),
    NAME(TBN_PASTSTART), NAME(TBN_RESIZING), NAME(TBN_TRACK), NAME(TBN_KEYDOWN), NAME(TBN_EDITKEY),
    NAME(TBN_EDITCHANGE), NAME(TBN_EDITEND), NAME(TBN_EDITSTART), NAME(TBN_MESSAGE),
    NAME(TBN_RANGECHANGED),
};
#undef NAME

// A linear search in which the first match wins, or null when the number is not listed.
template <int N>
const char* Find(const Name (&names)[N], UINT number)
{
    for (const Name& name : names)
        if (name.number == number)
            return name.name;
    return nullptr;
}

}  // namespace

int g_journalPaused;
unsigned g_stormActs;
int g_failureJournalLines = 40;

void Journal(char kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counted before the pause is tested, so acts made while the journal is paused still raise the
    // count.
    if (kind != '<' && kind != 'a')
        ++g_stormActs;
    if (g_journalPaused)
        return;
    journal[journalNext++ % JournalSize] = {g_run.step, g_run.depth, kind, window, message, wParam, lParam};
}

// Never null, so the result can go straight to a %s. PrintJournal prints the number beside it,
// which still identifies an unlisted message.
const char* MessageName(UINT message)
{
    const char* name = Find(messageNames, message);
    return name ? name : "message";
}

const char* NotificationName(int code)
{
    const char* name = Find(notificationNames, UINT(code));
    return name ? name : "notification";
}

void PrintJournal(int lines)
{
    // The smallest of the entries written, the lines asked for and the ring's size: after 10
    // entries, a request for 40 prints 10.
    unsigned count = journalNext < unsigned(lines) ? journalNext : unsigned(lines);
    if (count > JournalSize)
        count = JournalSize;
    std::printf("storm: the last %u messages (> sent to a window, < notification: row, column, a action):\n", count);
    // Runs from oldest to newest. With 5000 written and 40 wanted, i goes from 4960 to 4999, which
    // are slots 864 to 903. The test is != because the counter may wrap between the two ends.
    for (unsigned i = journalNext - count; i != journalNext; ++i) {
        const Entry& e = journal[i % JournalSize];
        // The %*s with an empty string indents by two spaces for each level of nesting, so depth 2
        // gives four.
        if (e.kind == 'a')
            std::printf("  step %d %*sa %p the action \"%s\" on slot %d\n", e.step, 2 * e.depth, "", (void*)e.window,
                        reinterpret_cast<const char*>(e.lParam), int(e.wParam));
        else if (e.kind == '<')
            std::printf("  step %d %*s< %p %s(%u) row %d column %d\n", e.step, 2 * e.depth, "", (void*)e.window,
                        NotificationName(int(e.message)), e.message, int(e.wParam), int(e.lParam));
        else
            std::printf("  step %d %*s%c %p %s(%u) wParam %d (0x%X) lParam %d (0x%X)\n", e.step, 2 * e.depth, "",
                        e.kind, (void*)e.window, MessageName(e.message), e.message, int(e.wParam),
                        unsigned(e.wParam), int(e.lParam), unsigned(e.lParam));
    }
}

void Fail(FailureKind kind, const char* format, ...)
{
    // Indexed by FailureKind, whose values start at 2; the first two entries only fill the places
    // before it.
    static const char* kinds[] = {"", "", "broken invariant", "crash", "hang"};
    // Longer messages are cut to 511 characters and the terminator.
    char what[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    std::printf("storm: FAILED, %s: %s\nstorm: seed %llu, step %d\n", kinds[kind], what,
                (unsigned long long)g_run.seed, g_run.step);
    PrintJournal(g_failureJournalLines);
    // TerminateProcess does not flush the C library's buffers, so the report must be pushed out
    // first.
    std::fflush(stdout);
    // Supervise reads the two leading numbers back as the failed step and the kind. The file is
    // closed here so that its contents are written before the process ends.
    if (g_run.resultPath) {
        if (FILE* result = std::fopen(g_run.resultPath, "w")) {
            std::fprintf(result, "%d %d %s\n", g_run.step, int(kind), what);
            std::fclose(result);
        }
    }
    // The kind becomes the exit status, which the shrinker compares to see whether a replay failed
    // the same way. Ending like this runs no destructors or exit handlers in a process that may be
    // damaged.
    TerminateProcess(GetCurrentProcess(), UINT(kind));
    // Keeps the promise of [[noreturn]], as TerminateProcess is not declared to never return.
    for (;;) {}
}
