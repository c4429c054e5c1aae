/*
 * Polls from a second thread for a dialog with the caption, since the test's own thread is stuck
 * in the box's modal loop, then records its text and owner and posts OK.
 */
#include "message_box.h"

MessageBoxWatcher::MessageBoxWatcher(const char* caption) : caption_(caption), thread_([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher()
{
    finish();
}

void MessageBoxWatcher::finish()
{
    stop_ = true;
    // The destructor calls finish() again, and a thread can be joined only once.
    if (thread_.joinable())
        thread_.join();
}

std::string MessageBoxWatcher::lastText() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastText_;
}

static BOOL CALLBACK CollectStaticText(HWND child, LPARAM lParam)
{
    char name[32] = "", text[256] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        *reinterpret_cast<std::string*>(lParam) += text;
    return TRUE;
}

void MessageBoxWatcher::Watch()
{
    while (!stop_) {
        HWND box = FindWindowA("#32770", caption_.c_str());
        if (!box) {
            Sleep(20);
            continue;
        }
        std::string text;
        EnumChildWindows(box, CollectStaticText, LPARAM(&text));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lastText_ = text;
        }
        lastOwner_ = GetWindow(box, GW_OWNER);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        // Waits up to 5 seconds (250 times 20 ms) for the box to go, so that the next search does
        // not count it twice.
        for (int wait = 0; wait < 250 && IsWindow(box); ++wait)
            Sleep(20);
        ++closed_;
    }
}
