#pragma once

#include "DialogBase.h"

// File > 学校名の設定...: the one place the user enters the school's name. OK stores it in the
// per-user settings and writes the file at once.
class CSchoolNameDlg : public CDialogBase {
public:
    explicit CSchoolNameDlg(wxWindow* parent);

protected:
    bool OnInitDialog() override;

private:
    void OnOK(wxCommandEvent& event);
};
