// The GUI tests' own main: the application is created once for the whole program, after
// GoogleTest has read its options, and not at all when the tests are only listed.

#include "GuiHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    bool listOnly = false;
    for (int i = 1; i < argc; ++i)
        listOnly = listOnly || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    ::testing::InitGoogleTest(&argc, argv);
    if (listOnly)
        return RUN_ALL_TESTS();
    if (!gui_test::StartApplication(argc, argv)) {
        std::cerr << "cannot start the application: is there a display?\n";
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    gui_test::StopApplication();
    return result;
}
