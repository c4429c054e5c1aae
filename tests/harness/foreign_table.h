// A program of the build (the guide's dialog example by default), run as a
// process of its own, and the table in its window with the given control id.
// Ended when the test is done.
#pragma once

#include <windows.h>
#include <string>

#include "tq3220.h"

class ForeignTable {
public:
    explicit ForeignTable(const char* name = "example_dialog.exe", int tableId = 100) : tableId_(tableId)
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string program = path;
        program.erase(program.find_last_of("\\/") + 1);
        program += name;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process_))
            return;
        WaitForInputIdle(process_.hProcess, 10000);
        for (int tries = 0; tries < 100 && !table_; ++tries) {
            Sleep(50);
            EnumWindows(FindTable, LPARAM(this));
        }
    }
    ~ForeignTable()
    {
        if (!process_.hProcess)
            return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 5000);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    HWND table() const { return table_; }

private:
    static BOOL CALLBACK FindTable(HWND window, LPARAM self)
    {
        auto* example = reinterpret_cast<ForeignTable*>(self);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == example->process_.dwProcessId)
            example->table_ = FindDescendant(window, example->tableId_);
        return example->table_ == nullptr;
    }
    // The child with the id at any depth: the demo's table sits in a panel.
    struct Search {
        int id;
        HWND found;
    };
    static BOOL CALLBACK MatchId(HWND child, LPARAM lParam)
    {
        auto* search = reinterpret_cast<Search*>(lParam);
        if (GetDlgCtrlID(child) != search->id || (GetWindowLongA(child, GWL_STYLE) & TBS_HEADING))
            return TRUE;
        search->found = child;
        return FALSE;
    }
    static HWND FindDescendant(HWND window, int id)
    {
        Search search = {id, nullptr};
        EnumChildWindows(window, MatchId, LPARAM(&search));
        return search.found;
    }
    PROCESS_INFORMATION process_ = {};
    HWND table_ = nullptr;
    int tableId_;
};
