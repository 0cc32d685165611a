// bench-deps: tavorin_schoolyear
//
// Warning checks over the timetables of a large school: 30 classes in 3 grades, 60 teachers, 15
// subjects, 6 days of 6 periods. Ten conditions of all four kinds run over the weekly timetable (every
// column, as when the whole grid is painted) and over 40 weeks of dated timetables.

#include "../tests/tavorin/schoolyear/WarningConditionTestDoc.h"
#include "WarningConditionKinds.h"
#include "WarningConditionManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sizes depend on each other. WeekGrid keeps the lessons of a column apart only while the
// classes (3 * 10 = 30) do not outnumber the teachers, and the frequencies noted at the conditions
// need kTeachers to be a multiple of kSubjects. AddConditions picks grades up to index 2, subjects
// up to 10 and teachers up to 4.
constexpr int kPeriods = 6;
constexpr int kDays = 6;
constexpr int kWeeks = 40;
constexpr int kGrades = 3;
constexpr int kClassesPerGrade = 10;
constexpr int kTeachers = 60;
constexpr int kSubjects = 15;

using wtest::TestDoc;

void FillSchool(TestDoc& doc)
{
    doc.periods = kPeriods;
    for (int g = 0; g < kGrades; ++g)
        doc.AddGrade(std::to_string(g + 1) + "年");
    for (int s = 0; s < kSubjects; ++s)
        doc.AddSubject("科目" + std::to_string(s));
    // The grade text passed with each class is built by the same expression as in AddGrade above;
    // change both together.
    for (int g = 0; g < kGrades; ++g)
        for (int k = 0; k < kClassesPerGrade; ++k)
            doc.AddRoom(std::to_string(g + 1) + "-" + std::to_string(k + 1), std::to_string(g + 1) + "年");
    for (int t = 0; t < kTeachers; ++t)
        doc.AddTeacher("教員" + std::to_string(t));
    // One entry for each of the kDays days, written out by hand: a week of another length needs
    // this list changed too, because the grids are kDays * kPeriods columns wide.
    doc.AddWeekSlots({1, 2, 3, 4, 5, 6});
}

// Column c of the week: class k is taught by teacher (k + 7c) mod 60, whose subject is fixed, so no
// teacher has two classes at once and half the teachers teach in every period.
CellGrid WeekGrid(TestDoc& doc, int columnsPerWeek, int weeks)
{
    const CellVector& teachers = doc.m_teachers->GetCells();
    const CellVector& rooms = doc.m_rooms->GetCells();
    const CellVector& subjects = doc.m_subjects->GetCells();
    // One row per teacher, one column per period, the weeks side by side.
    CellGrid grid(kTeachers, CellRow(static_cast<size_t>(columnsPerWeek * weeks)));
    for (int w = 0; w < weeks; ++w)
        for (int c = 0; c < columnsPerWeek; ++c)
            for (int k = 0; k < static_cast<int>(rooms.size()); ++k) {
                // The week number shifts the pattern by one teacher, so the weeks differ. Class 20
                // in column 10 of week 1 gets (20 + 70 + 1) % 60 = teacher 31 with subject 31 % 15
                // = 1, stored in column 36 + 10 = 46. Within a column k covers 30 consecutive
                // values, so no lesson overwrites another.
                const int t = (k + 7 * c + w) % kTeachers;
                grid[static_cast<size_t>(t)][static_cast<size_t>(w * columnsPerWeek + c)] =
                    std::make_shared<CellClass2>(teachers[static_cast<size_t>(t)], rooms[static_cast<size_t>(k)],
                                                 subjects[static_cast<size_t>(t % kSubjects)]);
            }
    // The 30 teachers without a lesson in a column get an empty cell object of their own, so the
    // finished grid holds no null pointer.
    for (CellRow& row : grid)
        for (CellPtr& cell : row)
            if (!cell)
                cell = std::make_shared<CellClass2>();
    return grid;
}

WarningCellList Cells(TestDoc& doc, int kind, const std::vector<int>& indexes)
{
    WarningCellList list;
    for (int i : indexes)
        list.emplace_back(doc.GetMasterCell(kind, i));
    return list;
}

void AddConditions(TestDoc& doc, WarningConditionManager& manager)
{
    // The current count is passed as the position, which places each condition after those already
    // added.
    auto add = [&](const WarningConditionPtr& c, const std::string& name) {
        c->SetName(name);
        manager.AddCondition(c, manager.GetCount());
    };
    auto adjoin1 = std::make_shared<WarningConditionAdjoin>(&doc);
    adjoin1->m_filter1.m_subjects = Cells(doc, CellKind::Subject, {0});
    // Each class's next lesson is of the subject seven further on: these pairs occur.
    adjoin1->m_filter2.m_subjects = Cells(doc, CellKind::Subject, {7});
    add(adjoin1, "adjoin 0-7");
    auto adjoin2 = std::make_shared<WarningConditionAdjoin>(&doc);
    adjoin2->m_direction = 2;
    // Again seven apart, 2 to 9 and 3 to 10, so a class that has one of these subjects has its
    // partner in the next column.
    adjoin2->m_filter1.m_subjects = Cells(doc, CellKind::Subject, {2, 3});
    adjoin2->m_filter1.m_targetKind = 1;
    adjoin2->m_filter1.m_targets = Cells(doc, CellKind::YearType, {0});
    adjoin2->m_filter2.m_subjects = Cells(doc, CellKind::Subject, {9, 10});
    add(adjoin2, "adjoin 2,3-9,10 grade 1");
    auto maxTeacher = std::make_shared<WarningConditionMaxNum>(&doc);
    maxTeacher->m_countMode = WarningConditionMaxNum::MODE_DAY_RUN;
    // Teaching runs in this grid are 4 or 5 columns long. In week 0 teacher 27 teaches classes 27,
    // 20, 13 and 6 in columns 0 to 3, while teacher 29 goes on to class 1 in column 4. The
    // threshold therefore lies right at the edge of the data.
    maxTeacher->m_threshold = 4;
    maxTeacher->m_anySubject = true;
    add(maxTeacher, "teacher day run");
    auto maxClass = std::make_shared<WarningConditionMaxNum>(&doc);
    maxClass->m_selector = WarningConditionMaxNum::SEL_CLASS;
    // A class moves on by 7 subjects of 15 per column, so it meets subject 0 once in 15 columns
    // and at most once in a day of six. Its daily count stays below the threshold of 2.
    maxClass->m_subjects = Cells(doc, CellKind::Subject, {0});
    maxClass->m_countMode = WarningConditionMaxNum::MODE_DAY_SUM;
    maxClass->m_threshold = 2;
    add(maxClass, "class day total");
    auto maxGrade = std::make_shared<WarningConditionMaxNum>(&doc);
    maxGrade->m_selector = WarningConditionMaxNum::SEL_GRADE;
    maxGrade->m_targets = Cells(doc, CellKind::YearType, {1});
    maxGrade->m_anySubject = true;
    maxGrade->m_countMode = WarningConditionMaxNum::MODE_WEEK_SUM;
    // Each class has a lesson in all 36 columns of a week, so with any subject counted even a
    // single class exceeds 30.
    maxGrade->m_threshold = 30;
    add(maxGrade, "grade 2 week total");
    auto same1 = std::make_shared<WarningConditionSameHour>(&doc);
    same1->m_subjects = Cells(doc, CellKind::Subject, {5});
    same1->m_selector = WarningConditionSameHour::SEL_GRADE;
    same1->m_limit = 2;
    add(same1, "same hour grade");
    auto same2 = std::make_shared<WarningConditionSameHour>(&doc);
    // The 30 consecutive teachers of a column cover each of the 15 subjects exactly twice, so
    // these two subjects make four lessons in every period, above the limit of 3.
    same2->m_subjects = Cells(doc, CellKind::Subject, {6, 7});
    same2->m_ignoreClass = true;
    same2->m_limit = 3;
    add(same2, "same hour any class");
    auto pin1 = std::make_shared<WarningConditionPinpoint>(&doc);
    pin1->m_subjects = Cells(doc, CellKind::Subject, {8});
    pin1->SetDays({6});
    add(pin1, "saturday subject");
    auto pin2 = std::make_shared<WarningConditionPinpoint>(&doc);
    pin2->m_teachers = Cells(doc, CellKind::Teacher, {0, 1, 2, 3, 4});
    // Periods count from 0 here, so the last of the six is 5, as in pin3. Days count from 1, as in
    // AddWeekSlots.
    pin2->SetPeriods({0});
    add(pin2, "first period teachers");
    auto pin3 = std::make_shared<WarningConditionPinpoint>(&doc);
    pin3->m_selector = WarningConditionPinpoint::SEL_GRADE;
    pin3->m_targets = Cells(doc, CellKind::YearType, {2});
    pin3->m_subjects = Cells(doc, CellKind::Subject, {9, 10});
    pin3->SetPeriods({5});
    add(pin3, "grade 3 last period");
}

struct Timing {
    double mean = 0;
    double median = 0;
    double min = 0;
    size_t marks = 0;
};

// Runs every check of the list over columns [first, end) repeats times; microseconds per run.
Timing Measure(const WarningConditionManager& manager, MatrixBase2& matrix, int first, int end, int repeats)
{
    // At least one repeat is required: the median and the minimum are read from this list without
    // a check for an empty one.
    std::vector<double> times;
    size_t marks = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The result lives until the end of the loop body, so neither freeing it nor counting its
        // marks falls between the two clock readings.
        const auto result = manager.RunChecks(matrix, CPoint(first, 0), CPoint(end, kTeachers));
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        // Reset on each repeat, so the reported figure is the marks of one run and not a sum over
        // all of them.
        marks = 0;
        for (const auto& m : result)
            marks += m.second.size();
    }
    std::sort(times.begin(), times.end());
    Timing t;
    for (double v : times)
        t.mean += v;
    t.mean /= static_cast<double>(times.size());
    // With an even number of repeats this is the upper of the two middle values: index 250 of 500.
    t.median = times[times.size() / 2];
    t.min = times.front();
    t.marks = marks;
    return t;
}

void Print(const char* what, const Timing& t)
{
    std::printf("%-46s mean %9.1f us  median %9.1f us  min %9.1f us  marks %zu\n", what, t.mean, t.median, t.min,
                t.marks);
}

} // namespace

int main()
{
    TestDoc doc;
    // The master lists must be filled first, since both the conditions and the grids take their
    // cells from them.
    FillSchool(doc);
    WarningConditionManager manager(&doc);
    AddConditions(doc, manager);
    const int week = kDays * kPeriods;

    MatrixTeacherSchedule weekly;
    weekly.Init(doc.m_hourTypes, doc.m_teachers, WeekGrid(doc, week, 1), std::make_shared<CellClass2>());

    // 40 weeks of dated periods, Monday to Saturday, from Monday 8 April 2024.
    CellVector hours;
    const Date monday(2024, 4, 8);
    // The nesting must follow WeekGrid's column order, w * 36 + c. Week 1, day 2, period 3 becomes
    // header 36 + 12 + 2 = 50, dated 9 days after the first Monday. Counting 7 days a week but
    // only 6 in the loop skips the Sundays.
    for (int w = 0; w < kWeeks; ++w)
        for (int d = 0; d < kDays; ++d)
            for (int p = 1; p <= kPeriods; ++p)
                hours.push_back(std::make_shared<CellHour2>(Date(monday.GetTime() + (w * 7 + d) * 86400LL), p));
    auto hourList = std::make_shared<HeaderCellListT<CellHour2>>();
    hourList->SetCells(hours, true);
    MatrixTeacherHour2 dated;
    dated.Init(hourList, doc.m_teachers, WeekGrid(doc, week, kWeeks), std::make_shared<CellClass2>());

    std::printf("%d conditions, %d teachers, %zu classes, %d periods a week\n", manager.GetCount(), kTeachers,
                doc.m_rooms->GetCells().size(), week);
    Print("weekly timetable, whole week", Measure(manager, weekly, 0, week, 500));
    Print("weekly timetable, one day", Measure(manager, weekly, 0, kPeriods, 500));
    // Week 20 counted from 1 is columns 684 up to, but not including, 720.
    Print("dated timetable, one week (week 20)", Measure(manager, dated, 19 * week, 20 * week, 500));
    const Timing all = Measure(manager, dated, 0, kWeeks * week, 20);
    Print("dated timetable, all 40 weeks", all);
    std::printf("%-46s mean %9.1f us\n", "dated timetable, per week of the 40", all.mean / kWeeks);
    return 0;
}
