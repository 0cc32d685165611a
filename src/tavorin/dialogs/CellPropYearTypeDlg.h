#pragma once

#include "CellPropDlgBase.h"

class CSEditStr;

// Grades (kind 12): the name, while one grade is edited, and the colour.
class CCellPropYearTypeDlg : public CCellPropDlgBase {
public:
    explicit CCellPropYearTypeDlg(const HeaderCellListPtr& grades);

    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool CanApply() override;

    CSEditStr* NameEdit() const { return m_name; }

protected:
    bool OnInitDialog() override;

private:
    void OnChanged(wxCommandEvent& event);
    void ReadControls();

    CSEditStr* m_name = nullptr;
};
