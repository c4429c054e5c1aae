// Test entry: registers the library's classes for this process, as an
// application does at start-up, then runs the tests.
#include <gtest/gtest.h>
#include "tq3220.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!TB_InitTable(GetModuleHandleA(nullptr)))
        return 2;
    return RUN_ALL_TESTS();
}
