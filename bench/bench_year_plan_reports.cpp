// bench-deps: tavorin_reports
// The yearly plan, the monthly and the weekly reports of a large school (30 classes, 60 teachers,
// 7 grades, 6 periods, 371 days): the up-front gather of a full export on the user-interface thread
// (the pair-by-week summary's first read included), then each workbook written with one office.
// Usage: bench_year_plan_reports [template folder]

#include "LargeSchoolDocument.h"
#include "ReportBenchSupport.h"

#include "ExcelAccess.h"
#include "OfficeSession.h"
#include "YearPlanReports.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace large_school;
using namespace report_bench;

namespace {

// Main destroys each document at the end of its run and later writes the workbooks from the last
// run's inputs, so nothing in here may point back into the document it was gathered from.
struct FullExport {
    YearPlanReportInput year;
    std::vector<MonthReportInput> months;
    std::vector<WeekReportInput> weeks;
};

// Gathers the input of each workbook without writing one, so its time holds no office work. One
// ReportSources serves the year, the months and the weeks.
FullExport Gather(CTavorinDoc& doc, const std::string& templates, const std::string& out)
{
    FullExport all;
    const ReportSources sources(doc);
    all.year = GatherYearSchedule(sources, ReportRequest{out + "/年間計画", templates + "/年間計画表テンプレート.xlsx", true},
                                  "", Date(2024, 5, 10));
    // School-year order, April to March: 1, 2 and 3 fall in the calendar year after the others,
    // though only the month number is passed.
    for (int m : {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3})
        all.months.push_back(GatherMonthReport(
            sources, ReportRequest{out + "/月報", templates + "/月報テンプレート.xlsx", true}, m));
    // The document must already hold a year plan: the pointer is followed unchecked.
    const YearSchedule& plan = *doc.GetYearSchedule();
    // One week for each day whose day of week is 1, so 371 days in a row give 371 / 7 = 53 weekly
    // inputs.
    for (const YearSchedule::DayInfo& day : plan.GetDayList())
        if (day.GetDate().GetDayOfWeek() == 1)
            all.weeks.push_back(GatherWeekReport(
                sources, ReportRequest{out + "/週報", templates + "/週報テンプレート.xlsx", true}, day.GetDate()));
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string templates = TemplateFolder(argc, argv, "年間計画表テンプレート.xlsx");
    if (templates.empty())
        return 1;
    const std::string out = (std::filesystem::temp_directory_path() / "tavorin-bench-year-plan-reports").string();
    // Clears what an interrupted run may have left, so that the exports start without old
    // workbooks.
    std::filesystem::remove_all(out);

    // The first gather of a freshly loaded document reads the pair-by-week summary for the first time.
    std::vector<double> firstGather;
    std::vector<double> gather;
    FullExport all;
    // A new document for each run makes its first gather a true first one; the second gather on
    // the same document shows the cost once that reading is done. The median of three sets one
    // outlying run aside.
    for (int run = 0; run < 3; ++run) {
        CTavorinDoc doc;
        BuildLargeSchool(doc, LargeSchoolShape{7, 6});
        firstGather.push_back(Millis([&] { all = Gather(doc, templates, out); }));
        gather.push_back(Millis([&] { all = Gather(doc, templates, out); }));
    }
    std::printf("gather of a full export (yearly plan, 12 months, %zu weeks): first %.0f ms, again %.0f ms\n",
                all.weeks.size(), Median(firstGather), Median(gather));

    // Timed on its own, ahead of the exports, so that the first yearly workbook does not carry the
    // office's start.
    const double officeStart = Millis([&] {
        ExcelAccess excel;
        excel.Open(templates + "/週報テンプレート.xlsx");
    });
    std::printf("office start: %.0f ms\n", officeStart);

    ReportFillContext context;
    std::vector<double> year;
    for (int run = 0; run < 3; ++run)
        year.push_back(Millis([&] {
            // A failed export ends the program with 1, before a figure that would count it is
            // printed.
            if (!Written(ExportXlsYearSchedule(all.year, context)))
                std::exit(1);
        }));
    std::printf("yearly plan: %.2f s per workbook\n", Median(year) / 1000);

    // Each month is written once, so this median is over twelve different workbooks, not repeats
    // of one; the slowest is printed beside it.
    std::vector<double> months;
    for (const MonthReportInput& in : all.months)
        months.push_back(Millis([&] {
            if (!Written(ExportXlsMonthReport(in, context)))
                std::exit(1);
        }));
    std::printf("monthly report: %.2f s per workbook (slowest %.2f s)\n", Median(months) / 1000,
                *std::max_element(months.begin(), months.end()) / 1000);

    std::vector<double> weeks;
    for (size_t i = 0; i < 5 && i < all.weeks.size(); ++i)
        weeks.push_back(Millis([&] {
            if (!Written(ExportXlsWeekReport(all.weeks[i * 10], context)))
                std::exit(1);
        }));
    std::printf("weekly report: %.2f s per workbook\n", Median(weeks) / 1000);

    ShutdownOffice();
    std::filesystem::remove_all(out);
    // The same medians on one line as name=value pairs, all in milliseconds, where the lines above
    // give workbooks in seconds.
    std::printf("result: gather_first_ms=%.0f gather_ms=%.0f office_start_ms=%.0f year_plan_ms=%.0f month_report_ms=%.0f "
                "week_report_ms=%.0f\n",
                Median(firstGather), Median(gather), officeStart, Median(year), Median(months), Median(weeks));
    return 0;
}
