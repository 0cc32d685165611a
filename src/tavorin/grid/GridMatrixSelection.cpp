/*
 * Turns positions in a grid pane into selections held by the document, keeps the pane's current
 * cell, and searches a body pane by name. A position goes through EntryOf, which makes a cell, row
 * or column entry of it by pane kind, and the entries then go to the document. SelectCell and
 * SelectPositions also gather companions in m_companions, which ApplySelection adds to the
 * entries. The current cell lasts as the display position m_curDisp; m_cur is worked out from it
 * again on reading while there is a matrix.
 */
#include "GridMatrixBase2.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>
#include <optional>

namespace {

// Names are folded here but the text is not, so it has to arrive folded already. A lesson also
// matches through the member rooms of its room, so a search for one member finds the lessons it
// shares with others.
bool NameMatches(CellBase2* cell, const std::string& text)
{
    if (FoldForSearch(cell->GetName()).find(text) != std::string::npos)
        return true;
    if (cell->GetCellType() != CellKind::Lesson)
        return false;
    if (CellRoom2* room = static_cast<CellClass2*>(cell)->GetRoom())
        for (CellRoom2* member : room->GetMemberRooms())
            if (member && FoldForSearch(member->GetName()).find(text) != std::string::npos)
                return true;
    return false;
}

// Keeps the order in which entries first appear, so a companion that is already selected is not
// entered twice.
void AddUnique(std::vector<SelCellInfo>& entries, const SelCellInfo& entry)
{
    if (std::find(entries.begin(), entries.end(), entry) == entries.end())
        entries.push_back(entry);
}

// The selection becomes the entries and one entry per companion whose cell exists; none clears it.
void ApplySelection(CTavorinDoc& doc, MatrixBase2* matrix, std::vector<SelCellInfo>& entries,
                    const std::vector<CPoint>& companions, bool add)
{
    for (const CPoint& c : companions)
        if (matrix->GetCell(c))
            AddUnique(entries, SelCellInfo(matrix, c, SELKIND_CELL));
    if (entries.empty())
        doc.ClearSelection();
    else
        doc.SetSelection(entries, add);
}

} // namespace

// A header pane's entry keeps the one coordinate that matters and sets the other to -1: normalized
// position (0, 4) in a row header becomes (-1, 4) as a row. Positions still invalid after
// normalizing give no entry.
std::optional<SelCellInfo> CGridMatrixBase2::EntryOf(const CPoint& raw)
{
    const CPoint pos = Normalize(raw);
    if (!IsValidPos(pos))
        return std::nullopt;
    if (m_kind == GRID_PANE_ROW_HEADER)
        return SelCellInfo(m_matrix.get(), CPoint(-1, pos.y), SELKIND_ROW);
    if (m_kind == GRID_PANE_COL_HEADER)
        return SelCellInfo(m_matrix.get(), CPoint(pos.x, -1), SELKIND_COL);
    return SelCellInfo(m_matrix.get(), pos, SELKIND_CELL);
}

// ---------------------------------------------------------------------------------------------------
// Current cell

CPoint CGridMatrixBase2::GetCurrentCell()
{
    if (!m_matrix)
        return m_cur;
    const CPoint pos = DisplayToMatrix(m_curDisp);
    // In a header pane, display (-1, -1) means no current cell and is kept out of Normalize, so
    // that it stays recognizable as none.
    m_cur = m_kind == GRID_PANE_BODY ? pos : (m_curDisp == CPoint(-1, -1) ? CPoint(-1, -1) : Normalize(pos));
    return m_cur;
}

GridRect CGridMatrixBase2::ClientRectOfPos(const CPoint& pos, const wxPoint& origin)
{
    return GetCellRect(pos).Offset(-origin.x, -origin.y);
}

// With silent set the cells are still repainted but no receiver is told. Setting the position that
// is already current does nothing unless force is set, which repaints and notifies again.
void CGridMatrixBase2::SetCurrentCell(const CPoint& pos, bool force, bool silent)
{
    if (!m_matrix)
        return;
    // Brings m_cur in line with m_curDisp first, so the comparison below and the repaint of the
    // old cell use the position as it is now.
    GetCurrentCell();
    if (pos == m_cur) {
        if (force) {
            InvalidateCell(m_cur);
            if (!silent)
                Send(&CGridMatrixBase2EventReceiver::OnCurCellChanged, this, pos);
        }
        return;
    }
    if (IsValidPos(m_cur))
        InvalidateCell(m_cur);
    // All three are set before the receivers run, so one that asks for the current cell gets the
    // new one. Without m_curDisp the next GetCurrentCell would bring the old position back.
    m_cur = pos;
    m_lastPressed = pos;
    m_curDisp = MatrixToDisplay(pos);
    if (!silent)
        Send(&CGridMatrixBase2EventReceiver::OnCurCellChanged, this, pos);
    // Read after the notification, so that a scroll made by a receiver is already counted in the
    // rectangles below.
    const wxPoint origin = GetScrollOrigin();
    if (IsValidPos(pos)) {
        InvalidateCell(pos);
        if (!silent)
            Send(&CGridMatrixBase2EventReceiver::OnScrollToRect, this, ClientRectOfPos(pos, origin), false);
        return;
    }
    const int rows = static_cast<int>(m_matrix->GetRowCount());
    // A position above the first row stands here for the band between the last row and the bottom
    // of the pane. With the last row ending at 300 and a client height of 400, the column is
    // repainted from 0 to 400 and the band from 300 to 400 is to be scrolled to.
    if (IsTeacherHoursBody() && pos.y < 0 && rows > 0) {
        const GridRect column = GetCellRect(CPoint(pos.x, rows - 1)).Offset(-origin.x, -origin.y);
        if (column.IsEmpty())
            return;
        const GridRect band(column.left, column.bottom, column.right, GetClientSize().y);
        RefreshRect(wxRect(column.left, 0, column.Width(), GetClientSize().y), false);
        if (!silent && !band.IsEmpty())
            Send(&CGridMatrixBase2EventReceiver::OnScrollToRect, this, band, true);
    }
}

// Leaves a current cell that is selected alone; otherwise moves to the first selected cell, row by
// row from the top, or to (-1, -1) when none is selected. The move is not silent, so receivers
// hear of it.
void CGridMatrixBase2::EnsureCurrentCellSelected()
{
    if (!m_matrix)
        return;
    const CPoint cur = GetCurrentCell();
    if (CellBase2* cell = GetCell(cur); cell && cell->IsSelect())
        return;
    // A header pane is a single line of cells: with 40 rows, a row header is searched at x = 0 and
    // y from 0 to 39.
    const int rows = m_kind == GRID_PANE_COL_HEADER ? 1 : static_cast<int>(m_matrix->GetRowCount());
    const int cols = m_kind == GRID_PANE_ROW_HEADER ? 1 : static_cast<int>(m_matrix->GetColCount());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            if (CellBase2* cell = GetCell(CPoint(x, y)); cell && cell->IsSelect()) {
                SetCurrentCell(CPoint(x, y));
                return;
            }
    SetCurrentCell(CPoint(-1, -1));
}

// A square of 7 pixels around the cell's bottom right corner: for right 100 and bottom 50 it spans
// 97 to 104 and 47 to 54, so it reaches beyond the cell. Empty without a valid current cell or
// when that cell has no rectangle.
GridRect CGridMatrixBase2::GetFillHandleRect()
{
    const CPoint cur = GetCurrentCell();
    if (!IsValidPos(cur))
        return GridRect();
    const GridRect rect = GetCellRect(cur);
    if (rect.IsEmpty())
        return GridRect();
    return GridRect(rect.right - 3, rect.bottom - 3, rect.right + 4, rect.bottom + 4);
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool CGridMatrixBase2::SelectCell(const CPoint& rawPos, bool add)
{
    // The result tells whether selecting is possible, not whether something was hit: a miss clears
    // the selection and still returns true.
    CTavorinDoc* doc = Doc();
    if (!m_selectEnabled || !m_matrix || !doc)
        return false;
    const CPoint pos = m_kind == GRID_PANE_BODY ? rawPos : Normalize(rawPos);
    std::optional<SelCellInfo> entry;
    MatrixBase2* matrix = m_matrix.get();
    // Judged on the raw position, so that normalizing cannot make a header entry out of a miss.
    const bool headerMiss = (m_kind == GRID_PANE_ROW_HEADER && rawPos.y < 0) ||
                            (m_kind == GRID_PANE_COL_HEADER && rawPos.x < 0);
    if (!headerMiss)
        entry = EntryOf(pos);
    if (!entry && IsTeacherHoursBody() && pos.y == -1 && pos.x >= 0 &&
        pos.x < static_cast<int>(matrix->GetColCount()) && doc->GetYearSchedule()) {
        // The band below a weekly timetable stands for the day's weekly-timetable remarks.
        const int periods = std::max(1, doc->GetPeriodsPerDay());
        // With 8 periods a day, column 19 belongs to day 2 (19 / 8). The entry made from it lies
        // in the yearly plan's matrix, where the day is the row, and not in this pane's matrix.
        const int day = pos.x / periods;
        const int col = doc->GetYearSchedule()->GetWeekScheduleCommentColIdx();
        MatrixBase2* plan = doc->GetMatrixYearSchedule().get();
        if (plan && col >= 0 && plan->IsValidPos(CPoint(col, day)))
            entry.emplace(plan, CPoint(col, day), SELKIND_CELL);
    }
    if (entry) {
        SelCellInfo probe = *entry;
        QueryCompanions(pos, probe.GetCell().get());
    } else {
        m_companions.clear();
    }
    // A lone entry goes straight to the document. With companions, one list is built instead, and
    // the companions are looked up in this pane's matrix even if the entry lies in the yearly
    // plan.
    if (m_companions.empty()) {
        if (entry)
            doc->SelectCell(*entry, add);
        else
            doc->ClearSelection();
    } else {
        std::vector<SelCellInfo> entries;
        if (entry)
            entries.push_back(*entry);
        ApplySelection(*doc, matrix, entries, m_companions, add);
    }
    Refresh();
    return true;
}

// The receivers put their positions into m_companions. It is emptied even for a null cell, so
// companions of an earlier cell cannot slip into the next selection.
void CGridMatrixBase2::QueryCompanions(const CPoint& pos, CellBase2* cell)
{
    m_companions.clear();
    if (cell)
        Send(&CGridMatrixBase2EventReceiver::OnQueryCompanions, this, pos, cell, m_companions);
}

// Selects the rectangle between two display positions, both included and in either order. The
// corners are remembered, because the next call compares its range with them to find the cells
// that drop out.
bool CGridMatrixBase2::SelectRange(const CPoint& anchorDisp, const CPoint& endDisp, bool add)
{
    CTavorinDoc* doc = Doc();
    if (!m_selectEnabled || !m_matrix || !doc)
        return false;
    const auto spans = [](const CPoint& a, const CPoint& b, const CPoint& p) {
        return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
               p.y <= std::max(a.y, b.y);
    };
    // When a range from (0, 0) to (3, 0) shrinks to end at (1, 0), the cells at x = 2 and 3 are
    // the leaving ones. They are taken out before the selection is cleared; a remembered range
    // with a negative corner is passed over.
    if (anchorDisp != m_rangeAnchor || endDisp != m_rangeEnd) {
        std::vector<SelCellInfo> leaving;
        if (m_rangeAnchor.x >= 0 && m_rangeAnchor.y >= 0 && m_rangeEnd.x >= 0 && m_rangeEnd.y >= 0)
            for (int y = std::min(m_rangeAnchor.y, m_rangeEnd.y); y <= std::max(m_rangeAnchor.y, m_rangeEnd.y); ++y)
                for (int x = std::min(m_rangeAnchor.x, m_rangeEnd.x); x <= std::max(m_rangeAnchor.x, m_rangeEnd.x); ++x)
                    if (!spans(anchorDisp, endDisp, CPoint(x, y)))
                        if (auto e = EntryOf(DisplayToMatrix(CPoint(x, y))))
                            leaving.push_back(*e);
        if (!leaving.empty())
            doc->RemoveFromSelection(leaving);
        doc->ClearSelection();
    }
    std::vector<CPoint> positions;
    const auto addDisp = [&](const CPoint& disp) {
        const CPoint pos = DisplayToMatrix(disp);
        if (pos.x >= 0 && pos.y >= 0)
            positions.push_back(Normalize(pos));
    };
    // The end cell goes first because SelectPositions treats the front position as the main one;
    // the loop then skips it. Display positions with no place in the matrix are dropped by
    // addDisp.
    addDisp(endDisp);
    for (int y = std::min(anchorDisp.y, endDisp.y); y <= std::max(anchorDisp.y, endDisp.y); ++y)
        for (int x = std::min(anchorDisp.x, endDisp.x); x <= std::max(anchorDisp.x, endDisp.x); ++x)
            if (CPoint(x, y) != endDisp)
                addDisp(CPoint(x, y));
    SelectPositions(positions, add);
    m_rangeAnchor = anchorDisp;
    m_rangeEnd = endDisp;
    return true;
}

bool CGridMatrixBase2::SelectPositions(const std::vector<CPoint>& positions, bool add)
{
    CTavorinDoc* doc = Doc();
    if (!m_selectEnabled || !m_matrix || !doc)
        return false;
    MatrixBase2* matrix = m_matrix.get();
    std::vector<SelCellInfo> entries;
    for (const CPoint& pos : positions)
        if (auto entry = EntryOf(pos))
            AddUnique(entries, *entry);
    std::vector<CPoint> none;
    // In a body pane the cells other than the first count as companions, and they are entered
    // before the receivers are asked, who then see them in the list. The comparison is by cell, so
    // a further position showing the first cell is left out. Header panes pass an empty list
    // instead.
    if (m_kind == GRID_PANE_BODY && !positions.empty()) {
        m_companions.clear();
        CellBase2* first = matrix->GetCell(positions.front());
        for (const CPoint& pos : positions)
            if (CellBase2* cell = matrix->GetCell(pos); cell && cell != first)
                m_companions.push_back(pos);
        for (const CPoint& pos : positions)
            if (CellBase2* cell = matrix->GetCell(pos))
                Send(&CGridMatrixBase2EventReceiver::OnQueryCompanions, this, pos, cell, m_companions);
    }
    ApplySelection(*doc, matrix, entries, m_kind == GRID_PANE_BODY ? m_companions : none, add);
    Refresh();
    return true;
}

bool CGridMatrixBase2::CancelDrag()
{
    // Position (-1, -1) names no cell, so SelectCell clears the document's selection. If selecting
    // is disabled it does nothing, but the press state still ends.
    m_companions.clear();
    SelectCell(CPoint(-1, -1), false);
    m_keyboardRange = false;
    EndPressState();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Search

CPoint CGridMatrixBase2::FindText(const std::string& text, const CPoint& step, const CPoint* start)
{
    // A zero step is refused because the loop below would test the same cell over and over.
    if (m_kind != GRID_PANE_BODY || !m_matrix || (step.x == 0 && step.y == 0))
        return CPoint(-1, -1);
    MatrixBase2* matrix = m_matrix.get();
    const int cols = static_cast<int>(matrix->GetColCount());
    const int rows = static_cast<int>(matrix->GetRowCount());
    if (cols <= 0 || rows <= 0)
        return CPoint(-1, -1);
    CPoint p;
    // The search goes on from the given start, else from the current cell, else from the cell at
    // the pane's top left corner.
    if (start && *start != CPoint(-1, -1)) {
        p = *start;
    } else {
        const CPoint cur = GetCurrentCell();
        p = matrix->IsValidPos(cur) ? cur : DisplayToMatrix(DisplayCellAtClientPoint(wxPoint(0, 0)));
    }
    // A start just past the end of a row moves to the next one: with 5 columns, (5, 2) becomes (0,
    // 3). The clamp below catches what is still outside, such as negative coordinates.
    if (p.x >= cols) {
        p.x = 0;
        ++p.y;
    }
    if (p.y >= rows) {
        p.y = 0;
        ++p.x;
    }
    p.x = std::clamp(p.x, 0, cols - 1);
    p.y = std::clamp(p.y, 0, rows - 1);
    // The remainder of a negative number is negative in C++, so n is added: -1 in 3 rows gives 2.
    const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const long long total = static_cast<long long>(cols) * rows;
    for (long long i = 0; i < total; ++i) {
        // Stepping comes before testing, so with a step of one cell along one axis the start is
        // tested last, after the whole matrix.
        p.x += step.x;
        p.y += step.y;
        // A sideways step runs on into the next row and a vertical one into the next column. In 5
        // columns and 3 rows, step (1, 0) leads from (4, 2) to (0, 0), and step (0, 1) from (1, 2)
        // to (2, 0).
        if (step.y == 0) {
            if (p.x < 0) {
                p.x = cols - 1;
                --p.y;
            } else if (p.x >= cols) {
                p.x = 0;
                ++p.y;
            }
            p.y = wrap(p.y, rows);
        } else {
            if (p.y < 0) {
                p.y = rows - 1;
                --p.x;
            } else if (p.y >= rows) {
                p.y = 0;
                ++p.x;
            }
            p.x = wrap(p.x, cols);
        }
        p.x = wrap(p.x, cols);
        p.y = wrap(p.y, rows);
        CellBase2* cell = matrix->GetCell(p);
        if (!cell || !NameMatches(cell, text))
            continue;
        // Replaces the selection with the hit but sets no current cell here; passing the returned
        // position as the next start carries the search on.
        SelectCell(p, false);
        cell->Touch();
        return p;
    }
    return CPoint(-1, -1);
}
