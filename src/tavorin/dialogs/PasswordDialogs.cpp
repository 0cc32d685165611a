/*
 * Runs the password dialogs modally for the document and turns their outcome into a bool, with
 * caller buffers changed only after OK.
 */
#include "PasswordDialogs.h"

#include "DocPassword.h"
#include "EditPasswordDlg.h"
#include "PasswordDlg.h"

#include <wx/app.h>

namespace {

wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

bool AskPasswordWithDialog(const std::string& hint, PasswordCheck& check)
{
    CPasswordDlg dialog(TopWindow(), hint, check);
    return dialog.ShowModal() == wxID_OK;
}

bool EditPasswordWithDialog(std::string& password, std::string& hint)
{
    CEditPasswordDlg dialog(TopWindow());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Wiped before the reserve, which may move the string to a new block and free the old one with
    // its characters still in it.
    DocPassword::Wipe(password);
    password.reserve(dialog.GetPassword().size());
    password.assign(dialog.GetPassword());
    hint = dialog.GetHint();
    return true;
}
