// The three windows measured: the table, a virtual ListView and the bare GDI
// floor. Each is a child of the benchmark's frame window, which answers the
// table's and the ListView's cell requests and counts them.
#pragma once

#include <windows.h>

class Variant {
public:
    virtual ~Variant() = default;
    virtual const char* Name() const = 0;
    HWND Window() const { return window_; }

    // Untimed: shows the view from topRow with currentRow current, fully painted.
    virtual void SetView(int topRow, int currentRow) = 0;
    // The timed steps; each leaves its drawing done or queued.
    virtual void Repaint();
    virtual void LineDown();
    virtual void KeyDown();

    // Where the text of a visible cell lies in the client area.
    virtual RECT TextArea(int slot, int column) const;

    long requests = 0;  // cell requests answered (or, for the floor, cells drawn)
    // At most this many key steps per run (0: no limit), for a variant whose
    // moves are so slow that the full count would take minutes.
    int keyStepLimit = 0;

protected:
    HWND window_ = nullptr;
};

Variant* CreateTableVariant(HWND frame);
Variant* CreateListViewVariant(HWND frame);
// The floor; with `slow`, each cell it draws first costs it what the slow
// parent below takes for an answer.
Variant* CreateFloorVariant(HWND frame, bool slow = false);
// The table with a parent that takes 20 microseconds for every cell it must
// answer itself; with the cell cache on (31 kilobytes) or off.
Variant* CreateSlowParentTable(HWND frame, bool cached);
// The table with the cell cache on and a parent that answers at once.
Variant* CreateCachedTable(HWND frame);
// A Unicode table whose parent answers the same texts in the wide record.
Variant* CreateUnicodeTable(HWND frame);
// The table with range selection on and rows 2..40 of columns 1..8 selected.
Variant* CreateSelectingTable(HWND frame);

// Busy for as long as the slow parent takes to answer a cell.
void SpendSlowAnswer();

// A hidden table of the scene's columns, font and texts with the given rows,
// for TB_BestFit; the requests it made so far.
HWND CreateBestFitTable(HWND frame, int rows);
long BestFitRequests();

// The frame's handling of the table's and the ListView's notifications.
bool AnswerNotification(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
