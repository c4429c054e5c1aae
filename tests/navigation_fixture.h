// A scene for keyboard and scrolling tests: a table 400 pixels wide with rows
// of a fixed height, columns 100 pixels wide and a window snapped to a given
// number of whole rows, with its start cell painted and the log cleared.
#pragma once

#include "harness.h"

struct Grid {
    int rows = 30;
    int columns = 3;
    int visible = 8;
    int top = 0;
    int row = 0;
    int column = 0;  // the left column in row-select mode
    int rowSelect = 0;
    DWORD bars = 0;  // WS_VSCROLL, WS_HSCROLL
    int rowHeight = 20;
};

// Stands in for a heading: records each WM_PAINT and whether the window had
// an update region when it came.
struct HeadingStandIn {
    static std::vector<bool> paints;  // one entry per paint: invalidated before?
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_PAINT) {
            paints.push_back(GetUpdateRect(window, nullptr, FALSE) != 0);
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        if (message == WM_USER)  // the table's link request
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
};
inline std::vector<bool> HeadingStandIn::paints;

class NavigationTest : public TableTest {
protected:
    HWND MakeGrid(const Grid& grid)
    {
        HWND made = MakeTable({.rows = grid.rows, .columns = grid.columns, .width = 400,
                               .style = WS_CHILD | WS_VISIBLE | grid.bars});
        Send(made, TBM_SETROWHEIGHT, grid.rowHeight);
        SetWindowPos(made, nullptr, 0, 0, 400, FrameHeight(made) + grid.rowHeight * grid.visible,
                     SWP_NOMOVE | SWP_NOZORDER);
        for (int column = 0; column < grid.columns; ++column)
            Send(made, TBM_SETCOLWIDTH, column, 100);
        Send(made, TBM_SETROWSELECT, grid.rowSelect);
        Send(made, TBM_SETTOPROW, 0, grid.top);
        Send(made, TBM_SETCURROW, 0, grid.row);
        Send(made, TBM_SETCURCOL, grid.column);
        Pump();
        EXPECT_EQ(Send(made, TBM_GETVISIBLEROWS), grid.visible);
        EXPECT_EQ(Send(made, TBM_GETTOPROW), grid.rows ? grid.top : -1);
        ClearLog();
        return made;
    }

    // A stand-in heading attached to the table (kind 0 = column, 1 = row).
    HWND AttachStandIn(HWND table, int kind)
    {
        HeadingStandIn::paints.clear();
        HWND heading = CreateTestChild("HeadingStandIn", HeadingStandIn::Procedure, host->window(), WS_VISIBLE,
                                       {0, 300, 100, 340});
        Send(table, TBM_ATTACHHEADING, kind, LPARAM(heading));
        Pump();
        HeadingStandIn::paints.clear();
        return heading;
    }

    static int Top(HWND table) { return int(Send(table, TBM_GETTOPROW)); }
    static int Row(HWND table) { return int(Send(table, TBM_GETCURROW)); }
    static int Column(HWND table) { return int(Send(table, TBM_GETCURCOL)); }
    static int LeftColumn(HWND table) { return State(table)->leftColumn; }
    static bool HasUpdateRegion(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != 0; }

    static std::pair<int, int> Range(HWND table, int bar)
    {
        int low = -1, high = -1;
        GetScrollRange(table, bar, &low, &high);
        return {low, high};
    }
};
