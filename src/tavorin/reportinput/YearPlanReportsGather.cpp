/*
 * Turns the document's year schedule into the plain inputs of three reports. Each gather function
 * names the target workbook from the plan's year text and a date or month, fills a DaySheetRequest
 * with the block, first day, number of used days and placeholder pairs, and hands it to
 * GatherYearSheets, which copies the day texts. The comment pairs have to be added before that
 * call, because the request's list is copied there. The weekly report stops early when its Monday
 * is not a day of the plan.
 */
#include "YearPlanReportsInput.h"

#include "DocUserSettings.h"
#include "ReportFiles.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "Wareki.h"
#include "YearSchedule.h"
#include "YearSheetsGather.h"

#include <chrono>

namespace {

constexpr auto kDay = std::chrono::hours(24);

std::string EraYearText(int year)
{
    return FormatStr("%d", Wareki(year).GetGengoYear());
}

// The first day of a month of the school year.
Date FirstOfMonth(const YearSchedule& plan, int month)
{
    return Date(plan.GetYearOfMonth(static_cast<unsigned>(month)), month, 1);
}

// Steps day by day from the 28th, which every month has, until the month number changes, so leap
// years need no table. For 1 February 2024 the count starts at 28, the 29th raises it to 29, and 1
// March ends the loop. The argument must be the first of the month, since 27 days are added to it.
int DaysInMonth(const Date& first)
{
    Date day = first;
    day.AddTimeSpan(27 * kDay);
    int count = 28;
    for (;;) {
        Date next = day;
        next.AddTimeSpan(kDay);
        if (next.GetMonth() != first.GetMonth())
            return count;
        day = next;
        ++count;
    }
}

// The two parts of a comment field of the day, as pairs present only when not empty.
void AddCommentPairs(ReportReplacements& list, const YearSchedule::DayInfo* day, unsigned type, int headerKey,
                     int commentKey)
{
    // The monthly report passes its lookup result unchecked, so a day the plan lacks ends here and
    // adds no pairs.
    if (day == nullptr)
        return;
    if (std::string header = day->GetCommentText(type, headerKey); !header.empty())
        list.emplace_back("$HEADER", std::move(header));
    if (std::string comment = day->GetCommentText(type, commentKey); !comment.empty())
        list.emplace_back("$COMMENT", std::move(comment));
}

} // namespace

std::string ReportFileInput::Path() const
{
    return JoinReportPath(folder, fileName);
}

YearPlanReportInput GatherYearSchedule(const ReportSources& sources, const ReportRequest& request,
                                       const std::string& configuredBlock, const Date& today)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    const int year = plan.GetYearOfMonth(4);
    const std::string nendo = plan.GetWarekiNendoText();
    const std::string gengo = plan.GetGengoText();

    YearPlanReportInput in;
    in.file.folder = request.folder;
    in.file.templatePath = request.templatePath;
    // The extension follows the template, because the workbook is made as a copy of it.
    in.file.fileName = "年間計画表_" + plan.GetWarekiNendoFullText() + "_" + ReportDateStamp(today) +
                       TemplateExtension(request.templatePath);

    DaySheetRequest sheets;
    sheets.kind = DaySheetKind::YearPlan;
    sheets.blockAddress = CheckYearPlanBlock(configuredBlock);
    // An empty plan has no first day to start from, so the markers count from today; the used day
    // count is then 0 and no day texts are read.
    sheets.start = plan.GetDayCount() > 0 ? plan.GetStartDate() : today;
    sheets.usedDayCount = static_cast<int>(plan.GetDayCount());
    // The keys include literal template text besides the $ placeholders: 平成 in a template gives
    // way to the plan's own era text.
    sheets.replacements = {{"$SCHOOL_NAME", ReadSchoolName()},
                           {"$YEAR", FormatStr("%d", year)},
                           {"$WAREKI_YEAR", EraYearText(year)},
                           {"$NENDO", nendo},
                           {"$WAREKI_NENDO", nendo},
                           {"平成", gengo},
                           {"$GENGO", gengo}};
    sheets.autoFit = request.autoFit;
    in.sheets = GatherYearSheets(sources, sheets);
    return in;
}

WeekReportInput GatherWeekReport(const ReportSources& sources, const ReportRequest& request, const Date& date)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    const Date monday = date.GetMonday();
    Date end = date;
    end.AddTimeSpan(6 * kDay);

    WeekReportInput in;
    const YearSchedule::DayInfo* day = plan.GetDayInfo(monday.GetTime());
    // Callers must test inPlan first: when it is false, file and sheets stay at their defaults,
    // without folder, name or template.
    in.inPlan = day != nullptr;
    if (!in.inPlan)
        return in;
    const std::string weekNo = day->GetWeekNoText("--");
    const std::string nendo = plan.GetWarekiNendoText();
    const std::string gengo = plan.GetGengoText();
    in.file.folder = request.folder;
    in.file.templatePath = request.templatePath;
    in.file.fileName = "週報_" + plan.GetWarekiNendoFullText() + "_第" + weekNo + "週_" + ReportDateStamp(monday) +
                       TemplateExtension(request.templatePath);

    DaySheetRequest sheets;
    sheets.kind = DaySheetKind::WeekReport;
    sheets.blockAddress = "A1:Z80";
    sheets.start = monday;
    sheets.usedDayCount = 7;
    sheets.replacements = {{"$SCHOOL_NAME", ReadSchoolName()},
                           {"$NENDO", nendo},
                           {"$WAREKI_NENDO", nendo},
                           {"$WEEK_NO", weekNo},
                           {"$WEEK_AB", plan.GetWeekABText(monday.GetTime(), 7, "", "週日程", "-")},
                           {"$MONTH_S", FormatStr("%d", monday.GetMonth())},
                           {"$DAY_S", FormatStr("%d", monday.GetDay())},
                           {"$MONTH_E", FormatStr("%d", end.GetMonth())},
                           {"$DAY_E", FormatStr("%d", end.GetDay())},
                           {"平成", gengo},
                           {"$GENGO", gengo}};
    AddCommentPairs(sheets.replacements, day, YearSchedule::FLD_WEEK_REPORT_COMMENT, 16, 17);
    sheets.autoFit = request.autoFit;
    in.sheets = GatherYearSheets(sources, sheets);
    return in;
}

MonthReportInput GatherMonthReport(const ReportSources& sources, const ReportRequest& request, int month)
{
    CTavorinDoc& doc = sources.Doc();
    YearSchedule& plan = *doc.GetYearSchedule();
    const Date first = FirstOfMonth(plan, month);
    // This is the year of the month's own first day, so January to March can show another number
    // than the yearly plan, which takes April's year.
    const int year = first.GetYear();
    const std::string nendo = plan.GetWarekiNendoText();
    const std::string gengo = plan.GetGengoText();

    MonthReportInput in;
    in.file.folder = request.folder;
    in.file.templatePath = request.templatePath;
    in.file.fileName = "月報_" + plan.GetWarekiNendoFullText() + "_" + FormatStr("%02d月", month) +
                       TemplateExtension(request.templatePath);
    in.sums = GatherMonthSum(sources, month);

    DaySheetRequest sheets;
    sheets.kind = DaySheetKind::MonthReport;
    sheets.blockAddress = "A1:AA300";
    sheets.start = first;
    // The block has 31 markers; in a 30-day month the last one lies past this count and gets no
    // day texts.
    sheets.usedDayCount = DaysInMonth(first);
    sheets.replacements = {{"$SCHOOL_NAME", ReadSchoolName()},
                           {"$YEAR", FormatStr("%d", year)},
                           {"$WAREKI_YEAR", EraYearText(year)},
                           {"$NENDO", nendo},
                           {"$MONTH", FormatStr("%d", month)},
                           {"$WAREKI_NENDO", nendo},
                           {"平成", gengo},
                           {"$GENGO", gengo}};
    // The month's comment texts are read from its first day, as the week's are from its Monday.
    AddCommentPairs(sheets.replacements, plan.GetDayInfo(first.GetTime()), YearSchedule::FLD_MONTH_REPORT_COMMENT, 1,
                    2);
    sheets.autoFit = request.autoFit;
    in.sheets = GatherYearSheets(sources, sheets);
    return in;
}
