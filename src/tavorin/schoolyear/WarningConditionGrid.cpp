/*
 * Wraps a matrix so that repeated checks can ask for lessons and weekdays cheaply, and turns
 * parameter lists into sets of cell pointers that those lessons are tested against. The
 * constructor only takes pointers and sizes the caches; LessonAt and Weekday fill them column by
 * column on demand, even through a const grid. The set builders record the restriction apart from
 * the cells, so a list that names something but finds nothing still restricts. All the pointers
 * are borrowed, so the matrix and the master lists must outlive their use.
 */
#include "WarningConditionGrid.h"

#include "WarningConditionKinds.h"

#include "CellPeriod.h"

#include <algorithm>

WarningConditionGrid::WarningConditionGrid(MatrixBase2& matrix) : m_cells(matrix.GetCells())
{
    if (const HeaderCellListPtr& cols = matrix.GetColHeaderList()) {
        m_cols = &cols->GetCells();
        m_colCount = static_cast<int>(m_cols->size());
    }
    if (const HeaderCellListPtr& rows = matrix.GetRowHeaderList()) {
        m_rows = &rows->GetCells();
        m_rowCount = static_cast<int>(m_rows->size());
    }
    // The outer vectors get their final size here and are not resized later, so references and
    // pointers into a column stay good for the life of the grid.
    m_columns.resize(static_cast<size_t>(m_colCount));
    m_columnRead.resize(static_cast<size_t>(m_colCount), false);
    m_weekdays.resize(static_cast<size_t>(m_colCount), -1);
}

const std::vector<WarningLesson>& WarningConditionGrid::Column(int col) const
{
    std::vector<WarningLesson>& column = m_columns[static_cast<size_t>(col)];
    if (m_columnRead[static_cast<size_t>(col)])
        return column;
    m_columnRead[static_cast<size_t>(col)] = true;
    column.resize(static_cast<size_t>(m_rowCount));
    // The row count comes from the headers and can exceed the stored rows: with 10 headers and 8
    // cell rows, entries 8 and 9 keep their null lesson.
    const size_t rows = std::min<size_t>(static_cast<size_t>(m_rowCount), m_cells.size());
    for (size_t r = 0; r < rows; ++r) {
        const CellRow& cells = m_cells[r];
        if (static_cast<size_t>(col) >= cells.size())
            continue;
        const CellBase2* cell = cells[static_cast<size_t>(col)].get();
        if (!cell || cell->GetCellType() != CellKind::Lesson)
            continue;
        const auto* lesson = static_cast<const CellClass2*>(cell);
        // The master lists hold the cells; the plain pointers outlive the references' temporaries.
        column[r] = {lesson, lesson->GetTeacher(), lesson->GetRoom(), lesson->GetSubject()};
    }
    return column;
}

const WarningLesson* WarningConditionGrid::LessonAt(int col, int row) const
{
    // Column indexes without checking, so the bounds must be tested first.
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount)
        return nullptr;
    const WarningLesson& lesson = Column(col)[static_cast<size_t>(row)];
    return lesson.lesson ? &lesson : nullptr;
}

int WarningConditionGrid::Weekday(int col) const
{
    if (col < 0 || col >= m_colCount)
        return 0;
    std::int8_t& weekday = m_weekdays[static_cast<size_t>(col)];
    if (weekday >= 0)
        return weekday;
    int value = 0;
    if (const CellBase2* header = (*m_cols)[static_cast<size_t>(col)].get()) {
        if (header->GetCellType() == CellKind::Hour)
            value = static_cast<const CellHour2*>(header)->GetDate().GetDayOfWeek();
        else if (header->GetCellType() == CellKind::HourType)
            value = static_cast<const CellHourType*>(header)->GetWeekday();
    }
    // A header without a usable weekday is stored as 0, not -1, so it is not looked up again.
    weekday = static_cast<std::int8_t>(value >= 1 && value <= 7 ? value : 0);
    return weekday;
}

const CellBase2* WarningConditionGrid::RowHeader(int row) const
{
    return m_rows && row >= 0 && row < m_rowCount ? (*m_rows)[static_cast<size_t>(row)].get() : nullptr;
}

const CellBase2* GradeOfRoom(const CellRoom2* room)
{
    // The grade list holds the grade; the plain pointer outlives the temporary reference.
    return room ? room->GetYearTypeRef().Lock().get() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Resolved parameter lists

bool WarningCellSet::Matches(const CellBase2* cell) const
{
    if (!cell)
        return false;
    if (cells.count(cell))
        return true;
    // Members are weak references; one whose cell is gone locks to null and is skipped.
    for (const CellWeakRef& member : cell->GetMemberList())
        if (CellPtr m = member.Lock(); m && cells.count(m.get()))
            return true;
    return false;
}

namespace {

bool NamesAnything(const WarningCellList& list)
{
    for (const WarningCellRef& ref : list)
        if (!ref.IsEmpty())
            return true;
    return false;
}

} // namespace

WarningCellSet ExpandWarningCellList(WarningConditionDocument* doc, const WarningCellList& list)
{
    WarningCellSet set;
    // Taken from the names, not from the resolved cells: one name that resolves to nothing gives
    // restricted with an empty set, which accepts no cell.
    set.restricted = NamesAnything(list);
    for (const CellPtr& cell : ResolveWarningCellList(doc, list)) {
        set.cells.insert(cell.get());
        // Members go in because Matches also looks at the tested cell's members. If the list names
        // a cell with members 1 and 2, a cell with members 2 and 3 matches through 2.
        for (const CellPtr& member : cell->GetMemberCells())
            set.cells.insert(member.get());
    }
    return set;
}

WarningCellSet ExactWarningCellList(WarningConditionDocument* doc, const WarningCellList& list)
{
    WarningCellSet set;
    set.restricted = NamesAnything(list);
    for (const CellPtr& cell : ResolveWarningCellList(doc, list))
        set.cells.insert(cell.get());
    return set;
}
