/*
 * Shows the values of all edited teachers merged in one set of controls and writes changes back
 * into the work cells. OnInitDialog binds the lists and adds each teacher's values; after that
 * every control event ends in ReadControls, which passes over all work cells and sets what was
 * changed. Choosing a grade first takes over its colour, and CheckBeforeApply reads the controls
 * once more before its question.
 */
#include "CellPropTeacherDlg.h"

#include "CellMaster.h"
#include "HeaderListComboBox.h"
#include "MultiValueEdit.h"
#include "TavorinDoc.h"

namespace {

constexpr const char* kSection = "IDD_CELL_TEACHER_PROP_DLG";
// The position here is the index in m_subjects and thus the order in which a teacher's subjects
// are shown and stored.
constexpr const char* kSubjectNames[] = {"IDC_COMBO_SUBJECT", "IDC_COMBO_SUBJECT2", "IDC_COMBO_SUBJECT3",
                                         "IDC_COMBO_SUBJECT4"};

} // namespace

CCellPropTeacherDlg::CCellPropTeacherDlg(const HeaderCellListPtr& teachers) : CCellPropDlgBase(teachers, kSection)
{
    m_name = XRCCTRL(*this, "IDC_EDIT_NAME", CSEditStr);
    m_fullName = XRCCTRL(*this, "IDC_EDIT_FULL_NAME", CSEditStr);
    m_grade = XRCCTRL(*this, "IDC_COMBO_YEAR_TYPE", CHeaderListComboBox);
    m_homeRoom = XRCCTRL(*this, "IDC_COMBO_HOME_ROOM", CHeaderListComboBox);
    auto changed = [this](wxCommandEvent&) { ReadControls(); };
    for (size_t k = 0; k < m_subjects.size(); ++k) {
        m_subjects[k] = XRCCTRL(*this, kSubjectNames[k], CHeaderListComboBox);
        Bind(wxEVT_COMBOBOX, changed, XRCID(kSubjectNames[k]));
    }
    // The grade has its own handler because its colour must be taken over as well.
    Bind(wxEVT_COMBOBOX, &CCellPropTeacherDlg::OnGradeChosen, this, XRCID("IDC_COMBO_YEAR_TYPE"));
    Bind(wxEVT_COMBOBOX, changed, XRCID("IDC_COMBO_HOME_ROOM"));
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_NAME"));
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_FULL_NAME"));
}

bool CCellPropTeacherDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == CellKind::Teacher;
}

bool CCellPropTeacherDlg::OnInitDialog()
{
    CCellPropDlgBase::OnInitDialog();
    // Set again after the base class has run: an event sent while filling would otherwise make
    // ReadControls write half-filled controls into the cells.
    m_initializing = true;
    CTavorinDoc* doc = GetActiveDoc();
    BindListCombo(m_grade, doc ? doc->GetYearTypeListPtr() : nullptr);
    BindListCombo(m_homeRoom, doc ? doc->GetRoomList() : nullptr);
    for (CHeaderListComboBox* combo : m_subjects)
        BindListCombo(combo, doc ? doc->GetSubjectList() : nullptr);
    m_name->Reset();
    m_fullName->Reset();
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        const auto& teacher = static_cast<const CellTeacher2&>(*m_workCells[i]);
        const bool last = i + 1 == m_workCells.size();
        m_grade->AddValue(last, teacher.GetYearTypeRef().Lock().get());
        m_homeRoom->AddValue(last, teacher.GetHomeRoom().get());
        // Subjects after the fourth are not shown; a teacher with fewer adds nothing to the rest.
        const CellVector subjects = teacher.GetSubjects();
        for (size_t k = 0; k < m_subjects.size() && k < subjects.size(); ++k)
            m_subjects[k]->AddValue(last, subjects[k].get());
        m_name->AddValue(last, teacher.GetName());
        // The full name box shows what the cell calls its short name; ReadControls passes it back
        // as the second argument of SetName, so both sides must stay paired.
        m_fullName->AddValue(last, teacher.GetShortName());
    }
    SetColorCtrls(XRCID("IDC_EDIT_NAME"), 0, nullptr);
    AddWatchedCtrl(m_fullName);
    m_initializing = false;
    AddToolTip(kSection, XRCID("IDC_EDIT_FULL_NAME"), "IDC_EDIT_FULL_NAME");
    for (const char* combo : kSubjectNames)
        AddToolTip(kSection, XRCID(combo), combo);
    UpdateControls();
    return true;
}

void CCellPropTeacherDlg::ReadControls()
{
    if (m_initializing)
        return;
    TransferDataFromWindow();
    const bool gradeChanged = m_grade->IsChanged();
    const bool homeChanged = m_homeRoom->IsChanged();
    // One changed combo is enough to take over all four, with null for a combo without a
    // selection.
    bool subjectsChanged = false;
    CellVector choices;
    for (CHeaderListComboBox* combo : m_subjects) {
        subjectsChanged = subjectsChanged || combo->IsChanged();
        choices.push_back(combo->GetSelectedCell());
    }
    // Null can mean unchanged or nothing selected, so the flags, not these pointers, decide below
    // whether to write.
    const CellPtr grade = gradeChanged ? m_grade->GetSelectedCell() : nullptr;
    const CellPtr homeRoom = homeChanged ? m_homeRoom->GetSelectedCell() : nullptr;
    const std::string name = m_name->GetValue().utf8_string();
    const std::string fullName = m_fullName->GetValue().utf8_string();
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        auto& teacher = static_cast<CellTeacher2&>(RestartWorkCell(i));
        // SetName takes both names, so a change of one writes the other along with it.
        if (m_name->IsChangedFrom(teacher.GetName()) || m_fullName->IsChangedFrom(teacher.GetShortName()))
            teacher.SetName(name, fullName);
        if (gradeChanged) {
            // Kind and name are compared first, so a teacher who already has the chosen grade
            // keeps the existing reference.
            const CellHeaderWRef chosen = grade ? CellHeaderWRef(grade) : CellHeaderWRef(std::string());
            if (chosen.GetKind() != teacher.GetYearTypeRef().GetKind() ||
                chosen.GetName() != teacher.GetYearTypeRef().GetName())
                teacher.GetYearTypeRef() = chosen;
        }
        if (homeChanged)
            teacher.SetHomeRoom(homeRoom);
        // The list is rebuilt without gaps: choices A, none, B, none are added as A, B. Subjects
        // beyond the fourth are not among the choices and go with the clearing.
        if (subjectsChanged && teacher.GetSubjects() != choices) {
            teacher.ClearSubjects();
            for (const CellPtr& subject : choices)
                if (subject)
                    teacher.AddSubject(subject);
        }
    }
    UpdateControls();
}

void CCellPropTeacherDlg::OnGradeChosen(wxCommandEvent&)
{
    // Tested here too, because the colour is taken over before ReadControls makes its own test.
    if (m_initializing)
        return;
    TakeGradeColor(m_grade->GetSelectedCell());
    ReadControls();
}

bool CCellPropTeacherDlg::CheckBeforeApply()
{
    ReadControls();
    return ConfirmGradeless(m_grade->GetSelection());
}

// Names can be edited for a single teacher only, who must then have one. With several teachers an
// empty name box just means differing names and does not block applying.
bool CCellPropTeacherDlg::CanApply()
{
    EnableItem(XRCID("IDC_EDIT_NAME"), IsOneTarget());
    EnableItem(XRCID("IDC_EDIT_FULL_NAME"), IsOneTarget());
    return !IsOneTarget() || !m_name->GetValue().empty();
}
