/*
 * Places, moves, swaps and removes cells in the current matrix, and hands lessons that lose their
 * place to the work area, which serves as the holding place. SetCell and MoveCellToWorkArea are
 * the two basic steps, one putting cells in and the other taking them out; text entry and moves of
 * several lessons are built from them. Lesson edits pass the previous cell to NoteChanged, so it
 * has to be read before the grid is written. Moves of several lessons first decide what may go,
 * then empty the sources, and only then fill the targets, because a target may be another lesson's
 * source.
 */
#include "DocEdit.h"

#include "CSVLine.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocCandidateSwap.h"
#include "DocHeldColumnReturn.h"
#include "DocPlacementRules.h"
#include "MatrixWorkAreaList2.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <algorithm>
#include <set>

namespace {

bool IsLesson(const CellBase2* cell)
{
    return cell && cell->GetCellType() == CellKind::Lesson;
}

// Stricter than IsLesson: a cell of the lesson kind that is empty does not count.
bool HasLesson(const CellBase2* cell)
{
    return IsLesson(cell) && !cell->IsEmpty();
}

// Two nulls match and so do two empty cells, but null and an empty cell do not. Filled cells need
// the same kind as well as the same name.
bool SameKindAndName(const CellBase2* a, const CellBase2* b)
{
    if (!a || !b)
        return !a && !b;
    if (a->IsEmpty() || b->IsEmpty())
        return a->IsEmpty() && b->IsEmpty();
    return a->GetCellType() == b->GetCellType() && a->IsSameName(*b);
}

} // namespace

// Puts a cell where its kind belongs: a teacher into the row header, a held period over a column,
// a lesson into one place. A null cell clears the place without holding its lesson. Other kinds
// are refused.
bool DocEdit::SetCell(const CPoint& pos, const CellPtr& cell)
{
    if (IsMainReadOnly())
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!cell) {
        // Clearing a place that holds no lesson would record a step that changes nothing visible.
        if (!main->IsValidPos(pos) || !main->GetCell(pos) || main->GetCell(pos)->IsEmpty())
            return false;
        return Record(main->SetCell(pos, nullptr));
    }
    const int kind = cell->GetCellType();
    // A period column too: a week pattern's column has no place in a dated timetable, nor a date's
    // column in a week pattern.
    if ((kind == CellKind::Hour || kind == CellKind::HourType || kind == CellKind::Lesson) &&
        !DocRules::CanPlaceCell(m_doc, pos, cell.get()))
        return false;
    switch (kind) {
    case CellKind::Teacher:
        // Only the row matters, as it is also the teacher's index in the header list.
        if (pos.y < 0 || static_cast<unsigned>(pos.y) >= main->GetRowCount())
            return false;
        return SetHeaderCell(pos.y, cell);
    case CellKind::Hour:
    case CellKind::HourType: {
        // A held period put on a column: the column's lessons go to the holding place as one item and
        // the lessons the item carries fill the column, each in the row of its teacher. A lesson without
        // such a row does not go (the caller asked whether the rest may go without it); when none can,
        // nothing is done. Each place changed counts as changed, so that the dated schedules follow a
        // week pattern's column back in as they followed it out.
        if (pos.x < 0 || static_cast<unsigned>(pos.x) >= main->GetColCount())
            return false;
        // Worked out before the column is touched, so that a refusal leaves the grid as it was.
        const DocRules::HeldColumnReturn back = DocRules::ReturnOfHeldColumn(m_doc, *cell);
        if (back.NoneGoes())
            return false;
        const int rows = static_cast<int>(main->GetRowCount());
        if (const CellPtr header = main->GetColHeaderCell(CPoint(pos.x, -1))) {
            CellVector column;
            bool any = false;
            for (int y = 0; y < rows; ++y) {
                const CPoint at(pos.x, y);
                const CellPtr c = main->IsValidPos(at) ? main->GetCellPtr(at) : CellPtr();
                // Blank rows get a null entry, which keeps the index in the list equal to the
                // teacher's row.
                column.push_back(c && !c->IsEmpty() ? c : CellPtr());
                any = any || (c && !c->IsEmpty());
            }
            // A blank column makes no item, so nothing is added to the holding place for it.
            if (any) {
                const CellPtr held = header->Clone();
                // The lessons stay alive in column while their places are cleared, and are then
                // given to the item.
                for (int y = 0; y < rows; ++y)
                    SetNotingChange(CPoint(pos.x, y), nullptr);
                held->SetCellList(column);
                Record(m_doc.GetCurrentWorkArea()->Insert(-1, held));
            }
        }
        // Rows that get no lesson back stay blank, since the old column has been cleared by now.
        for (const auto& [row, lesson] : back.rows)
            SetNotingChange(CPoint(pos.x, row), lesson);
        return true;
    }
    case CellKind::Lesson: {
        if (pos.y < 0 || static_cast<unsigned>(pos.y) >= main->GetRowCount())
            return false;
        // The lesson takes the teacher of the row it is put in, whatever teacher it carried. The
        // copy keeps the caller's cell unaltered.
        const CellPtr copy = cell->Clone();
        if (CellPtr teacher = m_doc.GetMasterCell(CellKind::Teacher, pos.y))
            copy->SetRefCell(0, teacher, CellKind::Teacher);
        const CellPtr previous = main->IsValidPos(pos) ? main->GetCellPtr(pos) : CellPtr();
        // Conflicting lessons leave the grid before the new one enters. Moving them already counts
        // as recorded, even if the placement itself then records nothing.
        bool recorded = MoveConflictsToWorkArea(copy, pos);
        recorded = Record(main->SetCell(pos, copy)) || recorded;
        if (recorded)
            NoteChanged(pos, previous);
        return recorded;
    }
    default:
        return false;
    }
}

// A bare write that neither checks whether the cell may go there nor looks for conflicts; SetCell
// uses it for whole columns, where it has done its own checking.
bool DocEdit::SetNotingChange(const CPoint& pos, const CellPtr& cell)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    const CellPtr previous = main->IsValidPos(pos) ? main->GetCellPtr(pos) : CellPtr();
    if (!Record(main->SetCell(pos, cell)))
        return false;
    NoteChanged(pos, previous);
    return true;
}

// Works through the pairs in order, so a later cell meets the grid as the earlier ones left it.
// Surplus entries of the longer list are ignored.
bool DocEdit::SetCells(const std::vector<CPoint>& positions, const CellVector& cells)
{
    bool recorded = false;
    const size_t n = std::min(positions.size(), cells.size());
    for (size_t i = 0; i < n; ++i)
        recorded = SetCell(positions[i], cells[i]) || recorded;
    return recorded;
}

// Builds a lesson from typed words, each looked up as room, subject and teacher alike. The first
// match of each kind wins, and one word may serve several kinds. Text without any content sends
// the present lesson to the holding place.
bool DocEdit::SetCellFromText(const CPoint& pos, const std::string& text)
{
    const CSVLine words(text);
    if (words.empty())
        return MoveCellToWorkArea(pos, false, -1);
    CellPtr room;
    CellPtr subject;
    CellPtr teacher;
    bool unmatched = false;
    for (const std::string& word : words) {
        const CellPtr r = m_doc.FindMasterCell(CellKind::Room, word);
        const CellPtr s = m_doc.FindMasterCell(CellKind::Subject, word);
        const CellPtr t = m_doc.FindMasterCell(CellKind::Teacher, word);
        if (!room && r)
            room = r;
        if (!subject && s)
            subject = s;
        if (!teacher && t)
            teacher = t;
        // Tells text that names nothing known from blank text, so that such a word does not move
        // the lesson away. Next to a word that matched, it has no effect.
        if (!r && !s && !t && !word.empty())
            unmatched = true;
    }
    if (!room && !subject && !teacher && !unmatched)
        return MoveCellToWorkArea(pos, false, -1);
    // A typed teacher holds only where the row has none of its own, because SetCell puts in the
    // teacher of the row.
    return SetCell(pos, CellClass2::Make(teacher, room, subject));
}

// Takes one lesson off the grid, or a whole column when pos.y is negative, and holds it unless
// deleteOnly is set. The result tells whether the grid changed. The grid is cleared first and the
// item inserted only if that was recorded, so a failed clearing does not leave a lesson in both
// places.
bool DocEdit::MoveCellToWorkArea(const CPoint& pos, bool deleteOnly, int index)
{
    if (IsMainReadOnly() || pos.x < 0)
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    CellPtr item;
    bool recorded = false;
    if (pos.y < 0) {
        const CellPtr header = main->GetColHeaderCell(CPoint(pos.x, -1));
        if (!header || (header->GetCellType() != CellKind::Hour && header->GetCellType() != CellKind::HourType))
            return false;
        item = header->Clone();
        // The item carries the lessons in its cell list; a header without one cannot hold a
        // column.
        if (!item->GetCellList())
            return false;
        // One member per teacher row, so that putting the item back restores each row.
        const int rows = static_cast<int>(main->GetRowCount());
        CellVector members;
        bool anyMember = false;
        for (int y = 0; y < rows; ++y) {
            const CPoint at(pos.x, y);
            const CellPtr c = main->IsValidPos(at) ? main->GetCellPtr(at) : CellPtr();
            members.push_back(c && !c->IsEmpty() ? c : CellPtr());
            anyMember = anyMember || (c && !c->IsEmpty());
        }
        // A column without a lesson has nothing to hold: no step that changes nothing.
        if (!anyMember)
            return false;
        item->SetCellList(members);
        for (int y = 0; y < rows; ++y) {
            // The teacher of each row is deselected even where the row has no lesson in this
            // column.
            if (CellPtr teacher = m_doc.GetMasterCell(CellKind::Teacher, y))
                teacher->SetSelect(false);
            const CellPtr& member = members[static_cast<size_t>(y)];
            if (member)
                member->SetSelect(false);
            const CPoint at(pos.x, y);
            const CellPtr previous = main->IsValidPos(at) ? main->GetCellPtr(at) : CellPtr();
            if (Record(main->SetCell(at, nullptr))) {
                recorded = true;
                NoteChanged(at, previous);
            }
        }
    } else {
        if (!main->IsValidPos(pos))
            return false;
        const CellPtr lesson = main->GetCellPtr(pos);
        if (!IsLesson(lesson.get()))
            return false;
        // An empty lesson is not worth holding; it merely loses its selection.
        if (lesson->IsEmpty()) {
            lesson->SetSelect(false);
            return false;
        }
        if (Record(main->SetCell(pos, nullptr))) {
            recorded = true;
            NoteChanged(pos, lesson);
        }
        item = lesson->Clone();
        // A held lesson has no teacher, since the row it is put in later supplies one. With
        // deleteOnly the item is not inserted at all.
        if (!deleteOnly)
            item->SetRefCell(0, nullptr, CellKind::Teacher);
    }
    if (recorded && !deleteOnly) {
        // The wanted index is used only with distribution type 0; with another type, or a negative
        // index, -1 is passed and no place is asked for.
        const int at = (m_doc.GetWorkAreaDistType() != 0 || index < 0) ? -1 : index;
        Record(m_doc.GetCurrentWorkArea()->Insert(at, item));
    }
    return recorded;
}

// With firstIndex 3, three lessons go to 3, 4 and 5 and so keep their order; a negative index
// stays as it is for all of them.
bool DocEdit::MoveCellsToWorkArea(const std::vector<CPoint>& positions, bool deleteOnly, int firstIndex)
{
    bool recorded = false;
    int index = firstIndex;
    for (const CPoint& pos : positions) {
        recorded = MoveCellToWorkArea(pos, deleteOnly, index) || recorded;
        if (index >= 0)
            ++index;
    }
    return recorded;
}

// The work area is addressed by row alone, column 0 holding the item. The item is dropped and not
// returned to the grid.
bool DocEdit::DeleteWorkAreaCell(const CPoint& pos)
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area || pos.y < 0 || static_cast<unsigned>(pos.y) >= area->GetRowCount())
        return false;
    if (!area->GetCell(CPoint(0, pos.y)))
        return false;
    return Record(area->Delete(pos.y));
}

// Removes an item that has been put back on the grid. Of a held period, the lessons that could not
// return stay held as single items in its place.
bool DocEdit::ReleaseHeldCell(int row)
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area || row < 0 || static_cast<unsigned>(row) >= area->GetRowCount())
        return false;
    const CellPtr item = area->GetCellPtr(CPoint(0, row));
    if (!item)
        return false;
    const int kind = item->GetCellType();
    // Determined before the item is deleted; any other kind of item leaves nothing behind.
    const CellVector left = kind == CellKind::Hour || kind == CellKind::HourType
                                ? DocRules::ReturnOfHeldColumn(m_doc, *item).left
                                : CellVector();
    if (!Record(area->Delete(row)))
        return false;
    // With type 0, an item from row 2 that leaves two lessons behind puts them at 2 and 3, in
    // their order. Otherwise at stays -1 throughout.
    int at = m_doc.GetWorkAreaDistType() != 0 ? -1 : row;
    for (const CellPtr& cell : left) {
        // Held as every lesson the holding place takes from the grid: without a teacher, since the
        // row it is put on later gives it one (and a teacher no longer listed has no place in the file).
        const CellPtr lesson = cell->Clone();
        if (lesson->GetCellType() == CellKind::Lesson)
            lesson->ForgetRefCell(0);
        Record(area->Insert(at, lesson));
        if (at >= 0)
            ++at;
    }
    return true;
}

// Removes one held item for each given cell, matched by type and name, so two equal cells take out
// two equal items.
bool DocEdit::RemoveCellsFromWorkArea(const CellVector& cells)
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area)
        return false;
    bool recorded = false;
    for (const CellPtr& cell : cells) {
        if (!cell)
            continue;
        // Searched from the last row upwards, so that of several equal items the lowest one goes;
        // the break keeps the others.
        for (int row = static_cast<int>(area->GetRowCount()) - 1; row >= 0; --row) {
            CellBase2* held = area->GetCell(CPoint(0, row));
            if (held && held->IsSameTypeAndName(cell.get())) {
                recorded = Record(area->Delete(row)) || recorded;
                break;
            }
        }
    }
    return recorded;
}

// Clears the places whose cells conflict with the lesson about to stand at pos and holds those
// cells instead. SetCell calls it before writing, so lesson is the copy that already has the row's
// teacher.
bool DocEdit::MoveConflictsToWorkArea(const CellPtr& lesson, const CPoint& pos)
{
    if (IsMainReadOnly())
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    std::vector<CellAtPos> conflicts;
    DocRules::FindConflictingCells(m_doc, lesson.get(), pos, conflicts);
    bool recorded = false;
    for (const CellAtPos& entry : conflicts) {
        const CPoint at = entry.Pos();
        // A place already marked as changed is not cleared again; otherwise a lesson set earlier
        // in the same edit could be thrown out by the next one.
        if (m_changed.count(at))
            continue;
        const CellPtr kept = main->GetCellPtr(at);
        recorded = Record(m_doc.GetCurrentWorkArea()->Insert(-1, entry.cell)) || recorded;
        recorded = Record(main->SetCell(at, nullptr)) || recorded;
        NoteChanged(at, kept);
    }
    return recorded;
}

// Called before a place is overwritten, so that the lesson standing there is held and not lost. A
// blank or invalid place needs nothing and gives false.
bool DocEdit::HoldDisplacedLesson(const CPoint& pos)
{
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!main || !main->IsValidPos(pos) || !HasLesson(main->GetCell(pos)))
        return false;
    return MoveCellToWorkArea(pos, false, -1);
}

// Moves lessons from sources to the targets of the same index. An exchange through SwapCandidates
// is tried first; if it is not possible or records nothing, the lessons are moved one by one, and
// lessons found at the targets go to the holding place.
bool DocEdit::MoveCells(const std::vector<CPoint>& sources, const std::vector<CPoint>& targets)
{
    if (IsMainReadOnly() || sources.empty() || targets.empty())
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    const size_t n = std::min(sources.size(), targets.size());
    // Holds the lessons before any change, because the sources are emptied before the targets are
    // filled.
    CellVector kept(n);
    for (size_t i = 0; i < n; ++i)
        if (main->IsValidPos(sources[i]))
            kept[i] = main->GetCellPtr(sources[i]);

    DocSwapPlanner planner(m_doc);
    if (planner.CheckCandidateSwap(sources, targets) && SwapCandidates(sources, targets))
        return true;

    // A lesson whose target is outside the grid or refused stays where it is; a move onto the place of
    // such a lesson cannot be done either, so the refusal spreads until nothing would be overwritten.
    std::vector<char> accepted(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const CPoint& t = targets[i];
        accepted[i] = HasLesson(kept[i].get()) && t.x >= 0 && t.y >= 0 && main->IsValidPos(t) &&
                      DocRules::CanPlaceCell(m_doc, t, kept[i].get());
    }
    // For moves A to B, B to C and C to outside the grid, C is refused first, then B, then A. The
    // loop ends because an accepted move can be withdrawn but not accepted again.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            // A refused move without a lesson at its source blocks nobody, as nothing there could
            // be overwritten.
            if (accepted[i] || !HasLesson(kept[i].get()))
                continue;
            for (size_t j = 0; j < n; ++j)
                if (accepted[j] && targets[j] == sources[i]) {
                    accepted[j] = 0;
                    changed = true;
                }
        }
    }
    bool recorded = false;
    // All sources are emptied before the first lesson is placed: in A to B and B to C, the lesson
    // of B is gone from its place when A arrives. They are deleted and not held, since kept still
    // has them.
    for (size_t i = 0; i < n; ++i)
        if (accepted[i])
            recorded = MoveCellToWorkArea(sources[i], true, -1) || recorded;
    for (size_t i = 0; i < n; ++i) {
        if (!accepted[i])
            continue;
        // The moved lessons have left their places by now, so a lesson still found at the target
        // is one to be displaced.
        recorded = HoldDisplacedLesson(targets[i]) || recorded;
        recorded = SetCell(targets[i], kept[i]) || recorded;
    }
    return recorded;
}

// Carries out a planned exchange of lessons, or returns false before touching the grid if a place
// is invalid, is both source and target, or the plan does not fit. MoveCells then falls back to
// moving one by one.
bool DocEdit::SwapCandidates(const std::vector<CPoint>& sources, const std::vector<CPoint>& targets)
{
    if (IsMainReadOnly() || sources.size() != targets.size() || sources == targets)
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    for (const CPoint& s : sources)
        if (std::find(targets.begin(), targets.end(), s) != targets.end() || !main->IsValidPos(s))
            return false;
    for (const CPoint& t : targets)
        if (std::find(sources.begin(), sources.end(), t) != sources.end() || !main->IsValidPos(t))
            return false;

    DocSwapPlanner planner(m_doc);
    PlannedSet planned;
    std::vector<MovePlan> plans(sources.size());
    // One planned set is passed through all the plans, so the limit of 8 and the test of the
    // sources below apply to the moves taken together.
    for (size_t i = 0; i < sources.size(); ++i)
        planner.PlanMoveAfresh(plans[i], sources[i], targets[i], planned, false);
    if (planned.size() > 8)
        return false;
    // Every source must be part of the plan; a partial exchange would leave some of the dragged
    // lessons behind.
    for (const CPoint& s : sources)
        if (!planned.count(s))
            return false;

    // Places already exchanged. Several plans may name the same pair, and a second swap would undo
    // the first.
    std::set<CPoint, PointLessYX> done;
    bool recorded = false;
    auto deselect = [&](const CPoint& p) {
        if (main->IsValidPos(p))
            if (CellBase2* c = main->GetCell(p))
                c->SetSelect(false);
    };
    // Swaps two places unless either has been swapped before, and tells whether it did. Both cells
    // are read beforehand, as NoteChanged needs what stood there.
    auto exchange = [&](const CPoint& a, const CPoint& b) {
        if (done.count(a) || done.count(b))
            return false;
        const CellPtr cellA = main->GetCellPtr(a);
        const CellPtr cellB = main->GetCellPtr(b);
        if (!Record(main->SwapCell(a, b)))
            return false;
        done.insert(a);
        done.insert(b);
        NoteChanged(a, cellA);
        NoteChanged(b, cellB);
        recorded = true;
        return true;
    };
    for (size_t i = 0; i < sources.size(); ++i) {
        const MovePlan& plan = plans[i];
        // A plan is read in groups of four places. Adding 3 to k, instead of subtracting it from
        // the unsigned size, keeps an empty plan from wrapping round.
        for (size_t k = 0; k + 3 < plan.size(); k += 4) {
            const CPoint p0 = plan[k].Pos();
            const CPoint p1 = plan[k + 1].Pos();
            const CPoint p2 = plan[k + 2].Pos();
            const CPoint p3 = plan[k + 3].Pos();
            for (const CPoint& p : {p0, p1, p2, p3})
                deselect(p);
            // For a source at column 4, row 2 and four entries of column 9, row 2, the places (4,
            // 2) and (9, 2) are exchanged.
            if (p0 == p1 && p1 == p2 && p2 == p3) {
                // A free place at the target period: the lesson of that row at the source period goes
                // there, which is the dragged lesson in its own row and a lesson taught with it in another.
                AddNewSelection(exchange(CPoint(sources[i].x, p1.y), p1) ? p1 : p0);
            } else {
                // The selection goes to where the lesson now stands, or stays at the first place
                // when the pair was not swapped.
                AddNewSelection(exchange(p0, p1) ? p1 : p0);
                AddNewSelection(exchange(p2, p3) ? p3 : p2);
            }
        }
    }
    return recorded;
}

// Reorders the holding place, which is possible only with distribution type 0.
bool DocEdit::MoveWorkAreaCell(const CPoint& source, const CPoint& target)
{
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    if (!area || m_doc.GetWorkAreaDistType() != 0 || source == target)
        return false;
    if (source.y < 0 || static_cast<unsigned>(source.y) >= area->GetRowCount())
        return false;
    const CellPtr cell = area->GetCellPtr(CPoint(0, source.y));
    if (!cell)
        return false;
    if (!Record(area->Delete(source.y)))
        return false;
    // The item has been taken out by now, so target.y counts in the shortened list: in A B C D,
    // row 1 moved to 3 gives A C D B.
    Record(area->Insert(target.y, cell));
    return true;
}

// Swaps two period columns. In view type 1 the weekly slots come first and the hour types after
// them, and the two groups do not mix; in other views the plan's hours are swapped along with the
// columns.
bool DocEdit::SwapHourColumns(int first, int second)
{
    if (IsMainReadOnly() || first == second || first < 0 || second < 0)
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    const int cols = static_cast<int>(main->GetColCount());
    if (first >= cols || second >= cols)
        return false;
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (m_doc.GetViewMatrixType() == 1) {
        // With 7 periods there are 35 slots: columns 3 and 10 swap lessons, 36 and 38 swap entries
        // of the hour type list, and 3 with 36 is refused.
        const int slots = 5 * static_cast<int>(plan ? plan->GetHourNum() : 0);
        if (first < slots && second < slots) {
            // The dated schedules follow the timetable: both columns count as changed.
            const int rows = static_cast<int>(main->GetRowCount());
            // Read before the swap, because each place must be reported with the cell that stood
            // there earlier.
            std::vector<std::pair<CPoint, CellPtr>> previous;
            for (int y = 0; y < rows; ++y)
                for (const int x : {first, second})
                    previous.emplace_back(CPoint(x, y), main->GetCellPtr(CPoint(x, y)));
            if (!Record(main->SwapCol(first, second)))
                return false;
            for (const auto& [pos, cell] : previous)
                NoteChanged(pos, cell);
            return true;
        }
        if (first >= slots && second >= slots)
            return SwapHeaderCell(m_doc.GetHourTypeList().get(), first, second);
        return false;
    }
    bool recorded = Record(main->SwapCol(first, second));
    // Stands left of the || so that the plan's hours are swapped even if the matrix has already
    // recorded its swap.
    if (plan)
        recorded = Record(plan->SwapHour(static_cast<unsigned>(first), static_cast<unsigned>(second))) || recorded;
    return recorded;
}

// Puts the planned lesson back into the actual hours. The comparison reads the actual matrix but
// SetCell writes to the current one, so the actual matrix must be the one on display.
bool DocEdit::RevertCellToPlan(const CPoint& pos)
{
    MatrixBase2* actual = m_doc.GetMatrixTeacherHour().get();
    MatrixBase2* planned = m_doc.GetMatrixTeacherHourPlan().get();
    if (!actual || !planned || !actual->IsValidPos(pos) || !planned->IsValidPos(pos))
        return false;
    const CellPtr plan = planned->GetCellPtr(pos);
    if (SameKindAndName(actual->GetCell(pos), plan.get()))
        return false;
    // A blank plan is passed as null so that the place is cleared; a planned lesson takes the
    // normal way of SetCell, which also holds conflicting lessons.
    return SetCell(pos, plan && !plan->IsEmpty() ? plan : CellPtr());
}

// Copies the actual hours into the plan from the start day on, or from the first column with all
// set, and returns the number of places recorded.
int DocEdit::UpdatePlanFromActual(bool all, const Date& start)
{
    MatrixBase2* actual = m_doc.GetMatrixTeacherHour().get();
    MatrixBase2* planned = m_doc.GetMatrixTeacherHourPlan().get();
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!actual || !planned || !plan)
        return 0;
    int firstCol = 0;
    // Day 10 with 7 periods starts at column 70. A start date that is not in the plan gives a
    // negative index, and the copy then covers all columns.
    const int day = plan->GetDayIdx(start.GetTime());
    if (!all && day >= 0)
        firstCol = day * static_cast<int>(plan->GetHourNum());
    int count = 0;
    const int rows = static_cast<int>(actual->GetRowCount());
    const int cols = static_cast<int>(actual->GetColCount());
    for (int y = 0; y < rows; ++y)
        for (int x = firstCol; x < cols; ++x) {
            const CPoint pos(x, y);
            const CellPtr& cell = actual->GetCellPtr(pos);
            // Cloned so that later changes to an actual cell do not reach the plan. Blank places
            // are copied too, which removes planned lessons that were not held.
            if (Record(planned->SetCell(pos, cell ? cell->Clone() : CellPtr())))
                ++count;
        }
    return count;
}
