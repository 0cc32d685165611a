#pragma once

#include "CellLesson.h"
#include "CellMaster.h"
#include "MatrixBase2.h"

// The timetable as the warning checks read it: lessons by (column, row), the header cells, and the
// sizes of the header lists. Reading through here keeps each check to plain index walks.
class WarningConditionGrid {
public:
    explicit WarningConditionGrid(MatrixBase2& matrix);

    int GetColCount() const { return m_colCount; }
    int GetRowCount() const { return m_rowCount; }
    // The lesson at the place, or null when there is none or the place holds another kind of cell.
    const CellClass2* LessonAt(int col, int row) const;
    const CellBase2* ColHeader(int col) const;
    const CellBase2* RowHeader(int row) const;

private:
    const CellGrid& m_cells;
    const CellVector* m_cols = nullptr;
    const CellVector* m_rows = nullptr;
    int m_colCount = 0;
    int m_rowCount = 0;
};

// The grade of a class (its grade reference), or null.
const CellBase2* GradeOfRoom(const CellRoom2* room);
