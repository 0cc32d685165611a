#pragma once

// The password dialogs as the document asks for them. A parent of null, or one already destroyed,
// puts the dialogs over the application's top window.

#include "DocPassword.h"
#include "DocPasswordShell.h"

#include <wx/weakref.h>
#include <wx/window.h>

// The prompt DocFileIO asks the password of a protected file through: CPasswordDlg.
PasswordPrompt MakePasswordDialogPrompt(wxWindow* parent = nullptr);

// The password command's windows as CPasswordDlg and CEditPasswordDlg; installed as the document's
// password shell for its lifetime.
class PasswordDialogShell : public PasswordShell {
public:
    explicit PasswordDialogShell(wxWindow* parent = nullptr);
    ~PasswordDialogShell() override;
    PasswordDialogShell(const PasswordDialogShell&) = delete;
    PasswordDialogShell& operator=(const PasswordDialogShell&) = delete;

    bool AskPassword(const std::string& hint, PasswordCheck& check) override;
    bool EditPassword(std::string& password, std::string& hint) override;

private:
    wxWeakRef<wxWindow> m_parent;
};
