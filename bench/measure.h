// Timing, the common synchronisation and the checks on what was drawn.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

#include "png_writer.h"

class Variant;

// Ends every timed step, the same for all variants: flushes the batched GDI
// calls, empties the message queue (running any paint that is due; an empty
// queue also makes the system put the window pictures on the display) and
// reads a pixel back from the display, which waits for the display server.
void Synchronise(HWND window);

// A high-resolution clock in milliseconds.
double NowMs();

// Whether every visible cell of the picture holds text ink: two colours at
// least where its text lies.
bool InkInEveryCell(const Variant& variant, const Picture& picture, std::string* where);

// Whether the display shows what the window's picture holds, read through the
// screen at a spread of points.
bool DisplayShows(HWND window, const Picture& picture);

bool SamePicture(const Picture& a, const Picture& b);

// Prints the time of single window-system calls that the table's paths make
// beyond the floor's, in a table's window: the figures that explain what is
// left between the table and the floor.
void PrintCallCosts(HWND frame, HWND table);

// TB_BestFit over a table of `rows` rows against measuring the same texts
// with GetTextExtentPointA alone, interleaved, `runs` times: milliseconds of
// each run, and the table's requests per cell.
struct BestFitFigures {
    std::vector<double> table, floor;
    double requestsPerCell = 0;
    bool mismatch = false;  // the widths TB_BestFit set are not the widest texts + 2
};
BestFitFigures MeasureBestFit(HWND frame, int rows, int runs);

