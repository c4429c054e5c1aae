// Real input for tests: keys and buttons go through the system's input queue,
// so GetAsyncKeyState, GetCursorPos and double-click detection see them.
#pragma once

#include <windows.h>
#include <functional>
#include <vector>

// Holds keys down through SendInput and releases every one of them when it
// goes out of scope, on every exit path of a test. The system may drop held
// keys when the pointer or the focus enters a window, so a test moves
// neither while keys are held.
class HeldKeys {
public:
    explicit HeldKeys(std::vector<WORD> keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    // Every key read down for several consecutive polls after pressing.
    bool stable() const { return stable_; }

private:
    std::vector<WORD> keys_;
    bool stable_ = false;
};

void SendKey(WORD key, bool down);

// Presses and releases one key, or types each character of a text with the
// keys (and Shift) that make it; the messages arrive with the next pump.
void PressKey(WORD key);
void TypeText(const char* text);
// Types UTF-16 units as the system's Unicode input does for characters no
// key makes (KEYEVENTF_UNICODE): a character beyond the Basic Multilingual
// Plane arrives as its two surrogates, one WM_CHAR each.
void TypeUnicode(const wchar_t* units);

// Presses the left button where the pointer is; at the end of the scope the
// button is released if it is still down, so a failing test leaves no
// button held for the next one.
class HeldLeftButton {
public:
    HeldLeftButton();
    ~HeldLeftButton();
    HeldLeftButton(const HeldLeftButton&) = delete;
    HeldLeftButton& operator=(const HeldLeftButton&) = delete;
};

// One mouse button event (MOUSEEVENTF_LEFTDOWN...) where the pointer is.
void SendButton(DWORD flags);

// Turns the mouse wheel by delta (WHEEL_DELTA a notch; positive away from
// the user), or tilts the horizontal wheel (positive to the right), where
// the pointer is.
void SendWheel(int delta);
void SendTilt(int delta);

// Moves the pointer through the input queue to a point given in a window's
// client coordinates.
void MovePointer(HWND window, int x, int y);

// Places the pointer at a client point of a window without input events.
void PlacePointer(HWND window, int x, int y);

// Runs this thread's messages until done() holds or the time is up; gives
// whether done() held.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000);

// Runs this thread's messages for the given time.
void PumpFor(int milliseconds);
