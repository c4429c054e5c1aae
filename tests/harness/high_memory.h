// On x64 the tests keep their own memory above 4 GiB, so that an address the
// library cut to 32 bits points at nothing (or at other bytes) and the test
// fails, instead of passing because the address happened to be low.
#pragma once

// True on x86; on x64 whether the address lies above 4 GiB.
bool AboveFourGiB(const void* address);

// Runs the tests and gives their result. On x64 every free region of the
// address space below 4 GiB is reserved first (this is done, too, before the
// program's first `new`), so the heap that `new` uses grows above, and the
// tests run on a thread whose stack lies above: the fixtures, the parent's
// answer texts, the drag strings and every buffer a test hands the library
// are high. The library's own image lies above 4 GiB as well.
int RunWithHighMemory(int (*tests)());
