// Column widths of the table shown: the best fit measures every cell of all
// its rows (a million in the order book) while a progress bar moves and the
// Cancel button (or Escape) stops it; fit to window spreads the columns over
// the table's width.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>

#include "data.h"
#include "demo.h"

constexpr int FitMargin = 8;
constexpr int ProgressSteps = 1000;
constexpr int RowsPerUpdate = 2000;  // the bar and the status line move every so many rows

static bool running = false;
static bool cancelled = false;
static bool closeAfterFit = false;
static FitWatcher watcher = nullptr;

void WatchBestFit(FitWatcher newWatcher)
{
    watcher = newWatcher;
}

bool BestFitRunning()
{
    return running;
}

void CancelBestFit()
{
    cancelled = true;
}

bool CloseAfterBestFit()
{
    if (!running)
        return false;
    // The scan is inside this frame's tables: it stops first, then the frame closes.
    cancelled = closeAfterFit = true;
    return true;
}

static void ShowFitProgress(int rowsDone, int endRow)
{
    SendMessageA(demo.progressBar, PBM_SETPOS, MulDiv(rowsDone, ProgressSteps, endRow), 0);
    char done[32], all[32], text[160];
    FormatGrouped(done, sizeof done, rowsDone);
    FormatGrouped(all, sizeof all, endRow);
    snprintf(text, sizeof text, "Best fit: %s of %s orders measured. Cancel or Escape stops it.", done, all);
    SetStatus(text);
}

// While the scan runs the frame stays responsive: messages are handled here,
// Escape cancels, and the tables take no input.
static void PumpDuringFit()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            cancelled = true;
            return;
        }
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            cancelled = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

static int CALLBACK OnFitProgress(int rowsDone, int endRow)
{
    if (rowsDone % RowsPerUpdate == 0 || rowsDone == endRow) {
        ShowFitProgress(rowsDone, endRow);
        PumpDuringFit();
        if (watcher && !watcher(rowsDone, endRow))
            cancelled = true;
    }
    return cancelled ? 1 : 0;
}

// The bar and Cancel show only while a fit runs; the tables are disabled, so
// nothing edits or drags under the scan.
static void ShowFitControls(bool show)
{
    for (HWND window : {demo.progressBar, demo.cancelButton})
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    for (HWND window : {demo.table, demo.picked, demo.international, demo.bestFitButton, demo.fitButton,
                        demo.look3DBox})
        EnableWindow(window, !show);
    if (show)
        SetFocus(demo.cancelButton);
    else
        SetFocus(ShownTable());
}

void BestFit()
{
    if (running)
        return;
    HWND table = ShownTable();
    running = true;
    cancelled = false;
    SendMessageA(demo.progressBar, PBM_SETRANGE32, 0, ProgressSteps);
    SendMessageA(demo.progressBar, PBM_SETPOS, 0, 0);
    ShowFitControls(true);
    ShowFitProgress(0, int(SendMessageA(table, TBM_GETROWCOUNT, 0, 0)));

    // All rows; the widths change only when the scan was not cancelled.
    bool applied = TB_BestFit(table, FitMargin, 0, OnFitProgress) != 0;

    running = false;
    if (closeAfterFit) {
        DestroyWindow(demo.frame);
        return;
    }
    ShowFitControls(false);
    TB_RedrawTable(table);
    SetStatus(applied ? "Best fit: every column is as wide as its widest text."
                      : "Best fit cancelled: the columns keep their widths.");
}

void FitToWindow()
{
    if (running)
        return;
    TB_FitToWindow(ShownTable(), 0);
    TB_RedrawTable(ShownTable());
    SetStatus("The columns share the table's width.");
}
