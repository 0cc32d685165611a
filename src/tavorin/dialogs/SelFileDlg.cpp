/*
 * Asks how to start through a modal dialog in which each choice button ends it with a number. The
 * constructor binds the buttons to Choose, which stores the number in m_choice and closes with
 * wxID_OK; ChooseStartWithDialog hands that number on, or nothing for another ending. The captions
 * of the recent files are fitted to their buttons, so they are set at the start and again when the
 * controls have moved.
 */
#include "SelFileDlg.h"

#include "CompactPathForWnd.h"

#include <wx/button.h>

namespace {
const char* const kRecentNames[CSelFileDlg::kRecentCount] = {"IDC_BUTTON_RECENT_FILE1", "IDC_BUTTON_RECENT_FILE2",
                                                             "IDC_BUTTON_RECENT_FILE3", "IDC_BUTTON_RECENT_FILE4"};
} // namespace

CSelFileDlg::CSelFileDlg(wxWindow* parent, std::vector<std::string> recentPaths, bool offerOldImport)
    : CResizeDialog("IDD_SEL_FILE_DLG", parent), m_recentPaths(std::move(recentPaths)),
      m_offerOldImport(offerOldImport)
{
    m_allowEscape = true;
    m_allowEnter = true;
    // The recent buttons answer from one: button 0 gives 1 and button 3 gives 4, which keeps them
    // clear of kNewYear (0) and kChooseFile (5).
    for (int i = 0; i < kRecentCount; ++i)
        Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { Choose(i + 1); }, XRCID(kRecentNames[i]));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(kNewYear); }, XRCID("IDC_BUTTON_NEW_YEAR"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(kNewYearOldImport); }, XRCID("IDC_BUTTON_NEW_YEAR_OLD_XLS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(kChooseFile); }, XRCID("IDC_BUTTON_SELECT_FILE"));
}

wxButton* CSelFileDlg::RecentButton(int index) const
{
    return XRCCTRL(*this, kRecentNames[index], wxButton);
}

void CSelFileDlg::GetLayout(std::vector<CtrlLayout>& layouts)
{
    for (const char* name : kRecentNames) {
        CtrlLayout layout;
        layout.id = XRCID(name);
        layout.followRight = true;
        layouts.push_back(layout);
    }
    for (const int id : {static_cast<int>(XRCID("IDC_BUTTON_SELECT_FILE")), static_cast<int>(wxID_CANCEL)}) {
        CtrlLayout layout;
        layout.id = id;
        layout.followLeft = layout.followRight = true;
        layouts.push_back(layout);
    }
}

void CSelFileDlg::GetMinMaxSize(wxSize& minSize, wxSize&)
{
    minSize = wxSize(300, 250);
}

bool CSelFileDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    FindWindow(XRCID("IDC_BUTTON_NEW_YEAR_OLD_XLS"))->Show(m_offerOldImport);
    RecentButton(0)->SetDefault();
    UpdateRecentButtons();
    return true;
}

void CSelFileDlg::OnControlsMoved()
{
    // The captions are made again from the full paths in m_recentPaths, because a shortened
    // caption could not grow back when the button gets wider.
    UpdateRecentButtons();
}

void CSelFileDlg::UpdateRecentButtons()
{
    for (int i = 0; i < kRecentCount; ++i) {
        wxButton* button = RecentButton(i);
        // With two recent files, buttons 0 and 1 are shown and buttons 2 and 3 get an empty path,
        // which hides and disables them.
        const std::string path = static_cast<size_t>(i) < m_recentPaths.size() ? m_recentPaths[i] : std::string();
        // A button keeps its template caption while it has no file: it stays hidden then.
        if (!path.empty())
            button->SetLabelText(wxString::FromUTF8(CompactPathForWnd(path, button)));
        button->Enable(!path.empty());
        button->Show(!path.empty());
    }
}

void CSelFileDlg::Choose(int choice)
{
    m_choice = choice;
    EndModal(wxID_OK);
}

std::optional<int> ChooseStartWithDialog(wxWindow* parent, const std::vector<std::string>& recentPaths,
                                         bool offerOldImport)
{
    CSelFileDlg dialog(parent, recentPaths, offerOldImport);
    // The result must be tested before m_choice is read: the preset 0 equals kNewYear, so a
    // cancelled dialog would otherwise pass for a new year.
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.m_choice;
}
