#pragma once

// The week number and A/B week of the selected days of the year plan: delete the week numbers, set the
// week letter, and whether letters are set per whole week (a program-wide option, changed at once) and
// carried on to the following weeks (kept in the dialog's settings).

#include "DialogBase.h"

#include <vector>

class CSCheckBtn;
class CSCombBox;
class wxCheckBox;

class CCellFldWeekNoABDlg : public CDialogBase {
public:
    // weekKinds: the year's number of week patterns (1: no A/B weeks).
    explicit CCellFldWeekNoABDlg(int weekKinds);

    // One entry per selected day: whether its week number reads 0, and its letter (-1 none, 0 A, 1 B, 2 C).
    void SetDays(std::vector<bool> deleteFlags, std::vector<int> letters);

    // Results, set by OK; both change flags stay false when the per-week check closed the dialog.
    bool IsWeekNoChanged() const { return m_weekNoChanged; }
    bool IsLetterChanged() const { return m_letterChanged; }
    bool IsDeleteWeekNo() const { return m_deleteWeekNo; }
    int GetLetter() const { return m_letter; }
    bool IsUpdateFollowing() const { return m_updateFollowing; }

    std::string GetIniFileName() override { return "CellFldWeekNoABDlg.ini"; }
    void LoadSetting(IniFile& file) override;
    void SaveSetting(IniFile& file) override;
    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    // At the cursor.
    bool PlacesItself() const override { return true; }

private:
    void OnPerWeek(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    int m_weekKinds;
    std::vector<bool> m_deleteFlags;
    std::vector<int> m_letters;
    bool m_weekNoChanged = false;
    bool m_letterChanged = false;
    bool m_deleteWeekNo = false;
    int m_letter = -1;
    bool m_updateFollowing = false;
    bool m_perWeek = false;
    bool m_perWeekAtOpen = false;
    CSCheckBtn* m_deleteCheck = nullptr;
    CSCombBox* m_letterCombo = nullptr;
    wxCheckBox* m_perWeekCheck = nullptr;
    wxCheckBox* m_updateCheck = nullptr;
};
