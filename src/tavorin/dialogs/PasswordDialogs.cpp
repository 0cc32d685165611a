#include "PasswordDialogs.h"

#include "EditPasswordDlg.h"
#include "PasswordDlg.h"

#include <wx/app.h>

namespace {

wxWindow* ParentOrTop(wxWindow* parent)
{
    if (parent)
        return parent;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

bool AskWithDialog(wxWindow* parent, const std::string& hint, PasswordCheck& check)
{
    CPasswordDlg dialog(ParentOrTop(parent), hint, check);
    return dialog.ShowModal() == wxID_OK;
}

} // namespace

PasswordPrompt MakePasswordDialogPrompt(wxWindow* parent)
{
    return [weakParent = wxWeakRef<wxWindow>(parent)](const std::string& hint, PasswordCheck& check) {
        return AskWithDialog(weakParent.get(), hint, check);
    };
}

PasswordDialogShell::PasswordDialogShell(wxWindow* parent) : m_parent(parent)
{
    SetPasswordShell(this);
}

PasswordDialogShell::~PasswordDialogShell()
{
    if (GetPasswordShell() == this)
        SetPasswordShell(nullptr);
}

bool PasswordDialogShell::AskPassword(const std::string& hint, PasswordCheck& check)
{
    return AskWithDialog(m_parent.get(), hint, check);
}

bool PasswordDialogShell::EditPassword(std::string& password, std::string& hint)
{
    CEditPasswordDlg dialog(ParentOrTop(m_parent.get()));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    DocPassword::Wipe(password);
    password.reserve(dialog.GetPassword().size());
    password.assign(dialog.GetPassword());
    hint = dialog.GetHint();
    return true;
}
