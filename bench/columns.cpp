/*
 * Times whole-table layout calls on two tables with equally many cells, one a single row and one a
 * single column, and single cell queries near both ends of the wide one. Both tables stay hidden
 * except while a layout call is timed, and each timing ends only after the paints it caused. The
 * wide table's window procedure is replaced for the duration, so that its WM_PAINTs can be
 * counted. While the measuring runs, the frame must pass its WM_COMMANDs to AnswerShapedTable,
 * which supplies the cell texts.
 */
#include "columns.h"
#include "measure.h"
#include "scene.h"

#include <vector>

#include "tq3220.h"

namespace {

constexpr int WideId = 20;
constexpr int TallId = 21;

// A shown table of the scene's font, its cells answered with the scene's texts.
HWND CreateShapedTable(HWND frame, int id, int rows, int columns)
{
    HWND table = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, ClientWidth, ClientHeight, frame,
                                 HMENU(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(table, WM_SETFONT, WPARAM(SceneLook().font), 0);
    // The capacity goes first, because columns beyond it are not usable.
    if (columns > 200)
        SendMessageA(table, TBM_SETCOLCAPACITY, columns, 0);
    SendMessageA(table, TBM_SETCOLCOUNT, columns, 0);
    SendMessageA(table, TBM_SETROWCOUNT, 0, rows);
    ShowWindow(table, SW_HIDE);
    return table;
}

// The wide table's own procedure, to which CountingProc hands every message; it must be stored
// before messages are to be drawn through CountingProc.
WNDPROC tableProc;
long paints;  // WM_PAINTs of the wide table

// Times one call on a table shown alone, its paints included; *painted gets
// the wide table's paints during the call.
template <typename Call>
double TimeShown(HWND table, Call call, long* painted = nullptr)
{
    ShowWindow(table, SW_SHOWNA);
    // Lets the paint caused by showing the table finish, so that it falls neither into the time
    // nor into the count.
    Synchronise(table);
    long before = paints;
    double start = NowMs();
    call();
    // Paints may still be pending when the call returns; waiting here puts them inside the
    // measured time.
    Synchronise(table);
    double elapsed = NowMs() - start;
    if (painted)
        *painted = paints - before;
    ShowWindow(table, SW_HIDE);
    return elapsed;
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++paints;
    return CallWindowProcA(tableProc, window, message, wParam, lParam);
}

// Seconds are too coarse for one query: the mean of many.
double QueryMicroseconds(HWND table, int column)
{
    constexpr int Queries = 20000;
    CellGeometry geometry = {};
    double start = NowMs();
    for (int i = 0; i < Queries; ++i) {
        // Set anew each time, since the query gets the structure by address and writes its answer
        // there.
        geometry.column = column;
        geometry.row = 0;
        SendMessageA(table, TBM_GETCELLRECT, 0, LPARAM(&geometry));
    }
    // Milliseconds for all queries become microseconds for one: 50 ms give 50 * 1000 / 20000 =
    // 2.5.
    return (NowMs() - start) * 1000 / Queries;
}

}  // namespace

ColumnFigures MeasureColumns(HWND frame, int runs)
{
    ColumnFigures figures;
    HWND wide = CreateShapedTable(frame, WideId, 1, ManyColumns);
    HWND tall = CreateShapedTable(frame, TallId, ManyColumns, 1);
    std::vector<int> widths(ManyColumns);
    // The widths differ from column to column, from 40 to 119 and round again: column 85 gets 45.
    for (int column = 0; column < ManyColumns; ++column)
        widths[column] = 40 + column % 80;
    tableProc = WNDPROC(SetWindowLongPtrA(wide, GWLP_WNDPROC, LONG_PTR(CountingProc)));
    for (int run = 0; run < runs; ++run) {
        figures.bestFitWide.push_back(TimeShown(wide, [&] { TB_BestFit(wide, 0, 0, nullptr); }));
        figures.bestFitTall.push_back(TimeShown(tall, [&] { TB_BestFit(tall, 0, 0, nullptr); }));
        figures.setup.push_back(TimeShown(
            wide, [&] { TB_SetupTable(wide, nullptr, nullptr, 1, ManyColumns, widths.data(), 2, 1); },
            &figures.setupPaints));
        // What setting the widths cannot go below: a message a column, one repaint.
        figures.setupFloor.push_back(TimeShown(wide, [&] {
            for (int column = 0; column < ManyColumns; ++column)
                SendMessageA(wide, TBM_GETCOLWIDTH, column, 0);
            InvalidateRect(wide, nullptr, FALSE);
        }));
        figures.rectNear.push_back(QueryMicroseconds(wide, 1));
        figures.rectFar.push_back(QueryMicroseconds(wide, ManyColumns - 1));
    }
    // The table gets its own procedure back before it is destroyed, so its last messages no longer
    // pass through the counter.
    SetWindowLongPtrA(wide, GWLP_WNDPROC, LONG_PTR(tableProc));
    DestroyWindow(wide);
    DestroyWindow(tall);
    return figures;
}

bool AnswerShapedTable(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || (LOWORD(wParam) != WideId && LOWORD(wParam) != TallId))
        return false;
    if (HIWORD(wParam) == TBN_GETCELL) {
        // The notification carries the table's window in lParam; the record it hands out says
        // which cell is wanted and takes the text.
        auto* record = reinterpret_cast<CellRecord*>(SendMessageA(HWND(lParam), TBM_GETCELLRECORD, 0, 0));
        CellText(record->row, record->column, record->text);
    }
    return true;
}
