// bench-deps: tavorin_document
//
// The summaries of the bench school (bench/LargeSchoolDocument.h: at size 1, 30 classes, 60 teachers,
// 25 subjects, 6 periods a day over the document's year of 53 weeks, 4,410 subject-class pairs), bound as
// the document hands them out: the first read of the pair-by-week summary, a full recount of each summary,
// the update of every summary after one dated lesson is set, and the resident memory after load and after
// every summary has been read. The summaries are set up as their panes set them up (the document's sum
// period, the whole year by default). Also the update after one dated lesson at size 4 over that at size 1,
// both measured in this run, and the hour-type summary of a year plan of 7 grades.
// Usage: bench_summaries [size [grades [periods]]], size 1, 2 or 4 (classes and teachers times size),
// grades 1-7 and periods a day 5-9 (the bench school's by default).

#include "LargeSchoolDocument.h"

#include "../tests/tavorin/schoolyear/YearScheduleTestSupport.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "MatrixYearScheduleSum.h"
#include "ShownSummaries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Stats {
    std::vector<double> samples;
    void Add(double ms) { samples.push_back(ms); }
    double Median() const
    {
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
    void Print(const char* what) const
    {
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        double sum = 0;
        for (double v : s)
            sum += v;
        std::printf("  %-48s median %8.3f ms  mean %8.3f ms  max %8.3f ms  (%zu runs)\n", what, s[s.size() / 2],
                    sum / static_cast<double>(s.size()), s.back(), s.size());
    }
};

// Resident memory of this process in MB.
double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct OneLessonStats {
    Stats classEdit, weekEdit, weekEditRanks, teacherEdit, total;
};

// One dated lesson at a time: a teacher's lesson set to another class of the teacher's subjects, every summary
// brought up to date after it.
OneLessonStats OneLessonUpdates(CTavorinDoc& doc, MatrixSumRoomSubject2& classSum, MatrixSumSubjectRoomWeek& weekSum,
                                MatrixSumTeacherSubject& teacherSum)
{
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    const int teachers = static_cast<int>(doc.GetTeacherList()->GetCount());
    const int rooms = static_cast<int>(doc.GetRoomList()->GetCount());
    const int periods = static_cast<int>(doc.GetHourList()->GetCount());
    std::mt19937 rng(12345);
    OneLessonStats stats;
    for (int i = 0; i < 200; ++i) {
        const int t = std::uniform_int_distribution<int>(0, teachers - 1)(rng);
        const int p = std::uniform_int_distribution<int>(0, periods - 1)(rng);
        const int c = std::uniform_int_distribution<int>(0, rooms - 1)(rng);
        const CellPtr teacher = doc.GetTeacherList()->GetCells()[static_cast<size_t>(t)];
        const CellVector taught = static_cast<const CellTeacher2&>(*teacher).GetSubjects();
        auto lesson = std::make_shared<CellClass2>(teacher, doc.GetRoomList()->GetCells()[static_cast<size_t>(c)],
                                                   taught[static_cast<size_t>(i) % taught.size()]);
        double d = 0, e = 0, f = 0, g = 0;
        const double all = large_school::Millis([&] {
            actual.DoSetCell(CPoint(p, t), lesson);
            d = large_school::Millis([&] { classSum.Update(); });
            e = large_school::Millis([&] { weekSum.Update(); });
            f = large_school::Millis([&] { weekSum.RecalcPendingRows(); });
            g = large_school::Millis([&] { teacherSum.Update(); });
        });
        stats.classEdit.Add(d);
        stats.weekEdit.Add(e);
        stats.weekEditRanks.Add(f);
        stats.teacherEdit.Add(g);
        stats.total.Add(all);
    }
    return stats;
}

// The median update after one dated lesson on a school of the given size, its summaries set up and read.
double OneLessonMedianAt(int size)
{
    large_school::LargeSchoolShape shape;
    shape.size = size;
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    large_school::BuildLargeSchool(*doc, shape);
    SetUpShownSummaries(*doc);
    auto& classSum = *doc->GetSummary<MatrixSumRoomSubject2>();
    auto& weekSum = *doc->GetSummary<MatrixSumSubjectRoomWeek>();
    auto& teacherSum = *doc->GetSummary<MatrixSumTeacherSubject>();
    classSum.Update();
    weekSum.Update();
    weekSum.RecalcPendingRows();
    teacherSum.Update();
    doc->BringUpToDate();
    const double median = OneLessonUpdates(*doc, classSum, weekSum, teacherSum).total.Median();
    SetActiveDoc(nullptr);
    return median;
}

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
        full.Add(large_school::Millis([&] { sum->OnChanged(nullptr); }));
    }
    std::mt19937 rng(7);
    const unsigned days = doc.plan->GetDayCount();
    const unsigned types = doc.hourTypeList->GetCount();
    for (int i = 0; i < 200; ++i) {
        const unsigned day = std::uniform_int_distribution<unsigned>(0, days - 1)(rng);
        const unsigned grade = std::uniform_int_distribution<unsigned>(0, 6)(rng);
        const unsigned period = std::uniform_int_distribution<unsigned>(0, 5)(rng);
        CellBase2* type = doc.hourTypeList->GetCells()[std::uniform_int_distribution<unsigned>(0, types - 1)(rng)].get();
        edit.Add(large_school::Millis([&] { doc.plan->SetHourType(day, grade, period, type); }));
    }
    std::printf("\nyear plan: %u days, 7 grades, 6 periods, %u hour types\n", days, types);
    full.Print("hour-type-by-grade full count");
    edit.Print("one period's hour type set, summary followed");
    sum->Unbind();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace large_school;
    LargeSchoolShape shape;
    shape.size = SizeArgument(argc, argv);
    if (argc > 2 && std::atoi(argv[2]) >= 1 && std::atoi(argv[2]) <= 7)
        shape.grades = std::atoi(argv[2]);
    if (argc > 3 && std::atoi(argv[3]) >= 5 && std::atoi(argv[3]) <= 9)
        shape.periods = std::atoi(argv[3]);
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    const double build = Millis([&] { BuildLargeSchool(*doc, shape); });
    const double afterLoad = ResidentMb();

    // Handing the summaries out binds them; the pair-by-week summary's share of it goes to its first read.
    const double setUp = Millis([&] { SetUpShownSummaries(*doc); });
    MatrixSumRoomSubject2& classSum = *doc->GetSummary<MatrixSumRoomSubject2>();
    MatrixSumTeacherSubject& teacherSum = *doc->GetSummary<MatrixSumTeacherSubject>();
    MatrixSumSubjectRoomWeek& weekSum = *doc->GetSummary<MatrixSumSubjectRoomWeek>();
    // Each is first read after the summaries it takes corrections from (the pair-by-week summary the class
    // summary's, the teacher summary both), so that each first read counts only its own.
    double firstOthers = Millis([&] { classSum.Update(); });
    const double pairWeekFirst = setUp + Millis([&] {
        weekSum.Update();
        weekSum.RecalcPendingRows();
    });
    firstOthers += Millis([&] { teacherSum.Update(); });
    const unsigned pairs = doc->GetSubjectRoomList()->GetCount();
    teacherSum.Update();
    doc->BringUpToDate();
    const double afterRead = ResidentMb();
    std::printf("school: size %d, %d grades, %d periods a day, %u classes, %u teachers, %u subjects, %u dated "
                "periods, %u weeks, %u pairs\n",
                shape.size, shape.grades, shape.periods, doc->GetRoomList()->GetCount(),
                doc->GetTeacherList()->GetCount(), doc->GetSubjectList()->GetCount(), doc->GetHourList()->GetCount(),
                doc->GetWeekList()->GetCount(), pairs);
    std::printf("  built in %.0f ms; first count of class and teacher summaries %.1f ms; pair-by-week first read "
                "%.1f ms\n",
                build, firstOthers, pairWeekFirst);
    std::printf("  resident memory: %.0f MB after load, %.0f MB after reading every summary (+%.0f%%)\n\n", afterLoad,
                afterRead, (afterRead / afterLoad - 1) * 100);

    const int runs = 7;
    Stats classFull, weekFull, weekRanks, teacherFull;
    for (int i = 0; i < runs; ++i) {
        classSum.OnChanged(nullptr);
        classFull.Add(Millis([&] { classSum.Update(); }));
        weekSum.OnChanged(nullptr);
        weekFull.Add(Millis([&] { weekSum.Update(); }));
        weekRanks.Add(Millis([&] { weekSum.RecalcPendingRows(); }));
        teacherSum.OnChanged(nullptr);
        teacherFull.Add(Millis([&] { teacherSum.Update(); }));
    }
    std::printf("full recount (target < 200 ms at size 4):\n");
    classFull.Print("class-by-subject (actual, plan, week)");
    weekFull.Print("subject-class-by-week (both sets)");
    weekRanks.Print("subject-class-by-week rankings, all weeks");
    teacherFull.Print("teacher-by-subject (actual, plan, week)");

    const OneLessonStats lesson = OneLessonUpdates(*doc, classSum, weekSum, teacherSum);
    std::printf("\nupdate after one dated lesson set:\n");
    lesson.classEdit.Print("class-by-subject");
    lesson.weekEdit.Print("subject-class-by-week counts");
    lesson.weekEditRanks.Print("subject-class-by-week rankings of changed weeks");
    lesson.teacherEdit.Print("teacher-by-subject");
    lesson.total.Print("the lesson set and all of the above");

    SetActiveDoc(nullptr);
    doc.reset();
    const double oneLesson = lesson.total.Median();
    const bool defaultShape = shape.grades == LargeSchoolShape{}.grades && shape.periods == LargeSchoolShape{}.periods;
    const double at1 = shape.size == 1 && defaultShape ? oneLesson : OneLessonMedianAt(1);
    const double at4 = shape.size == 4 && defaultShape ? oneLesson : OneLessonMedianAt(4);
    std::printf("\none dated lesson set, all summaries up to date: %.3f ms at size 1, %.3f ms at size 4 (%.2fx)\n", at1,
                at4, at4 / at1);
    YearPlanBench();
    std::printf("result: size=%d pairs=%u pairweek_first_read_ms=%.1f class_full_ms=%.2f pairweek_full_ms=%.2f "
                "pairweek_ranks_ms=%.2f teacher_full_ms=%.2f one_lesson_update_ms=%.3f rss_load_mb=%.0f "
                "rss_read_mb=%.0f rss_read_over_load=%.2f one_lesson_4x_over_1x=%.2f\n",
                shape.size, pairs, pairWeekFirst, classFull.Median(), weekFull.Median(), weekRanks.Median(),
                teacherFull.Median(), lesson.total.Median(), afterLoad, afterRead, afterRead / afterLoad, at4 / at1);
    return 0;
}
