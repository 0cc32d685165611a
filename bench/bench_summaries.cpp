// bench-deps: tavorin_schoolyear
// Times the summaries on a large school: 30 classes, 60 teachers, 25 subjects, 6 periods on 6 days
// for 40 weeks. For each summary: a full recount, and the update after one lesson edit.

#include "../tests/tavorin/model/MatrixSumTestSupport.h"
#include "../tests/tavorin/schoolyear/YearScheduleTestSupport.h"
#include "MatrixYearScheduleSum.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Stats {
    std::vector<double> samples;
    void Add(double ms) { samples.push_back(ms); }
    void Print(const char* what) const
    {
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        double sum = 0;
        for (double v : s)
            sum += v;
        std::printf("  %-44s mean %8.3f ms  median %8.3f ms  max %8.3f ms  (%zu runs)\n", what, sum / static_cast<double>(s.size()),
                    s[s.size() / 2], s.back(), s.size());
    }
};

constexpr int kClasses = 30;
constexpr int kTeachers = 60;
constexpr int kSubjects = 25;
constexpr int kPerDay = 6;
constexpr int kWeeks = 40;

class BigSchool : public sumtest::School {
public:
    std::vector<CellPtr> subjectCells, roomCells, teacherCells;

    BigSchool()
    {
        for (int s = 0; s < kSubjects; ++s)
            subjectCells.push_back(AddSubject("科目" + std::to_string(s), s < 15));
        for (int c = 0; c < kClasses; ++c)
            roomCells.push_back(AddRoom(std::to_string(c / 5 + 1) + "-" + std::to_string(c % 5 + 1), std::to_string(c / 5 + 1) + "年"));
        for (int t = 0; t < kTeachers; ++t)
            teacherCells.push_back(AddTeacher("先生" + std::to_string(t), std::to_string(t / 10 + 1) + "年",
                                              {subjectCells[static_cast<size_t>(t % kSubjects)],
                                               subjectCells[static_cast<size_t>((t + 7) % kSubjects)]}));
        SetCalendar(Date(2026, 4, 6), kWeeks * 6, kPerDay);
        terms = {{Date(2026, 4, 6), Date(2026, 7, 20)}, {Date(2026, 9, 1), Date(2026, 12, 24)}, {Date(2027, 1, 8), Date(2027, 3, 25)}};

        // Every class has a lesson in every period; in slot s class c has teacher (c + s) % 60 in that
        // teacher's first subject, so no teacher teaches two classes at once.
        const int slots = 6 * kPerDay;
        const size_t periods = hours->GetCount();
        CellGrid actualGrid(kTeachers, CellRow(periods));
        CellGrid planGrid(kTeachers, CellRow(periods));
        CellGrid weekGrid(kTeachers, CellRow(static_cast<size_t>(slots)));
        for (size_t p = 0; p < periods; ++p) {
            const int slot = static_cast<int>(p % static_cast<size_t>(slots));
            for (int c = 0; c < kClasses; ++c) {
                const int t = (c + slot + static_cast<int>(p / static_cast<size_t>(slots)) % 3) % kTeachers;
                const CellPtr& subject = subjectCells[static_cast<size_t>(t % kSubjects)];
                actualGrid[static_cast<size_t>(t)][p] = Lesson(teacherCells[static_cast<size_t>(t)], roomCells[static_cast<size_t>(c)], subject);
                planGrid[static_cast<size_t>(t)][p] = Lesson(teacherCells[static_cast<size_t>(t)], roomCells[static_cast<size_t>(c)], subject);
                if (p < static_cast<size_t>(slots))
                    weekGrid[static_cast<size_t>(t)][p] = Lesson(teacherCells[static_cast<size_t>(t)], roomCells[static_cast<size_t>(c)], subject);
            }
        }
        Wire(actualGrid, planGrid, weekGrid);
    }

    void UpdateAll()
    {
        classSum->Update();
        weekSum->Update();
        weekSum->RecalcPendingRows();
        teacherSum->Update();
    }
};

// The hour-type summary of a year plan of 7 grades with 6 periods: every day's slots carry hour types.
void YearPlanBench()
{
    ystest::FakeDoc doc({"1年", "2年", "3年", "4年", "5年", "6年", "7年"});
    if (!doc.NewYear(2026)) {
        std::printf("\nyear plan: could not build the calendar\n");
        return;
    }
    auto sum = std::make_shared<MatrixYearScheduleSum>();
    ystest::BindHourTypeSum(doc, *sum);

    Stats full, edit;
    for (int i = 0; i < 10; ++i) {
        const auto a = Clock::now();
        sum->OnChanged(nullptr);
        full.Add(Ms(a, Clock::now()));
    }
    std::mt19937 rng(7);
    const unsigned days = doc.plan->GetDayCount();
    const unsigned types = doc.hourTypeList->GetCount();
    for (int i = 0; i < 200; ++i) {
        const unsigned day = std::uniform_int_distribution<unsigned>(0, days - 1)(rng);
        const unsigned grade = std::uniform_int_distribution<unsigned>(0, 6)(rng);
        const unsigned period = std::uniform_int_distribution<unsigned>(0, 5)(rng);
        CellBase2* type = doc.hourTypeList->GetCells()[std::uniform_int_distribution<unsigned>(0, types - 1)(rng)].get();
        const auto a = Clock::now();
        doc.plan->SetHourType(day, grade, period, type);
        edit.Add(Ms(a, Clock::now()));
    }
    std::printf("\nyear plan: %u days, 7 grades, 6 periods, %u hour types\n", days, types);
    full.Print("hour-type-by-grade full count");
    edit.Print("one period's hour type set, summary followed");
    sum->Unbind();
}

} // namespace

int main()
{
    const auto t0 = Clock::now();
    BigSchool school;
    const auto t1 = Clock::now();
    school.UpdateAll();
    const auto t2 = Clock::now();
    std::printf("school: %d classes, %d teachers, %d subjects, %u periods, %u weeks, %u subject-class pairs\n", kClasses,
                kTeachers, kSubjects, school.hours->GetCount(), school.weeks->GetCount(), school.pairs->GetCount());
    std::printf("  built in %.1f ms, first count of all summaries %.1f ms\n\n", Ms(t0, t1), Ms(t1, t2));

    const int runs = 10;
    Stats classFull, weekFull, weekRanks, teacherFull;
    for (int i = 0; i < runs; ++i) {
        school.classSum->OnChanged(nullptr);
        auto a = Clock::now();
        school.classSum->Update();
        auto b = Clock::now();
        classFull.Add(Ms(a, b));

        school.weekSum->OnChanged(nullptr);
        a = Clock::now();
        school.weekSum->Update();
        b = Clock::now();
        school.weekSum->RecalcPendingRows();
        auto c = Clock::now();
        weekFull.Add(Ms(a, b));
        weekRanks.Add(Ms(b, c));

        school.teacherSum->OnChanged(nullptr);
        a = Clock::now();
        school.teacherSum->Update();
        b = Clock::now();
        teacherFull.Add(Ms(a, b));
    }
    std::printf("full recount (target < 50 ms):\n");
    classFull.Print("class-by-subject (actual, plan, week)");
    weekFull.Print("subject-class-by-week (both sets)");
    weekRanks.Print("subject-class-by-week rankings, all weeks");
    teacherFull.Print("teacher-by-subject (actual, plan, week)");

    // One lesson edit at a time: a teacher's lesson moves to another class and subject of the teacher.
    std::mt19937 rng(12345);
    Stats edit, classEdit, weekEdit, weekEditRanks, teacherEdit, total;
    const int edits = 200;
    for (int i = 0; i < edits; ++i) {
        const int t = std::uniform_int_distribution<int>(0, kTeachers - 1)(rng);
        const int p = std::uniform_int_distribution<int>(0, static_cast<int>(school.hours->GetCount()) - 1)(rng);
        const int c = std::uniform_int_distribution<int>(0, kClasses - 1)(rng);
        const CellPtr& subject = school.subjectCells[static_cast<size_t>((t + 7 * (i % 2)) % kSubjects)];
        auto a = Clock::now();
        school.actual->SetCell(CPoint(p, t), school.Lesson(school.teacherCells[static_cast<size_t>(t)],
                                                            school.roomCells[static_cast<size_t>(c)], subject));
        auto b = Clock::now();
        school.classSum->Update();
        auto d = Clock::now();
        school.weekSum->Update();
        auto e = Clock::now();
        school.weekSum->RecalcPendingRows();
        auto f = Clock::now();
        school.teacherSum->Update();
        auto g = Clock::now();
        edit.Add(Ms(a, b));
        classEdit.Add(Ms(b, d));
        weekEdit.Add(Ms(d, e));
        weekEditRanks.Add(Ms(e, f));
        teacherEdit.Add(Ms(f, g));
        total.Add(Ms(a, g));
    }
    std::printf("\nupdate after one lesson edit (target < 2 ms):\n");
    edit.Print("the edit itself (set and events)");
    classEdit.Print("class-by-subject");
    weekEdit.Print("subject-class-by-week counts");
    weekEditRanks.Print("subject-class-by-week rankings of changed weeks");
    teacherEdit.Print("teacher-by-subject");
    total.Print("edit and all of the above");

    // The same edit recorded as an edit transaction does it: registering the timetables with the
    // transaction's command list tells every summary that the whole timetable changed.
    Stats transaction;
    for (int i = 0; i < 10; ++i) {
        const int t = std::uniform_int_distribution<int>(0, kTeachers - 1)(rng);
        const int p = std::uniform_int_distribution<int>(0, static_cast<int>(school.hours->GetCount()) - 1)(rng);
        const int c = std::uniform_int_distribution<int>(0, kClasses - 1)(rng);
        auto a = Clock::now();
        auto list = std::make_shared<CommandList>();
        list->Add(school.actual->SetCell(CPoint(p, t), school.Lesson(school.teacherCells[static_cast<size_t>(t)],
                                                                     school.roomCells[static_cast<size_t>(c)],
                                                                     school.subjectCells[static_cast<size_t>(t % kSubjects)])));
        list->AddReceiver(school.actual.get());
        list->AddReceiver(school.plan.get());
        school.UpdateAll();
        transaction.Add(Ms(a, Clock::now()));
    }
    transaction.Print("one edit in an edit transaction, all updated");

    YearPlanBench();
    return 0;
}
