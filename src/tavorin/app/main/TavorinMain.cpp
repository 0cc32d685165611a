#include "TavorinApp.h"

wxIMPLEMENT_APP(CTavorinApp);
