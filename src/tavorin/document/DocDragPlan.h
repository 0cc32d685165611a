#pragma once

#include "CellPosition.h"
#include "SelCellInfo.h"

#include <vector>

class MatrixBase2;

// Where the cells of a drag go when the grabbed place is dropped on target: the dragged places that
// hold a cell (the grabbed one first, each once), the place each lands on, and the selection to show
// afterwards (the landed cells other than the grabbed one).
struct DocDragPlan {
    std::vector<CPoint> sources;
    std::vector<CPoint> targets;
    std::vector<SelCellInfo> selection;

    static DocDragPlan Make(MatrixBase2* matrix, const CPoint& grabbed, const std::vector<CPoint>& dragged,
                            const CPoint& target);
};
