/*
 * Edits the name and colour of grade cells through the work cells held by the base dialog.
 * Initialisation merges the work cells' names into one field; a later text change, or the check
 * before applying, goes through ReadControls, which writes the field back and refreshes the
 * controls.
 */
#include "CellPropYearTypeDlg.h"

#include "MultiValueEdit.h"

CCellPropYearTypeDlg::CCellPropYearTypeDlg(const HeaderCellListPtr& grades)
    : CCellPropDlgBase(grades, "IDD_CELL_YEAR_TYPE_PROP_DLG")
{
    m_name = XRCCTRL(*this, "IDC_EDIT_NAME", CSEditStr);
    Bind(wxEVT_TEXT, &CCellPropYearTypeDlg::OnChanged, this, XRCID("IDC_EDIT_NAME"));
}

bool CCellPropYearTypeDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == CellKind::YearType;
}

bool CCellPropYearTypeDlg::OnInitDialog()
{
    CCellPropDlgBase::OnInitDialog();
    // While this is set ReadControls returns at once, so a text event during filling cannot write
    // a half-loaded name into the work cells.
    m_initializing = true;
    m_name->Reset();
    for (size_t i = 0; i < m_workCells.size(); ++i)
        m_name->AddValue(i + 1 == m_workCells.size(), m_workCells[i]->GetName());
    SetColorCtrls(XRCID("IDC_EDIT_NAME"), 0, nullptr);
    m_initializing = false;
    UpdateControls();
    return true;
}

void CCellPropYearTypeDlg::OnChanged(wxCommandEvent&) { ReadControls(); }

void CCellPropYearTypeDlg::ReadControls()
{
    if (m_initializing)
        return;
    TransferDataFromWindow();
    const std::string name = m_name->GetValue().utf8_string();
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        CellBase2& work = RestartWorkCell(i);
        if (m_name->IsChangedFrom(work.GetName()))
            work.SetName(name, name);
    }
    UpdateControls();
}

bool CCellPropYearTypeDlg::CheckBeforeApply()
{
    ReadControls();
    return true;
}

bool CCellPropYearTypeDlg::CanApply()
{
    EnableItem(XRCID("IDC_EDIT_NAME"), IsOneTarget());
    // An empty name blocks applying only with one target; with several the field is disabled.
    return !IsOneTarget() || !m_name->GetValue().empty();
}
