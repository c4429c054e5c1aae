/*
 * Saves a window's picture as a PNG in a snapshots folder beside the program's own folder.
 */
#include "snapshot.h"

#include "png_writer.h"

std::string SnapshotFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Strip "\tq3220_tests.exe", then "\bin".
    for (int level = 0; level < 2; ++level) {
        size_t slash = folder.find_last_of("\\/");
        // Each pass cuts the last path part: C:\work\bin\tests.exe becomes C:\work\bin, then
        // C:\work.
        folder.erase(slash == std::string::npos ? 0 : slash);
    }
    folder += "\\snapshots";
    CreateDirectoryA(folder.c_str(), nullptr);  // fails harmlessly when it exists
    return folder;
}

bool WriteSnapshot(HWND window, const std::string& name)
{
    return WriteWindowPng(window, SnapshotFolder() + "\\" + name + ".png");
}
