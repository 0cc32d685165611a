#pragma once

#include "DialogBase.h"

#include <optional>
#include <string>

// The About box: the version with how it compares with the latest one, the download link, and
// when the newer-version notice will next come up, with the choice to have it at the next start.
class CAboutDlg : public CDialogBase {
public:
    CAboutDlg(wxWindow* parent, const std::optional<std::string>& latest, const std::string& downloadUrl);

protected:
    bool OnInitDialog() override;

private:
    void OnNextStartClicked(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    std::optional<std::string> m_latest;
    bool m_nextStartChanged = false;
};
