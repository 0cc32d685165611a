#pragma once

#include "ColorRef.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the writer of the day-by-day sheets (yearly plan, monthly and weekly report) takes from the
// document: plain texts and numbers, copied on the user-interface thread, so that the export worker
// drives the office alone and never reads the document.

using ReportReplacements = std::vector<std::pair<std::string, std::string>>;

// The main sheet's layout: which sheet, day markers and blocks.
enum class DaySheetKind {
    WeekReport = 0,   // "週報", "$DAY%02d", 7 blocks of 8 rows
    MonthReport = 1,  // "月報", "$DAY%02d", 31 blocks of 8 rows
    YearPlan = 2,     // "年間計画表", "$DAY%03d", one row per day
};

// The nine standard day fields in the order of their header placeholders.
constexpr int kStdDayFieldCount = 9;
// "$" + key is a field's header placeholder.
extern const std::array<const char*, kStdDayFieldCount> kStdDayFieldKeys;
// The plan's field type of each standard field.
extern const std::array<unsigned, kStdDayFieldCount> kStdDayFieldTypes;
// Index of "AB週" among the standard fields.
constexpr int kWeekABFieldIndex = 8;

constexpr int kSheetGradeSlots = 7;
constexpr int kSheetPeriods = 8;

// The texts of one day of the plan.
struct DayFieldsInput {
    std::array<std::string, kStdDayFieldCount> fields;
    // hourTypes[g][p]: the hour type of grade g at period p, for the capped grades and periods.
    std::vector<std::vector<std::string>> hourTypes;
    std::string custom1;
    std::string custom2;
    std::array<std::string, kSheetGradeSlots> custom3;  // one per grade slot
    std::array<std::string, kSheetGradeSlots> custom4;
};

// One day marker: the text that replaces it, and the day's texts when the plan has that day.
struct DayMarkerInput {
    std::string value;  // "2024/4/1" (yearly plan) or "1" (day of the month)
    std::optional<DayFieldsInput> day;
};

struct CustomFieldInput {
    bool shown = false;
    std::string title;  // for custom 3 and 4 without "$YEAR0" and one trailing line break
};

// The sheet "マスタ".
struct MasterSheetInput {
    std::vector<std::string> periods;  // "１", "２", ... per period of a day; empty from 10 on
    std::vector<std::string> grades;
    std::vector<std::string> hourTypes;
    std::vector<std::string> rooms;
    std::vector<std::string> subjects;
    std::vector<std::string> teachers;
};

// The sheet "集計表": yearly count of each hour type per grade.
struct SummarySheetInput {
    std::vector<std::string> grades;       // the document's grades, at most 7
    std::vector<std::string> hourTypes;    // the first 72 hour types
    std::vector<std::vector<int>> counts;  // [hour type][grade]
};

// One teacher's lesson at one time slot of a week pattern.
struct TimetableLessonInput {
    bool present = false;  // the pattern has a lesson cell there
    std::string upper;     // the free comment, else the class
    std::string lower;     // empty beside a comment, else the subject
};

struct TimetableTeacherInput {
    std::string name;
    int grade = -1;  // index in the grade list; -1 without one
    std::string homeRoom;
};

// The sheets "時間割", "時間割2", "時間割3": the teachers' weekly timetables of week patterns A to C.
struct TimetableSheetsInput {
    std::vector<std::string> hourTypes;
    std::vector<std::string> grades;
    std::string otherGradeName = "その他";
    int periods = 0;
    std::vector<TimetableTeacherInput> teachers;
    bool highlight = false;  // lessons that differ between the patterns are marked
    ColorRef highlightColor = 0xC0C0C0;
    std::vector<std::vector<bool>> differs;  // [teacher][time slot]
    // [pattern][teacher][time slot]; the patterns the plan does not use are left empty.
    std::array<std::vector<std::vector<TimetableLessonInput>>, 3> patterns;
    std::array<std::string, 3> weekLabels;  // "$WEEK_AB" of each sheet
};

// Everything the day sheets writer needs for one workbook.
struct YearSheetsInput {
    DaySheetKind kind = DaySheetKind::YearPlan;
    std::string blockAddress;  // the main sheet's block, from A1
    int usedDayCount = 0;      // day markers that carry days of the report; the rest are deleted
    ReportReplacements replacements;
    bool autoFit = false;

    std::array<std::string, kStdDayFieldCount> headers;  // the header values of the standard fields
    std::array<std::string, kSheetPeriods> periodTexts;  // "１" to "８", the values of "$HOUR01" on
    std::vector<std::string> grades;                     // the document's grades
    int periods = 0;                                     // periods per day
    std::array<CustomFieldInput, 4> custom;
    int weekKinds = 1;  // A/B week kinds of the plan; 1: none
    // One entry per day marker of the block, from the first.
    std::vector<DayMarkerInput> days;

    MasterSheetInput master;
    std::optional<SummarySheetInput> summary;        // yearly plan only
    std::optional<TimetableSheetsInput> timetables;  // yearly plan only
};
