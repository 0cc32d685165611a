#pragma once

#include "WeekBooksInput.h"

#include <string>
#include <vector>

// The class timetables of one week: one workbook per class, gathered on the user-interface thread.

struct ClassTimetableClass : WeekBookInput {
    std::vector<std::string> labels;  // per slot of the week (day × periods + period); empty: template kept
};

// Day headings "4/8\r\n(月)", period headings "\r\n１\r\n".
struct ClassTimetableInput : WeekBooksInput {
    std::vector<ClassTimetableClass> classes;  // combined classes have none
};

// date: a day of the week (the export passes its Monday); its month and day name the steps.
ClassTimetableInput GatherClassTimetables(const ReportSources& sources, const ReportRequest& request,
                                          const Date& date);
