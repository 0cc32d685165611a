/*
 * Loads the selected classes into the controls of one dialog and carries changes made there into
 * the working cells. OnInitDialog feeds every working cell to the controls while m_initializing
 * holds the handlers back. After that each edit ends in ReadControls, which walks all the working
 * cells and then calls UpdateControls; the handlers for the grade and the members first adjust
 * other state and then take the same path. CheckBeforeApply reads the controls once more, so its
 * question about the grade rests on current values.
 */
#include "CellPropRoomDlg.h"

#include "CellMaster.h"
#include "HeaderListCheckListBox.h"
#include "HeaderListComboBox.h"
#include "MultiValueEdit.h"
#include "TavorinDoc.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "IDD_CELL_ROOM_PROP_DLG";

} // namespace

CCellPropRoomDlg::CCellPropRoomDlg(const HeaderCellListPtr& rooms) : CCellPropDlgBase(rooms, kSection)
{
    m_name = XRCCTRL(*this, "IDC_EDIT_NAME", CSEditStr);
    m_grade = XRCCTRL(*this, "IDC_COMBO_YEAR_TYPE", CHeaderListComboBox);
    m_filled = XRCCTRL(*this, "IDC_CHECK_VALID", CSCheckBtn);
    m_alwaysShown = XRCCTRL(*this, "IDC_CHECK_SUM", CSCheckBtn);
    m_members = XRCCTRL(*this, "IDC_LIST1", CHeaderListCheckListBox);
    auto changed = [this](wxCommandEvent&) { ReadControls(); };
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_NAME"));
    Bind(wxEVT_CHECKBOX, changed, XRCID("IDC_CHECK_VALID"));
    Bind(wxEVT_CHECKBOX, changed, XRCID("IDC_CHECK_SUM"));
    Bind(wxEVT_COMBOBOX, &CCellPropRoomDlg::OnGradeChosen, this, XRCID("IDC_COMBO_YEAR_TYPE"));
    Bind(wxEVT_CHECKLISTBOX, &CCellPropRoomDlg::OnMembersChanged, this, XRCID("IDC_LIST1"));
    // The member list reports a toggled check and a moved selection as separate events; both lead
    // to the same handler, which rereads all the checks and so doesn't care which one came.
    Bind(wxEVT_LISTBOX, &CCellPropRoomDlg::OnMembersChanged, this, XRCID("IDC_LIST1"));
}

bool CCellPropRoomDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == CellKind::Room;
}

bool CCellPropRoomDlg::OnInitDialog()
{
    CCellPropDlgBase::OnInitDialog();
    m_initializing = true;
    CTavorinDoc* doc = GetActiveDoc();
    BindListCombo(m_grade, doc ? doc->GetYearTypeListPtr() : nullptr);
    // The class whose members the list shows is never its own member (a file cannot hold that).
    const HeaderCellListPtr rooms = doc ? doc->GetRoomList() : nullptr;
    // Add mode, an empty selection and an index outside the class list all give nullptr below, so
    // no class is left out of the member list then.
    const bool edits = rooms && !m_addMode && !m_itemIndexes.empty() && m_itemIndexes[0] >= 0 &&
                       static_cast<unsigned>(m_itemIndexes[0]) < rooms->GetCount();
    BindCheckList(m_members, rooms, edits ? rooms->GetCells()[static_cast<size_t>(m_itemIndexes[0])] : nullptr);
    for (CSCtrlMultiDataBase* control : std::initializer_list<CSCtrlMultiDataBase*>{m_name, m_filled, m_alwaysShown})
        control->Reset();
    HeaderCellListBase* grades = doc ? doc->GetYearTypeList() : nullptr;
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        const auto& room = static_cast<const CellRoom2&>(*m_workCells[i]);
        // The controls get one value per class and are told which is the last: with three classes,
        // last is true only at i = 2.
        const bool last = i + 1 == m_workCells.size();
        // A class refers to its grade by name, so the cell is looked up in the document's grade
        // list; without such a list the combo is given nullptr.
        const CellPtr grade = grades ? grades->GetCellByName(room.GetYearTypeRef().GetName()) : nullptr;
        m_grade->AddValue(last, grade.get());
        m_name->AddValue(last, room.GetName());
        m_filled->AddValue(last, room.m_lessonCheck);
        m_alwaysShown->AddValue(last, room.m_alwaysInSums);
        // The checks show the members of the first class only. That is enough, because
        // ReadControls writes members back only while there is one target.
        if (i == 0) {
            const CellVector members = room.GetMemberCells();
            for (unsigned entry = 0; entry < m_members->GetCount(); ++entry) {
                const CellPtr cell = m_members->GetCell(static_cast<int>(entry));
                const bool member = cell && std::find(members.begin(), members.end(), cell) != members.end();
                m_members->Check(entry, member);
            }
        }
    }
    SetColorCtrls(XRCID("IDC_EDIT_NAME"), 0, nullptr);
    m_initializing = false;
    AddToolTip(kSection, XRCID("IDC_CHECK_VALID"), "IDC_CHECK_VALID");
    AddToolTip(kSection, XRCID("IDC_CHECK_SUM"), "IDC_CHECK_SUM");
    AddToolTip(kSection, XRCID("IDC_LIST1"), "IDC_LIST1");
    UpdateControls();
    return true;
}

void CCellPropRoomDlg::ReadControls()
{
    // Values set while OnInitDialog is still filling the controls must not be written into the
    // cells from a half-loaded dialog.
    if (m_initializing)
        return;
    TransferDataFromWindow();
    // The change states and the chosen grade are the same for every class, so they are read once
    // before the loop.
    const bool gradeChanged = m_grade->IsChanged();
    const CellPtr grade = gradeChanged ? m_grade->GetSelectedCell() : nullptr;
    const bool filledChanged = m_filled->IsChanged();
    const bool shownChanged = m_alwaysShown->IsChanged();
    const std::string name = m_name->GetValue().utf8_string();
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        auto& room = static_cast<CellRoom2&>(RestartWorkCell(i));
        // The name is compared with each cell's own name, so a cell that already has it isn't set
        // again.
        if (m_name->IsChangedFrom(room.GetName()))
            room.SetName(name, name);
        if (IsOneTarget()) {
            const CellVector checked = m_members->GetCheckedCells();
            if (checked != room.GetMemberCells())
                room.SetMemberCells(checked);
        }
        if (gradeChanged) {
            // No chosen grade becomes a reference with an empty name. Kind and name are both
            // compared, so the reference is replaced if either differs.
            const CellHeaderWRef chosen = grade ? CellHeaderWRef(grade) : CellHeaderWRef(std::string());
            if (chosen.GetKind() != room.GetYearTypeRef().GetKind() || chosen.GetName() != room.GetYearTypeRef().GetName())
                room.GetYearTypeRef() = chosen;
        }
        // An untouched box leaves each class its own value, which keeps differing settings in a
        // mixed selection. For a changed box every state but unchecked counts as on.
        if (filledChanged)
            room.m_lessonCheck = m_filled->Get3StateValue() != wxCHK_UNCHECKED;
        if (shownChanged)
            room.m_alwaysInSums = m_alwaysShown->Get3StateValue() != wxCHK_UNCHECKED;
    }
    UpdateControls();
}

void CCellPropRoomDlg::OnGradeChosen(wxCommandEvent&)
{
    if (m_initializing)
        return;
    // The colour is taken before ReadControls runs, so the cells are written with the new grade's
    // colour already handed over.
    TakeGradeColor(m_grade->GetSelectedCell());
    ReadControls();
}

void CCellPropRoomDlg::OnMembersChanged(wxCommandEvent&)
{
    if (m_initializing)
        return;
    // One checked member is enough to clear both boxes. With none checked they stay as they are,
    // so removing the last member doesn't turn them on again.
    for (unsigned entry = 0; entry < m_members->GetCount(); ++entry) {
        if (m_members->IsChecked(entry)) {
            // A compound class's own periods are its members': neither check applies to it.
            m_filled->Set3StateValue(wxCHK_UNCHECKED);
            m_alwaysShown->Set3StateValue(wxCHK_UNCHECKED);
            break;
        }
    }
    ReadControls();
}

bool CCellPropRoomDlg::CheckBeforeApply()
{
    ReadControls();
    return ConfirmGradeless(m_grade->GetSelection());
}

bool CCellPropRoomDlg::CanApply()
{
    // Besides answering, this sets which controls are enabled: a name and a member list belong to
    // one class and can't be shared by several.
    EnableItem(XRCID("IDC_EDIT_NAME"), IsOneTarget());
    EnableItem(XRCID("IDC_LIST1"), IsOneTarget());
    // An empty name blocks applying only for a single target; with several classes the name isn't
    // edited and may read empty.
    return !IsOneTarget() || !m_name->GetValue().empty();
}
