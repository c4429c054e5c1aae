// Takes the guide's screenshots: starts each example named on the command
// line (from the folder of this program), waits until its window shows,
// saves the window's client area to docs/images/<name>.png in the build
// folder, and closes the example again. Fails when an example shows no
// window, draws nothing or does not close.
#include "png_writer.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

static std::string Folder(std::string path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.erase(slash);
}

static std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return Folder(path);
}

struct WindowSearch {
    DWORD process;
    HWND found;
};

static BOOL CALLBACK MatchProcess(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<WindowSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != wanted->process || !IsWindowVisible(window))
        return TRUE;
    wanted->found = window;
    return FALSE;
}

static HWND WaitForWindow(DWORD process)
{
    WindowSearch search = {process, nullptr};
    for (int tries = 0; tries < 100 && !search.found; ++tries) {
        Sleep(50);
        EnumWindows(MatchProcess, LPARAM(&search));
    }
    return search.found;
}

// A picture with one colour only shows that nothing was drawn.
static bool HasContent(const Picture& picture)
{
    if (picture.pixels.empty())
        return false;
    DWORD first = picture.pixels.front();
    return std::any_of(picture.pixels.begin(), picture.pixels.end(), [first](DWORD p) { return p != first; });
}

static bool Shoot(const std::string& name, const std::string& imageFolder)
{
    std::string program = ProgramFolder() + "\\example_" + name + ".exe";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "%s: cannot start %s\n", name.c_str(), program.c_str());
        return false;
    }
    bool shot = false;
    WaitForInputIdle(process.hProcess, 10000);
    if (HWND window = WaitForWindow(process.dwProcessId)) {
        SetForegroundWindow(window);
        Sleep(700);  // the example finishes its first paints
        Picture picture = CaptureClientArea(window);
        shot = HasContent(picture) && WritePng(picture, imageFolder + "\\" + name + ".png");
        if (!shot)
            std::fprintf(stderr, "%s: the window shows nothing\n", name.c_str());
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else {
        std::fprintf(stderr, "%s: no window appeared\n", name.c_str());
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "%s: did not close\n", name.c_str());
        TerminateProcess(process.hProcess, 1);
        shot = false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return shot;
}

int main(int count, char** names)
{
    std::string images = Folder(ProgramFolder()) + "\\docs";
    CreateDirectoryA(images.c_str(), nullptr);
    images += "\\images";
    CreateDirectoryA(images.c_str(), nullptr);
    int failures = 0;
    for (int i = 1; i < count; ++i)
        failures += !Shoot(names[i], images);
    return failures ? 1 : 0;
}
