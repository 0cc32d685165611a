#include "TavorinView.h"

#include "ColorRef.h"
#include "DateTimeCtrlEx.h"
#include "DocShell.h"
#include "GridContextMenus.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlWorkArea2.h"
#include "GridCtrlYearSchedule.h"
#include "IniFile.h"
#include "LayoutCatalog.h"
#include "TavorinDoc.h"
#include "UiFont.h"
#include "WeekABIdxComboBox.h"
#include "WxColorRef.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

using MainView::Control;

namespace {

constexpr int kMargin = 4;

// The controls of the layout whose state each rule decides.
const std::multimap<Control, const char*>& ControlNames()
{
    static const std::multimap<Control, const char*> names = {
        {Control::YearPlanMode, "IDC_CHECK_YEAR_SCHEDULE_MAT"},
        {Control::TimetableMode, "IDC_CHECK_TEACHER_SCHEDULE_MAT"},
        {Control::TeacherDaysMode, "IDC_CHECK_TEACHER_HOUR_MAT"},
        {Control::PlanDisplay, "IDC_CHECK_PLAN_DISP"},
        {Control::Lock, "IDC_BUTTON_CREATE_TEACHER_HOUR"},
        {Control::Unlock, "IDC_BUTTON_BACK_TEACHER_SCHEDULE"},
        {Control::DetailColumns, "IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE"},
        {Control::CustomFields, "IDC_BUTTON_EDIT_CUSTOM_FLD"},
        {Control::WeekLabel, "IDC_STATIC_WEEK"},
        {Control::DisplayDate, "IDC_BUTTON_PREV_WEEK"},
        {Control::DisplayDate, "IDC_DATETIMEPICKER1"},
        {Control::DisplayDate, "IDC_BUTTON_NEXT_WEEK"},
        {Control::DisplayDate, "IDC_BUTTON_THIS_WEEK"},
        {Control::DisplayDate, "IDC_BUTTON_NEXT_WEEK2"},
        {Control::PeriodLabel, "IDC_STATIC_APPLY_PERIOD"},
        {Control::PeriodDates, "IDC_BUTTON_PREV_WEEK5"},
        {Control::PeriodDates, "IDC_BUTTON_NEXT_WEEK5"},
        {Control::PeriodDates, "IDC_BUTTON_THIS_WEEK5"},
        {Control::PeriodDates, "IDC_BUTTON_NEXT_WEEK6"},
        {Control::PeriodDates, "IDC_DATETIMEPICKER_START"},
        {Control::PeriodDates, "IDC_STATIC_TILDE"},
        {Control::PeriodDates, "IDC_DATETIMEPICKER_END"},
        {Control::TermCombo, "IDC_COMBO_TERM"},
        {Control::WeekPatternCombo, "IDC_COMBO_WEEK_AB"},
        {Control::Copy, "IDC_BUTTON_COPY"},
        {Control::Rebuild, "IDC_BUTTON_UPDATE_PLAN"},
        {Control::FontSize, "IDC_BUTTON_FONT_SIZE"},
    };
    return names;
}

// The seventeen controls with a tip of their own in the tool-tip file.
constexpr const char* kTipControls[] = {
    "IDC_CHECK_YEAR_SCHEDULE_MAT", "IDC_CHECK_TEACHER_SCHEDULE_MAT", "IDC_CHECK_TEACHER_HOUR_MAT",
    "IDC_BUTTON_CREATE_TEACHER_HOUR", "IDC_BUTTON_BACK_TEACHER_SCHEDULE", "IDC_BUTTON_PREV_WEEK",
    "IDC_BUTTON_NEXT_WEEK", "IDC_DATETIMEPICKER1", "IDC_BUTTON_PREV_WEEK5", "IDC_BUTTON_NEXT_WEEK5",
    "IDC_COMBO_TERM", "IDC_BUTTON_HIDE__WORK_AREA", "IDC_BUTTON_SHOW_WORK_AREA", "IDC_BUTTON_FONT_SIZE",
    "IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE", "IDC_BUTTON_UPDATE_PLAN", "IDC_BUTTON_EDIT_CUSTOM_FLD",
};

// A control of class T not made yet, in its class's own font: made from a layout, it does not inherit the
// face of the view.
template <class T>
wxWindow* UnmadeInOwnFont()
{
    auto* control = new T;
    control->wxWindowBase::SetFont(T::GetClassDefaultAttributes().font);
    return control;
}

// A picker not made yet: it takes its parent's font in the face when it is made, at start as later.
wxWindow* UnmadePicker()
{
    return new CDateTimeCtrlEx;
}

// The controls of kModeControlsName in the row's order: each one's class and the control it follows in the row.
struct ModeControl {
    const char* name;
    const char* className;
    wxWindow* (*unmade)();
    const char* follows;
};
constexpr ModeControl kModeControls[] = {
    {"IDC_BUTTON_CREATE_TEACHER_HOUR", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_CHECK_PLAN_DISP"},
    {"IDC_BUTTON_BACK_TEACHER_SCHEDULE", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_BUTTON_CREATE_TEACHER_HOUR"},
    {"IDC_STATIC_APPLY_PERIOD", "wxStaticText", &UnmadeInOwnFont<wxStaticText>, "IDC_BUTTON_NEXT_WEEK2"},
    {"IDC_BUTTON_PREV_WEEK5", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_STATIC_APPLY_PERIOD"},
    {"IDC_BUTTON_NEXT_WEEK5", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_BUTTON_PREV_WEEK5"},
    {"IDC_BUTTON_THIS_WEEK5", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_BUTTON_NEXT_WEEK5"},
    {"IDC_BUTTON_NEXT_WEEK6", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_BUTTON_THIS_WEEK5"},
    {"IDC_DATETIMEPICKER_START", "CDateTimeCtrlEx", &UnmadePicker, "IDC_BUTTON_NEXT_WEEK6"},
    {"IDC_STATIC_TILDE", "wxStaticText", &UnmadeInOwnFont<wxStaticText>, "IDC_DATETIMEPICKER_START"},
    {"IDC_DATETIMEPICKER_END", "CDateTimeCtrlEx", &UnmadePicker, "IDC_STATIC_TILDE"},
    {"IDC_BUTTON_COPY", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_COMBO_WEEK_AB"},
    {"IDC_BUTTON_UPDATE_PLAN", "wxButton", &UnmadeInOwnFont<wxButton>, "IDC_BUTTON_COPY"},
};

// The mode buttons' colours: the year-plan grid's header, the timetable's and the teachers' schedules'.
constexpr ColorRef kTimetableModeColour = RgbColor(210, 220, 210);
constexpr ColorRef kTeacherDaysModeColour = RgbColor(200, 200, 210);

wxWindow* Child(const wxWindow& view, const char* name)
{
    return view.FindWindow(XRCID(name));
}

template <class T>
T* ChildAs(const wxWindow& view, const char* name)
{
    return dynamic_cast<T*>(Child(view, name));
}

// A mode button down or up. Its own colour hides the theme's pressed look, so the button down shows a
// darker shade of it and a bold label.
void SetModeButton(const wxWindow& view, const char* name, ColorRef colour, bool down)
{
    auto* toggle = ChildAs<wxToggleButton>(view, name);
    if (!toggle)
        return;
    if (toggle->GetValue() != down)
        toggle->SetValue(down);
    const wxColour shown = down ? ToWxColour(colour).ChangeLightness(80) : ToWxColour(colour);
    if (toggle->GetBackgroundColour() != shown)
        toggle->SetBackgroundColour(shown);
    wxFont font = toggle->GetFont();
    if (font.GetWeight() != (down ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)) {
        font.SetWeight(down ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        toggle->SetFont(font);
    }
}

} // namespace

CTavorinView::CTavorinView(wxWindow* parent, CTavorinDoc& doc) : CFormViewBase(kFormName, parent), m_doc(doc)
{
    SetName("CTavorinView");
    // The view places its row and grids itself on every size; the form never scrolls.
    SetAutoLayout(false);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    SetMinSize(wxSize(1, 1));
    m_row = dynamic_cast<wxWrapSizer*>(GetSizer());
    m_fontButton = XRCCTRL(*this, "IDC_BUTTON_FONT_SIZE", wxButton);
    BindControls();
    Bind(wxEVT_SIZE, &CTavorinView::OnSizeEvent, this);
}

CTavorinView::~CTavorinView()
{
    Detach();
}

void CTavorinView::Detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    m_doc.RemoveReceiver(WeekPatternCombo());
    m_doc.RemoveReceiver(this);
    m_doc.RemoveReceiver(m_timetable);
    m_doc.RemoveReceiver(m_workArea);
    m_doc.RemoveReceiver(m_yearPlan);
    if (const auto workArea = m_listenedWorkArea.lock())
        workArea->RemoveReceiver(this);
    for (CGridCtrlBase2* grid : m_paneGrids)
        grid->RemoveReceiver(this);
    m_paneGrids.clear();
}

CGridCtrlBase2* CTavorinView::GetCurrentGrid() const
{
    if (m_doc.GetViewMatrixType() == MainView::YearPlan)
        return m_yearPlan;
    return m_timetable;
}

// ---------------------------------------------------------------------------------------------------
// Making

void CTavorinView::OnInitialUpdate()
{
    if (m_yearPlan)
        return;
    // Every step below follows the document into the row and the grids; they are laid out once, at the end.
    m_layoutHeld = true;
    CreateYearPlanGrid();
    // The font-size button covers the shown grid's header corner: a sibling would be painted under it.
    m_fontButton->Reparent(m_yearPlan);

    RegisterToolTips();
    SetGridContextMenuLoader(&MakeGridContextMenu);
    m_yearPlan->AddReceiver(this);
    m_doc.AddReceiver(this);
    m_doc.AddReceiver(m_yearPlan);

    m_yearPlanModeColour = m_yearPlan->GetHeaderBkColor();
    ListenToWorkArea();
    RepaintGrids();

    DisplayPicker()->SetDate(m_doc.GetCurrentDate());
    ShowPeriod();
    m_yearPlan->ScrollToDate(m_doc.GetCurrentDate());

    OnViewMatrixTypeChanged(&m_doc, MainView::YearPlan, MainView::YearPlan);
    SetViewMode(m_doc.GetViewMatrixType());

    if (const IniFile* settings = DocUserSettings())
        m_showDetailYearSchedule = settings->GetBool("Setting", kDetailKey, m_showDetailYearSchedule);
    m_yearPlan->SetShowDetail(m_showDetailYearSchedule);

    OnTermListChanged(&m_doc);
    OnFontSizeChanged(&m_doc);
    m_doc.AddReceiver(WeekPatternCombo());
    OnWeekABCountChanged(&m_doc);
    OnCurWeekABChanged(&m_doc, -1, m_doc.GetTeacherScheduleIndex());
    UpdateWeekLabel();
    m_layoutHeld = false;
    SettleLayout();
    CallAfter(&CTavorinView::OnPostInitialUpdate);
}

void CTavorinView::CreateYearPlanGrid()
{
    m_yearPlan = new CGridCtrlYearSchedule();
    m_yearPlan->Create(this, GetUnusedDlgCtrlId(this), wxPoint(0, 0), wxSize(1, 1));
    if (const auto& plan = m_doc.GetMatrixYearSchedule())
        m_yearPlan->SetMatrix(plan, true, true);
    m_yearPlan->GetColHeader()->SetDragEnabled(false);
    m_yearPlan->GetRowHeader()->SetDragEnabled(true);
    m_yearPlan->GetBody()->SetDragEnabled(true);
}

void CTavorinView::MakeTimetableGrids()
{
    if (m_timetable)
        return;
    const wxPoint at(0, 0);
    const wxSize size(1, 1);
    m_timetable = new CGridCtrlEditClass2();
    m_timetable->Create(this, kTimetableGridId, at, size);
    m_workArea = new CGridCtrlWorkArea2();
    m_workArea->Create(this, GetUnusedDlgCtrlId(this), at, size);
    // The view's children in the order they had when all three grids were made at start.
    m_timetable->MoveBeforeInTabOrder(m_yearPlan);
    m_workArea->MoveAfterInTabOrder(m_yearPlan);

    if (const MatrixPtr& matrix = m_doc.GetCurrentMatrix())
        m_timetable->SetMatrix(matrix, true, true);
    if (const auto& workArea = m_doc.GetCurrentWorkArea())
        m_workArea->SetMatrix(workArea, false, false);
    for (CGridMatrixBase2* pane : {m_workArea->GetColHeader(), m_workArea->GetRowHeader(), m_workArea->GetBody()})
        pane->SetMultiCellDrag(false);
    m_timetable->AddReceiver(this);
    m_workArea->AddReceiver(this);
    // The timetable hears the document before the view (its colours follow the view type the view shows), the
    // holding place after it.
    m_doc.AddReceiverBefore(m_timetable, this);
    m_doc.AddReceiverBefore(m_workArea, m_yearPlan);
    // While the view is being made, its making gives them the rest. Later, they take the state the start would
    // have left them in by now, hidden behind the year plan: in the font size, placed and at the date.
    if (m_layoutHeld)
        return;
    ApplyFontSize();
    PlaceGrids();
    m_timetable->ScrollToDate(m_doc.GetCurrentDate());
}

void CTavorinView::RegisterToolTips()
{
    // A control not made yet gets its tip when it is made.
    for (const char* name : kTipControls)
        if (Child(*this, name))
            AddToolTip(kFormName, XRCID(name), name);
}

void CTavorinView::MakeModeControls()
{
    if (m_modeControlsMade)
        return;
    m_modeControlsMade = true;
    PrepareLayout(kModeControlsName);
    for (const ModeControl& mode : kModeControls) {
        // Made as the view's own controls were: in the toolkit's font (not inheriting the view's face), then
        // given the face. They keep the size measured in that font, since the face's style reaches the
        // toolkit only once the window shows; so does a control made later, so that the row looks the same
        // whenever its controls were made.
        wxWindow* control = mode.unmade();
        wxWindow* previous = Child(*this, mode.follows);
        if (!previous) {
            wxFAIL_MSG(wxString("no control ") + mode.name);
            delete control;
            continue;
        }
        if (!wxXmlResource::Get()->LoadObjectRecursively(control, this, mode.name, mode.className)) {
            wxFAIL_MSG(wxString("no layout of ") + mode.name);
            delete control;
            continue;
        }
        const wxSize measured = control->GetBestSize();
        ApplyUiFontFace(control);
        control->CacheBestSize(measured);
        // In the place and the tab order it would have had in one layout, hidden until the row's states show it.
        size_t index = 0;
        const wxSizerItemList& items = m_row->GetChildren();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->GetWindow() == previous)
                index = i + 1;
        m_row->Insert(index, control, wxSizerFlags().CenterVertical().Border(wxRIGHT, 2));
        control->MoveAfterInTabOrder(previous);
        control->Hide();
        if (std::find_if(std::begin(kTipControls), std::end(kTipControls),
                         [&](const char* tip) { return std::string(tip) == mode.name; }) != std::end(kTipControls))
            AddToolTip(kFormName, XRCID(mode.name), mode.name);
    }
    ShowPeriod();
}

void CTavorinView::OnPostInitialUpdate()
{
    if (!m_attached)
        return;
    LayoutControls();
    // The picker shows the document's date moved into the year; taking it back is no edit of the user's.
    const bool modified = m_doc.IsModified();
    m_doc.SetCurrentDate(DisplayPicker()->GetDate());
    if (!modified)
        m_doc.SetModifiedFlag(false);
    if (m_timetable)
        m_timetable->ScrollToDate(m_doc.GetCurrentDate());
    m_yearPlan->ScrollToDate(m_doc.GetCurrentDate());
}

void CTavorinView::OnUpdate()
{
    LayoutControls();
    RepaintGrids();
    if (m_afterUpdate)
        m_afterUpdate();
}

void CTavorinView::RepaintGrids()
{
    for (CGridCtrlBase2* grid : {static_cast<CGridCtrlBase2*>(m_timetable), static_cast<CGridCtrlBase2*>(m_workArea),
                                 static_cast<CGridCtrlBase2*>(m_yearPlan)})
        if (grid)
            for (CGridMatrixBase2* pane : {grid->GetColHeader(), grid->GetRowHeader(), grid->GetBody()})
                pane->Refresh();
}

void CTavorinView::BindCurrentMatrices()
{
    if (m_timetable) {
        if (const MatrixPtr& matrix = m_doc.GetCurrentMatrix())
            m_timetable->SetMatrix(matrix, true, true);
        if (const auto& workArea = m_doc.GetCurrentWorkArea())
            m_workArea->SetMatrix(workArea, false, false);
    }
    ListenToWorkArea();
}

void CTavorinView::ShowPeriod()
{
    // The period's pickers are made when the view first leaves the year plan.
    if (!m_modeControlsMade)
        return;
    StartPicker()->SetDate(m_doc.GetTeacherScheduleDateStart());
    EndPicker()->SetDate(m_doc.GetTeacherScheduleDateEnd());
}

void CTavorinView::ListenToWorkArea()
{
    const auto& current = m_doc.GetCurrentWorkArea();
    const auto listened = m_listenedWorkArea.lock();
    if (listened == current)
        return;
    if (listened)
        listened->RemoveReceiver(this);
    m_listenedWorkArea = current;
    if (current)
        current->AddReceiver(this);
}

// ---------------------------------------------------------------------------------------------------
// Layout

void CTavorinView::OnSizeEvent(wxSizeEvent&)
{
    // The docking layout sends the centre its size on every update, mostly the size it has.
    if (m_yearPlan && GetClientSize() == m_placedSize)
        return;
    SettleLayout();
}

int CTavorinView::LayoutRow()
{
    if (!m_row)
        return 0;
    const wxSize client = GetClientSize();
    auto* hide = Child(*this, "IDC_BUTTON_HIDE__WORK_AREA");
    const int holdWidth = hide ? hide->GetBestSize().x : 0;
    // The row leaves the top right corner to the holding-place buttons.
    const int width = std::max(1, client.x - holdWidth - 3 * kMargin);
    m_row->InformFirstDirection(wxHORIZONTAL, width, -1);
    const wxSize min = m_row->CalcMin();
    m_row->SetDimension(wxPoint(kMargin, kMargin), wxSize(width, min.y));
    return min.y + 2 * kMargin;
}

void CTavorinView::SettleLayout()
{
    // Twice: a grid whose bars come or go on the first pass settles on the second.
    LayoutControls();
    LayoutControls();
}

void CTavorinView::LayoutControls()
{
    if (m_layoutHeld)
        return;
    if (m_yearPlan)
        PlaceGrids();
    UpdateControls();
}

void CTavorinView::PlaceGrids()
{
    // The type may have changed while the document was muted.
    if (m_doc.GetViewMatrixType() != MainView::YearPlan)
        MakeTimetableGrids();
    m_placedSize = GetClientSize();
    m_rowHeight = LayoutRow();
    auto* hide = Child(*this, "IDC_BUTTON_HIDE__WORK_AREA");
    auto* show = Child(*this, "IDC_BUTTON_SHOW_WORK_AREA");
    const wxSize holdSize = hide->GetBestSize();

    MainView::LayoutInput input;
    input.client = GetClientSize();
    input.rowHeight = m_rowHeight;
    input.viewType = m_doc.GetViewMatrixType();
    input.showWorkArea = m_showWorkArea;
    input.workAreaPreferred = m_workArea ? m_workArea->GetPreferredWidth() : 0;
    input.holdButtonWidth = holdSize.x;
    const MainView::Layout layout = MainView::ComputeLayout(input);

    for (wxWindow* button : {hide, show})
        button->SetSize(layout.holdButtonLeft, kMargin, holdSize.x, holdSize.y);
    hide->Show(layout.hideButtonShown);
    show->Show(layout.showButtonShown);

    const auto place = [](CGridCtrlBase2* grid, const wxRect& rect, bool shown) {
        grid->SetSize(rect.x, rect.y, std::max(1, rect.width), std::max(1, rect.height));
        grid->Show(shown);
        grid->RecalcLayout();
    };
    if (m_timetable) {
        place(m_timetable, layout.timetable, layout.timetableShown);
        place(m_workArea, layout.workArea, layout.workAreaShown);
    }
    place(m_yearPlan, layout.yearPlan, layout.yearPlanShown);
    PlaceFontSizeButton();
}

void CTavorinView::PlaceFontSizeButton()
{
    CGridCtrlBase2* grid = GetCurrentGrid();
    if (!grid)
        return;
    if (m_fontButton->GetParent() != grid)
        m_fontButton->Reparent(grid);
    m_fontButton->SetSize(0, 0, grid->GetRowHeaderCellSize().cx, grid->GetColHeaderCellSize().cy);
    m_fontButton->Raise();
}

MainView::RowState CTavorinView::CurrentRowState() const
{
    MainView::RowState state;
    state.viewType = m_doc.GetViewMatrixType();
    state.locked = m_doc.IsEditLocked();
    state.anyPeriod = m_doc.GetTeacherScheduleRangeType() == 0;
    state.weekPatterns = m_doc.GetWeekPatternCount();
    return state;
}

void CTavorinView::ApplyControlStates()
{
    const MainView::RowState state = CurrentRowState();
    if (state.viewType != MainView::YearPlan)
        MakeModeControls();
    for (const auto& [control, name] : ControlNames()) {
        wxWindow* window = control == Control::FontSize ? m_fontButton : Child(*this, name);
        if (!window)
            continue;
        const MainView::ControlState wanted = MainView::StateOf(control, state);
        window->Show(wanted.shown);
        window->Enable(wanted.enabled);
    }
    SetRowLabel("IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE", m_showDetailYearSchedule ? "<<" : ">>");
    const bool yearPlan = state.viewType == MainView::YearPlan;
    SetRowLabel("IDC_BUTTON_PREV_WEEK", yearPlan ? "▲" : "<<");
    SetRowLabel("IDC_BUTTON_NEXT_WEEK", yearPlan ? "▼" : ">>");
}

void CTavorinView::SetRowLabel(const char* name, const std::string& label)
{
    // Each label set makes the toolkit measure the button again (the first one sizes it for the face the
    // view gave it after loading), which every layout would pay: an unchanged label is set once.
    const int id = XRCID(name);
    if (const auto set = m_rowLabels.find(id); set != m_rowLabels.end() && set->second == label)
        return;
    m_rowLabels[id] = label;
    SetItemText(id, label);
}

void CTavorinView::UpdateControls()
{
    if (m_layoutHeld)
        return;
    ApplyControlStates();
    // Shown and hidden controls change where the row wraps, and the grids start below it.
    if (LayoutRow() != m_rowHeight && m_yearPlan)
        PlaceGrids();
    Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Modes and values

void CTavorinView::SetViewMode(int type)
{
    m_doc.SetViewMatrixType(type);
    ShowModeButtons();
}

void CTavorinView::ShowModeButtons()
{
    const int current = m_doc.GetViewMatrixType();
    if (current != MainView::YearPlan)
        MakeModeControls();
    SetModeButton(*this, "IDC_CHECK_YEAR_SCHEDULE_MAT", m_yearPlanModeColour, current == MainView::YearPlan);
    SetModeButton(*this, "IDC_CHECK_TEACHER_SCHEDULE_MAT", kTimetableModeColour, current == MainView::Timetable);
    SetModeButton(*this, "IDC_CHECK_TEACHER_HOUR_MAT", kTeacherDaysModeColour,
                  current == MainView::TeacherDays || current == MainView::TeacherDaysWithPlan);
    if (current == MainView::TeacherDays || current == MainView::TeacherDaysWithPlan)
        ChildAs<wxCheckBox>(*this, "IDC_CHECK_PLAN_DISP")->SetValue(current == MainView::TeacherDaysWithPlan);
}

CPoint CTavorinView::FindText(const std::string& text, const CPoint& step, const CPoint* start)
{
    CGridCtrlBase2* grid = GetCurrentGrid();
    const int type = m_doc.GetViewMatrixType();
    if (!grid || type < MainView::YearPlan || type > MainView::TeacherDaysWithPlan)
        return CPoint(-1, -1);
    return grid->FindText(text, step, start);
}

void CTavorinView::AddGridEventSource(CGridCtrlBase2* grid)
{
    if (!grid || std::find(m_paneGrids.begin(), m_paneGrids.end(), grid) != m_paneGrids.end())
        return;
    m_paneGrids.push_back(grid);
    grid->AddReceiver(this);
}

std::string CTavorinView::WeekLabelText() const
{
    const auto& plan = m_doc.GetYearSchedule();
    if (!plan)
        return std::string();
    const Date& date = m_doc.GetCurrentDate();
    const int day = plan->GetDayIdx(date.GetTime());
    if (day < 0)
        return std::string();
    std::string text = "第" + plan->GetDayList()[static_cast<size_t>(day)].GetWeekNoText("-") + "週";
    if (m_doc.GetWeekPatternCount() > 1)
        text += plan->GetWeekABText(date.GetMonday().GetTime(), 7, "(", "週)", "-");
    return text;
}

void CTavorinView::UpdateWeekLabel()
{
    SetItemText(XRCID("IDC_STATIC_WEEK"), WeekLabelText());
}

void CTavorinView::ShowFontSize()
{
    m_fontButton->SetLabel(wxString::FromUTF8(MainView::FontSizeLabel(m_doc.GetFontSize())));
}

void CTavorinView::RebuildTermCombo()
{
    wxComboBox* combo = TermCombo();
    // The document's own choice is checked against its terms; an entry of the list it replaces would
    // be a choice of the document shown before.
    const int stored = m_doc.GetTeacherScheduleRangeType();
    if (const int checked = m_doc.CheckTermRangeType(stored); checked != stored)
        m_doc.SetTeacherScheduleRangeType(checked);
    m_termItems = MainView::TermItems(m_doc.GetTermCount());
    combo->Clear();
    for (const MainView::TermItem& item : m_termItems)
        combo->Append(wxString::FromUTF8(item.text));
    SelectDocumentTerm();
}

void CTavorinView::SelectDocumentTerm()
{
    wxComboBox* combo = TermCombo();
    if (m_termItems.empty()) {
        combo->SetSelection(wxNOT_FOUND);
        return;
    }
    const int stored = m_doc.GetTeacherScheduleRangeType();
    int index = static_cast<int>(m_termItems.size()) - 1;
    for (size_t i = 0; i < m_termItems.size(); ++i)
        if (m_termItems[i].terms == stored)
            index = static_cast<int>(i);
    combo->SetSelection(index);
}

// ---------------------------------------------------------------------------------------------------
// The document's events

void CTavorinView::OnCurDateChanged(CTavorinDoc*, const Date& date)
{
    DisplayPicker()->SetDate(date);
    UpdateWeekLabel();
    ScrollGridsToDate(date);
}

void CTavorinView::ScrollGridsToDate(const Date& date)
{
    if (m_timetable)
        m_timetable->ScrollToDate(date);
    if (m_yearPlan)
        m_yearPlan->ScrollToDate(date);
}

void CTavorinView::OnDocumentRebuilt(CTavorinDoc*)
{
    if (!m_yearPlan)
        return;
    if (const auto& plan = m_doc.GetMatrixYearSchedule())
        m_yearPlan->SetMatrix(plan, true, true);
    // New contents may bring new matrices for the other two grids as well.
    BindCurrentMatrices();
    RebuildTermCombo();
    OnWeekABCountChanged(&m_doc);
    ShowPeriod();
    DisplayPicker()->SetDate(m_doc.GetCurrentDate());
    UpdateWeekLabel();
    OnUpdate();
    // The date was announced while the contents were being read, when the grids had nothing to scroll to;
    // laid out on the new contents, they go to the week the label and the picker show.
    ScrollGridsToDate(m_doc.GetCurrentDate());
}

void CTavorinView::OnRedraw(CTavorinDoc*)
{
    LayoutControls();
    Refresh();
}

void CTavorinView::OnEditLockChanged(CTavorinDoc*)
{
    UpdateControls();
}

void CTavorinView::OnPeriodChanged(CTavorinDoc*)
{
    ShowPeriod();
    SelectDocumentTerm();
    UpdateControls();
}

void CTavorinView::OnTermListChanged(CTavorinDoc*)
{
    RebuildTermCombo();
}

void CTavorinView::OnFontSizeChanged(CTavorinDoc*)
{
    ShowFontSize();
    if (!m_yearPlan)
        return;
    ApplyFontSize();
    // The holding place's width follows its cells.
    LayoutControls();
}

void CTavorinView::ApplyFontSize()
{
    const int size = m_doc.GetFontSize();
    for (CGridCtrlBase2* grid : {static_cast<CGridCtrlBase2*>(m_timetable), static_cast<CGridCtrlBase2*>(m_workArea),
                                 static_cast<CGridCtrlBase2*>(m_yearPlan)})
        if (grid)
            grid->SetGridFontSize(size);
}

void CTavorinView::OnWeekABCountChanged(CTavorinDoc*)
{
    // A year of one pattern names no patterns in the label.
    UpdateWeekLabel();
    UpdateControls();
}

void CTavorinView::OnViewMatrixTypeChanged(CTavorinDoc*, int, int)
{
    if (!m_yearPlan)
        return;
    if (m_doc.GetViewMatrixType() != MainView::YearPlan)
        MakeTimetableGrids();
    BindCurrentMatrices();
    if (m_timetable && m_timetable->GetMatrix())
        m_timetable->ScrollToCell(0, 0, true);
    // The view type may change from the menus and the toolbar too.
    ShowModeButtons();
    SettleLayout();
}

bool CTavorinView::VetoViewMatrixType(CTavorinDoc*, int, int newType)
{
    // The year plan, which the start shows, is the only grid made with the view. The other two are made
    // before the document leaves it, on the matrices it binds to the year plan, as they were made at start:
    // where the switch then scrolls them depends on what they showed.
    if (m_yearPlan && newType != MainView::YearPlan)
        MakeTimetableGrids();
    return false;
}

void CTavorinView::OnCurWeekABChanged(CTavorinDoc*, int, int)
{
    if (m_timetable && m_doc.GetViewMatrixType() == MainView::Timetable) {
        if (const MatrixPtr& matrix = m_doc.GetCurrentMatrix())
            m_timetable->SetMatrix(matrix, true, true);
    }
    UpdateControls();
}

// ---------------------------------------------------------------------------------------------------
// The current holding place

void CTavorinView::OnChanged(MatrixBase2* matrix)
{
    // After the edit and the document's own events have finished.
    if (matrix != m_doc.GetCurrentWorkArea().get() || m_doc.GetViewMatrixType() != MainView::Timetable ||
        m_controlsUpdateQueued)
        return;
    m_controlsUpdateQueued = true;
    CallAfter([this] {
        m_controlsUpdateQueued = false;
        if (m_attached)
            UpdateControls();
    });
}

void CTavorinView::OnCellChanged(MatrixBase2* matrix, const CPoint*, CellBase2*, CellBase2*)
{
    OnChanged(matrix);
}

bool CTavorinView::OnRefresh(MatrixBase2*)
{
    UpdateWeekLabel();
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Controls of the layout

CDateTimeCtrlEx* CTavorinView::DisplayPicker() const
{
    return ChildAs<CDateTimeCtrlEx>(*this, "IDC_DATETIMEPICKER1");
}

CDateTimeCtrlEx* CTavorinView::StartPicker() const
{
    return ChildAs<CDateTimeCtrlEx>(*this, "IDC_DATETIMEPICKER_START");
}

CDateTimeCtrlEx* CTavorinView::EndPicker() const
{
    return ChildAs<CDateTimeCtrlEx>(*this, "IDC_DATETIMEPICKER_END");
}

wxComboBox* CTavorinView::TermCombo() const
{
    return ChildAs<wxComboBox>(*this, "IDC_COMBO_TERM");
}

CWeekABIdxComboBox* CTavorinView::WeekPatternCombo() const
{
    return ChildAs<CWeekABIdxComboBox>(*this, "IDC_COMBO_WEEK_AB");
}
