/*
 * Puts key and mouse events into the system's input queue and runs the thread's messages while a
 * test waits for their effect. Sending only queues an event, so a test sends first and then pumps
 * until the expected state shows. The holding classes press in their constructor and release in
 * their destructor, which ties the state of keys and button to a scope.
 */
#include "input.h"
#include "harness.h"

void SendKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

void PressKey(WORD key)
{
    SendKey(key, true);
    SendKey(key, false);
}

void TypeText(const char* text)
{
    for (const char* c = text; *c; ++c) {
        // The low byte is the virtual key, bit 0x100 means Shift: on a US layout 'A' gives 0x141,
        // so Shift goes down around key 0x41.
        SHORT scan = VkKeyScanA(*c);
        bool shift = (scan & 0x100) != 0;
        if (shift)
            SendKey(VK_SHIFT, true);
        PressKey(WORD(scan & 0xFF));
        if (shift)
            SendKey(VK_SHIFT, false);
    }
}

void TypeUnicode(const wchar_t* units)
{
    for (const wchar_t* unit = units; *unit; ++unit) {
        INPUT input[2] = {};
        for (INPUT& event : input) {
            event.type = INPUT_KEYBOARD;
            event.ki.wScan = WORD(*unit);
            event.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
    }
}

static bool AllDown(const std::vector<WORD>& keys)
{
    for (WORD key : keys)
        if (!(GetAsyncKeyState(key) & 0x8000))
            return false;
    return true;
}

HeldKeys::HeldKeys(std::vector<WORD> keys) : keys_(std::move(keys))
{
    for (WORD key : keys_)
        SendKey(key, true);
    // Several good reads in a row, so a key the system drops right after
    // the press is noticed here and not in the middle of the test.
    int goodReads = 0;
    for (int poll = 0; poll < 100 && goodReads < 5; ++poll) {
        // One bad read starts the count again, so only five in a row, about 50 ms, make the keys
        // stable.
        goodReads = AllDown(keys_) ? goodReads + 1 : 0;
        Sleep(10);
    }
    stable_ = goodReads >= 5;
}

HeldKeys::~HeldKeys()
{
    for (auto key = keys_.rbegin(); key != keys_.rend(); ++key)
        SendKey(*key, false);
    // The released keys take a moment to read as up; waiting, for about a second at most, keeps
    // them out of the next test.
    for (int poll = 0; poll < 100; ++poll) {
        bool anyDown = false;
        for (WORD key : keys_)
            anyDown |= (GetAsyncKeyState(key) & 0x8000) != 0;
        if (!anyDown)
            break;
        Sleep(10);
    }
}

void SendButton(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

static void SendWheelInput(DWORD flags, int delta)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = DWORD(delta);
    SendInput(1, &input, sizeof input);
}

void SendWheel(int delta)
{
    SendWheelInput(MOUSEEVENTF_WHEEL, delta);
}

void SendTilt(int delta)
{
    SendWheelInput(MOUSEEVENTF_HWHEEL, delta);
}

HeldLeftButton::HeldLeftButton()
{
    SendButton(MOUSEEVENTF_LEFTDOWN);
}

HeldLeftButton::~HeldLeftButton()
{
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        SendButton(MOUSEEVENTF_LEFTUP);
}

static POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

void MovePointer(HWND window, int x, int y)
{
    POINT point = ScreenPoint(window, x, y);
    // Absolute input is in 1/65536 of the primary screen.
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Half the width is added to round to the nearest unit: x 100 on a screen 1920 wide gives
    // 6554560 / 1920 = 3413. The product is 64-bit because 32 bits overflow from x 32768 on.
    input.mi.dx = LONG((point.x * 65536LL + width / 2) / width);
    input.mi.dy = LONG((point.y * 65536LL + height / 2) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

void PlacePointer(HWND window, int x, int y)
{
    POINT point = ScreenPoint(window, x, y);
    SetCursorPos(point.x, point.y);
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done())
            return true;
        // The unsigned difference stays right when the tick counter wraps. As done() is asked
        // before the clock, it runs at least once even with a time of 0.
        if (GetTickCount() - start > DWORD(milliseconds))
            return false;
        // Wakes at new input, or after 10 ms so that a condition which changes without a message
        // is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}
