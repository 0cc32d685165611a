#pragma once

#include "ExportPlan.h"
#include "WeekBooksInput.h"

#include <optional>
#include <string>
#include <vector>

// The weekly plans of one week: one workbook per teacher, gathered on the user-interface thread.

// One subject-class line of a teacher: the counts as printed.
struct WeekPlanLine {
    std::string subject;
    std::string room;
    std::string week;  // "%d"
    std::string term;  // "12+1" in the correction form, else the sum
    std::string year;
};

struct WeekPlanTeacher : WeekBookInput {
    std::string leftOutName;  // how a line the template has no room for is named
    // Per slot of the week (day × periods + period): the lesson's text; none where the teacher's cell
    // is no lesson (the template's text stays).
    std::vector<std::optional<std::string>> lessons;
    std::vector<WeekPlanLine> lines;
};

// Day headings "4/8(月)" (" A" with A/B weeks), period headings "１".
struct WeekPlanInput : WeekBooksInput {
    // Per day, Monday first: the weekly-plan events, else the school events; none outside the plan.
    std::vector<std::optional<std::string>> events;
    std::vector<WeekPlanTeacher> teachers;
};

// Counts of the weekly plan from one pair's week cells: the actual lessons without corrections.
struct WeekPlanCounts {
    int week = 0;
    int yearThroughWeek = 0;       // the year's total up to and including the week
    int correction = 0;
    int termStartWeek = 0;         // the term's first week: its count and its year total
    int termStartYear = 0;
    bool termStartFound = false;
};
// The three printed counts; includeThisWeek adds the week to the totals, withOffset prints
// "total+correction" instead of their sum.
WeekPlanLine WeekPlanLineTexts(const WeekPlanCounts& counts, bool includeThisWeek, bool withOffset);

// date: a day of the week (the export passes its Monday); its month and day name the steps.
WeekPlanInput GatherWeekPlans(const ReportSources& sources, const ReportRequest& request, const Date& date,
                              const ExportOptions& options);
