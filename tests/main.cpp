// Test entry: registers the library's classes for this process, as an
// application does at start-up, then runs the tests, on x64 with their own
// memory above 4 GiB.
#include <gtest/gtest.h>
#include "tq3220.h"
#include "high_memory.h"

static int RunAllTests()
{
    // Where the tests keep what they hand the library: a truncated address
    // must not pass by luck.
    int onStack = 0;
    auto onHeap = std::make_unique<int>(0);
    if (!AboveFourGiB(&onStack) || !AboveFourGiB(onHeap.get())) {
        std::fprintf(stderr, "tests: the tests' memory is not above 4 GiB\n");
        return 4;
    }
    if (!TB_InitTable(GetModuleHandleA(nullptr)))
        return 2;
    return RUN_ALL_TESTS();
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RunWithHighMemory(RunAllTests);
}
