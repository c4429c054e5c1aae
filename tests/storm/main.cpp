// The storm: a seeded random run of table messages, window messages and
// hostile notification answers against several tables, with the invariants
// checked after every step. A crash, a hang or a broken invariant ends the run
// with the seed, the step and the last messages; the shrinker then looks for
// the shortest sequence of steps that still fails.
//
//   tq3220_storm [--seed S] [--steps N] [--only 3,17,42 | --only @file] [--hang SECONDS] [--no-shrink] [--trace]
//                [--picture-every N] [--picture-from STEP] [--pictures FOLDER]
//
// Every N steps (16 by default, 0 for never), and after every step from STEP
// on, the pictured tables and their headings are checked against a full
// repaint; a failed check writes the two pictures into FOLDER (a Windows
// path, e.g. Z:\tmp) when one is given.
//
// The run itself happens in a worker process of the same program, so that a
// crash or a hang leaves the supervisor to shrink it.
#include "actions.h"
#include "calls.h"
#include "checks.h"
#include "controls.h"
#include "import_hook.h"
#include "pictures.h"
#include "selection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    uint64_t seed = 1;
    int steps = 100000;
    int hangSeconds = 20;
    bool worker = false;
    bool shrink = true;
    bool quiet = false;
    bool trace = false;  // prints the tables' state after every step
    int heapEvery = 512; // steps between two checks of the process heap
    int pictureEvery = 16;
    int pictureFrom = INT_MAX;  // checks after every step from this one on
    std::string pictures;  // where a failed picture check writes its pictures
    std::string only;  // steps to run instead of 0..steps-1
    std::string skip;  // actions left out, "--skip drag"
    // Supervise fills this in for its workers; empty means that no failure file is asked for.
    std::string result;
};

// Tick count at which the running step began, written by the main thread in RunStep and read by
// the Watchdog thread.
volatile DWORD g_stepStarted;
int g_hangSeconds = 20;

// The table's autoscroll runs until a message waits for it, as it does while
// a user holds the pointer still outside the window. The storm plays the user:
// after a random number of looks into the queue a message arrives.
int g_peeksLeft;
// The library's own import, to which PeekAsTheUserMoves forwards each look. It is null until Work
// has installed the hook.
decltype(&PeekMessageA) g_realPeek;

BOOL WINAPI PeekAsTheUserMoves(MSG* message, HWND window, UINT first, UINT last, UINT flags)
{
    // Looks without a window are not counted. With g_peeksLeft at 3, the third look at a window
    // draws a new count and posts the message before the real look, so that same look can already
    // find it.
    if (window && --g_peeksLeft <= 0) {
        g_peeksLeft = g_random->Between(1, 60);
        Post(window, WM_NULL);
    }
    return g_realPeek(message, window, first, last, flags);
}

void PrintWhere(const char* what, const CONTEXT& context);

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception)
{
    // Printed first, because Fail does not return.
    PrintWhere("crashed", *exception->ContextRecord);
    Fail(Crashed, "exception 0x%08lX at %p", exception->ExceptionRecord->ExceptionCode,
         exception->ExceptionRecord->ExceptionAddress);
}

// A real handle, made by DuplicateHandle in Work. The value of GetCurrentThread is a pseudo handle
// that means whichever thread uses it, so in the watchdog it would name the watchdog itself.
HANDLE g_mainThread;

// Where a thread stopped: its instruction pointer and the words on its stack
// that point into the library, as offsets from the library's base for addr2line.
void PrintWhere(const char* what, const CONTEXT& context)
{
    auto base = reinterpret_cast<UINT_PTR>(GetModuleHandleA("TQ3220.dll"));
#if defined(_WIN64)
    UINT_PTR instruction = context.Rip, stack = context.Rsp;
#else
    UINT_PTR instruction = context.Eip, stack = context.Esp;
#endif
    {
        std::printf("storm: %s at %08llX (TQ3220.dll at %08llX)\nstorm: library addresses on the stack:", what,
                    (unsigned long long)instruction, (unsigned long long)base);
        auto* word = reinterpret_cast<const UINT_PTR*>(stack);
        for (int i = 0, shown = 0; i < 4096 && shown < 24; ++i) {
            MEMORY_BASIC_INFORMATION page;
            if (!VirtualQuery(word + i, &page, sizeof page) || page.State != MEM_COMMIT)
                break;
            UINT_PTR value = word[i];
            if (value > base && value < base + 0x100000) {
                std::printf(" +%llX", (unsigned long long)(value - base));
                ++shown;
            }
        }
        std::printf("\n");
    }
}

// Runs on the watchdog's thread. The main thread is suspended so that its context holds still, and
// it is not resumed, because the caller ends the process straight afterwards.
void PrintWhereStuck()
{
    SuspendThread(g_mainThread);
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (GetThreadContext(g_mainThread, &context))
        PrintWhere("stuck", context);
}

// Looks four times a second, so a hang is noticed up to about 250 ms after the limit. A negative
// step means that no step is running, and nothing is timed.
DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(250);
        int step = g_run.step;
        // The step is read again after the clock: if the main thread has moved on in between, the
        // start time may belong to another step. The unsigned subtraction stays right when the
        // tick count wraps to 0.
        if (step >= 0 && GetTickCount() - g_stepStarted > DWORD(g_hangSeconds) * 1000 && step == g_run.step) {
            PrintWhereStuck();
            Fail(Hung, "step %d has run for more than %d seconds", step, g_hangSeconds);
        }
    }
}

// Reads the numbers from the text itself or, after an '@', from the file it names. Order and
// repeats are kept; a file that cannot be opened gives an empty list.
std::vector<int> ParseSteps(const std::string& text)
{
    std::string list = text;
    if (!list.empty() && list[0] == '@') {
        list.clear();
        if (FILE* file = std::fopen(text.c_str() + 1, "r")) {
            char buffer[4096];
            size_t read;
            while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                list.append(buffer, read);
            std::fclose(file);
        }
    }
    std::vector<int> steps;
    const char* p = list.c_str();
    while (*p) {
        char* end;
        long step = std::strtol(p, &end, 10);
        // strtol leaves end at p when no number starts there. Skipping one character makes
        // anything a separator, commas and line ends alike, and keeps the loop from standing
        // still.
        if (end == p) {
            ++p;
            continue;
        }
        steps.push_back(int(step));
        p = end;
    }
    return steps;
}

bool g_trace;

void TraceTables()
{
    for (int slot = 0; slot < TableSlots; ++slot) {
        HWND window = g_world.slots[slot].window;
        TableState* t = window ? StateOf(window) : nullptr;
        if (!t)
            continue;
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        MapWindowPoints(nullptr, g_world.host, reinterpret_cast<POINT*>(&outer), 2);
        std::printf("    slot %d %p: rows %d top %d current %d visible %d height %d max %d | columns %d left %d "
                    "current %d | window %ldx%ld at %ld,%ld client %ldx%ld%s\n",
                    slot, (void*)window, t->rowCount, t->topRow, t->currentRow, t->visibleRows, t->rowHeight,
                    t->maxTopRow, t->columnCount, t->leftColumn, t->currentColumn, outer.right - outer.left,
                    outer.bottom - outer.top, outer.left, outer.top, client.right, client.bottom,
                    g_world.slots[slot].pictured ? " pictured" : "");
    }
    for (HWND strip : g_controls.strips) {
        RECT outer;
        GetWindowRect(strip, &outer);
        MapWindowPoints(nullptr, g_world.host, reinterpret_cast<POINT*>(&outer), 2);
        TableState* table = StripTable(strip);
        std::printf("    strip %p: window %ldx%ld at %ld,%ld%s, linked to slot %d\n", (void*)strip,
                    outer.right - outer.left, outer.bottom - outer.top, outer.left, outer.top,
                    IsWindowVisible(strip) ? "" : " hidden", table ? SlotOf(table->window) : -1);
    }
}

void RunStep(int step)
{
    g_run.step = step;
    g_stepStarted = GetTickCount();
    Random random(g_run.seed, uint64_t(step));
    g_random = &random;
    g_world.notificationsThisStep = 0;
    g_peeksLeft = random.Between(1, 60);
    RunRandomAction(random);
    if (g_trace) {
        std::printf("  after step %d:\n", step);
        TraceTables();
    }
    CheckTables();
    NoteOverlaps();
    if ((g_pictureEvery > 0 && step % g_pictureEvery == g_pictureEvery - 1) || step >= g_pictureFrom)
        CheckPictures();
}

int Work(const Options& options)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    g_run.seed = options.seed;
    g_run.resultPath = options.result.empty() ? nullptr : options.result.c_str();
    g_hangSeconds = options.hangSeconds;
    g_trace = options.trace;
    if (g_trace)
        g_failureJournalLines = 4096;
    g_pictureEvery = options.pictureEvery;
    g_pictureFrom = options.pictureFrom;
    g_picturesFolder = options.pictures.empty() ? nullptr : options.pictures.c_str();
    SetUnhandledExceptionFilter(OnCrash);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_mainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
    if (!options.skip.empty() && !SkipAction(options.skip.c_str()))
        Fail(InvariantBroken, "no action is called \"%s\"", options.skip.c_str());
    Random worldRandom(options.seed, 0xFFFFFFFEull);
    g_random = &worldRandom;
    CreateWorld();
    ImportHook peekHook("USER32.dll", "PeekMessageA", reinterpret_cast<void*>(PeekAsTheUserMoves));
    g_realPeek = reinterpret_cast<decltype(&PeekMessageA)>(peekHook.original());
    if (!peekHook.installed())
        Fail(InvariantBroken, "the library imports no PeekMessageA to stand in for the user");

    std::vector<int> only = ParseSteps(options.only);
    bool subset = !options.only.empty();
    int count = subset ? int(only.size()) : options.steps;
    DWORD start = GetTickCount();
    for (int i = 0; i < count; ++i) {
        RunStep(subset ? only[i] : i);
        if (i % options.heapEvery == options.heapEvery - 1 && !HeapValidate(GetProcessHeap(), 0, nullptr))
            Fail(Crashed, "the process heap is corrupt");
        if (!options.quiet && (i + 1) % 100000 == 0)
            std::printf("storm: seed %llu: %d steps, %.0f steps a second\n", (unsigned long long)options.seed, i + 1,
                        (i + 1) * 1000.0 / double(GetTickCount() - start + 1));
    }
    g_run.step = -1;
    if (!HeapValidate(GetProcessHeap(), 0, nullptr))
        Fail(Crashed, "the process heap is corrupt");
    if (!options.quiet) {
        const auto& counts = g_world.counts;
        std::printf("storm: seed %llu: %lld notifications, %d tables created, %d destroyed inside a notification, "
                    "%d actions nested in notifications\n",
                    (unsigned long long)options.seed, counts.notifications, counts.tablesCreated,
                    counts.destroyedInNotifications, counts.nestedActions);
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, "storm: seed %llu: ", (unsigned long long)options.seed);
        PrintCallCounts(prefix);
        PrintSelectionCounts(prefix);
        std::printf("%s%lld notifications through the wide record, %d format switches, %d wide edits started, "
                    "%lld UTF-16 units typed into wide edits\n",
                    prefix, counts.wideNotifications, counts.formatSwitches, counts.wideEditsStarted,
                    counts.wideCharacters);
        // The processor time says more than the clock on a machine that runs other work too.
        FILETIME created, ended, kernel, user;
        GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
        auto seconds = [](const FILETIME& time) {
            return double((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
        };
        std::printf("storm: seed %llu: %d steps in %.1f s (%.1f s of processor time): no crash, no hang, every "
                    "invariant held\n",
                    (unsigned long long)options.seed, count, double(GetTickCount() - start) / 1000.0,
                    seconds(kernel) + seconds(user));
    }
    std::fflush(stdout);
    // Tables and the parent go with the process; nothing more runs in them.
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}

// The supervisor's side: runs a worker and gives its exit status.
int RunWorker(const Options& options, const std::string& only, bool silent)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    char fixed[512];
    std::snprintf(fixed, sizeof fixed,
                  "\"%s\" --worker --seed %llu --steps %d --hang %d --heap-every %d --picture-every %d "
                  "--picture-from %d --result \"%s\"",
                  path, (unsigned long long)options.seed, options.steps, options.hangSeconds, options.heapEvery,
                  options.pictureEvery, options.pictureFrom, options.result.c_str());
    std::string arguments = fixed;
    if (silent)
        arguments += " --quiet";
    else if (options.trace)
        arguments += " --trace";
    if (!options.skip.empty())
        arguments += " --skip " + options.skip;
    // Only the last replay, which is shown, writes the pictures of its failure.
    if (!silent && !options.pictures.empty())
        arguments += " --pictures \"" + options.pictures + "\"";
    if (!only.empty())
        arguments += " --only " + only;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    HANDLE nothing = INVALID_HANDLE_VALUE;
    if (silent) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        nothing = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = startup.hStdError = nothing;
    }
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, &arguments[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("storm: cannot start a worker (%lu)\n", GetLastError());
        std::exit(1);
    }
    // A replaying worker stuck beyond its own watchdog is cut off here.
    if (silent && WaitForSingleObject(process.hProcess, DWORD(options.hangSeconds + 60) * 1000) == WAIT_TIMEOUT)
        TerminateProcess(process.hProcess, Hung);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (nothing != INVALID_HANDLE_VALUE)
        CloseHandle(nothing);
    return int(status);
}

// The reverse of ParseSteps: 3, 17 and 42 become "3,17,42".
std::string Join(const std::vector<int>& steps)
{
    std::string text;
    for (int step : steps)
        text += (text.empty() ? "" : ",") + std::to_string(step);
    return text;
}

// Run finds a stretch of steps ending in the failing one that fails again, Reduce cuts pieces out
// of it, and each candidate is judged by Fails in a fresh worker process. This works because a
// step's random numbers do not depend on the steps before it.
struct Shrinker {
    Options options;
    // The FailureKind to reproduce. A candidate that fails in another way counts as not failing,
    // so the search does not drift to a different failure.
    int kind;
    int trials = 0;
    std::string listPath;

    // The list travels in a file, as RunWorker has only 512 characters for the whole command line.
    bool Fails(const std::vector<int>& steps)
    {
        ++trials;
        if (FILE* file = std::fopen(listPath.c_str(), "w")) {
            std::fputs(Join(steps).c_str(), file);
            std::fclose(file);
        }
        return RunWorker(options, "@" + listPath, true) == kind;
    }

    // Removes chunks of steps for as long as the rest still fails the same way.
    std::vector<int> Reduce(std::vector<int> steps)
    {
        size_t parts = 2;
        // The limit is looked at between passes, so a pass under way may go beyond 600 trials. The
        // list then may not be the shortest, but it is still one that failed.
        while (steps.size() >= 2 && trials < 600) {
            // Rounded up: 7 steps in 2 parts are cut as 4 and 3.
            size_t chunk = (steps.size() + parts - 1) / parts;
            bool reduced = false;
            for (size_t start = 0; start < steps.size(); start += chunk) {
                std::vector<int> rest(steps.begin(), steps.begin() + start);
                rest.insert(rest.end(), steps.begin() + std::min(steps.size(), start + chunk), steps.end());
                if (Fails(rest)) {
                    steps = rest;
                    // After a success the shorter list is tried again from its start with one part
                    // fewer. For 8 steps where nothing can go, the chunks are 4, then 2, then 1
                    // long, and the search ends once single steps have been tried.
                    parts = std::max<size_t>(parts - 1, 2);
                    reduced = true;
                    break;
                }
            }
            if (!reduced) {
                if (parts >= steps.size())
                    break;
                parts = std::min(steps.size(), parts * 2);
            }
        }
        return steps;
    }

    void Run(int failedStep)
    {
        std::printf("storm: shrinking: looking for the shortest sequence of steps that fails the same way\n");
        std::vector<int> steps;
        // Failures mostly depend on the last steps before them: try the
        // failing step with ever longer runs of its predecessors.
        for (int window = 1;; window *= 4) {
            // For a failure at step 100 the stretches begin at 100, 97, 85, 37 and finally 0.
            int first = std::max(0, failedStep - window + 1);
            steps.clear();
            for (int step = first; step <= failedStep; ++step)
                steps.push_back(step);
            if (Fails(steps))
                break;
            // The whole run up to the failure has now been tried, so there is no longer stretch
            // left.
            if (first == 0) {
                std::printf("storm: steps 0..%d replayed do not fail again (timing?); not shrunk\n", failedStep);
                return;
            }
        }
        steps = Reduce(steps);
        std::printf("storm: shortest failing sequence found (%zu steps, %d trials): --seed %llu --only %s\n",
                    steps.size(), trials, (unsigned long long)options.seed, Join(steps).c_str());
        std::printf("storm: replaying it:\n");
        RunWorker(options, Join(steps), false);
    }
};

// Returns 0 when the worker finished its run and 1 for anything else. The options are a copy,
// because the result path is filled in for the workers.
int Supervise(Options options)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    char result[MAX_PATH];
    // The process id keeps storms running side by side apart. GetTempPathA ends the folder with a
    // backslash.
    std::snprintf(result, sizeof result, "%sstorm-%lu-result.txt", folder, GetCurrentProcessId());
    options.result = result;
    // A file left under the same process id would otherwise be read as this run's failure.
    DeleteFileA(result);
    int status = RunWorker(options, options.only, false);
    if (status == 0)
        return 0;
    // These hold if the worker left no readable file: no step, and the exit status as the kind.
    int failedStep = -1, kind = status;
    if (FILE* file = std::fopen(result, "r")) {
        if (std::fscanf(file, "%d %d", &failedStep, &kind) != 2)
            failedStep = -1;
        std::fclose(file);
    }
    DeleteFileA(result);
    // Also taken when the file names step -1, a failure outside the steps, for which there is no
    // sequence to shrink.
    if (failedStep < 0) {
        std::printf("storm: the worker ended with status %d and left no failure behind\n", status);
        return 1;
    }
    if (options.shrink) {
        Shrinker shrinker{options, kind, 0, std::string(result) + ".steps"};
        // Run assumes that every step from 0 up to the failing one was run, which does not hold
        // for a replayed list.
        if (options.only.empty())
            shrinker.Run(failedStep);
        else
            std::printf("storm: a replayed list is not shrunk again\n");
        DeleteFileA(shrinker.listPath.c_str());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool more = i + 1 < argc;
        if (argument == "--seed" && more)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--steps" && more)
            options.steps = std::atoi(argv[++i]);
        else if (argument == "--only" && more)
            options.only = argv[++i];
        else if (argument == "--hang" && more)
            options.hangSeconds = std::atoi(argv[++i]);
        else if (argument == "--result" && more)
            options.result = argv[++i];
        else if (argument == "--worker")
            options.worker = true;
        else if (argument == "--quiet")
            options.quiet = true;
        else if (argument == "--heap-every" && more)
            options.heapEvery = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--skip" && more)
            options.skip = argv[++i];
        else if (argument == "--trace")
            options.trace = true;
        else if (argument == "--picture-every" && more)
            options.pictureEvery = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--picture-from" && more)
            options.pictureFrom = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--pictures" && more)
            options.pictures = argv[++i];
        else if (argument == "--no-shrink")
            options.shrink = false;
        else {
            std::printf("usage: tq3220_storm [--seed S] [--steps N] [--only 3,17,42 | --only @file] [--hang SECONDS] "
                        "[--no-shrink] [--trace] [--skip ACTION] [--heap-every N] [--picture-every N] "
                        "[--picture-from STEP] [--pictures FOLDER]\n");
            return 2;
        }
    }
    return options.worker ? Work(options) : Supervise(options);
}
