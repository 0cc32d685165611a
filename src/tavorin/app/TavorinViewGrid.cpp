/*
 * Receives what the grids report (menus, commands, edit requests, drags, scrolling) and turns it
 * into document operations, editors or panes. Commands pass from OnMenuCommand through
 * OnGridCommand to RunGridCommand, which chooses by grid, then by pane. A drag runs from
 * OnBeginDrag, which keeps the press point, through OnDragOver to OnDrop, which gathers the moved
 * positions and passes them to the Drop method of the grid where the drag began; OnEndDrag takes
 * the marks down. Grids of the summary panes report here too, so IsMainGrid filters them out
 * before the view's own grids are acted on.
 */
#include "TavorinView.h"

#include "CellDate.h"
#include "CellField.h"
#include "CellPeriod.h"
#include "CellPropOpeners.h"
#include "Clipboard.h"
#include "CommandIds.h"
#include "DocOperations.h"
#include "DocPlacementRules.h"
#include "DocShell.h"
#include "DockPanes.h"
#include "DragFeedback.h"
#include "FallbackAccelerators.h"
#include "GridContextMenus.h"
#include "GridCtrlEditClass2.h"
#include "GridCtrlWorkArea2.h"
#include "GridCtrlYearSchedule.h"
#include "MainFrame.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <climits>

namespace {

// Field numbers from here on are the user's own fields of the year plan.
constexpr int kFirstCustomField = 14;

// The index is one of the SettingInfo::BOOL_ constants.
bool Option(unsigned index)
{
    return SettingInfo::Instance().GetBool(index);
}

// wxMenu::Enable complains about an id the menu does not hold, so the entry is looked up first; a
// menu may leave out entries that the caller names.
void EnableMenuItem(wxMenu* menu, int id, bool enabled)
{
    if (menu->FindItem(id))
        menu->Enable(id, enabled);
}

// Keeps the order of arrival and skips positions already present, so a cell that is both a
// companion and selected is moved once.
void Append(std::vector<CPoint>& positions, const CPoint& pos)
{
    if (std::find(positions.begin(), positions.end(), pos) == positions.end())
        positions.push_back(pos);
}

// An empty position has no cell; it gives CellKind::None, so callers can compare kinds without
// testing for null.
int KindOf(const CellBase2* cell)
{
    return cell ? cell->GetCellType() : CellKind::None;
}

} // namespace

// The null test comes first for a reason: before the view leaves the year plan, m_timetable and
// m_workArea are null, and a null grid would compare equal to them.
bool CTavorinView::IsMainGrid(const CGridCtrlBase2* grid) const
{
    return grid && (grid == m_timetable || grid == m_workArea || grid == m_yearPlan);
}

std::string CTavorinView::ReadOnlyRefusal() const
{
    return DocRules::ReadOnlyRefusal(m_doc);
}

// Answers true even when there is no main frame or no day pane to show.
bool CTavorinView::ShowDayPane()
{
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        if (DockPane* pane = frame->GetPane(PaneId::Day))
            pane->Show();
    return true;
}

// The dialog is given the column widths and row heights of the plan's body, so the year plan's
// grid must exist.
bool CTavorinView::EditYearScheduleFields(const std::string& typed)
{
    CGridMatrixBase2* body = m_yearPlan->GetBody();
    return ShowCellPropFldDlg(body->GetColWidths(), body->GetRowHeights(), typed);
}

// ---------------------------------------------------------------------------------------------------
// Context menus

int CTavorinView::GetContextMenuId(CGridCtrlBase2* grid, CGridMatrixBase2* pane, const wxPoint&, const CPoint& pos,
                                   std::vector<CPoint>&, CellBase2*)
{
    // The answer 0 stands for no menu. In the timetable's body, rows from 0 up are lessons and
    // negative rows are the day band, which has a menu of its own. A timetable pane that is
    // neither body nor column header counts as the row header.
    const int kind = pane->GetKind();
    if (grid == m_timetable) {
        if (kind == GRID_PANE_BODY)
            return pos.y >= 0 ? GridMenu::TimetableBody : GridMenu::TimetableBand;
        return kind == GRID_PANE_COL_HEADER ? GridMenu::TimetableColumn : GridMenu::TimetableRow;
    }
    if (grid == m_workArea)
        return kind == GRID_PANE_BODY ? GridMenu::WorkArea : 0;
    // The year plan's body and row header share one menu.
    if (grid == m_yearPlan)
        return kind == GRID_PANE_COL_HEADER ? 0 : GridMenu::YearPlan;
    return 0;
}

void CTavorinView::OnPrepareContextMenu(CGridCtrlBase2* grid, CGridMatrixBase2* pane, wxMenu* menu, const wxPoint&,
                                        const CPoint& pos, std::vector<CPoint>&, CellBase2* cell)
{
    const bool readOnly = pane->IsMatrixReadOnly();
    const int kind = pane->GetKind();
    const bool teacherDays = m_doc.GetViewMatrixType() == MainView::TeacherDays;
    if (grid == m_timetable && kind == GRID_PANE_COL_HEADER) {
        // Reverting a whole column is offered as soon as one row in it departs from the plan; the
        // loop stops at the first. It applies only to the teachers' days without the plan, so in
        // the other view types the entry is disabled.
        bool differs = false;
        if (teacherDays && pane->GetMatrix())
            for (int row = 0; row < static_cast<int>(pane->GetMatrix()->GetRowCount()) && !differs; ++row)
                differs = !m_doc.IsSameAsPlan(CPoint(pos.x, row));
        EnableMenuItem(menu, Cmd::GridRevertToPlan, differs);
    } else if (grid == m_timetable && kind == GRID_PANE_BODY) {
        for (int id : {int(Cmd::GridEditLesson), int(Cmd::EditCut), int(Cmd::EditPaste)})
            EnableMenuItem(menu, id, !readOnly);
        // Deleting needs a cell under the pointer, while editing and pasting also work on an empty
        // position.
        EnableMenuItem(menu, Cmd::GridDeleteCompletely, !readOnly && cell);
        bool differs = false;
        // Here the selection decides, not the clicked cell. Entries from another matrix, such as
        // the year plan or the holding place, are passed over, because their positions mean
        // nothing in this one.
        if (!readOnly && teacherDays)
            for (SelCellInfo& entry : m_doc.GetSelection())
                if (entry.GetMatrix() == pane->GetMatrixRaw() && !m_doc.IsSameAsPlan(entry.GetPos())) {
                    differs = true;
                    break;
                }
        EnableMenuItem(menu, Cmd::GridRevertToPlan, differs);
    } else if (grid == m_workArea) {
        MatrixBase2* area = pane->GetMatrixRaw();
        EnableMenuItem(menu, Cmd::GridDeleteSameHeld, !readOnly);
        EnableMenuItem(menu, Cmd::GridDeleteHeld, !readOnly && cell);
        EnableMenuItem(menu, Cmd::EditCopy, cell != nullptr);
        // Clearing needs a holding place with at least one row, since an empty one has nothing to
        // remove.
        EnableMenuItem(menu, Cmd::GridClearHeld, !readOnly && area && area->GetRowCount() > 0);
        // Type 1 checks the entry for the order by class; any other value checks the stored order.
        menu->Check(m_doc.GetWorkAreaDistType() == 1 ? Cmd::GridHeldByClass : Cmd::GridHeldStoredOrder, true);
    } else if (grid == m_yearPlan && kind == GRID_PANE_BODY) {
        // A single selected cell of another kind disables the entry. An empty selection leaves it
        // enabled.
        bool hourTypes = true;
        for (SelCellInfo& entry : m_doc.GetSelection())
            hourTypes = hourTypes && KindOf(entry.GetCell().get()) == CellKind::HourTypeRef;
        EnableMenuItem(menu, Cmd::GridSetStandardHours, hourTypes);
    }
}

bool CTavorinView::OnMenuCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, long)
{
    // Handled whether or not the document changed: the frame must not run the same command again.
    bool handled = false;
    OnGridCommand(grid, pane, commandId, &handled);
    return handled;
}

// Makes the clipboard commands work on the day's remarks by replacing the selection, and the new
// selection stays after the command. Outside the band (row 0 and up) the selection is left as it
// is.
void CTavorinView::SelectBandRemarks()
{
    const CPoint current = m_timetable->GetBody()->GetCurrentCell();
    const int periods = m_doc.GetPeriodsPerDay();
    // Besides limiting the work to the band, this keeps a period count of 0 away from the division
    // below.
    if (current.y >= 0 || current.x < 0 || periods <= 0 || !m_doc.GetYearSchedule())
        return;
    const int column = m_doc.GetYearSchedule()->GetWeekScheduleCommentColIdx();
    // Whole-number division turns a timetable column into a day, which is the year plan's row:
    // with 6 periods, column 13 gives 13 / 6 = 2, the third day.
    const CPoint remarks(column, current.x / periods);
    m_doc.SetSelection({SelCellInfo(m_doc.GetMatrixYearSchedule().get(), remarks, SELKIND_CELL)}, false);
}

bool CTavorinView::OnGridCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, bool* handled)
{
    // Starts as true, and RunGridCommand changes it only where a command may not be the view's.
    // For a foreign grid it returns without touching the value, which is why IsMainGrid is tested
    // again below.
    bool ownCommand = true;
    const bool changed = RunGridCommand(grid, pane, commandId, ownCommand);
    if (handled)
        *handled = ownCommand && IsMainGrid(grid);
    return changed;
}

bool CTavorinView::RunGridCommand(CGridCtrlBase2* grid, CGridMatrixBase2* pane, int commandId, bool& handled)
{
    if (!IsMainGrid(grid))
        return false;
    DocOperations operations(m_doc);
    const int kind = pane->GetKind();
    // Runs one of the three clipboard commands on the current selection. Anything other than copy
    // and cut is taken as paste, so callers must check clipboardCommand first.
    const auto clipboard = [&](int id) {
        switch (id) {
        case Cmd::EditCopy: return operations.Copy();
        // Cut goes through DeleteSelection with false, while the complete deletion passes true.
        case Cmd::EditCut: return operations.DeleteSelection(false);
        default:
            // Text copied in another program since our own copy wins.
            m_doc.OnClipboardUpdate(GetClipboardText());
            return operations.Paste();
        }
    };
    const bool clipboardCommand =
        commandId == Cmd::EditCopy || commandId == Cmd::EditCut || commandId == Cmd::EditPaste;
    if (grid == m_timetable) {
        // The row header knows one command. Opening the editor answers false, as no change is
        // reported for it.
        if (kind == GRID_PANE_ROW_HEADER) {
            handled = commandId == Cmd::GridEditTeacher;
            if (handled)
                ShowCellPropTeacherDlg();
            return false;
        }
        // These two commands stand before the split into column header and body, so they work from
        // both panes.
        if (commandId == Cmd::GridDeleteCompletely)
            return operations.DeleteSelection(true);
        if (commandId == Cmd::GridRevertToPlan)
            return operations.RevertToPlan();
        if (kind == GRID_PANE_COL_HEADER) {
            handled = clipboardCommand || commandId == Cmd::GridEditDay;
            if (commandId == Cmd::GridEditDay)
                ShowDayPane();
            // From the column header the clipboard works on the selection as it stands; the day's
            // remarks are selected only for commands from the body.
            return clipboardCommand && clipboard(commandId);
        }
        // handled is still true here, so the frame does not run the command again although the
        // answer is false.
        if (commandId == Cmd::GridEditLesson) {
            ShowCellPropClassDlg(m_timetable->GetBody()->GetCurrentCell());
            return false;
        }
        handled = clipboardCommand;
        if (!clipboardCommand)
            return false;
        SelectBandRemarks();
        return clipboard(commandId);
    }
    if (grid == m_workArea) {
        switch (commandId) {
        case Cmd::GridDeleteHeld: return operations.DeleteSelection(false);
        case Cmd::GridHeldByClass: m_doc.SetWorkAreaDistType(1); return true;
        case Cmd::GridHeldStoredOrder: m_doc.SetWorkAreaDistType(0); return true;
        case Cmd::GridClearHeld: operations.ClearWorkArea(); return false;
        case Cmd::GridDeleteSameHeld: return operations.DeleteSameWorkAreaCells();
        case Cmd::EditCopy: return operations.Copy();
        // Cut and paste are not among the holding place's commands. They end here with handled
        // false, so OnMenuCommand reports them as not taken.
        default: handled = false; return false;
        }
    }
    // Only the year plan is left here: IsMainGrid let three grids through, and the other two have
    // returned.
    switch (commandId) {
    case Cmd::GridDeleteCompletely: return operations.DeleteSelection(true);
    case Cmd::GridEditDay:
        // The field editor comes first and the day pane after it; the answer is true whatever the
        // editor returned.
        EditYearScheduleFields(std::string());
        ShowDayPane();
        return true;
    case Cmd::GridSetStandardHours: return operations.SetStandardHours();
    default: handled = clipboardCommand; return clipboardCommand && clipboard(commandId);
    }
}

// ---------------------------------------------------------------------------------------------------
// Edit requests and companions

bool CTavorinView::OnEditRequest(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned, const wxPoint&,
                                 const CPoint&, std::vector<CPoint>&, CellBase2* cell, int,
                                 const std::string& typed)
{
    const int kind = pane->GetKind();
    if (grid == m_timetable) {
        if (kind == GRID_PANE_ROW_HEADER) {
            ShowCellPropTeacherDlg();
        } else if (kind == GRID_PANE_COL_HEADER) {
            ShowDayPane();
        } else {
            // Only the body is checked for read-only; the teacher editor and the day pane open
            // regardless.
            if (pane->IsMatrixReadOnly()) {
                DocMessageBox(ReadOnlyRefusal());
                return false;
            }
            // The editor opens on the grid's current cell, not on the position passed in.
            ShowCellPropClassDlg(m_timetable->GetBody()->GetCurrentCell());
        }
        return true;
    }
    // The holding place, the summary panes' grids and empty year-plan positions open nothing, yet
    // the request counts as answered.
    if (grid != m_yearPlan || !cell)
        return true;
    if (kind == GRID_PANE_ROW_HEADER) {
        ShowDayPane();
    } else if (kind == GRID_PANE_COL_HEADER) {
        const auto* field = dynamic_cast<const CellFldName*>(cell);
        // Only headings of the user's own fields open the field settings: an extended field of
        // type 14 does, one of type 13 does not. Other heading cells fail the cast and are
        // ignored.
        if (field && field->IsExtendedField() && field->GetFldType() >= kFirstCustomField)
            if (auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)))
                FallbackAccelerators::RunCommand(frame, Cmd::YearScheduleFields);
    } else {
        // On a date cell the day pane is shown and the field editor opens as well.
        if (cell->GetCellType() == CellKind::Date)
            ShowDayPane();
        EditYearScheduleFields(typed);
    }
    return true;
}

void CTavorinView::OnQueryCompanions(CGridCtrlBase2* grid, CGridMatrixBase2* pane, const CPoint& pos, CellBase2* cell,
                                     std::vector<CPoint>& companions)
{
    if (!cell || pane->GetKind() != GRID_PANE_BODY || !pane->GetMatrixRaw())
        return;
    MatrixBase2& matrix = *pane->GetMatrixRaw();
    if (grid == m_timetable) {
        // At least 1, since the count is used as a divisor on the next line.
        const int periods = std::max(1, m_doc.GetPeriodsPerDay());
        // The first column of the clicked day: with 6 periods and column 15, 15 - 15 % 6 = 12, so
        // the search covers columns 12 to 17 and companions stay within the day.
        const int first = pos.x - pos.x % periods;
        std::vector<CPoint> same;
        // The two settings decide how far cells count as belonging together. The clicked position
        // is left out below, because the grid already has it.
        matrix.CollectSameCells(cell, Option(SettingInfo::BOOL_MOVE_SAME_ROOM_SAME_SUBJECT),
                                Option(SettingInfo::BOOL_MOVE_SERIES_CLASS), pos, same, first, first + periods);
        for (const CPoint& p : same)
            if (p != pos)
                Append(companions, p);
    } else if (grid == m_yearPlan && m_doc.GetYearSchedule()) {
        const YearSchedule& plan = *m_doc.GetYearSchedule();
        // A click on the week number takes the whole week with it in any case; one on the week
        // letter does so only if the setting asks for it. Other columns have no companions.
        const bool week = pos.x == plan.GetFldColIdx(YearScheduleFiledType::FLD_WEEK_NO);
        const bool letter = pos.x == plan.GetWeekABColIdx() && Option(SettingInfo::BOOL_SEL_WEEK_AB_WEEK);
        if (!week && !letter)
            return;
        const int days = static_cast<int>(matrix.GetRowCount());
        // Weeks are blocks of 7 rows counted from row 0: row 17 gives 17 / 7 * 7 = 14, so rows 14
        // to 20 belong together. The last block is cut off at the end of the plan.
        const int top = pos.y / 7 * 7;
        for (int row = top; row < std::min(top + 7, days); ++row)
            if (row != pos.y)
                Append(companions, CPoint(pos.x, row));
    }
}

// ---------------------------------------------------------------------------------------------------
// Drags

bool CTavorinView::OnBeginDrag(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned, const wxPoint& pressPoint,
                               const CPoint& pressed, std::vector<CPoint>&, CellBase2* pressedCell)
{
    // Grids of the summary panes may start a drag, but the view keeps no press for it and shows no
    // feedback.
    if (!IsMainGrid(grid))
        return true;
    // A drag needs a cell under the press; from an empty position it does not start, and no
    // message appears.
    if (!pressedCell)
        return false;
    if (pane->IsMatrixReadOnly()) {
        DocMessageBox(ReadOnlyRefusal());
        return false;
    }
    // OnDragOver needs both values later to hold the drag to its row.
    m_dragPressPoint = pressPoint;
    m_dragPressed = pressed;
    if (m_dragFeedback) {
        const int kind = grid == m_timetable ? DragFeedback::FromTimetable
                         : grid == m_workArea ? DragFeedback::FromWorkArea
                                              : DragFeedback::FromYearPlan;
        m_dragFeedback->Begin(kind, pressedCell, pane, pressPoint, pane->CellOriginAtScreenPoint(pressPoint));
    }
    return true;
}

void CTavorinView::OnDragOver(CGridCtrlBase2* grid, CGridMatrixBase2*, unsigned, const wxPoint& screen,
                              const CPoint& pos, const CPoint& previous, std::vector<CPoint>&, CellBase2*)
{
    if (!IsMainGrid(grid))
        return;
    CGridCtrlBase2* target = nullptr;
    bool holdRow = false;
    wxPoint mouse = screen;
    CPoint at = pos;
    CPoint before = previous;
    // Outside the year plan the timetable and the holding place exist, so they are used below
    // without a null test.
    if (m_doc.GetViewMatrixType() == MainView::YearPlan) {
        if (m_yearPlan->ContainsScreenPoint(screen))
            target = m_yearPlan;
    } else if (m_workArea->IsShown() && m_workArea->TrackDragOver(screen)) {
        // TrackDragOver both follows the pointer for the hover and tells whether it is over the
        // holding place. It is asked before the timetable, so the holding place wins where both
        // would answer.
        target = m_workArea;
    } else if (m_timetable->ContainsScreenPoint(screen)) {
        target = m_timetable;
        // With both settings on, a lesson may only move within its teacher's row, so the feedback
        // is held there: pressed in row 3 with the pointer over column 12, row 5, it is shown at
        // column 12, row 3. Drags from the holding place have no row to keep.
        if (grid == m_timetable && Option(SettingInfo::BOOL_ENABLE_MOVE_LIMIT) &&
            Option(SettingInfo::BOOL_LIMIT_SAME_TEACHER)) {
            holdRow = true;
            mouse.y = m_dragPressPoint.y;
            at.y = m_dragPressed.y;
            before.y = m_dragPressed.y;
        }
    }
    // Over neither grid the target is null, and the feedback is still told so that it can follow
    // the pointer.
    if (m_dragFeedback)
        m_dragFeedback->Update(grid, target, m_timetable, holdRow, mouse, before, at);
}

void CTavorinView::OnDrop(CGridCtrlBase2* grid, CGridMatrixBase2* pane, unsigned, const wxPoint& screen,
                          const CPoint& pressed, const CPoint& drop, std::vector<CPoint>& companions,
                          CellBase2* pressedCell)
{
    if (!IsMainGrid(grid))
        return;
    // The marks come down before the move, so they do not outlast the cells they were set for.
    m_doc.ClearDragMarks();
    m_doc.ClearSwapMarks();
    // The moved positions are the companions plus the selected filled cells of the same matrix.
    // The pressed cell is left out because it is passed separately, as the point the move is
    // measured from.
    std::vector<CPoint> positions = companions;
    for (SelCellInfo& entry : m_doc.GetSelection()) {
        const CellPtr cell = entry.GetCell();
        if (cell && cell.get() != pressedCell && entry.GetMatrix() == pane->GetMatrixRaw())
            Append(positions, entry.GetPos());
    }
    if (grid == m_timetable)
        DropFromTimetable(screen, pressed, drop, positions, pressedCell);
    else if (grid == m_workArea)
        DropFromWorkArea(screen, pressed, drop, positions);
    else
        DropInYearPlan(pressed, drop, positions, pressedCell);
}

bool CTavorinView::DropFromTimetable(const wxPoint& screen, const CPoint& pressed, const CPoint& drop,
                                     const std::vector<CPoint>& positions, CellBase2* pressedCell)
{
    DocOperations operations(m_doc);
    const bool overWorkArea = m_workArea->IsShown() && m_workArea->ContainsScreenPoint(screen);
    // The cells that head a period are of another kind in each view: HourType in the timetable,
    // Hour in the teachers' days. Dragging one moves whole period columns.
    const int periodKind = m_doc.GetViewMatrixType() == MainView::Timetable ? CellKind::HourType : CellKind::Hour;
    const bool period = KindOf(pressedCell) == periodKind;
    // A column of 0 or more means that the drop hit the timetable itself; this is decided before
    // the holding place is considered.
    if (drop.x >= 0) {
        if (period)
            return operations.MoveHourColumns(pressed, positions, drop);
        MatrixBase2* main = m_timetable->GetBody()->GetMatrixRaw();
        // A drop below the last row moves nothing.
        if (main && drop.y < static_cast<int>(main->GetRowCount()))
            return operations.MoveCellsInMatrix(pressed, positions, drop);
        return false;
    }
    // Dropped on neither grid, the cells stay where they are.
    if (!overWorkArea)
        return false;
    const CPoint held = m_workArea->HitTestScreen(screen);
    // A pressed period goes with row -1 in place of its own row, which sets it apart from the
    // lesson rows that start at 0.
    if (period)
        return operations.MoveCellsToWorkArea(CPoint(pressed.x, -1), positions, held);
    return operations.MoveCellsToWorkArea(pressed, positions, held);
}

bool CTavorinView::DropFromWorkArea(const wxPoint& screen, const CPoint& pressed, const CPoint& drop,
                                    const std::vector<CPoint>& positions)
{
    DocOperations operations(m_doc);
    if (m_workArea->ContainsScreenPoint(screen)) {
        // Moving within the holding place needs a current timetable whose cells are not shared;
        // otherwise the drop does nothing.
        const MatrixPtr& main = m_doc.GetCurrentMatrix();
        return main && !main->IsSharedCells() && operations.MoveCellsInWorkArea(pressed, positions, drop);
    }
    // The document says why a held column does not go, also onto a grid that takes nothing.
    return operations.MoveCellsFromWorkArea(pressed, positions, m_timetable->HitTestScreen(screen));
}

bool CTavorinView::DropInYearPlan(const CPoint& pressed, const CPoint& drop, const std::vector<CPoint>& positions,
                                  CellBase2* pressedCell)
{
    DocOperations operations(m_doc);
    // Cells other than dates move as single fields. A pressed date moves whole days, which is what
    // the rest of the method builds.
    if (KindOf(pressedCell) != CellKind::Date)
        return operations.MoveCellsInYearSchedule(pressed, positions, drop);
    MatrixBase2* plan = m_yearPlan->GetBody()->GetMatrixRaw();
    if (!plan || !m_doc.GetYearSchedule())
        return false;
    const YearSchedule& schedule = *m_doc.GetYearSchedule();
    const int weekNo = schedule.GetFldColIdx(YearScheduleFiledType::FLD_WEEK_NO);
    const int letter = schedule.GetWeekABColIdx();
    // The days to move, with the pressed one first and no repeats: several selected cells in one
    // row still count as a single day.
    std::vector<int> rows{pressed.y};
    for (const CPoint& p : positions)
        if (std::find(rows.begin(), rows.end(), p.y) == rows.end())
            rows.push_back(p.y);
    std::vector<CPoint> days;
    for (int row : rows)
        for (int col = 0; col < static_cast<int>(plan->GetColCount()); ++col)
            if (col != weekNo && col != letter)
                days.emplace_back(col, row);
    // Both ends are put in column 0, so the move goes straight up or down wherever in the row the
    // drop landed.
    return operations.MoveCellsInYearSchedule(CPoint(0, pressed.y), days, CPoint(0, drop.y));
}

// Clears the marks once more although OnDrop does so too, because a drag can also end without a
// drop.
void CTavorinView::EndDragFeedback()
{
    if (m_dragFeedback)
        m_dragFeedback->Clear();
    // A point no window holds takes the holding place's hover down.
    if (m_workArea)
        m_workArea->TrackDragOver(wxPoint(INT_MIN / 2, INT_MIN / 2));
    m_doc.ClearDragMarks();
    m_doc.ClearSwapMarks();
}

void CTavorinView::OnEndDrag(CGridCtrlBase2* grid, CGridMatrixBase2*)
{
    if (IsMainGrid(grid))
        EndDragFeedback();
}

void CTavorinView::OnScrolled(CGridCtrlBase2* grid, int bar, int pos)
{
    if (!IsMainGrid(grid))
        return;
    grid->RedrawAfterScroll(grid, bar, pos);
    // Scrolling sideways makes the leftmost column's day the current date. Only headings of kind
    // Hour carry a date; the kind must be tested before the cast, and KindOf also covers a missing
    // cell.
    if (grid == m_timetable && bar == CGridCtrlBase2::BAR_HORZ) {
        const CellPtr left = m_timetable->GetLeftColumnHeaderCell();
        if (KindOf(left.get()) == CellKind::Hour)
            m_doc.SetCurrentDate(static_cast<const CellHour2&>(*left).GetDate());
    } else if (grid == m_yearPlan && bar == CGridCtrlBase2::BAR_VERT) {
        const CellPtr top = m_yearPlan->GetTopRowHeaderCell();
        if (KindOf(top.get()) == CellKind::Date)
            m_doc.SetCurrentDate(static_cast<const CellDate&>(*top).GetDate());
    }
}
