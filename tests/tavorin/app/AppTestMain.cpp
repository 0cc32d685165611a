/*
 * Runs the GUI tests against the XRC folder and dialog handlers given.
 */
#include "DialogXmlHandlers.h"
#include "GuiHarness.h"

int main(int argc, char** argv)
{
    return gui_test::RunGuiTests(argc, argv, {TAVORIN_APP_TEST_XRC_DIR}, RegisterDialogXmlHandlers);
}
