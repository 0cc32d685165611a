/*
 * Supplies a document and text shorthands from which tests build a school and its timetable.
 * Lookups by kind go through GetHeaderCellList, and the Add methods append to those same lists, so
 * a cell can be found as soon as it is added. Set periods before AddWeekSlots, and add subjects,
 * rooms and teachers before MakeTimetable, which resolves names while it builds the lessons.
 * ToMarks then turns the result of a check into plain pairs for comparison.
 */
#pragma once

// A small document for the warning-condition and timetable-pattern tests: real master lists, a
// periods-per-day value, three timetable matrices, and a record of the announcements.

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocumentServices.h"
#include "HeaderLists.h"
#include "MatrixKinds.h"
#include "TeacherSchedule.h"
#include "WarningConditionBase.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wtest {

// One object plays all three document roles, so the code under test sees the same lists whichever
// interface it asks. Lists and settings are public for tests to change directly.
class TestDoc : public DocumentServices, public WarningConditionDocument, public TeacherScheduleDocument {
public:
    TestDoc()
    {
        // The teacher list gets the very subject and room lists that the lookups return, so both
        // work on the same cells.
        m_teachers->SetSubjectList(m_subjects.get());
        m_teachers->SetRoomList(m_rooms.get());
        // Each slot gets its own empty matrix, so GetTeacherScheduleMatrix refers to a real object
        // before a test has set one.
        for (auto& m : m_matrices)
            m = std::make_shared<MatrixTeacherSchedule>();
        // The active services are a global setting: when two documents exist, the one built last
        // is active.
        SetActiveDocServices(this);
    }
    ~TestDoc() override
    {
        // Clears the setting only while it still points here; otherwise destroying an older
        // document would unregister a newer one.
        if (GetActiveDocServices() == this)
            SetActiveDocServices(nullptr);
    }

    // --- the documents' interfaces ---
    HeaderCellListPtr GetHeaderCellList(int kind) override
    {
        // An unlisted kind gives a null list, which the lookups below turn into a null cell, a
        // count of 0 or an index of -1.
        switch (kind) {
        case CellKind::Subject: return m_subjects;
        case CellKind::Room: return m_rooms;
        case CellKind::Teacher: return m_teachers;
        case CellKind::Hour: return m_hours;
        case CellKind::HourType: return m_hourTypes;
        case CellKind::YearType: return m_grades;
        default: return {};
        }
    }
    CellPtr FindMasterCell(int kind, const std::string& name) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        return list ? list->GetCellByName(name) : CellPtr();
    }
    CellPtr FindPeriodCell(std::int64_t, int) override { return {}; }
    int GetMasterCount(int kind) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        return list ? static_cast<int>(list->GetCount()) : 0;
    }
    int IndexOfMasterName(int kind, const std::string& name) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        return list ? list->IndexOfName(name) : -1;
    }
    // Valid indexes run from 0 to the count minus one; anything else, or an unknown kind, gives a
    // null cell.
    CellPtr GetMasterCell(int kind, int index) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
            return {};
        return list->GetCells()[static_cast<size_t>(index)];
    }
    CellVector FindReferringCells(const CellBase2*) override { return {}; }

    int GetPeriodsPerDay() override { return periods; }
    // Keeps the indexes in the order of the calls, so tests can check both how many announcements
    // came and what they carried.
    void NotifyWarningConditionChanged(int index) override { announced.push_back(index); }

    // Returns the slot itself by reference, so a caller can put another matrix in it. A negative
    // index means the current one: with current at 0, -1 gives slot 0. Other indexes must be below
    // 3, as they are not checked.
    std::shared_ptr<MatrixTeacherSchedule>& GetTeacherScheduleMatrix(int index) override
    {
        return m_matrices[static_cast<size_t>(index < 0 ? current : index)];
    }
    int GetTeacherScheduleIndex() override { return current; }

    // --- building the lists ---
    CellPtr AddSubject(const std::string& name, bool sharedWithHourTypes = false)
    {
        auto cell = std::make_shared<CellSubject2>();
        cell->SetName(name);
        cell->m_sharedWithHourTypes = sharedWithHourTypes;
        return Append(*m_subjects, cell);
    }
    CellPtr AddGrade(const std::string& name)
    {
        auto cell = std::make_shared<CellYearType>();
        cell->SetName(name);
        return Append(*m_grades, cell);
    }
    // The grade is stored by name and not looked up, so it need not have been added before.
    // Members are set only when some are given.
    CellPtr AddRoom(const std::string& name, const std::string& grade = {}, const CellVector& members = {})
    {
        auto cell = std::make_shared<CellRoom2>();
        cell->SetName(name);
        cell->GetYearTypeRef().SetName(grade);
        if (!members.empty())
            cell->SetMemberCells(members);
        return Append(*m_rooms, cell);
    }
    CellPtr AddTeacher(const std::string& name, const CellPtr& home = {}, const std::string& grade = {})
    {
        auto cell = std::make_shared<CellTeacher2>();
        cell->SetName(name);
        if (home)
            cell->SetHomeRoom(home);
        cell->GetYearTypeRef().SetName(grade);
        return Append(*m_teachers, cell);
    }
    CellPtr AddHourType(const std::string& name)
    {
        return Append(*m_hourTypes, std::make_shared<CellHourType>(name));
    }
    // The weekday-and-period slots of the given weekdays (1 = Monday), periods periods each.
    void AddWeekSlots(const std::vector<int>& weekdays)
    {
        // Day by day, then period by period. In a list that was empty, weekdays {1, 2} with six
        // periods put Tuesday's second period (p = 1) at column 6 + 1 = 7.
        for (int d : weekdays)
            for (int p = 0; p < periods; ++p)
                AddHourType(DayHourText(d, p));
    }

    CellPtr Subject(const std::string& name) { return m_subjects->GetCellByName(name); }
    CellPtr Room(const std::string& name) { return m_rooms->GetCellByName(name); }
    CellPtr Teacher(const std::string& name) { return m_teachers->GetCellByName(name); }
    CellPtr Grade(const std::string& name) { return m_grades->GetCellByName(name); }

    std::shared_ptr<HeaderSubjectCellList> m_subjects = std::make_shared<HeaderSubjectCellList>();
    std::shared_ptr<HeaderCellListT<CellRoom2>> m_rooms = std::make_shared<HeaderCellListT<CellRoom2>>();
    std::shared_ptr<HeaderTeacherCellList> m_teachers = std::make_shared<HeaderTeacherCellList>();
    std::shared_ptr<HeaderHourCellList> m_hours = std::make_shared<HeaderHourCellList>();
    std::shared_ptr<HeaderCellListT<CellHourType>> m_hourTypes = std::make_shared<HeaderCellListT<CellHourType>>();
    std::shared_ptr<HeaderCellListT<CellYearType>> m_grades = std::make_shared<HeaderCellListT<CellYearType>>();
    std::array<std::shared_ptr<MatrixTeacherSchedule>, 3> m_matrices;

    // Both the answer to GetPeriodsPerDay and the number of slots per day in AddWeekSlots.
    // Changing it later leaves the slots already added as they are.
    int periods = 6;
    int current = 0;
    std::vector<int> announced;

private:
    // Works on a copy of the cells and hands the whole list back through SetCells. It does not
    // check for a name already present.
    static CellPtr Append(HeaderCellListBase& list, const CellPtr& cell)
    {
        CellVector cells = list.GetCells();
        cells.push_back(cell);
        list.SetCells(cells, true);
        return cell;
    }
};

// A lesson from "class/subject" ("/subject" has no class, "class/" no subject; "" is no lesson),
// taught by the given teacher; a leading "!" leaves the teacher out.
inline CellPtr MakeLesson(TestDoc& doc, CellPtr teacher, std::string lessonText)
{
    // Null stands for a free slot, which differs from a lesson that merely lacks its class or
    // subject.
    if (lessonText.empty())
        return {};
    if (lessonText[0] == '!') {
        // The pointer was passed by value, so the caller's teacher stays set for the next lessons
        // in the row.
        teacher.reset();
        lessonText.erase(0, 1);
    }
    // "1A/X" splits at index 2 into room 1A and subject X. Without a slash the whole text is the
    // room and the subject stays empty, just as with "1A/".
    const size_t slash = lessonText.find('/');
    const std::string room = lessonText.substr(0, slash);
    const std::string subject = slash == std::string::npos ? std::string() : lessonText.substr(slash + 1);
    return std::make_shared<CellClass2>(teacher, room.empty() ? CellPtr() : doc.Room(room),
                                        subject.empty() ? CellPtr() : doc.Subject(subject));
}

// The weekly timetable of the document's teachers: one row of lesson texts per teacher.
inline std::shared_ptr<MatrixTeacherSchedule> MakeTimetable(TestDoc& doc, const std::vector<std::vector<std::string>>& rows)
{
    CellGrid grid;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Row r belongs to the teacher at index r, so there must not be more rows than teachers in
        // the document.
        const CellPtr teacher = doc.m_teachers->GetCells()[r];
        CellRow row;
        // Free slots are pushed as null cells too, so each lesson keeps its column.
        for (const std::string& lessonText : rows[r])
            row.push_back(MakeLesson(doc, teacher, lessonText));
        grid.push_back(row);
    }
    auto matrix = std::make_shared<MatrixTeacherSchedule>();
    matrix->Init(doc.m_hourTypes, doc.m_teachers, grid, CellPtr());
    return matrix;
}

// Parameter entries by name: the master cell when the document has it, else the bare name.
inline WarningCellList Refs(TestDoc& doc, int kind, const std::vector<std::string>& names)
{
    WarningCellList list;
    for (const std::string& name : names) {
        const CellPtr cell = doc.FindMasterCell(kind, name);
        // Keeps the kind and name of a cell that the document lacks, so a test can refer to one
        // that is missing or comes later.
        list.push_back(cell ? WarningCellRef(cell) : WarningCellRef(kind, name));
    }
    return list;
}

// A row of width lesson texts with the given ones placed by column.
inline std::vector<std::string> Row(int width, const std::vector<std::pair<int, std::string>>& lessons)
{
    // Columns not named stay empty texts, which MakeLesson reads as free: Row(6, {{0, "1A/X"}}) is
    // one lesson and five free slots. The given columns must be below width.
    std::vector<std::string> row(static_cast<size_t>(width));
    for (const auto& [col, lessonText] : lessons)
        row[static_cast<size_t>(col)] = lessonText;
    return row;
}

using Marks = std::set<std::pair<int, int>>; // (column, row)

// A set makes the comparison independent of the order in which the check found the cells.
inline Marks ToMarks(const WarningResult& result)
{
    Marks marks;
    for (const Utils::CPointCmp& p : result)
        marks.emplace(p.x, p.y);
    return marks;
}

} // namespace wtest
