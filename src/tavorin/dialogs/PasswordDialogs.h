#pragma once

// The password dialogs as the document's dialog hooks (DocDialogs::askPassword and editPassword),
// over the application's top window (the main window), centred on it.

#include <string>

class PasswordCheck;

// CPasswordDlg: the password of a protected file, or the current one before it is changed.
bool AskPasswordWithDialog(const std::string& hint, PasswordCheck& check);
// CEditPasswordDlg: the new password and its hint into the caller's buffers.
bool EditPasswordWithDialog(std::string& password, std::string& hint);
