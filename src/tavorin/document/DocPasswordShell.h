#pragma once

#include <string>

class PasswordCheck;

// The two password windows of the document's password command: the prompt for the current
// password and the editor of the new one. The application installs the real dialogs; tests install
// one that answers from a script. With none installed both are cancelled, so nothing changes.
class PasswordShell {
public:
    virtual ~PasswordShell() = default;

    // Asks for the password with the hint; every entry is checked through the check, whose last
    // result the caller reads. False when the user gave up.
    virtual bool AskPassword(const std::string& hint, PasswordCheck& check) = 0;
    // Asks for a new password (empty: none) and its hint, into the caller's buffers, which the
    // caller wipes. False for Cancel.
    virtual bool EditPassword(std::string& password, std::string& hint) = 0;
};

// Installs the shell (null: none). The caller keeps it alive while installed.
void SetPasswordShell(PasswordShell* shell);
PasswordShell* GetPasswordShell();

bool DocAskPassword(const std::string& hint, PasswordCheck& check);
bool DocEditPassword(std::string& password, std::string& hint);
