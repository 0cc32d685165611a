#pragma once

#include "YearPlanReportsInput.h"

#include <string>
#include <vector>

// The class timetables of one week: one workbook per class, gathered on the user-interface thread.

struct ClassTimetableClass {
    std::string stepText;  // "クラス時間割出力(4月/8日 1-1)"
    std::string fileName;
    ReportReplacements replacements;
    std::vector<std::string> labels;  // per slot of the week (day × periods + period); empty: template kept
};

struct ClassTimetableInput {
    bool inPlan = false;  // the Monday is a day of the plan with hours; else nothing is written
    std::string folder;   // the week's folder
    std::string templatePath;
    bool autoFit = false;
    int periods = 0;
    bool saturdayUsed = false;
    bool sundayUsed = false;
    std::vector<std::string> dayHeadings;     // Monday to Sunday, "4/8\r\n(月)"
    std::vector<std::string> periodHeadings;  // "\r\n１\r\n" per period
    std::vector<ClassTimetableClass> classes;  // combined classes have none
};

// date: a day of the week (the export passes its Monday); its month and day name the steps.
ClassTimetableInput GatherClassTimetables(const ReportSources& sources, const ReportRequest& request,
                                          const Date& date);
