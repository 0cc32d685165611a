#pragma once

#include "DialogBase.h"

#include <string>

class wxHyperlinkEvent;

// The newer-version notice: both versions, the download link, and how long to keep quiet. Closing
// it any way keeps the choice; "アプリ終了" also asks the program to end.
class CChkVersionDlg : public CDialogBase {
public:
    // The choices in the order their index is stored.
    static constexpr int kChoiceCount = 5;
    static const char* const kChoiceTexts[kChoiceCount];

    CChkVersionDlg(wxWindow* parent, const std::string& latest, const std::string& downloadUrl);

    // Set before showing (the stored choice), read after closing.
    int m_choice = 0;
    bool m_quit = false;

protected:
    bool OnInitDialog() override;

private:
    void KeepChoice();
    void OnQuit(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);

    std::string m_latest;
};

// The link of the notice and the About box: opens the download page, or is disabled without one.
void SetUpDownloadLink(wxWindow* dialog, const std::string& downloadUrl);
