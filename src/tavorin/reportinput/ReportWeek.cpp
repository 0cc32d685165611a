/*
 * Finds the week of a date in the dated timetable and reads its lessons and texts for the weekly
 * reports. FindReportWeek comes first: the other week functions rely on the plan row and first
 * hour it sets and do not check them again. Lessons are addressed by hour column and teacher row,
 * with the week's slots counted on from the Monday's first hour. The replacement functions turn
 * the results into keyword and text pairs for the templates.
 */
#include "ReportWeek.h"
#include "WeekBooksInput.h"

#include "CellLesson.h"
#include "CellPeriod.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <chrono>

namespace {

// Compares the calendar day alone, so an hour's time of day does not prevent a match with the
// Monday.
bool SameDay(const Date& a, const Date& b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

bool AnyLessonOnDay(CTavorinDoc& doc, const ReportWeek& week, int day)
{
    MatrixBase2& matrix = *doc.GetMatrixTeacherHour();
    const int teachers = static_cast<int>(doc.GetTeacherList()->GetCount());
    for (int p = 0; p < week.periods; ++p) {
        for (int t = 0; t < teachers; ++t) {
            // With the first hour at 100 and 6 periods, Saturday (day 5) covers columns 100 + 30 +
            // p, that is 130 to 135. This relies on every day having the same number of hours in
            // the list.
            const CPoint pos(week.firstHour + day * week.periods + p, t);
            // The hour list may end before the weekend does; such slots count as having no lesson.
            if (!matrix.IsValidPos(pos))
                continue;
            const CellBase2* cell = matrix.GetCell(pos);
            if (cell != nullptr && !cell->IsEmpty())
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<ReportWeek> FindReportWeek(CTavorinDoc& doc, const Date& date)
{
    ReportWeek week;
    week.monday = date.GetMonday();
    week.sunday = week.monday;
    week.sunday.AddTimeSpan(std::chrono::hours(24 * 6));
    const YearSchedule& plan = *doc.GetYearSchedule();
    week.mondayRow = plan.GetDayIdx(week.monday.GetTime());
    if (week.mondayRow < 0)
        return std::nullopt;
    const CellVector& hours = doc.GetHourList()->GetCells();
    // The extra condition ends the search at the first hour dated on the Monday, which is the
    // start of slot 0.
    for (size_t i = 0; i < hours.size() && week.firstHour < 0; ++i) {
        const auto* hour = dynamic_cast<const CellHour2*>(hours[i].get());
        if (hour != nullptr && SameDay(hour->GetDate(), week.monday))
            week.firstHour = static_cast<int>(i);
    }
    if (week.firstHour < 0)
        return std::nullopt;
    // Must be set before the weekend tests, which use it to compute their columns; at 0 they would
    // find no lesson.
    week.periods = static_cast<int>(plan.GetHourNum());
    week.saturdayUsed = AnyLessonOnDay(doc, week, 5);
    week.sundayUsed = AnyLessonOnDay(doc, week, 6);
    return week;
}

// The slot is day * periods + period, both from 0: with 6 periods, Wednesday's third is 2 * 6 + 2
// = 14. Only the matrix bounds are checked, so a slot of Slots() or more can reach into the
// following week. An absent cell or one of another type gives null through the cast.
const CellClass2* WeekLesson(CTavorinDoc& doc, const ReportWeek& week, int slot, int teacher, bool planned)
{
    MatrixBase2& matrix = planned ? *doc.GetMatrixTeacherHourPlan() : *doc.GetMatrixTeacherHour();
    const CPoint pos(week.firstHour + slot, teacher);
    if (!matrix.IsValidPos(pos))
        return nullptr;
    return dynamic_cast<const CellClass2*>(matrix.GetCell(pos));
}

std::vector<std::pair<std::string, std::string>> WeekSpanReplacements(const ReportWeek& week)
{
    return {{"$FROM_MM", FormatStr("%2d", week.monday.GetMonth())},
            {"$FROM_DD", FormatStr("%2d", week.monday.GetDay())},
            {"$TO_MM", FormatStr("%2d", week.sunday.GetMonth())},
            {"$TO_DD", FormatStr("%2d", week.sunday.GetDay())}};
}

WeekTexts GatherWeekTexts(CTavorinDoc& doc, const ReportWeek& week)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    WeekTexts texts;
    if (const YearSchedule::DayInfo* day = plan.GetDayInfo(week.monday.GetTime()))
        texts.weekNo = day->GetWeekNoText("--");
    texts.weekAB = plan.GetWeekABText(week.monday.GetTime(), 7, "", "週日程", "-");
    // The term is that of the Monday alone. A week whose Monday lies outside every term gets no
    // term text, even if a term begins on its Tuesday.
    if (const std::optional<TermInfo> term = doc.FindTermOfDay(week.mondayRow))
        texts.term = FormatStr("%d学期", term->GetNumber());
    texts.nendo = plan.GetWarekiNendoText();
    texts.gengo = plan.GetGengoText();
    texts.nendoFull = plan.GetWarekiNendoFullText();
    return texts;
}

std::string DayHeading(const Date& day, const char* separator)
{
    return FormatStr("%d/%d", day.GetMonth(), day.GetDay()) + separator + WeekdayKanji(day.GetTime(), "(", ")");
}

std::string GradeName(CTavorinDoc& doc, int index)
{
    const HeaderCellListBase* grades = doc.GetYearTypeList();
    // The negative test must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (grades == nullptr || index < 0 || index >= static_cast<int>(grades->GetCount()))
        return {};
    const CellPtr& grade = grades->GetCells()[static_cast<size_t>(index)];
    if (!grade)
        return {};
    grade->UpdateName();
    return grade->GetName();
}

// Without a week the input is left untouched, so inPlan keeps the value the caller gave it.
// Otherwise the fields common to the weekly sheets are filled and the week is returned for the
// caller's own reading.
std::optional<ReportWeek> BeginWeekInput(CTavorinDoc& doc, const ReportRequest& request, const Date& date,
                                         WeekSheetInput& in)
{
    const std::optional<ReportWeek> week = FindReportWeek(doc, date);
    if (!week)
        return week;
    in.inPlan = true;
    in.autoFit = request.autoFit;
    in.periods = week->periods;
    in.saturdayUsed = week->saturdayUsed;
    in.sundayUsed = week->sundayUsed;
    return week;
}

// nendoFull has no keyword here, so a report that prints it must add its own pair.
std::vector<std::pair<std::string, std::string>> WeekTextReplacements(const WeekTexts& texts)
{
    return {{"$NENDO", texts.nendo}, {"$WAREKI_NENDO", texts.nendo}, {"$WEEK_NO", texts.weekNo},
            {"$WEEK_AB", texts.weekAB}, {"$GAKKI", texts.term}, {"平成", texts.gengo}, {"$GENGO", texts.gengo}};
}
