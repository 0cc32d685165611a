/*
 * Asks for a password typed twice and a hint, or for the choice to have none. Every edit and every
 * toggle of the check box runs UpdateControls, which decides whether OK can be pressed. OnOK
 * copies the fields into members before the dialog ends, and these hold the result until the
 * destructor wipes it.
 */
#include "EditPasswordDlg.h"

#include "DocPassword.h"
#include "MessageBox.h"
#include "SecretText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

const char* const kPasswordEdit = "IDC_EDIT_PASSWORD";
const char* const kAgainEdit = "IDC_EDIT_PASSWORD_AGAIN";
const char* const kHintEdit = "IDC_EDIT_HINT";

} // namespace

CEditPasswordDlg::CEditPasswordDlg(wxWindow* parent) : CDialogBase("IDD_EDIT_PASSWORD_DLG", parent)
{
    // OK is the default button: Enter presses it while it is enabled.
    m_allowEnter = true;
    for (const char* name : {kPasswordEdit, kAgainEdit, kHintEdit})
        Bind(wxEVT_TEXT, &CEditPasswordDlg::OnTextChanged, this, XRCID(name));
    Bind(wxEVT_CHECKBOX, &CEditPasswordDlg::OnNoPassword, this, XRCID("IDC_CHECK_NO_PASSWORD"));
    Bind(wxEVT_BUTTON, &CEditPasswordDlg::OnOK, this, wxID_OK);
}

// The results vanish with the dialog object, so they have to be read before it is destroyed.
CEditPasswordDlg::~CEditPasswordDlg()
{
    DocPassword::Wipe(m_password);
    DocPassword::Wipe(m_hint);
}

wxTextCtrl* CEditPasswordDlg::Edit(const char* name) const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(XRCID(name)));
}

wxCheckBox* CEditPasswordDlg::NoPasswordCheck() const
{
    return XRCCTRL(*this, "IDC_CHECK_NO_PASSWORD", wxCheckBox);
}

bool CEditPasswordDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // Sets the starting state: with empty fields and the box unticked, OK is disabled.
    UpdateControls();
    return true;
}

void CEditPasswordDlg::OnDialogClosing()
{
    ClearSecretText(Edit(kPasswordEdit));
    ClearSecretText(Edit(kAgainEdit));
}

void CEditPasswordDlg::UpdateControls()
{
    const bool none = NoPasswordCheck()->GetValue();
    for (const char* name : {kPasswordEdit, kAgainEdit, kHintEdit})
        Edit(name)->Enable(!none);
    // Two empty fields would also match, hence the separate test for emptiness. "abc" with "abc"
    // enables OK, "abc" with "ab" does not.
    const bool typedTwice = !Edit(kPasswordEdit)->IsEmpty() && SameSecretText(Edit(kPasswordEdit), Edit(kAgainEdit));
    EnableItem(wxID_OK, none || typedTwice);
}

void CEditPasswordDlg::OnTextChanged(wxCommandEvent&)
{
    UpdateControls();
}

// Ticking and unticking both empty the fields, so no earlier text remains behind the disabled
// controls.
void CEditPasswordDlg::OnNoPassword(wxCommandEvent&)
{
    for (const char* name : {kPasswordEdit, kAgainEdit, kHintEdit})
        ClearSecretText(Edit(name));
    UpdateControls();
}

void CEditPasswordDlg::OnOK(wxCommandEvent&)
{
    TakeSecretText(Edit(kPasswordEdit), m_password);
    m_hint = Edit(kHintEdit)->GetValue().utf8_string();
    m_noPassword = NoPasswordCheck()->GetValue();
    // Reached with an empty password when the box is ticked, as OnNoPassword emptied the field.
    // Any answer but Yes leaves the dialog open, and the next OK fills the members again.
    if (m_password.empty()
        && ShowMessageBox(wxString::FromUTF8("パスワード無しで登録しますか？"), wxEmptyString, wxYES_NO, this) != wxYES)
        return;
    EndModal(wxID_OK);
}
