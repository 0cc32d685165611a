/*
 * Passes the command line to the shared GUI test runner and returns its result.
 */
#include "GuiHarness.h"

int main(int argc, char** argv)
{
    return gui_test::RunGuiTests(argc, argv, {});
}
