#pragma once

#include "MatrixBase2.h"

// The matrices that hold cells rather than counts. The document builds them and binds them with Init.

// Teachers x dated periods, holding lessons. Every lesson keeps the teacher of its row. The document
// keeps two: the actual timetable (owning its cells) and the plan (sharing them).
class MatrixTeacherHour2 : public MatrixBase2 {
public:
    explicit MatrixTeacherHour2(bool sharedCells = false) : MatrixBase2(sharedCells) {}
    int GetMatrixType() const override { return MatrixKind::TeacherHour; }
    void OnInit() override;
    void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell) override;
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;
    // The cells of the next Init already name their row's teacher where they have content (a file read
    // repairs them so): that Init does not walk them again.
    void ExpectRowTeachersNamed() { m_rowTeachersNamed = true; }

private:
    bool m_rowTeachersNamed = false;
};

// The dates of the school year x the year-plan fields.
class MatrixYearSchedule : public MatrixBase2 {
public:
    explicit MatrixYearSchedule(bool sharedCells = false) : MatrixBase2(sharedCells) {}
    int GetMatrixType() const override { return MatrixKind::YearSchedule; }
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;
};

// Teachers x hour types: one week pattern's timetable.
class MatrixTeacherSchedule : public MatrixBase2 {
public:
    explicit MatrixTeacherSchedule(bool sharedCells = false) : MatrixBase2(sharedCells) {}
    int GetMatrixType() const override { return MatrixKind::TeacherSchedule; }
    // An emptied place holds its row teacher's empty lesson, as every place of a built or read pattern
    // does: the file keeps only names, and the place reads back so.
    void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell) override;
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;
};

// Weekdays x periods, holding references to the default hour type of each slot.
class MatrixYearHour : public MatrixBase2 {
public:
    explicit MatrixYearHour(bool sharedCells = false) : MatrixBase2(sharedCells) {}
    int GetMatrixType() const override { return MatrixKind::YearHour; }
    void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) override;
};
