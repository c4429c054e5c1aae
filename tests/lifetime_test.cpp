// A parent that destroys the table inside a notification: the handlers that
// are still running stop at once, send nothing more and leave the freed
// state alone.
#include "freed_blocks.h"
#include "navigation_fixture.h"

#include <functional>

namespace {

struct DyingCase {
    const char* name;
    Grid grid;
    std::function<void(HWND table)> prepare;  // after the grid is built and the log cleared
    // Acts inside each notification; returns true when it destroyed the table.
    std::function<bool(HWND table, int code, int depth)> parent;
    std::function<void(HWND table)> action;
};

void PrintTo(const DyingCase& c, std::ostream* out)
{
    *out << c.name;
}

bool DestroyAt(HWND table, int code, int wanted)
{
    if (code != wanted)
        return false;
    DestroyWindow(table);
    return true;
}

}  // namespace

class DestroyedInsideNotification : public NavigationTest, public testing::WithParamInterface<DyingCase> {};

TEST_P(DestroyedInsideNotification, SendsNothingMoreAndLeavesTheStateAlone)
{
    const DyingCase& c = GetParam();
    HWND table = MakeGrid(c.grid);
    if (c.prepare)
        c.prepare(table);
    ClearLog();
    FreedBlockWatch watch;
    ASSERT_TRUE(watch.installed());

    // The state block stays until the outermost handler of the table returns.
    HGLOBAL stateBlock = ReadFromWindow(table, StateHandleWord);
    bool freedInside = true;
    int depth = 0;
    size_t destroyedAt = 0;
    bool destroyed = false;
    host->onNotify = [&](CellRecord&, int code, HWND from) {
        if (from != table || destroyed)
            return;
        ++depth;
        if (c.parent(table, code, depth)) {
            destroyed = true;
            destroyedAt = host->log.size();
            freedInside = watch.freed(stateBlock);
        }
        --depth;
    };
    c.action(table);
    Pump();

    ASSERT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(table));
    for (size_t i = destroyedAt; i < host->log.size(); ++i)
        EXPECT_NE(host->log[i].window, table) << "notification " << host->log[i].code << " after the destruction";
    EXPECT_FALSE(freedInside);
    EXPECT_TRUE(watch.freed(stateBlock));
    EXPECT_GE(watch.blocks(), 2);  // the state and the width array
    EXPECT_TRUE(watch.untouched());
}

static void RightClick(HWND table, int x, int y)
{
    SendMessageA(table, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
}

INSTANTIATE_TEST_SUITE_P(Sequences, DestroyedInsideNotification, testing::Values(
    // The press paints at once; the paint's selection report destroys the table.
    DyingCase{"RightPressThenSelectionReport", {}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_SELCHANGED); },
              [](HWND t) { RightClick(t, 150, 50); }},
    // A thumb request repaints; during its row report the parent moves down,
    // and destroys the table during that move's top-row report. The outer
    // paint must not go on with its own reports.
    DyingCase{"NestedMoveInsideThumbRepaint", {.rows = 1000},
              [](HWND t) { static_cast<TableState*>(ReadFromWindow(t, StateAddressWord))->currentRow = 5; },
              [](HWND t, int code, int depth) {
                  if (code == TBN_ROWCHANGED && depth == 1) {
                      SendMessageA(t, WM_KEYDOWN, VK_DOWN, 0);
                      return false;
                  }
                  return DestroyAt(t, code, TBN_TOPROWCHANGED);
              },
              [](HWND t) { SendMessageA(t, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0); }},
    DyingCase{"FirstCellRequestOfARepaint", {}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_GETCELL); },
              [](HWND t) { RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
    // With the cache on, the request goes through the cache, which must
    // neither store into nor read from the dead table's cache.
    DyingCase{"CellRequestMissedByTheCache", {}, [](HWND t) { TB_StartCache(t, 1); },
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_GETCELL); },
              [](HWND t) { RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
    DyingCase{"CellRequestServedByTheCache", {},
              [](HWND t) {
                  TB_StartCache(t, 1);
                  RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
              },
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_GETCELL); },
              [](HWND t) { RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
    DyingCase{"CellRequestOfAOneRowScroll", {}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_GETCELL); },
              [](HWND t) { SendMessageA(t, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); }},
    DyingCase{"CellRequestOfACurrentRowMove", {}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_GETCELL); },
              [](HWND t) { SendMessageA(t, WM_KEYDOWN, VK_DOWN, 0); }},
    DyingCase{"EmptySlotReportOfARepaint", {.rows = 3}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_PASTEND); },
              [](HWND t) { RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
    DyingCase{"MessageHook", {}, [](HWND t) { SendMessageA(t, TBM_SETMESSAGEHOOK, 1, 0); },
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_MESSAGE); },
              [](HWND t) { SendMessageA(t, WM_KEYDOWN, VK_DOWN, 0); }},
    DyingCase{"LeftClickReport", {}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_LBUTTON); },
              [](HWND t) {
                  SendMessageA(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 50));
                  ReleaseCapture();
              }},
    DyingCase{"TrackingTick", {}, [](HWND t) { SendMessageA(t, TBM_SETTRACKMODE, 1, 0); },
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_TRACK); },
              [](HWND t) { SendMessageA(t, WM_TIMER, TrackTimerId, 0); }},
    DyingCase{"ColumnMoveRepaint", {.columns = 10}, nullptr,
              [](HWND t, int code, int) { return DestroyAt(t, code, TBN_COLCHANGED); },
              [](HWND t) { SendMessageA(t, TBM_SETCURCOL, 7, 0); }}));
