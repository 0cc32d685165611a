/*
 * Edits the week-number deletion and the week letter of several days at once. The caller passes
 * the days' present values and loads the settings before the dialog opens; OnInitDialog then
 * merges them into controls that can stand for differing values. UpdateControls keeps the choices
 * that make no sense disabled, and OnOK copies the answers, with a mark for what was changed, into
 * members for the caller. The per-week choice is different: it goes to the shared settings the
 * moment it is clicked.
 */
#include "CellFldWeekNoABDlg.h"

#include "IniFile.h"
#include "MessageBox.h"
#include "MultiValueControls.h"
#include "PopupPlacement.h"
#include "SettingInfo.h"

#include <wx/app.h>
#include <wx/checkbox.h>

namespace {
constexpr const char* kSection = "Setting";
constexpr const char* kUpdateKey = "m_bUpdateWeekAB";
constexpr const char* kTipSection = "IDD_CELL_FLD_WEEK_NO_AB_DLG";
} // namespace

CCellFldWeekNoABDlg::CCellFldWeekNoABDlg(int weekKinds)
    : CDialogBase("IDD_CELL_FLD_WEEK_NO_AB_DLG", nullptr), m_weekKinds(weekKinds)
{
    m_allowEscape = true;
    m_allowEnter = true;
    m_deleteCheck = XRCCTRL(*this, "IDC_CHECK_DEL_WEEK_NO", CSCheckBtn);
    m_letterCombo = XRCCTRL(*this, "IDC_COMBO_WEEK_AB", CSCombBox);
    m_perWeekCheck = XRCCTRL(*this, "IDC_CHECK_SEL_WEEK", wxCheckBox);
    m_updateCheck = XRCCTRL(*this, "IDC_CHECK_UPDATE_WEEKAB", wxCheckBox);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); }, m_deleteCheck->GetId());
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateControls(); }, m_letterCombo->GetId());
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); }, m_updateCheck->GetId());
    Bind(wxEVT_CHECKBOX, &CCellFldWeekNoABDlg::OnPerWeek, this, m_perWeekCheck->GetId());
    Bind(wxEVT_BUTTON, &CCellFldWeekNoABDlg::OnOK, this, wxID_OK);
}

// Must be called before the dialog is shown, since OnInitDialog reads both lists. Each holds one
// entry per day; a letter is -1 for none, 0 for A週, 1 for B週 and 2 for C週.
void CCellFldWeekNoABDlg::SetDays(std::vector<bool> deleteFlags, std::vector<int> letters)
{
    m_deleteFlags = std::move(deleteFlags);
    m_letters = std::move(letters);
}

void CCellFldWeekNoABDlg::LoadSetting(IniFile& file)
{
    m_updateFollowing = file.GetBool(kSection, kUpdateKey, false);
    m_perWeek = SettingInfo::Instance().GetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK);
    // Kept as the starting point: OnPerWeek and OnOK compare against it to see whether the mode
    // was switched while the dialog was open.
    m_perWeekAtOpen = m_perWeek;
}

void CCellFldWeekNoABDlg::SaveSetting(IniFile& file)
{
    // Taken from the check box itself, so it also holds when the dialog closed without passing
    // through OnOK. The per-week choice needs no saving here because OnPerWeek has already stored
    // it.
    file.SetString(kSection, kUpdateKey, m_updateCheck->GetValue() ? "True" : "False");
}

bool CCellFldWeekNoABDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    m_updateCheck->SetValue(m_updateFollowing);
    m_perWeekCheck->SetValue(m_perWeek);
    m_deleteCheck->Reset();
    // The first argument marks the last value of the series: three days pass false, false, true.
    // With no days nothing is added.
    for (size_t i = 0; i < m_deleteFlags.size(); ++i)
        m_deleteCheck->AddValue(i + 1 == m_deleteFlags.size(), m_deleteFlags[i]);
    m_letterCombo->Clear();
    m_letterCombo->Reset();
    // With a single kind of week there are no letters to choose, so the list stays empty and
    // UpdateControls disables it.
    if (m_weekKinds != 1) {
        m_letterCombo->AppendItem(wxString::FromUTF8("なし"), -1);
        m_letterCombo->AppendItem(wxString::FromUTF8("A週"), 0);
        m_letterCombo->AppendItem(wxString::FromUTF8("B週"), 1);
        // Two kinds of week end at B週, three or more add C週. The number beside each entry is the
        // letter's value, one less than its place in the list.
        if (m_weekKinds >= 3)
            m_letterCombo->AppendItem(wxString::FromUTF8("C週"), 2);
        for (size_t i = 0; i < m_letters.size(); ++i)
            m_letterCombo->AddValue(i + 1 == m_letters.size(), m_letters[i]);
    }
    MovePopupToCursor(*this);
    AddToolTip(kTipSection, m_perWeekCheck->GetId(), "IDC_CHECK_SEL_WEEK");
    AddToolTip(kTipSection, m_updateCheck->GetId(), "IDC_CHECK_UPDATE_WEEKAB");
    UpdateControls();
    return true;
}

void CCellFldWeekNoABDlg::UpdateControls()
{
    const bool weekKinds = m_weekKinds != 1;
    m_letterCombo->Enable(weekKinds);
    m_perWeekCheck->Enable(weekKinds);
    // Place 0 is "なし" and -1 is no selection, so only a real letter, from place 1 on, allows the
    // update, and only in per-week mode.
    m_updateCheck->Enable(weekKinds && m_letterCombo->GetSelection() > 0 && m_perWeek);
}

void CCellFldWeekNoABDlg::OnPerWeek(wxCommandEvent&)
{
    m_perWeek = m_perWeekCheck->GetValue();
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_SEL_WEEK_AB_WEEK, m_perWeek);
    // Only leaving the per-week mode the dialog opened with ends it. Switching the mode on, or on
    // and off again after opening without it, just refreshes the controls.
    if (m_perWeekAtOpen && !m_perWeek) {
        // The selection was made per week: a per-day letter needs the days chosen again.
        ShowMessageBox(wxString::FromUTF8("現在週単位で選択している状態です。\n"
                                          "変更したい日付のみ選択し直してから再設定してください。"),
                       wxTheApp->GetAppDisplayName(), wxOK, this);
        // Closes with the OK code but past OnOK, so the result members are not taken from the
        // controls.
        EndModal(wxID_OK);
        return;
    }
    UpdateControls();
}

void CCellFldWeekNoABDlg::OnOK(wxCommandEvent&)
{
    m_weekNoChanged = m_deleteCheck->IsChanged();
    // A switch of mode counts as a changed letter even if the list was not touched, because the
    // same letter then applies to other days.
    m_letterChanged = m_letterCombo->IsChanged() || m_perWeek != m_perWeekAtOpen;
    // Only a clear box gives false; the undetermined state counts as true, so read this together
    // with m_weekNoChanged.
    m_deleteWeekNo = m_deleteCheck->Get3StateValue() != wxCHK_UNCHECKED;
    const int selected = m_letterCombo->GetSelection();
    // The list is asked for its data only with a valid place; no selection gives 0.
    m_letter = selected >= 0 ? m_letterCombo->GetItemData(selected) : 0;
    m_updateFollowing = m_updateCheck->GetValue();
    EndModal(wxID_OK);
}
