#pragma once

// The large school of the main view's benches with everything its grids mark: subject limits that its
// lessons break here and there, week pattern A's timetable filled from the first plan week, a few actual
// lessons that differ from the plan, and ten warning conditions of the four kinds in every draw type;
// and the display options of every mark.

#include "LargeSchoolDocument.h"

#include "DocEdit.h"
#include "DocOperations.h"
#include "SettingInfo.h"
#include "WarningConditionKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marked_school {

inline CellPtr At(const HeaderCellListBase* list, size_t index)
{
    return list->GetCells().at(index);
}

inline WarningCellList Subjects(CTavorinDoc& doc, const std::vector<size_t>& indexes)
{
    CellVector cells;
    for (size_t i : indexes)
        cells.push_back(At(doc.GetSubjectList().get(), i));
    return MakeWarningCellList(cells);
}

// Ten conditions of the four kinds, in every draw type, that mark lessons all over the year.
inline void AddWarningConditions(CTavorinDoc& doc)
{
    const HeaderCellListBase* grades = doc.GetYearTypeList();
    const HeaderCellListBase* teachers = doc.GetTeacherList().get();
    const int drawTypes[] = {WARNING_DRAW_BOLD, WARNING_DRAW_BACKGROUND, WARNING_DRAW_FRAME, WARNING_DRAW_CORNER,
                             WARNING_DRAW_UNDERLINE};
    int added = 0;
    const auto add = [&](const WarningConditionPtr& condition, const std::string& name) {
        condition->SetName(name);
        condition->SetDrawType(drawTypes[added % 5]);
        condition->SetColor(RgbColor(40 + 20 * added, 200 - 15 * added, 120));
        DocOperations(doc).AddWarninigCondition(condition, added++);
    };
    auto adjoin = std::make_shared<WarningConditionAdjoin>(&doc);
    adjoin->m_filter1.m_subjects = Subjects(doc, {0, 1, 2});
    adjoin->m_filter2.m_subjects = Subjects(doc, {3, 4, 5, 6});
    add(adjoin, "続けて");
    auto adjoinGrade = std::make_shared<WarningConditionAdjoin>(&doc);
    adjoinGrade->m_direction = 2;
    adjoinGrade->m_filter1.m_subjects = Subjects(doc, {7, 8});
    adjoinGrade->m_filter1.m_targetKind = 1;
    adjoinGrade->m_filter1.m_targets = MakeWarningCellList({At(grades, 0)});
    adjoinGrade->m_filter2.m_subjects = Subjects(doc, {9, 10, 11});
    add(adjoinGrade, "一年の続き");
    auto teacherRun = std::make_shared<WarningConditionMaxNum>(&doc);
    teacherRun->m_countMode = WarningConditionMaxNum::MODE_DAY_RUN;
    teacherRun->m_threshold = 2;
    teacherRun->m_anySubject = true;
    add(teacherRun, "連続授業");
    auto classDay = std::make_shared<WarningConditionMaxNum>(&doc);
    classDay->m_selector = WarningConditionMaxNum::SEL_CLASS;
    classDay->m_subjects = Subjects(doc, {0, 1});
    classDay->m_countMode = WarningConditionMaxNum::MODE_DAY_SUM;
    classDay->m_threshold = 1;
    add(classDay, "一日の時数");
    auto gradeWeek = std::make_shared<WarningConditionMaxNum>(&doc);
    gradeWeek->m_selector = WarningConditionMaxNum::SEL_GRADE;
    gradeWeek->m_targets = MakeWarningCellList({At(grades, 1)});
    gradeWeek->m_anySubject = true;
    gradeWeek->m_countMode = WarningConditionMaxNum::MODE_WEEK_SUM;
    gradeWeek->m_threshold = 30;
    add(gradeWeek, "二年の週時数");
    auto sameGrade = std::make_shared<WarningConditionSameHour>(&doc);
    sameGrade->m_subjects = Subjects(doc, {5, 12});
    sameGrade->m_selector = WarningConditionSameHour::SEL_GRADE;
    sameGrade->m_limit = 1;
    add(sameGrade, "同時間の学年");
    auto sameAny = std::make_shared<WarningConditionSameHour>(&doc);
    sameAny->m_subjects = Subjects(doc, {6, 7, 13});
    sameAny->m_ignoreClass = true;
    sameAny->m_limit = 2;
    add(sameAny, "同時間の全体");
    auto monday = std::make_shared<WarningConditionPinpoint>(&doc);
    monday->m_subjects = Subjects(doc, {14, 15});
    monday->SetDays({1});
    add(monday, "月曜の教科");
    auto firstPeriod = std::make_shared<WarningConditionPinpoint>(&doc);
    firstPeriod->m_teachers = MakeWarningCellList({At(teachers, 0), At(teachers, 1), At(teachers, 2), At(teachers, 3)});
    firstPeriod->SetPeriods({0});
    add(firstPeriod, "一時間目の先生");
    auto lastPeriod = std::make_shared<WarningConditionPinpoint>(&doc);
    lastPeriod->m_selector = WarningConditionPinpoint::SEL_GRADE;
    lastPeriod->m_targets = MakeWarningCellList({At(grades, 2)});
    lastPeriod->m_subjects = Subjects(doc, {16, 17, 18});
    lastPeriod->SetPeriods({5});
    add(lastPeriod, "三年の六時間目");
}

// Limits that the school's lessons break here and there, so the maxima and same-day marks have work.
inline void SetSubjectLimits(CTavorinDoc& doc)
{
    const CellVector& subjects = doc.GetSubjectList()->GetCells();
    for (size_t i = 0; i < subjects.size(); ++i) {
        auto* subject = static_cast<CellSubject2*>(subjects[i].get());
        subject->m_sameDayCheck = i % 2 == 0;
        subject->m_maxOverall = static_cast<std::uint8_t>(i % 3 == 0 ? 2 : 0);
        subject->m_maxPerGrade = static_cast<std::uint8_t>(i % 4 == 1 ? 1 : 0);
    }
}

// Week pattern A's timetable: the lessons of the plan's first Monday to Friday, as one edit.
inline void FillWeekPattern(CTavorinDoc& doc)
{
    const int periods = doc.GetPeriodsPerDay();
    const auto& days = doc.GetYearSchedule()->GetDayList();
    size_t monday = 0;
    while (monday < days.size() && days[monday].GetDate().GetDayOfWeek() != 1)
        ++monday;
    MatrixBase2& dated = *doc.GetMatrixTeacherHour();
    MatrixBase2& week = *doc.GetTeacherScheduleMatrix(0);
    DocEdit edit(doc);
    for (int t = 0; t < large_school::kTeachers; ++t)
        for (int d = 0; d < 5; ++d)
            for (int p = 0; p < periods; ++p) {
                const CellBase2* lesson = dated.GetCell(CPoint((static_cast<int>(monday) + d) * periods + p, t));
                if (lesson && !lesson->GetName().empty())
                    edit.Record(week.SetCell(CPoint(d * periods + p, t), lesson->Clone()));
            }
    edit.Commit();
}

// A few lessons of the actual schedule that differ from the plan, early in the year.
inline void ChangeSomeLessons(CTavorinDoc& doc)
{
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    DocEdit edit(doc);
    for (int t = 0; t < large_school::kTeachers; t += 3)
        for (int x = t % 7; x < 40; x += 7) {
            const CellBase2* lesson = actual.GetCell(CPoint(x, t));
            if (lesson && !lesson->GetName().empty())
                edit.Record(actual.SetCell(CPoint(x, t), std::make_shared<CellClass2>()));
        }
    edit.Commit();
}

inline const unsigned kMarkOptions[] = {
    SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM, SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS,
    SettingInfo::BOOL_DISP_DIFF_WEEKAB_CLASS,     SettingInfo::BOOL_DISP_DIFF_PLAN_CLASS,
    SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY,   SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER,
    SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR,
};

inline void SetMarks(CTavorinDoc& doc, bool on)
{
    for (unsigned option : kMarkOptions)
        SettingInfo::Instance().SetBool(option, on);
    doc.GetWarningConditions().SetEnable(on);
}

// The whole school, built as a loaded file leaves it, with every mark's data; the options are left alone.
inline void BuildMarkedSchool(CTavorinDoc& doc, const large_school::LargeSchoolShape& shape = {})
{
    large_school::BuildLargeSchool(doc, shape);
    SetSubjectLimits(doc);
    FillWeekPattern(doc);
    ChangeSomeLessons(doc);
    AddWarningConditions(doc);
    doc.SetModifiedFlag(false);
}

} // namespace marked_school
