// bench-deps: tavorin_reports
// One week of the weekly reports of a large school (30 classes, 60 teachers, 7 grades, 6 periods): the
// weekly plans (one workbook per teacher), the class timetables (one per class) and the teachers' and
// classes' weekly timetables, gathered on the user-interface thread and written with one office, whose
// start counts in the first workbook.
// Usage: bench_week_reports [template folder]

#include "LargeSchoolDocument.h"
#include "ReportBenchSupport.h"

#include "ClassTimetableWriter.h"
#include "OfficeSession.h"
#include "WeekPlanWriter.h"
#include "WeekTimetablesWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace large_school;
using namespace report_bench;

namespace {

// Times each workbook of a writer from its step to the next one (the last to the writer's end).
class WorkbookClock {
public:
    // The returned step keeps a pointer to this clock, so the clock must stay in place and outlive
    // the export that uses the context.
    ReportFillContext Context()
    {
        ReportFillContext context;
        context.step = [this](const std::string&) {
            Lap();
            return true;
        };
        return context;
    }
    // Call once, after the writer has returned: without it the last workbook has no figure, and a
    // second call would add a false one.
    void Finish() { Lap(); }
    const std::vector<double>& Seconds() const { return m_seconds; }
    double Total() const
    {
        double total = 0;
        for (const double s : m_seconds)
            total += s;
        return total;
    }

private:
    // The first call only starts the clock. Steps at 0, 5 and 8 s and Finish at 10 s give 5, 3 and
    // 2 s. One reading both ends a lap and begins the next, so no time is lost between them, but
    // what a writer does before its first step is not counted.
    void Lap()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_started)
            m_seconds.push_back(std::chrono::duration<double>(now - m_last).count());
        m_last = now;
        m_started = true;
    }

    std::chrono::steady_clock::time_point m_last;
    bool m_started = false;
    std::vector<double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string templates = TemplateFolder(argc, argv, "週案テンプレート.xlsx");
    if (templates.empty())
        return 1;
    const std::string out = (std::filesystem::temp_directory_path() / "tavorin-bench-week-reports").string();
    // Clears what an earlier run may have left, so the writers start without old workbooks.
    std::filesystem::remove_all(out);

    CTavorinDoc doc;
    BuildLargeSchool(doc, LargeSchoolShape{7, 6});
    const Date monday(2024, 6, 10);
    ExportOptions options;
    WeekPlanInput plans;
    ClassTimetableInput classes;
    WeekTimetablesInput tables;
    // The inputs are declared outside the lambda because the writers need them later, while the
    // sources exist only during the gathering.
    const double gather = Millis([&] {
        const ReportSources sources(doc);
        plans = GatherWeekPlans(sources, ReportRequest{out + "/週案", templates + "/週案テンプレート.xlsx", true}, monday,
                                options);
        classes = GatherClassTimetables(
            sources, ReportRequest{out + "/クラス時間割", templates + "/クラス時間割テンプレート.xlsx", true}, monday);
        tables = GatherWeekTimetables(
            sources, ReportRequest{out + "/先生週日課表", templates + "/先生週日課表テンプレート.xlsx", true}, monday,
            options);
    });
    std::printf("gather of the week (%zu teachers, %zu classes): %.0f ms\n", plans.teachers.size(),
                classes.classes.size(), gather);

    WorkbookClock planClock;
    if (!Written(ExportXlsWeekPlan(plans, planClock.Context())))
        return 1;
    planClock.Finish();
    // A clock of its own keeps the two medians apart and leaves the gap between the writers out of
    // both.
    WorkbookClock classClock;
    if (!Written(ExportXlsClassSchedule(classes, classClock.Context())))
        return 1;
    classClock.Finish();
    double tablesSeconds = 0;
    // Timed as a whole, without steps, and divided by 1000 because Millis gives milliseconds. A
    // return inside the lambda would not leave main, hence the exit.
    tablesSeconds = Millis([&] {
                        if (!Written(ExportXlsTeacherWeekSchedule(tables, ReportFillContext())))
                            std::exit(1);
                    }) / 1000;

    // Writing time only; the gathering is reported separately.
    const double total = planClock.Total() + classClock.Total() + tablesSeconds;
    // The 1 stands for the timetables export, which has no clock: 60 teacher and 30 class
    // workbooks would make 91.
    const size_t books = planClock.Seconds().size() + classClock.Seconds().size() + 1;
    // The first time is printed beside the median because the office start barely moves a median
    // over many workbooks. Reading it needs at least one recorded workbook.
    std::printf("weekly plans: %zu workbooks, %.2f s each (median), first %.2f s with the office start\n",
                planClock.Seconds().size(), Median(planClock.Seconds()), planClock.Seconds().front());
    std::printf("class timetables: %zu workbooks, %.2f s each (median)\n", classClock.Seconds().size(),
                Median(classClock.Seconds()));
    std::printf("teachers' and classes' weekly timetables: %.2f s\n", tablesSeconds);
    std::printf("total: %.1f s for %zu workbooks, %.2f s per workbook\n", total, books, total / static_cast<double>(books));

    // Comes after the last measurement, so closing the office is in none of the figures.
    ShutdownOffice();
    std::filesystem::remove_all(out);
    // All in milliseconds. The plan and class figures are medians, but per_workbook_ms is a mean
    // over all workbooks and so includes its share of the office start.
    std::printf("result: gather_ms=%.0f week_plan_ms=%.0f class_timetable_ms=%.0f week_timetables_ms=%.0f "
                "per_workbook_ms=%.0f total_ms=%.0f\n",
                gather, Median(planClock.Seconds()) * 1000, Median(classClock.Seconds()) * 1000, tablesSeconds * 1000,
                total * 1000 / static_cast<double>(books), total * 1000);
    return 0;
}
