/*
 * Turns the export choices into an ordered list of items and a count of announced steps. The total
 * comes straight from the requested counts, before the loops run, so it does not shrink when they
 * stop early at the next April. Every item takes its folder from the base folder and its report's
 * sub-folder.
 */
#include "ExportPlan.h"

#include "ReportFiles.h"

#include <cstdio>

namespace {

// A format with one %d ignores b, since printf functions skip surplus arguments. Text beyond 63
// bytes would be cut.
std::string Format(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

std::string ExportOptions::BaseFolder() const
{
    return JoinReportPath(outputFolder, yearFolderName);
}

const char* ExportSubFolder(ExportReport report)
{
    static const char* const kFolders[kExportReportCount] = {"年間計画", "月報",   "週報",
                                                              "先生週日課表", "週案", "クラス時間割"};
    return report >= 0 && report < kExportReportCount ? kFolders[report] : "";
}

ExportPlan PlanExport(const ExportOptions& options, int aprilYear, int teachers, int classes)
{
    const auto& wanted = options.wanted;
    ExportPlan plan;
    plan.baseFolder = options.BaseFolder();
    const int perWeek = (wanted[kExportWeekPlan] ? teachers : 0) + (wanted[kExportClassTimetable] ? classes : 0) +
                        (wanted[kExportWeekTimetables] ? 1 : 0) + (wanted[kExportWeekReport] ? 1 : 0);
    // With every report wanted, 12 months, 2 weeks, 20 teachers and 10 classes, perWeek is 32 and
    // the total 1 + 1 + 12 + 64 = 78.
    plan.total = 1 + (wanted[kExportYearPlan] ? 1 : 0) + (wanted[kExportMonthReport] ? options.monthCount : 0) +
                 perWeek * options.weekCount;

    // The returned reference points into plan.items and the next add may move the items, so
    // callers set month or week in the same statement.
    auto add = [&](ExportReport report, std::string stepText) -> ExportItem& {
        ExportItem& item = plan.items.emplace_back();
        item.report = report;
        item.stepText = std::move(stepText);
        item.folder = JoinReportPath(plan.baseFolder, ExportSubFolder(report));
        return item;
    };

    if (wanted[kExportYearPlan])
        add(kExportYearPlan, "年間計画表出力");

    int month = options.startMonth;
    for (int i = 0; i < options.monthCount; ++i) {
        if (wanted[kExportMonthReport])
            add(kExportMonthReport, Format("月報出力(%d月)", month)).month = month;
        // Testing after the step lets a run begin in April. From November with a count of 8 it
        // plans 11, 12, 1, 2 and 3, then stops.
        month = month == 12 ? 1 : month + 1;
        if (month == 4)
            break;
    }

    const Date nextApril(aprilYear + 1, 4, 1);
    Date week = options.startWeek;
    for (int i = 0; i < options.weekCount; ++i) {
        // Both 0 for a time no date can hold.
        const int m = week.GetMonth();
        const int d = week.GetDay();
        if (wanted[kExportWeekReport])
            add(kExportWeekReport, Format("週報出力(%d月/%d日)", m, d)).week = week;
        if (wanted[kExportWeekTimetables])
            add(kExportWeekTimetables, Format("先生週日課表(%d月/%d日)", m, d)).week = week;
        if (wanted[kExportWeekPlan])
            add(kExportWeekPlan, "").week = week;
        if (wanted[kExportClassTimetable])
            add(kExportClassTimetable, "").week = week;
        // The first week is planned without a test. For aprilYear 2025 the week of 30 March 2026
        // still belongs to the run, and 6 April ends it.
        week.AddTimeSpan(std::chrono::hours(24 * 7));
        if (!(week < nextApril))
            break;
    }
    return plan;
}
