/*
 * Edits one or more hour types through two name edits, a subject combo and four check boxes.
 * OnInitDialog feeds the values of all working copies into the controls; after that each change
 * event runs ReadControls, which rebuilds the copies, writes the changed controls into them and
 * has the controls updated. CheckBeforeApply reads the controls once more before the copies are
 * applied. CanApply locks everything but the colour as soon as a target has a weekday.
 */
#include "CellPropHourTypeDlg.h"

#include "CellPeriod.h"
#include "HeaderListComboBox.h"
#include "MultiValueEdit.h"
#include "TavorinDoc.h"

namespace {

constexpr const char* kSection = "IDD_CELL_HOUR_TYPE_PROP_DLG";
// The order must match the pointers in FlagOf and the two indexes below, since one index picks
// both the check box and the member.
constexpr const char* kFlagNames[] = {"IDC_CHECK_SUM", "IDC_CHECK_TEACHER_SUM", "IDC_CHECK_TEACHER_WORK_NO_COUNT",
                                      "IDC_CHECK_TEACHER_WORK_EMPTY"};
constexpr size_t kNoCount = 2;
constexpr size_t kFreeHours = 3;

// Points into the hour type passed in, so the pointer is good only while that copy lives. The
// index is not checked and must be below 4.
bool* FlagOf(CellHourType& hourType, size_t index)
{
    bool* flags[] = {&hourType.m_alwaysInSums, &hourType.m_alwaysInTeacherSums, &hourType.m_teacherSumsNoCount,
                     &hourType.m_teacherSumsFreeHours};
    return flags[index];
}

// Zero means no weekday, but also a null cell or one of another kind.
int WeekdayOf(const CellPtr& cell)
{
    const auto* hourType = dynamic_cast<const CellHourType*>(cell.get());
    return hourType ? hourType->GetWeekday() : 0;
}

} // namespace

CCellPropHourTypeDlg::CCellPropHourTypeDlg(const HeaderCellListPtr& hourTypes) : CCellPropDlgBase(hourTypes, kSection)
{
    m_name = XRCCTRL(*this, "IDC_EDIT_NAME", CSEditStr);
    m_shortName = XRCCTRL(*this, "IDC_EDIT_SIMPLE_NAME", CSEditStr);
    m_sameSubject = XRCCTRL(*this, "IDC_COMBO_SAME_SUBJECT", CHeaderListComboBox);
    // Command events travel up from the controls, so the dialog can catch them by id.
    auto changed = [this](wxCommandEvent&) { ReadControls(); };
    for (size_t i = 0; i < m_flags.size(); ++i) {
        m_flags[i] = XRCCTRL(*this, kFlagNames[i], CSCheckBtn);
        Bind(wxEVT_CHECKBOX, changed, XRCID(kFlagNames[i]));
    }
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_NAME"));
    Bind(wxEVT_TEXT, changed, XRCID("IDC_EDIT_SIMPLE_NAME"));
    Bind(wxEVT_COMBOBOX, changed, XRCID("IDC_COMBO_SAME_SUBJECT"));
}

bool CCellPropHourTypeDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == CellKind::HourType;
}

bool CCellPropHourTypeDlg::OnInitDialog()
{
    std::vector<CSCtrlMultiDataBase*> controls = {m_name, m_shortName};
    controls.insert(controls.end(), m_flags.begin(), m_flags.end());
    // Raises m_initializing; until it is lowered below, ReadControls ignores the events that
    // filling the controls may cause.
    CTavorinDoc* doc = BeginInit(m_sameSubject, controls);
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        auto& hourType = static_cast<CellHourType&>(*m_workCells[i]);
        const bool last = i + 1 == m_workCells.size();
        // A name that names no subject adds nothing: the combo then keeps its empty entry.
        if (const CellPtr subject = doc ? doc->GetSubjectList()->GetCellByName(hourType.m_twinSubjectName) : nullptr)
            m_sameSubject->AddValue(last, subject.get());
        m_name->AddValue(last, hourType.GetName());
        m_shortName->AddValue(last, hourType.GetShortName());
        for (size_t f = 0; f < m_flags.size(); ++f)
            m_flags[f]->AddValue(last, *FlagOf(hourType, f));
    }
    SetColorCtrls(XRCID("IDC_EDIT_NAME"), XRCID("IDC_EDIT_SIMPLE_NAME"), nullptr);
    AddWatchedCtrl(m_shortName);
    // Lowered only after every control has all its values, or a half-filled control could be
    // written into the copies.
    m_initializing = false;
    AddToolTip(kSection, XRCID("IDC_EDIT_SIMPLE_NAME"), "IDC_EDIT_SIMPLE_NAME");
    for (const char* flag : kFlagNames)
        AddToolTip(kSection, XRCID(flag), flag);
    AddToolTip(kSection, XRCID("IDC_COMBO_SAME_SUBJECT"), "IDC_COMBO_SAME_SUBJECT");
    UpdateControls();
    return true;
}

void CCellPropHourTypeDlg::ReadControls()
{
    if (m_initializing)
        return;
    TransferDataFromWindow();
    const bool subjectChanged = m_sameSubject->IsChanged();
    // Stays empty when the combo was changed to its empty entry, which then clears the subject in
    // every copy.
    std::string subjectName;
    if (subjectChanged)
        if (const CellPtr subject = m_sameSubject->GetSelectedCell())
            subjectName = subject->GetName();
    const std::string name = m_name->GetValue().utf8_string();
    const std::string shortName = m_shortName->GetValue().utf8_string();
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        auto& hourType = static_cast<CellHourType&>(RestartWorkCell(i));
        // A new name keeps what the hour type showed as its short name.
        if (m_name->IsChangedFrom(hourType.GetName())) {
            const std::string shown = hourType.GetShortName();
            hourType.SetName(name, shown);
        }
        // Comes after SetName, so a short name the user typed wins over the one carried across.
        if (m_shortName->IsChangedFrom(hourType.GetShortName()))
            hourType.SetShortName(shortName);
        if (subjectChanged)
            hourType.m_twinSubjectName = subjectName;
        // With two targets, one flag on and one off, an untouched box leaves them on and off; once
        // ticked it sets both.
        for (size_t f = 0; f < m_flags.size(); ++f)
            if (m_flags[f]->IsChanged())
                *FlagOf(hourType, f) = m_flags[f]->Get3StateValue() != wxCHK_UNCHECKED;
    }
    UpdateControls();
}

bool CCellPropHourTypeDlg::CheckBeforeApply()
{
    ReadControls();
    return true;
}

bool CCellPropHourTypeDlg::CanApply()
{
    bool free = true;
    // A single target is judged by its reference copy: its name can be edited, and a half-typed
    // name that happens to give a weekday must not lock the edit. With several targets the name
    // edits are disabled, so the working copies will do.
    if (IsOneTarget())
        free = !m_refCells.empty() && WeekdayOf(m_refCells.front()) == 0;
    else
        for (const CellPtr& cell : m_workCells)
            free = free && WeekdayOf(cell) == 0;
    const bool noCountUnchecked = m_flags[kNoCount]->Get3StateValue() == wxCHK_UNCHECKED;
    EnableItem(XRCID("IDC_EDIT_NAME"), IsOneTarget() && free);
    EnableItem(XRCID("IDC_EDIT_SIMPLE_NAME"), IsOneTarget() && free);
    EnableItem(XRCID("IDC_COMBO_SAME_SUBJECT"), free);
    // The free-hours box is open only while the no-count box is plainly unchecked; checked or
    // mixed disables it without clearing its value.
    for (size_t f = 0; f < m_flags.size(); ++f)
        m_flags[f]->Enable(free && (f != kFreeHours || noCountUnchecked));
    // Only a single target needs a name; with several the name edit takes no input and may well be
    // empty.
    return !IsOneTarget() || !m_name->GetValue().empty();
}
