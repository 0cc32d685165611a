/*
 * Totals the corrections of a class and subject pair from three sources: the pair itself, its
 * subject, and the matching cell of the class-by-subject matrix passed in. A source that is
 * missing counts as 0.
 */
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellSum.h"
#include "MatrixBase2.h"

namespace {

// The class-by-subject cell of this pair's class (row) and subject (column), when the matrix has one.
const CellSumRoomSubject2* SumCellOf(const CellSubjectRoom& pair, MatrixBase2* sum)
{
    const CellRoom2* room = pair.GetRoom();
    const CellSubject2* subject = pair.GetSubject();
    if (!sum || !room || !subject)
        return nullptr;
    const HeaderCellListPtr& rows = sum->GetRowHeaderList();
    const HeaderCellListPtr& cols = sum->GetColHeaderList();
    if (!rows || !cols)
        return nullptr;
    // Subjects head the columns and classes the rows, so x comes from the subject and y from the
    // class. The match is by name, and a name not found in its header list ends in the null return
    // below.
    const CPoint pos(cols->IndexOfName(subject->GetName()), rows->IndexOfName(room->GetName()));
    if (pos.x < 0 || pos.y < 0 || !sum->IsValidPos(pos))
        return nullptr;
    return dynamic_cast<const CellSumRoomSubject2*>(sum->GetCell(pos));
}

} // namespace

int CellSubjectRoom::GetSumCurrOffset(MatrixBase2* sumRoomSubject) const
{
    const CellSumRoomSubject2* cell = SumCellOf(*this, sumRoomSubject);
    return cell ? cell->m_currOffset : 0;
}

int CellSubjectRoom::GetSumPlanOffset(MatrixBase2* sumRoomSubject) const
{
    const CellSumRoomSubject2* cell = SumCellOf(*this, sumRoomSubject);
    return cell ? cell->m_planOffset : 0;
}

int CellSubjectRoom::GetCurrOffset(MatrixBase2* sumRoomSubject) const
{
    const CellSubject2* subject = GetSubject();
    // With 2 in the matrix cell, -1 on the pair and 3 on the subject, the result is 4.
    return GetSumCurrOffset(sumRoomSubject) + m_currOffset + (subject ? subject->m_currOffset : 0);
}

int CellSubjectRoom::GetPlanOffset(MatrixBase2* sumRoomSubject) const
{
    const CellSubject2* subject = GetSubject();
    return GetSumPlanOffset(sumRoomSubject) + m_planOffset + (subject ? subject->m_planOffset : 0);
}
