#pragma once

#include "CellPropDlgBase.h"

#include <array>

class CHeaderListComboBox;
class CSEditStr;

// Teachers (kind 3): the name the grids show, the full name, the grade, the homeroom class and up to
// four subjects in charge. The subject combos are the one exception to leaving mixed values alone: a
// change of any of them gives every edited teacher the four subjects shown.
class CCellPropTeacherDlg : public CCellPropDlgBase {
public:
    explicit CCellPropTeacherDlg(const HeaderCellListPtr& teachers);

    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool CanApply() override;

    CSEditStr* NameEdit() const { return m_name; }
    CSEditStr* FullNameEdit() const { return m_fullName; }
    CHeaderListComboBox* GradeCombo() const { return m_grade; }
    CHeaderListComboBox* HomeRoomCombo() const { return m_homeRoom; }
    // The subject combos in their order: 1007 (top left), 1010 (bottom left), 1011, 1012.
    CHeaderListComboBox* SubjectCombo(int index) const { return m_subjects[static_cast<size_t>(index)]; }

protected:
    bool OnInitDialog() override;

private:
    void ReadControls();
    void OnGradeChosen(wxCommandEvent& event);

    CSEditStr* m_name = nullptr;
    CSEditStr* m_fullName = nullptr;
    CHeaderListComboBox* m_grade = nullptr;
    CHeaderListComboBox* m_homeRoom = nullptr;
    std::array<CHeaderListComboBox*, 4> m_subjects{};
};
