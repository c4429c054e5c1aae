// Edit controls under test: a VOR_Edit child of the host window with a
// measured font, and ways to read what it holds and shows.
#pragma once

#include <string>

#include "harness.h"
#include "input.h"
#include "edit/edit_control.h"
#include "edit/edit_state.h"

class EditTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        font = MakeFont(16);
        metrics = MeasureFont(font);
        SetForegroundWindow(host->window());
    }

    // A visible edit at (10, 10) of the host, with the test font.
    HWND MakeEdit(DWORD style = 0, int width = 200)
    {
        HWND edit = CreateWindowExA(0, TQ3220_EDIT_CLASS, "", WS_CHILD | WS_VISIBLE | style, 10, 10, width,
                                    metrics.tmHeight + 6, host->window(), HMENU(5), GetModuleHandleA(nullptr),
                                    nullptr);
        Send(edit, WM_SETFONT, WPARAM(font));
        Pump();
        return edit;
    }

    // A visible VOR_EditW at (10, 10) of the host, with the given font.
    HWND MakeWideEdit(HFONT wideFont, DWORD style = 0, int width = 300)
    {
        HWND edit = CreateWindowExW(0, TQ3220_EDIT_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, width,
                                    MeasureFont(wideFont).tmHeight + 6, host->window(), HMENU(5),
                                    GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, WM_SETFONT, WPARAM(wideFont), 0);
        Pump();
        return edit;
    }

    static EditState* Edit(HWND edit) { return static_cast<EditState*>(ReadFromWindow(edit, EditAddressWord)); }
    static WideEditState* WideEdit(HWND edit)
    {
        return static_cast<WideEditState*>(ReadFromWindow(edit, EditAddressWord));
    }

    static std::string Text(HWND edit)
    {
        char text[EditTextSize] = "";
        Send(edit, WM_GETTEXT, sizeof text, LPARAM(text));
        return text;
    }

    static std::wstring WideText(HWND edit)
    {
        WCHAR text[2 * EditTextSize] = L"";
        SendMessageW(edit, WM_GETTEXT, 2 * EditTextSize, LPARAM(text));
        return text;
    }

    // Width of the first characters of a string in the test font.
    int Width(const char* text, int count = -1) const
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPointA(dc, text, count < 0 ? lstrlenA(text) : count, &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }

    static POINT CaretPos()
    {
        POINT caret = {-1, -1};
        GetCaretPos(&caret);
        return caret;
    }

    HFONT font = nullptr;
    TEXTMETRICA metrics = {};
};
