#pragma once

#include "ReportWeek.h"
#include "YearPlanReportsInput.h"

#include <optional>
#include <string>
#include <vector>

// What every weekly report's fill takes of its week.
struct WeekSheetInput {
    bool inPlan = false;  // the Monday is a day of the plan with hours; else nothing is written
    bool autoFit = false;
    int periods = 0;
    bool saturdayUsed = false;  // someone teaches on the day
    bool sundayUsed = false;
};

// The reports of one workbook per teacher or class in a folder of the week's own.
struct WeekBookInput {
    std::string stepText;
    std::string fileName;
    ReportReplacements replacements;
};
struct WeekBooksInput : WeekSheetInput {
    std::string folder;  // the week's folder
    std::string templatePath;
    std::vector<std::string> dayHeadings;     // Monday to Sunday
    std::vector<std::string> periodHeadings;  // one per period
};

// Fills the week's part of a report input from a day of the week; the week, none when the report has
// nothing to write.
std::optional<ReportWeek> BeginWeekInput(CTavorinDoc& doc, const ReportRequest& request, const Date& date,
                                         WeekSheetInput& in);
