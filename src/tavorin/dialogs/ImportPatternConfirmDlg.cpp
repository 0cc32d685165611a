/*
 * Puts a yes-or-no question with a title and a message and hands back the answer together with the
 * check box's state. Both button handlers copy the check box into m_remember before they end the
 * modal loop, and ConfirmImportWithDialog reads it once ShowModal has returned.
 */
#include "ImportPatternConfirmDlg.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

CImportPatternConfirmDlg::CImportPatternConfirmDlg(wxWindow* parent, const std::string& title,
                                                   const std::string& message)
    : CDialogBase("IDD_IMPORT_PATTERN_CONFIRM_DLG", parent), m_title(title), m_message(message)
{
    m_allowEscape = true;
    Bind(wxEVT_BUTTON, &CImportPatternConfirmDlg::OnYes, this, wxID_OK);
    // Esc and the close box come here too.
    Bind(wxEVT_BUTTON, &CImportPatternConfirmDlg::OnNo, this, wxID_CANCEL);
}

bool CImportPatternConfirmDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    XRCCTRL(*this, "IDC_EDIT_TITLE", wxTextCtrl)->ChangeValue(wxString::FromUTF8(m_title));
    // The messages break lines with CR LF; the edit shows LF.
    wxString message = wxString::FromUTF8(m_message);
    message.Replace("\r\n", "\n");
    XRCCTRL(*this, "IDC_EDIT_MESSAGE", wxTextCtrl)->ChangeValue(message);
    XRCCTRL(*this, "IDC_CHECK_REMEMBER", wxCheckBox)->SetValue(m_remember);
    if (wxWindow* yes = FindWindow(wxID_OK))
        yes->SetFocus();
    return true;
}

void CImportPatternConfirmDlg::TakeControlValues()
{
    m_remember = XRCCTRL(*this, "IDC_CHECK_REMEMBER", wxCheckBox)->GetValue();
}

void CImportPatternConfirmDlg::OnYes(wxCommandEvent&)
{
    TakeControlValues();
    EndModal(wxID_OK);
}

void CImportPatternConfirmDlg::OnNo(wxCommandEvent&)
{
    TakeControlValues();
    EndModal(wxID_CANCEL);
}

ImportConfirmAnswer ConfirmImportWithDialog(const std::string& title, const std::string& message)
{
    // wxTheApp is null while no application object exists; the dialog then runs without a parent.
    CImportPatternConfirmDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, title, message);
    ImportConfirmAnswer answer;
    // Any result but wxID_OK counts as a no. IsRemember has to come after this call, since the
    // member changes only when a button is handled.
    answer.yes = dialog.ShowModal() == wxID_OK;
    answer.remember = dialog.IsRemember();
    return answer;
}
