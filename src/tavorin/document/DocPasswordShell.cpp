/*
 * Holds a non-owning pointer to the installed shell and forwards both prompts to it; the null test
 * comes first, so without a shell the caller's buffers stay untouched.
 */
#include "DocPasswordShell.h"

namespace {

PasswordShell* g_passwordShell = nullptr;

} // namespace

void SetPasswordShell(PasswordShell* shell)
{
    g_passwordShell = shell;
}

PasswordShell* GetPasswordShell()
{
    return g_passwordShell;
}

bool DocAskPassword(const std::string& hint, PasswordCheck& check)
{
    return g_passwordShell && g_passwordShell->AskPassword(hint, check);
}

bool DocEditPassword(std::string& password, std::string& hint)
{
    return g_passwordShell && g_passwordShell->EditPassword(password, hint);
}
