// Takes the guide's screenshots: starts each example named on the command
// line (from the folder of this program), waits until its window shows,
// saves the window's client area to docs/images/<name>.png in the build
// folder, and closes the example again. Fails when an example shows no
// window, draws nothing or does not close.
//
// The headings of every example must have the table's frame along the
// table. With --align it checks by pixels that headings fitted to a table
// line up with its columns and rows, in every frame combination the guide
// names and in the guide's dialog template.
//
// With --demo it runs the demo's snapshot mode into the same folder instead
// and checks its pictures: every one written, readable, showing content, and
// each state different from the one before; and that a copy of the demo in
// another folder takes the same picture of its dropped files.
#include "alignment.h"
#include "png_writer.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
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
        shot &= HeadingsFramedLikeTheTable(window, name);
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

// Runs a program to its end; false when it cannot start or outlasts the time.
static bool Run(std::string commandLine, DWORD timeoutMs, DWORD* exitCode)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    bool ended = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

// The states the demo's snapshot mode saves, in its order (demo/snapshot.cpp).
static const char* const DemoPictures[] = {"demo-plain",    "demo-headings3d", "demo-selection", "demo-editing",
                                           "demo-dragging", "demo",            "demo-bestfit",   "demo-international"};
constexpr size_t FewestColours = 8;  // a table with text, lines, marks and highlight has many more

static size_t ColourCount(const Picture& picture)
{
    std::set<DWORD> colours(picture.pixels.begin(), picture.pixels.end());
    return colours.size();
}

static bool ShootDemo(const std::string& imageFolder)
{
    for (const char* name : DemoPictures)
        DeleteFileA((imageFolder + "\\" + name + ".png").c_str());
    DWORD exitCode = 1;
    std::string command = "\"" + ProgramFolder() + "\\tq3220_demo.exe\" --snapshot \"" + imageFolder + "\"";
    if (!Run(command, 150000, &exitCode) || exitCode != 0) {
        std::fprintf(stderr, "demo: the snapshot mode failed (exit code %lu)\n", exitCode);
        return false;
    }
    bool good = true;
    Picture previous;
    for (const char* name : DemoPictures) {
        Picture picture = ReadPng(imageFolder + "\\" + name + ".png");
        if (picture.pixels.empty()) {
            std::fprintf(stderr, "demo: no picture %s.png\n", name);
            good = false;
        } else if (ColourCount(picture) < FewestColours) {
            std::fprintf(stderr, "demo: %s.png shows %zu colours only\n", name, ColourCount(picture));
            good = false;
        } else if (picture.pixels == previous.pixels) {
            std::fprintf(stderr, "demo: %s.png shows the same as the state before it\n", name);
            good = false;
        }
        previous = std::move(picture);
    }
    return good;
}

// The picture of the dropped files, taken again by a copy of the demo in a
// folder of another name and length, must not change: no picture shows where
// the program lives, which on the machine that builds the SDK is its build
// folder.
static bool ShowsNoProgramFolder(const std::string& imageFolder)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string elsewhere = std::string(temp) + "TQ3220 demo, moved elsewhere";
    const std::string picture = elsewhere + "\\demo.png";
    const char* const files[] = {"tq3220_demo.exe", "TQ3220.dll"};
    CreateDirectoryA(elsewhere.c_str(), nullptr);
    bool copied = true;
    for (const char* file : files)
        copied = CopyFileA((ProgramFolder() + "\\" + file).c_str(), (elsewhere + "\\" + file).c_str(), FALSE) && copied;
    DWORD exitCode = 1;
    bool ran = copied && Run("\"" + elsewhere + "\\tq3220_demo.exe\" --snapshot \"" + picture + "\"", 60000, &exitCode) &&
               exitCode == 0;
    Picture moved = ReadPng(picture);
    Picture original = ReadPng(imageFolder + "\\demo.png");
    for (const char* file : files)
        DeleteFileA((elsewhere + "\\" + file).c_str());
    DeleteFileA(picture.c_str());
    RemoveDirectoryA(elsewhere.c_str());
    if (!ran) {
        std::fprintf(stderr, "demo: the copy in %s took no picture (exit code %lu)\n", elsewhere.c_str(), exitCode);
        return false;
    }
    if (moved.width != original.width || moved.height != original.height || moved.pixels != original.pixels) {
        std::fprintf(stderr, "demo: demo.png changes with the program's folder\n");
        return false;
    }
    return true;
}

int main(int count, char** names)
{
    std::string images = Folder(ProgramFolder()) + "\\docs";
    CreateDirectoryA(images.c_str(), nullptr);
    images += "\\images";
    CreateDirectoryA(images.c_str(), nullptr);
    if (count == 2 && std::strcmp(names[1], "--demo") == 0)
        return ShootDemo(images) && ShowsNoProgramFolder(images) ? 0 : 1;
    if (count == 2 && std::strcmp(names[1], "--align") == 0)
        return CheckHeadingAlignment() ? 0 : 1;
    int failures = 0;
    for (int i = 1; i < count; ++i)
        failures += !Shoot(names[i], images);
    return failures ? 1 : 0;
}
