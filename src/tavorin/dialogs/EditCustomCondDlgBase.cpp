/*
 * Holds what the condition dialogs share: name, visibility, colour, draw type, days and optional
 * periods. OnInitDialog makes a work condition, from the source if there is one, and fills the
 * controls, leaving the kind's own fields to virtual methods. Check list, preset and most choice
 * events then pass through OnConditionChanged, which writes the controls to the work condition and
 * refreshes the summaries and the OK button; name, draw type and colour have handlers of their
 * own. OnOK hands the work condition to the document.
 */
#include "EditCustomCondDlgBase.h"

#include "CheckListBoxEx.h"
#include "CustomColorDialog.h"
#include "DocOperations.h"
#include "DrawTypeComboBox.h"
#include "FileTextCheck.h"
#include "HeaderListCheckListBox.h"
#include "MultiValueControls.h"
#include "TavorinDoc.h"
#include "TextCodec.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <stdexcept>

std::vector<int> DaysToListIndices(const std::vector<std::int32_t>& days)
{
    std::vector<int> indexes;
    // Stored days count from 1 and list entries from 0, so days {1, 3} become indices {0, 2}.
    for (std::int32_t day : days)
        indexes.push_back(day - 1);
    return indexes;
}

void SelectWeekdays(CCheckListBoxEx& list)
{
    list.SetCheckedIndexes({0, 1, 2, 3, 4});
}

void SelectMorning(CCheckListBoxEx& list, int count)
{
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes.push_back(i);
    list.SetCheckedIndexes(indexes);
}

void SelectAfternoon(CCheckListBoxEx& list)
{
    std::vector<int> indexes;
    // The start is fixed at the fifth entry: a list of six gives 4 and 5, one of four or fewer
    // gives an empty set.
    for (int i = 4; i < static_cast<int>(list.GetCount()); ++i)
        indexes.push_back(i);
    list.SetCheckedIndexes(indexes);
}

CEditCustomCondDlgBase::CEditCustomCondDlgBase(wxWindow* parent, const Setup& layout)
    : CDialogBase(layout.templateName, parent), m_layout(layout), m_iniName(layout.iniName)
{
    m_allowEscape = true;
    m_allowEnter = true;
    Bind(wxEVT_TEXT, &CEditCustomCondDlgBase::OnNameChanged, this, XRCID("IDC_EDIT_TITLE"));
    // Bound without an id, so it receives the events of the derived dialogs' check lists too;
    // command events travel up from child controls.
    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { OnConditionChanged(); });
    Bind(wxEVT_CHOICE, &CEditCustomCondDlgBase::OnChoice, this);
    Bind(wxEVT_BUTTON, &CEditCustomCondDlgBase::OnColor, this, XRCID("IDC_BUTTON_COLOR2"));
    Bind(wxEVT_BUTTON, &CEditCustomCondDlgBase::OnOK, this, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &CEditCustomCondDlgBase::OnCharHook, this);
    BindPreset("IDC_BUTTON_DAY_ALL", [this] { CheckList("IDC_LIST_WEEK")->CheckAll(); });
    BindPreset("IDC_BUTTON_DAY_WEEKDAY", [this] { SelectWeekdays(*CheckList("IDC_LIST_WEEK")); });
    if (m_layout.hasPeriodList) {
        BindPreset("IDC_BUTTON_HOUR_ALL", [this] { CheckList("IDC_LIST_HOUR")->CheckAll(); });
        BindPreset("IDC_BUTTON_HOUR_AM", [this] { SelectMorning(*CheckList("IDC_LIST_HOUR"), m_layout.morningItems); });
        BindPreset("IDC_BUTTON_HOUR_PM", [this] { SelectAfternoon(*CheckList("IDC_LIST_HOUR")); });
    }
}

CTavorinDoc& CEditCustomCondDlgBase::Doc() const
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        throw std::logic_error("a condition dialog needs the active document");
    return *doc;
}

CHeaderListCheckListBox* CEditCustomCondDlgBase::CellList(const char* name) const
{
    return XRCCTRL(*this, name, CHeaderListCheckListBox);
}

CCheckListBoxEx* CEditCustomCondDlgBase::CheckList(const char* name) const
{
    return XRCCTRL(*this, name, CCheckListBoxEx);
}

CSCombBox* CEditCustomCondDlgBase::Choice(const char* name) const
{
    return XRCCTRL(*this, name, CSCombBox);
}

bool CEditCustomCondDlgBase::OnInitDialog()
{
    // Set before any control is filled: events raised meanwhile would otherwise write half-filled
    // controls over the work condition.
    m_initialising = true;
    CDialogBase::OnInitDialog();
    m_workCondition = m_srcCondition ? CopyWarningCondition(m_srcCondition)
                                     : CreateWarningCondition(&Doc(), m_layout.kind);
    CheckList("IDC_LIST_WEEK")->SetDays(DaysToListIndices(m_workCondition->GetDays()));
    if (m_layout.hasPeriodList)
        InitPeriodList(*CheckList("IDC_LIST_HOUR"), Doc().GetPeriodsPerDay(), m_workCondition->GetPeriods());
    XRCCTRL(*this, "IDC_COMBO_DRAW_TYPE", CDrawTypeComboBox)->Init(m_workCondition->GetDrawType());
    CheckList("IDC_LIST_DRAW")->SetSampleItem(wxString::FromUTF8("表示状態"), m_workCondition->IsShow(),
                                              m_workCondition->GetColor(), m_workCondition->GetDrawType());
    InitKindControls();
    // ChangeValue sends no text event, so OnNameChanged does not run and m_name has to be set
    // here.
    m_name = m_workCondition->GetName();
    XRCCTRL(*this, "IDC_EDIT_TITLE", wxTextCtrl)->ChangeValue(wxString::FromUTF8(m_name));
    UpdateSummaryTexts();
    // Runs before the sizing below, because UpdateKindControls can change which lists are shown.
    UpdateControls();
    // The layout was sized with every list of a shared place counted; size it for the shown ones.
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
    Layout();
    AddToolTips({"IDC_EDIT_TITLE", "IDC_LIST_DRAW", "IDC_COMBO_DRAW_TYPE", "IDC_BUTTON_COLOR2", "IDC_LIST_WEEK",
                 "IDC_BUTTON_DAY_ALL", "IDC_BUTTON_DAY_WEEKDAY"});
    if (m_layout.hasPeriodList)
        AddToolTips({"IDC_LIST_HOUR", "IDC_BUTTON_HOUR_ALL", "IDC_BUTTON_HOUR_AM", "IDC_BUTTON_HOUR_PM"});
    m_initialising = false;
    return true;
}

void CEditCustomCondDlgBase::InitPeriodList(CCheckListBoxEx& list, int periodsPerDay,
                                            const std::vector<std::int32_t>& periods)
{
    list.SetHours(periodsPerDay, std::vector<int>(periods.begin(), periods.end()));
}

void CEditCustomCondDlgBase::ApplyCommonFields()
{
    const bool show = CheckList("IDC_LIST_DRAW")->IsChecked(0);
    if (m_workCondition->IsShow() != show)
        m_workCondition->SetShow(show);
    // Days are stored as numbers from the list, periods as entry indexes; this matches the loading
    // side, which shifts only the days.
    const std::vector<int> days = CheckList("IDC_LIST_WEEK")->GetCheckedNumbers();
    m_workCondition->SetDays(std::vector<std::int32_t>(days.begin(), days.end()));
    if (m_layout.hasPeriodList) {
        const std::vector<int> periods = CheckList("IDC_LIST_HOUR")->GetCheckedIndexes();
        m_workCondition->SetPeriods(std::vector<std::int32_t>(periods.begin(), periods.end()));
    }
}

void CEditCustomCondDlgBase::OnConditionChanged()
{
    if (!m_workCondition || m_initialising)
        return;
    // The work condition must be current before the rest: CanConfirm may compare it with the
    // source through IsChanged.
    ApplyCommonFields();
    ApplyKindFields();
    UpdateSummaryTexts();
    UpdateControls();
}

bool CEditCustomCondDlgBase::IsChanged() const
{
    // A new condition has no source and counts as changed from the start.
    return !m_srcCondition || !m_workCondition->IsSameCondition(m_srcCondition.get());
}

void CEditCustomCondDlgBase::UpdateControls()
{
    if (!m_workCondition)
        return;
    UpdateKindControls();
    EnableItem(wxID_OK, CanConfirm());
}

void CEditCustomCondDlgBase::OnNameChanged(wxCommandEvent&)
{
    m_name = XRCCTRL(*this, "IDC_EDIT_TITLE", wxTextCtrl)->GetValue().utf8_string();
    if (!m_workCondition)
        return;
    m_workCondition->SetName(m_name);
    UpdateControls();
}

void CEditCustomCondDlgBase::OnChoice(wxCommandEvent& event)
{
    if (!m_workCondition || m_initialising)
        return;
    // The draw type is not part of ApplyCommonFields, so it is stored here and passed to the
    // sample item; any other choice takes the common path.
    if (event.GetId() != XRCID("IDC_COMBO_DRAW_TYPE")) {
        OnConditionChanged();
        return;
    }
    const int drawType = SelectedValue("IDC_COMBO_DRAW_TYPE");
    m_workCondition->SetDrawType(drawType);
    CheckList("IDC_LIST_DRAW")->SetDrawBits({drawType});
    UpdateControls();
}

void CEditCustomCondDlgBase::OnColor(wxCommandEvent&)
{
    if (!m_workCondition)
        return;
    const std::optional<ColorRef> color = ChooseCustomColor(this, m_workCondition->GetColor());
    if (!color)
        return;
    m_workCondition->SetColor(*color);
    CheckList("IDC_LIST_DRAW")->SetBackColors({*color});
    UpdateControls();
}

void CEditCustomCondDlgBase::OnCharHook(wxKeyEvent& event)
{
    // Enter is the default button's key from any control but a button, which keeps it as its own click;
    // the check lists and choices would otherwise take it.
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !dynamic_cast<wxButton*>(FindFocus())) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        // OnOK is called directly, whether or not the button is enabled, so its own CanConfirm
        // test is what stops Enter.
        OnOK(ok);
        return;
    }
    event.Skip();
}

void CEditCustomCondDlgBase::OnOK(wxCommandEvent&)
{
    if (!m_workCondition || !CanConfirm())
        return;
    // The file keeps names in code page 932: fold what has a form there, refuse what has none.
    const std::string name = TextCodec::FoldForCp932(m_name);
    const TextCodec::Conversion conversion = TextCodec::Utf8ToCp932(name);
    // Only the first character without a code page 932 form is reported; the dialog stays open
    // with the typed name.
    if (!conversion.unencodable.empty()) {
        MessageBoxF("%s", UnstorableCharMessage(conversion.unencodable.front()).c_str());
        return;
    }
    // The folded name is stored, while m_name keeps what was typed.
    m_workCondition->SetName(name);
    DocOperations operations(Doc());
    // With a source the entry at m_index is replaced, without one an entry is added. A refusal
    // leaves the dialog open so that another name can be tried.
    const bool stored = m_srcCondition ? operations.SetWarninigCondition(m_index, m_workCondition)
                                       : operations.AddWarninigCondition(m_workCondition, m_index);
    if (!stored) {
        MessageBoxF("既に同じ名前が登録済みです。名前を変更して登録してください。");
        return;
    }
    EndModal(wxID_OK);
}

const std::string& CEditCustomCondDlgBase::GetSummaryText(const char* editName) const
{
    // Static, because the method returns a reference and needs something lasting to refer to for
    // an unknown name.
    static const std::string kNone;
    const auto found = m_summaries.find(editName);
    return found == m_summaries.end() ? kNone : found->second;
}

void CEditCustomCondDlgBase::SetSummary(const char* editName, const std::string& text)
{
    m_summaries[editName] = text;
    std::string shown = text;
    // Drops the \r of each pair, so "a\r\nb" is shown as "a\nb"; the stored summary keeps both.
    // The search resumes at the same position, now the \n.
    for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at))
        shown.erase(at, 1);
    if (auto* edit = XRCCTRL(*this, editName, wxTextCtrl))
        edit->ChangeValue(wxString::FromUTF8(shown));
}

void CEditCustomCondDlgBase::BindCellList(const char* name, int cellKind, const WarningCellList& checked)
{
    CHeaderListCheckListBox* list = CellList(name);
    // The entries have to be in the list before cells can be checked in it.
    list->SetHeaderCellList(Doc().GetHeaderCellList(cellKind));
    list->SetCheckedCells(ResolveWarningCellList(&Doc(), checked));
}

bool CEditCustomCondDlgBase::StoreCellList(WarningCellList& stored, const char* name, bool force) const
{
    const CellVector checked = CellList(name)->GetCheckedCells();
    // Stored entries are resolved to cells first, as the list returns cells. Equal lists are left
    // untouched and reported as unchanged unless force is set.
    if (!force && checked == ResolveWarningCellList(&Doc(), stored))
        return false;
    stored = MakeWarningCellList(checked);
    return true;
}

std::string CEditCustomCondDlgBase::CheckedText(const char* name, const char* noneText, const char* allText) const
{
    return CellList(name)->GetCheckedText(noneText, allText);
}

void CEditCustomCondDlgBase::FillChoice(const char* name, std::initializer_list<std::pair<const char*, int>> entries,
                                        int selection)
{
    CSCombBox* choice = Choice(name);
    choice->Clear();
    for (const auto& [text, value] : entries)
        choice->AppendItem(wxString::FromUTF8(text), value);
    choice->SetSelection(selection);
}

void CEditCustomCondDlgBase::FillNumbers(const char* name, int count)
{
    CSCombBox* choice = Choice(name);
    choice->Clear();
    // A count of 3 gives the entries 1, 2 and 3 with the same values; position 0 then selects
    // value 1.
    for (int i = 1; i <= count; ++i)
        choice->AppendItem(wxString::Format("%d", i), i);
    choice->SetSelection(0);
}

int CEditCustomCondDlgBase::SelectedValue(const char* name) const
{
    const CSCombBox* choice = Choice(name);
    return choice->GetItemData(choice->GetSelection());
}

void CEditCustomCondDlgBase::SelectValue(const char* name, int value)
{
    CSCombBox* choice = Choice(name);
    // The first entry with the value wins; if none has it, the current selection stays.
    for (int i = 0; i < static_cast<int>(choice->GetCount()); ++i) {
        if (choice->GetItemData(i) == value) {
            choice->SetSelection(i);
            return;
        }
    }
}

void CEditCustomCondDlgBase::ShowOnly(std::initializer_list<const char*> lists, int shown)
{
    bool changed = false;
    int index = 0;
    for (const char* name : lists) {
        wxWindow* list = FindWindow(XRCID(name));
        // Show returns true only if the visibility changed, so a repeated call costs no new
        // layout. index advances for each name: with shown 1 the first is hidden and the second
        // shown.
        changed |= list->Show(index++ == shown);
    }
    if (changed)
        Layout();
}

const char* CEditCustomCondDlgBase::VisibleOf(std::initializer_list<const char*> lists) const
{
    // IsShown reads the control's own flag, so this works before the dialog is on screen. With all
    // hidden the first name is returned, so the list must not be empty.
    for (const char* name : lists)
        if (FindWindow(XRCID(name))->IsShown())
            return name;
    return *lists.begin();
}

void CEditCustomCondDlgBase::BindPreset(const char* buttonName, std::function<void()> action)
{
    Bind(wxEVT_BUTTON, [this, action = std::move(action)](wxCommandEvent&) {
        // The handler reports the change itself instead of relying on the list to send an event
        // when checks are set in code.
        action();
        OnConditionChanged();
    }, XRCID(buttonName));
}

void CEditCustomCondDlgBase::BindClear(const char* buttonName, const char* listName)
{
    // The lambda keeps the pointer, not the text, so listName must outlive the dialog, as a string
    // literal does.
    BindPreset(buttonName, [this, listName] { CheckList(listName)->UncheckAll(); });
}

void CEditCustomCondDlgBase::BindClearVisible(const char* buttonName, std::initializer_list<const char*> lists)
{
    // The array behind an initializer_list ends with the call, so the names are copied for the
    // handler.
    std::vector<const char*> names(lists);
    BindPreset(buttonName, [this, names] {
        for (const char* name : names)
            if (FindWindow(XRCID(name))->IsShown())
                CheckList(name)->UncheckAll();
    });
}

void CEditCustomCondDlgBase::AddToolTips(std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        AddToolTip(m_layout.tipSection, XRCID(key), key);
}
