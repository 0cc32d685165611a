#pragma once

#include "CellPropDlgBase.h"

#include <array>

class CHeaderListComboBox;
class CSCheckBtn;
class CSEditStr;

// Hour types (kind 5): names, colour, the subject counted as the same in the filled-period check
// (held by name) and the four counting flags. An hour type whose name gives a weekday and period can
// only change its colour.
class CCellPropHourTypeDlg : public CCellPropDlgBase {
public:
    explicit CCellPropHourTypeDlg(const HeaderCellListPtr& hourTypes);

    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool CanApply() override;

    CSEditStr* NameEdit() const { return m_name; }
    CSEditStr* ShortNameEdit() const { return m_shortName; }
    CHeaderListComboBox* SameSubjectCombo() const { return m_sameSubject; }
    // 1024, 1025, 1027, 1026: always shown, teacher-shown, not working hours, free hours.
    CSCheckBtn* FlagCheck(int index) const { return m_flags[static_cast<size_t>(index)]; }

protected:
    bool OnInitDialog() override;

private:
    void ReadControls();

    CSEditStr* m_name = nullptr;
    CSEditStr* m_shortName = nullptr;
    CHeaderListComboBox* m_sameSubject = nullptr;
    std::array<CSCheckBtn*, 4> m_flags{};
};
