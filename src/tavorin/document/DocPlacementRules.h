#pragma once

#include "CellBase2.h"
#include "CellPosition.h"
#include "DocHeldColumnReturn.h"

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
// Whether the cell could be put there were the move limits off or suspended: false when no answer to
// the move-limit question would let it go there.
bool CanPlaceCellWithoutLimits(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell);
// Whether a cell is pasted (a copy, or a cut one) or put back from the holding place by a drop: the
// reason a refusal gives says which.
enum class Putting { Paste, Back };
// Why the cell cannot go to the position of the current main matrix whatever the move limits say, as
// the user is told; empty when it can, or when only the limits stand in its way.
std::string WhyCellCannotGo(CTavorinDoc& doc, const CPoint& pos, const CellBase2* cell,
                            Putting putting = Putting::Paste);
// What the user is told when a grid of the current view is read-only: the plan is shown in the teachers'
// days, or the timetable is locked.
std::string ReadOnlyRefusal(const CTavorinDoc& doc);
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
