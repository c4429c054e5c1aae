// Class registration and the style dispatch of MainTableProc.
#include "harness.h"

TEST(Registration, RegistersBothClassesOnceWithTheirAttributes)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_EQ(TB_InitTable(instance), 1);  // main() registered them already

    WNDCLASSA table = {}, edit = {};
    ASSERT_TRUE(GetClassInfoA(instance, TQ3220_CLASS, &table));
    ASSERT_TRUE(GetClassInfoA(instance, TQ3220_EDIT_CLASS, &edit));
    EXPECT_EQ(table.style, 0x480Bu);
    // Four slots for a table or heading and two (and two spare bytes) for an
    // edit: 16 and 10 bytes on x86 as published, pointer-sized slots on x64.
#if defined(_WIN64)
    const int tableBytes = 32, editBytes = 18;
#else
    const int tableBytes = 16, editBytes = 10;
#endif
    EXPECT_EQ(table.cbWndExtra, tableBytes);
    EXPECT_EQ(table.lpfnWndProc, reinterpret_cast<WNDPROC>(GetProcAddress(GetModuleHandleA("TQ3220.dll"), "MainTableProc")));
    EXPECT_EQ(edit.style, 0x400Bu);
    EXPECT_EQ(edit.cbWndExtra, editBytes);
    EXPECT_EQ(table.hbrBackground, nullptr);
}

struct DispatchCase {
    DWORD styleBits;
    LRESULT isTable;
};

// The fixture supplies the host window, and WithParamInterface adds the parameter without bringing
// in a second testing::Test base.
class StyleDispatch : public TableTest, public testing::WithParamInterface<DispatchCase> {};

TEST_P(StyleDispatch, StyleBitsChooseTheControl)
{
    // The window is created directly, so its style holds nothing but WS_CHILD and the bits of the
    // case.
    HWND window = CreateWindowExA(0, TQ3220_CLASS, "", WS_CHILD | GetParam().styleBits, 0, 0, 100, 50,
                                  host->window(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Send(window, WM_USER, TBQ_ISTABLE), GetParam().isTable);
}

// Only TBS_HEADING changes the answer; the other bits, alone, leave the window a table.
INSTANTIATE_TEST_SUITE_P(Cases, StyleDispatch, testing::Values(
    DispatchCase{0, 1},
    DispatchCase{TBS_ROWHEADING, 1},                // the row-heading bit alone means nothing
    DispatchCase{TBS_3D, 1},                        // a table ignores the 3D bit
    DispatchCase{TBS_HEADING, 0},                   // column heading
    DispatchCase{TBS_HEADING | TBS_ROWHEADING, 0}));  // row heading

TEST_F(TableTest, StyleIsReadAfreshOnEveryMessage)
{
    HWND table = MakeTable({.rows = 5, .columns = 3});
    LONG style = GetWindowLongA(table, GWL_STYLE);
    SetWindowLongA(table, GWL_STYLE, style | TBS_HEADING);
    EXPECT_EQ(Send(table, WM_USER, TBQ_ISTABLE), 0);
    SetWindowLongA(table, GWL_STYLE, style);
    EXPECT_EQ(Send(table, WM_USER, TBQ_ISTABLE), 1);
    // The row count shows that the table's data survived the time the window answered as a
    // heading.
    EXPECT_EQ(Send(table, TBM_GETROWCOUNT), 5);
}

TEST_F(TableTest, CallingMainTableProcDirectlyEqualsSending)
{
    HWND table = MakeTable({.rows = 7, .columns = 4});
    // The width is set by message and read back by direct call, so both routes must work on the
    // same window state.
    Send(table, TBM_SETCOLWIDTH, 2, 55);
    EXPECT_EQ(MainTableProc(table, TBM_GETROWCOUNT, 0, 0), 7);
    EXPECT_EQ(MainTableProc(table, TBM_GETCOLWIDTH, 2, 0), 55);
    EXPECT_EQ(MainTableProc(table, WM_GETDLGCODE, VK_TAB, 0), Send(table, WM_GETDLGCODE, VK_TAB));
}
