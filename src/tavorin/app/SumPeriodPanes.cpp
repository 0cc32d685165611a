/*
 * The two summary panes, class by subject and teacher by subject, over a shared base that runs the
 * period, term, colour and offset controls. User choices are written to the document or the user
 * settings, and the document's notifications bring the controls and grid back in line.
 * OnDispRangeChanged is where the period reaches the summary matrix. The class pane binds its
 * matrix during initialisation, while the teacher pane waits until it is visible on screen.
 * InitPeriodControls must run before the controls can be updated.
 */
#include "SumPeriodPanes.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPropOpeners.h"
#include "CellSum.h"
#include "CommandIds.h"
#include "DateTimeCtrlEx.h"
#include "DocShell.h"
#include "DocUserSettings.h"
#include "EditRoomSubjectCustomCountSubjectDlg.h"
#include "GridContextMenus.h"
#include "GridCtrlRoomSubject2.h"
#include "GridCtrlTeacherSubject.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumTeacherSubject.h"
#include "ShownSummaries.h"
#include "TavorinDoc.h"
#include "TavorinView.h"
#include "TextUtils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

// The list index is itself the colour type given to the grid and saved in the settings, so
// reordering the items changes what a saved value means.
const char* const kColorItems[] = {"色分け無し", "学年毎比較", "計画と比較"};
// The index is the document's offset type, passed on without translation.
const char* const kOffsetItems[] = {"補正無", "補正込", "補正値"};

// Clearing the choice also drops its selection, so the caller has to select an item afterwards.
template <size_t N>
void FillChoice(wxChoice* choice, const char* const (&items)[N])
{
    choice->Clear();
    for (const char* item : items)
        choice->Append(wxString::FromUTF8(item));
}

// The subject, class and teacher a selected cell stands for; any may be null.
struct CellParts {
    // The three pointers are borrowed from the selected cell and serve only for one lookup.
    const CellBase2* subject = nullptr;
    const CellBase2* room = nullptr;
    const CellBase2* teacher = nullptr;
};

// A null cell or one of another class fails the cast and gives empty parts, so callers can pass
// the result of PeekRefCell unchecked.
CellParts PartsOfPair(const CellBase2* cell)
{
    CellParts parts;
    if (auto* pair = dynamic_cast<const CellSubjectRoom*>(cell)) {
        parts.subject = pair->GetSubject();
        parts.room = pair->GetRoom();
        parts.teacher = pair->GetTeacher();
    }
    return parts;
}

// A missing list or cell counts as not found, -1, which the selection handlers take as no position
// on that axis.
int IndexIn(const HeaderCellListPtr& list, const CellBase2* cell)
{
    return list && cell ? list->IndexOf(cell) : -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The period controls

void CSumPeriodPaneBase::InitPeriodControls(const char* offsetCombo, const char* colorKey)
{
    // OnColorSelected later saves under this key, so each pane keeps its own colour choice.
    m_colorKey = colorKey;
    m_start = dynamic_cast<CDateTimeCtrlEx*>(Ctrl("IDC_DATETIMEPICKER1"));
    m_end = dynamic_cast<CDateTimeCtrlEx*>(Ctrl("IDC_DATETIMEPICKER2"));
    // UpdateControls returns early while m_termCombo is null, so this pointer also marks the
    // period controls as ready.
    m_termCombo = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_TERM"));
    m_colorCombo = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_COLOR_TYPE"));
    m_offsetCombo = dynamic_cast<wxChoice*>(Ctrl(offsetCombo));
    FillChoice(m_colorCombo, kColorItems);
    FillChoice(m_offsetCombo, kOffsetItems);

    // The handler only stores the date in the document and updates the controls. Applying the
    // period to the matrix is the work of OnDispRangeChanged.
    m_start->Bind(EVT_DATETIMECHANGE, [this](wxCommandEvent&) {
        m_doc.SetSumStartDate(m_start->GetDate());
        UpdateControls();
    });
    m_end->Bind(EVT_DATETIMECHANGE, [this](wxCommandEvent&) {
        m_doc.SetSumEndDate(m_end->GetDate());
        UpdateControls();
    });
    Ctrl("IDC_BUTTON_MONTH_END")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Date last;
        last.ToLastOfMonth();
        // The date is set in the picker and then stored explicitly, without relying on the picker
        // to raise its change event for a date set by code.
        m_end->SetDate(last);
        m_doc.SetSumEndDate(m_end->GetDate());
        UpdateControls();
    });
    m_termCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTermSelected(); });
    m_colorCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnColorSelected(); });
    m_offsetCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // With nothing selected GetSelection returns -1, which max turns into the first item. The
        // other choices here are read the same way.
        m_doc.SetDrawSumOffsetType(std::max(0, m_offsetCombo->GetSelection()));
        RepaintGrid();
        UpdateControls();
    });

    // SetSelection raises no event, so the handlers above do not run for these starting values.
    // The colour still has to be handed to the grid, which each OnInitPane does afterwards.
    m_offsetCombo->SetSelection(m_doc.GetDrawSumOffsetType());
    m_colorCombo->SetSelection(ReadUserSettingInt(colorKey, 1));
    // Fills the term list and, through OnDispRangeChanged, sets the dates and control states as
    // well.
    OnTermListChanged(&m_doc);
}

void CSumPeriodPaneBase::OnTermSelected()
{
    // The items are built again from the same term count that filled the list, so the selected
    // index picks the same entry. An index beyond the list leaves m_periodType as it was.
    const std::vector<TermComboItem> items = TermComboItems(m_doc.GetTermCount());
    const int index = std::max(0, m_termCombo->GetSelection());
    if (static_cast<size_t>(index) < items.size())
        m_periodType = items[static_cast<size_t>(index)].periodType;
    // The document is told only of a real change, so choosing the current term again does not set
    // it anew.
    if (m_periodType != m_doc.GetSumPeriodType())
        m_doc.SetSumPeriodType(m_periodType);
    UpdateControls();
}

void CSumPeriodPaneBase::OnColorSelected()
{
    const int type = std::max(0, m_colorCombo->GetSelection());
    if (type != GridColorType())
        SetGridColorType(type);
    // Saved even when the grid already had this colour type.
    WriteUserSettingInt(m_colorKey, type);
    RepaintGrid();
    UpdateControls();
}

void CSumPeriodPaneBase::UpdateControls()
{
    // Calls can come before InitPeriodControls, for instance from SetExportHandler; there is
    // nothing to update then.
    if (!m_termCombo)
        return;
    // View type 1 is the timetable, whose counts do not come from a chosen period, so the term,
    // colour and date controls are all disabled in it.
    const bool timetable = m_doc.GetViewMatrixType() == 1;
    m_termCombo->Enable(!timetable);
    m_colorCombo->Enable(!timetable);
    // The dates can be edited only for period type 0, the free period. With a term chosen they
    // merely show its range.
    const bool freePeriod = !timetable && m_periodType == 0;
    Ctrl("IDC_BUTTON_MONTH_END")->Enable(freePeriod);
    m_start->Enable(freePeriod);
    m_end->Enable(freePeriod);
}

// Clearing the list loses the selection; the closing call to OnDispRangeChanged selects the
// document's period type again.
void CSumPeriodPaneBase::OnTermListChanged(CTavorinDoc* doc)
{
    m_termCombo->Clear();
    for (const TermComboItem& item : TermComboItems(m_doc.GetTermCount()))
        m_termCombo->Append(wxString::FromUTF8(item.text));
    OnDispRangeChanged(doc);
}

// Takes the period from the document into the pane: list selection, matrix, date pickers, then
// grid and control states. The document's values win over what the controls showed.
void CSumPeriodPaneBase::OnDispRangeChanged(CTavorinDoc* doc)
{
    m_periodType = doc->GetSumPeriodType();
    const std::vector<TermComboItem> items = TermComboItems(doc->GetTermCount());
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].periodType == m_periodType)
            m_termCombo->SetSelection(static_cast<int>(i));
    // The grid may have no matrix yet, as in the teacher pane before it is bound. The period is
    // skipped then, and BindGrid calls this method again once the matrix is set.
    if (GetGridBase()->GetMatrix())
        ApplyPeriod(doc->GetSumStartDate(), doc->GetSumEndDate(), m_periodType == DocDateRules::SUM_YEAR);
    m_start->SetDate(doc->GetSumStartDate());
    m_end->SetDate(doc->GetSumEndDate());
    RepaintGrid();
    GetGridBase()->RecalcLayout();
    UpdateControls();
}

void CSumPeriodPaneBase::OnEditLockChanged(CTavorinDoc* /*doc*/)
{
    Refresh();
    RepaintGrid();
    UpdateControls();
}

// The document reports changes of any matrix; comparing the pointers keeps the layout from being
// reset for one this grid does not show.
void CSumPeriodPaneBase::OnMatrixChanged(CTavorinDoc* /*doc*/, MatrixBase2* matrix)
{
    if (matrix && matrix == GetGridBase()->GetMatrix().get())
        ResetGridLayout();
}

void CSumPeriodPaneBase::OnMatrixUndoRedo(CTavorinDoc* /*doc*/, MatrixBase2* matrix)
{
    // The grid is repainted only for its own matrix, but the pane itself is refreshed after any
    // undo or redo.
    if (matrix && matrix == GetGridBase()->GetMatrix().get())
        RepaintGrid();
    Refresh();
}

// The summary is recomputed from the new current matrix before the repaint. A grid without a
// matrix fails the cast and skips that step.
void CSumPeriodPaneBase::OnViewMatrixTypeChanged(CTavorinDoc* doc, int /*oldType*/, int /*newType*/)
{
    // The timetable's counts come from the view's current week pattern.
    if (auto* sum = dynamic_cast<MatrixSumBase*>(GetGridBase()->GetMatrix().get()))
        sum->OnChanged(doc->GetCurrentMatrix().get());
    RepaintGrid();
    UpdateControls();
}

void CSumPeriodPaneBase::OnDrawSumOffsetTypeChanged(CTavorinDoc* doc, int /*oldType*/, int /*newType*/)
{
    // Selecting by code raises no event, so the document's change is not sent back to it.
    m_offsetCombo->SetSelection(doc->GetDrawSumOffsetType());
    RepaintGrid();
    UpdateControls();
}

// Returns null for an empty selection. The local vector gives up its hold on the cell at return,
// so the pointer is good only while the cell is held elsewhere; use it at once and do not store
// it.
CellBase2* CSumPeriodPaneBase::FirstSelectedCell()
{
    std::vector<CPoint> positions;
    CellVector cells;
    m_doc.GetSelectedCells(nullptr, positions, cells, false);
    return cells.empty() ? nullptr : cells.front().get();
}

// ---------------------------------------------------------------------------------------------------
// Class by subject

namespace {

// The index is the grid's count type and the saved value. The item for chosen subjects must stay
// at the index CGridCtrlRoomSubject2::COUNT_CUSTOM.
const char* const kCountItems[] = {"全教科", "標準教科", "選択教科", "任意教科"};
constexpr const char* kRoomSubjectTips = "IDD_GLID_ROOM_SUBJECT_CTRL";
// Names under which the pane's choices are saved; a renamed key would leave the user's earlier
// choice unread.
constexpr const char* kColorKey = "SubjectRoomColorTypeIdx";
constexpr const char* kDrawAllKey = "DrawSubjectRoomAllCellFlag";
constexpr const char* kSumWithTTKey = "SubjectRoomSumWithTTFlag";
constexpr const char* kCountTypeKey = "ComboSubjectRoomDispCountType";

} // namespace

CGridRoomSubjectCtrl2::CGridRoomSubjectCtrl2(wxWindow* parent, CTavorinDoc& doc, CTavorinView* view)
    : CSumPeriodPaneBase(kTemplate, parent, doc, new CGridCtrlRoomSubject2(), kFontSizeKey), m_view(view)
{
    // The base was given a CGridCtrlRoomSubject2 just above, so this is the same grid under its
    // own type.
    m_grid = static_cast<CGridCtrlRoomSubject2*>(GetGridBase());
}

// Order matters here: matrix first, then the period controls, then the saved choices, and last the
// handlers and control states.
void CGridRoomSubjectCtrl2::OnInitPane()
{
    auto* count = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_DISP_COUNT_TYPE2"));
    FillChoice(count, kCountItems);
    if (m_view)
        m_view->AddGridEventSource(m_grid);
    // Set before InitPeriodControls, because that ends in OnDispRangeChanged, which applies the
    // period only when the grid has a matrix.
    m_grid->SetMatrix(m_doc.GetSummary<MatrixSumRoomSubject2>(), true, true);
    InitPeriodControls("IDC_COMBO_OFFSET_TYPE", kColorKey);
    for (const char* name : {"IDC_DATETIMEPICKER1", "IDC_DATETIMEPICKER2", "IDC_COMBO_COLOR_TYPE", "IDC_CHECKVIEW_ALL",
                             "IDC_CHECK_SUM_WITH_TT", "IDC_COMBO_OFFSET_TYPE", "IDC_COMBO_DISP_COUNT_TYPE2",
                             "IDC_BUTTON_EXPORT"})
        AddToolTip(kRoomSubjectTips, XRCID(name), name);

    auto* drawAll = dynamic_cast<wxCheckBox*>(Ctrl("IDC_CHECKVIEW_ALL"));
    auto* sumWithTT = dynamic_cast<wxCheckBox*>(Ctrl("IDC_CHECK_SUM_WITH_TT"));
    // Without a saved value, showing all cells is off and counting with the timetable is on.
    drawAll->SetValue(ReadUserSettingInt(kDrawAllKey, 0) != 0);
    sumWithTT->SetValue(ReadUserSettingInt(kSumWithTTKey, 1) != 0);
    count->SetSelection(ReadUserSettingInt(kCountTypeKey, 0));
    m_grid->SetDrawAllCell(drawAll->GetValue());
    m_grid->SetSumWithTT(sumWithTT->GetValue());
    // The chosen subjects go in before the count type, so that a saved choice of custom subjects
    // finds its list in the grid.
    TakeCustomSubjects();
    // At once rather than at the next new contents: a pane made over an open document shows its choice.
    m_grid->SetDispCountType(std::max(0, count->GetSelection()));

    // Pushes the new state to the grid and saves it before the repaint, so the grid draws with the
    // flag already changed.
    drawAll->Bind(wxEVT_CHECKBOX, [this, drawAll](wxCommandEvent&) {
        m_grid->SetDrawAllCell(drawAll->GetValue());
        WriteUserSettingInt(kDrawAllKey, drawAll->GetValue() ? 1 : 0);
        RepaintGrid();
        UpdateControls();
    });
    sumWithTT->Bind(wxEVT_CHECKBOX, [this, sumWithTT](wxCommandEvent&) {
        m_grid->SetSumWithTT(sumWithTT->GetValue());
        WriteUserSettingInt(kSumWithTTKey, sumWithTT->GetValue() ? 1 : 0);
        RepaintGrid();
        UpdateControls();
    });
    count->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnCountTypeSelected(); });
    // The document holds the chosen subjects and the grid works on a copy, so after OK the
    // document is set first and the grid then reads from it. Cancelling changes neither.
    Ctrl("IDC_BUTTON_CUSTOM_SUBJECT")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CEditRoomSubjectCustomCountSubjectDlg dialog(this);
        dialog.m_initialSubjects = m_doc.GetCustumDispCountSubjectList();
        if (dialog.ShowModal() != wxID_OK)
            return;
        m_doc.SetCustumDispCountSubjectList(dialog.m_chosenSubjects);
        TakeCustomSubjects();
        RepaintGrid();
        UpdateControls();
    });
    Ctrl("IDC_BUTTON_EXPORT")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_exportHandler)
            m_exportHandler();
    });
    // Hands over the colour selected in InitPeriodControls, whose SetSelection did not run the
    // handler.
    SetGridColorType(std::max(0, m_colorCombo->GetSelection()));
    UpdateControls();
}

// May be called before or after the pane is initialised. An empty function takes the export away
// and leaves its button disabled.
void CGridRoomSubjectCtrl2::SetExportHandler(std::function<void()> handler)
{
    m_exportHandler = std::move(handler);
    UpdateControls();
}

void CGridRoomSubjectCtrl2::OnCountTypeSelected()
{
    auto* count = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_DISP_COUNT_TYPE2"));
    const int type = std::max(0, count->GetSelection());
    m_grid->SetDispCountType(type);
    WriteUserSettingInt(kCountTypeKey, type);
    RepaintGrid();
    UpdateControls();
    // The message comes last, when the grid, the setting and the button for choosing subjects are
    // already up to date behind it.
    if (type == CGridCtrlRoomSubject2::COUNT_CUSTOM && m_grid->GetCustomCountSubjects().empty())
        DocMessageBox(kCustomSubjectMessage);
}

// Replaces the grid's whole list with the document's. Null entries and cells that are not subjects
// fail the cast and are dropped.
void CGridRoomSubjectCtrl2::TakeCustomSubjects()
{
    std::vector<std::shared_ptr<CellSubject2>> subjects;
    for (const CellPtr& cell : m_doc.GetCustumDispCountSubjectList())
        if (auto subject = std::dynamic_pointer_cast<CellSubject2>(cell))
            subjects.push_back(subject);
    m_grid->SetCustomCountSubjects(subjects);
}

void CGridRoomSubjectCtrl2::UpdateControls()
{
    CSumPeriodPaneBase::UpdateControls();
    // The base's early return ends only the base call, so the same test is needed again before
    // this pane's own controls are used.
    if (!m_termCombo)
        return;
    const bool timetable = m_doc.GetViewMatrixType() == 1;
    // Export needs both a handler and a view other than the timetable.
    Ctrl("IDC_BUTTON_EXPORT")->Enable(!timetable && static_cast<bool>(m_exportHandler));
    auto* count = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_DISP_COUNT_TYPE2"));
    Ctrl("IDC_BUTTON_CUSTOM_SUBJECT")->Enable(count->GetSelection() == CGridCtrlRoomSubject2::COUNT_CUSTOM);
}

void CGridRoomSubjectCtrl2::ApplyPeriod(const Date& from, const Date& to, bool wholeYear)
{
    if (MatrixSumRoomSubject2* sum = m_grid->GetSumMatrix())
        ApplySumPeriod(*sum, from, to, wholeYear);
}

int CGridRoomSubjectCtrl2::GridColorType() const
{
    return m_grid->GetColorType();
}

void CGridRoomSubjectCtrl2::SetGridColorType(int type)
{
    m_grid->SetColorType(type);
}

// The row header opens the class dialog, the column header the subject correction, and any other
// part the dialog for the sum. The request counts as handled in all three cases.
bool CGridRoomSubjectCtrl2::OnEditRequest(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane, unsigned /*keyFlags*/,
                                          const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                          std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/, int /*keyCode*/,
                                          const std::string& /*typed*/)
{
    if (pane == m_grid->GetRowHeader())
        ShowCellPropRoomDlg();
    else if (pane == m_grid->GetColHeader())
        ShowSubjectCorrectionDlg();
    else
        ShowCellPropSumRoomSubjectDlg();
    return true;
}

int CGridRoomSubjectCtrl2::GetContextMenuId(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane,
                                            const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                            std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/)
{
    // Only the two headers have a menu; elsewhere the id is 0. The commands of both menus come
    // back to OnMenuCommand with the same pane.
    return pane == m_grid->GetRowHeader()   ? GridMenu::SummaryRoomRow
           : pane == m_grid->GetColHeader() ? GridMenu::SummarySubjectColumn
                                            : 0;
}

// A command is taken only together with its header: GridEditClass on the column header returns
// false and stays unhandled.
bool CGridRoomSubjectCtrl2::OnMenuCommand(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane, int commandId,
                                          long /*param*/)
{
    if (commandId == Cmd::GridEditClass && pane == m_grid->GetRowHeader())
        ShowCellPropRoomDlg();
    else if (commandId == Cmd::GridEditSubject && pane == m_grid->GetColHeader())
        ShowSubjectCorrectionDlg();
    else
        return false;
    return true;
}

// Scrolls the grid to the subject and class behind the first selected cell. How they are found
// depends on the cell's kind, and kinds not listed leave the grid where it is.
void CGridRoomSubjectCtrl2::OnSelectionChanged(CTavorinDoc* /*doc*/)
{
    CellBase2* cell = FirstSelectedCell();
    MatrixSumRoomSubject2* sum = m_grid->GetSumMatrix();
    if (!cell || !sum)
        return;
    CellParts parts;
    switch (cell->GetCellType()) {
    case CellKind::Subject: parts.subject = cell; break;
    case CellKind::Lesson:
        parts.subject = static_cast<CellClass2*>(cell)->GetSubject();
        parts.room = static_cast<CellClass2*>(cell)->GetRoom();
        break;
    case CellKind::SubjectRoom: parts = PartsOfPair(cell); break;
    // The weekly sum keeps its subject and class pair as reference 0, so the pair is unpacked from
    // there.
    case CellKind::SumSubjectRoomWeek: parts = PartsOfPair(cell->PeekRefCell(0)); break;
    default: return;
    }
    const int col = IndexIn(sum->GetColHeaderList(), parts.subject);
    const int row = IndexIn(sum->GetRowHeaderList(), parts.room);
    // One match is enough: a selected subject in column 3 gives col 3 and row -1, and the grid
    // scrolls for the column alone.
    if (col >= 0 || row >= 0)
        m_grid->ScrollToCell(col, row, false);
}

void CGridRoomSubjectCtrl2::OnDocumentRebuilt(CTavorinDoc* doc)
{
    // Without subjects or classes there is nothing to build the summary from, and the pane stays
    // as it is.
    if (!doc->GetSubjectList() || !doc->GetRoomList())
        return;
    OnTermListChanged(doc);
    m_grid->SetMatrix(doc->GetSummary<MatrixSumRoomSubject2>(), true, true);
    ResetGridLayout();
    // OnTermListChanged above has already run this once, but on the previous matrix. The second
    // call applies the period to the new one.
    OnDispRangeChanged(doc);
    TakeCustomSubjects();
    auto* count = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_DISP_COUNT_TYPE2"));
    // OnCountTypeSelected saves each choice, so reading the setting brings back the last one for
    // the new contents.
    count->SetSelection(ReadUserSettingInt(kCountTypeKey, 0));
    m_grid->SetDispCountType(std::max(0, count->GetSelection()));
    RepaintGrid();
    UpdateControls();
}

void CGridRoomSubjectCtrl2::OnCustomCountSubjectsChanged(CTavorinDoc* /*doc*/)
{
    TakeCustomSubjects();
    RepaintGrid();
    UpdateControls();
}

// ---------------------------------------------------------------------------------------------------
// Teacher by subject

namespace {

const char* const kTeacherCountItems[] = {"空き時数", "稼働時数", "空き％", "稼働％"};
constexpr const char* kTeacherTips = "IDD_GLID_TEACHER_SUBJECT_CTRL";
constexpr const char* kTeacherColorKey = "SubjectTeacherColorTypeIdx";
constexpr const char* kTeacherDrawAllKey = "DrawSubjectTeacherAllCellFlag";
constexpr const char* kTeacherCountKey = "SubjectTeacherDispCountType";

} // namespace

// The showing watch calls BindWhenShown, which holds back until OnInitPane has finished, so a pane
// shown early is not bound half built.
CGridTeacherSubjectCtrl::CGridTeacherSubjectCtrl(wxWindow* parent, CTavorinDoc& doc, CTavorinView* view)
    : CSumPeriodPaneBase(kTemplate, parent, doc, new CGridCtrlTeacherSubject(), kFontSizeKey), m_view(view)
{
    m_grid = static_cast<CGridCtrlTeacherSubject*>(GetGridBase());
    WatchShowing([this] { BindWhenShown(); });
}

// Leaves the summary it listens to, since the summary would otherwise keep a pointer to a
// destroyed pane. The summary must still exist at this point.
CGridTeacherSubjectCtrl::~CGridTeacherSubjectCtrl()
{
    if (m_listened)
        m_listened->RemoveReceiver(this);
}

// Unlike the class pane this sets no matrix, so the period controls are filled but no period is
// applied until BindGrid.
void CGridTeacherSubjectCtrl::OnInitPane()
{
    auto* count = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_DISP_COUNT_TYPE"));
    FillChoice(count, kTeacherCountItems);
    count->SetSelection(ReadUserSettingInt(kTeacherCountKey, 0));
    if (m_view)
        m_view->AddGridEventSource(m_grid);
    InitPeriodControls("IDC_COMBO_OFFSET_TYPE2", kTeacherColorKey);
    for (const char* name : {"IDC_DATETIMEPICKER1", "IDC_DATETIMEPICKER2", "IDC_COMBO_TERM", "IDC_COMBO_COLOR_TYPE",
                             "IDC_CHECKVIEW_ALL", "IDC_EDIT_VALID_HOUR_NUM", "IDC_COMBO_DISP_COUNT_TYPE",
                             "IDC_COMBO_OFFSET_TYPE2"})
        AddToolTip(kTeacherTips, XRCID(name), name);
    auto* drawAll = dynamic_cast<wxCheckBox*>(Ctrl("IDC_CHECKVIEW_ALL"));
    drawAll->SetValue(ReadUserSettingInt(kTeacherDrawAllKey, 0) != 0);
    drawAll->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnDrawAllClicked(); });
    count->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnCountTypeSelected(); });
    SetGridColorType(std::max(0, m_colorCombo->GetSelection()));
    // The click handlers are called directly to pass the saved values to the grid. They write the
    // same values back to the settings, and m_initialising keeps the message box away.
    OnDrawAllClicked();
    OnCountTypeSelected();
    UpdateControls();
    // Must be cleared before the next call, which otherwise returns without binding a pane that is
    // already visible.
    m_initialising = false;
    BindWhenShown();
}

// Binds at most once per document contents, and only when the pane can really be seen; a hidden
// one is tried again when it is shown.
void CGridTeacherSubjectCtrl::BindWhenShown()
{
    if (m_bound || m_initialising || !IsShownOnScreen())
        return;
    BindGrid();
}

void CGridTeacherSubjectCtrl::BindGrid()
{
    // Set before the work starts, so a showing event that arrives during the binding does not
    // begin a second one.
    m_bound = true;
    const std::shared_ptr<MatrixSumTeacherSubject>& sum = m_doc.GetSummary<MatrixSumTeacherSubject>();
    // The pane is registered with one summary at a time. If the document returns the same object
    // again, the registration stays and is not doubled.
    if (m_listened != sum.get()) {
        if (m_listened)
            m_listened->RemoveReceiver(this);
        m_listened = sum.get();
        m_listened->AddReceiver(this);
    }
    // The list is brought up to date before the grid takes the summary.
    if (m_doc.IsSubjectRoomListStale())
        m_doc.BuildSubjectRoomList();
    m_grid->SetMatrix(sum, true, true);
    ResetGridLayout();
    // Now that the grid has its matrix, the period that was skipped earlier is applied.
    OnDispRangeChanged(&m_doc);
}

// An unbound pane updates its term list and controls but leaves the grid alone, and before
// initialisation nothing is done at all.
void CGridTeacherSubjectCtrl::RefreshGrid()
{
    if (!m_termCombo)
        return;
    OnTermListChanged(&m_doc);
    if (m_bound)
        CSumPeriodPaneBase::RefreshGrid();
    else
        UpdateControls();
}

void CGridTeacherSubjectCtrl::OnDrawAllClicked()
{
    auto* drawAll = dynamic_cast<wxCheckBox*>(Ctrl("IDC_CHECKVIEW_ALL"));
    const bool on = drawAll->GetValue();
    m_grid->SetDrawAllCell(on);
    WriteUserSettingInt(kTeacherDrawAllKey, on ? 1 : 0);
    RepaintGrid();
    // Tells the user when switching off has no effect. If each subject has m_alwaysInTeacherSums
    // set, none would be hidden; a single subject without it suppresses the message. A missing or
    // empty subject list also counts as nothing hidden.
    if (!m_initialising && !on) {
        bool anyHidden = false;
        if (const auto& subjects = m_doc.GetSubjectList())
            for (const CellPtr& cell : subjects->GetCells())
                if (auto* subject = dynamic_cast<CellSubject2*>(cell.get()); subject && !subject->m_alwaysInTeacherSums)
                    anyHidden = true;
        if (!anyHidden)
            DocMessageBox(kAllShownMessage);
    }
    UpdateControls();
}

void CGridTeacherSubjectCtrl::OnCountTypeSelected()
{
    auto* count = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_DISP_COUNT_TYPE"));
    const int type = std::max(0, count->GetSelection());
    WriteUserSettingInt(kTeacherCountKey, type);
    // The setting is written each time, but the grid is told only of a different type.
    if (type != m_grid->GetCountType())
        m_grid->SetCountType(type);
    UpdateControls();
}

void CGridTeacherSubjectCtrl::UpdateControls()
{
    CSumPeriodPaneBase::UpdateControls();
    MatrixSumTeacherSubject* sum = m_grid->GetSumMatrix();
    auto* field = dynamic_cast<wxTextCtrl*>(Ctrl("IDC_EDIT_VALID_HOUR_NUM"));
    if (!sum || !field)
        return;
    // The field shows work slots in the timetable view and work periods in the others. While the
    // pane is unbound there is no sum and the field keeps its text.
    const int hours = m_doc.GetViewMatrixType() == 1 ? sum->GetWorkSlotCount() : sum->GetWorkPeriodCount();
    const wxString text = wxString::FromUTF8(FormatStr("%d", hours));
    // The field is written only when the text differs, and ChangeValue raises no text event.
    if (field->GetValue() != text)
        field->ChangeValue(text);
}

void CGridTeacherSubjectCtrl::ApplyPeriod(const Date& from, const Date& to, bool wholeYear)
{
    if (MatrixSumTeacherSubject* sum = m_grid->GetSumMatrix())
        ApplySumPeriod(*sum, from, to, wholeYear);
}

int CGridTeacherSubjectCtrl::GridColorType() const
{
    return m_grid->GetColorType();
}

void CGridTeacherSubjectCtrl::SetGridColorType(int type)
{
    m_grid->SetColorType(type);
}

// Only the two headers open a dialog. A request in the body opens none but is still reported as
// handled.
bool CGridTeacherSubjectCtrl::OnEditRequest(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane, unsigned /*keyFlags*/,
                                            const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                            std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/, int /*keyCode*/,
                                            const std::string& /*typed*/)
{
    if (pane == m_grid->GetRowHeader())
        ShowCellPropTeacherDlg();
    else if (pane == m_grid->GetColHeader())
        ShowSubjectCorrectionDlg();
    return true;
}

int CGridTeacherSubjectCtrl::GetContextMenuId(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane,
                                              const wxPoint& /*screen*/, const CPoint& /*pos*/,
                                              std::vector<CPoint>& /*companions*/, CellBase2* /*cell*/)
{
    return pane == m_grid->GetRowHeader()   ? GridMenu::TimetableRow
           : pane == m_grid->GetColHeader() ? GridMenu::SummarySubjectColumn
                                            : 0;
}

bool CGridTeacherSubjectCtrl::OnMenuCommand(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane, int commandId,
                                            long /*param*/)
{
    // As in the class pane, a command counts only on its own header, with teachers in the rows
    // here.
    if (commandId == Cmd::GridEditTeacher && pane == m_grid->GetRowHeader())
        ShowCellPropTeacherDlg();
    else if (commandId == Cmd::GridEditSubject && pane == m_grid->GetColHeader())
        ShowSubjectCorrectionDlg();
    else
        return false;
    return true;
}

// Same idea as in the class pane, with the teacher giving the row. A lesson supplies both subject
// and teacher, a header cell only one of them.
void CGridTeacherSubjectCtrl::OnSelectionChanged(CTavorinDoc* /*doc*/)
{
    CellBase2* cell = FirstSelectedCell();
    MatrixSumTeacherSubject* sum = m_grid->GetSumMatrix();
    if (!cell || !sum)
        return;
    CellParts parts;
    switch (cell->GetCellType()) {
    case CellKind::Teacher: parts.teacher = cell; break;
    case CellKind::Subject: parts.subject = cell; break;
    case CellKind::Lesson:
        parts.subject = static_cast<CellClass2*>(cell)->GetSubject();
        parts.teacher = static_cast<CellClass2*>(cell)->GetTeacher();
        break;
    // Reference 1 of this sum is the subject. It has no teacher to offer, so only the column can
    // be found.
    case CellKind::SumRoomSubject: parts.subject = cell->PeekRefCell(1); break;
    case CellKind::SubjectRoom: parts = PartsOfPair(cell); break;
    case CellKind::SumTeacherSubject:
        parts.teacher = cell->PeekRefCell(0);
        parts.subject = cell->PeekRefCell(1);
        break;
    // Only the subject is taken from the pair, so the row stays -1 and the scroll follows the
    // column alone.
    case CellKind::SumSubjectRoomWeek: parts.subject = PartsOfPair(cell->PeekRefCell(0)).subject; break;
    default: return;
    }
    const int col = IndexIn(sum->GetColHeaderList(), parts.subject);
    const int row = IndexIn(sum->GetRowHeaderList(), parts.teacher);
    if (col >= 0 || row >= 0)
        m_grid->ScrollToCell(col, row, false);
}

// Drops the old binding and rebinds at once if the pane is on screen; otherwise the work waits for
// the next showing.
void CGridTeacherSubjectCtrl::OnDocumentRebuilt(CTavorinDoc* doc)
{
    if (!doc->GetSubjectList() || !doc->GetTeacherList())
        return;
    OnTermListChanged(doc);
    // Nothing of the new contents is read while nobody looks.
    m_bound = false;
    // With no matrix, the calls below find no sum, so the hours are not read from the old
    // contents.
    m_grid->SetMatrix(nullptr, true, true);
    BindWhenShown();
    UpdateControls();
}

// The summary tells of a change while its sources are changing: the hours are read once that is over.
void CGridTeacherSubjectCtrl::OnChanged(MatrixBase2* /*matrix*/)
{
    UpdateControlsLater();
}

void CGridTeacherSubjectCtrl::OnCellChanged(MatrixBase2* /*matrix*/, const CPoint* /*pos*/, CellBase2* /*oldCell*/,
                                            CellBase2* /*newCell*/)
{
    UpdateControlsLater();
}

// Merges a burst of changes into one update: forty cell changes within one event queue a single
// call, because the flag turns the other thirty-nine away. CallAfter runs it when control is back
// in the event loop.
void CGridTeacherSubjectCtrl::UpdateControlsLater()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    CallAfter([this] {
        // Cleared before the update, so a change raised while it runs can queue another one.
        m_updatePending = false;
        UpdateControls();
    });
}
