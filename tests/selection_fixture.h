// Tables with range selection on, built on the painting scene, and the
// messages that set and read the range.
#pragma once

#include "paint_fixture.h"

// TBM_SETSELECTION with the two ends and the TBSR_ flags.
inline LRESULT SelectRange(HWND table, int anchorColumn, int anchorRow, int activeColumn, int activeRow,
                           int flags = 0)
{
    TableRange range = {anchorColumn, anchorRow, activeColumn, activeRow, flags, 0, 0, 0, 0};
    return SendMessageA(table, TBM_SETSELECTION, 0, LPARAM(&range));
}

class SelectionTest : public PaintTest {
protected:
    // A grid whose cells keep the colours the table presets, so the
    // selection's highlight shows.
    HWND MakeSelectingGrid(int rows = 30)
    {
        HWND table = MakeGrid(rows, {50, 60, 70, 80});
        host->answerCell = [](CellRecord& record) { record.text[0] = 0; };
        Send(table, TBM_SETHIGHLIGHT, 1);
        EXPECT_EQ(Send(table, TBM_SETSELECTMODE, 1), 1);
        FullRepaint(table);
        ClearLog();
        return table;
    }

    static TableRange Selection(HWND table, LRESULT* answer = nullptr)
    {
        TableRange range;
        LRESULT got = Send(table, TBM_GETSELECTION, 0, LPARAM(&range));
        if (answer)
            *answer = got;
        return range;
    }

    // A cell's rectangle in the client area.
    static RECT CellPlace(HWND table, int column, int row)
    {
        CellGeometry cell = {};
        cell.column = column;
        cell.row = row;
        Send(table, TBM_GETCELLRECT, 0, LPARAM(&cell));
        return {cell.left, cell.top, cell.right, cell.bottom};
    }

    static LRESULT Select(HWND table, int anchorColumn, int anchorRow, int activeColumn, int activeRow, int flags = 0)
    {
        return SelectRange(table, anchorColumn, anchorRow, activeColumn, activeRow, flags);
    }
};
