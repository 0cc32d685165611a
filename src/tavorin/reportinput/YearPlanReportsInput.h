#pragma once

#include "Date.h"
#include "MonthSumInput.h"
#include "ReportSources.h"
#include "YearSheetsInput.h"

#include <string>

// The yearly plan, the weekly report and the monthly report, gathered on the user-interface thread
// for the export worker.

// Where a report's workbook goes. The folder is made and the template copied by the worker.
struct ReportFileInput {
    std::string folder;
    std::string fileName;
    std::string templatePath;

    std::string Path() const;
};

// What the export run passes every report. The school name comes from the user's settings.
struct ReportRequest {
    std::string folder;        // the report's own sub-folder
    std::string templatePath;  // the resolved template
    bool autoFit = false;      // "行間列間を自動調整する"
};

struct YearPlanReportInput {
    ReportFileInput file;
    YearSheetsInput sheets;
};

struct WeekReportInput {
    bool inPlan = false;  // the week's Monday is a day of the plan; else there is nothing to write
    ReportFileInput file;
    YearSheetsInput sheets;
};

struct MonthReportInput {
    ReportFileInput file;
    MonthSumInput sums;
    YearSheetsInput sheets;
};

// configuredBlock: the installation settings' "YearScheduleTemplateRange" (empty when missing);
// today gives the file's date stamp.
YearPlanReportInput GatherYearSchedule(const ReportSources& sources, const ReportRequest& request,
                                       const std::string& configuredBlock, const Date& today);
// date: a day of the week (the export passes its Monday).
WeekReportInput GatherWeekReport(const ReportSources& sources, const ReportRequest& request, const Date& date);
// month: 1 to 12 of the school year.
MonthReportInput GatherMonthReport(const ReportSources& sources, const ReportRequest& request, int month);
MonthSumInput GatherMonthSum(const ReportSources& sources, int month);
