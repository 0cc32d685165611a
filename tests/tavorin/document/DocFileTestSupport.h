#pragma once

#include "Archive.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocFileFormat.h"
#include "TavorinDoc.h"
#include "WarningConditionBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace docfile {

using Bytes = std::vector<std::uint8_t>;

inline Bytes SaveDocument(CTavorinDoc& doc)
{
    CArchive ar(CArchive::store);
    DocSerialize(doc).Serialize(ar);
    return ar.GetData();
}

// Reads bytes into the document; answers the load warnings.
inline std::vector<std::string> LoadDocument(CTavorinDoc& doc, const Bytes& bytes, PasswordPrompt prompt = {})
{
    CArchive ar(CArchive::load, bytes);
    DocSerialize serializer(doc, DocPassword(), std::move(prompt));
    serializer.Serialize(ar);
    return serializer.GetLoadWarnings();
}

struct SchoolSize {
    int year = 2024;
    int periods = 6;
    int grades = 3;
    int roomsPerGrade = 4;
    int subjects = 12;
    int teachers = 40;
    // Every how many places of the actual timetable holds a lesson.
    int lessonStride = 3;
    // Without the calendar there are no days, no dated periods and no dated timetables: a file of a few
    // kilobytes that still holds every kind of block.
    bool calendar = true;
};

// The lessons a matrix holds: its lesson cells that are not empty.
inline int CountLessons(MatrixBase2& matrix)
{
    int count = 0;
    for (const CellRow& row : matrix.GetCells())
        for (const CellPtr& cell : row)
            if (cell && cell->GetCellType() == CellKind::Lesson && !cell->IsEmpty())
                ++count;
    return count;
}

inline std::string GradeName(int g)
{
    return std::to_string(g + 1) + "年";
}

// A school as the new-year flow and the editors leave it, filled with everything the file holds:
// combined classes, lessons with comments, colours and emphasis in both dated timetables and in the
// three week patterns, both holding places (a period carrying lessons among them), terms, warning
// conditions, pair corrections, the custom count subjects and a tag of a newer writer.
inline void BuildSchool(CTavorinDoc& doc, const SchoolSize& size)
{
    doc.ResetContents();
    YearSchedule& plan = *doc.GetYearSchedule();
    plan.SetHourNum(static_cast<unsigned>(size.periods));

    CellVector grades;
    for (int g = 0; g < size.grades; ++g) {
        auto grade = std::make_shared<CellYearType>();
        grade->SetName(GradeName(g));
        grades.push_back(grade);
    }
    doc.GetYearTypeListPtr()->SetCells(grades, false);

    CellVector slots;
    for (int w = 1; w <= 5; ++w)
        for (int p = 0; p < size.periods; ++p)
            slots.push_back(std::make_shared<CellHourType>(DayHourText(w, p)));
    slots.push_back(std::make_shared<CellHourType>("行事"));
    doc.GetHourTypeList()->SetCells(slots, true);

    CellVector rooms;
    for (int g = 0; g < size.grades; ++g) {
        CellVector members;
        for (int r = 0; r < size.roomsPerGrade; ++r) {
            auto room = std::make_shared<CellRoom2>();
            room->SetName(std::to_string(g + 1) + "-" + std::to_string(r + 1));
            room->GetYearTypeRef().SetName(GradeName(g));
            rooms.push_back(room);
            if (r < 2)
                members.push_back(room);
        }
        auto combined = std::make_shared<CellRoom2>();
        combined->SetName(std::to_string(g + 1) + "-合同");
        combined->GetYearTypeRef().SetName(GradeName(g));
        combined->SetMemberCells(members);
        rooms.push_back(combined);
    }
    doc.GetRoomList()->SetCells(rooms, false);

    CellVector subjects;
    for (int s = 0; s < size.subjects; ++s) {
        auto subject = std::make_shared<CellSubject2>("教科" + std::to_string(s + 1), "", s % 4 != 3, false, true,
                                                      true, false, false, false, 0x000080u * static_cast<unsigned>(s));
        if (s == 1)
            subject->m_currOffset = 2;
        subjects.push_back(subject);
    }
    doc.GetSubjectList()->SetCells(subjects, false);
    // The named hour type gets its twin subject, as the hour-type editor gives it.
    doc.RebuildSharedSubjects();

    CellVector teachers;
    for (int t = 0; t < size.teachers; ++t) {
        auto teacher = std::make_shared<CellTeacher2>();
        teacher->SetName("先生" + std::to_string(t + 1));
        teacher->AddSubject(subjects[static_cast<size_t>(t % size.subjects)]);
        teacher->AddSubject(subjects[static_cast<size_t>((t + 5) % size.subjects)]);
        teachers.push_back(teacher);
    }
    doc.GetTeacherList()->SetCells(teachers, false);
    doc.RebuildReferenceMap();

    if (size.calendar)
        plan.InitCalendar(doc.GetMatrixYearSchedule(), size.year, static_cast<unsigned>(size.grades), nullptr);
    CellVector hours;
    for (const YearSchedule::DayInfo& day : plan.GetDayList())
        for (int p = 1; p <= size.periods; ++p)
            hours.push_back(std::make_shared<CellHour2>(day.GetDate(), p));
    doc.GetHourList()->SetCells(hours, true);

    const CellVector& roomCells = doc.GetRoomList()->GetCells();
    const CellVector& subjectCells = doc.GetSubjectList()->GetCells();
    const CellVector& teacherCells = doc.GetTeacherList()->GetCells();
    auto lessonAt = [&](size_t t, size_t x, size_t salt) {
        auto lesson = std::make_shared<CellClass2>(teacherCells[t % teacherCells.size()], roomCells[(t + x + salt) % roomCells.size()],
                                                   subjectCells[(t * 7 + x + salt) % subjectCells.size()]);
        if ((x + salt) % 11 == 0)
            lesson->SetFreeComment("補習" + std::to_string(x % 5));
        if ((x + salt) % 13 == 0)
            lesson->SetTextColor(0x0000FF);
        if ((x + salt) % 17 == 0)
            lesson->SetEmphasis(true);
        return lesson;
    };
    for (int k = 0; k < 2; ++k) {
        CellGrid grid(teacherCells.size(), CellRow(hours.size()));
        for (size_t t = 0; t < grid.size(); ++t)
            for (size_t x = 0; x < hours.size(); ++x)
                if ((t + x + static_cast<size_t>(k)) % static_cast<size_t>(size.lessonStride) == 0)
                    grid[t][x] = lessonAt(t, x, static_cast<size_t>(k));
        const auto& matrix = k == 0 ? doc.GetMatrixTeacherHour() : doc.GetMatrixTeacherHourPlan();
        matrix->Init(doc.GetHourList(), doc.GetTeacherList(), grid, std::make_shared<CellClass2>());
    }
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i) {
        doc.GetTeacherSchedule(i)->InitEmpty(i);
        const auto& matrix = doc.GetTeacherScheduleMatrix(i);
        for (unsigned t = 0; t < matrix->GetRowCount(); t += 2)
            for (unsigned x = static_cast<unsigned>(i); x < matrix->GetColCount(); x += 3)
                matrix->SetCell(CPoint(static_cast<int>(x), static_cast<int>(t)), lessonAt(t, x, static_cast<size_t>(i)));
    }

    doc.GetWorkArea(0)->Insert(-1, lessonAt(1, 4, 0));
    auto carried = std::make_shared<CellHour2>(Date(size.year, 4, 8), 2);
    carried->SetCellList({lessonAt(2, 3, 0), CellPtr(), lessonAt(3, 3, 0)});
    doc.GetWorkArea(0)->Insert(-1, carried);
    doc.GetWorkArea(1)->Insert(-1, lessonAt(5, 7, 1));

    doc.FinishLoading();
    doc.SetTerms(3, MakeDefaultTermList(size.year, 3));
    for (int kind = 1; kind <= 4; ++kind) {
        WarningConditionPtr condition = CreateWarningCondition(&doc, kind);
        condition->SetName("条件" + std::to_string(kind));
        condition->SetDays({1, 3});
        doc.GetWarningConditions().AddCondition(condition, doc.GetWarningConditions().GetCount());
    }
    doc.SetCustumDispCountSubjectList({subjectCells[2], subjectCells[0]});
    doc.BuildSubjectRoomList();
    for (const CellPtr& cell : doc.GetSubjectRoomList()->GetCells())
        if (const auto* pair = dynamic_cast<const CellSubjectRoom*>(cell.get()); pair && pair->GetRoom()) {
            doc.PutCorrection(CorrectionPlace::OfPair(pair->GetRefCell(0), pair->GetRefCell(1), pair->GetRefCell(2)),
                              CorrectionValues{3, -1});
            break;
        }
    doc.GetUnclaimedTags().push_back("FutureSection");
    doc.GetCommandManager().Clear();
    doc.SetModifiedFlag(false);
}

// The small school long editing sessions edit: two grades of two classes and a combined class each,
// five subjects (the twin of the hour type "行事" among them), six teachers, four periods a day.
inline void BuildSmallSchool(CTavorinDoc& doc)
{
    SchoolSize size;
    size.periods = 4;
    size.grades = 2;
    size.roomsPerGrade = 2;
    size.subjects = 5;
    size.teachers = 6;
    BuildSchool(doc, size);
}

} // namespace docfile
