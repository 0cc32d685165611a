/*
 * Edits a condition that picks out lessons by day, period, subject, class or grade, and teacher.
 * The stored target list holds either classes or grades, and the selector tells which;
 * InitKindControls spreads it over two list controls and ApplyKindFields reads back the one that
 * matches the choice. The summary and the visible list depend on that same choice, so the three
 * stay in step.
 */
#include "EditCustomCondPinpointDlg.h"

#include "CheckListBoxEx.h"
#include "HeaderListCheckListBox.h"
#include "MultiValueControls.h"
#include "WarningConditionKinds.h"

namespace {

constexpr const char* kKindChoice = "IDC_COMBO_ROOM_YEAR";
constexpr const char* kSubjects = "IDC_LIST_SUBJECT";
constexpr const char* kClasses = "IDC_LIST_ROOM";
constexpr const char* kGrades = "IDC_LIST_ROOM_YEAR";
constexpr const char* kTeachers = "IDC_LIST_TEACHER";

} // namespace

CEditCustomCondPinpointDlg::CEditCustomCondPinpointDlg(wxWindow* parent)
    : CEditCustomCondDlgBase(parent, {"IDD_EDIT_CUSTOM_COND_PINPOINT_DLG", "EditCustomCondPinpointDlg",
                                      "IDD_EDIT_CUSTOM_COND_PINPOINT_DLG", WARNING_KIND_PINPOINT, 4, true})
{
    BindClear("IDC_BUTTON_DAY_CLEAR", "IDC_LIST_WEEK");
    BindClear("IDC_BUTTON_HOUR_CLEAR", "IDC_LIST_HOUR");
    BindClear("IDC_BUTTON_SUBJECT_CLEAR", kSubjects);
    // Classes and grades share one place and one button, which clears whichever list is showing.
    BindClearVisible("IDC_BUTTON_ROOM_CLEAR", {kClasses, kGrades});
    BindClear("IDC_BUTTON_TEACHER_CLEAR", kTeachers);
}

void CEditCustomCondPinpointDlg::InitKindControls()
{
    auto& condition = static_cast<WarningConditionPinpoint&>(*m_workCondition);
    FillChoice(kKindChoice, {{"クラス", 0}, {"学年", 1}}, 0);
    // Only a selector of 1 means grades; every other value is treated as classes.
    const bool grades = condition.m_selector == 1;
    BindCellList(kSubjects, CellKind::Subject, condition.m_subjects);
    // The list that does not match the selector is bound with no checks, as the stored cells come
    // from the other master list.
    BindCellList(kClasses, CellKind::Room, grades ? WarningCellList{} : condition.m_targets);
    BindCellList(kGrades, CellKind::YearType, grades ? condition.m_targets : WarningCellList{});
    BindCellList(kTeachers, CellKind::Teacher, condition.m_teachers);
    Choice(kKindChoice)->SetSelection(grades ? 1 : 0);
    AddToolTips({"IDC_LIST_SUBJECT", "IDC_BUTTON_SUBJECT_CLEAR", "IDC_COMBO_ROOM_YEAR", "IDC_LIST_ROOM",
                 "IDC_LIST_ROOM_YEAR", "IDC_BUTTON_ROOM_CLEAR", "IDC_LIST_TEACHER", "IDC_BUTTON_TEACHER_CLEAR"});
}

void CEditCustomCondPinpointDlg::ApplyKindFields()
{
    auto& condition = static_cast<WarningConditionPinpoint&>(*m_workCondition);
    const int kind = Choice(kKindChoice)->GetSelection() == 1 ? 1 : 0;
    // Needs the old selector, so it comes before the assignment below.
    const bool kindChanged = condition.m_selector != kind;
    condition.m_selector = kind;
    StoreCellList(condition.m_subjects, kSubjects);
    // Going from classes to grades replaces the targets even if no grade is checked, so no class
    // cells are left to be read as grades. The subject and teacher lists keep their kind and need
    // no forcing.
    StoreCellList(condition.m_targets, kind == 1 ? kGrades : kClasses, kindChanged);
    StoreCellList(condition.m_teachers, kTeachers);
}

void CEditCustomCondPinpointDlg::UpdateSummaryTexts()
{
    SetSummary("IDC_EDIT_DAY_HOUR",
               CheckList("IDC_LIST_WEEK")->GetDaysText() + "の" + CheckList("IDC_LIST_HOUR")->GetHoursText());
    // An empty selection and a full one give the same words, here "全学年" or "全クラス".
    const std::string targets = Choice(kKindChoice)->GetSelection() == 1
                                    ? CheckedText(kGrades, "全学年", "全学年")
                                    : CheckedText(kClasses, "全クラス", "全クラス");
    SetSummary("IDC_EDIT_SUMMARY", "<" + CheckedText(kSubjects, "全教科", "全教科") + ">\r\n(" + targets + ")\r\n[" +
                                       CheckedText(kTeachers, "全先生", "全先生") + "]");
}

void CEditCustomCondPinpointDlg::UpdateKindControls()
{
    // The position in the braces is the choice's value: 0 shows classes, 1 shows grades.
    ShowOnly({kClasses, kGrades}, Choice(kKindChoice)->GetSelection() == 1 ? 1 : 0);
}
