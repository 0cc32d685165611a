/*
 * Checks how the export options become a list of items to write and a total for the progress
 * steps. Options are built by small helpers, passed to PlanExport with the school year, and the
 * resulting items are flattened to texts so that their order and their number are compared
 * together. The total is checked separately, because it follows the months and weeks asked for and
 * can exceed the items actually planned.
 */
#include "ExportPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the listed reports are switched on; start dates and counts keep their defaults, which a
// test overrides when its case depends on them.
ExportOptions Wanting(std::initializer_list<ExportReport> reports)
{
    ExportOptions options;
    options.outputFolder = "/out";
    options.yearFolderName = "令和6年度";
    for (const ExportReport report : reports)
        options.wanted[report] = true;
    return options;
}

// "step text" for the run's own steps, "<folder>@m/d" for the writers that step themselves.
std::vector<std::string> Steps(const ExportPlan& plan)
{
    std::vector<std::string> steps;
    for (const ExportItem& item : plan.items)
        steps.push_back(item.stepText.empty() ? std::string(ExportSubFolder(item.report)) + "@" +
                                                    std::to_string(item.week.GetMonth()) + "/" +
                                                    std::to_string(item.week.GetDay())
                                              : item.stepText);
    return steps;
}

TEST(ExportPlan, StepsAndTotalsAtTheEdgesOfTheSchoolYear)
{
    struct Case {
        const char* name;
        ExportOptions options;
        int total;
        std::vector<std::string> steps;
    };
    auto months = [](int start, int count) {
        ExportOptions options = Wanting({kExportMonthReport});
        options.startMonth = start;
        options.monthCount = count;
        return options;
    };
    auto weeks = [](std::initializer_list<ExportReport> reports, const Date& start, int count) {
        ExportOptions options = Wanting(reports);
        options.startWeek = start;
        options.weekCount = count;
        return options;
    };
    // The total is one more than the steps asked for, not the steps left after cutting at the end
    // of the school year. February for five months gives 1 + 5 = 6 although only February and
    // March are planned, and four weeks from 3/31 give 1 + 4 = 5 with a single item.
    const Case cases[] = {
        {"yearly plan alone", Wanting({kExportYearPlan}), 2, {"年間計画表出力"}},
        {"February for five months stops at April", months(2, 5), 6, {"月報出力(2月)", "月報出力(3月)"}},
        {"November for three months", months(11, 3), 4, {"月報出力(11月)", "月報出力(12月)", "月報出力(1月)"}},
        {"a month count of 0", months(4, 0), 1, {}},
        {"four weeks from the last Monday of March", weeks({kExportWeekReport}, Date(2025, 3, 31), 4), 5,
         {"週報出力(3月/31日)"}},
        {"every weekly report over two weeks",
         weeks({kExportWeekReport, kExportWeekTimetables, kExportWeekPlan, kExportClassTimetable}, Date(2024, 4, 8), 2),
         1 + (1 + 1 + 3 + 6) * 2,
         {"週報出力(4月/8日)", "先生週日課表(4月/8日)", "週案@4/8", "クラス時間割@4/8", "週報出力(4月/15日)",
          "先生週日課表(4月/15日)", "週案@4/15", "クラス時間割@4/15"}},
    };
    for (const Case& c : cases) {
        // The last two arguments, 3 and 6, are the steps the two self-stepping weekly reports add
        // for each week. With one step each for the other two, two weeks make 1 + (1 + 1 + 3 + 6)
        // * 2 = 23, though the plan holds just eight items, ordered week by week and not report by
        // report.
        const ExportPlan plan = PlanExport(c.options, 2024, 3, 6);
        EXPECT_EQ(plan.total, c.total) << c.name;
        EXPECT_EQ(Steps(plan), c.steps) << c.name;
    }
}

TEST(ExportPlan, EachReportGoesIntoItsFolderOfTheSchoolYear)
{
    ExportOptions options = Wanting({kExportYearPlan, kExportMonthReport, kExportWeekReport, kExportWeekTimetables,
                                     kExportWeekPlan, kExportClassTimetable});
    // Only the week needs setting: the default month settings give one item for April, and the
    // default week count gives one week. The six reports therefore make exactly six items.
    options.startWeek = Date(2024, 4, 8);
    const ExportPlan plan = PlanExport(options, 2024, 1, 1);
    EXPECT_EQ(plan.baseFolder, "/out/令和6年度");
    std::vector<std::string> folders;
    for (const ExportItem& item : plan.items)
        folders.push_back(item.folder);
    EXPECT_EQ(folders, (std::vector<std::string>{"/out/令和6年度/年間計画", "/out/令和6年度/月報", "/out/令和6年度/週報",
                                                 "/out/令和6年度/先生週日課表", "/out/令和6年度/週案",
                                                 "/out/令和6年度/クラス時間割"}));
    // The indexes rely on the order checked above: the month report is second and the week report
    // third.
    EXPECT_EQ(plan.items[1].month, 4);
    EXPECT_EQ(plan.items[2].week, Date(2024, 4, 8));
}

} // namespace
