#pragma once

#include "DocPlacementRules.h"

#include <vector>

class CTavorinDoc;

// Plans a candidate swap: a lesson dragged to another period of its teacher, the lesson at the target
// and every lesson that would then share a class at either period change places, each exchange inside
// one teacher row between the two period columns. Only reads the document; DocEdit::SwapCandidates
// carries a plan out. At most two dragged lessons and eight planned positions.
class DocSwapPlanner {
public:
    explicit DocSwapPlanner(CTavorinDoc& doc) : m_doc(doc) {}

    // Whether a drop of one or two lessons (target i for source i) may be done as a candidate swap.
    bool CheckCandidateSwap(const std::vector<CPoint>& sources, const std::vector<CPoint>& targets);
    // Plans the move of the lesson at source into the planned set and, when given, the plan. With force
    // the options are not asked (the grid's highlighting).
    bool PlanMove(const CPoint& source, const CPoint& target, PlannedSet& planned, MovePlan* plan, bool force);
    bool PlanMoveAfresh(MovePlan& plan, const CPoint& source, const CPoint& target, PlannedSet& planned, bool force);
    // Whether carrying out the plan leaves no class clash with the lessons outside it.
    bool CheckSwapPlan(const std::vector<CPoint>& sources, const MovePlan& plan, const PlannedSet& planned);

private:
    using PairList = std::vector<std::pair<CellAtPos, CellAtPos>>;
    // Rows that take part in the exchange of cell a (moving to xs) and cell b (moving to xd).
    PairList CollectClashRows(int xs, int xd, const CellBase2* a, const CellBase2* b, const PlannedSet& planned);

    CTavorinDoc& m_doc;
    std::vector<char> m_rowMarks;
};
