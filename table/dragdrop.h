// Drag and drop: dragging strings from a table to another with TB_DragStart,
// the drop queries a table answers, and files dropped by the shell.
#pragma once

#include "state.h"

// The shell's own messages for dragging files between programs: the dragging
// program asks the window under the pointer whether it takes files, and at
// the release asks it to take them; the answer "FILE" asks for WM_DROPFILES.
constexpr UINT QueryDropObjectMessage = 555;
constexpr UINT DropObjectMessage = 554;
constexpr LRESULT DropFilesAnswer = 0x454C4946;  // the bytes "FILE" in memory order

// Reports the files of a WM_DROPFILES to the parent with TBN_DROP, naming the
// cell under the drop point, then finishes the drop handle.
LRESULT OnDropFiles(TableState* table, HDROP drop);
