/*
 * Moves cells from the timetable into the work area, within it and back, and empties or prunes it.
 * Held cells are addressed by row as CPoint(0, row), and a negative y stands for a column header
 * in the timetable. On the way in, the row counts before and after the edit tell which rows to
 * select. On the way back, the user is asked before the edit opens, and the refused columns are
 * reported after it is committed.
 */
#include "DocOperations.h"

#include "DocEdit.h"
#include "DocPlacementRules.h"
#include "DocShell.h"
#include "MatrixWorkAreaList2.h"
#include "TavorinDoc.h"

#include <algorithm>
#include <set>

namespace {

// First 5 and count 2 give rows 5 and 6; a count of 0 gives an empty selection.
std::vector<SelCellInfo> WorkAreaRows(MatrixBase2* area, int first, int count)
{
    std::vector<SelCellInfo> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(area, CPoint(0, first + i), SELKIND_CELL);
    return rows;
}

// Null counts as no column, so the cell of an invalid row can be passed as it is.
bool IsColumn(const CellBase2* cell)
{
    return cell && (cell->GetCellType() == CellKind::Hour || cell->GetCellType() == CellKind::HourType);
}

// Only view matrix type 1 can lock: there it does while no main matrix exists or the main matrix
// shares its cells.
bool TimetableLocked(CTavorinDoc& doc)
{
    const MatrixPtr& main = doc.GetCurrentMatrix();
    return doc.GetViewMatrixType() == 1 && (!main || main->IsSharedCells());
}

} // namespace

bool DocOperations::MoveCellsToWorkArea(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!main || !area)
        return false;
    // A grabbed header moves that one column alone; the dragged points are then not looked at.
    const bool column = grabbed.y < 0;
    const CellPtr cell = column ? main->GetColHeaderCell(CPoint(grabbed.x, -1))
                                : (main->IsValidPos(grabbed) ? main->GetCellPtr(grabbed) : CellPtr());
    if (!cell)
        return false;
    // Held cells go to the end whenever the holding place is grouped, so the selection follows them there.
    const bool append = drop.y < 0 || m_doc.GetWorkAreaDistType() != 0;
    // Taken before the edit, this is also the index of the first row appended: with 4 rows held
    // and 2 added, rows 4 and 5 get selected.
    const int before = static_cast<int>(area->GetRowCount());
    DocEdit edit(m_doc);
    if (column) {
        edit.MoveCellToWorkArea(CPoint(grabbed.x, -1), false, drop.y);
        // Counted after the move, so the last row is the one just added.
        const int row = append ? static_cast<int>(area->GetRowCount()) - 1 : drop.y;
        return edit.Commit(WorkAreaRows(area, row, 1));
    }
    std::vector<CPoint> sources{grabbed};
    for (const CPoint& p : dragged) {
        // The grabbed cell already heads the list; repeated points and points outside the grid are
        // passed over.
        if (std::find(sources.begin(), sources.end(), p) != sources.end() || !main->IsValidPos(p))
            continue;
        const CellBase2* c = main->GetCell(p);
        // Empty dragged cells would only add blank rows. The grabbed cell is in the list without
        // this test.
        if (c && !c->IsEmpty())
            sources.push_back(p);
    }
    const int first = append ? before : drop.y;
    edit.MoveCellsToWorkArea(sources, false, drop.y);
    const int inserted = static_cast<int>(area->GetRowCount()) - before;
    // Appended rows are counted by how much the area grew. Otherwise the selection covers one row
    // per source from the drop: three sources dropped at row 2 select rows 2 to 4.
    return edit.Commit(WorkAreaRows(area, first, append ? inserted : static_cast<int>(sources.size())));
}

bool DocOperations::MoveSelectionToWorkArea(const CPoint& point)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!main || !area)
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    if (m_doc.GetSelectedCells(main, positions, cells, true) == 0)
        return false;
    // A selection mixing headers (y below 0) with grid cells is refused before the edit opens, so
    // only one kind is ever moved at a time.
    const bool anyHeader = std::any_of(positions.begin(), positions.end(), [](const CPoint& p) { return p.y < 0; });
    const bool anyCell = std::any_of(positions.begin(), positions.end(), [](const CPoint& p) { return p.y >= 0; });
    if (anyHeader && anyCell)
        return false;
    const bool append = point.y < 0 || m_doc.GetWorkAreaDistType() != 0;
    const int before = static_cast<int>(area->GetRowCount());
    DocEdit edit(m_doc);
    edit.MoveCellsToWorkArea(positions, false, point.y);
    const int inserted = static_cast<int>(area->GetRowCount()) - before;
    return edit.Commit(WorkAreaRows(area, append ? before : point.y, append ? inserted : static_cast<int>(positions.size())));
}

bool DocOperations::MoveCellsInWorkArea(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop)
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area || TimetableLocked(m_doc))
        return false;
    DocEdit edit(m_doc);
    edit.MoveWorkAreaCell(grabbed, drop);
    // Starting with the grabbed point keeps it from being moved a second time when the dragged
    // list contains it too.
    std::set<CPoint> handled{grabbed};
    for (const CPoint& p : dragged) {
        if (!handled.insert(p).second)
            continue;
        // The others keep their distance from the grabbed cell: with row 2 dropped on row 5, row 4
        // goes to row 7.
        edit.MoveWorkAreaCell(p, CPoint(p.x + drop.x - grabbed.x, p.y + drop.y - grabbed.y));
    }
    return edit.Commit(WorkAreaRows(area, drop.y, 1));
}

bool DocOperations::MoveCellsFromWorkArea(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!main || !area)
        return false;
    // Only the row of the grabbed point matters; its x is replaced by 0.
    const CPoint grabbedRow(0, grabbed.y);
    const CellPtr grabbedCell = area->IsValidPos(grabbedRow) ? area->GetCellPtr(grabbedRow) : CellPtr();
    // A held column that does not go says why, as its paste would; a held lesson stays without a word.
    const bool grabbedColumn = IsColumn(grabbedCell.get());
    if (main->IsSharedCells() || TimetableLocked(m_doc)) {
        if (grabbedColumn)
            DocMessageBox(DocRules::ReadOnlyRefusal(m_doc));
        return false;
    }
    // The grabbed cell decides for the whole drag: when it cannot go, none of the others is tried.
    if (!DocRules::CanPlaceCell(m_doc, drop, grabbedCell.get())) {
        const std::string why =
            grabbedColumn ? DocRules::WhyCellCannotGo(m_doc, drop, grabbedCell.get(), DocRules::Putting::Back) : "";
        if (!why.empty())
            DocMessageBox(why);
        return false;
    }

    // The grabbed row comes first and each row is listed once, whatever the x of the dragged
    // points.
    std::vector<int> rows{grabbed.y};
    for (const CPoint& p : dragged)
        if (std::find(rows.begin(), rows.end(), p.y) == rows.end())
            rows.push_back(p.y);
    // Before anything changes: a held column whose lessons cannot all go back to their teachers' rows
    // goes back without them only when the user says so; one none of whose lessons can stays as it is.
    std::vector<std::string> refusals;
    std::vector<std::string> partly;
    std::set<int> refused;
    // Rows keep their distance from the grabbed one: with row 3 dropped at y 10, row 5 goes to y
    // 12. A drop on the header gives all rows the same target.
    const auto targetOf = [&](int row) {
        return drop.y < 0 ? CPoint(drop.x, drop.y) : CPoint(drop.x, drop.y + row - grabbed.y);
    };
    for (int row : rows) {
        CellBase2* cell = area->IsValidPos(CPoint(0, row)) ? area->GetCell(CPoint(0, row)) : nullptr;
        // Lessons are not examined in this pass; they are judged in the placing loop below.
        if (!IsColumn(cell))
            continue;
        if (!DocRules::CanPlaceCell(m_doc, targetOf(row), cell)) {
            if (std::string why = DocRules::WhyCellCannotGo(m_doc, targetOf(row), cell, DocRules::Putting::Back);
                !why.empty())
                refusals.push_back(std::move(why));
            continue;
        }
        const DocRules::HeldColumnReturn back = DocRules::ReturnOfHeldColumn(m_doc, *cell);
        // A column refused outright is remembered by row and left out of the edit; one that can go
        // back in part only adds its question.
        if (back.Refused(true)) {
            refusals.push_back(back.Refusal(cell->GetName(), true));
            refused.insert(row);
        } else if (!back.AllGo()) {
            partly.push_back(back.Question(cell->GetName(), true));
        }
    }
    // All questions are put in one box, so a single answer covers all those columns, and a no ends
    // the drag before any edit is opened.
    if (!partly.empty() && !DocAskYesNo(DocRules::Paragraphs(partly)))
        return false;
    DocEdit edit(m_doc);
    std::vector<int> placed;
    for (int row : rows) {
        const CPoint held(0, row);
        if (!area->IsValidPos(held) || refused.count(row))
            continue;
        const CellPtr cell = area->GetCellPtr(held);
        const CPoint target = targetOf(row);
        // Lessons dragged along with the grabbed cell are first judged here; one that cannot go
        // stays held without a message.
        if (!cell || !DocRules::CanPlaceCell(m_doc, target, cell.get()))
            continue;
        // This has to come before SetCell, while the target still has its former content. Columns
        // skip this step.
        if (cell->GetCellType() == CellKind::Lesson)
            edit.HoldDisplacedLesson(target);
        // The held row goes only once its cell is in the grid, so a refused write loses nothing.
        if (edit.SetCell(target, cell))
            placed.push_back(row);
    }
    // Highest row first, because releasing a row moves up those below it: with row 2 gone first,
    // the former row 5 would be row 4.
    std::sort(placed.rbegin(), placed.rend());
    for (int row : placed)
        edit.ReleaseHeldCell(row);
    const int selectKind = drop.y < 0 ? SELKIND_COL : SELKIND_CELL;
    const bool changed = edit.Commit({SelCellInfo(main, drop, selectKind)});
    // Shown after the commit, so the timetable is already in its final state while the user reads
    // why some columns stayed.
    if (!refusals.empty())
        DocMessageBox(DocRules::Paragraphs(refusals));
    return changed;
}

bool DocOperations::ClearWorkArea()
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area || TimetableLocked(m_doc))
        return false;
    DocEdit edit(m_doc);
    // Row 0 is deleted until none is left. The break is needed because a delete that is not
    // recorded may leave the count as it was, and the loop would not end.
    while (area->GetRowCount() > 0)
        if (!edit.Record(area->Delete(0)))
            break;
    return edit.Commit();
}

bool DocOperations::DeleteSameWorkAreaCells()
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area || area->IsSharedCells())
        return false;
    // The cells are collected first because the selection itself is replaced further down.
    CellVector selected;
    for (SelCellInfo& record : m_doc.GetSelection())
        if (CellPtr cell = record.GetCell())
            selected.push_back(cell);
    std::vector<SelCellInfo> rows;
    const int count = static_cast<int>(area->GetRowCount());
    for (int row = 0; row < count; ++row) {
        const CellBase2* held = area->GetCell(CPoint(0, row));
        if (!held)
            continue;
        for (const CellPtr& cell : selected)
            if (held->IsSameTypeAndName(cell.get())) {
                rows.emplace_back(area, CPoint(0, row), SELKIND_CELL);
                // One match is enough; going on would list the row again for a second selected
                // cell of the same type and name.
                break;
            }
    }
    if (rows.empty())
        return false;
    // DeleteSelection works on the document's selection, so the rows found have to become the
    // selection first.
    m_doc.SetSelection(rows, false);
    return DeleteSelection(false);
}
