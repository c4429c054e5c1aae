// What the storm does to a table in one step: table messages with random
// arguments, window messages, focus, sizes, timer ticks, painting, fonts,
// and destroying a table to create another.
#pragma once

#include "world.h"

struct Action {
    const char* name;
    int weight;
    void (*run)(Random& random, int slot);  // the slot holds a live table
};

// A row or column argument of a message to the table: inside, at the ends,
// just outside, or any int.
int RowArgument(Random& random, HWND table);
int ColumnArgument(Random& random, HWND table);

// One random action on a random slot (creating a table in an empty slot).
// Nested actions come from the parent inside a notification.
void RunRandomAction(Random& random);

// Leaves one kind of action out of the run (by its name, e.g. "drag"), to look
// past a failure that is already known.
bool SkipAction(const char* name);
