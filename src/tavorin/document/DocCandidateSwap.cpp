/*
 * Works out which cells have to change columns so that one lesson can move to another column of
 * its row, and refuses when a lesson staying behind would overlap in room. CheckCandidateSwap runs
 * PlanMove for each source that has a different target; PlanMove pairs up rows, asks
 * CollectClashRows for further rows when a cell is in the way, and ends in CheckSwapPlan. The plan
 * and the planned set are handed from call to call and grow with every source, so a later move
 * sees what earlier ones claimed. The row marks are the planner's own state and are valid for one
 * PlanMove only.
 */
#include "DocCandidateSwap.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"

#include <algorithm>

namespace {

// Null for a null cell as well as for a cell that is no CellClass2, so Overlap answers false for
// both without further checks.
const CellBase2* RoomOf(const CellBase2* cell)
{
    const auto* lesson = dynamic_cast<const CellClass2*>(cell);
    return lesson ? lesson->GetRoom() : nullptr;
}

bool IsBlank(const CellBase2* cell)
{
    return !cell || cell->IsEmpty();
}

bool Overlap(const CellBase2* a, const CellBase2* b)
{
    const CellBase2* ra = RoomOf(a);
    const CellBase2* rb = RoomOf(b);
    return ra && rb && IsRoomOverlap(ra, rb);
}

bool SwapOptionsOn()
{
    const SettingInfo& settings = SettingInfo::Instance();
    return settings.GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT) &&
           settings.GetBool(SettingInfo::BOOL_ENABLE_CANDIDATE_SWAP_CLASS);
}

// A position outside the matrix gives a null cell, which IsBlank takes for an empty one; callers
// need no range check of their own.
CellAtPos At(MatrixBase2* matrix, int x, int y)
{
    const CPoint pos(x, y);
    return CellAtPos{x, y, matrix->IsValidPos(pos) ? matrix->GetCellPtr(pos) : CellPtr()};
}

} // namespace

// With a null plan this only tells whether some exchange exists and leaves planned as it was. With
// a plan, entries are added to both before the final check, so after a false answer they still
// hold the entries of the failed attempt.
bool DocSwapPlanner::PlanMove(const CPoint& src, const CPoint& dst, PlannedSet& planned, MovePlan* plan, bool force)
{
    if (!force && !SwapOptionsOn())
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!main || main->IsSharedCells() || src == dst)
        return false;
    const int xs = src.x;
    const int xd = dst.x;
    if (!main->IsValidPos(src))
        return false;
    const CellPtr lesson = main->GetCellPtr(src);
    if (IsBlank(lesson.get()) || xs == xd || !RoomOf(lesson.get()))
        return false;
    // Another row is no exchange between two columns, so nothing is added here; the answer rests
    // on whether the plan gathered so far already covers src.
    if (src.y != dst.y)
        return plan ? CheckSwapPlan({src}, *plan, planned) : false;
    // An earlier move has already claimed this position, so the lesson takes part in that exchange
    // and must not be entered again.
    if (planned.count(src))
        return true;

    const int rows = static_cast<int>(main->GetRowCount());
    // Cleared once per move, not per search: the marks have to last through all CollectClashRows
    // calls below, so that a row found for one pair is not found again for the next.
    m_rowMarks.assign(static_cast<size_t>(rows), 0);
    PairList listA;
    PairList listB;
    bool targetOccupied = false;
    bool sourceOccupied = false;
    for (int i = 0; i < rows; ++i) {
        if (planned.count(CPoint(xs, i)) || planned.count(CPoint(xd, i)))
            continue;
        const CellAtPos c1 = At(main, xs, i);
        const CellAtPos c2 = At(main, xd, i);
        const bool firstSame = IsSameClassAndSubject(c1.cell.get(), lesson.get());
        // The row has the same class and subject in both columns, so exchanging its two cells
        // would change nothing.
        if (firstSame && IsSameClassAndSubject(c2.cell.get(), lesson.get()))
            continue;
        // listA holds (source column, target column) pairs, listB the reverse. One row can enter
        // both lists, when it holds the lesson at xs and a cell overlapping it at xd.
        if (firstSame) {
            listA.emplace_back(c1, c2);
            if (!IsBlank(c2.cell.get()))
                targetOccupied = true;
        }
        if (Overlap(c2.cell.get(), lesson.get())) {
            listB.emplace_back(c2, c1);
            if (!IsBlank(c1.cell.get()))
                sourceOccupied = true;
        }
    }

    std::vector<std::vector<CellAtPos>> groups;
    // Three cases: nothing in the way, so the target cells alone suffice; overlapping rows whose
    // other cell is blank, so each pairs directly with the lesson's rows; or an occupied cell on
    // either side, whose own clashes must be collected too.
    if (!targetOccupied && !sourceOccupied && listB.empty()) {
        for (const auto& a : listA)
            groups.push_back({a.second});
    } else if (!targetOccupied && !sourceOccupied) {
        // Groups of four run xs, xd, xd, xs in this and the next case. Moving (2,5) to (4,5) with
        // an overlapping lesson at (4,7) and blanks at (4,5) and (2,7) gives (2,5), (4,5), (4,7),
        // (2,7).
        for (const auto& a : listA)
            for (const auto& b : listB)
                groups.push_back({a.first, a.second, b.first, b.second});
    } else {
        for (const auto& a : listA)
            for (const auto& r : CollectClashRows(xs, xd, a.second.cell.get(), lesson.get(), planned))
                for (const auto& n : listA)
                    groups.push_back({n.first, n.second, r.second, r.first});
        for (const auto& b : listB)
            for (const auto& r : CollectClashRows(xs, xd, b.first.cell.get(), b.second.cell.get(), planned))
                for (const auto& n : listB)
                    groups.push_back({n.second, n.first, r.second, r.first});
    }

    if (!plan)
        return !groups.empty();
    for (const auto& group : groups) {
        if (group.size() == 1) {
            // The single target is entered four times, so that every group adds four entries to
            // the plan. The set takes it once, together with src, which CheckSwapPlan insists on
            // finding there.
            for (int k = 0; k < 4; ++k)
                plan->push_back(group.front());
            planned.insert(group.front().Pos());
            planned.insert(src);
        } else {
            for (const CellAtPos& entry : group) {
                plan->push_back(entry);
                planned.insert(entry.Pos());
            }
        }
    }
    return CheckSwapPlan({src}, *plan, planned);
}

DocSwapPlanner::PairList DocSwapPlanner::CollectClashRows(int xs, int xd, const CellBase2* a, const CellBase2* b,
                                                          const PlannedSet& planned)
{
    PairList found;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    const int rows = static_cast<int>(main->GetRowCount());
    // resize keeps the marks already set; assigning zeros here would let a second call return the
    // same rows again.
    m_rowMarks.resize(static_cast<size_t>(rows), 0);
    for (int j = 0; j < rows; ++j) {
        if (m_rowMarks[static_cast<size_t>(j)] || planned.count(CPoint(xs, j)) || planned.count(CPoint(xd, j)))
            continue;
        const CellAtPos d1 = At(main, xs, j);
        const CellAtPos d2 = At(main, xd, j);
        if (IsBlank(d1.cell.get()) && IsBlank(d2.cell.get()))
            continue;
        if (Overlap(a, d1.cell.get()) || Overlap(a, d2.cell.get()) || Overlap(b, d1.cell.get()) ||
            Overlap(b, d2.cell.get())) {
            found.emplace_back(d1, d2);
            m_rowMarks[static_cast<size_t>(j)] = 1;
        }
    }
    return found;
}

// Only the plan is emptied. Positions in planned still count, so a source already in it gives true
// with an empty plan.
bool DocSwapPlanner::PlanMoveAfresh(MovePlan& plan, const CPoint& source, const CPoint& target, PlannedSet& planned,
                                    bool force)
{
    plan.clear();
    return PlanMove(source, target, planned, &plan, force);
}

bool DocSwapPlanner::CheckSwapPlan(const std::vector<CPoint>& sources, const MovePlan& plan, const PlannedSet& planned)
{
    // The limit counts distinct positions, not plan entries: two full groups without a shared
    // position make 8 and pass, a ninth position fails.
    if (sources.empty() || planned.size() > 8)
        return false;
    for (const CPoint& source : sources)
        if (!planned.count(source))
            return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!main)
        return false;
    // Only columns where the plan has a filled cell are searched; a plan of blank targets alone
    // leaves this empty and meets no clash.
    std::vector<int> columns;
    for (const CellAtPos& entry : plan) {
        const CPoint pos = entry.Pos();
        if (main->IsValidPos(pos) && !IsBlank(main->GetCell(pos)))
            columns.push_back(entry.x);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    const int rows = static_cast<int>(main->GetRowCount());
    for (const CellAtPos& entry : plan) {
        const CPoint pos = entry.Pos();
        CellBase2* cell = main->IsValidPos(pos) ? main->GetCell(pos) : nullptr;
        if (IsBlank(cell) || !RoomOf(cell))
            continue;
        // Each moving lesson is compared with every row of these columns, its present column
        // included. Planned positions are skipped because their cells move as well.
        for (int r = 0; r < rows; ++r)
            for (int x : columns) {
                const CPoint at(x, r);
                if (planned.count(at) || !main->IsValidPos(at))
                    continue;
                CellBase2* other = main->GetCell(at);
                if (!IsBlank(other) && Overlap(other, cell))
                    return false;
            }
    }
    return !plan.empty();
}

bool DocSwapPlanner::CheckCandidateSwap(const std::vector<CPoint>& sources, const std::vector<CPoint>& targets)
{
    if (!SwapOptionsOn())
        return false;
    MatrixBase2* main = m_doc.GetCurrentMatrix().get();
    if (!main || main->IsSharedCells() || sources.size() != targets.size())
        return false;
    // As a set, a source given twice counts once; an empty list is refused here too.
    PlannedSet distinct(sources.begin(), sources.end());
    if (distinct.empty() || distinct.size() > 2)
        return false;
    PlannedSet planned;
    MovePlan plan;
    // A source that is its own target plans nothing, yet the closing check still wants it in
    // planned, so it passes only if another source's move has drawn it in.
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i] != targets[i] && !PlanMove(sources[i], targets[i], planned, &plan, false))
            return false;
    return CheckSwapPlan(sources, plan, planned);
}
