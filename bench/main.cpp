// TQ3220 benchmark: the table against a virtual ListView and the bare GDI
// floor, on the same scene (scene.h), measured interleaved and repeated.
//
//   tq3220_bench [--quick] [--csv FILE] [--only MEASURE] [--runs N] [--costs]
//
// --only runs one measure (as named in the printed table, or "best fit",
// "cache", "unicode", "selection" or "columns"), --runs sets the number of
// repetitions: for profiling one thing at a time. --costs first prints what
// single window-system calls cost here. The run ends with the speed goals and
// whether it met them.
//
// Prints a table of medians, spreads and ratios, writes every sample to the
// CSV file (default bench.csv) and exits non-zero when a check fails: text
// ink in every visible cell, the table's and the floor's pictures identical,
// the picture after the steps equal to a fresh full repaint, and the widths
// TB_BestFit sets those of the widest texts. For best fit a "step" in the CSV
// is one whole run.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "columns.h"
#include "measure.h"
#include "scene.h"
#include "tq3220.h"
#include "variants.h"

namespace {

// One row of the printed table: the view to start from and the Variant method to repeat. Run
// carries it out, and main filters the list by name for --only.
struct Measure {
    const char* name;
    int steps;
    int startTop, startCurrent;
    void (Variant::*step)();
    int resetEvery;  // steps after which the start view is set again, untimed; 0 never
};

// Means over the steps of one run, so runs with different step counts, as the key step limit
// causes, stay comparable.
struct Sample {
    double msPerStep;
    double requestsPerStep;
};

struct Series {
    std::vector<Sample> samples;  // one per run
};

// The same samples as in the Series, flattened with their names, so that WriteCsv needs to know
// nothing of the sections that made them.
struct CsvRow {
    std::string measure, variant;
    int run;
    Sample sample;
};

// Each entry is one failed check; any entry makes the program exit with 1.
std::vector<std::string> failures;
std::vector<CsvRow> csvRows;
bool quick = false;
// The first three places are fixed: 0 the table, 1 the ListView, 2 the floor. Reports and ratios
// use these numbers, so new variants are only appended. Everything in here is hidden by ShowOnly
// when another variant is measured, and deleted at the end of main.
std::vector<Variant*> variants;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result;
    // The scene's variants get the first chance to answer, then the tables with many columns; what
    // neither claims goes to the default procedure.
    if (AnswerNotification(message, wParam, lParam, &result))
        return result;
    if (AnswerShapedTable(message, wParam, lParam))
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateFrame()
{
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    // A system colour number plus one stands for a brush here, as the window class convention
    // asks.
    frameClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    frameClass.lpszClassName = "TQ3220BenchFrame";
    RegisterClassA(&frameClass);
    // WS_CLIPCHILDREN keeps the frame's own painting off the variants. The extra width leaves room
    // for a vertical scroll bar beside the full client area.
    return CreateWindowExA(0, frameClass.lpszClassName, "TQ3220 bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                           0, 0, ClientWidth + GetSystemMetrics(SM_CXVSCROLL), ClientHeight, nullptr, nullptr,
                           frameClass.hInstance, nullptr);
}

void ShowOnly(Variant& shown)
{
    // Reaches only what is in variants, so a window that is to be measured or hidden has to be
    // added there first.
    for (Variant* variant : variants)
        if (variant != &shown)
            ShowWindow(variant->Window(), SW_HIDE);
    ShowWindow(shown.Window(), SW_SHOWNA);
    Synchronise(shown.Window());
}

void Fail(const Variant& variant, const Measure& measure, const std::string& what)
{
    failures.push_back(std::string(variant.Name()) + ", " + measure.name + ": " + what);
}

// Runs the steps of one measure on one variant; leaves the picture after the
// steps in *after and checks it against a fresh full repaint.
Sample Run(Variant& variant, const Measure& measure, Picture* after)
{
    // Showing the variant, setting its view and waiting for its paints all come before the clock,
    // so that the first step does not pay for them.
    ShowOnly(variant);
    variant.SetView(measure.startTop, measure.startCurrent);
    Synchronise(variant.Window());
    int steps = measure.steps;
    // A limit of 0 means none. It applies to key moves alone: of 2000 steps a limit of 40 leaves
    // 40, or 10 in a quick run.
    if (measure.step == &Variant::KeyDown && variant.keyStepLimit)
        steps = std::min(steps, quick ? variant.keyStepLimit / 4 : variant.keyStepLimit);
    double total = 0;
    long requests = 0;
    for (int i = 0; i < steps; ++i) {
        // The view was just set before step 0, hence i > 0. With a reset after every 30 steps, the
        // view is set again before steps 30, 60 and so on.
        if (measure.resetEvery && i > 0 && i % measure.resetEvery == 0) {
            variant.SetView(measure.startTop, measure.startCurrent);
            Synchronise(variant.Window());
        }
        // Read after a possible reset, so that the answers the reset asked for are not counted as
        // the step's.
        long before = variant.requests;
        double start = NowMs();
        (variant.*measure.step)();
        // A step may only invalidate and leave the paint for later; waiting inside the measured
        // time makes each variant pay for its drawing.
        Synchronise(variant.Window());
        total += NowMs() - start;
        requests += variant.requests - before;
    }
    *after = CaptureClientArea(variant.Window());
    // The picture must be taken before this repaint, which would otherwise wipe out whatever the
    // steps left wrong.
    variant.Repaint();
    Synchronise(variant.Window());
    if (!SamePicture(*after, CaptureClientArea(variant.Window())))
        Fail(variant, measure, "the picture after the steps differs from a fresh repaint");
    // Divides by the steps really run, after the limit, not by those the measure asks for.
    return {total / steps, double(requests) / steps};
}

// Run compares a picture only with the variant's own repaint, so a variant that drew nothing at
// all would pass there. This looks for text in every cell, and for the same picture on the
// display.
void CheckRepaint(Variant& variant, const Measure& measure, const Picture& picture)
{
    std::string where;
    if (!InkInEveryCell(variant, picture, &where))
        Fail(variant, measure, where);
    if (!DisplayShows(variant.Window(), picture))
        Fail(variant, measure, "the display does not show the window's picture");
}

double Median(std::vector<double> values)
{
    // Sorts its own copy: the caller's values stay in run order, which PairedRatio needs to match
    // them up.
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // At least one value is required. 3, 1, 2 give 2; 4, 1, 2, 3 give the mean of the middle two,
    // 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Summary {
    double median, low, high, requests;
};

// The ratio of two variants measured run by run, one right after the other:
// the median of their runs' ratios, so that a load that comes and goes
// weighs on both sides of each ratio alike.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    // Runs of 2, 6, 3 ms against 1, 3, 2 ms have the ratios 2, 2 and 1.5, so the answer is 2;
    // dividing the medians, 3 / 2, would give 1.5. Only runs present on both sides count.
    std::vector<double> ratios;
    for (size_t run = 0; run < a.size() && run < b.size(); ++run)
        ratios.push_back(a[run] / b[run]);
    return Median(ratios);
}

std::vector<double> TimesOf(const Series& series)
{
    std::vector<double> times;
    for (const Sample& sample : series.samples)
        times.push_back(sample.msPerStep);
    return times;
}

double PairedRatio(const Series& a, const Series& b)
{
    return PairedRatio(TimesOf(a), TimesOf(b));
}

Summary Summarise(const Series& series)
{
    std::vector<double> times, requests;
    for (const Sample& sample : series.samples) {
        times.push_back(sample.msPerStep);
        requests.push_back(sample.requestsPerStep);
    }
    // Needs at least one sample, since the smallest and largest elements are read directly. The
    // median of the requests is taken separately and may come from another run than the median
    // time.
    return {Median(times), *std::min_element(times.begin(), times.end()),
            *std::max_element(times.begin(), times.end()), Median(requests)};
}

// Walks variants and results side by side, so it has to run before other sections append to
// variants: results has a column only for those present when it was made.
void PrintReport(const std::vector<Measure>& measures, const std::vector<std::vector<Series>>& results, int runs)
{
    printf("\nms per step: median [min..max] over %d runs, interleaved; cell requests per step; ratios the\n"
           "medians of the ratios of runs made one after the other\n", runs);
    printf("(the ListView's key moves: %d steps a run, each costs it a quarter of a second)\n\n",
           quick ? variants[1]->keyStepLimit / 4 : variants[1]->keyStepLimit);
    printf("%-16s", "");
    for (Variant* variant : variants)
        printf(" %-28s", variant->Name());
    printf(" %9s %9s\n", "t/lv", "t/floor");
    for (size_t m = 0; m < measures.size(); ++m) {
        printf("%-16s", measures[m].name);
        for (size_t v = 0; v < variants.size(); ++v) {
            Summary s = Summarise(results[m][v]);
            char cell[64];
            snprintf(cell, sizeof cell, "%.3f [%.3f..%.3f] %.0f", s.median, s.low, s.high, s.requests);
            printf(" %-28s", cell);
        }
        // The table is the numerator in both ratios, so a figure below 1 means the table was the
        // faster one.
        printf(" %8.2fx %8.2fx\n", PairedRatio(results[m][0], results[m][1]), PairedRatio(results[m][0], results[m][2]));
    }
}

bool WriteCsv(const char* path)
{
    FILE* file = fopen(path, "w");
    if (!file)
        return false;
    fprintf(file, "measure,variant,run,ms_per_step,requests_per_step\n");
    for (const CsvRow& row : csvRows)
        fprintf(file, "%s,%s,%d,%.4f,%.2f\n", row.measure.c_str(), row.variant.c_str(), row.run,
                row.sample.msPerStep, row.sample.requestsPerStep);
    // The last buffered rows are written only on closing, so this is where a full disk may first
    // show.
    return fclose(file) == 0;
}

void Record(Series& series, const char* measure, const char* variant, Sample sample)
{
    series.samples.push_back(sample);
    // The run number is the series' length after the sample was added, so the runs in the CSV file
    // count from 1.
    csvRows.push_back({measure, variant, int(series.samples.size()), sample});
}

// A speed goal and the figure the run reached.
struct Goal {
    std::string what;
    double reached, limit;
    const char* unit;
};
// Filled by the sections as they finish and printed together at the end. A missed goal is reported
// but adds nothing to failures, so it does not change the exit code.
std::vector<Goal> goals;

void PrintGoals()
{
    if (goals.empty())
        return;
    printf("\ngoals of this run:\n");
    // Reaching the limit exactly counts as met: 1.05 against at most 1.05 passes.
    for (const Goal& goal : goals)
        printf("  %-72s %7.2f%s (at most %.2f%s): %s\n", goal.what.c_str(), goal.reached, goal.unit, goal.limit,
               goal.unit, goal.reached <= goal.limit ? "met" : "NOT MET");
}

void PrintPair(const char* label, const Summary& s)
{
    printf(" %s %.3f [%.3f..%.3f] %.0f ", label, s.median, s.low, s.high, s.requests);
}

// The cache against none: for a parent that takes 20 microseconds an answer
// (against the floor paying the same for every cell it draws), and for a
// parent that answers at once. Full repaints and one-row scroll steps.
void MeasureCache(HWND frame, const std::vector<Measure>& all, int runs)
{
    // Hidden while the others are measured.
    std::vector<Variant*> compared = {CreateSlowParentTable(frame, false), CreateSlowParentTable(frame, true),
                                      CreateFloorVariant(frame, true), variants[0], CreateCachedTable(frame)};
    // The new ones join variants so that ShowOnly hides them and main deletes them. The plain
    // table is there already; adding it twice would delete it twice.
    for (Variant* variant : compared)
        if (variant != variants[0])
            variants.push_back(variant);
    // Places in compared, and so also in each results[m]; the order here and in that list must
    // change together.
    enum { SlowOff, SlowOn, SlowFloor, InstantOff, InstantOn };
    std::vector<Measure> measures;
    // Chosen by the method they call, not by name, which leaves the key moves out.
    for (const Measure& measure : all)
        if (measure.step == &Variant::Repaint || measure.step == &Variant::LineDown)
            measures.push_back(measure);
    std::vector<std::vector<Series>> results(measures.size(), std::vector<Series>(compared.size()));
    Picture after;
    for (int run = 0; run < runs; ++run)
        for (size_t m = 0; m < measures.size(); ++m) {
            // The prefix keeps these samples apart in the CSV file from those of the main measures
            // with the same names.
            std::string name = std::string("cache: ") + measures[m].name;
            // All five run in turn within each run, so the sides of each ratio are measured close
            // together.
            for (size_t v = 0; v < compared.size(); ++v)
                Record(results[m][v], name.c_str(), compared[v]->Name(), Run(*compared[v], measures[m], &after));
        }
    printf("\nthe cache, for a parent taking 20 us an answer (the floor pays as much for each cell it draws), "
           "and for one answering at once:\nms per step, median [min..max], answers the parent made per step\n");
    for (size_t m = 0; m < measures.size(); ++m) {
        std::vector<Summary> s;
        for (const Series& series : results[m])
            s.push_back(Summarise(series));
        printf("  %-16s", measures[m].name);
        PrintPair("off", s[SlowOff]);
        PrintPair("on", s[SlowOn]);
        PrintPair("floor", s[SlowFloor]);
        // In each ratio the cached table comes first: 0.50 for on/off would mean that the cache
        // halves the time.
        double onOff = PairedRatio(results[m][SlowOn], results[m][SlowOff]);
        double onFloor = PairedRatio(results[m][SlowOn], results[m][SlowFloor]);
        double instant = PairedRatio(results[m][InstantOn], results[m][InstantOff]);
        printf(" on/off %.2fx  on/floor %.2fx\n", onOff, onFloor);
        printf("  %-16s", "  instant parent");
        PrintPair("off", s[InstantOff]);
        PrintPair("on", s[InstantOn]);
        printf(" on/off %.2fx\n", instant);
        goals.push_back({std::string("cache on, parent of 20 us, ") + measures[m].name + ", against the floor",
                         onFloor, 1.05, "x"});
        // A limit of 1.00 asks that the cache cost nothing even where the parent's answers are
        // cheap.
        goals.push_back({std::string("cache on, instant parent, ") + measures[m].name + ", against off",
                         instant, 1.00, "x"});
    }
}

// A kind of table against the plain one, on the same texts: the two run one
// after the other, each measure's ratio a goal of at most `limit`. With
// `samePicture` both must show the same picture.
struct Pairing {
    const char* name;     // of the measures in the CSV
    const char* title;    // printed above the figures
    const char* labels[2];
    const char* goal;     // the goals' names: goal, measure, "against" against
    const char* against;
    // The highest accepted ratio of times: 1.05 allows the other table 5% more time than the plain
    // one.
    double limit;
    bool samePicture;
};

void MeasureAgainstTable(Variant* other, const Pairing& pairing, const std::vector<Measure>& measures, int runs)
{
    // Joins the list before the first Run, since ShowOnly would otherwise leave this window
    // showing beside the plain table; main then deletes it.
    variants.push_back(other);
    // The plain table is at 0 and the other at 1, matching labels and pictures; the ratio below
    // divides 1 by 0.
    const std::vector<Variant*> compared = {variants[0], other};
    std::vector<std::vector<Series>> results(measures.size(), std::vector<Series>(compared.size()));
    for (int run = 0; run < runs; ++run)
        for (size_t m = 0; m < measures.size(); ++m) {
            std::string name = std::string(pairing.name) + ": " + measures[m].name;
            Picture pictures[2];
            for (size_t v = 0; v < compared.size(); ++v)
                Record(results[m][v], name.c_str(), compared[v]->Name(),
                       Run(*compared[v], measures[m], &pictures[v]));
            // Compared after both have run this measure, and in the first run only, so that one
            // difference is not reported again for every repetition.
            if (pairing.samePicture && run == 0 && !SamePicture(pictures[0], pictures[1]))
                Fail(*other, measures[m], "the picture differs from the plain table's");
        }
    printf("\n%s:\nms per step, median [min..max], answers per step\n", pairing.title);
    for (size_t m = 0; m < measures.size(); ++m) {
        double ratio = PairedRatio(results[m][1], results[m][0]);
        printf("  %-16s", measures[m].name);
        PrintPair(pairing.labels[0], Summarise(results[m][0]));
        PrintPair(pairing.labels[1], Summarise(results[m][1]));
        printf(" %.2fx\n", ratio);
        // Puts the name together from the parts of the pairing, for example "Unicode table, line
        // down, against the ANSI table".
        goals.push_back({std::string(pairing.goal) + ", " + measures[m].name + ", against " + pairing.against, ratio,
                         pairing.limit, "x"});
    }
}

void ReportColumns(HWND frame, int runs)
{
    ColumnFigures figures = MeasureColumns(frame, runs);
    // Lets plain lists of times use the same Summary as the Series; these figures have no request
    // count, hence the 0.
    auto summary = [](const std::vector<double>& values) {
        return Summary{Median(values), *std::min_element(values.begin(), values.end()),
                       *std::max_element(values.begin(), values.end()), 0};
    };
    Summary wide = summary(figures.bestFitWide), tall = summary(figures.bestFitTall);
    Summary setup = summary(figures.setup), floor = summary(figures.setupFloor);
    Summary left = summary(figures.rectNear), farRight = summary(figures.rectFar);
    printf("\n%d columns, ms a call, median [min..max], paints included:\n", ManyColumns);
    // The ratio at the end is the median of the runs' ratios, so it need not equal the quotient of
    // the two medians printed before it.
    printf("  TB_BestFit, 1 row x %d columns %.1f [%.1f..%.1f], %d rows x 1 column %.1f [%.1f..%.1f]: %.2fx\n",
           ManyColumns, wide.median, wide.low, wide.high, ManyColumns, tall.median, tall.low, tall.high,
           PairedRatio(figures.bestFitWide, figures.bestFitTall));
    printf("  TB_SetupTable with %d widths %.1f [%.1f..%.1f], %ld paints; %d width queries and a full repaint "
           "%.1f [%.1f..%.1f]: %.2fx\n",
           ManyColumns, setup.median, setup.low, setup.high, figures.setupPaints, ManyColumns, floor.median,
           floor.low, floor.high, PairedRatio(figures.setup, figures.setupFloor));
    // The far column is divided by the near one: about 1 means that finding a column's edges does
    // not grow with its number.
    printf("  TBM_GETCELLRECT, us a query: column 1 %.2f [%.2f..%.2f], column %d %.2f [%.2f..%.2f]: %.2fx\n",
           left.median, left.low, left.high, ManyColumns - 1, farRight.median, farRight.low, farRight.high,
           PairedRatio(figures.rectFar, figures.rectNear));
    // One buffer serves all four names, because each Goal copies the text into its own string
    // before the next snprintf overwrites it.
    char what[96];
    snprintf(what, sizeof what, "TB_BestFit, 1 x %d against %d x 1", ManyColumns, ManyColumns);
    goals.push_back({what, PairedRatio(figures.bestFitWide, figures.bestFitTall), 1.3, "x"});
    snprintf(what, sizeof what, "TB_SetupTable with %d widths against as many queries and a repaint",
             ManyColumns);
    goals.push_back({what, PairedRatio(figures.setup, figures.setupFloor), 1.3, "x"});
    snprintf(what, sizeof what, "TB_SetupTable with %d widths, paints", ManyColumns);
    // This goal is a count, not a ratio: at most one WM_PAINT for the whole call, however many
    // widths it sets. It therefore has no unit.
    goals.push_back({what, double(figures.setupPaints), 1, ""});
    snprintf(what, sizeof what, "TBM_GETCELLRECT at column %d against column 1", ManyColumns - 1);
    goals.push_back({what, PairedRatio(figures.rectFar, figures.rectNear), 1.2, "x"});
}

}  // namespace

int main(int argc, char** argv)
{
    const char* csv = "bench.csv";
    const char* only = nullptr;
    bool costs = false;
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value matches only when another argument follows it. A missing
        // value, a count that is not above 0, or an unknown word ends in the usage line and exit
        // code 2.
        if (strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (strcmp(argv[i], "--csv") == 0 && i + 1 < argc)
            csv = argv[++i];
        else if (strcmp(argv[i], "--costs") == 0)
            costs = true;
        else if (strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc && atoi(argv[i + 1]) > 0)
            runs = atoi(argv[++i]);
        else {
            fprintf(stderr, "usage: tq3220_bench [--quick] [--csv FILE] [--only MEASURE] [--runs N] [--costs]\n");
            return 2;
        }
    }
    // Comes before any variant is made, since the table's window class has to exist by then.
    if (!TB_InitTable(GetModuleHandleA(nullptr)))
        return 1;
    HWND frame = CreateFrame();
    // The order is the one the fixed places in variants rely on; the frame comes first because it
    // is the parent of them all.
    variants = {CreateTableVariant(frame), CreateListViewVariant(frame), CreateFloorVariant(frame)};

    // 0 means that --runs was not given, as the parser accepts only counts above 0.
    if (!runs)
        runs = quick ? 3 : 5;
    int steps = quick ? 100 : 2000;
    int repaints = quick ? 10 : 40;
    const int bottom = VisibleRows - 1;
    // "move in view" starts at row 0 and is set back after VisibleRows - 1 steps, just before a
    // move would scroll. "move at bottom" starts on the last visible row, so each of its steps
    // scrolls. "full repaint" has fewer steps, as each one draws everything.
    std::vector<Measure> measures = {
        {"full repaint", repaints, 0, 0, &Variant::Repaint, 0},
        {"line down", steps, 0, 0, &Variant::LineDown, 0},
        {"move in view", steps, 0, 0, &Variant::KeyDown, bottom},
        {"move at bottom", steps, 0, bottom, &Variant::KeyDown, 0},
    };
    if (only) {
        // Naming one of the later sections leaves this list empty. The loops below then do
        // nothing, and only that section runs.
        measures.erase(std::remove_if(measures.begin(), measures.end(),
                                      [only](const Measure& m) { return strcmp(m.name, only) != 0; }),
                       measures.end());
        // An empty list is an error only if the name is not that of a section either; a section
        // added below must be added here too.
        if (measures.empty() && strcmp(only, "best fit") != 0 && strcmp(only, "cache") != 0 &&
            strcmp(only, "unicode") != 0 && strcmp(only, "selection") != 0 && strcmp(only, "columns") != 0) {
            fprintf(stderr, "tq3220_bench: no measure named %s\n", only);
            return 2;
        }
    }
    printf("TQ3220 bench: %dx%d client, %d rows of %d, %d columns of %d, %d rows%s\n", ClientWidth, ClientHeight,
           VisibleRows, RowHeight, ColumnCount, ColumnWidth, RowCount, quick ? " (quick)" : "");

    if (costs) {
        // The costs are taken on a table that is visible and has finished painting.
        ShowOnly(*variants[0]);
        variants[0]->SetView(0, 0);
        Synchronise(variants[0]->Window());
        PrintCallCosts(frame, variants[0]->Window());
    }

    // A warm-up round, not counted: fonts, caches and the display get going.
    Measure warmUp = {"warm-up", 3, 0, 0, &Variant::Repaint, 0};
    Picture ignored;
    for (Variant* variant : variants)
        Run(*variant, warmUp, &ignored);

    // Indexed by measure, then by place in variants, whatever order the variants run in.
    std::vector<std::vector<Series>> results(measures.size(), std::vector<Series>(variants.size()));
    // The runs are the outer loop, so the repetitions of one measure lie apart in time and a
    // passing load does not hit all of them.
    for (int run = 0; run < runs; ++run)
        for (size_t m = 0; m < measures.size(); ++m) {
            Picture tablePicture;
            // The floor right after the table, the pair a ratio is taken of.
            for (size_t v : {size_t(0), size_t(2), size_t(1)}) {
                Picture after;
                Record(results[m][v], measures[m].name, variants[v]->Name(), Run(*variants[v], measures[m], &after));
                // Once per variant is enough for this check: it is about what a variant draws, not
                // about how fast.
                if (run == 0 && m == 0)
                    CheckRepaint(*variants[v], measures[m], after);
                // The table runs first in the order above, so its picture is there when the
                // floor's is compared with it.
                if (v == 0)
                    tablePicture = after;
                // The floor draws exactly what the table draws, after every measure.
                if (run == 0 && strcmp(variants[v]->Name(), "floor") == 0 && !SamePicture(after, tablePicture))
                    Fail(*variants[v], measures[m], "the picture differs from the table's");
            }
        }

    if (!measures.empty()) {
        PrintReport(measures, results, runs);
        // --only may have removed the full repaint, so the name is checked before results[0] is
        // taken for it.
        if (strcmp(measures[0].name, "full repaint") == 0)
            goals.push_back({"full repaint against the floor", PairedRatio(results[0][0], results[0][2]), 1.05, "x"});
    }
    if (!only || strcmp(only, "best fit") == 0) {
        int rows = quick ? 10000 : 100000;
        BestFitFigures fit = MeasureBestFit(frame, rows, runs);
        Series table, floor;
        for (size_t run = 0; run < fit.table.size(); ++run) {
            // Going through Record puts each run into the CSV file as well, where one whole run
            // counts as the step.
            Record(table, "best fit", "table", {fit.table[run], fit.requestsPerCell});
            Record(floor, "best fit", "floor", {fit.floor[run], 1});
        }
        Summary t = Summarise(table), f = Summarise(floor);
        printf("\nbest fit over %d rows x %d columns, ms a run: TB_BestFit %.1f [%.1f..%.1f], "
               "GetTextExtentPointA alone %.1f [%.1f..%.1f]: %.2fx; %.2f requests a cell\n",
               rows, ColumnCount, t.median, t.low, t.high, f.median, f.low, f.high, t.median / f.median,
               t.requests);
        // Has no variant or measure to name, so it is added to the failures directly instead of
        // through Fail.
        if (fit.mismatch)
            failures.push_back("best fit: the widths set are not those of the widest texts");
    }
    // A list of its own, because --only may have emptied measures while the sections below still
    // need these two.
    const std::vector<Measure> repaintAndScroll = {{"full repaint", repaints, 0, 0, &Variant::Repaint, 0},
                                                   {"line down", steps, 0, 0, &Variant::LineDown, 0}};
    if (!only || strcmp(only, "cache") == 0)
        MeasureCache(frame, repaintAndScroll, runs);
    if (!only || strcmp(only, "unicode") == 0)
        MeasureAgainstTable(CreateUnicodeTable(frame),
                            {"unicode", "a Unicode table against the ANSI one, the same texts", {"ansi", "unicode"},
                             "Unicode table", "the ANSI table", 1.05, true},
                            repaintAndScroll, runs);
    // The selected cells look different, so the pictures are not compared, and only the full
    // repaint is measured.
    if (!only || strcmp(only, "selection") == 0)
        MeasureAgainstTable(CreateSelectingTable(frame),
                            {"selection", "rows 2..40 of columns 1..8 selected against no selection", {"none", "selected"},
                             "rows 2..40 x columns 1..8 selected", "none selected", 1.02, false},
                            {repaintAndScroll[0]}, runs);
    if (!only || strcmp(only, "columns") == 0)
        ReportColumns(frame, runs);
    // Comes after the last section, so that the goals of all those that ran are listed together.
    PrintGoals();
    // Written even when checks have failed, since the samples may help to explain them. A file
    // that cannot be written is itself a failure, so this comes before the failures are printed.
    if (!WriteCsv(csv))
        failures.push_back(std::string("could not write ") + csv);
    else
        printf("\nsamples written to %s\n", csv);

    for (const std::string& failure : failures)
        printf("CHECK FAILED: %s\n", failure.c_str());
    if (failures.empty())
        printf("all checks passed\n");
    // Takes the child windows with it, so they are gone before their Variant objects are deleted
    // and before ReleaseLook gives up what they drew with.
    DestroyWindow(frame);
    for (Variant* variant : variants)
        delete variant;
    ReleaseLook();
    // 0 when every check passed and 1 when one failed; 2 is kept for a wrong command line.
    return failures.empty() ? 0 : 1;
}
