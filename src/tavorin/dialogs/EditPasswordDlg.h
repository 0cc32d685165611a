#pragma once

#include "DialogBase.h"

#include <string>

class wxCheckBox;
class wxTextCtrl;

// Asks for a new password, typed twice, and an optional hint; or, with "パスワード無しにする。", for
// none. After OK the caller reads the password (empty: none) and the hint; both are wiped with the
// dialog.
class CEditPasswordDlg : public CDialogBase {
public:
    explicit CEditPasswordDlg(wxWindow* parent);
    ~CEditPasswordDlg() override;

    std::string GetIniFileName() override { return "CEditPasswordDlg.ini"; }
    void UpdateControls() override;

    const std::string& GetPassword() const { return m_password; }
    const std::string& GetHint() const { return m_hint; }
    bool IsNoPassword() const { return m_noPassword; }

protected:
    bool OnInitDialog() override;
    void OnDialogClosing() override;

private:
    wxTextCtrl* Edit(const char* name) const;
    wxCheckBox* NoPasswordCheck() const;
    void OnTextChanged(wxCommandEvent& event);
    void OnNoPassword(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    std::string m_password;
    std::string m_hint;
    bool m_noPassword = false;
};
