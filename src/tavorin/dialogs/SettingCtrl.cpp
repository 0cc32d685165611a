/*
 * Runs a pane of two check lists: the program's options, held by the SettingInfo singleton, and
 * the warning conditions, held by the document. User actions write to SettingInfo or go through
 * DocOperations, and the pane, a receiver of both sources from OnInitDialog to its destructor,
 * reloads its lists in the change handlers. Rows are matched by index: option row i is setting i
 * and kSamples[i], and condition row i is condition i of the document's manager. UpdateControls
 * brings the enabled states and the show box up to date after a change.
 */
#include "SettingCtrl.h"

#include "CheckListBoxEx.h"
#include "CustomColorDialog.h"
#include "DocOperations.h"
#include "EditCustomCondAdjoinDlg.h"
#include "EditCustomCondMaxNumDlg.h"
#include "EditCustomCondPinpointDlg.h"
#include "EditCustomCondSameNumDlg.h"
#include "TavorinDoc.h"
#include "WarningConditionKinds.h"
#include "WarningConditionManager.h"
#include "WxColorRef.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>

#include <memory>

namespace {

using S = SettingInfo;

// The look of one option's sample: the draw bits go to the list as they are, while the slot is
// turned into a colour by ApplySamples on each call.
struct OptionSample {
    int drawBits;
    unsigned slot;
};

// This value and the next lie just past the real colour slots. ApplySamples resolves them itself
// instead of asking the settings, and the range test in ColorSlotOf turns both into kNoSlot, so
// the user cannot choose a colour for them.
constexpr unsigned kWindowColor = S::COLOR_NUM;     // the window background
constexpr unsigned kBlack = S::COLOR_NUM + 1;

// How each option's mark looks, in option order. Slots 17 and 19 have no key in the settings file, so
// a colour chosen for them lasts for this run only.
constexpr OptionSample kSamples[S::BOOL_NUM] = {
    {2, kWindowColor}, {2, kWindowColor}, {2, kWindowColor}, {2, kWindowColor},
    {2, kWindowColor}, {2, kWindowColor}, {2, kWindowColor}, {2, kWindowColor},
    {1, kWindowColor},
    {2, S::COLOR_SEL_SAME_ROOM_SAME_SUBJECT2},
    {2, S::COLOR_SEL_SAME_ROOM2},
    {2, S::COLOR_SEL_SAME_SUBJECT2},
    {2, S::COLOR_SEL_SAME_TEACHEWR_SUBJECT2},
    {4, S::COLOR_CLASS_DUPULICATE_ROOM_DAY},
    {4, S::COLOR_CANDIDATE_SWAP_ROOM},
    {8, S::COLOR_DIFF_WEEKAB_CLASS},
    {4, S::COLOR_XLS_DIFF_WEEKAB_CLASS},
    {8, S::COLOR_DIFF_PLAN_CLASS},
    {2, S::COLOR_XLS_DIFF_PLAN_CLASS},
    {4, kBlack},
    {4, S::COLOR_UNUSED17},
    {4, S::COLOR_UNUSED19},
    {16, S::COLOR_DUPLICATE_CLASS_DAY},
    {4, S::COLOR_UNUSED17},
    {4, S::COLOR_DISP_MAX_NUM_PER_HOUR_OVER},
    {4, S::COLOR_UNUSED19},
    {2, kWindowColor},
};

// The condition types the type choice offers, in its order.
constexpr int kTypes[] = {WARNING_KIND_ADJOIN, WARNING_KIND_MAX_NUM, WARNING_KIND_SAME_HOUR, WARNING_KIND_PINPOINT};
// Must stay in step with kTypes: the row picked in the type choice is used as an index into that
// array.
const char* const kTypeNames[] = {"隣接コマ警告", "最大コマ数警告", "同時コマ数警告", "特定コマ警告"};

const char* const kToolTipControls[] = {
    "IDC_LIST2",          "IDC_CHECK_SHOW_CUSTOM_COND", "IDC_COMBO_TYPE",         "IDC_BUTTON_CUSTOM_UP",
    "IDC_BUTTON_CUSTOM_DOWN", "IDC_BUTTON_ADD_CUSTOM",  "IDC_BUTTON_EDIT_CUSTOM", "IDC_BUTTON_DEL_CUSTOM",
    "IDC_LIST3",
};

ColorRef SystemColor(wxSystemColour which)
{
    return ToColorRef(wxSystemSettings::GetColour(which));
}

// Gives null for a type outside the four cases, which EditCustomCondition takes as nothing to
// open.
std::unique_ptr<CEditCustomCondDlgBase> MakeConditionDialog(wxWindow* parent, int type)
{
    switch (type) {
    case WARNING_KIND_ADJOIN: return std::make_unique<CEditCustomCondAdjoinDlg>(parent);
    case WARNING_KIND_MAX_NUM: return std::make_unique<CEditCustomCondMaxNumDlg>(parent);
    case WARNING_KIND_SAME_HOUR: return std::make_unique<CEditCustomCondSameNumDlg>(parent);
    case WARNING_KIND_PINPOINT: return std::make_unique<CEditCustomCondPinpointDlg>(parent);
    default: return nullptr;
    }
}

} // namespace

unsigned CSettingCtrl::ColorSlotOf(unsigned option)
{
    // The option is checked against BOOL_NUM before the table is read, so an index past its end
    // gives kNoSlot instead of reading beyond it.
    return option < S::BOOL_NUM && kSamples[option].slot < S::COLOR_NUM ? kSamples[option].slot : kNoSlot;
}

CSettingCtrl::CSettingCtrl(wxWindow* parent, CTavorinDoc& doc)
    : CPaneDialogBase("IDD_MOVE_SETTING_CTRL", parent), m_doc(doc)
{
    m_options = XRCCTRL(*this, "IDC_LIST2", CCheckListBoxEx);
    m_conditions = XRCCTRL(*this, "IDC_LIST3", CCheckListBoxEx);
    m_type = XRCCTRL(*this, "IDC_COMBO_TYPE", wxChoice);
    m_showCustom = XRCCTRL(*this, "IDC_CHECK_SHOW_CUSTOM_COND", wxCheckBox);
    // The longest options are wider than the pane's default width.
    m_options->SetWrapText(true);

    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { OnOptionChecked(); }, XRCID("IDC_LIST2"));
    Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ChooseColor(); }, XRCID("IDC_LIST2"));
    Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { OnConditionChecked(); }, XRCID("IDC_LIST3"));
    Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EditCustomCondition(false); }, XRCID("IDC_LIST3"));
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnConditionSelected(); }, XRCID("IDC_LIST3"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditCustomCondition(true); }, XRCID("IDC_BUTTON_ADD_CUSTOM"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditCustomCondition(false); }, XRCID("IDC_BUTTON_EDIT_CUSTOM"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, XRCID("IDC_BUTTON_DEL_CUSTOM"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(true); }, XRCID("IDC_BUTTON_CUSTOM_UP"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(false); }, XRCID("IDC_BUTTON_CUSTOM_DOWN"));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The box is written to the document first; UpdateControls then sets it from the document,
        // so it ends up showing what the document holds.
        DocOperations(m_doc).SetEnableWarninigConditionFlag(m_showCustom->GetValue());
        UpdateControls();
    }, XRCID("IDC_CHECK_SHOW_CUSTOM_COND"));
    // Bound after the base's hook, so it sees Escape first.
    Bind(wxEVT_CHAR_HOOK, &CSettingCtrl::OnCharHook, this);
}

CSettingCtrl::~CSettingCtrl()
{
    // Both sources were given this pane's address in OnInitDialog and would go on calling it after
    // its end. The document is held by reference, so it has to outlive the pane.
    SettingInfo::Instance().RemoveReceiver(this);
    m_doc.RemoveReceiver(this);
}

bool CSettingCtrl::OnInitDialog()
{
    CPaneDialogBase::OnInitDialog();
    m_doc.AddReceiver(this);

    std::vector<CCheckListBoxEx::NewItem> items;
    const SettingInfo& settings = SettingInfo::Instance();
    for (unsigned i = 0; i < S::BOOL_NUM; ++i)
        items.push_back({wxString::FromUTF8(S::GetBoolLabel(i)), static_cast<CCheckListBoxEx::ItemData>(i),
                         settings.GetBool(i)});
    m_options->SetItems(items);

    m_type->Clear();
    for (const char* name : kTypeNames)
        m_type->Append(wxString::FromUTF8(name));
    m_type->SetSelection(0);

    SettingInfo::Instance().AddReceiver(this);

    std::vector<int> bits;
    for (const OptionSample& sample : kSamples)
        bits.push_back(sample.drawBits);
    // The rows must exist before their looks are set: colours and draw bits are passed as one
    // entry per option, in the order of the items.
    m_options->SetTextColors(std::vector<ColorRef>(S::BOOL_NUM, SystemColor(wxSYS_COLOUR_WINDOWTEXT)));
    m_options->SetDrawBits(bits);
    ApplySamples();

    for (const char* name : kToolTipControls)
        AddToolTip("IDD_MOVE_SETTING_CTRL", XRCID(name), name);

    // Comes last because it ends in UpdateControls, which reads the tick of the move limit option
    // and enables option rows, so the options list has to be filled by then.
    FillConditions();
    return true;
}

void CSettingCtrl::ApplySamples()
{
    // Read from the slots every time: two options share slot 17 and two slot 19, and a colour chosen
    // for one shows on both.
    const SettingInfo& settings = SettingInfo::Instance();
    std::vector<ColorRef> samples;
    for (const OptionSample& sample : kSamples)
        samples.push_back(sample.slot == kWindowColor ? SystemColor(wxSYS_COLOUR_WINDOW)
                          : sample.slot == kBlack     ? ColorRef(0)
                                                      : settings.GetColor(sample.slot));
    // The list gets new colours only when at least one differs from what it already has, so a
    // settings change that touches no colour leaves its samples alone.
    if (samples != m_options->GetBackColors())
        m_options->SetBackColors(std::move(samples));
}

void CSettingCtrl::UpdateControls()
{
    // The options from BOOL_LIMIT_SAME_TEACHER to BOOL_ENABLE_CANDIDATE_SWAP_CLASS are treated as
    // one unbroken run that can be used only while the move limit is ticked. An option inserted
    // between those two in the enum would fall under the same tick.
    const bool limits = m_options->IsChecked(S::BOOL_ENABLE_MOVE_LIMIT);
    for (unsigned i = S::BOOL_LIMIT_SAME_TEACHER; i <= S::BOOL_ENABLE_CANDIDATE_SWAP_CLASS; ++i)
        m_options->EnableItem(i, limits);
    // The schedule is tested first, so the pattern count is not asked for without one. The two
    // week options need at least two patterns: a count of 1 disables them.
    const bool weekKinds = m_doc.GetYearSchedule() && m_doc.GetWeekPatternCount() > 1;
    m_options->EnableItem(S::BOOL_DISP_DIFF_WEEKAB_CLASS, weekKinds);
    m_options->EnableItem(S::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS, weekKinds);

    const std::vector<int> selected = m_conditions->GetSelections();
    const size_t n = selected.size();
    const int current = m_conditions->GetCurrentItem();
    // With three rows last is 2: row 0 can only go down, row 2 only up, and row 1 both ways. An
    // empty list gives -1, so neither button is enabled.
    const int last = static_cast<int>(m_conditions->GetCount()) - 1;
    FindWindow(XRCID("IDC_BUTTON_EDIT_CUSTOM"))->Enable(n == 1);
    FindWindow(XRCID("IDC_BUTTON_DEL_CUSTOM"))->Enable(n >= 1);
    FindWindow(XRCID("IDC_BUTTON_CUSTOM_UP"))->Enable(n == 1 && current > 0);
    FindWindow(XRCID("IDC_BUTTON_CUSTOM_DOWN"))->Enable(n == 1 && current >= 0 && current < last);
    // SetValue on a wxCheckBox sends no checkbox event, so setting the box here does not run its
    // handler and write to the document again.
    m_showCustom->SetValue(m_doc.GetWarningConditions().IsEnable());
}

void CSettingCtrl::FillOptionChecks()
{
    const SettingInfo& settings = SettingInfo::Instance();
    // Limited by the rows in the list as well as by BOOL_NUM, so that a call before the list is
    // filled ticks nothing.
    for (unsigned i = 0; i < S::BOOL_NUM && i < m_options->GetCount(); ++i)
        m_options->Check(i, settings.GetBool(i));
}

void CSettingCtrl::FillConditions()
{
    const WarningConditionManager& manager = m_doc.GetWarningConditions();
    std::vector<CCheckListBoxEx::NewItem> items;
    std::vector<ColorRef> colors;
    std::vector<int> bits;
    for (const WarningConditionPtr& condition : manager.GetConditions()) {
        // The item data is a bare pointer and does not keep the condition alive. The handlers here
        // look conditions up by row index instead, so the rows must keep the manager's order.
        items.push_back({wxString::FromUTF8(condition->GetName()),
                         reinterpret_cast<CCheckListBoxEx::ItemData>(condition.get()), condition->IsShow()});
        colors.push_back(condition->GetColor());
        bits.push_back(condition->GetDrawType());
    }
    m_conditions->SetItems(items);
    m_conditions->SetTextColors(std::vector<ColorRef>(items.size(), ColorRef(0)));
    m_conditions->SetBackColors(colors);
    m_conditions->SetDrawBits(bits);
    UpdateControls();
}

void CSettingCtrl::SelectCondition(int index)
{
    m_conditions->DeselectAll();
    // An index equal to the count is out of range too. Callers rely on -1 from an emptied list,
    // where count - 1 is -1, to clear both the selection and the current row.
    if (index < 0 || index >= static_cast<int>(m_conditions->GetCount())) {
        m_conditions->SetCurrentItem(-1);
        return;
    }
    m_conditions->Select(static_cast<size_t>(index));
    m_conditions->SetCurrentItem(index);
    m_conditions->ScrollToRow(static_cast<size_t>(index));
}

void CSettingCtrl::OnSettingChanged(SettingInfo*)
{
    FillOptionChecks();
    ApplySamples();
    UpdateControls();
    Refresh();
}

void CSettingCtrl::OnDocumentRebuilt(CTavorinDoc* doc)
{
    // The options are refreshed along with the conditions because the state of the two week
    // options depends on the document's schedule.
    OnSettingChanged(&SettingInfo::Instance());
    OnWarningConditionChanged(doc, -1);
}

void CSettingCtrl::OnWarningConditionChanged(CTavorinDoc*, int)
{
    FillConditions();
}

void CSettingCtrl::OnWarningConditionShowChanged(CTavorinDoc*, int index)
{
    // A negative index stands for no single row. It is caught before the cast to unsigned, which
    // would make a huge index of it; no tick is changed then, but the controls are still updated.
    const WarningConditionPtr condition =
        index >= 0 ? m_doc.GetWarningConditions().GetCondition(static_cast<unsigned>(index)) : nullptr;
    if (condition && static_cast<unsigned>(index) < m_conditions->GetCount())
        m_conditions->Check(static_cast<unsigned>(index), condition->IsShow());
    UpdateControls();
}

void CSettingCtrl::OnWeekABCountChanged(CTavorinDoc*)
{
    UpdateControls();
}

void CSettingCtrl::OnOptionChecked()
{
    SettingInfo& settings = SettingInfo::Instance();
    // The event is not asked which row it was for. All rows are compared with the settings and
    // only those that differ are written, so one click on a tick sets one option.
    for (unsigned i = 0; i < S::BOOL_NUM && i < m_options->GetCount(); ++i)
        if (m_options->IsChecked(i) != settings.GetBool(i))
            settings.SetBool(i, m_options->IsChecked(i));
    UpdateControls();
}

void CSettingCtrl::OnConditionChecked()
{
    // One step per changed flag: the document records nothing for a flag already as ticked.
    for (unsigned i = 0; i < m_conditions->GetCount(); ++i)
        DocOperations(m_doc).ShowWarninigConditionFlag(static_cast<int>(i), m_conditions->IsChecked(i));
    UpdateControls();
}

void CSettingCtrl::OnConditionSelected()
{
    const std::vector<int> selected = m_conditions->GetSelections();
    const int current = m_conditions->GetCurrentItem();
    // The current row wins if it is also selected, otherwise the first selected row is used. With
    // rows 1 and 3 selected, a current row 3 gives 3 and a current row 2 gives 1; with nothing
    // selected the result is -1 and the type choice stays as it was.
    const int index = current >= 0 && m_conditions->IsSelected(static_cast<size_t>(current))
                          ? current
                          : (selected.empty() ? -1 : selected.front());
    // The row in the type choice is the condition's type less one, so type 1 shows as row 0. This
    // depends on the kinds being numbered from 1 in the order of kTypes.
    if (index >= 0)
        if (const WarningConditionPtr condition =
                m_doc.GetWarningConditions().GetCondition(static_cast<unsigned>(index)))
            m_type->SetSelection(condition->GetType() - 1);
    UpdateControls();
}

void CSettingCtrl::ChooseColor()
{
    // Selected options without a slot are passed over, so one coloured option selected with two
    // plain ones leaves a single slot.
    std::vector<unsigned> slots;
    for (int option : m_options->GetSelections())
        if (const unsigned slot = ColorSlotOf(static_cast<unsigned>(option)); slot != kNoSlot)
            slots.push_back(slot);
    if (slots.empty())
        return;
    SettingInfo& settings = SettingInfo::Instance();
    // A single slot opens the chooser on its present colour; with several there is no one colour
    // to start from, so it opens on black and the pick goes to them all.
    const ColorRef initial = slots.size() == 1 ? settings.GetColor(slots.front()) : ColorRef(0);
    const std::optional<ColorRef> color = ChooseCustomColor(this, initial);
    if (!color)
        return;
    for (unsigned slot : slots)
        settings.SetColor(slot, *color);
    ApplySamples();
    UpdateControls();
}

void CSettingCtrl::EditCustomCondition(bool isNew)
{
    const std::vector<int> selected = m_conditions->GetSelections();
    int index = -1;
    int type = 0;
    WarningConditionPtr source;
    // A new condition takes the selected row as its index, or -1 without a selection, and its type
    // from the choice. An existing one takes both from the condition itself. Either way, several
    // selected rows are refused, as they name no single place.
    if (isNew) {
        if (selected.size() > 1)
            return;
        index = selected.empty() ? -1 : selected.front();
        const int choice = m_type->GetSelection();
        type = choice >= 0 && choice < static_cast<int>(std::size(kTypes)) ? kTypes[choice] : 0;
    } else {
        if (selected.size() != 1)
            return;
        index = selected.front();
        source = m_doc.GetWarningConditions().GetCondition(static_cast<unsigned>(index));
        if (!source)
            return;
        type = source->GetType();
    }
    std::unique_ptr<CEditCustomCondDlgBase> dialog = MakeConditionDialog(this, type);
    if (!dialog)
        return;
    // The source is still null for a new condition, while its index may name a selected row, so
    // the index alone does not tell the two cases apart.
    dialog->m_srcCondition = source;
    dialog->m_index = index;
    dialog->ShowModal();
    dialog.reset();
    // Counted after the dialog has closed, since a change made in it rebuilds the list through
    // OnWarningConditionChanged. A new condition added without a selection to three rows leaves
    // four, and count - 1 selects row 3.
    const int count = static_cast<int>(m_conditions->GetCount());
    SelectCondition(index >= 0 && index < count ? index : count - 1);
    UpdateControls();
}

void CSettingCtrl::OnDelete()
{
    const int current = m_conditions->GetCurrentItem();
    if (current < 0)
        return;
    DocOperations(m_doc).DelWarninigCondition(current);
    // Counted again after the deletion, so that the selection moves to the row that took the place
    // of the deleted one. Deleting row 3 of four leaves three rows and selects row 2; deleting the
    // only row gives -1 and clears the selection.
    const int count = static_cast<int>(m_conditions->GetCount());
    SelectCondition(current < count ? current : count - 1);
    UpdateControls();
}

void CSettingCtrl::OnMove(bool up)
{
    const int current = m_conditions->GetCurrentItem();
    const int last = static_cast<int>(m_conditions->GetCount()) - 1;
    // The ends are tested here as well as in UpdateControls, because the buttons' state follows
    // from the selection and the current row at its last call.
    if (current < 0 || (up && current <= 0) || (!up && current >= last))
        return;
    const bool moved = up ? DocOperations(m_doc).UpWarninigConditionIdx(current)
                          : DocOperations(m_doc).DownWarninigConditionIdx(current);
    // The selection follows the condition, so pressing again moves the same one: row 2 moved up is
    // selected as row 1. If the document reports no move, the selection stays.
    if (moved)
        SelectCondition(up ? current - 1 : current + 1);
    UpdateControls();
}

void CSettingCtrl::OnCharHook(wxKeyEvent& event)
{
    // Other keys must be skipped, or the pane would swallow them before its controls see them.
    // Escape is not skipped: it clears both selections and goes no further.
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    m_options->DeselectAll();
    m_conditions->DeselectAll();
    UpdateControls();
}
