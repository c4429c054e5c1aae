// Message boxes that the library shows: found and closed by the test itself.
#pragma once

#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// From another thread, watches for message boxes with the caption, keeps
// the text of each and presses OK, so the modal loop on the test's thread
// ends by itself. Stops at finish() or at the end of its scope.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(const char* caption);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Stops watching; then the counts are final.
    void finish();
    int closed() const { return closed_; }
    std::string lastText() const;
    HWND lastOwner() const { return lastOwner_; }

private:
    void Watch();

    std::string caption_;
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    std::atomic<HWND> lastOwner_{nullptr};
    mutable std::mutex mutex_;
    std::string lastText_;
    std::thread thread_;
};
