// bench-deps: tavorin_reports
// Each report kind of a large school (30 classes, 60 teachers, 7 grades, 6 periods) against the office's
// own load and store of the workbook it produced, side by side in one run with one office: per kind the
// median over paired rounds of (our export) / (the office loading that workbook and storing it). The
// folder kinds (weekly plans, class timetables) take their first books. Then the first report of a run:
// the office is started in the background when the document is open (as the program does), and the
// yearly plan is asked for once a user could have chosen it; its time over a warm office start.
// Usage: bench_reports_vs_office [template folder] [rounds] [kind]
// With a kind (say monthreport) only that kind is timed, and the first report of a run is left out.

#include "LargeSchoolDocument.h"
#include "ReportBenchSupport.h"

#include "ClassTimetableWriter.h"
#include "ExcelAccess.h"
#include "FileUtils.h"
#include "OfficeSession.h"
#include "WeekPlanWriter.h"
#include "WeekTimetablesWriter.h"
#include "YearPlanReports.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace large_school;
using namespace report_bench;

namespace {

constexpr size_t kFolderBooks = 6;
// The quickest a user opens the export dialog, chooses and clicks after the document is open.
constexpr auto kUserChoosing = std::chrono::seconds(3);

// The office's own load and store of a copy of a workbook we wrote.
double OfficeLoadStore(const std::string& workbook, const std::string& scratch)
{
    CopyFileReplace(workbook, scratch);
    return Millis([&] {
        ExcelAccess excel;
        if (!excel.Open(scratch) || !excel.Save())
            std::exit(1);
    });
}

std::vector<std::string> BooksIn(const std::string& folder)
{
    std::vector<std::string> books;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".xlsx")
            books.push_back(entry.path().string());
    return books;
}

struct Kind {
    const char* name;
    std::function<ReportResult()> write;
    // The workbooks one write produced.
    std::function<std::vector<std::string>(const ReportResult&)> produced;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string templates = TemplateFolder(argc, argv, "年間計画表テンプレート.xlsx");
    if (templates.empty())
        return 1;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string only = argc > 3 ? argv[3] : "";
    // One folder per run: two runs at once must not write over each other's workbooks.
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("tavorin-bench-reports-vs-office-" + std::to_string(::getpid())))
                                .string();
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::string scratch = out + "/office-copy.xlsx";

    CTavorinDoc doc;
    BuildLargeSchool(doc, LargeSchoolShape{7, 6});
    const Date monday(2024, 6, 10);
    ExportOptions options;
    const ReportSources sources(doc);
    const auto request = [&](const std::string& folder, const std::string& name) {
        return ReportRequest{out + "/" + folder, templates + "/" + name, true};
    };
    const YearPlanReportInput year =
        GatherYearSchedule(sources, request("年間計画", "年間計画表テンプレート.xlsx"), "", Date(2024, 5, 10));
    const MonthReportInput month = GatherMonthReport(sources, request("月報", "月報テンプレート.xlsx"), 6);
    const WeekReportInput week = GatherWeekReport(sources, request("週報", "週報テンプレート.xlsx"), monday);
    const WeekTimetablesInput tables =
        GatherWeekTimetables(sources, request("先生週日課表", "先生週日課表テンプレート.xlsx"), monday, options);
    WeekPlanInput plans = GatherWeekPlans(sources, request("週案", "週案テンプレート.xlsx"), monday, options);
    plans.teachers.resize(std::min(plans.teachers.size(), kFolderBooks));
    ClassTimetableInput classes =
        GatherClassTimetables(sources, request("クラス時間割", "クラス時間割テンプレート.xlsx"), monday);
    classes.classes.resize(std::min(classes.classes.size(), kFolderBooks));

    const ReportFillContext context;
    const auto one = [](const ReportResult& result) { return std::vector<std::string>{result.path}; };
    const std::vector<Kind> kinds = {
        {"yearplan", [&] { return ExportXlsYearSchedule(year, context); }, one},
        {"monthreport", [&] { return ExportXlsMonthReport(month, context); }, one},
        {"weekreport", [&] { return ExportXlsWeekReport(week, context); }, one},
        {"weektimetables", [&] { return ExportXlsTeacherWeekSchedule(tables, context); }, one},
        {"weekplan", [&] { return ExportXlsWeekPlan(plans, context); },
         [](const ReportResult& result) { return BooksIn(result.path); }},
        {"classtimetable", [&] { return ExportXlsClassSchedule(classes, context); },
         [](const ReportResult& result) { return BooksIn(result.path); }},
    };

    // A first workbook brings the office up, so that no kind pays for the start.
    OfficeLoadStore(templates + "/週報テンプレート.xlsx", scratch);

    std::string results = "result:";
    double oursAll = 0;
    double officeAll = 0;
    for (const Kind& kind : kinds) {
        if (!only.empty() && only != kind.name)
            continue;
        std::vector<double> ratios;
        std::vector<double> ours;
        std::vector<double> office;
        for (int r = 0; r < rounds; ++r) {
            ReportResult result;
            const double our = Millis([&] { result = kind.write(); });
            if (!Written(result))
                return 1;
            double theirs = 0;
            for (const std::string& book : kind.produced(result))
                theirs += OfficeLoadStore(book, scratch);
            ours.push_back(our);
            office.push_back(theirs);
            ratios.push_back(our / theirs);
        }
        oursAll += Median(ours);
        officeAll += Median(office);
        std::printf("%-15s ours %7.0f ms, office load+store %7.0f ms, ratio %.2f [%.2f-%.2f]\n", kind.name,
                    Median(ours), Median(office), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()));
        char item[64];
        std::snprintf(item, sizeof item, " %s_over_office=%.2f", kind.name, Median(ratios));
        results += item;
    }
    if (!only.empty()) {
        ShutdownOffice();
        std::filesystem::remove_all(out);
        std::printf("%s\n", results.c_str());
        return 0;
    }
    std::printf("whole set: ours %.0f ms, office %.0f ms, ratio %.2f\n", oursAll, officeAll, oursAll / officeAll);

    // A warm office start: the office ends and starts again on its kept profile, up to its first workbook.
    std::vector<double> warmStarts;
    std::vector<double> firstReports;
    for (int r = 0; r < rounds; ++r) {
        ShutdownOffice();
        warmStarts.push_back(Millis([&] {
            ExcelAccess excel;
            excel.Open(templates + "/週報テンプレート.xlsx");
        }));
        ShutdownOffice();
        // The document is open: the program starts the office in the background.
        StartOfficeInBackground();
        std::this_thread::sleep_for(kUserChoosing);
        firstReports.push_back(Millis([&] {
            if (!Written(ExportXlsYearSchedule(year, context)))
                std::exit(1);
        }));
    }
    std::printf("warm office start %.0f ms; first yearly plan of a run %.0f ms\n", Median(warmStarts),
                Median(firstReports));

    ShutdownOffice();
    std::filesystem::remove_all(out);
    std::printf("%s whole_set_over_office=%.2f first_report_over_warm_ms=%.0f\n", results.c_str(), oursAll / officeAll,
                Median(firstReports) - Median(warmStarts));
    return 0;
}
