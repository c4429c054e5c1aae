// What the demo's parts share: the frame's child windows, their ids and the
// commands of the menu, the buttons and the keyboard.
#pragma once

#include <windows.h>
#include <initializer_list>

#include "tq3220.h"

// Control ids of the frame's children; the tables' notifications carry them.
enum ChildId {
    OrderTableId = 1,
    ColumnHeadingId,
    RowHeadingId,
    PickedTableId,
    PickedHeadingId,
    StatusBarId,
    ProgressBarId,
    InternationalTableId,
    InternationalColumnsId,
    InternationalRowsId,
};

// Menu, button and accelerator commands.
enum CommandId {
    CommandBestFit = 100,
    CommandFitToWindow,
    CommandCancelFit,
    CommandToggle3D,
    CommandEditCell,
    CommandPickOrder,
    CommandPickSelection,
    CommandRemovePicked,
    CommandClearPicked,
    CommandSwitchTable,
    CommandShowInternational,
    CommandExit,
};

struct Demo {
    HWND frame = nullptr;
    // The order book with its column titles and row numbers.
    HWND table = nullptr;
    HWND columnHeading = nullptr;
    HWND rowHeading = nullptr;
    bool look3D = true;
    int headingHeight = 0;
    int rowHeadingWidth = 0;
    // The list of orders dragged (or picked) and files dropped, with its titles.
    HWND picked = nullptr;
    HWND pickedHeading = nullptr;
    // The international order list, a Unicode table, shown in place of the two above.
    HWND international = nullptr;
    HWND internationalColumns = nullptr;
    HWND internationalRows = nullptr;
    bool showInternational = false;
    // The command bar above the tables and the status bar below.
    HWND bestFitButton = nullptr;
    HWND fitButton = nullptr;
    HWND look3DBox = nullptr;
    HWND progressBar = nullptr;
    HWND cancelButton = nullptr;
    HWND statusBar = nullptr;

    CellRecord* cell = nullptr;       // the library's notification record of ANSI tables
    CellRecordW* wideCell = nullptr;  // and the one of Unicode tables
    HFONT font = nullptr;             // lent to the tables, headings and buttons
    HFONT scriptFont = nullptr;       // the international list's: a face for every script it shows
    HPEN gridPen = nullptr;
};
extern Demo demo;

// main.cpp: the frame.
void SetStatus(const char* text);
void LayOut();
void SetLook3D(bool look3D);
void ShowInternational(bool show);  // the international list in place of the order book, or back
HWND ShownTable();                  // the order table or the international list, the one shown
HWND CreateChild(const char* className, const char* text, DWORD style, int id);

// orders.cpp: the order table, its headings and in-place editing.
bool CreateOrderTable();
bool CreateOrderHeadings();  // again after the look changed
LRESULT OnOrderNotification(int code);
LRESULT OnOrderHeadingNotification(HWND heading, int code);
bool StartCellEdit(int column, int row);
// The look the order table and the international list share: grid lines,
// highlight, the edit's margin, the last column filling the width, copying.
void SetListLook(HWND table);
void ShowCurrentOrder();
void PickSelectedOrders();  // the orders of the rows of the selected block
// Follows an exit key of an in-cell edit the way a spreadsheet does: Tab and
// Shift+Tab go to the next or previous column of `next`, Up, Down and Enter
// along the column, each through `start`; where that cannot start, the edit
// ends. Escape ends it and sets *discard, so its TBN_EDITEND keeps nothing.
using CellEditStart = bool (*)(int column, int row);
using NextColumnOf = int (*)(int column, int step, bool* wrapped);
void FollowEditKey(HWND table, int key, int column, int row, CellEditStart start, NextColumnOf next, bool* discard);

// international.cpp: the international order list, a Unicode table, and its wide edit.
enum InternationalColumnId {
    InternationalNumberColumn, CustomerNameColumn, CityNameColumn, AmountPaidColumn, CountryNameColumn,
    InternationalColumnCount
};
bool CreateInternationalTable();
LRESULT OnInternationalNotification(int code);
LRESULT OnInternationalHeadingNotification(HWND heading, int code);
bool StartInternationalEdit(int column, int row);
void ShowInternationalStatus();

// dragging.cpp: the picked list, rows dragged onto it and files dropped on the tables.
bool CreatePickedTable();
LRESULT OnPickedNotification(int code);
LRESULT OnPickedHeadingNotification(int code);
void DragOrder(int row);
void ListDroppedFiles(const CellRecord& drop);
void PickOrder(int row);
int PickOrders(int first, int last);  // gives how many were added: the list holds 10,000 at most
void RemovePicked(int row);
void ClearPicked();
int PickedCount();

// fitting.cpp: column widths from the contents, with progress and Cancel, or from the window.
void BestFit();
void CancelBestFit();
bool BestFitRunning();
bool CloseAfterBestFit();  // true while a fit runs: the frame closes when it has stopped
void FitToWindow();
// Watches a best fit's progress (the snapshot mode takes its picture there); answering false cancels.
using FitWatcher = bool (*)(int rowsDone, int endRow);
void WatchBestFit(FitWatcher watcher);

// snapshot.cpp: the pictures of --snapshot.
int SaveSnapshots(const char* target);
