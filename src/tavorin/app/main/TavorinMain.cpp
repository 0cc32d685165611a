#include "TavorinApp.h"
#include "ToolkitBackend.h"

wxIMPLEMENT_APP_NO_MAIN(CTavorinApp);

int main(int argc, char** argv)
{
    // Before the toolkit reads it.
    PreferX11Backend();
    return wxEntry(argc, argv);
}
