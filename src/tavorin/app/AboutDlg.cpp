/*
 * Fills the About box from the version data handed in and the stored notice memory, and on OK
 * forgets that memory if the user ticked the next-start box.
 */
#include "AboutDlg.h"

#include "AppIcons.h"
#include "AppVersion.h"
#include "ChkVersionDlg.h"

#include <wx/checkbox.h>
#include <wx/statbmp.h>

CAboutDlg::CAboutDlg(wxWindow* parent, const std::optional<std::string>& latest, const std::string& downloadUrl)
    : CDialogBase("IDD_ABOUTBOX", parent), m_latest(latest)
{
    m_allowEscape = true;
    SetUpDownloadLink(this, downloadUrl);
    Bind(wxEVT_CHECKBOX, &CAboutDlg::OnNextStartClicked, this, XRCID("IDC_CHECK_NEXT_START"));
    Bind(wxEVT_BUTTON, &CAboutDlg::OnOK, this, wxID_OK);
}

bool CAboutDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    if (auto* icon = XRCCTRL(*this, "IDC_STATIC_ICON", wxStaticBitmap))
        icon->SetBitmap(MakeAppBitmap(48));
    SetItemText(XRCID("IDC_STATIC_VERSION"), "Version " + GetAppVersionText() + AboutVersionSuffix(m_latest));
    const NoticeMemory memory = NoticeMemory::Read();
    SetItemText(XRCID("IDC_STATIC_CHECK_TIMING"), memory.NextCheckText());
    // Already shown at the next start: nothing to ask for.
    const bool atNextStart = memory.SkipMonth() <= 0;
    auto* nextStart = XRCCTRL(*this, "IDC_CHECK_NEXT_START", wxCheckBox);
    nextStart->SetValue(atNextStart);
    // With a skip month of 0 or less the box is ticked and greyed, so no click can reach the
    // handler.
    nextStart->Enable(!atNextStart);
    FitInsideFrame();
    return true;
}

void CAboutDlg::OnNextStartClicked(wxCommandEvent&)
{
    m_nextStartChanged = true;
}

void CAboutDlg::OnOK(wxCommandEvent&)
{
    // Both tests are needed: the tick set at the start raises no flag, and a box ticked and then
    // cleared reads false here.
    if (m_nextStartChanged && XRCCTRL(*this, "IDC_CHECK_NEXT_START", wxCheckBox)->GetValue())
        NoticeMemory::Forget();
    EndModal(wxID_OK);
}
