#pragma once

// "取り込み方の確認": two lessons compete for one slot while timetable patterns are written into the
// dated schedules. Yes or no, and "以後同じように処理する。", which counts for both answers; Esc and
// the close box answer no.

#include "DialogBase.h"
#include "DocDialogs.h"

#include <string>

class CImportPatternConfirmDlg : public CDialogBase {
public:
    CImportPatternConfirmDlg(wxWindow* parent, const std::string& title, const std::string& message);

    bool IsRemember() const { return m_remember; }

protected:
    bool OnInitDialog() override;

private:
    void TakeControlValues();
    void OnYes(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);

    std::string m_title;
    std::string m_message;
    bool m_remember = false;
};

// The dialog as the document's import-confirmation hook (DocDialogs::confirmImport), over the
// application's top window.
ImportConfirmAnswer ConfirmImportWithDialog(const std::string& title, const std::string& message);
