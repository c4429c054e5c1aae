// Test harness: a host window that plays the table's parent and records every
// notification, and helpers to build tables, pump messages and read pixels.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "tq3220.h"
#include "table/state.h"

struct Notification {
    int code;
    int id;
    HWND window;
    // A copy of the record as the parent received it. From a Unicode table or
    // its heading: the wide record's fields, with text null and the buffer
    // empty, and its text in wideText.
    CellRecord record;
    std::wstring wideText;
};

struct TableOptions {
    int rows = 0;
    int columns = 0;
    int x = 0;
    int y = 0;
    int width = 400;
    int height = 200;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    HFONT font = nullptr;
    int id = 1;
};

// The parent window of the tables under test.
class Host {
public:
    Host();
    ~Host();
    HWND window() const { return window_; }

    std::vector<Notification> log;
    // Answers TBN_GETCELL; the default writes "R<row>C<column>".
    std::function<void(CellRecord&)> answerCell;
    // The same for a Unicode table and its headings, in the wide record.
    std::function<void(CellRecordW&)> answerCellW;
    // Called for every notification of a Unicode sender after it is logged.
    std::function<void(CellRecordW&, int code, HWND from)> onNotifyW;
    // Called for every notification after it is logged, to act inside it.
    std::function<void(CellRecord&, int code, HWND from)> onNotify;

    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);

private:
    LRESULT TakeWideNotification(int code, int id, HWND from);

    HWND window_;
};

class TableTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND MakeTable(const TableOptions& options);
    HWND MakeHeading(DWORD style, int width = 400, int height = 20);

    // Notifications of one code, in order, and their number.
    std::vector<Notification> Sent(int code) const;
    int Count(int code) const { return int(Sent(code).size()); }
    std::vector<int> Codes() const;  // every code, in order, TBN_GETCELL excluded
    void ClearLog() { host->log.clear(); }

    static TableState* State(HWND table);
    static CellRecord* Record(HWND table);
    static CellRecordW* RecordW(HWND table);  // TBM_GETCELLRECORD of a Unicode table
    static LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(window, message, wParam, lParam);
    }

    std::unique_ptr<Host> host;
    std::vector<HFONT> fonts;

    // A font of the given cell height; tests measure it rather than assume it.
    HFONT MakeFont(int height, const char* face = "Tahoma");
};

// Runs every message waiting for this thread.
void Pump();

// While one lives, the harness's pumps run messages with the wide message
// functions, as a Unicode application's loop does: a character that the ANSI
// code page lacks then reaches a Unicode window as it was typed.
class UnicodeMessageLoop {
public:
    UnicodeMessageLoop();
    ~UnicodeMessageLoop();
    UnicodeMessageLoop(const UnicodeMessageLoop&) = delete;
    UnicodeMessageLoop& operator=(const UnicodeMessageLoop&) = delete;
};

// tmHeight and tmAveCharWidth of a font (0 = the system font) on a screen DC.
TEXTMETRICA MeasureFont(HFONT font);
// The width of a text in a font, measured on a screen DC.
int TextWidth(HFONT font, const char* text);

// A child window of a class of the test's own, registered on first use.
HWND CreateTestChild(const char* className, WNDPROC procedure, HWND parent, DWORD style, const RECT& place);

// Outer height minus client height of a window.
int FrameHeight(HWND window);
