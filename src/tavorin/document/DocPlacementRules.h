#pragma once

#include "CellBase2.h"
#include "CellPosition.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class CTavorinDoc;

// A cell found at a place of the main matrix: an entry of the clash lists and of the move plans.
struct CellAtPos {
    int x = 0;
    int y = 0;
    CellPtr cell;

    CPoint Pos() const { return CPoint(x, y); }
};

// Exchanges read four entries at a time: the cells at entries 0 and 1 change places, then those at
// entries 2 and 3. Four equal entries name a free place the dragged lesson goes to.
using MovePlan = std::vector<CellAtPos>;
using PlannedSet = std::set<CPoint>;

// Where cells may go. All of these only read the document; they follow the move-limit options of the
// program settings and the document's move-limit suspension.
namespace DocRules {

// Whether the cell may be put at the position of the current main matrix. A period column dragged as a
// whole is judged by its column alone; a lesson by the row's teacher and the teacher's subjects.
bool CanPlaceCell(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell);
// Where the lessons a held period column carries go when it is put back on the current main matrix:
// each to the row of its own teacher, whatever teachers were added, deleted or reordered since it was
// held. The refusal, when not empty, is the message that tells why the column cannot go back whole (a
// lesson whose teacher is no longer listed, or that names none; two lessons of one teacher).
struct HeldColumnReturn {
    std::vector<std::pair<int, CellPtr>> rows; // row of the main matrix, lesson
    std::string refusal;
};
HeldColumnReturn ReturnOfHeldColumn(CTavorinDoc& doc, CellBase2& held);
// Whether the cell may be dropped at the position of the year-plan matrix.
bool CanPlaceYearScheduleCell(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell);
// Appends, in row order, the lessons of the position's column that would clash with the cell put there.
void FindConflictingCells(CTavorinDoc& doc, const CellBase2* cell, const CPoint& pos, std::vector<CellAtPos>& out);

// Whether edits that rewrite the dated teacher hours from the plan must leave the actual ones alone
// where they no longer match the plan.
bool KeepsActualWhereItDiffers();
// Whether an actual and a planned place match: both blank, or the same kind and name.
bool SameOrBothBlank(const CellBase2* actual, const CellBase2* planned);

} // namespace DocRules
