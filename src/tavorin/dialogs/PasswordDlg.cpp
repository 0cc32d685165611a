/*
 * Drives the password prompt: each OK takes the field's text into m_password, runs it through the
 * check and wipes it again. A match ends the dialog; a miss is counted, the field emptied and OK
 * disabled until something is typed.
 */
#include "PasswordDlg.h"

#include "DocPassword.h"
#include "SecretText.h"

#include <wx/button.h>
#include <wx/textctrl.h>

CPasswordDlg::CPasswordDlg(wxWindow* parent, const std::string& hint, PasswordCheck& check)
    : CDialogBase("IDD_PASSWORD_DLG", parent), m_hint(hint), m_check(check)
{
    // OK is the default button: Enter presses it while it is enabled.
    m_allowEnter = true;
    Bind(wxEVT_TEXT, &CPasswordDlg::OnPasswordChanged, this, XRCID("IDC_EDIT_PASSWORD"));
    Bind(wxEVT_BUTTON, &CPasswordDlg::OnHint, this, XRCID("IDC_BUTTON_HINT"));
    Bind(wxEVT_BUTTON, &CPasswordDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CPasswordDlg::OnCancel, this, wxID_CANCEL);
}

CPasswordDlg::~CPasswordDlg()
{
    DocPassword::Wipe(m_password);
}

wxTextCtrl* CPasswordDlg::PasswordEdit() const
{
    return XRCCTRL(*this, "IDC_EDIT_PASSWORD", wxTextCtrl);
}

bool CPasswordDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    UpdateControls();
    return true;
}

void CPasswordDlg::OnDialogClosing()
{
    ClearSecretText(PasswordEdit());
}

void CPasswordDlg::UpdateControls()
{
    EnableItem(wxID_OK, !PasswordEdit()->IsEmpty());
}

void CPasswordDlg::OnPasswordChanged(wxCommandEvent&)
{
    UpdateControls();
}

void CPasswordDlg::OnHint(wxCommandEvent&)
{
    MessageBoxF("%s", m_hint.c_str());
}

void CPasswordDlg::OnOK(wxCommandEvent&)
{
    // Dropped before anything else, so that no earlier match remains when the limit below ends the
    // dialog without a new check.
    m_check.Forget();
    TakeSecretText(PasswordEdit(), m_password);
    // Tested before the check: three misses bring m_wrongEntries to 3, so the fourth OK cancels
    // even if its text is right.
    if (m_wrongEntries >= kTries) {
        DocPassword::Wipe(m_password);
        MessageBoxF("試行回数を超えました。");
        EndModal(wxID_CANCEL);
        return;
    }
    const bool matched = m_check.Check(m_password);
    // Wiped before the message box below, which stays open as long as the user leaves it.
    DocPassword::Wipe(m_password);
    if (matched) {
        EndModal(wxID_OK);
        return;
    }
    MessageBoxF("パスワードが違います。");
    ++m_wrongEntries;
    ClearSecretText(PasswordEdit());
    UpdateControls();
}

void CPasswordDlg::OnCancel(wxCommandEvent&)
{
    m_check.Forget();
    EndModal(wxID_CANCEL);
}
