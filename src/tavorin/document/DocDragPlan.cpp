/*
 * Works out a drag by shifting positions: places that hold no cell are left out, and targets[i]
 * belongs to sources[i]. The matrix is only read here, so the plan has to be applied separately.
 */
#include "DocDragPlan.h"

#include "MatrixBase2.h"

#include <algorithm>

DocDragPlan DocDragPlan::Make(MatrixBase2* matrix, const CPoint& grabbed, const std::vector<CPoint>& dragged,
                              const CPoint& target)
{
    DocDragPlan plan;
    auto holdsCell = [&](const CPoint& p) { return matrix->IsValidPos(p) && matrix->GetCell(p) != nullptr; };
    if (holdsCell(grabbed))
        plan.sources.push_back(grabbed);
    for (const CPoint& p : dragged)
        if (p != grabbed && std::find(plan.sources.begin(), plan.sources.end(), p) == plan.sources.end() &&
            holdsCell(p))
            plan.sources.push_back(p);
    for (const CPoint& s : plan.sources)
        if (s != grabbed)
            plan.selection.emplace_back(matrix, CPoint(s.x + target.x - grabbed.x, s.y + target.y - grabbed.y),
                                        SELKIND_CELL);
    // The first source leads: the rest keep their distance to it.
    if (!plan.sources.empty()) {
        // With the grabbed place (2,3) leading and target (5,4) the shift is (3,1), so a dragged
        // (4,3) lands on (7,4).
        const CPoint shift(target.x - plan.sources.front().x, target.y - plan.sources.front().y);
        for (const CPoint& s : plan.sources)
            plan.targets.emplace_back(s.x + shift.x, s.y + shift.y);
    }
    return plan;
}
