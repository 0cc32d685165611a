#pragma once

#include "TavorinDoc.h"

#include "CellLesson.h"
#include "CellPeriod.h"
#include "DocEdit.h"
#include "DocOperations.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A small school put into a document the way a loaded file or a new year leaves it: master lists,
// the calendar of one school year, the dated periods, the timetables and the derived lists.
struct SchoolShape {
    int year = 2024;
    int periods = 6;
    std::vector<std::string> grades = {"1年", "2年", "3年"};
    std::vector<std::string> rooms = {"1-1", "2-1", "3-1"};        // grade by the leading digit
    std::vector<std::string> subjects = {"国語", "数学", "英語"};
    std::vector<std::string> teachers = {"佐藤", "鈴木", "高橋"};   // teaching every subject
    std::vector<std::vector<std::string>> teacherSubjects = {};     // per teacher when given, in place of every subject
    int weekPatterns = 1;   // 2 or 3: the plan letters its weeks A, B (, C); 1 leaves the plan's count
    int extraHourDays = 0;  // dated periods for days after the plan's last day
};

// Grade 1年 alone, with the classes, subjects and teachers given; each teacher teaches the subjects
// teacherSubjects gives for it, every subject where it gives no entry for that teacher.
inline SchoolShape OneGradeShape(std::vector<std::string> rooms, std::vector<std::string> subjects,
                                 std::vector<std::string> teachers,
                                 std::vector<std::vector<std::string>> teacherSubjects = {})
{
    SchoolShape shape;
    shape.grades = {"1年"};
    shape.rooms = std::move(rooms);
    shape.subjects = std::move(subjects);
    shape.teachers = std::move(teachers);
    shape.teacherSubjects = std::move(teacherSubjects);
    return shape;
}

// One grade 1年 with classes 1-1 and 1-2, subjects A and B, teachers T1 and T2 teaching both.
inline SchoolShape TwoClassShape()
{
    return OneGradeShape({"1-1", "1-2"}, {"A", "B"}, {"T1", "T2"});
}

inline CellVector Named(const std::vector<std::string>& names, const std::function<CellPtr(const std::string&)>& make)
{
    CellVector cells;
    for (const std::string& name : names)
        cells.push_back(make(name));
    return cells;
}

inline void BuildSchool(CTavorinDoc& doc, const SchoolShape& layout)
{
    doc.GetYearSchedule()->SetHourNum(static_cast<unsigned>(layout.periods));
    doc.GetYearTypeListPtr()->SetCells(Named(layout.grades, [](const std::string& n) {
        auto grade = std::make_shared<CellYearType>();
        grade->SetName(n);
        return grade;
    }), false);
    CellVector slots;
    for (int w = 1; w <= 5; ++w)
        for (int p = 0; p < layout.periods; ++p) {
            auto slot = std::make_shared<CellHourType>();
            slot->SetName(p < 9 ? DayHourText(w, p) : DayHourText(w, 0) + std::to_string(p));
            slots.push_back(slot);
        }
    doc.GetHourTypeList()->SetCells(slots, true);
    doc.GetRoomList()->SetCells(Named(layout.rooms, [&](const std::string& n) {
        auto room = std::make_shared<CellRoom2>();
        room->SetName(n);
        const size_t grade = static_cast<size_t>(n[0] - '1');
        if (grade < layout.grades.size())
            room->GetYearTypeRef().SetName(layout.grades[grade]);
        return room;
    }), false);
    doc.GetSubjectList()->SetCells(Named(layout.subjects, [](const std::string& n) {
        return std::make_shared<CellSubject2>(n, "", true, false, true, true, false, false, false, 0);
    }), false);
    size_t taught = 0;
    doc.GetTeacherList()->SetCells(Named(layout.teachers, [&](const std::string& n) {
        auto teacher = std::make_shared<CellTeacher2>();
        teacher->SetName(n);
        const size_t t = taught++;
        for (const CellPtr& subject : doc.GetSubjectList()->GetCells())
            if (t >= layout.teacherSubjects.size() ||
                std::count(layout.teacherSubjects[t].begin(), layout.teacherSubjects[t].end(), subject->GetName()))
                teacher->AddSubject(subject);
        return teacher;
    }), false);
    doc.RebuildReferenceMap();

    if (layout.weekPatterns > 1)
        doc.GetYearSchedule()->SetWeekABNum(layout.weekPatterns);
    doc.GetYearSchedule()->InitCalendar(doc.GetMatrixYearSchedule(), layout.year,
                                        static_cast<unsigned>(layout.grades.size()), nullptr);
    CellVector hours;
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList()) {
        const Date date = day.GetDate();
        for (int p = 1; p <= layout.periods; ++p)
            hours.push_back(std::make_shared<CellHour2>(date, p));
    }
    const Date last = doc.GetYearSchedule()->GetEndDate();
    for (int d = 1; d <= layout.extraHourDays; ++d)
        for (int p = 1; p <= layout.periods; ++p)
            hours.push_back(std::make_shared<CellHour2>(Date(last.GetTime() + d * 86400LL), p));
    doc.GetHourList()->SetCells(hours, true);
    doc.GetMatrixTeacherHour()->Init(doc.GetHourList(), doc.GetTeacherList(), {}, std::make_shared<CellClass2>());
    doc.GetMatrixTeacherHourPlan()->Init(doc.GetHourList(), doc.GetTeacherList(), {}, std::make_shared<CellClass2>());
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        doc.GetTeacherSchedule(i)->InitEmpty(i);
    doc.FinishLoading();
    doc.SetModifiedFlag(false);
}

// The column of period p (from 1) of the plan's day row d in the dated timetables: every day of the
// calendar, weekends too, has its periods.
inline int PeriodColumn(CTavorinDoc& doc, int dayRow, int period)
{
    return dayRow * doc.GetPeriodsPerDay() + period - 1;
}

inline CellPtr Master(CTavorinDoc& doc, int kind, const std::string& name)
{
    return doc.GetHeaderCellList(kind)->GetCellByName(name);
}

// Records commands already done on the document's model as one edit, as a window's change would be.
inline bool RecordAsEdit(CTavorinDoc& doc, const CommandListPtr& done)
{
    DocEdit edit(doc);
    edit.Record(done);
    return edit.Commit();
}

// Puts a lesson into a matrix as one undo step.
inline bool PutLesson(CTavorinDoc& doc, MatrixBase2& matrix, const CPoint& pos, const std::string& teacher,
                      const std::string& room, const std::string& subject)
{
    auto lesson = std::make_shared<CellClass2>(Master(doc, CellKind::Teacher, teacher),
                                               room.empty() ? CellPtr() : Master(doc, CellKind::Room, room),
                                               subject.empty() ? CellPtr() : Master(doc, CellKind::Subject, subject));
    auto list = std::make_shared<CommandList>();
    list->Add(matrix.SetCell(pos, lesson));
    return RecordAsEdit(doc, list);
}

// A lesson of a teacher in a dated timetable, in the first period of the plan's day row `day`.
struct DatedLesson {
    MatrixBase2* matrix;
    int day;
    const char* teacher;
    const char* room;
    const char* subject;
};

// Puts each lesson in as an undo step of its own: empty when all went in, else the first that did not.
inline std::string PutDatedLessons(CTavorinDoc& doc, const std::vector<DatedLesson>& lessons)
{
    for (const DatedLesson& l : lessons) {
        const CPoint pos(PeriodColumn(doc, l.day, 1), doc.GetTeacherList()->IndexOfName(l.teacher));
        if (!PutLesson(doc, *l.matrix, pos, l.teacher, l.room, l.subject))
            return std::string(l.teacher) + " " + l.room + " " + l.subject + " on day row " + std::to_string(l.day);
    }
    return "";
}

// Renames an item of a master list through the edit door, as its list editor does.
inline bool RenameListItem(CTavorinDoc& doc, int kind, const std::string& from, const std::string& to)
{
    const HeaderCellListPtr list = doc.GetHeaderCellList(kind);
    const int at = list->IndexOfName(from);
    CellPtr renamed = list->GetCells()[static_cast<size_t>(at)]->Clone();
    renamed->SetName(to);
    return DocOperations(doc).SetHeaderCells({at}, {renamed});
}

// Deletes an item of a master list through the edit door.
inline bool DeleteListItem(CTavorinDoc& doc, int kind, const std::string& name)
{
    return DocOperations(doc).DelHeaderCells(kind, {doc.GetHeaderCellList(kind)->IndexOfName(name)});
}

// Enters a pair correction on the weekly summary's row of the pair, as its correction dialog enters it;
// false when the summary has no row for these names.
inline bool CorrectPairOnWeeklySummary(CTavorinDoc& doc, const std::string& subject, const std::string& room,
                                       const std::string& teacher, int curr, int plan)
{
    MatrixSumSubjectRoomWeek& week = *doc.GetSummary<MatrixSumSubjectRoomWeek>();
    week.Update();
    const int row = week.FindRow(Master(doc, CellKind::Subject, subject).get(), Master(doc, CellKind::Room, room).get(),
                                 Master(doc, CellKind::Teacher, teacher).get());
    if (row < 0)
        return false;
    const std::optional<CorrectionPlace> place =
        CorrectionPlace::Of(*doc.GetSubjectRoomList()->GetCells()[static_cast<size_t>(row)]);
    return place && DocOperations(doc).SetCorrections({{*place, CorrectionValues{curr, plan}}});
}

// Enters a correction on the class-by-subject summary's place of the class and subject, as its correction
// dialog enters it.
inline bool CorrectClassOnSummary(CTavorinDoc& doc, const std::string& room, const std::string& subject, int curr,
                                  int plan)
{
    const CPoint place(doc.GetSubjectList()->IndexOfName(subject), doc.GetRoomList()->IndexOfName(room));
    MatrixSumRoomSubject2& classes = *doc.GetSummary<MatrixSumRoomSubject2>();
    const CellBase2* cell = classes.GetCell(place);
    const std::optional<CorrectionPlace> at = cell ? CorrectionPlace::Of(*cell) : std::nullopt;
    return at && DocOperations(doc).SetCorrections({{*at, CorrectionValues{curr, plan}}});
}
