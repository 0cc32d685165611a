/*
 * Edits a condition that limits how often chosen subjects fall in the same period for chosen
 * classes or grades. The working copy is loaded into the controls by InitKindControls and written
 * back by ApplyKindFields. Two choices set whether subjects and classes count each on their own or
 * any together, and the summary spells out both settings beside their lists. A third choice
 * switches the stored targets between classes and grades, which have a list control each.
 */
#include "EditCustomCondSameNumDlg.h"

#include "CheckListBoxEx.h"
#include "HeaderListCheckListBox.h"
#include "MultiValueControls.h"
#include "WarningConditionKinds.h"

namespace {

constexpr const char* kKindChoice = "IDC_COMBO_ROOM_YEAR_SRC";
constexpr const char* kSubjects = "IDC_LIST_SUBJECT_SRC";
constexpr const char* kClasses = "IDC_LIST_ROOM_SRC";
constexpr const char* kGrades = "IDC_LIST_ROOM_YEAR_SRC";
constexpr const char* kAnySubject = "IDC_COMBO_SUBJECT_COND";
constexpr const char* kAnyClass = "IDC_COMBO_CLASS_COND";
// The highest number the count choice offers; entries run from 1 to this value.
constexpr int kMaxLimit = 20;

// Repeats the entry texts of the two each-or-any choices, so the wording here and in
// InitKindControls has to change together.
const char* EachOrAny(bool any)
{
    return any ? "いずれか" : "それぞれ";
}

} // namespace

CEditCustomCondSameNumDlg::CEditCustomCondSameNumDlg(wxWindow* parent)
    : CEditCustomCondDlgBase(parent, {"IDD_EDIT_CUSTOM_COND_SAME_HOUR_DLG", "EditCustomCondSameNumDlg",
                                      "IDD_EDIT_CUSTOM_COND_SAME_HOUR_DLG", WARNING_KIND_SAME_HOUR, 4, true})
{
    BindClear("IDC_BUTTON_SUBJECT_SRC_CLEAR", kSubjects);
    BindClearVisible("IDC_BUTTON_ROOM_SRC_CLEAR", {kClasses, kGrades});
}

void CEditCustomCondSameNumDlg::InitKindControls()
{
    auto& condition = static_cast<WarningConditionSameHour&>(*m_workCondition);
    FillChoice(kAnySubject, {{"それぞれ", 0}, {"いずれか", 1}}, 0);
    // Position 1 is only the starting selection; the stored flag replaces it further down.
    FillChoice(kAnyClass, {{"それぞれ", 0}, {"いずれか", 1}}, 1);
    FillChoice(kKindChoice, {{"クラス", 0}, {"学年", 1}}, 0);
    FillNumbers("IDC_COMBO_COUNT", kMaxLimit);
    const bool grades = condition.m_selector == 1;
    BindCellList(kSubjects, CellKind::Subject, condition.m_subjects);
    // Just one of the two lists receives the stored targets, since class cells would not belong in
    // the grade list.
    BindCellList(kClasses, CellKind::Room, grades ? WarningCellList{} : condition.m_targets);
    BindCellList(kGrades, CellKind::YearType, grades ? condition.m_targets : WarningCellList{});
    Choice(kKindChoice)->SetSelection(grades ? 1 : 0);
    // Positions count from zero, so a limit of 20 selects position 19.
    Choice("IDC_COMBO_COUNT")->SetSelection(condition.m_limit - 1);
    Choice(kAnySubject)->SetSelection(condition.m_ignoreSubject ? 1 : 0);
    Choice(kAnyClass)->SetSelection(condition.m_ignoreClass ? 1 : 0);
    AddToolTips({"IDC_LIST_SUBJECT_SRC", "IDC_BUTTON_SUBJECT_SRC_CLEAR", "IDC_COMBO_SUBJECT_COND",
                 "IDC_COMBO_ROOM_YEAR_SRC", "IDC_LIST_ROOM_SRC", "IDC_LIST_ROOM_YEAR_SRC", "IDC_BUTTON_ROOM_SRC_CLEAR",
                 "IDC_COMBO_CLASS_COND", "IDC_COMBO_COUNT"});
}

void CEditCustomCondSameNumDlg::ApplyKindFields()
{
    auto& condition = static_cast<WarningConditionSameHour&>(*m_workCondition);
    const int kind = Choice(kKindChoice)->GetSelection() == 1 ? 1 : 0;
    // Taken while the selector still holds the old kind, because StoreCellList below relies on it.
    const bool kindChanged = condition.m_selector != kind;
    condition.m_selector = kind;
    StoreCellList(condition.m_subjects, kSubjects);
    // A changed kind forces the replacement, so the stored cells always come from the list the new
    // selector names.
    StoreCellList(condition.m_targets, kind == 1 ? kGrades : kClasses, kindChanged);
    const int limit = Choice("IDC_COMBO_COUNT")->GetSelection() + 1;
    // Without a selection, -1 + 1 is 0 and the stored limit is kept.
    if (limit >= 1 && condition.m_limit != limit)
        condition.m_limit = limit;
    // Position 1 is "いずれか"; any other selection, including none, stores false.
    condition.m_ignoreSubject = Choice(kAnySubject)->GetSelection() == 1;
    condition.m_ignoreClass = Choice(kAnyClass)->GetSelection() == 1;
}

void CEditCustomCondSameNumDlg::UpdateSummaryTexts()
{
    SetSummary("IDC_EDIT_DAY_HOUR",
               CheckList("IDC_LIST_WEEK")->GetDaysText() + "の" + CheckList("IDC_LIST_HOUR")->GetHoursText());
    const std::string targets = Choice(kKindChoice)->GetSelection() == 1
                                    ? CheckedText(kGrades, "全学年", "全学年")
                                    : CheckedText(kClasses, "全クラス", "全クラス");
    // With nothing checked, any class and each subject, this builds "(全クラス)いずれかの", then on the
    // next line "<全教科>それぞれ".
    SetSummary("IDC_EDIT_SUMMARY", "(" + targets + ")" + EachOrAny(Choice(kAnyClass)->GetSelection() == 1) +
                                       "の\r\n<" + CheckedText(kSubjects, "全教科", "全教科") + ">" +
                                       EachOrAny(Choice(kAnySubject)->GetSelection() == 1));
}

void CEditCustomCondSameNumDlg::UpdateKindControls()
{
    ShowOnly({kClasses, kGrades}, Choice(kKindChoice)->GetSelection() == 1 ? 1 : 0);
}
