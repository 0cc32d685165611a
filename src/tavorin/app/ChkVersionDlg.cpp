#include "ChkVersionDlg.h"

#include "AppVersion.h"
#include "UpdateService.h"

#include <wx/choice.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

const char* const CChkVersionDlg::kChoiceTexts[kChoiceCount] = {
    "次回も表示", "1ヶ月非表示", "2ヶ月非表示", "3ヶ月非表示", "次のバージョンまで非表示",
};

void SetUpDownloadLink(wxWindow* dialog, const std::string& downloadUrl)
{
    auto* link = XRCCTRL(*dialog, "IDC_MFCLINK_DOWNLOAD", wxHyperlinkCtrl);
    if (!link)
        return;
    // The control would open its own address with no check; the page is opened here instead.
    link->SetURL(wxString());
    link->Enable(IsWebAddress(downloadUrl));
    // The toolkit's link shows its address as its tip, and an empty box over the dialog's words for
    // none: the tip names the page opened here, and there is none without one.
    link->SetToolTip(IsWebAddress(downloadUrl) ? wxString::FromUTF8(downloadUrl) : wxString());
    link->Bind(wxEVT_HYPERLINK, [downloadUrl](wxHyperlinkEvent&) {
        if (IsWebAddress(downloadUrl))
            wxLaunchDefaultBrowser(wxString::FromUTF8(downloadUrl));
    });
}

CChkVersionDlg::CChkVersionDlg(wxWindow* parent, const std::string& latest, const std::string& downloadUrl)
    : CDialogBase("IDD_CHK_VERSION_DLG", parent), m_latest(latest)
{
    m_allowEscape = true;
    SetUpDownloadLink(this, downloadUrl);
    Bind(wxEVT_BUTTON, &CChkVersionDlg::OnQuit, this, XRCID("IDC_BUTTON_EXIT_APP"));
    Bind(wxEVT_BUTTON, &CChkVersionDlg::OnStart, this, wxID_CANCEL);
}

bool CChkVersionDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    SetItemText(XRCID("IDC_STATIC_VERSION"), "Version " + GetAppVersionText());
    SetItemText(XRCID("IDC_STATIC_SERVER_VERSION"), "Version " + m_latest);
    auto* choice = XRCCTRL(*this, "IDC_COMBO_SKIP_MONTH", wxChoice);
    choice->Clear();
    for (const char* text : kChoiceTexts)
        choice->Append(wxString::FromUTF8(text));
    choice->SetSelection(std::clamp(m_choice, 0, kChoiceCount - 1));
    FitInsideFrame();
    return true;
}

void CChkVersionDlg::KeepChoice()
{
    const int selection = XRCCTRL(*this, "IDC_COMBO_SKIP_MONTH", wxChoice)->GetSelection();
    m_choice = selection == wxNOT_FOUND ? 0 : selection;
}

void CChkVersionDlg::OnQuit(wxCommandEvent&)
{
    KeepChoice();
    m_quit = true;
    EndModal(wxID_CANCEL);
}

void CChkVersionDlg::OnStart(wxCommandEvent&)
{
    KeepChoice();
    EndModal(wxID_CANCEL);
}
