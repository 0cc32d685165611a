/*
 * Loads the selected subjects into one dialog and writes the changed fields back into each working
 * subject; it also holds the number handling for the correction edits. Text, box and combo changes
 * go straight to ReadControls, while the step buttons and the two exclusive flags first alter a
 * control and then call it. Typed corrections are stored as they stand during editing, and
 * CheckBeforeApply refuses those out of bounds, whereas the two maximum fields are clamped at
 * once.
 */
#include "CellPropSubjectDlg.h"

#include "CellMaster.h"
#include "CorrectionStore.h"
#include "HeaderListComboBox.h"
#include "MultiValueEdit.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char* kSection = "IDD_CELL_SUBJECT_PROP_DLG";
// Indexed by the same flag number as the pointers in FlagOf, so both lists must keep the same
// order: index 2 is IDC_CHECK_SUM here and m_alwaysInSums there. A new flag goes into both at the
// same place.
constexpr const char* kFlagNames[] = {"IDC_CHECK_STD_SUBJECT",           "IDC_CHECK_WITH_HOUR_TYPER",
                                      "IDC_CHECK_SUM",                   "IDC_CHECK_TEACHER_SUM",
                                      "IDC_CHECK_TEACHER_WORK_NO_COUNT", "IDC_CHECK_TEACHER_WORK_EMPTY",
                                      "IDC_CHECK_DUPLICATE_PER_DAY",     "IDC_CHECK_TEAM_TEACHING"};
constexpr const char* kTippedEdits[] = {"IDC_EDIT_SIMPLE_NAME", "IDC_COMBO_SAME_SUBJECT", "IDC_EDIT_MAX_NUM_PER_HOUR_YEAR",
                                        "IDC_EDIT_MAX_NUM_PER_HOUR_ALL", "IDC_EDIT_OFFSET_CURR", "IDC_EDIT_OFFSET_PLAN"};

// Returns a reference, so one mapping serves both for loading a box and for storing it. The index
// isn't checked and must lie within the array.
bool& FlagOf(CellSubject2& subject, int flag)
{
    bool* flags[] = {&subject.m_standard,           &subject.m_sharedWithHourTypes, &subject.m_alwaysInSums,
                     &subject.m_alwaysInTeacherSums, &subject.m_teacherSumsNoCount,  &subject.m_teacherSumsFreeHours,
                     &subject.m_sameDayCheck,        &subject.m_teamTeaching};
    return *flags[flag];
}

} // namespace

// Reads the number at the start of the text and adds the step: "12" with step -1 gives 11. The
// result is held only to the range of int, not to kMaxCorrection.
int CorrectionValue(const std::string& text, int step)
{
    // The sum is formed in long long because INT_MAX plus 1 would overflow an int; the clamp then
    // brings it back to INT_MAX.
    const long long value = static_cast<long long>(ParseIntPrefix(text)) + step;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Stepping stops at plus or minus kMaxCorrection, and a typed value beyond that is pulled back to
// the bound by the first step.
void StepCorrectionEdit(CSEditBase* edit, int step)
{
    const int value = std::clamp(CorrectionValue(edit->GetValue().utf8_string(), step), -kMaxCorrection, kMaxCorrection);
    // ChangeValue raises no text event, so the caller has to read the controls itself afterwards,
    // as OnStep does.
    edit->ChangeValue(wxString::FromUTF8(FormatStr("%d", value)));
}

// Stops at the first changed edit that is out of bounds, tells the user the range and selects its
// text for retyping. Unchanged edits are skipped, so a value nobody touched can't block the
// dialog.
bool CheckCorrectionEdits(CWndUtilsBase& dialog, std::initializer_list<CSEditBase*> edits)
{
    for (CSEditBase* edit : edits) {
        if (!edit->IsChanged() || IsCorrectionInBounds(CorrectionValue(edit->GetValue().utf8_string())))
            continue;
        dialog.MessageBoxF("補正値は%dから%dまでの整数で入力してください。", -kMaxCorrection, kMaxCorrection);
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    return true;
}

// The limits are stored in a std::uint8_t, so the number is clamped before the cast: "300" becomes
// 255, where a bare cast would wrap it to 44.
int LimitValue(const std::string& text) { return std::clamp(ParseIntPrefix(text), 0, 255); }

CCellPropSubjectDlg::CCellPropSubjectDlg(const HeaderCellListPtr& subjects) : CCellPropDlgBase(subjects, kSection)
{
    m_name = XRCCTRL(*this, "IDC_EDIT_NAME", CSEditStr);
    m_shortName = XRCCTRL(*this, "IDC_EDIT_SIMPLE_NAME", CSEditStr);
    m_sameSubject = XRCCTRL(*this, "IDC_COMBO_SAME_SUBJECT", CHeaderListComboBox);
    m_maxPerGrade = XRCCTRL(*this, "IDC_EDIT_MAX_NUM_PER_HOUR_YEAR", CSEditBase);
    m_maxOverall = XRCCTRL(*this, "IDC_EDIT_MAX_NUM_PER_HOUR_ALL", CSEditBase);
    m_currOffset = XRCCTRL(*this, "IDC_EDIT_OFFSET_CURR", CSEditBase);
    m_planOffset = XRCCTRL(*this, "IDC_EDIT_OFFSET_PLAN", CSEditBase);
    auto changed = [this](wxCommandEvent&) { ReadControls(); };
    for (int f = 0; f < FlagCount; ++f) {
        m_flags[static_cast<size_t>(f)] = XRCCTRL(*this, kFlagNames[f], CSCheckBtn);
        // The two exclusive flags are bound separately below, since their partner box must be
        // cleared before the controls are read.
        if (f != Standard && f != SharedWithHourTypes)
            Bind(wxEVT_CHECKBOX, changed, XRCID(kFlagNames[f]));
    }
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnExclusiveFlag(Standard, SharedWithHourTypes); },
         XRCID(kFlagNames[Standard]));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnExclusiveFlag(SharedWithHourTypes, Standard); },
         XRCID(kFlagNames[SharedWithHourTypes]));
    for (const char* edit : {"IDC_EDIT_NAME", "IDC_EDIT_SIMPLE_NAME", "IDC_EDIT_MAX_NUM_PER_HOUR_YEAR",
                             "IDC_EDIT_MAX_NUM_PER_HOUR_ALL", "IDC_EDIT_OFFSET_CURR", "IDC_EDIT_OFFSET_PLAN"})
        Bind(wxEVT_TEXT, changed, XRCID(edit));
    Bind(wxEVT_COMBOBOX, changed, XRCID("IDC_COMBO_SAME_SUBJECT"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(m_currOffset, 1); }, XRCID("IDC_BUTTON_CURR_PLUS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(m_currOffset, -1); }, XRCID("IDC_BUTTON_CURR_MINUS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(m_planOffset, 1); }, XRCID("IDC_BUTTON_PLAN_PLUS"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStep(m_planOffset, -1); }, XRCID("IDC_BUTTON_PLAN_MINUS"));
}

bool CCellPropSubjectDlg::IsEditableCell(const CellPtr& cell) const
{
    return cell && cell->GetCellType() == CellKind::Subject;
}

bool CCellPropSubjectDlg::OnInitDialog()
{
    std::vector<CSCtrlMultiDataBase*> controls = {m_name, m_shortName, m_maxPerGrade, m_maxOverall, m_currOffset,
                                                  m_planOffset};
    // The flag boxes join the edits so that BeginInit receives all the multi-value controls in one
    // list.
    controls.insert(controls.end(), m_flags.begin(), m_flags.end());
    BeginInit(m_sameSubject, controls);
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        auto& subject = static_cast<CellSubject2&>(*m_workCells[i]);
        // Marks the final value of the series for the controls, which collect one value from each
        // selected subject.
        const bool last = i + 1 == m_workCells.size();
        // A subject without a same subject adds nothing: the combo then keeps its empty entry.
        if (const CellPtr same = subject.GetSameSubject())
            m_sameSubject->AddValue(last, same.get());
        m_name->AddValue(last, subject.GetName());
        m_shortName->AddValue(last, subject.GetShortName());
        for (int f = 0; f < FlagCount; ++f)
            m_flags[static_cast<size_t>(f)]->AddValue(last, FlagOf(subject, f));
        m_maxPerGrade->AddValue(last, "%d", subject.m_maxPerGrade);
        m_maxOverall->AddValue(last, "%d", subject.m_maxOverall);
        m_currOffset->AddValue(last, "%d", subject.m_currOffset);
        m_planOffset->AddValue(last, "%d", subject.m_planOffset);
    }
    SetColorCtrls(XRCID("IDC_EDIT_NAME"), XRCID("IDC_EDIT_SIMPLE_NAME"), nullptr);
    AddWatchedCtrl(m_shortName);
    // ReadControls returns at once while this is set, so it is cleared only after all the values
    // are loaded.
    m_initializing = false;
    for (const char* flag : kFlagNames)
        AddToolTip(kSection, XRCID(flag), flag);
    for (const char* edit : kTippedEdits)
        AddToolTip(kSection, XRCID(edit), edit);
    UpdateControls();
    // Done last, when the controls are filled and updated. Selecting the whole text lets the first
    // typed digit replace the old correction.
    if (m_openOnCorrection) {
        m_currOffset->SetFocus();
        m_currOffset->SelectAll();
    }
    return true;
}

void CCellPropSubjectDlg::ReadControls()
{
    if (m_initializing)
        return;
    TransferDataFromWindow();
    const bool subjectChanged = m_sameSubject->IsChanged();
    // Stays nullptr when the combo wasn't changed; subjectChanged tells that apart from a
    // deliberate choice of no subject, which is passed on to SetSameSubject.
    const CellPtr sameSubject = subjectChanged ? m_sameSubject->GetSelectedCell() : nullptr;
    const std::string name = m_name->GetValue().utf8_string();
    const std::string shortName = m_shortName->GetValue().utf8_string();
    for (size_t i = 0; i < m_workCells.size(); ++i) {
        auto& subject = static_cast<CellSubject2&>(RestartWorkCell(i));
        // Name and short name are compared with each subject's own text, unlike the fields below,
        // which ask only whether the control was changed.
        if (m_name->IsChangedFrom(subject.GetName()))
            subject.SetName(name, name);
        if (m_shortName->IsChangedFrom(subject.GetShortName()))
            subject.SetShortName(shortName);
        if (subjectChanged)
            subject.SetSameSubject(sameSubject);
        for (int f = 0; f < FlagCount; ++f) {
            CSCheckBtn* box = m_flags[static_cast<size_t>(f)];
            // An untouched box is skipped, so subjects with differing flags keep their own values
            // when something else is edited.
            if (!box->IsChanged())
                continue;
            const bool on = box->Get3StateValue() != wxCHK_UNCHECKED;
            FlagOf(subject, f) = on;
            // The exclusive pair is enforced in the cell too. If some selected subjects had the
            // other flag, switching this one on clears it in each of them, whether or not the
            // other box counts as changed.
            if (on && f == Standard)
                subject.m_sharedWithHourTypes = false;
            if (on && f == SharedWithHourTypes)
                subject.m_standard = false;
        }
        if (m_maxPerGrade->IsChanged())
            subject.m_maxPerGrade = static_cast<std::uint8_t>(LimitValue(m_maxPerGrade->GetValue().utf8_string()));
        if (m_maxOverall->IsChanged())
            subject.m_maxOverall = static_cast<std::uint8_t>(LimitValue(m_maxOverall->GetValue().utf8_string()));
        // Stored without the kMaxCorrection bound, so a number can pass through out-of-range
        // values while it is being typed; CheckBeforeApply makes the final test.
        if (m_currOffset->IsChanged())
            subject.m_currOffset = CorrectionValue(m_currOffset->GetValue().utf8_string());
        if (m_planOffset->IsChanged())
            subject.m_planOffset = CorrectionValue(m_planOffset->GetValue().utf8_string());
    }
    UpdateControls();
}

// Only a full check clears the other box; unchecking one doesn't check its partner, so both may be
// off.
void CCellPropSubjectDlg::OnExclusiveFlag(Flag clicked, Flag other)
{
    if (m_flags[clicked]->Get3StateValue() == wxCHK_CHECKED)
        m_flags[other]->Set3StateValue(wxCHK_UNCHECKED);
    ReadControls();
}

void CCellPropSubjectDlg::OnStep(CSEditBase* edit, int step)
{
    TransferDataFromWindow();
    StepCorrectionEdit(edit, step);
    // Needed because the step changed the edit without an event; without this call the new
    // correction would show but not reach the subjects.
    ReadControls();
}

bool CCellPropSubjectDlg::CheckBeforeApply()
{
    ReadControls();
    const bool teamTeaching = m_flags[TeamTeaching]->Get3StateValue() != wxCHK_UNCHECKED;
    // Entry 0 is the combo's empty entry. Team teaching without a same subject is refused here,
    // before the corrections are tested, so the user sees one message at a time.
    if (teamTeaching && m_sameSubject->GetSelection() == 0) {
        MessageBoxF("TT教科の場合「コマが埋まっているかチェックするとき同じとみなす教科」を設定する必要があります。");
        return false;
    }
    return CheckCorrectionEdits(*this, {m_currOffset, m_planOffset});
}

bool CCellPropSubjectDlg::CanApply()
{
    EnableItem(XRCID("IDC_EDIT_NAME"), IsOneTarget());
    EnableItem(XRCID("IDC_EDIT_SIMPLE_NAME"), IsOneTarget());
    // The standard and shared flags can be chosen only while a subject is being added; for
    // existing subjects they are shown but locked.
    m_flags[Standard]->Enable(m_addMode);
    m_flags[SharedWithHourTypes]->Enable(m_addMode);
    // The free-hours box can be used only while the no-count box is fully unchecked. Disabling it
    // leaves its check as it was.
    m_flags[TeacherFreeHours]->Enable(m_flags[TeacherNoCount]->Get3StateValue() == wxCHK_UNCHECKED);
    // A single subject needs a name; with several selected the name edit is disabled and its text
    // doesn't matter.
    return !IsOneTarget() || !m_name->GetValue().empty();
}
