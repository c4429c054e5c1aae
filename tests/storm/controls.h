// The controls besides the tables: heading strips attached to the tables or
// to none, a free-standing edit, and the tables' own edits (headings.cpp,
// editing.cpp).
#pragma once

#include "world.h"

constexpr int StripSlots = 3;  // a column heading, a 3D column heading, a row heading

struct ControlsWorld {
    HWND strips[StripSlots];
    HWND edit;                       // a VOR_Edit child of the parent
    std::vector<HWND> destroyed;     // strips and edits the storm destroyed: none may notify again
    int dragging;                    // a border drag of a strip is being played
    struct {
        int boxesDismissed;
        int editsStarted;
        int borderDrags;
    } counts;
};
extern ControlsWorld g_controls;

// Creates the strips, the free-standing edit and the message-box dismisser.
void CreateControls(Random& random);

// Whether the window is one of the controls above, live or destroyed.
bool IsControlOfWorld(HWND window);

// The live table a strip is linked to, as the strip itself sees it, or null.
TableState* StripTable(HWND strip);
// Whether a border of the strip is being dragged: its table is not repainted meanwhile.
bool StripDraggingBorder(HWND strip);

// A notification from one of the controls, checked; the slot of the table it
// speaks for (whose parent answers it as that table's), or -1 for no answer.
int ControlReport(HWND receiver, HWND from, WPARAM wParam, const CellRecord& record);

// The parent's answers to a strip's resize reports and to the edit reports.
void AnswerResize(Random& random, int code, CellRecord& record);
void AnswerEditReport(Random& random, HWND table, int slot, int code, CellRecord& record);

// An edit report of a table: it names the edited cell.
void CheckEditNotification(HWND table, const TableState* state, int code, const CellRecord& record);

// After every step: the strips, the edits and the tables' in-cell edits.
void CheckControls();

// The strips' part of the above (headings.cpp).
void CreateStrips(Random& random);
void CheckStrips();
int StripReport(HWND receiver, HWND from, WPARAM wParam, const CellRecord& record);

// Fails the run when the library frees a global block it does not hold
// (one freed before, or one of another owner).
void WatchLibraryBlocks();

// The actions.
void HeadingAction(Random& random, int slot);
void BorderDrag(Random& random, int slot);
void EditMessage(Random& random, int slot);
void InCellEdit(Random& random, int slot);
void Paste(Random& random, int slot);
