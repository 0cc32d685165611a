#pragma once

#include "DialogBase.h"

#include <string>

class PasswordCheck;
class wxTextCtrl;

// Asks for the password of a protected document, showing its hint on request. Each entry goes
// through the check; the dialog ends with OK only after an entry that matched, and as cancelled on
// Cancel or at the fourth OK after three wrong entries. The check's last result is what the caller
// reads afterwards: a cancelled showing leaves it unmatched.
class CPasswordDlg : public CDialogBase {
public:
    static constexpr int kTries = 3;

    CPasswordDlg(wxWindow* parent, const std::string& hint, PasswordCheck& check);
    ~CPasswordDlg() override;

    std::string GetIniFileName() override { return "CPasswordDlg.ini"; }
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void OnDialogClosing() override;

private:
    wxTextCtrl* PasswordEdit() const;
    void OnPasswordChanged(wxCommandEvent& event);
    void OnHint(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    std::string m_hint;
    PasswordCheck& m_check;
    std::string m_password; // the entry being checked; wiped once checked
    int m_wrongEntries = 0;
};
