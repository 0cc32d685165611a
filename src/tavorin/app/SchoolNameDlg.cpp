/*
 * Dialog that loads the stored school name into one text field and stores the entered text on OK,
 * before it closes.
 */
#include "SchoolNameDlg.h"

#include "DocUserSettings.h"

#include <wx/textctrl.h>

CSchoolNameDlg::CSchoolNameDlg(wxWindow* parent) : CDialogBase("IDD_SCHOOL_NAME_DLG", parent)
{
    m_allowEscape = true;
    m_allowEnter = true;
    Bind(wxEVT_BUTTON, &CSchoolNameDlg::OnOK, this, wxID_OK);
}

bool CSchoolNameDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    auto* edit = XRCCTRL(*this, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl);
    // The limit is set before the text is filled in; ChangeValue then sets the name without
    // raising a text event.
    edit->SetMaxLength(kSchoolNameMaxLength);
    edit->ChangeValue(wxString::FromUTF8(ReadSchoolName()));
    edit->SelectAll();
    edit->SetFocus();
    return true;
}

void CSchoolNameDlg::OnOK(wxCommandEvent&)
{
    StoreEnteredSchoolName(XRCCTRL(*this, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl)->GetValue().utf8_string());
    EndModal(wxID_OK);
}
