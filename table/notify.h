// The shared CellRecord and the notifications a table sends its parent.
#pragma once

#include "state.h"

// The one record of the process, shared by every table and heading. The
// library fills and reads its fields for every table; only the text of a
// Unicode table lives elsewhere, in the wide record.
extern CellRecord g_cellRecord;

// The wide record of the process, which the parent of a Unicode table sees.
// Its fields other than the text are copied from g_cellRecord just before
// each notification and back right after it, so no code but the delivery and
// the text paths touches them.
extern CellRecordW g_cellRecordW;

// The address TBM_GETCELLRECORD answers: the wide record for a Unicode table.
void* PublishedCellRecord(TableState* table);

// Points the text of the record the table's parent sees at that record's own
// buffer, and empties it.
void EmptyAnsweredText(TableState* table);

// Bit 0 while Ctrl is down, bit 1 while Shift is down, read at this moment.
int ModifierKeys();

// Sets the record's code and sends it to the table's notification window.
// The parent may destroy the table while it handles the notification: each
// sender answers whether the table is still alive afterwards, and nothing is
// sent for a table that is already dead.
bool SendNotification(TableState* table, int code);

// A layer above may stand between a table's cell requests and its parent:
// once it registers a handler (at library start-up), every TBN_GETCELL that
// SendNotification sends goes to the handler instead, which passes it on
// with DeliverNotification and gives what that gave.
using CellRequestHandler = bool (*)(CellRecord& record, TableState* table);
void SetCellRequestHandler(CellRequestHandler handler);

// Sends the record as it stands to the notification window, past the cache;
// gives whether the table is still alive afterwards.
bool DeliverNotification(TableState* table, int code);

// Sends WM_COMMAND with the code and the sender's id and window (the table's
// own, or one of its headings') to the table's notification window; the
// record is where the sender built the notification. For a Unicode table the
// parent sees the wide record, which carries the record's fields there and back.
void SendCommand(TableState* table, CellRecord& record, int code, int senderId, HWND sender);

// Whether the notification that returned last was the wide record's: the
// parent answers in the form the table had when it asked, also when it
// switched the table to the other form (TBM_SETUNICODEFORMAT) meanwhile.
bool AnsweredWide();

// Sends a notification naming a cell, with param1 = the modifier-key word.
bool NotifyCell(TableState* table, int code, int row, int column);

// Presets the record for a cell request made outside painting (best fit,
// copying, screen readers): not highlighted, no flags, bitmap or owner
// drawing, left aligned in the table's colours, an empty rectangle, and `dc`,
// which is 0 when only the text is wanted. Colours, alignment and owner drawing start as for a
// plain cell: with the cache on, the answer is stored and later painted.
void PresetCellRequest(TableState* table, int row, int column, HDC dc);

// Presets the record for a request of a cell's text alone (copying, screen
// readers): as PresetCellRequest without a device context, and with `text` at
// the record's own buffer, emptied. These requests come one after another
// for many cells, so none may find `text` where the parent pointed it for
// the one before, nor that cell's text as its own.
void PresetTextRequest(TableState* table, int row, int column);

// Offers a message to the parent while the message hook is on; the parent may
// rewrite the message number and both arguments.
bool ForwardMessage(TableState* table, UINT* message, WPARAM* wParam, LPARAM* lParam);
