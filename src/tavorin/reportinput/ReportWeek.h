#pragma once

#include "Date.h"
#include "YearSchedule.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTavorinDoc;
class CellClass2;

// One week of the dated timetable as the weekly reports (class timetables, weekly plans, the
// teachers' and classes' weekly timetables) read it: 7 days of P periods from the Monday's first hour.
struct ReportWeek {
    Date monday;
    Date sunday;
    int mondayRow = -1;  // the Monday's day row of the plan
    int firstHour = -1;  // the first hour of the hour list dated on the Monday
    int periods = 0;
    bool saturdayUsed = false;  // some teacher has a lesson on the day
    bool sundayUsed = false;

    int Slots() const { return 7 * periods; }
};

// The week of a date; none when its Monday is no day of the plan or has no hour.
std::optional<ReportWeek> FindReportWeek(CTavorinDoc& doc, const Date& date);

// The lesson of a teacher in slot s of the week (actual or planned timetable); null for anything else,
// also past the end of the hour list.
const CellClass2* WeekLesson(CTavorinDoc& doc, const ReportWeek& week, int slot, int teacher, bool planned = false);

// "%2d" of the Monday's and Sunday's months and days, under "$FROM_MM", "$FROM_DD", "$TO_MM", "$TO_DD".
std::vector<std::pair<std::string, std::string>> WeekSpanReplacements(const ReportWeek& week);

// The texts of the week every weekly report prints.
struct WeekTexts {
    std::string weekNo;  // "%02d", or "--" when the Monday has none
    std::string weekAB;  // "A週日程", letters day by day, empty without A/B weeks
    std::string term;    // "%d学期" of the term holding the Monday; empty outside every term
    std::string nendo;   // the era year
    std::string gengo;   // the era name
    std::string nendoFull;
};
WeekTexts GatherWeekTexts(CTavorinDoc& doc, const ReportWeek& week);
// The week's year, number, A/B letters, term and era keywords, in the order the weekly timetables apply
// them (after the school name).
std::vector<std::pair<std::string, std::string>> WeekTextReplacements(const WeekTexts& texts);

// The name of the grade at an index of the grade list; empty outside it.
std::string GradeName(CTavorinDoc& doc, int index);

// "4/8\r\n(月)": a day heading of the class timetable.
std::string DayHeading(const Date& day, const char* separator);
