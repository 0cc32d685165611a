/*
 * Turns a selection being dragged into popups that follow the pointer, and keeps their drop flags
 * and the document's marks current. Starting a drag copies the selected cells, positions and
 * rectangles into parallel vectors with the pressed cell first, then builds one popup per run.
 * Each update works from those copies: popups move by the distance from the press point, landing
 * cells are offsets from the pressed cell. Clearing empties it all, and both a new drag and the
 * destructor go through it.
 */
#include "DragFeedback.h"

#include "CellLesson.h"
#include "DocCandidateSwap.h"
#include "DocPlacementRules.h"
#include "DragPopupDlg.h"
#include "GridCtrlBase2.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// A lesson shows its free comment if it has one, otherwise room and subject names joined without a
// separator: "A1" and "Math" give "A1Math". The kind check must come first, because the
// static_cast relies on it.
std::string DraggedText(const CellBase2& cell)
{
    if (cell.GetCellType() != CellKind::Lesson)
        return cell.GetName();
    const auto& lesson = static_cast<const CellClass2&>(cell);
    if (!lesson.GetFreeComment().empty())
        return lesson.GetFreeComment();
    std::string text;
    if (const CellBase2* room = lesson.GetRoom())
        text += room->GetName();
    if (const CellBase2* subject = lesson.GetSubject())
        text += subject->GetName();
    return text;
}

bool Option(unsigned index)
{
    return SettingInfo::Instance().GetBool(index);
}

CTavorinDoc::MarkEntries MarksOf(const std::vector<CellAtPos>& cells)
{
    CTavorinDoc::MarkEntries marks;
    marks.reserve(cells.size());
    for (const CellAtPos& c : cells)
        marks.emplace_back(c.Pos(), c.cell);
    return marks;
}

} // namespace

DragFeedback::~DragFeedback()
{
    Clear();
}

void DragFeedback::Begin(int kind, CellBase2* dragged, CGridMatrixBase2* source, const wxPoint& pressPoint,
                         const wxPoint& corner)
{
    Clear();
    // The kind is still None here, so a refused start leaves nothing for Update to act on.
    if (kind != FromYearPlan) {
        const MatrixPtr& main = m_doc.GetCurrentMatrix();
        if (!main || main->IsSharedCells())
            return;
    }
    std::vector<SelCellInfo>& selection = m_doc.GetSelection();
    // Matches by cell pointer, not position, so the drag starts only when that very object is in
    // the selection.
    const auto found = std::find_if(selection.begin(), selection.end(),
                                    [dragged](SelCellInfo& entry) { return entry.GetCell().get() == dragged; });
    if (!dragged || !source || found == selection.end() || kind == None)
        return;
    m_kind = kind;
    m_start = pressPoint;

    // The pressed cell goes to the front because later code takes the first entry as the origin of
    // all offsets.
    std::vector<SelCellInfo*> ordered{&*found};
    for (SelCellInfo& entry : selection)
        if (&entry != &*found)
            ordered.push_back(&entry);
    std::vector<std::string> texts;
    for (SelCellInfo* entry : ordered) {
        CellPtr cell = entry->GetCell();
        if (!cell)
            continue;
        const GridRect r = source->GetCellRect(source->Normalize(entry->GetPos()));
        m_cells.push_back(cell);
        m_positions.push_back(entry->GetPos());
        m_cellRects.emplace_back(r.left, r.top, r.Width(), r.Height());
        texts.push_back(DraggedText(*cell));
    }
    if (m_cells.empty())
        return;

    // Runs of neighbouring columns, row by row.
    std::vector<size_t> order(m_cells.size());
    // Sorts indices rather than the cells, so the pressed cell keeps index 0.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const CPoint& p = m_positions[a];
        const CPoint& q = m_positions[b];
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    std::vector<std::vector<size_t>> runs;
    for (size_t i : order) {
        if (!runs.empty()) {
            const CPoint& last = m_positions[runs.back().back()];
            // Columns 2, 3 and 5 of one row give two runs, {2, 3} and {5}. A repeated position
            // also opens a new run.
            if (last.y == m_positions[i].y && last.x + 1 == m_positions[i].x) {
                runs.back().push_back(i);
                continue;
            }
        }
        runs.push_back({i});
    }

    m_popupOf.assign(m_cells.size(), 0);
    m_lineOf.assign(m_cells.size(), 0);
    const wxRect& pressedRect = m_cellRects.front();
    for (const std::vector<size_t>& run : runs) {
        const wxRect& first = m_cellRects[run.front()];
        std::vector<std::string> lines;
        std::vector<wxRect> boxes;
        int width = 0;
        for (size_t i : run) {
            const wxRect& r = m_cellRects[i];
            // These two indices lead from a cell back to its popup and line, which SetFlag needs.
            m_popupOf[i] = m_popups.size();
            m_lineOf[i] = lines.size();
            lines.push_back(texts[i]);
            boxes.emplace_back(r.x - first.x, 0, r.width, r.height);
            width += r.width;
        }
        auto* popup = new DragPopupDlg(&m_frame);
        // Every line starts as not droppable until an update decides otherwise.
        popup->SetItems(std::move(lines), std::move(boxes), std::vector<bool>(run.size(), false));
        // Maps grid coordinates to the screen through the pressed cell: with corner.x 400, the
        // pressed cell at x 100 and the run at x 200, the popup starts at x 500.
        const wxRect placed(corner.x + first.x - pressedRect.x, corner.y + first.y - pressedRect.y, width,
                            first.height);
        popup->SetSize(placed);
        popup->Show();
        m_popups.push_back(popup);
        m_popupStarts.push_back(placed);
    }
}

wxRect DragFeedback::Placed(const wxRect& rect, const wxPoint& delta) const
{
    wxRect r = rect;
    r.Offset(delta);
    // The popup rectangles are in screen coordinates, so the client area is converted too. For a
    // client area spanning x 0 to 799, a popup 100 wide at x 750 is put back to x 700.
    const wxRect client(m_frame.ClientToScreen(wxPoint(0, 0)), m_frame.GetClientSize());
    if (r.x < client.x)
        r.x = client.x;
    else if (r.GetRight() > client.GetRight())
        r.x = client.GetRight() - r.width + 1;
    else if (r.y < client.y)
        r.y = client.y;
    else if (r.GetBottom() > client.GetBottom())
        r.y = client.GetBottom() - r.height + 1;
    return r;
}

void DragFeedback::SetFlag(size_t cell, bool droppable)
{
    DragPopupDlg* popup = m_popups[m_popupOf[cell]];
    std::vector<bool> flags = popup->GetFlags();
    const size_t line = m_lineOf[cell];
    // An unchanged flag returns early, which spares the popup a repaint on every mouse move.
    if (line >= flags.size() || flags[line] == droppable)
        return;
    flags[line] = droppable;
    popup->SetItems(popup->GetLines(), popup->GetBoxes(), std::move(flags));
    ++m_repaints;
}

void DragFeedback::Update(CGridCtrlBase2* source, CGridCtrlBase2* target, CGridCtrlBase2* timetable, bool holdRow,
                          const wxPoint& mouse, const CPoint& previous, const CPoint& targetPos)
{
    if (m_kind == None)
        return;
    CPoint to = targetPos;
    if (holdRow && !m_positions.empty())
        to.y = m_positions.front().y;
    // Staying counts only within the source pane; over another pane, flags and marks are worked
    // out on each move.
    const bool stayed = to == previous && target == source;

    const wxPoint delta(mouse.x - m_start.x, holdRow ? 0 : mouse.y - m_start.y);
    for (size_t i = 0; i < m_popups.size(); ++i) {
        const wxRect r = Placed(m_popupStarts[i], delta);
        if (m_popups[i]->GetRect() != r)
            m_popups[i]->SetSize(r);
    }
    if (m_cells.empty())
        return;

    // Swap planning needs both options on and at most two different positions in the drag.
    const std::set<CPoint> distinct(m_positions.begin(), m_positions.end());
    const bool planning = Option(SettingInfo::BOOL_ENABLE_MOVE_LIMIT) && Option(SettingInfo::BOOL_LIMIT_SAME_TEACHER) &&
                          distinct.size() <= 2;
    std::vector<CellAtPos> clashes;
    MovePlan plan;
    // Shared by all the cells of this update, so each PlanMove call gets the same set as the calls
    // before it.
    PlannedSet planned;
    DocSwapPlanner planner(m_doc);
    const CPoint& first = m_positions.front();
    const wxRect& firstRect = m_cellRects.front();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CellBase2* cell = m_cells[i].get();
        // Keeps the shape of the selection: pressed cell (3,2), another at (5,2) and target (6,4)
        // put the other at (8,4).
        const CPoint at(to.x + m_positions[i].x - first.x, to.y + m_positions[i].y - first.y);
        bool droppable = false;
        if (target && target == source) {
            if (stayed)
                continue;
            // Where the cell's bottom-right corner is when the first cell's top-left corner is at the pointer.
            const wxRect& r = m_cellRects[i];
            // With the first cell at x 100 and this one covering 150 to 199, a pointer at x 400
            // gives corner x 499.
            const wxPoint corner(mouse.x + r.GetRight() - firstRect.x, mouse.y + r.GetBottom() - firstRect.y);
            droppable = source->CanDropRangeAt(corner, m_positions[i], at, cell);
        } else if (target) {
            droppable = target->CanDropAt(mouse, cell);
        }
        if (droppable && target == timetable) {
            if (source == timetable) {
                DocRules::FindConflictingCells(m_doc, cell, at, clashes);
                if (planning) {
                    MovePlan fresh;
                    planner.PlanMove(m_positions[i], at, planned, &fresh, false);
                    plan.insert(plan.end(), fresh.begin(), fresh.end());
                }
            } else {
                DocRules::FindConflictingCells(m_doc, cell, timetable->HitTestScreen(mouse), clashes);
            }
        }
        SetFlag(i, droppable);
    }
    // Leaves the existing marks alone while the pointer remains in the same cell.
    if (stayed)
        return;
    m_doc.ClearDragMarks();
    m_doc.ClearSwapMarks();
    m_doc.SetDragMarks(MarksOf(clashes));
    // Candidates are marked only if the combined plan of all cells passes the check.
    if (!plan.empty() && planner.CheckSwapPlan(m_positions, plan, planned))
        m_doc.SetSwapMarks(MarksOf(plan));
}

void DragFeedback::Clear()
{
    m_kind = None;
    // The popups are child windows of the frame, so they are ended with Destroy and the pointers
    // dropped right after.
    for (DragPopupDlg* popup : m_popups)
        popup->Destroy();
    m_popups.clear();
    m_popupStarts.clear();
    m_cells.clear();
    m_positions.clear();
    m_cellRects.clear();
    m_popupOf.clear();
    m_lineOf.clear();
    m_repaints = 0;
}
