/*
 * Keeps lessons bound to the teacher of the row they stand in, through reference slot 0 of the
 * cell. The dated matrix walks all its rows in OnInit and afterwards looks again at each replaced
 * place; the schedule matrix acts on replaced places alone. They treat lessons in opposite ways:
 * the first names a teacher where a lesson has content, the second where it has none. Both pair
 * row header y with grid row y, so the two must be in the same order.
 */
#include "MatrixKinds.h"

#include "CellLesson.h"
#include "CellMaster.h"

#include <utility>

namespace {

bool HasContent(const CellClass2& lesson)
{
    // A teacher alone is not content: a lesson naming nothing but its teacher counts as empty
    // here.
    return lesson.GetSubject() || lesson.GetRoom() || !lesson.GetFreeComment().empty();
}

// Gives the lesson its row's teacher unless it already has one of that name.
void AdoptRowTeacher(CellBase2* cell, const CellPtr& teacher)
{
    if (!cell || !teacher || cell->GetCellType() != CellKind::Lesson)
        return;
    // Nearly every lesson already names its row's teacher object: settled without taking references.
    if (cell->PeekRefCell(0) == teacher.get())
        return;
    auto& lesson = static_cast<CellClass2&>(*cell);
    if (!HasContent(lesson))
        return;
    if (teacher->IsSameTypeAndName(lesson.GetTeacher()))
        return;
    lesson.SetRefCell(0, teacher, CellKind::Teacher);
}

} // namespace

void MatrixTeacherHour2::OnInit()
{
    // The exchange clears the flag as it reads it, so one ExpectRowTeachersNamed call spares one
    // OnInit and the next walks the grid again.
    if (std::exchange(m_rowTeachersNamed, false))
        return;
    const HeaderCellListPtr& rows = MutableRowList();
    if (!rows)
        return;
    CellGrid& grid = MutableCells();
    const CellVector& teachers = rows->GetCells();
    for (size_t y = 0; y < teachers.size() && y < grid.size(); ++y) {
        if (!teachers[y])
            continue;
        for (const CellPtr& cell : grid[y])
            AdoptRowTeacher(cell.get(), teachers[y]);
    }
}

void MatrixTeacherHour2::OnCellReplaced(const CPoint& pos, CellBase2* /*oldCopy*/, CellBase2* /*newCell*/)
{
    const HeaderCellListPtr& rows = MutableRowList();
    if (!rows || !IsValidPos(pos) || static_cast<unsigned>(pos.y) >= rows->GetCount())
        return;
    const CellPtr& teacher = rows->GetCells()[static_cast<size_t>(pos.y)];
    AdoptRowTeacher(MutableCells()[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)].get(), teacher);
}

void MatrixTeacherSchedule::OnCellReplaced(const CPoint& pos, CellBase2* /*oldCopy*/, CellBase2* /*newCell*/)
{
    const HeaderCellListPtr& rows = MutableRowList();
    if (!rows || !IsValidPos(pos) || static_cast<unsigned>(pos.y) >= rows->GetCount())
        return;
    CellBase2* cell = StoredCells()[static_cast<size_t>(pos.y)][static_cast<size_t>(pos.x)].get();
    const CellPtr& teacher = rows->GetCells()[static_cast<size_t>(pos.y)];
    // A teacher already in slot 0 stays, even when it is not the one of this row.
    if (!cell || !teacher || cell->GetCellType() != CellKind::Lesson || cell->PeekRefCell(0))
        return;
    auto& lesson = static_cast<CellClass2&>(*cell);
    if (!HasContent(lesson))
        lesson.SetRefCell(0, teacher, CellKind::Teacher);
}

// The plain kinds have no parameters of their own to pass on.
void MatrixTeacherHour2::CopyParamsTo(const std::shared_ptr<MatrixBase2>& /*other*/)
{
}

void MatrixYearSchedule::CopyParamsTo(const std::shared_ptr<MatrixBase2>& /*other*/)
{
}

void MatrixTeacherSchedule::CopyParamsTo(const std::shared_ptr<MatrixBase2>& /*other*/)
{
}

void MatrixYearHour::CopyParamsTo(const std::shared_ptr<MatrixBase2>& /*other*/)
{
}
