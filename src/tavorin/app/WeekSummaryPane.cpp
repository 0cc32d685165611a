#include "WeekSummaryPane.h"

#include "CellDate.h"
#include "CellLesson.h"
#include "CellPropOpeners.h"
#include "DocUserSettings.h"
#include "GridCtrlSubjectRoomWeek.h"
#include "HeaderListComboBox.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "SelCellInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "TightButton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

namespace {

constexpr const char* kTips = "IDD_GRID_ROOM_WEEK_SUBJECT_SUM_CTRL";
constexpr const char* kColorKey = "SubjectRoomWeekColorTypeIdx";
constexpr const char* kPlanKey = "DrawSubjectRoomWeekPlanFlag";
constexpr const char* kTermKey = "DrawTotalTermFlag";

wxCheckBox* Check(wxWindow* pane, const char* name)
{
    return dynamic_cast<wxCheckBox*>(pane->FindWindow(XRCID(name)));
}

} // namespace

CGridSubjectRoomWeekSumCtrl::CGridSubjectRoomWeekSumCtrl(wxWindow* parent, CTavorinDoc& doc)
    : CSummaryPaneBase(kTemplate, parent, doc, new CGridCtrlSubjectRoomWeek(), kFontSizeKey)
{
    m_grid = static_cast<CGridCtrlSubjectRoomWeek*>(GetGridBase());
    WatchShowing([this] { BindWhenShown(); });
}

void CGridSubjectRoomWeekSumCtrl::OnInitPane()
{
    m_colorCombo = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_COLOR_TYPE"));
    m_offsetCombo = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_OFFSET_TYPE2"));
    m_weeks = dynamic_cast<wxChoice*>(Ctrl("IDC_COMBO_MONTH"));
    m_subjects = dynamic_cast<CHeaderListComboBox*>(Ctrl("IDC_COMBO_SUBJECT"));
    // The week arrows are narrower than the theme pads a button to.
    MakeButtonTight(Ctrl("IDC_BUTTON_PREV_MONTH"));
    MakeButtonTight(Ctrl("IDC_BUTTON_NEXT_MONTH"));
    for (const char* item : {"色分け無し", "　週比較", "合計比較"})
        m_colorCombo->Append(wxString::FromUTF8(item));
    for (const char* item : {"補正無", "補正込", "補正値"})
        m_offsetCombo->Append(wxString::FromUTF8(item));
    m_subjects->SetHeaderCellList(m_doc.GetSubjectList(), false);
    if (m_subjects->GetCount() > 0)
        m_subjects->SetSelection(0);
    m_offsetCombo->SetSelection(m_doc.GetDrawSumOffsetType());
    m_colorCombo->SetSelection(ReadUserSettingInt(kColorKey, 1));
    Check(this, "IDC_CHECK_PLAN")->SetValue(ReadUserSettingInt(kPlanKey, 0) != 0);
    Check(this, "IDC_CHECK_TOTAL_TERM")->SetValue(ReadUserSettingInt(kTermKey, 0) != 0);
    TakeRowKinds();
    m_grid->SetDrawPlan(Check(this, "IDC_CHECK_PLAN")->GetValue());
    m_grid->SetDrawTermTotal(Check(this, "IDC_CHECK_TOTAL_TERM")->GetValue());
    m_grid->SetColorType(std::max(0, m_colorCombo->GetSelection()));

    m_colorCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int type = std::max(0, m_colorCombo->GetSelection());
        m_grid->SetColorType(type);
        WriteUserSettingInt(kColorKey, type);
    });
    m_offsetCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_doc.SetDrawSumOffsetType(std::max(0, m_offsetCombo->GetSelection()));
        RepaintGrid();
    });
    m_subjects->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSubjectSelected(); });
    m_weeks->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectWeek(m_weeks->GetSelection()); });
    Ctrl("IDC_BUTTON_PREV_MONTH")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_weeks->GetSelection() >= 1)
            SelectWeek(m_weeks->GetSelection() - 1);
    });
    Ctrl("IDC_BUTTON_NEXT_MONTH")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int index = m_weeks->GetSelection();
        if (index >= 0 && index + 1 < static_cast<int>(m_weeks->GetCount()))
            SelectWeek(index + 1);
    });
    Check(this, "IDC_CHECKVIEW_ALL")->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnRowKindClicked(Check(this, "IDC_CHECKVIEW_ALL"), &CGridCtrlSubjectRoomWeek::SetDrawAllCell,
                         &CTavorinDoc::SetDrawSubjectRoomWeekAllCellFlag);
    });
    Check(this, "IDC_CHECK_DRAW_TEACHER")->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnRowKindClicked(Check(this, "IDC_CHECK_DRAW_TEACHER"), &CGridCtrlSubjectRoomWeek::SetDrawTeacher,
                         &CTavorinDoc::SetDrawSubjectRoomWeekDrawTeancerFlag);
    });
    Check(this, "IDC_CHECK_DRAW_ROOM")->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnRowKindClicked(Check(this, "IDC_CHECK_DRAW_ROOM"), &CGridCtrlSubjectRoomWeek::SetDrawRoom,
                         &CTavorinDoc::SetDrawSubjectRoomWeekDrawRoomFlag);
    });
    Check(this, "IDC_CHECK_DRAW_TEACHER_ROOM")->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnRowKindClicked(Check(this, "IDC_CHECK_DRAW_TEACHER_ROOM"), &CGridCtrlSubjectRoomWeek::SetDrawTeacherRoom,
                         &CTavorinDoc::SetDrawSubjectRoomWeekDrawTeacherRoomFlag);
    });
    Check(this, "IDC_CHECK_PLAN")->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const bool on = Check(this, "IDC_CHECK_PLAN")->GetValue();
        m_grid->SetDrawPlan(on);
        WriteUserSettingInt(kPlanKey, on ? 1 : 0);
        RepaintGrid();
    });
    Check(this, "IDC_CHECK_TOTAL_TERM")->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const bool on = Check(this, "IDC_CHECK_TOTAL_TERM")->GetValue();
        if (on != m_grid->GetDrawTermTotal())
            m_grid->SetDrawTermTotal(on);
        WriteUserSettingInt(kTermKey, on ? 1 : 0);
        RepaintGrid();
    });
    for (const char* name : {"IDC_COMBO_SUBJECT", "IDC_BUTTON_PREV_MONTH", "IDC_COMBO_MONTH", "IDC_BUTTON_NEXT_MONTH",
                             "IDC_COMBO_COLOR_TYPE", "IDC_CHECKVIEW_ALL", "IDC_COMBO_OFFSET_TYPE2",
                             "IDC_CHECK_TOTAL_TERM", "IDC_CHECK_PLAN", "IDC_CHECK_DRAW_TEACHER", "IDC_CHECK_DRAW_ROOM",
                             "IDC_CHECK_DRAW_TEACHER_ROOM", "IDC_BUTTON_FONT_SIZE2"})
        AddToolTip(kTips, XRCID(name), name);
    m_started = true;
    BindWhenShown();
}

void CGridSubjectRoomWeekSumCtrl::BindWhenShown()
{
    if (m_bound || !m_started || !IsShownOnScreen())
        return;
    BindGrid();
}

void CGridSubjectRoomWeekSumCtrl::BindGrid()
{
    m_bound = true;
    m_grid->SetMatrix(m_doc.GetSummary<MatrixSumSubjectRoomWeek>(), true, true);
    ResetGridLayout();
    FillWeeks();
    m_subject = m_room = m_teacher = nullptr;
    OnCurDateChanged(&m_doc, m_doc.GetCurrentDate());
    OnSelectionChanged(&m_doc);
    LayoutGrid();
    RepaintGrid();
}

void CGridSubjectRoomWeekSumCtrl::FillWeeks()
{
    m_weeks->Clear();
    if (const auto& weeks = m_doc.GetWeekList())
        for (const CellPtr& cell : weeks->GetCells())
            if (auto* week = dynamic_cast<CellWeek*>(cell.get()))
                m_weeks->Append(wxString::FromUTF8(FormatStr("%2d", week->GetWeekNumber())), week);
}

void CGridSubjectRoomWeekSumCtrl::TakeRowKinds()
{
    Check(this, "IDC_CHECKVIEW_ALL")->SetValue(m_doc.GetDrawSubjectRoomWeekAllCellFlag());
    Check(this, "IDC_CHECK_DRAW_TEACHER")->SetValue(m_doc.GetDrawSubjectRoomWeekDrawTeancerFlag());
    Check(this, "IDC_CHECK_DRAW_ROOM")->SetValue(m_doc.GetDrawSubjectRoomWeekDrawRoomFlag());
    Check(this, "IDC_CHECK_DRAW_TEACHER_ROOM")->SetValue(m_doc.GetDrawSubjectRoomWeekDrawTeacherRoomFlag());
    m_grid->SetDrawAllCell(m_doc.GetDrawSubjectRoomWeekAllCellFlag());
    m_grid->SetDrawTeacher(m_doc.GetDrawSubjectRoomWeekDrawTeancerFlag());
    m_grid->SetDrawRoom(m_doc.GetDrawSubjectRoomWeekDrawRoomFlag());
    m_grid->SetDrawTeacherRoom(m_doc.GetDrawSubjectRoomWeekDrawTeacherRoomFlag());
}

void CGridSubjectRoomWeekSumCtrl::OnRowKindClicked(wxCheckBox* box, bool (CGridCtrlSubjectRoomWeek::*gridSetter)(bool),
                                                   bool (CTavorinDoc::*docSetter)(bool))
{
    // The document tells every pane of the flag it now writes; this one has it already.
    m_guard = true;
    const bool on = box->GetValue();
    (m_grid->*gridSetter)(on);
    (m_doc.*docSetter)(on);
    RepaintGrid();
    OnSubjectSelected();
    m_guard = false;
}

void CGridSubjectRoomWeekSumCtrl::OnSubjectSelected()
{
    const CellPtr subject = m_subjects->GetSelectedCell();
    if (!subject || !m_bound || !m_grid->GetMatrix())
        return;
    const int row = m_grid->FindRow(subject.get(), m_room, m_teacher, true);
    if (row >= 0)
        m_doc.SelectCell(SelCellInfo(m_grid->GetMatrix().get(), CPoint(-1, row), 2), false);
}

void CGridSubjectRoomWeekSumCtrl::SelectWeek(int index)
{
    if (index < 0 || index >= static_cast<int>(m_weeks->GetCount()))
        return;
    m_weeks->SetSelection(index);
    m_grid->ScrollToWeek(static_cast<CellWeek*>(m_weeks->GetClientData(static_cast<unsigned>(index))));
}

bool CGridSubjectRoomWeekSumCtrl::OnEditRequest(CGridCtrlBase2* /*grid*/, CGridMatrixBase2* pane,
                                                unsigned /*keyFlags*/, const wxPoint& /*screen*/,
                                                const CPoint& /*pos*/, std::vector<CPoint>& /*companions*/,
                                                CellBase2* /*cell*/, int /*keyCode*/, const std::string& /*typed*/)
{
    if (pane == m_grid->GetRowHeader()) {
        ShowCellPropSubjectRoomWeekDlg();
        Refresh();
        RepaintGrid();
    }
    return true;
}

void CGridSubjectRoomWeekSumCtrl::OnScrolled(CGridCtrlBase2* grid, int bar, int /*pos*/)
{
    if (grid != m_grid || bar != CGridCtrlBase2::BAR_HORZ)
        return;
    // Every week is shown and equally wide, so the left-most one follows from the scroll position
    // even when the filter leaves the body without a row to hit.
    const int width = std::max(1, m_grid->GetBody()->GetDefaultCellSize().cx);
    const int col = m_grid->GetBody()->GetScrollOrigin().x / width;
    const MatrixPtr& matrix = m_grid->GetMatrix();
    if (!matrix || col < 0 || static_cast<unsigned>(col) >= matrix->GetColCount())
        return;
    if (auto* week = dynamic_cast<CellWeek*>(matrix->GetColHeaderCell(CPoint(col, 0)).get()))
        OnCurDateChanged(&m_doc, week->GetDate());
}

void CGridSubjectRoomWeekSumCtrl::OnCurDateChanged(CTavorinDoc* /*doc*/, const Date& date)
{
    if (!m_bound)
        return;
    const Date monday = date.GetMonday();
    for (int i = static_cast<int>(m_weeks->GetCount()) - 1; i >= 0; --i) {
        auto* week = static_cast<CellWeek*>(m_weeks->GetClientData(static_cast<unsigned>(i)));
        if (week && !(monday < week->GetDate())) {
            m_weeks->SetSelection(i);
            break;
        }
    }
    if (const int index = m_weeks->GetSelection(); index >= 0)
        m_grid->ScrollToWeek(static_cast<CellWeek*>(m_weeks->GetClientData(static_cast<unsigned>(index))));
}

void CGridSubjectRoomWeekSumCtrl::OnDispRangeChanged(CTavorinDoc* /*doc*/)
{
    RepaintGrid();
    m_grid->RecalcLayout();
}

void CGridSubjectRoomWeekSumCtrl::OnSelectionChanged(CTavorinDoc* /*doc*/)
{
    if (!m_bound)
        return;
    std::vector<CPoint> positions;
    CellVector cells;
    m_doc.GetSelectedCells(nullptr, positions, cells, false);
    if (cells.empty() || !cells.front())
        return;
    CellBase2* cell = cells.front().get();
    const CellBase2* subject = nullptr;
    const CellBase2* room = nullptr;
    const CellBase2* teacher = nullptr;
    bool fromThisGrid = false;
    const auto takePair = [&](const CellBase2* c) {
        if (auto* pair = dynamic_cast<const CellSubjectRoom*>(c)) {
            subject = pair->GetSubject();
            room = pair->GetRoom();
            teacher = pair->GetTeacher();
        }
    };
    switch (cell->GetCellType()) {
    case CellKind::Subject: subject = cell; break;
    case CellKind::Teacher: teacher = cell; break;
    case CellKind::Lesson:
        subject = static_cast<CellClass2*>(cell)->GetSubject();
        room = static_cast<CellClass2*>(cell)->GetRoom();
        teacher = static_cast<CellClass2*>(cell)->GetTeacher();
        break;
    case CellKind::SumRoomSubject:
        room = cell->PeekRefCell(0);
        subject = cell->PeekRefCell(1);
        break;
    case CellKind::SubjectRoom: takePair(cell); break;
    case CellKind::SumSubjectRoomWeek:
        if (m_grid->GetMatrix() && !positions.empty() && positions.front().y >= 0 &&
            static_cast<unsigned>(positions.front().y) < m_grid->GetMatrix()->GetRowCount()) {
            takePair(cell->PeekRefCell(0));
            fromThisGrid = true;
        }
        break;
    case CellKind::SumTeacherSubject:
        teacher = cell->PeekRefCell(0);
        subject = cell->PeekRefCell(1);
        break;
    default: break;
    }
    m_subject = subject;
    m_room = room;
    m_teacher = teacher;
    if (!subject)
        return;
    for (unsigned i = 0; i < m_subjects->GetCount(); ++i)
        if (m_subjects->GetCell(static_cast<int>(i)).get() == subject) {
            m_subjects->SetSelection(static_cast<int>(i));
            if (!fromThisGrid)
                m_grid->ScrollToRow(subject, room, teacher);
            break;
        }
}

void CGridSubjectRoomWeekSumCtrl::OnDocumentRebuilt(CTavorinDoc* doc)
{
    // Nothing of the new contents is read while nobody looks.
    m_bound = false;
    m_grid->SetMatrix(nullptr, true, true);
    m_weeks->Clear();
    m_subjects->SetHeaderCellList(doc->GetSubjectList(), false);
    if (m_subjects->GetCount() > 0)
        m_subjects->SetSelection(0);
    m_subject = m_room = m_teacher = nullptr;
    BindWhenShown();
}

void CGridSubjectRoomWeekSumCtrl::OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix)
{
    if (m_bound && matrix && matrix == doc->GetSumRoomSubjectMatrix().get())
        ResetGridLayout();
}

void CGridSubjectRoomWeekSumCtrl::OnMatrixUndoRedo(CTavorinDoc* /*doc*/, MatrixBase2* matrix)
{
    if (matrix && matrix == m_grid->GetMatrix().get())
        RepaintGrid();
}

void CGridSubjectRoomWeekSumCtrl::OnDrawSumOffsetTypeChanged(CTavorinDoc* doc, int /*oldType*/, int /*newType*/)
{
    m_offsetCombo->SetSelection(doc->GetDrawSumOffsetType());
    RepaintGrid();
}

void CGridSubjectRoomWeekSumCtrl::OnDrawSettingChanged(CTavorinDoc* /*doc*/)
{
    if (m_guard)
        return;
    TakeRowKinds();
    RepaintGrid();
    OnSubjectSelected();
}
