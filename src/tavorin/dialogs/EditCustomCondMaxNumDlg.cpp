/*
 * Carries a counting condition between the working copy and the dialog's controls.
 * InitKindControls loads the copy into the choices and lists, ApplyKindFields writes the
 * selections back, and the summary and the visible target list follow the current selections. The
 * condition holds one target list plus a selector, while the dialog has a separate list control
 * per target kind, so the selector decides which control stands for the stored cells.
 */
#include "EditCustomCondMaxNumDlg.h"

#include "CheckListBoxEx.h"
#include "HeaderListCheckListBox.h"
#include "MultiValueControls.h"
#include "TavorinDoc.h"
#include "WarningConditionKinds.h"

namespace {

constexpr const char* kTargetKind = "IDC_COMBO_TEACHER_OR_ROOM";
constexpr const char* kSubjects = "IDC_LIST_SUBJECT";
// Teachers, classes, grades: the lists of the target kinds 0, 1, 2.
constexpr const char* kTargets[] = {"IDC_LIST_TEACHER", "IDC_LIST_ROOM", "IDC_LIST_YEAR"};
// Runs parallel to kTargets. A target kind indexes both arrays and is also the position in the
// kind choice, so the three orders must match.
constexpr int kTargetCellKinds[] = {CellKind::Teacher, CellKind::Room, CellKind::YearType};

// Anything but 1 or 2 becomes 0, the teachers, so a selection of -1 or a stored selector of 7
// still gives a valid index into kTargets.
int TargetKind(int selection)
{
    return selection >= 1 && selection <= 2 ? selection : 0;
}

} // namespace

CEditCustomCondMaxNumDlg::CEditCustomCondMaxNumDlg(wxWindow* parent)
    : CEditCustomCondDlgBase(parent, {"IDD_EDIT_CUSTOM_COND_MAX_NUM_DLG", "EditCustomCondMaxNumDlg",
                                      "IDD_EDIT_CUSTOM_COND_MAX_NUM_DLG", WARNING_KIND_MAX_NUM, 4, false})
{
    BindClearVisible("IDC_BUTTON_TEACHER_ROOM_CLEAR", {kTargets[0], kTargets[1], kTargets[2]});
    BindClear("IDC_BUTTON_SUBJECT_CLEAR", kSubjects);
}

void CEditCustomCondMaxNumDlg::InitKindControls()
{
    auto& condition = static_cast<WarningConditionMaxNum&>(*m_workCondition);
    FillChoice(kTargetKind, {{"先生", 0}, {"クラス", 1}, {"学年", 2}}, 0);
    FillChoice("IDC_COMBO_SUBJECT_COND", {{"それぞれ", 0}, {"いずれか", 1}}, 0);
    FillChoice("IDC_COMBO_TERM", {{"午前に連続", 0}, {"午後に連続", 1}, {"1日の中で連続", 2}, {"午前に合計", 3},
                                  {"午後に合計", 4}, {"1日に合計", 5}, {"1週間に合計", 6}}, 0);
    // With six periods per day the choice runs from 1 to 30.
    FillNumbers("IDC_COMBO_COUNT", Doc().GetPeriodsPerDay() * 5);
    const int kind = TargetKind(condition.m_selector);
    // The stored targets belong to one master list, so the other two lists start without checks.
    for (int k = 2; k >= 0; --k)
        BindCellList(kTargets[k], kTargetCellKinds[k], k == kind ? condition.m_targets : WarningCellList{});
    BindCellList(kSubjects, CellKind::Subject, condition.m_subjects);
    Choice(kTargetKind)->SetSelection(kind);
    Choice("IDC_COMBO_SUBJECT_COND")->SetSelection(condition.m_anySubject ? 1 : 0);
    // The number n sits at position n - 1: a threshold of 3 selects position 2.
    Choice("IDC_COMBO_COUNT")->SetSelection(condition.m_threshold - 1);
    SelectValue("IDC_COMBO_TERM", condition.m_countMode);
    AddToolTips({"IDC_COMBO_TEACHER_OR_ROOM", "IDC_LIST_TEACHER", "IDC_LIST_ROOM", "IDC_LIST_YEAR",
                 "IDC_BUTTON_TEACHER_ROOM_CLEAR", "IDC_COMBO_SUBJECT_COND", "IDC_LIST_SUBJECT", "IDC_COMBO_TERM",
                 "IDC_COMBO_COUNT"});
}

void CEditCustomCondMaxNumDlg::ApplyKindFields()
{
    auto& condition = static_cast<WarningConditionMaxNum&>(*m_workCondition);
    const int kind = TargetKind(Choice(kTargetKind)->GetSelection());
    // Compared before the selector is overwritten; afterwards the two would always be equal and
    // the change would go unnoticed.
    const bool kindChanged = condition.m_selector != kind;
    condition.m_selector = kind;
    const bool anySubject = Choice("IDC_COMBO_SUBJECT_COND")->GetSelection() == 1;
    if (condition.m_anySubject != anySubject)
        condition.m_anySubject = anySubject;
    const int threshold = Choice("IDC_COMBO_COUNT")->GetSelection() + 1;
    // A selection of -1 gives 0 here, and the stored threshold then stays as it is.
    if (threshold >= 1 && condition.m_threshold != threshold)
        condition.m_threshold = threshold;
    const int mode = SelectedValue("IDC_COMBO_TERM");
    if (condition.m_countMode != mode)
        condition.m_countMode = mode;
    // Forced after a switch of kind, even when the new list has no checks; otherwise teacher cells
    // could remain stored under the class selector.
    StoreCellList(condition.m_targets, kTargets[kind], kindChanged);
    StoreCellList(condition.m_subjects, kSubjects);
}

void CEditCustomCondMaxNumDlg::UpdateSummaryTexts()
{
    SetSummary("IDC_EDIT_DAY_HOUR", CheckList("IDC_LIST_WEEK")->GetDaysText());
    std::string targets;
    // No checks and all checks read alike: a teacher list without checks gives "[全先生]".
    switch (TargetKind(Choice(kTargetKind)->GetSelection())) {
    case 0: targets = "[" + CheckedText(kTargets[0], "全先生", "全先生") + "]"; break;
    case 1: targets = "(" + CheckedText(kTargets[1], "全クラス", "全クラス") + ")"; break;
    default: targets = "(" + CheckedText(kTargets[2], "全学年", "全学年") + ")"; break;
    }
    SetSummary("IDC_EDIT_SUMMARY", targets + "\r\n<" + CheckedText(kSubjects, "全教科", "全教科") + ">");
}

void CEditCustomCondMaxNumDlg::UpdateKindControls()
{
    ShowOnly({kTargets[0], kTargets[1], kTargets[2]}, TargetKind(Choice(kTargetKind)->GetSelection()));
}
