#pragma once

#include "ColorRef.h"
#include "ExportPlan.h"
#include "WeekBooksInput.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The teachers' and classes' weekly timetables of one week ("先生週日課表"), one workbook with a
// teacher sheet and a class sheet, gathered on the user-interface thread.

constexpr int kWeekTableGroups = 8;          // grades 1 to 7, then everyone else
constexpr int kWeekTableSlotsPerGroup = 20;  // rows the template holds per group

// One row of either sheet: who, where in the template, and the week's cells.
struct WeekTableCell {
    std::string text;     // empty: the template's text stays
    bool thick = false;   // emphasis, same-day duplicate or a period over its maximum
    bool differs = false; // not as planned: bold and coloured
};

struct WeekTableRow {
    std::string name;
    int group = kWeekTableGroups - 1;
    int slot = 0;  // within its group, from 0
    std::vector<WeekTableCell> cells;  // per slot of the week (day × periods + period)
};

struct WeekTimetablesInput : WeekSheetInput {
    ReportFileInput file;
    bool teacherPaperA3 = true;
    bool classPaperA3 = true;

    bool gradeHourTypes = false;  // the grade rows show the grades' hour types (newer templates only)
    bool lastGradeDefault = false; // "LastYearRoom2DefaultFlag": the eighth group needs no "<未指定>" row
    ColorRef differsColor = 0;

    ReportReplacements replacements;
    std::vector<std::string> dayHeadings;  // Monday to Sunday, "4/8(月)" (" A" with A/B weeks)
    // The header and day comments of each sheet (0 teachers, 1 classes); empty ones are not written.
    std::array<std::string, 2> headers;
    std::array<std::array<std::string, 7>, 2> comments;
    std::vector<std::string> grades;
    // hourTypes[grade][day][period] of the first seven grades; none where the day or hour type is missing.
    std::vector<std::vector<std::vector<std::optional<std::string>>>> hourTypes;

    std::vector<WeekTableRow> teachers;  // the placed ones
    std::vector<WeekTableRow> classes;
    std::vector<std::string> leftOut;    // beyond the rows of their group
};

// The group of a teacher or class by its grade index: grades 1 to 7 have their own, anything else
// (an eighth grade, none, a name not in the list) goes to the last.
int WeekTableGroup(int gradeIndex, bool hasGradeName);

// date: any day of the week.
WeekTimetablesInput GatherWeekTimetables(const ReportSources& sources, const ReportRequest& request,
                                         const Date& date, const ExportOptions& options);
