#pragma once

// The school the timetable-pattern tests start from, and a pattern over its lists.

#include "TeacherSchedule.h"
#include "WarningConditionTestDoc.h"

#include <memory>
#include <string>
#include <vector>

namespace wtest {

// Two periods a day; subjects Kokugo and HR (the twin of an hour type HR, which the tests add with
// their own slots); grades G1 (class 1-1) and G2 (class 2-1); teachers Tanaka (homeroom 1-1, grade
// G1) and Suzuki (grade G2).
inline void AddPatternSchool(TestDoc& doc)
{
    doc.periods = 2;
    doc.AddSubject("Kokugo");
    doc.AddSubject("HR", true);
    doc.AddGrade("G1");
    doc.AddGrade("G2");
    doc.AddRoom("1-1", "G1");
    doc.AddRoom("2-1", "G2");
    doc.AddTeacher("Tanaka", doc.Room("1-1"), "G1");
    doc.AddTeacher("Suzuki", {}, "G2");
}

inline std::unique_ptr<TeacherSchedule> MakeTeacherSchedule(TestDoc& doc)
{
    return std::make_unique<TeacherSchedule>(&doc, doc.m_teachers, doc.m_rooms, doc.m_subjects, doc.m_hours,
                                             doc.m_hourTypes, doc.m_grades);
}

// Each teacher row as "class names | subject names", each name followed by a comma.
inline std::vector<std::string> RowTexts(const TeacherSchedule& pattern)
{
    std::vector<std::string> out;
    for (const TeacherSchedule::TeacherRow& row : pattern.GetTeacherRows()) {
        std::string line;
        for (const std::string& t : row.GetClassNames())
            line += t + ",";
        line += "|";
        for (const std::string& t : row.GetSubjectNames())
            line += t + ",";
        out.push_back(line);
    }
    return out;
}

} // namespace wtest
