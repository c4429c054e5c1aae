// The storm's world: a parent window that answers every notification, a few
// table slots, and the fonts, pens, bitmaps and text buffers the parent owns.
#pragma once

#include "journal.h"
#include "random.h"
#include "tq3220.h"
#include "table/state.h"

#include <vector>

constexpr int TableSlots = 3;
constexpr int MaxDepth = 3;  // actions nested inside notifications

struct Slot {
    HWND window;
    DWORD style;
    int id;
    HWND notifyWindow;  // as last set, so the checks know whom to expect
    bool pictured;      // the parent answers its cells from the data's generation alone (pictures.h)
};

class WideView;

struct TextBuffer {
    char* text;
    int size;
};

struct World {
    HWND host;
    HWND otherHost;     // a second parent-class window the table may notify instead
    HWND headings[2];   // stand-ins for heading windows: they validate paints and answer queries
    Slot slots[TableSlots];
    std::vector<HFONT> fonts;
    std::vector<HPEN> pens;
    std::vector<HBITMAP> bitmaps;
    std::vector<TextBuffer> buffers;
    std::vector<HWND> destroyed;  // tables the storm destroyed: none may notify again
    CellRecord* record;
    CellRecordW* wideRecord;      // of the Unicode tables and their strips
    WideView* wide;               // the view of the wide record while the parent answers through it (wide.h)
    int passive;                  // the parent only answers, e.g. while the checks read state
    unsigned notificationsThisStep;
    int dragging;                 // a TB_DragStart loop runs
    int generation;               // what the pictured tables' cells say; bumped when the data changes
    struct {
        long long notifications;
        int tablesCreated;
        int destroyedInNotifications;
        int nestedActions;
        long long wideNotifications;  // answered through the wide record
        int formatSwitches;           // of TBM_SETUNICODEFORMAT that changed the format
        int wideEditsStarted;
        long long wideCharacters;     // UTF-16 units typed into wide edits
    } counts;
};
extern World g_world;

// The generator of the running step; everything random in a step, the
// parent's answers included, draws from it.
extern Random* g_random;

void CreateWorld();
int RandomRowCount(Random& random);  // 0 to 10^7, now and then near 2^31 - 1
void CreateTableIn(int slot, Random& random);
void DestroyTableIn(int slot);
int SlotOf(HWND window);  // -1 for windows that are no table of the storm

// Whether a visible window of the host other than `except` lies over the
// place (in the host's client coordinates).
bool OverlapsHostWindow(HWND except, const RECT& place);
// Pictured tables go where no other window lies, when a few random tries in
// the range find such a place; the given place otherwise.
POINT ClearPlace(Random& random, HWND except, POINT place, SIZE size, const RECT& range);
bool WasDestroyed(HWND window);

// Messages to windows go through these, which keep the journal.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Sends with Shift and Control held, as the thread's key state says, for
// this one message.
LRESULT SendWithKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool shift, bool control);
void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Runs every waiting message except timer ticks, which would make a run
// depend on time; the storm sends WM_TIMER itself.
void Pump();

TableState* StateOf(HWND table);  // from the window word, without a message

// A random zero-terminated text of length below size.
void FillText(Random& random, char* text, int size);
