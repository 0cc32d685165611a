#include "SchoolNameDlg.h"

#include "DocShell.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "TextUtils.h"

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
    edit->SetMaxLength(kMaxLength);
    edit->ChangeValue(wxString::FromUTF8(ReadSchoolName()));
    edit->SelectAll();
    edit->SetFocus();
    return true;
}

void CSchoolNameDlg::OnOK(wxCommandEvent&)
{
    WriteSchoolName(TrimBlanks(XRCCTRL(*this, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl)->GetValue().utf8_string()));
    if (IniFile* ini = DocUserSettings())
        ini->Save();
    EndModal(wxID_OK);
}
