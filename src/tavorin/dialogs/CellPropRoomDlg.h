#pragma once

#include "CellPropDlgBase.h"

class CHeaderListCheckListBox;
class CHeaderListComboBox;
class CSCheckBtn;
class CSEditStr;

// Classes (kind 2): the name, the grade, whether their periods are checked for being filled, whether
// the summaries always list them, and, while one class is edited, the member classes that make it a
// compound class. In add mode the chosen grade lends the new class its colour until one is chosen.
class CCellPropRoomDlg : public CCellPropDlgBase {
public:
    explicit CCellPropRoomDlg(const HeaderCellListPtr& rooms);

    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool CanApply() override;

    CSEditStr* NameEdit() const { return m_name; }
    CHeaderListComboBox* GradeCombo() const { return m_grade; }
    CSCheckBtn* FilledCheck() const { return m_filled; }
    CSCheckBtn* AlwaysShownCheck() const { return m_alwaysShown; }
    CHeaderListCheckListBox* MemberList() const { return m_members; }

protected:
    bool OnInitDialog() override;

private:
    void ReadControls();
    void OnGradeChosen(wxCommandEvent& event);
    void OnMembersChanged(wxCommandEvent& event);

    CSEditStr* m_name = nullptr;
    CHeaderListComboBox* m_grade = nullptr;
    CSCheckBtn* m_filled = nullptr;
    CSCheckBtn* m_alwaysShown = nullptr;
    CHeaderListCheckListBox* m_members = nullptr;
};
