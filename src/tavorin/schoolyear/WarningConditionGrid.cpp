#include "WarningConditionGrid.h"

#include "WarningConditionKinds.h"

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
}

const CellClass2* WarningConditionGrid::LessonAt(int col, int row) const
{
    if (col < 0 || row < 0 || static_cast<size_t>(row) >= m_cells.size())
        return nullptr;
    const CellRow& cells = m_cells[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= cells.size())
        return nullptr;
    const CellBase2* cell = cells[static_cast<size_t>(col)].get();
    if (!cell || cell->GetCellType() != CellKind::Lesson)
        return nullptr;
    return static_cast<const CellClass2*>(cell);
}

const CellBase2* WarningConditionGrid::ColHeader(int col) const
{
    return m_cols && col >= 0 && col < m_colCount ? (*m_cols)[static_cast<size_t>(col)].get() : nullptr;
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
    set.restricted = NamesAnything(list);
    for (const CellPtr& cell : ResolveWarningCellList(doc, list)) {
        set.cells.insert(cell.get());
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
