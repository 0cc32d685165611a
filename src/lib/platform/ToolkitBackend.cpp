#include "ToolkitBackend.h"

#include <cstdlib>

namespace {

constexpr const char* kVariable = "GDK_BACKEND";
bool g_setByUs = false;

} // namespace

bool PreferX11Backend()
{
    if (std::getenv(kVariable) != nullptr)
        return false;
    g_setByUs = setenv(kVariable, "x11,*", 0) == 0;
    return g_setByUs;
}

void ForgetPreferredBackend()
{
    if (!g_setByUs)
        return;
    unsetenv(kVariable);
    g_setByUs = false;
}
