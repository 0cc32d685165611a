#include "TavorinApp.h"
#include "ToolkitBackend.h"
#include "UserLanguage.h"

wxIMPLEMENT_APP_NO_MAIN(CTavorinApp);

int main(int argc, char** argv)
{
    // Before the toolkit reads it.
    PrepareToolkitEnvironment();
    TakeUserLanguage();
    return wxEntry(argc, argv);
}
