#pragma once

#include "CellBase2.h"
#include "HeaderCellListBase.h"
#include "MatrixBase2.h"
#include "MatrixKinds.h"
#include "SerializeArchive.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/noncopyable.hpp>

class CellClass2;

// What a timetable pattern asks of its document.
class TeacherScheduleDocument {
public:
    virtual ~TeacherScheduleDocument() = default;
    // The document's own pointer to the timetable matrix of week pattern 0..2 (A..C); -1: the current one.
    virtual std::shared_ptr<MatrixTeacherSchedule>& GetTeacherScheduleMatrix(int index) = 0;
    // The current week pattern; the document sets it while it reads each pattern.
    virtual int GetTeacherScheduleIndex() = 0;
    // The periods per day of the year schedule.
    virtual int GetPeriodsPerDay() = 0;
};

// The weekly timetable of all teachers for one week pattern: rows are the teachers of the teacher list,
// columns the hour types of the hour-type list. The grid is the document's matrix of the pattern; the
// pattern fills it from a text table (two rows per teacher: classes, then subjects), which is how a
// pattern is created empty, read from the document file and imported, turns it back into such rows,
// and follows changes of the teacher and hour-type lists.
//
// Rows of a table go to their teacher by name, never by position: teachers without a row get the
// matrix's default lessons.
class TeacherSchedule : private boost::noncopyable,
                        public SerializeBase,
                        public MatrixBase2EventReceiver,
                        public HeaderCellListBaseEventReceiver {
public:
    using TextRow = std::vector<std::string>;
    using TextTable = std::vector<TextRow>;

    // One teacher's timetable as texts: entry 0 of the class names is the teacher's name, of the subject
    // names the homeroom class's name; entry k + 1 holds hour type k.
    class TeacherRow {
    public:
        explicit TeacherRow(const TeacherSchedule* owner = nullptr) : m_owner(owner) {}

        // Takes the two rows of a teacher's pair, placing column c under hour type columnMap[c].
        bool Parse(const CellPtr& teacher, const TextRow& classRow, const TextRow& subjectRow,
                   const std::vector<int>& columnMap);
        // Builds the lessons from the names, once.
        void MakeClassCells();
        bool FromMatrixRow(const CellPtr& teacher, const CellRow& cells);

        const CellWeakRef& GetTeacher() const { return m_teacher; }
        const TextRow& GetClassNames() const { return m_classNames; }
        const TextRow& GetSubjectNames() const { return m_subjectNames; }
        const CellVector& GetLessons() const { return m_lessons; }

    private:
        CellWeakRef m_teacher;
        const TeacherSchedule* m_owner; // resolves the names
        TextRow m_classNames;
        TextRow m_subjectNames;
        CellVector m_lessons;
    };

    // The lists belong to the document and outlive the pattern.
    TeacherSchedule(TeacherScheduleDocument* doc, HeaderCellListPtr teachers, HeaderCellListPtr rooms,
                    HeaderCellListPtr subjects, HeaderCellListPtr hours, HeaderCellListPtr hourTypes,
                    HeaderCellListPtr grades);
    // Every registration ends with the receiver bases.
    ~TeacherSchedule() override = default;

    // The record of the pattern in the document file (TeacherScheduleRecord.cpp).
    void Serialize(SerializeArchive& ar) override;

    // An empty timetable for the week pattern (-1: the current one), bound to its matrix.
    bool InitEmpty(int pattern);
    // Builds the timetable from a table whose row 1 names the hour type of each column, and binds it
    // to the given matrix. The pattern index is not needed.
    bool LoadTextGrid(std::shared_ptr<MatrixTeacherSchedule>& matrix, const TextTable& table, int pattern);

    std::vector<TeacherRow> GetTeacherRows() const;
    // The lesson of that teacher at that hour type; empty when either is unknown.
    CellPtr GetCell(const CellBase2* teacher, const std::string& hourTypeName) const;
    // From firstRow on, the first row teaching a class of that name at that hour type, with a clone of
    // its lesson: (-1, none) for no class or an unknown hour type, (row count, none) when nobody does.
    std::pair<int, CellPtr> FindTeacherCell(const CellBase2* room, const std::string& hourTypeName, int firstRow) const;
    // One entry per teacher: the lesson at that hour type when it belongs to grade g (g = grade count:
    // to no grade), else empty.
    CellVector GetHourTypeCells(int grade, const CellBase2* hourType) const;
    // One entry per hour type: clones of the teacher's lessons.
    CellVector GetTeacherCells(int teacherIndex) const;

    const std::shared_ptr<MatrixTeacherSchedule>& GetMatrix() const { return m_matrix; }
    const HeaderCellListPtr& GetTeacherList() const { return m_teachers; }
    const HeaderCellListPtr& GetRoomList() const { return m_rooms; }
    const HeaderCellListPtr& GetSubjectList() const { return m_subjects; }
    const HeaderCellListPtr& GetHourTypeList() const { return m_hourTypes; }
    const HeaderCellListPtr& GetGradeList() const { return m_grades; }
    unsigned GetHourTypeCount() const { return m_hourTypes ? m_hourTypes->GetCount() : 0; }

    // Following the teacher list (a new homeroom class, a new teacher) and the hour-type list (a new
    // named hour type).
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;

private:
    // Parses the teachers' pairs; false leaves the pattern as it was.
    bool BuildGrid(const TextTable& table, CellGrid& grid) const;
    void Bind(std::shared_ptr<MatrixTeacherSchedule>& matrix, const CellGrid& grid);
    std::vector<int> ColumnMap(const TextRow& header) const;
    CellPtr LessonAt(int col, int row) const;

    TeacherScheduleDocument* m_doc; // not owned
    HeaderCellListPtr m_teachers;
    HeaderCellListPtr m_rooms;
    HeaderCellListPtr m_subjects;
    HeaderCellListPtr m_hours; // held for the document
    HeaderCellListPtr m_hourTypes;
    HeaderCellListPtr m_grades;
    std::shared_ptr<MatrixTeacherSchedule> m_matrix;
};
