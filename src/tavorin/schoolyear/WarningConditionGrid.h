#pragma once

#include "CellLesson.h"
#include "CellMaster.h"
#include "MatrixBase2.h"

#include <cstdint>
#include <vector>

// One lesson as the checks read it: the cell and its three references, looked up once.
struct WarningLesson {
    const CellClass2* lesson = nullptr;
    const CellTeacher2* teacher = nullptr;
    const CellRoom2* room = nullptr;
    const CellSubject2* subject = nullptr;
};

// The timetable as the warning checks read it. Every column is read on first use and kept, with the
// weekday of its header, so that the conditions checked in one pass look up each lesson's references
// once. Valid while the matrix and its lists are left unchanged.
class WarningConditionGrid {
public:
    explicit WarningConditionGrid(MatrixBase2& matrix);

    int GetColCount() const { return m_colCount; }
    int GetRowCount() const { return m_rowCount; }
    // The lesson at the place, or null when there is none or the place holds another kind of cell.
    const WarningLesson* LessonAt(int col, int row) const;
    // 1 (Monday) to 7 from the column's header: a dated period by its date, an hour type by its own;
    // 0 for a column without one (any other header, a date that cannot be converted).
    int Weekday(int col) const;
    const CellBase2* RowHeader(int row) const;

private:
    const std::vector<WarningLesson>& Column(int col) const;

    const CellGrid& m_cells;
    const CellVector* m_cols = nullptr;
    const CellVector* m_rows = nullptr;
    int m_colCount = 0;
    int m_rowCount = 0;
    mutable std::vector<std::vector<WarningLesson>> m_columns;
    mutable std::vector<bool> m_columnRead;
    mutable std::vector<std::int8_t> m_weekdays; // -1: not looked up yet
};

// The grade of a class (its grade reference), or null.
const CellBase2* GradeOfRoom(const CellRoom2* room);
