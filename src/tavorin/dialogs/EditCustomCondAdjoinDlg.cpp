/*
 * Edits a condition on two neighbouring lessons, each described by a filter of subjects, classes
 * or grades, and teachers. The base dialog drives it: InitKindControls loads both filters into the
 * lists, and after a change ApplyKindFields writes them back, UpdateSummaryTexts rebuilds the
 * texts and UpdateKindControls switches the lists. Two CellLists tables name each cell's controls,
 * so the same helpers serve both cells.
 */
#include "EditCustomCondAdjoinDlg.h"

#include "CheckListBoxEx.h"
#include "HeaderListCheckListBox.h"
#include "MultiValueControls.h"
#include "WarningConditionKinds.h"

#include <wx/stattext.h>

namespace {

constexpr const char* kKindChoice = "IDC_COMBO_ROOM_YEAR_SRC";
constexpr const char* kDirection = "IDC_COMBO_DIR_TYPE";

} // namespace

CEditCustomCondAdjoinDlg::CEditCustomCondAdjoinDlg(wxWindow* parent)
    : CEditCustomCondDlgBase(parent, {"IDD_EDIT_CUSTOM_COND_ADJOIN_DLG", "EditCustomCondAdjoinDlg",
                                      "IDD_EDIT_CUSTOM_COND_ADJOIN_DLG", WARNING_KIND_ADJOIN, 3, true})
{
    BindClear("IDC_BUTTON_SUBJECT_SRC_CLEAR", "IDC_LIST_SUBJECT_SRC");
    // The class and grade lists take turns being shown, so this button clears just the one on show
    // and leaves the hidden one's checks alone.
    BindClearVisible("IDC_BUTTON_ROOM_SRC_CLEAR", {"IDC_LIST_ROOM_SRC", "IDC_LIST_ROOM_YEAR_SRC"});
    BindClear("IDC_BUTTON_TEACHER_SRC_CLEAR", "IDC_LIST_TEACHER_SRC");
    BindClear("IDC_BUTTON_SUBJECT_DST_CLEAR", "IDC_LIST_SUBJECT_DST");
    BindClearVisible("IDC_BUTTON_ROOM_DST_CLEAR", {"IDC_LIST_ROOM_DST", "IDC_LIST_ROOM_YEAR_DST"});
    BindClear("IDC_BUTTON_TEACHER_DST_CLEAR", "IDC_LIST_TEACHER_DST");
}

const CEditCustomCondAdjoinDlg::CellLists CEditCustomCondAdjoinDlg::kCell1 = {
    "IDC_LIST_SUBJECT_SRC", "IDC_LIST_ROOM_SRC", "IDC_LIST_ROOM_YEAR_SRC", "IDC_LIST_TEACHER_SRC", nullptr};
// An empty class or grade list of cell 2 reads as cell 1's.
const CEditCustomCondAdjoinDlg::CellLists CEditCustomCondAdjoinDlg::kCell2 = {
    "IDC_LIST_SUBJECT_DST", "IDC_LIST_ROOM_DST", "IDC_LIST_ROOM_YEAR_DST", "IDC_LIST_TEACHER_DST", "←同じ"};

void CEditCustomCondAdjoinDlg::InitPeriodList(CCheckListBoxEx& list, int periodsPerDay,
                                              const std::vector<std::int32_t>& periods)
{
    list.SetHourPairs(periodsPerDay, std::vector<int>(periods.begin(), periods.end()));
}

void CEditCustomCondAdjoinDlg::InitKindControls()
{
    // The cast relies on the work condition being of the adjoin kind: the base creates new ones
    // with the kind given to the constructor, and a source condition must already have it.
    auto& condition = static_cast<WarningConditionAdjoin&>(*m_workCondition);
    FillChoice(kKindChoice, {{"クラス", 0}, {"学年", 1}}, 0);
    // The last argument is a position, not a value: 2 preselects the third entry, value 3, which
    // stays if the stored direction matches no entry.
    FillChoice(kDirection, {{"の前が", 1}, {"の後が", 2}, {"の前後が", 3}}, 2);
    InitCell(condition.m_filter1, kCell1);
    InitCell(condition.m_filter2, kCell2);
    // Only the first filter's kind is read, since one choice serves both cells.
    Choice(kKindChoice)->SetSelection(condition.m_filter1.m_targetKind == 1 ? 1 : 0);
    SelectValue(kDirection, condition.m_direction);
    AddToolTips({"IDC_COMBO_ROOM_YEAR_SRC", "IDC_LIST_SUBJECT_SRC", "IDC_BUTTON_SUBJECT_SRC_CLEAR", "IDC_LIST_ROOM_SRC",
                 "IDC_LIST_ROOM_YEAR_SRC", "IDC_BUTTON_ROOM_SRC_CLEAR", "IDC_LIST_TEACHER_SRC",
                 "IDC_BUTTON_TEACHER_SRC_CLEAR", "IDC_COMBO_DIR_TYPE", "IDC_LIST_SUBJECT_DST",
                 "IDC_BUTTON_SUBJECT_DST_CLEAR", "IDC_LIST_ROOM_DST", "IDC_LIST_ROOM_YEAR_DST",
                 "IDC_BUTTON_ROOM_DST_CLEAR", "IDC_LIST_TEACHER_DST", "IDC_BUTTON_TEACHER_DST_CLEAR"});
}

void CEditCustomCondAdjoinDlg::InitCell(const AdjoinFilter& filter, const CellLists& lists)
{
    BindCellList(lists.subjects, CellKind::Subject, filter.m_subjects);
    // m_targets holds classes or grades depending on m_targetKind, so the list of the other kind
    // starts unchecked.
    BindCellList(lists.classes, CellKind::Room, filter.m_targetKind == 0 ? filter.m_targets : WarningCellList{});
    BindCellList(lists.grades, CellKind::YearType, filter.m_targetKind == 1 ? filter.m_targets : WarningCellList{});
    BindCellList(lists.teachers, CellKind::Teacher, filter.m_teachers);
}

void CEditCustomCondAdjoinDlg::ApplyKindFields()
{
    auto& condition = static_cast<WarningConditionAdjoin&>(*m_workCondition);
    const int direction = SelectedValue(kDirection);
    // A value below 1 is not a direction and leaves the stored one as it is.
    if (direction >= 1 && condition.m_direction != direction)
        condition.m_direction = static_cast<std::uint8_t>(direction);
    const int kind = Choice(kKindChoice)->GetSelection() == 1 ? 1 : 0;
    ApplyCell(condition.m_filter1, kCell1, kind);
    ApplyCell(condition.m_filter2, kCell2, kind);
}

void CEditCustomCondAdjoinDlg::ApplyCell(AdjoinFilter& filter, const CellLists& lists, int kind)
{
    // Edits go to a copy, and the filter is assigned only if something differs.
    AdjoinFilter copy(filter.m_doc);
    copy.Assign(filter);
    const bool kindChanged = copy.m_targetKind != kind;
    copy.m_targetKind = kind;
    bool changed = kindChanged;
    changed |= StoreCellList(copy.m_subjects, lists.subjects);
    // After a switch of kind the stored targets belong to the other list, so force replaces them
    // without comparing. The |= does not short-circuit, so all three lists are stored.
    changed |= StoreCellList(copy.m_targets, kind == 0 ? lists.classes : lists.grades, kindChanged);
    changed |= StoreCellList(copy.m_teachers, lists.teachers);
    if (changed)
        filter.Assign(copy);
}

std::string CEditCustomCondAdjoinDlg::CellSummary(const CellLists& lists) const
{
    const bool grades = Choice(kKindChoice)->GetSelection() == 1;
    const char* allTargets = grades ? "全学年" : "全クラス";
    const char* noneTargets = lists.noneTarget ? lists.noneTarget : allTargets;
    // For example, with classes chosen and none checked, the middle line reads "(全クラス)" for cell 1
    // and "(←同じ)" for cell 2.
    return "<" + CheckedText(lists.subjects, "", "") + ">\r\n(" +
           CheckedText(grades ? lists.grades : lists.classes, noneTargets, allTargets) + ")\r\n[" +
           CheckedText(lists.teachers, "全先生", "全先生") + "]";
}

void CEditCustomCondAdjoinDlg::UpdateSummaryTexts()
{
    CCheckListBoxEx* days = CheckList("IDC_LIST_WEEK");
    SetSummary("IDC_EDIT_DAY_HOUR", days->GetDaysText() + "の" + CheckList("IDC_LIST_HOUR")->GetHourPairsText());
    SetSummary("IDC_EDIT_SUMMARY_SRC", CellSummary(kCell1));
    SetSummary("IDC_EDIT_SUMMARY_DST", CellSummary(kCell2));
}

bool CEditCustomCondAdjoinDlg::CanConfirm() const
{
    return !Name().empty() && IsChanged() && !CellList(kCell1.subjects)->GetCheckedCells().empty() &&
           !CellList(kCell2.subjects)->GetCheckedCells().empty();
}

void CEditCustomCondAdjoinDlg::UpdateKindControls()
{
    const int kind = Choice(kKindChoice)->GetSelection() == 1 ? 1 : 0;
    // kind doubles as the position in the pair: 0 shows classes, 1 shows grades.
    ShowOnly({kCell1.classes, kCell1.grades}, kind);
    ShowOnly({kCell2.classes, kCell2.grades}, kind);
    XRCCTRL(*this, "IDC_STATIC_ROOM_DST", wxStaticText)->SetLabel(Choice(kKindChoice)->GetStringSelection());
}
