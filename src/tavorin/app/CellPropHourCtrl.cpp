/*
 * Shows one day of the year plan in a pane and lets the user change it: an hour type per grade and
 * period, the day's texts, its week, and per period the names missing or double. Document events
 * lead to TrackSelection and UpdateView, which first computes plain member values and then hands
 * them to ShowValues, ShowColours and UpdateControlStates. Input goes the other way: handlers move
 * the document's selection or write through DocOperations, with the pane's refresh suspended
 * during a direct write. m_day, m_period and m_gradeRow say what is marked, and -1 means none.
 * OnInitDialog has to register and bind before any of this works, and Detach ends it.
 */
#include "CellPropHourCtrl.h"

#include "CellDate.h"
#include "CellPeriod.h"
#include "CellPropOpeners.h"
#include "DateTimeCtrlEx.h"
#include "DocOperations.h"
#include "FieldTextBox.h"
#include "GridCtrlBase2.h"
#include "GridPeriodLists.h"
#include "SelCellInfo.h"
#include "TightButton.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cstdlib>

// Marks the combos of the selected period's column or grade's row, and the two name lists of the
// selected period.
const wxColour CCellPropHourCtrl::kHighlight(255, 205, 205);
const wxColour CCellPropHourCtrl::kMissingText(0, 0, 255);
const wxColour CCellPropHourCtrl::kClashText(255, 0, 0);

namespace {

using Fld = YearScheduleFiledType;

// Per field 2 to 7: the box, its title (none for the holiday's fixed one), its hidden editor.
struct FieldNames {
    int field;
    const char* box;
    const char* title;
    const char* editor;
    const char* boxKey;
};
// The position in this table is the index k shared by the boxes, titles, editors, texts and
// timers. The first five entries must stay in the order of the title list in OnDocumentRebuilt,
// and the two index constants below must follow any move.
constexpr std::array<FieldNames, 6> kFieldNames = {{
    {Fld::FLD_SCHOOL_EVENT, "IDC_STATIC_KONAI_GYOJI", "IDC_STATIC_TITLE_KONAI_GYOJI", "IDC_EDIT_KOUNAI_GYOJI", "IDC_STATIC_KONAI_GYOJI"},
    {Fld::FLD_OUTSIDE_EVENT, "IDC_STATIC_KOGAI_GYOJI", "IDC_STATIC_TITLE_KOGAI_GYOJI", "IDC_EDIT_KOUGAI_GYOJI", "IDC_STATIC_KOGAI_GYOJI"},
    {Fld::FLD_WEEK_PLAN_EVENT, "IDC_STATIC_SHUAN_GYOJI", "IDC_STATIC_TITLE_SHUAN_GYOJI", "IDC_EDIT_SHUAN_GYOJI", "IDC_STATIC_SHUAN_GYOJI"},
    {Fld::FLD_NOTE, "IDC_STATIC_COMMENT", "IDC_STATIC_TITLE_COMMENT", "IDC_EDIT_COMMENT", "IDC_STATIC_COMMENT"},
    {Fld::FLD_DUTY, "IDC_STATIC_NICCHOKU", "IDC_STATIC_TITLE_NICCHOKU", "IDC_EDIT_NICCHOKU", "IDC_STATIC_NICCHOKU"},
    {Fld::FLD_HOLIDAY, "IDC_STATIC_HOLIDAY", "IDC_STATIC_TITLE_HOLIDAY", "IDC_EDIT_HOLIDAY", "IDC_STATIC_HOLIDAY"},
}};
// Last on purpose of the loops: titles are taken from the plan only for the entries before it, and
// its editor gets no commit on losing the focus.
constexpr int kHolidayIndex = 5;
constexpr int kWeekPlanIndex = 2; // its timer also picks the grid's column once after opening
// Counted from the last change of an editor's text, since each change starts the timer again.
constexpr int kFieldDelayMs = 500;
// Used once, by OnInitDialog, for the first run of the week plan field's timer.
constexpr int kOpenDelayMs = 200;
constexpr int kRepaintDelayMs = 50;

// Null when the pane has no control of that name or it is of another class. OnInitDialog and
// BindControls use the found pointers unchecked, so names and classes must match the dialog's
// resource.
template <class T>
T* Child(wxWindow* parent, const std::string& name)
{
    return dynamic_cast<T*>(parent->FindWindow(XRCID(name.c_str())));
}

// Breaks are dropped without a blank in their place: "A\r\nB" becomes "AB".
std::string RemoveLineBreaks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// One name per line in the document's line breaks, without a break at the end. Null cells are
// skipped and leave no blank line.
std::string JoinNames(const CellVector& cells)
{
    std::string text;
    for (const CellPtr& cell : cells) {
        if (!cell)
            continue;
        if (!text.empty())
            text += "\r\n";
        text += cell->GetName();
    }
    return text;
}

// The document's line breaks as the edit shows them.
wxString Shown(const std::string& text)
{
    wxString shown = wxString::FromUTF8(text);
    // A text control hands its value back with "\n" alone. Without this the comparisons in
    // ShowValues would differ for each text of several lines and rewrite it on every refresh.
    shown.Replace("\r\n", "\n");
    return shown;
}

// True when the window was shown or hidden: the pane is laid out again only then.
bool SetShown(wxWindow* window, bool shown)
{
    if (!window || window->IsShown() == shown)
        return false;
    window->Show(shown);
    return true;
}

// Ignores a null window and leaves an unchanged state alone, as UpdateView and UpdateControlStates
// call it on each refresh, mostly with nothing new.
void SetEnabled(wxWindow* window, bool enabled)
{
    if (window && window->IsEnabled() != enabled)
        window->Enable(enabled);
}

// Compares first, so that a refresh does not repaint labels that stay the same.
void SetLabelText(wxWindow* window, const std::string& text)
{
    const wxString label = wxString::FromUTF8(text);
    if (window && window->GetLabel() != label)
        window->SetLabel(label);
}

} // namespace

// Clears the refresh-enabled flag for the duration of one of the pane's own writes.
class CCellPropHourCtrl::RefreshSuspended {
public:
    // While the flag is false UpdateView returns at once, so a document event set off by the
    // pane's own write cannot reset the members the running handler still uses.
    explicit RefreshSuspended(CCellPropHourCtrl& pane) : m_pane(pane) { m_pane.m_refreshEnabled = false; }
    // Sets true whatever the flag was before. It is no counter: the inner of two nested instances
    // would already turn the refresh on again.
    ~RefreshSuspended() { m_pane.m_refreshEnabled = true; }
    RefreshSuspended(const RefreshSuspended&) = delete;
    RefreshSuspended& operator=(const RefreshSuspended&) = delete;

private:
    CCellPropHourCtrl& m_pane;
};

CCellPropHourCtrl::CCellPropHourCtrl(wxWindow* parent, CTavorinDoc& doc)
    : CPaneDialogBase(kTemplateName, parent), m_doc(&doc), m_repaintTimer(this)
{
    // Enter and Escape belong to the combos (closing their lists), not to a dialog's buttons.
    m_allowEnter = true;
    m_allowEscape = true;
    FindControls();
    // Given no id, wxWidgets assigns each timer one of its own; BindControls uses it to tell the
    // fields' timer events apart.
    for (size_t i = 0; i < m_fieldTimers.size(); ++i)
        m_fieldTimers[i].SetOwner(this);
}

CCellPropHourCtrl::~CCellPropHourCtrl()
{
    Detach();
}

// Cuts the pane off from its document: timers first, then the event registration, then the cells
// and lists it holds. A second call, such as the destructor's after an earlier one, finds no
// document and only stops the timers again. Handlers that may still run afterwards test m_doc for
// null.
void CCellPropHourCtrl::Detach()
{
    for (wxTimer& timer : m_fieldTimers)
        timer.Stop();
    m_repaintTimer.Stop();
    if (!m_doc)
        return;
    m_doc->RemoveReceiver(this);
    m_selection.clear();
    m_tracked.reset();
    m_clone.reset();
    for (auto& row : m_combos)
        for (DayHourCombo* combo : row)
            if (combo)
                combo->SetHeaderCellList(nullptr);
    m_doc = nullptr;
}

// Control names count from 1 and the arrays from 0: the combo of the third grade and fourth period
// is "IDC_COMBO3_4" and lands in m_combos[2][3].
void CCellPropHourCtrl::FindControls()
{
    for (int i = 0; i < kGradeRows; ++i) {
        m_gradeLabels[static_cast<size_t>(i)] = Child<wxStaticText>(this, "IDC_STATIC_YEAR" + std::to_string(i + 1));
        for (int j = 0; j < kPeriodColumns; ++j)
            m_combos[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                Child<DayHourCombo>(this, "IDC_COMBO" + std::to_string(i + 1) + "_" + std::to_string(j + 1));
    }
    for (int j = 0; j < kPeriodColumns; ++j) {
        const std::string n = std::to_string(j + 1);
        m_periodLabels[static_cast<size_t>(j)] = Child<wxStaticText>(this, "IDC_STATIC_HOUR" + n);
        m_missingEdits[static_cast<size_t>(j)] = Child<wxTextCtrl>(this, "IDC_EDIT_NONE" + n);
        m_clashEdits[static_cast<size_t>(j)] = Child<wxTextCtrl>(this, "IDC_EDIT_DOUBLE" + n);
    }
    for (size_t k = 0; k < kFieldNames.size(); ++k) {
        m_fieldBoxes[k] = Child<CFieldTextBox>(this, kFieldNames[k].box);
        m_fieldTitles[k] = Child<wxStaticText>(this, kFieldNames[k].title);
        m_fieldEditors[k] = Child<wxTextCtrl>(this, kFieldNames[k].editor);
    }
    m_previous = Child<wxButton>(this, "IDC_BUTTON_YESTERDAY");
    m_next = Child<wxButton>(this, "IDC_BUTTON_TOMMORROW");
    m_weekButton = Child<wxButton>(this, "IDC_BUTTON_WEEK_AB");
    m_picker = Child<CDateTimeCtrlEx>(this, "IDC_DATETIMEPICKER1");
    m_weekEdit = Child<wxTextCtrl>(this, "IDC_EDIT_WEEK_NO");
    m_weekNoCheck = Child<wxCheckBox>(this, "IDC_CHECK_WEEK_NO_SKIP");
    m_missingTitle = Child<wxStaticText>(this, "IDC_STATIC_NONE");
    m_clashTitle = Child<wxStaticText>(this, "IDC_STATIC_DOUBLE");
}

bool CCellPropHourCtrl::OnInitDialog()
{
    CPaneDialogBase::OnInitDialog();
    m_doc->AddReceiver(this);
    // The theme's padding leaves a 34-pixel button no room for its arrow.
    MakeButtonTight(m_previous);
    MakeButtonTight(m_next);
    wxFont comboFont = GetFont();
    // Two points smaller but not below 6: a 9-point font gives 7, a 7-point font gives 6.
    comboFont.SetPointSize(std::max(6, comboFont.GetPointSize() - 2));
    const HeaderCellListPtr hourTypes = m_doc->GetHourTypeList();
    for (auto& row : m_combos)
        for (DayHourCombo* combo : row) {
            combo->SetFont(comboFont);
            // A narrow button leaves the name room in a narrow combo.
            combo->SetButtonPosition(12, -1, wxRIGHT, 0);
            combo->UseDrawnButton();
            combo->SetHeaderCellList(hourTypes, true);
        }
    BindControls();
    RegisterToolTips();
    // Called by hand to fill the pane from the document as it stands, since events sent before
    // AddReceiver did not reach it. The controls are bound by now and the combos have their
    // entries, which SelectHourTypes searches.
    OnViewMatrixTypeChanged(m_doc, 0, 0);
    OnDocumentRebuilt(m_doc);
    // When it fires, OnFieldTimer moves the grid to the column of the focused control. Until then
    // IsOpeningPickPending returns true.
    m_fieldTimers[kWeekPlanIndex].StartOnce(kOpenDelayMs);
    return true;
}

void CCellPropHourCtrl::BindControls()
{
    for (int i = 0; i < kGradeRows; ++i)
        for (int j = 0; j < kPeriodColumns; ++j) {
            DayHourCombo* combo = Combo(i, j);
            combo->Bind(wxEVT_COMBOBOX, [this, i, j](wxCommandEvent&) { ApplyComboHourType(i, j); });
            // Focusing a combo selects its cell in the document, so the grid and this pane's marks
            // follow the keyboard. The event is skipped because the control needs it for its own
            // focus handling.
            combo->Bind(wxEVT_SET_FOCUS, [this, i, j](wxFocusEvent& event) {
                event.Skip();
                SelectComboCell(i, j);
            });
            // Before the frame's accelerators, which would take Delete and the arrows.
            combo->Bind(wxEVT_CHAR_HOOK, [this, i, j](wxKeyEvent& event) { OnComboKey(event, i, j); });
        }
    // The name lists belong to a period but to no grade, hence row -1. SelectComboCell takes the
    // first grade for it in the year plan and ignores the row in the teacher views.
    for (int j = 0; j < kPeriodColumns; ++j)
        for (wxTextCtrl* edit : {MissingEdit(j), ClashEdit(j)})
            edit->Bind(wxEVT_SET_FOCUS, [this, j](wxFocusEvent& event) {
                event.Skip();
                SelectComboCell(-1, j);
            });
    for (int k = 0; k < static_cast<int>(kFieldNames.size()); ++k) {
        const int field = kFieldNames[static_cast<size_t>(k)].field;
        // The handler captures the field number, not the table index, because EditFieldText looks
        // the index up itself.
        m_fieldBoxes[static_cast<size_t>(k)]->Bind(wxEVT_COMMAND_LEFT_DCLICK, [this, field](wxCommandEvent&) {
            EditFieldText(field);
        });
        wxTextCtrl* editor = m_fieldEditors[static_cast<size_t>(k)];
        // Every change starts the delay again, so a run of quick typing ends in one commit.
        editor->Bind(wxEVT_TEXT, [this, k](wxCommandEvent&) {
            m_fieldTimers[static_cast<size_t>(k)].StartOnce(kFieldDelayMs);
        });
        // The holiday's editor commits through its timer alone.
        if (k != kHolidayIndex)
            editor->Bind(wxEVT_KILL_FOCUS, [this, k](wxFocusEvent& event) {
                event.Skip();
                CommitField(k);
            });
        Bind(wxEVT_TIMER, [this, k](wxTimerEvent&) { OnFieldTimer(k); }, m_fieldTimers[static_cast<size_t>(k)].GetId());
    }
    m_previous->Bind(wxEVT_BUTTON, &CCellPropHourCtrl::OnPreviousDay, this);
    m_next->Bind(wxEVT_BUTTON, &CCellPropHourCtrl::OnNextDay, this);
    m_picker->Bind(EVT_DATETIMECHANGE, &CCellPropHourCtrl::OnDatePicked, this);
    m_weekButton->Bind(wxEVT_BUTTON, &CCellPropHourCtrl::OnWeekButton, this);
    m_weekNoCheck->Bind(wxEVT_CHECKBOX, &CCellPropHourCtrl::OnWeekNoCleared, this);
    Bind(wxEVT_SIZE, &CCellPropHourCtrl::OnSizeEvent, this);
    // Repaints the whole pane at once when the delay that OnSizeEvent started has run out.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        Refresh();
        Update();
    }, m_repaintTimer.GetId());
}

void CCellPropHourCtrl::RegisterToolTips()
{
    static const char* const kKeys[] = {"IDC_BUTTON_YESTERDAY", "IDC_BUTTON_TOMMORROW", "IDC_CHECK_WEEK_NO_SKIP",
                                        "IDC_EDIT_HOLIDAY", "IDC_EDIT_KOUNAI_GYOJI", "IDC_EDIT_KOUGAI_GYOJI",
                                        "IDC_EDIT_NICCHOKU", "IDC_EDIT_SHUAN_GYOJI", "IDC_EDIT_COMMENT",
                                        "IDC_STATIC_HOLIDAY", "IDC_STATIC_KONAI_GYOJI", "IDC_STATIC_KOGAI_GYOJI",
                                        "IDC_STATIC_NICCHOKU", "IDC_STATIC_SHUAN_GYOJI", "IDC_STATIC_COMMENT"};
    // The control's name serves both as its window id and as the key handed over for the tip's
    // text.
    for (const char* key : kKeys)
        AddToolTip(kTemplateName, XRCID(key), key);
    for (int i = 1; i <= kGradeRows; ++i)
        for (int j = 1; j <= kPeriodColumns; ++j) {
            const std::string key = "IDC_COMBO" + std::to_string(i) + "_" + std::to_string(j);
            AddToolTip(kTemplateName, XRCID(key.c_str()), key);
        }
}

// The plan's own number, 0 without a document or plan. It is not limited to kPeriodColumns:
// arithmetic on matrix columns needs the full number, while loops over controls take the smaller
// of the two. Code that divides by it must rule out 0 first.
int CCellPropHourCtrl::PeriodsPerDay() const
{
    const auto& plan = m_doc ? m_doc->GetYearSchedule() : nullptr;
    return plan ? static_cast<int>(plan->GetHourNum()) : 0;
}

int CCellPropHourCtrl::GradeCount() const
{
    return m_doc && m_doc->GetYearTypeList() ? static_cast<int>(m_doc->GetYearTypeList()->GetCount()) : 0;
}

// Returns the text computed by the last refresh, not the document's present one. The reference
// points into the pane and changes with the next refresh; an unknown field gives a lasting empty
// string.
const std::string& CCellPropHourCtrl::GetFieldText(int field) const
{
    static const std::string none;
    for (size_t k = 0; k < kFieldNames.size(); ++k)
        if (kFieldNames[k].field == field)
            return m_fieldTexts[k];
    return none;
}

// Null for a field that is not in kFieldNames; the same holds for FieldTitle.
CFieldTextBox* CCellPropHourCtrl::FieldBox(int field) const
{
    for (size_t k = 0; k < kFieldNames.size(); ++k)
        if (kFieldNames[k].field == field)
            return m_fieldBoxes[k];
    return nullptr;
}

wxStaticText* CCellPropHourCtrl::FieldTitle(int field) const
{
    for (size_t k = 0; k < kFieldNames.size(); ++k)
        if (kFieldNames[k].field == field)
            return m_fieldTitles[k];
    return nullptr;
}

// --- the document's events ---

void CCellPropHourCtrl::OnCurDateChanged(CTavorinDoc*, const Date&)
{
    UpdateView();
}

void CCellPropHourCtrl::OnSelectionChanged(CTavorinDoc*)
{
    // Must come first, as UpdateView picks its cell from the clone and position set here. It also
    // runs while the refresh is suspended, so the tracked cell stays current even when the display
    // is left alone.
    TrackSelection();
    UpdateView();
}

// Only the first record of the selection counts: with several cells selected the pane shows the
// day of the first. An empty selection leaves no cell and both coordinates at -1.
void CCellPropHourCtrl::TrackSelection()
{
    if (m_selection != m_doc->GetSelection())
        m_selection = m_doc->GetSelection();
    m_tracked.reset();
    m_clone.reset();
    m_col = -1;
    m_row = -1;
    if (m_selection.empty())
        return;
    SelCellInfo& first = m_selection.front();
    first.Refresh();
    // Two handles on the same cell: m_tracked is compared by identity to find the cell again in
    // the selection, m_clone is the copy whose type decides what is shown.
    m_tracked = first.GetCell();
    if (m_tracked)
        m_clone = m_tracked->Clone();
    m_col = first.GetPos().x;
    m_row = first.GetPos().y;
}

// Lets go of the cells of the former content before anything is read from the new one, then takes
// over the field titles and fills the pane. Without a plan it stops after the letting go.
void CCellPropHourCtrl::OnDocumentRebuilt(CTavorinDoc*)
{
    m_selection.clear();
    m_tracked.reset();
    m_clone.reset();
    m_col = -1;
    m_row = -1;
    const auto& plan = m_doc->GetYearSchedule();
    if (!plan)
        return;
    // These fields are in the order of the first five entries of kFieldNames, since the titles are
    // assigned by position. The holiday is not asked for and keeps its title.
    const std::vector<std::string> titles = plan->GetFldNameList(
        {Fld::FLD_SCHOOL_EVENT, Fld::FLD_OUTSIDE_EVENT, Fld::FLD_WEEK_PLAN_EVENT, Fld::FLD_NOTE, Fld::FLD_DUTY});
    for (size_t k = 0; k < titles.size() && k < static_cast<size_t>(kHolidayIndex); ++k)
        SetLabelText(m_fieldTitles[k], RemoveLineBreaks(titles[k]));
    Layout();
    // The grades and the current date's day of a newly opened school are known only now; waiting for
    // the first selection would leave the grade labels empty.
    UpdateView();
    UpdateControlStates();
}

void CCellPropHourCtrl::OnWeekABCountChanged(CTavorinDoc*)
{
    UpdateControlStates();
}

void CCellPropHourCtrl::OnViewMatrixTypeChanged(CTavorinDoc*, int, int)
{
    const int view = m_doc->GetViewMatrixType();
    const int periods = PeriodsPerDay();
    // The missing and double lists have no place in the year plan view, and columns beyond the
    // plan's periods stay hidden in the others.
    for (int k = 0; k < kPeriodColumns; ++k) {
        SetShown(MissingEdit(k), view != 0 && k < periods);
        SetShown(ClashEdit(k), view != 0 && k < periods);
    }
    SetShown(m_missingTitle, view != 0);
    SetShown(m_clashTitle, view != 0);
    SetEnabled(m_weekButton, m_doc->GetYearSchedule() && m_doc->GetYearSchedule()->GetWeekABNum() != 1);
    Layout();
    Refresh();
}

// --- the refresh ---

CellPtr CCellPropHourCtrl::GetSelectedDateCell()
{
    if (!m_clone)
        return nullptr;
    const int kind = m_clone->GetCellType();
    if (kind == CellKind::Date)
        return m_clone;
    // Any text or hour type cell of the year plan stands for the date of its row, which the row's
    // header holds. The row is checked because the kept position may be -1 or lie beyond the
    // matrix.
    MatrixBase2* matrix = m_doc->GetMatrixYearSchedule().get();
    if ((kind == CellKind::Text || kind == CellKind::HourTypeRef) && matrix && m_row >= 0 &&
        static_cast<unsigned>(m_row) < matrix->GetRowCount())
        return matrix->GetRowHeaderCell(CPoint(-1, m_row));
    return nullptr;
}

// The period header for the teacher views: the selected header itself, or for a lesson the header
// above it. Other cell types give null, and the pane then has no selected period.
CellPtr CCellPropHourCtrl::GetSelectedHourCell()
{
    if (!m_clone)
        return nullptr;
    const int kind = m_clone->GetCellType();
    if (kind == CellKind::Hour)
        return m_clone;
    MatrixBase2* matrix = m_doc->GetMatrixTeacherHour().get();
    if (kind == CellKind::Lesson && matrix && m_col >= 0 && static_cast<unsigned>(m_col) < matrix->GetColCount())
        return matrix->GetColHeaderCell(CPoint(m_col, -1));
    return nullptr;
}

// Works like GetSelectedHourCell, but on the timetable's matrix, whose column headers are hour
// type cells.
CellPtr CCellPropHourCtrl::GetSelectedTimetableCell()
{
    if (!m_clone)
        return nullptr;
    const int kind = m_clone->GetCellType();
    if (kind == CellKind::HourType)
        return m_clone;
    MatrixBase2* matrix = m_doc->GetTeacherScheduleMatrix(-1).get();
    if (kind == CellKind::Lesson && matrix && m_col >= 0 && static_cast<unsigned>(m_col) < matrix->GetColCount())
        return matrix->GetColHeaderCell(CPoint(m_col, -1));
    return nullptr;
}

// Rebuilds the pane's state from scratch: picks the cell that stands for the selection in this
// view, resets the values to blank defaults, fills in the current date's week, then lets the
// selected cell overwrite them. The controls are touched mostly at the end, by ShowValues and
// UpdateControlStates, so a step may set a value that a later one replaces. It does nothing
// without a plan or while the refresh is suspended.
void CCellPropHourCtrl::UpdateView()
{
    if (!m_refreshEnabled || !m_doc || !m_doc->GetYearSchedule())
        return;
    // Holds back painting until the method returns, so the many small changes appear together.
    wxWindowUpdateLocker noUpdates(this);
    YearSchedule& plan = *m_doc->GetYearSchedule();
    const int view = m_doc->GetViewMatrixType();
    const int periods = PeriodsPerDay();
    const int shownCols = std::min(periods, kPeriodColumns);

    // Each view has its own kind of cell for a day or period; the cell's type picks the branch
    // further down.
    CellPtr cell;
    if (view == 0)
        cell = GetSelectedDateCell();
    else if (view == 1)
        cell = GetSelectedTimetableCell();
    else
        cell = GetSelectedHourCell();
    // The timetable view shows no day of the plan, so there is nothing to write to even with a
    // cell selected.
    const bool editable = cell && view != 1;

    for (auto& row : m_comboItems)
        row.fill(0);
    for (auto& row : m_comboTabStops)
        row.fill(false);
    for (wxTextCtrl* editor : m_fieldEditors)
        SetEnabled(editor, editable);
    SetEnabled(m_weekNoCheck, editable);
    SetEnabled(m_weekButton, cell && plan.GetWeekABNum() != 1);
    if (SetShown(m_weekEdit, editable))
        Layout();

    m_weekNoCleared = false;
    m_weekButtonText = "--週";
    m_abIndex = -1;
    for (std::string& text : m_fieldTexts)
        text.clear();

    std::string weekday;
    if (view != 1) {
        m_gradeRow = m_period = m_day = -1;
        m_weekLabel.clear();
        const Date& current = m_doc->GetCurrentDate();
        // Without a usable selection only the week, date and week button of the current date are
        // shown. m_day stays -1 here, so no day counts as selected and the combos stay at entry 0.
        const int currentDay = plan.GetDayIdx(current.GetTime());
        if (currentDay >= 0)
            ShowDay(currentDay);
        weekday = WeekdayKanji(current.GetTime(), "", "");
    }
    for (int i = 0; i < kGradeRows; ++i)
        m_gradeTexts[static_cast<size_t>(i)] =
            i < GradeCount() ? m_doc->GetYearTypeList()->GetCells()[static_cast<size_t>(i)]->GetName() : std::string();
    for (int k = 0; k < kPeriodColumns; ++k) {
        m_missing[static_cast<size_t>(k)].clear();
        m_clash[static_cast<size_t>(k)].clear();
        m_periodTexts[static_cast<size_t>(k)] = weekday + GetFullWidthDigit(k + 1);
    }

    // Replaces the current date's weekday and texts with those of the selected day. When the day's
    // date cannot be read, the headings keep just the period digit.
    auto showDayTexts = [&](int day) {
        ShowDay(day);
        std::string dayWeekday;
        try {
            dayWeekday = WeekdayKanji(plan.GetDayList()[static_cast<size_t>(day)].GetDate().GetTime(), "", "");
        } catch (const DateException&) {
        }
        for (int k = 0; k < kPeriodColumns; ++k)
            m_periodTexts[static_cast<size_t>(k)] = k < shownCols ? dayWeekday + GetFullWidthDigit(k + 1) : std::string();
        const YearSchedule::DayInfo& info = plan.GetDayList()[static_cast<size_t>(day)];
        for (size_t k = 0; k < kFieldNames.size(); ++k)
            m_fieldTexts[k] = info.GetFldText(static_cast<unsigned>(kFieldNames[k].field));
    };

    if (cell && cell->GetCellType() == CellKind::Hour && periods > 0) {
        // Matrix columns run through the periods of one day after the other: with 6 periods,
        // column 15 is day 2 (15 / 6) and period 3 (15 % 6), both counted from 0.
        m_day = m_col / periods;
        m_period = m_col % periods;
        m_gradeRow = -1;
        // The day's contents are looked up by the header's date, while m_day above comes from the
        // column and serves the column arithmetic.
        const int day = plan.GetDayIdx(static_cast<const CellHour2&>(*cell).GetDate().GetTime());
        if (day >= 0) {
            showDayTexts(day);
            SelectHourTypes(day, m_period);
        }
        FillPeriodLists(m_doc->GetMatrixTeacherHour().get());
    } else if (cell && cell->GetCellType() == CellKind::HourType && periods > 0) {
        // Here m_day counts the timetable's own days, not the days of the plan, so no day texts or
        // hour types are read with it.
        m_day = m_col / periods;
        m_period = m_col % periods;
        MatrixBase2* timetable = m_doc->GetTeacherScheduleMatrix(-1).get();
        for (int k = 0; k < kPeriodColumns; ++k) {
            CellPtr header = k < periods && timetable ? timetable->GetColHeaderCell(CPoint(m_day * periods + k, -1)) : nullptr;
            m_periodTexts[static_cast<size_t>(k)] = header ? header->GetName() : std::string();
        }
        FillPeriodLists(timetable);
    } else if (cell && cell->GetCellType() == CellKind::Date && periods > 0) {
        m_day = plan.GetDayIdx(static_cast<const CellDate&>(*cell).GetDate().GetTime());
        m_period = -1;
        m_gradeRow = -1;
        // The cell in hand is the row's date, so the originally selected one has to tell whether a
        // grade is to be marked.
        if (!m_selection.empty() && m_tracked && m_tracked->GetCellType() == CellKind::HourTypeRef) {
            const int type = plan.GetColFldType(m_col);
            const int first = static_cast<int>(Fld::FLD_HOUR);
            // Hour fields are numbered from FLD_HOUR grade by grade, one per period: with 6
            // periods, FLD_HOUR + 13 belongs to grade row 13 / 6 = 2. Fields outside that range
            // mark no row.
            if (type >= first && type < first + static_cast<int>(plan.GetYearNum()) * periods)
                m_gradeRow = (type - first) / periods;
        }
        if (m_day >= 0) {
            showDayTexts(m_day);
            SelectHourTypes(m_day, -1);
        }
    }
    ShowValues();
    UpdateControlStates();
}

// Takes over the week label, date, week check and week button of one day; day must be a valid
// index into the plan's day list. A date that cannot be read leaves m_date at its former value.
void CCellPropHourCtrl::ShowDay(int day)
{
    const YearSchedule& plan = *m_doc->GetYearSchedule();
    const YearSchedule::DayInfo& info = plan.GetDayList()[static_cast<size_t>(day)];
    m_weekLabel = " 第" + info.GetWeekNoText("--") + "週";
    try {
        m_date = info.GetDate();
    } catch (const DateException&) {
    }
    const std::string weekNo = info.GetFldText(Fld::FLD_WEEK_NO);
    // An empty text, one without a number and "0" all count as cleared. OnWeekNoCleared writes the
    // empty text or "1", which this reads back as checked or unchecked.
    m_weekNoCleared = std::strtol(weekNo.c_str(), nullptr, 10) == 0;
    UpdateWeekButton(day);
}

void CCellPropHourCtrl::UpdateWeekButton(int day)
{
    const YearSchedule::DayInfo& info = m_doc->GetYearSchedule()->GetDayList()[static_cast<size_t>(day)];
    std::string text = info.GetFldText(Fld::FLD_WEEK_AB);
    // Kept for OnWeekButton, which passes it to the dialog as the day's present letter.
    m_abIndex = info.GetWeekABIdx();
    if (text.empty())
        text = "--";
    m_weekButtonText = text + "週";
}

// Finds for each visible combo the entry of the day's hour type. onlyColumn limits the Tab stops
// to one period; a negative value lets Tab reach all periods shown. The results are only stored
// here, and ShowValues applies them.
void CCellPropHourCtrl::SelectHourTypes(int day, int onlyColumn)
{
    const YearSchedule& plan = *m_doc->GetYearSchedule();
    const YearSchedule::DayInfo& info = plan.GetDayList()[static_cast<size_t>(day)];
    const int rows = std::min(static_cast<int>(plan.GetYearNum()), kGradeRows);
    const int cols = std::min(PeriodsPerDay(), kPeriodColumns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const DayHourCombo* combo = Combo(i, j);
            m_comboTabStops[static_cast<size_t>(i)][static_cast<size_t>(j)] = onlyColumn < 0 || j == onlyColumn;
            const CellBase2* hourType = info.GetHourType(static_cast<unsigned>(i), static_cast<unsigned>(j), false);
            // Entry 0 stands for no hour type, so the search starts at 1 and a type that is absent
            // or not found in the list ends up here.
            int item = 0;
            // An entry's data is its cell's key: comparing keys spares resolving every entry.
            for (unsigned n = 1; hourType && n < combo->GetCount(); ++n)
                if (combo->GetItemData(static_cast<int>(n)) == hourType && combo->GetCell(static_cast<int>(n))) {
                    item = static_cast<int>(n);
                    break;
                }
            m_comboItems[static_cast<size_t>(i)][static_cast<size_t>(j)] = item;
        }
}

// Collects the two name lists for each shown period of m_day from the headers of the given matrix.
// With no matrix or no day the lists stay as UpdateView cleared them.
void CCellPropHourCtrl::FillPeriodLists(MatrixBase2* matrix)
{
    const int periods = PeriodsPerDay();
    if (!matrix || m_day < 0)
        return;
    for (int k = 0; k < std::min(periods, kPeriodColumns); ++k) {
        const int col = m_day * periods + k;
        // Has to run before the header is read: the names below come from the reference lists this
        // call brings up to date for the column.
        UpdatePeriodLists(*m_doc, *matrix, col);
        const CellPtr header = matrix->GetColHeaderCell(CPoint(col, -1));
        if (!header)
            continue;
        m_missing[static_cast<size_t>(k)] = JoinNames(header->GetRefCellsB()) + "\r\n\r\n\r\n\r\n";
        m_clash[static_cast<size_t>(k)] = JoinNames(header->GetRefCellsA()) + "\r\n\r\n\r\n\r\n";
    }
}

// Copies the computed values into the controls. Most are compared first, because a refresh usually
// changes little and rewriting a control repaints it.
void CCellPropHourCtrl::ShowValues()
{
    for (size_t k = 0; k < m_fieldBoxes.size(); ++k)
        m_fieldBoxes[k]->SetText(m_fieldTexts[k]);
    // ChangeValue, unlike SetValue, sends no text event, so a refresh is not taken for typing.
    if (m_weekEdit->GetValue() != wxString::FromUTF8(m_weekLabel))
        m_weekEdit->ChangeValue(wxString::FromUTF8(m_weekLabel));
    for (int k = 0; k < kPeriodColumns; ++k) {
        SetLabelText(PeriodLabel(k), m_periodTexts[static_cast<size_t>(k)]);
        if (MissingEdit(k)->GetValue() != Shown(m_missing[static_cast<size_t>(k)]))
            MissingEdit(k)->ChangeValue(Shown(m_missing[static_cast<size_t>(k)]));
        if (ClashEdit(k)->GetValue() != Shown(m_clash[static_cast<size_t>(k)]))
            ClashEdit(k)->ChangeValue(Shown(m_clash[static_cast<size_t>(k)]));
    }
    for (int i = 0; i < kGradeRows; ++i) {
        SetLabelText(GradeLabel(i), m_gradeTexts[static_cast<size_t>(i)]);
        // Setting an unchanged entry still repaints the combo: 56 of them are most of a day's change.
        for (int j = 0; j < kPeriodColumns; ++j) {
            DayHourCombo* combo = Combo(i, j);
            const int item = m_comboItems[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (combo->GetSelection() != item)
                combo->SetSelection(item);
            combo->SetTabStop(m_comboTabStops[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        }
    }
    SetLabelText(m_weekButton, m_weekButtonText);
    // Time 0 means that no day has been shown yet; the picker then keeps its own date.
    if (m_date.GetTime() != 0 && m_picker->GetDate().GetTime() != m_date.GetTime())
        m_picker->SetDate(m_date);
    m_weekNoCheck->SetValue(m_weekNoCleared);
    ShowColours();
}

void CCellPropHourCtrl::ShowColours()
{
    const int cols = std::min(PeriodsPerDay(), kPeriodColumns);
    const bool periodMarked = m_period >= 0 && m_period < cols;
    for (int i = 0; i < kGradeRows; ++i)
        for (int j = 0; j < kPeriodColumns; ++j) {
            // A combo is marked by its period or by its grade. m_gradeRow may be -1, which matches
            // no row, and columns beyond the plan's periods are left out.
            const bool marked = (periodMarked && j == m_period) || (i == m_gradeRow && j < cols);
            Combo(i, j)->SetFieldColour(marked ? kHighlight : wxColour());
        }
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    for (int j = 0; j < kPeriodColumns; ++j) {
        const bool marked = m_day >= 0 && periodMarked && j == m_period;
        // An unmarked edit is compared with the system's window colour but set to wxNullColour,
        // which gives the control back its default instead of fixing a colour.
        for (wxTextCtrl* edit : {MissingEdit(j), ClashEdit(j)})
            if (edit->GetBackgroundColour() != (marked ? kHighlight : window))
                edit->SetBackgroundColour(marked ? kHighlight : wxNullColour);
        if (MissingEdit(j)->GetForegroundColour() != kMissingText)
            MissingEdit(j)->SetForegroundColour(kMissingText);
        if (ClashEdit(j)->GetForegroundColour() != kClashText)
            ClashEdit(j)->SetForegroundColour(kClashText);
    }
}

// Decides which controls are shown and enabled for the view, the selected day and the plan's size.
// It reads m_day and m_period, so handlers that change them call it again afterwards.
void CCellPropHourCtrl::UpdateControlStates()
{
    if (!m_doc || !m_doc->GetYearSchedule())
        return;
    const YearSchedule& plan = *m_doc->GetYearSchedule();
    const int view = m_doc->GetViewMatrixType();
    const int days = static_cast<int>(plan.GetDayCount());
    const int periods = PeriodsPerDay();
    const int grades = GradeCount();
    const bool dayValid = m_day >= 0 && m_day < days;
    bool moved = false;
    if (view == 0) {
        SetEnabled(m_previous, dayValid);
        SetEnabled(m_next, dayValid);
        // |= evaluates its right side each time, so every window gets its state; a || would stop
        // calling SetShown after the first change.
        for (wxWindow* window : std::initializer_list<wxWindow*>{m_previous, m_next, m_picker, m_weekNoCheck, m_weekButton})
            moved |= SetShown(window, true);
    } else if (view == 1) {
        for (wxWindow* window : std::initializer_list<wxWindow*>{m_previous, m_next, m_picker, m_weekButton})
            moved |= SetShown(window, false);
    } else {
        // In the teacher views the day buttons need a valid period as well, since the selection
        // there is a period's column.
        const bool periodValid = dayValid && m_period >= 0 && m_period < periods;
        SetEnabled(m_previous, periodValid);
        SetEnabled(m_next, periodValid);
        for (wxWindow* window : std::initializer_list<wxWindow*>{m_previous, m_next, m_picker, m_weekButton})
            moved |= SetShown(window, true);
        moved |= SetShown(m_weekNoCheck, false);
        SetEnabled(m_weekButton, false);
    }
    // Must follow the view branches, which show the button: with a single kind of week there is no
    // letter to choose.
    if (plan.GetWeekABNum() == 1)
        moved |= SetShown(m_weekButton, false);
    for (int i = 0; i < kGradeRows; ++i) {
        // The timetable view shows no day of the plan: nothing there to choose an hour type for.
        for (int j = 0; j < kPeriodColumns; ++j) {
            SetEnabled(Combo(i, j), view != 1 && i < grades && j < periods);
            moved |= SetShown(Combo(i, j), j < periods);
        }
        moved |= SetShown(GradeLabel(i), i < grades);
    }
    for (int j = 0; j < kPeriodColumns; ++j)
        moved |= SetShown(PeriodLabel(j), j < periods);
    // One layout for all changes, and none when nothing was shown or hidden.
    if (moved)
        Layout();
}

// --- the combos ---

void CCellPropHourCtrl::ApplyComboHourType(int row, int column)
{
    // The column is checked against both the plan's periods and the number of combos, as either
    // may be the smaller.
    if (!m_doc || row < 0 || row >= kGradeRows || column < 0 || column >= PeriodsPerDay() || column >= kPeriodColumns)
        return;
    DayHourCombo* combo = Combo(row, column);
    const int item = combo->GetSelection();
    if (item < 0)
        return;
    const CellPtr hourType = combo->GetCell(item);
    // The combo already shows the choice, so the event caused by the write need not rebuild the
    // pane.
    const RefreshSuspended suspended(*this);
    DocOperations(*m_doc).SetDayHourType(m_day, row, column, hourType);
}

// Selects in the document's matrix what a combo stands for: a single cell in the year plan, a
// whole period column in the teacher views. The timetable view has nothing to select, so the call
// does nothing there.
void CCellPropHourCtrl::SelectComboCell(int row, int column)
{
    if (!m_doc)
        return;
    const int view = m_doc->GetViewMatrixType();
    const int periods = PeriodsPerDay();
    if (view == 0) {
        const auto& plan = m_doc->GetYearSchedule();
        MatrixBase2* matrix = m_doc->GetMatrixYearSchedule().get();
        // The reverse of the grade calculation in UpdateView: with 6 periods, row 2 and column 1
        // give FLD_HOUR + 13, for which the plan names the matrix column.
        const int col = plan->GetFldColIdx(static_cast<int>(Fld::FLD_HOUR) + std::max(row, 0) * periods + column);
        m_doc->SetSelection({SelCellInfo(matrix, CPoint(col, m_day), SELKIND_CELL)}, false);
        m_doc->EnsureCellVisible(matrix, CPoint(col, m_day));
    } else if (view == 2 || view == 3) {
        MatrixBase2* matrix = m_doc->GetMatrixTeacherHour().get();
        // The column may lie one step outside the day, as OnComboKey passes it: with 6 periods,
        // day 2 and column -1 give 11, the last period of day 1.
        const CPoint pos(m_day * periods + column, -1);
        m_doc->SelectCell(SelCellInfo(matrix, pos, SELKIND_COL), false);
        m_doc->EnsureCellVisible(matrix, pos);
    }
}

void CCellPropHourCtrl::FocusCombo(int row, int column)
{
    if (row >= 0 && row < kGradeRows && column >= 0 && column < kPeriodColumns)
        // After the key has been handled: a focus moved inside the key's handling does not stay.
        CallAfter([this, row, column] { Combo(row, column)->SetFocus(); });
}

// Delete and Backspace clear the hour type, Left and Right walk through the combos. Keys handled
// here are not skipped, so neither the combo nor the frame's accelerators act on them; all others
// are passed on, including those with a modifier.
void CCellPropHourCtrl::OnComboKey(wxKeyEvent& event, int row, int column)
{
    const int periods = PeriodsPerDay();
    const int grades = std::min(GradeCount(), kGradeRows);
    const int cols = std::min(periods, kPeriodColumns);
    if (!m_doc || row >= grades || column >= cols || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const int view = m_doc->GetViewMatrixType();
    const int key = event.GetKeyCode();
    if (key == WXK_BACK || key == WXK_DELETE) {
        Combo(row, column)->SetSelection(0);
        // Setting the selection from code sends no combo event, so the write has to be called
        // directly.
        ApplyComboHourType(row, column);
        return;
    }
    if (key != WXK_LEFT && key != WXK_RIGHT) {
        event.Skip();
        return;
    }
    if (view == 0) {
        // The marked grade goes before the row of the combo that got the key, so the steps follow
        // the document's selection.
        const int gradeRow = m_gradeRow >= 0 ? m_gradeRow : row;
        if (key == WXK_LEFT) {
            // Left of a row's first period leads to the last period of the row above; Right
            // further down mirrors this, and from the last period of the last grade goes on to the
            // date picker.
            if (column > 0) {
                SelectComboCell(gradeRow, column - 1);
                FocusCombo(gradeRow, column - 1);
            } else if (gradeRow > 0) {
                SelectComboCell(gradeRow - 1, cols - 1);
                // m_gradeRow is read again because the selection just made may have changed it
                // through the document's event.
                FocusCombo(m_gradeRow >= 0 ? m_gradeRow : gradeRow - 1, cols - 1);
            }
            // Left of the first combo of the first row: the focus stays.
        } else if (column == cols - 1) {
            if (gradeRow >= grades - 1) {
                CallAfter([this] { m_picker->SetFocus(); });
            } else {
                SelectComboCell(gradeRow + 1, 0);
                FocusCombo(m_gradeRow >= 0 ? m_gradeRow : gradeRow + 1, 0);
            }
        } else {
            SelectComboCell(gradeRow, column + 1);
            FocusCombo(gradeRow, column + 1);
        }
    } else if (view == 2 || view == 3) {
        const int step = key == WXK_LEFT ? -1 : 1;
        SelectComboCell(-1, column + step);
        // The focus wraps within the row while the selection moves on to the neighbouring day:
        // with 6 columns, Left on column 0 focuses (0 - 1 + 6) % 6 = 5. Adding cols keeps the
        // remainder from going negative.
        FocusCombo(row, (column + step + cols) % cols);
    } else {
        event.Skip();
    }
}

// --- the day buttons, the date and the week ---

void CCellPropHourCtrl::SelectDay(int period)
{
    if (m_doc->GetViewMatrixType() == 0) {
        // The year plan shows no period headers: its date row is the day.
        MatrixBase2* matrix = m_doc->GetMatrixYearSchedule().get();
        m_doc->SetSelection({SelCellInfo(matrix, CPoint(-1, m_day), SELKIND_ROW)}, false);
        m_doc->EnsureCellVisible(matrix, CPoint(-1, m_day));
        return;
    }
    MatrixBase2* matrix = m_doc->GetMatrixTeacherHour().get();
    // Period columns are numbered through all days, so the day's first column is m_day times the
    // periods per day.
    const CPoint pos(m_day * PeriodsPerDay() + period, -1);
    m_doc->SetSelection({SelCellInfo(matrix, pos, SELKIND_COL)}, false);
    m_doc->EnsureCellVisible(matrix, pos);
}

void CCellPropHourCtrl::OnPreviousDay(wxCommandEvent&)
{
    if (!m_doc || m_day <= 0)
        return;
    // A first press inside a day goes to its first period, the next to the day before.
    if (m_doc->GetViewMatrixType() == 0 || m_period == 0)
        --m_day;
    // Set after the test above, which needs the old period. In a teacher view, day 5 period 3
    // first gives day 5 period 0, and the next press day 4 period 0.
    m_period = 0;
    SelectDay(0);
    UpdateControlStates();
}

// Goes straight to the next day's first period, whatever period is selected, and stops at the
// plan's last day.
void CCellPropHourCtrl::OnNextDay(wxCommandEvent&)
{
    if (!m_doc || m_day < 0 || m_day + 1 >= static_cast<int>(m_doc->GetYearSchedule()->GetDayCount()))
        return;
    ++m_day;
    m_period = 0;
    SelectDay(0);
    UpdateControlStates();
}

void CCellPropHourCtrl::OnDatePicked(wxCommandEvent&)
{
    if (!m_doc)
        return;
    const Date picked = m_picker->GetDate();
    const int day = m_doc->GetYearSchedule()->GetDayIdx(picked.GetTime());
    // A date outside the plan leaves the selection as it is.
    if (day < 0)
        return;
    // Saved before SetCurrentDate, whose event can run UpdateView and reset m_period and m_day to
    // -1. For the same reason m_day is assigned only after that call.
    const int period = m_period >= 0 && m_period < PeriodsPerDay() ? m_period : 0;
    m_doc->SetCurrentDate(picked.GetMonday());
    m_day = day;
    SelectDay(period);
    m_picker->SetFocus();
    UpdateControlStates();
}

void CCellPropHourCtrl::OnWeekButton(wxCommandEvent&)
{
    if (!m_doc || !GetSelectedDateCell())
        return;
    // Copied because UpdateView resets both members, and the dialog is to start from the state at
    // the time of the press.
    const bool cleared = m_weekNoCleared;
    const int letter = m_abIndex;
    ShowDayWeekNoABDlg(cleared, letter);
}

void CCellPropHourCtrl::OnWeekNoCleared(wxCommandEvent&)
{
    if (!m_doc || !GetSelectedDateCell()) {
        // The click has already changed the box; without a selected date the former state is put
        // back.
        m_weekNoCheck->SetValue(m_weekNoCleared);
        return;
    }
    m_weekNoCleared = m_weekNoCheck->GetValue();
    // The box and m_weekNoCleared already agree, so the write's event need not refresh the pane.
    const RefreshSuspended suspended(*this);
    DocOperations(*m_doc).SetDayWeekNoText(m_day, m_weekNoCleared ? std::string() : std::string("1"));
}

// --- the texts ---

void CCellPropHourCtrl::EditFieldText(int field)
{
    if (!m_doc || m_doc->GetViewMatrixType() == 1 || m_doc->GetSelection().empty())
        return;
    const int view = m_doc->GetViewMatrixType();
    // Used as a divisor below, so a plan without periods must not give 0.
    const int periods = std::max(1, PeriodsPerDay());
    // The size handed to the dialog when there is no year plan grid or the cell's column or row
    // has no size there.
    int width = 200;
    int height = 96;
    int row = -1;
    for (SelCellInfo& record : m_doc->GetSelection())
        if (m_tracked && record.GetCell() == m_tracked) {
            // The row meant is that of the year plan, one per day. In the teacher views x counts
            // periods, so with 6 periods x = 15 gives row 2; in the year plan y is the row
            // already.
            row = view == 2 || view == 3 ? record.GetPos().x / periods : record.GetPos().y;
            break;
        }
    const int col = m_doc->GetYearSchedule()->GetFldColIdx(field);
    if (m_yearPlanGrid) {
        const std::vector<int> widths = m_yearPlanGrid->GetColWidths();
        const std::vector<int> heights = m_yearPlanGrid->GetRowHeights();
        if (col >= 0 && static_cast<size_t>(col) < widths.size() && widths[static_cast<size_t>(col)] > 0)
            width = widths[static_cast<size_t>(col)];
        if (row >= 0 && static_cast<size_t>(row) < heights.size() && heights[static_cast<size_t>(row)] > 0)
            height = heights[static_cast<size_t>(row)];
    }
    bool changed = false;
    {
        // The suspension covers the whole time the dialog is open, and the braces end it before
        // the text is read back.
        const RefreshSuspended suspended(*this);
        changed = ShowDayFldTextDlg(m_day, field, width, height);
    }
    if (!changed)
        return;
    for (size_t k = 0; k < kFieldNames.size(); ++k)
        if (kFieldNames[k].field == field) {
            // The refresh was held back, so the changed field is copied from the document by hand
            // and only its box is updated.
            m_fieldTexts[k] = m_doc->GetYearSchedule()->GetDayList()[static_cast<size_t>(m_day)].GetFldText(
                static_cast<unsigned>(field));
            m_fieldBoxes[k]->SetText(m_fieldTexts[k]);
        }
}

void CCellPropHourCtrl::CommitField(int index)
{
    // A commit on losing the focus makes the pending delayed one needless.
    m_fieldTimers[static_cast<size_t>(index)].Stop();
    if (!m_doc)
        return;
    // The editors are not bound: what is written is the text the pane shows, so nothing changes
    // unless the document's text moved on meanwhile.
    const RefreshSuspended suspended(*this);
    DocOperations(*m_doc).SetDayFldText(m_day, kFieldNames[static_cast<size_t>(index)].field,
                                        m_fieldTexts[static_cast<size_t>(index)]);
}

// The timer is shared with the week plan editor, so this is also true during the delay after a
// change of that editor's text.
bool CCellPropHourCtrl::IsOpeningPickPending() const
{
    return m_fieldTimers[kWeekPlanIndex].IsRunning();
}

void CCellPropHourCtrl::OnFieldTimer(int index)
{
    CommitField(index);
    // Beyond the commit, only the week plan field's timer goes on, and only while the pane is
    // visible in the year plan view, whose columns are meant below.
    if (index != kWeekPlanIndex || !m_doc || !IsShownOnScreen() || m_doc->GetViewMatrixType() != 0)
        return;
    // Once after opening: the main grid follows the control that has the focus.
    const YearSchedule& plan = *m_doc->GetYearSchedule();
    const wxWindow* focus = FindFocus();
    int col = -1;
    for (size_t k = 0; k < kFieldNames.size(); ++k)
        if (focus == m_fieldEditors[k])
            col = plan.GetFldColIdx(kFieldNames[k].field);
    // A focused combo leads to the table column of its grade and period. When neither an editor
    // nor a combo has the focus, col stays -1 and the selection is left alone.
    for (int i = 0; i < kGradeRows; ++i)
        for (int j = 0; j < kPeriodColumns; ++j)
            if (focus == Combo(i, j))
                col = plan.GetTableValue(static_cast<unsigned>(i), static_cast<unsigned>(j));
    if (col >= 0)
        m_doc->SelectCell(SelCellInfo(m_doc->GetMatrixYearSchedule().get(), CPoint(col, m_day), SELKIND_CELL), false);
}

void CCellPropHourCtrl::OnSizeEvent(wxSizeEvent& event)
{
    event.Skip();
    // Each size event starts the delay again, so dragging a border ends in one full repaint 50 ms
    // after the last change.
    m_repaintTimer.StartOnce(kRepaintDelayMs);
}
