/*
 * Sets the variables in a table and later unsets just those it set itself, the table's setByUs
 * flag linking the two calls.
 */
#include "ToolkitBackend.h"

#include <cstdlib>

namespace {

struct Choice {
    const char* variable;
    const char* value;
    bool setByUs;
};

Choice g_choices[] = {
    {"GDK_BACKEND", "x11,*", false},
    {"GDK_GL", "disable", false},
};

} // namespace

void PrepareToolkitEnvironment()
{
    // A failed setenv leaves the flag false, so nothing is removed for it later.
    for (Choice& choice : g_choices)
        if (std::getenv(choice.variable) == nullptr)
            choice.setByUs = setenv(choice.variable, choice.value, 0) == 0;
}

void ForgetToolkitEnvironment()
{
    for (Choice& choice : g_choices) {
        if (!choice.setByUs)
            continue;
        unsetenv(choice.variable);
        choice.setByUs = false;
    }
}
