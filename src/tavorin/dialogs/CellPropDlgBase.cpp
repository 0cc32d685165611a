/*
 * Keeps two clones of every edited cell, a reference copy that stays as it was and a working copy
 * that takes the edits, and compares them to tell whether anything changed. The targets are set
 * first, then the dialog opens, derived dialogs write into the working copies, and OK or Enter
 * leads to ApplyIfChanged. That checks texts and names and hands the working copies to the
 * document, as header cells if the dialog was built on a list or as timetable cells if it was
 * built on a matrix. A failed check leaves the dialog open with the edits kept.
 */
#include "CellPropDlgBase.h"

#include "CellMaster.h"
#include "CustomColorDialog.h"
#include "DocOperations.h"
#include "FileTextCheck.h"
#include "HeaderListCheckListBox.h"
#include "HeaderListComboBox.h"
#include "MessageBox.h"
#include "MultiValueBase.h"
#include "PopupPlacement.h"
#include "TavorinDoc.h"
#include "WxColorRef.h"
#include "YearSchedule.h"

#include <wx/app.h>
#include <wx/button.h>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kColorButton = "IDC_BUTTON_COLOR";
// Five days of periods come first in the hour-type list; added hour types go after them.
constexpr int kWeekdaysBeforeOthers = 5;

// Plain colours use the low 24 bits; anything in the top byte marks that the cells have no single
// colour. 0x000000FF is a colour, 0xFF000000 is not.
bool IsMixed(ColorRef color) { return (color & 0xFF000000) != 0; }

} // namespace

CCellPropDlgBase::CCellPropDlgBase(const HeaderCellListPtr& list, const char* templateName)
    : CDialogBase(templateName, nullptr), m_list(list)
{
    BindCommon();
}

CCellPropDlgBase::CCellPropDlgBase(const MatrixPtr& matrix, const char* templateName)
    : CDialogBase(templateName, nullptr), m_matrix(matrix)
{
    BindCommon();
}

// wx destroys child windows in the base destructor, after this body, so the bound controls still
// exist here and can let go of their lists.
CCellPropDlgBase::~CCellPropDlgBase()
{
    for (HeaderListBinding* binding : m_bindings)
        binding->UnbindList();
}

void CCellPropDlgBase::BindCommon()
{
    m_allowEscape = true;
    m_allowEnter = true;
    Bind(wxEVT_BUTTON, &CCellPropDlgBase::OnOK, this, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &CCellPropDlgBase::OnCharHook, this);
    // Not every dialog template has a colour button.
    if (FindWindow(XRCID(kColorButton)))
        Bind(wxEVT_BUTTON, &CCellPropDlgBase::OnColorButton, this, XRCID(kColorButton));
}

// Null items stay in as null, so that a position in the reference copies, the working copies and
// the indexes means the same item.
void CCellPropDlgBase::SetTargetItems(const std::vector<int>& indexes, const CellVector& items)
{
    m_refCells.clear();
    m_workCells.clear();
    m_itemIndexes = indexes;
    for (const CellPtr& item : items) {
        m_refCells.push_back(item ? item->Clone() : CellPtr());
        m_workCells.push_back(item ? item->Clone() : CellPtr());
    }
}

// Same pairing as for list items, with matrix positions instead of indexes.
void CCellPropDlgBase::SetTargetCells(const std::vector<CPoint>& positions, const CellVector& cells)
{
    m_refCells.clear();
    m_workCells.clear();
    m_cellPositions = positions;
    for (const CellPtr& cell : cells) {
        m_refCells.push_back(cell ? cell->Clone() : CellPtr());
        m_workCells.push_back(cell ? cell->Clone() : CellPtr());
    }
}

// Finds the common text colour: two red cells give red, a red and a blue one give the mixed mark,
// as does having no cells. UpdateControls is virtual, so it reaches the derived dialog before that
// has filled its controls.
bool CCellPropDlgBase::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    m_colorId1 = 0;
    m_colorId2 = 0;
    m_colorWindow = nullptr;
    m_commonColor = kMixedColor;
    std::vector<ColorRef> colors;
    for (const CellPtr& cell : m_workCells)
        if (cell && std::find(colors.begin(), colors.end(), cell->GetTextColor()) == colors.end())
            colors.push_back(cell->GetTextColor());
    if (colors.size() == 1)
        m_commonColor = colors.front();
    UpdateControls();
    MovePopupToCursor(*this);
    return true;
}

CTavorinDoc* CCellPropDlgBase::BeginInit(CHeaderListComboBox* sameSubject,
                                        const std::vector<CSCtrlMultiDataBase*>& controls)
{
    // Called with its class name, since the derived OnInitDialog is what calls this method and a
    // virtual call would recurse.
    CCellPropDlgBase::OnInitDialog();
    // Stays up on return; the derived dialog lowers it when its controls are filled. The returned
    // document can be null.
    m_initializing = true;
    CTavorinDoc* doc = GetActiveDoc();
    if (sameSubject)
        BindListCombo(sameSubject, doc ? doc->GetSubjectList() : nullptr);
    for (CSCtrlMultiDataBase* control : controls)
        control->Reset();
    return doc;
}

// Compares contents, so an edit that was taken back counts as no change.
bool CCellPropDlgBase::IsNoChange() const
{
    for (const CSCtrlMultiDataBase* control : m_watched)
        if (control->IsChanged())
            return false;
    for (size_t i = 0; i < m_workCells.size() && i < m_refCells.size(); ++i) {
        const CellPtr& work = m_workCells[i];
        const CellPtr& ref = m_refCells[i];
        // With a null on either side, only a pair of two nulls is unchanged; IsEqual is reached
        // with both present.
        if (!work || !ref ? work != ref : !work->IsEqual(*ref))
            return false;
    }
    return true;
}

void CCellPropDlgBase::UpdateControls()
{
    // Both answers are fetched before they are combined: CanApply also updates controls in derived
    // dialogs and would be skipped by a short-circuit when nothing has changed.
    const bool changed = !IsNoChange();
    const bool canApply = CanApply();
    EnableItem(wxID_OK, changed && canApply);
}

// Gives the place after the selected item, with -1 passed through. Hour types go no earlier than
// behind the five weekdays: with 6 periods, index 2 is raised to 30 and gives 31, while index 40
// gives 41. As unsigned, -1 is the largest value, so it survives the maximum and comes back as -1.
int CCellPropDlgBase::AddPosition(int index, bool hourType, int periodsPerDay)
{
    if (hourType)
        index = static_cast<int>(
            std::max(static_cast<unsigned>(index), static_cast<unsigned>(kWeekdaysBeforeOthers * periodsPerDay)));
    return index == -1 ? -1 : index + 1;
}

void CCellPropDlgBase::SetColorCtrls(int id1, int id2, wxWindow* window)
{
    m_colorId1 = id1;
    m_colorId2 = id2;
    m_colorWindow = window;
    ApplyCommonColor();
}

void CCellPropDlgBase::AddWatchedCtrl(CSCtrlMultiDataBase* control)
{
    if (control)
        m_watched.push_back(control);
}

// Resets the combo and selects the first entry after the list is set, so that values can be added
// next, and records the combo for unbinding in the destructor.
void CCellPropDlgBase::BindListCombo(CHeaderListComboBox* combo, const HeaderCellListPtr& list, CellVector restriction)
{
    combo->SetHeaderCellList(list, true, std::move(restriction));
    combo->Reset();
    combo->SetSelection(0);
    m_bindings.push_back(combo);
}

void CCellPropDlgBase::BindCheckList(CHeaderListCheckListBox* checkList, const HeaderCellListPtr& list, CellPtr leftOut)
{
    checkList->SetHeaderCellList(list, {}, std::move(leftOut));
    m_bindings.push_back(checkList);
}

void CCellPropDlgBase::SetCommonColor(ColorRef color)
{
    m_commonColor = color;
    ApplyCommonColor();
    InvalidateAll();
}

// Paints up to three windows; an id of 0 or a null window is left out.
void CCellPropDlgBase::ApplyCommonColor()
{
    for (wxWindow* window : {m_colorId1 ? FindWindow(m_colorId1) : nullptr,
                             m_colorId2 ? FindWindow(m_colorId2) : nullptr, m_colorWindow}) {
        if (!window)
            continue;
        if (IsMixed(m_commonColor)) {
            window->SetForegroundColour(*wxBLACK);
            window->SetBackgroundColour(ToWxColour(kMixedBackColor));
        } else {
            window->SetForegroundColour(ToWxColour(m_commonColor));
            // The null colour restores the default background, which clears the one set earlier
            // for mixed colours.
            window->SetBackgroundColour(wxNullColour);
        }
        window->Refresh();
    }
}

// Throws away the edits of the working copy by taking the reference values again. The text colour
// is not read from a control afterwards, so a colour already chosen or taken from a grade has to
// be put back here. Both copies must be non-null.
CellBase2& CCellPropDlgBase::RestartWorkCell(size_t i)
{
    CellBase2& work = *m_workCells[i];
    work = *m_refCells[i];
    if (m_colorChanged || m_gradeColorTaken)
        work.SetTextColor(m_commonColor);
    return work;
}

// A new item follows the colour of its grade until the user picks a colour; after that, and when
// existing items are edited, the grade has no influence.
void CCellPropDlgBase::TakeGradeColor(const CellPtr& grade)
{
    if (!m_addMode || m_colorChanged || !grade || grade->GetCellType() != CellKind::YearType)
        return;
    for (const CellPtr& cell : m_workCells)
        if (cell && cell->GetTextColor() != grade->GetTextColor())
            cell->SetTextColor(grade->GetTextColor());
    SetCommonColor(grade->GetTextColor());
    m_gradeColorTaken = true;
}

bool CCellPropDlgBase::ConfirmGradeless(int gradeSelection)
{
    // Selection 0 means no grade; the question is needed only while the document option for a
    // default last grade is off.
    if (gradeSelection != 0 || GetLastYearRoom2DefaultFlag())
        return true;
    const char* question =
        "マスタ編集の[学年編集]で[末尾を標準学年に設定]にチェックを入れない状態で、\n"
        "学年を未指定にすると週日課への割り当てがうまくいかない場合があります。\n"
        "[時間割]右上の[日課表更新]ボタンを押しても[先生日課表]がうまく更新できない場合、\n"
        "学年未指定用の学年を追加し、[末尾を標準学年に設定]にチェックを入れるか、\n"
        "いずれかの[学年]を設定してください。\n\n"
        "この画面の状態を確定する場合、[OK]、戻る場合は[ｷｬﾝｾﾙ]を選択してください。";
    return ShowMessageBox(wxString::FromUTF8(question), wxTheApp->GetAppDisplayName(), wxOK | wxCANCEL, this) == wxOK;
}

void CCellPropDlgBase::OnColorButton(wxCommandEvent&)
{
    TransferDataFromWindow();
    // Mixed colours have no sensible starting value, so the chooser opens on 0, black. Cancel
    // gives no value and leaves the cells alone.
    const std::optional<ColorRef> chosen = ChooseCustomColor(this, IsMixed(m_commonColor) ? 0 : m_commonColor);
    if (chosen) {
        SetCommonColor(*chosen);
        for (const CellPtr& cell : m_workCells)
            if (cell && cell->GetTextColor() != *chosen)
                cell->SetTextColor(*chosen);
        // Set even if the same colour was picked again; OK stays tied to the comparison of the
        // cells.
        m_colorChanged = true;
    }
    UpdateControls();
}

void CCellPropDlgBase::OnCharHook(wxKeyEvent& event)
{
    // Enter confirms the dialog even while OK is disabled, as the default button's key; a focused
    // button keeps Enter as its own click.
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !dynamic_cast<wxButton*>(FindFocus())) {
        ApplyIfChanged();
        return;
    }
    event.Skip();
}

void CCellPropDlgBase::OnOK(wxCommandEvent&) { ApplyIfChanged(); }

void CCellPropDlgBase::ApplyIfChanged()
{
    if (!TransferDataFromWindow())
        return;
    UpdateControls();
    if (!CheckBeforeApply())
        return;
    // Folding alters the texts, so it comes before the search for characters that cannot be stored
    // and before the comparison with the reference copies.
    for (const CellPtr& cell : m_workCells)
        if (cell)
            FoldCellTextsForFile(*cell);
    for (const CellPtr& cell : m_workCells) {
        if (!cell)
            continue;
        if (const std::optional<char32_t> c = FindUnstorableChar(*cell)) {
            MessageBoxF("%s", UnstorableCharMessage(*c).c_str());
            return;
        }
    }
    if (IsNoChange())
        return;
    // Without a list or matrix there is nothing to write to; the dialog just closes with OK and
    // the working copies hold the result.
    if (!m_list && !m_matrix) {
        EndModal(wxID_OK);
        return;
    }
    if (m_list && !m_workCells.empty() && m_workCells.front()) {
        CellBase2& first = *m_workCells.front();
        first.UpdateName();
        const int same = m_list->IndexOfName(first.GetName());
        // Either way of saying "not found" fails this test: the count itself is not below the
        // count, and -1 becomes the largest unsigned value.
        const bool taken = static_cast<unsigned>(same) < m_list->GetCount();
        // When adding, a taken name matters only if the list wants unique names. When editing,
        // finding the item itself is fine: for item 4 a match at 4 passes and a match at 2 is
        // refused.
        const bool duplicate = m_addMode ? m_list->IsUniqueNames() && taken
                                         : taken && (m_itemIndexes.empty() || same != m_itemIndexes.front());
        if (duplicate) {
            MessageBoxF("既に同じ名前が登録されています。");
            return;
        }
    }
    if (!ApplyToDocument()) {
        MessageBoxF("制限がかかっているため変更出来ませんでした");
        return;
    }
    EndModal(wxID_OK);
}

bool CCellPropDlgBase::ApplyToDocument()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || m_workCells.empty())
        return false;
    DocOperations operations(*doc);
    if (!m_list)
        return operations.SetCells(m_cellPositions, m_workCells, m_matrix.get());
    if (!m_addMode)
        return operations.SetHeaderCells(m_itemIndexes, m_workCells);
    const CellPtr& item = m_workCells.front();
    if (!item)
        return false;
    // No selected place is treated as index -1, which AddPosition passes through.
    if (m_itemIndexes.empty())
        m_itemIndexes.push_back(-1);
    const bool hourType = item->GetCellType() == CellKind::HourType;
    const int periods = doc->GetYearSchedule() ? static_cast<int>(doc->GetYearSchedule()->GetHourNum()) : 0;
    const int position = AddPosition(m_itemIndexes.front(), hourType, periods);
    // Stores the raised index, so 2 with 6 periods becomes 30. A second attempt then works out the
    // same position again.
    if (hourType && m_itemIndexes.front() != -1)
        m_itemIndexes.front() = position - 1;
    // The document gets a clone of its own, and the working copy stays with the dialog.
    return operations.AddHeaderCell(position, item->Clone());
}

// Keeps the order of first appearance and drops empty names: "A", "", "B", "A" gives "A,B".
std::string JoinUniqueNames(const std::vector<std::string>& names)
{
    std::vector<std::string> seen;
    std::string joined;
    for (const std::string& name : names) {
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        joined += (joined.empty() ? "" : ",") + name;
    }
    return joined;
}
