// What the storm did last, and how it reports a failure: the seed, the step
// and the last messages and notifications, then the process ends at once.
#pragma once

#include <windows.h>
#include <cstdint>

enum FailureKind { InvariantBroken = 2, Crashed = 3, Hung = 4 };

struct RunInfo {
    uint64_t seed;
    volatile int step;          // the step running, -1 while the world is built
    int depth;                  // nesting of actions inside notifications
    const char* resultPath;     // where a failure is written for the shrinker, or null
};
extern RunInfo g_run;

// kind '>' a message the storm sent or posted to a window, '<' a notification
// the parent received (message = code, wParam = row, lParam = column), 'a' an
// action begun (wParam = the slot, lParam = the action's name).
void Journal(char kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// How many times the storm acted on a window or called the library (every
// entry but the notifications and the actions begun).
extern unsigned g_stormActs;
// While it is above 0 nothing is journalled: the checks' own repaints would
// push the step's messages out.
extern int g_journalPaused;
void PrintJournal(int lines);
extern int g_failureJournalLines;  // how many lines a failure prints: 40, all of them with --trace

// The exported functions the storm calls, journalled as if they were messages.
enum StormCall : UINT {
    CallBestFit = 0xF001,
    CallFitToWindow,
    CallSetupTable,
    CallRedrawTable,
    CallFitHeadingToTable,
    CallBestFitProgress,
    CallStartCache,
    CallRefreshCache,
    CallDragStart,
    CallStartEdit,
    CallEndEdit,
    CallSetEditClass,
    CallExtendText,
    CallCurrencyToString,
    CallDateToString,
    CallChangeData,
};

const char* MessageName(UINT message);
const char* NotificationName(int code);

[[noreturn]] void Fail(FailureKind kind, const char* format, ...);
