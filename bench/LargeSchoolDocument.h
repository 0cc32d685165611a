#pragma once

// The large school that the document benchmarks share: 30 classes (ten per grade), 60 teachers,
// 25 subjects, 6 periods a day over the full calendar of one school year, with the actual and planned
// lessons of the whole year, filled in as a loaded file leaves the document. The report benchmarks
// give it more grades and periods, the editing and summary benchmarks a size: at size n it has n times
// the classes and teachers.

#include "BenchTiming.h"
#include "TavorinDoc.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace large_school {

constexpr int kGrades = 3;
constexpr int kRooms = 30;
constexpr int kTeachers = 60;
constexpr int kSubjects = 25;
constexpr int kPeriods = 6;

using ::Millis;

template <class Cell>
std::shared_ptr<Cell> Named(const std::string& name)
{
    auto cell = std::make_shared<Cell>();
    cell->SetName(name);
    return cell;
}

struct LargeSchoolShape {
    int grades = kGrades;    // up to 7; the classes are spread evenly over them
    int periods = kPeriods;  // periods a day, up to 9
    int size = 1;            // classes and teachers are this many times kRooms and kTeachers
    // The teachers listed by grade, in the key order the master list editor keeps, rather than each
    // teacher in the grade after the last one's.
    bool teachersByGrade = false;

    int Rooms() const { return kRooms * size; }
    int Teachers() const { return kTeachers * size; }
};

// The size a bench was asked for on its command line (1, 2 or 4 as a rule); 1 without one.
inline int SizeArgument(int argc, char** argv, int index = 1)
{
    const int size = argc > index ? std::atoi(argv[index]) : 1;
    return size >= 1 && size <= 16 ? size : 1;
}

// Fills the document as a loaded file leaves it.
inline void BuildLargeSchool(CTavorinDoc& doc, const LargeSchoolShape& shape = LargeSchoolShape())
{
    const int gradeCount = shape.grades;
    const int periods = shape.periods;
    doc.GetYearSchedule()->SetHourNum(static_cast<unsigned>(periods));
    CellVector grades;
    for (int g = 1; g <= gradeCount; ++g)
        grades.push_back(Named<CellYearType>(std::to_string(g) + "年"));
    doc.GetYearTypeListPtr()->SetCells(grades, false);

    CellVector slots;
    for (int w = 1; w <= 5; ++w)
        for (int p = 0; p < periods; ++p)
            slots.push_back(std::make_shared<CellHourType>(DayHourText(w, p)));
    doc.GetHourTypeList()->SetCells(slots, true);

    CellVector rooms;
    const int roomCount = shape.Rooms();
    for (int r = 0, inGrade = 0, previous = 0; r < roomCount; ++r) {
        const int g = r * gradeCount / roomCount + 1;
        inGrade = g == previous ? inGrade + 1 : 1;
        previous = g;
        auto room = Named<CellRoom2>(std::to_string(g) + "-" + std::to_string(inGrade));
        room->GetYearTypeRef().SetName(std::to_string(g) + "年");
        rooms.push_back(room);
    }
    doc.GetRoomList()->SetCells(rooms, false);

    CellVector subjects;
    for (int s = 0; s < kSubjects; ++s)
        subjects.push_back(std::make_shared<CellSubject2>("教科" + std::to_string(s), "", s < 9, false, true, true, false,
                                                          false, s % 3 == 0, 0));
    doc.GetSubjectList()->SetCells(subjects, false);

    CellVector teachers;
    const int teacherCount = shape.Teachers();
    for (int t = 0; t < teacherCount; ++t) {
        auto teacher = Named<CellTeacher2>("先生" + std::to_string(t));
        const int grade = shape.teachersByGrade ? t * gradeCount / teacherCount : t % gradeCount;
        teacher->GetYearTypeRef().SetName(std::to_string(grade + 1) + "年");
        teacher->AddSubject(subjects[static_cast<size_t>(t % kSubjects)]);
        teacher->AddSubject(subjects[static_cast<size_t>((t * 7 + 3) % kSubjects)]);
        if (t < static_cast<int>(rooms.size()))
            teacher->SetHomeRoom(rooms[static_cast<size_t>(t)]);
        teachers.push_back(teacher);
    }
    doc.GetTeacherList()->SetCells(teachers, false);
    doc.RebuildReferenceMap();

    doc.GetYearSchedule()->InitCalendar(doc.GetMatrixYearSchedule(), 2024, static_cast<unsigned>(gradeCount), nullptr);
    CellVector hours;
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList())
        for (int p = 1; p <= periods; ++p) {
            auto hour = std::make_shared<CellHour2>(day.GetDate(), p);
            hour->SetShortName(""); // as reading a file leaves a period
            hours.push_back(std::move(hour));
        }
    doc.GetHourList()->SetCells(hours, true);

    // Each teacher teaches four of the six periods of a weekday, the same every week.
    auto lessonAt = [&](int t, int weekday, int period) -> CellPtr {
        if (weekday > 5 || (t + weekday + period) % 3 == 0)
            return std::make_shared<CellClass2>();
        const CellPtr& room = rooms[static_cast<size_t>((t * 5 + weekday * 3 + period) % rooms.size())];
        const CellVector taught = static_cast<const CellTeacher2&>(*teachers[static_cast<size_t>(t)]).GetSubjects();
        const CellPtr subject = taught[static_cast<size_t>(period) % taught.size()];
        return std::make_shared<CellClass2>(teachers[static_cast<size_t>(t)], room, subject);
    };
    CellGrid actual(teachers.size());
    CellGrid plan(teachers.size());
    const auto& days = doc.GetYearSchedule()->GetDayList();
    for (int t = 0; t < teacherCount; ++t)
        for (const YearSchedule::DayInfo& day : days)
            for (int p = 0; p < periods; ++p) {
                const int weekday = day.GetDate().GetDayOfWeek();
                actual[static_cast<size_t>(t)].push_back(lessonAt(t, weekday, p));
                plan[static_cast<size_t>(t)].push_back(lessonAt(t, weekday, p)->Clone());
            }
    doc.GetMatrixTeacherHour()->Init(doc.GetHourList(), doc.GetTeacherList(), actual, std::make_shared<CellClass2>());
    doc.GetMatrixTeacherHourPlan()->Init(doc.GetHourList(), doc.GetTeacherList(), plan, std::make_shared<CellClass2>());
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        doc.GetTeacherSchedule(i)->InitEmpty(i);
    doc.SetTerms(3, MakeDefaultTermList(2024, 3));
    doc.FinishLoading();
}

} // namespace large_school
