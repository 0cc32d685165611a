#pragma once

#include "Date.h"

#include <array>
#include <string>
#include <vector>

class YearSchedule;

// The reports of the export, numbered as the template types are.
enum ExportReport {
    kExportYearPlan = 0,
    kExportMonthReport = 1,
    kExportWeekReport = 2,
    kExportWeekTimetables = 3, // the teachers' and classes' weekly timetables
    kExportWeekPlan = 4,
    kExportClassTimetable = 5,
    kExportReportCount = 6,
};

// Every choice of the export dialog the run needs, copied on the user-interface thread before the
// worker starts: the worker reads no window, no settings file and no document.
struct ExportOptions {
    std::array<bool, kExportReportCount> wanted{};
    int startMonth = 4;
    int monthCount = 1;
    Date startWeek; // a Monday 00:00
    int weekCount = 1;
    std::string outputFolder;
    std::string yearFolderName; // the era's school year ("令和6年度")
    bool autoFit = true;
    bool includeCurrentWeek = false;
    bool totalsWithOffset = false;
    std::array<std::string, 4> stampNames;
    bool twoLineCells = false;
    bool teacherPaperA3 = true;
    bool classPaperA3 = true;
    // The templates resolved for the wanted reports: the user's working copy, or where it should
    // have been when none came back.
    std::array<std::string, kExportReportCount> templates;

    std::string BaseFolder() const;
};

// One report of the run for one month or week, in the order the run writes them.
struct ExportItem {
    ExportReport report = kExportYearPlan;
    // The step the run announces before the report; empty when the writer announces its own (one
    // per teacher or class).
    std::string stepText;
    int month = 0; // the monthly report's month
    Date week;     // the Monday of the weekly reports
    std::string folder;
};

struct ExportPlan {
    std::string baseFolder;
    // The steps announced: the template check, the run's own steps and the writers' own. An upper
    // bound: months and weeks past the school year are not planned.
    int total = 0;
    std::vector<ExportItem> items;
};

// The sub-folder of each report inside the base folder.
const char* ExportSubFolder(ExportReport report);

// The reports in their order: the yearly plan, the months from the start month until the count
// runs out or April comes round again, then week by week (weekly report, weekly timetables,
// weekly plans, class timetables) until the count runs out or the week begins in the next April.
// aprilYear: the calendar year of the school year's April.
ExportPlan PlanExport(const ExportOptions& options, int aprilYear, int teachers, int classes);
