/*
 * Checks what the month and week reports gather from a small built school before any workbook is
 * written: output paths, key and text replacements, day blocks and whether the week lies in the
 * plan. The fixture fills a fresh document for each of its tests; a test may then change single
 * day texts, and only afterwards gathers, because the gather reads the document as it stands.
 * Results are compared as whole replacement lists where the full set matters, and looked up by key
 * where one entry does.
 */
#include "ReportSchool.h"
#include "YearPlanReportsInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Pairs = ReportReplacements;

// Gives a pointer into the list itself, or null when the key is absent, so a test can tell a
// missing pair from one with an empty text. The pointer is good only as long as the list lives.
const Pairs::value_type* Find(const Pairs& list, const std::string& key)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == key; });
    return it == list.end() ? nullptr : &*it;
}

class DayReportGatherTest : public ::testing::Test {
protected:
    void SetUp() override { BuildReportSchool(doc); }

    ReportRequest Request(const std::string& folder) const
    {
        return ReportRequest{folder, "/tmpl/週報テンプレート.xlsx", false};
    }

    // Members are built in this order and destroyed in reverse: the settings are in place before
    // the document exists, and the scope holding a reference to the document ends before the
    // document does.
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

// January and February belong to school year 2024 but to calendar year 2025, so $YEAR and
// $WAREKI_YEAR move on to 2025 and 7 while $NENDO and $WAREKI_NENDO stay at 2024's 6.
TEST_F(DayReportGatherTest, MonthReportTakesTheMonthsCalendarYearAndItsDays)
{
    const struct {
        int month;
        int days;
        const char* year;
        const char* file;
    } cases[] = {
        {4, 30, "2024", "月報_令和6年度_04月.xlsx"},
        {5, 31, "2024", "月報_令和6年度_05月.xlsx"},
        {2, 28, "2025", "月報_令和6年度_02月.xlsx"},
        {1, 31, "2025", "月報_令和6年度_01月.xlsx"},
    };
    for (const auto& c : cases) {
        const MonthReportInput in = GatherMonthReport(ReportSources(doc), Request("/out/月報"), c.month);
        EXPECT_EQ(in.file.Path(), std::string("/out/月報/") + c.file);
        EXPECT_EQ(in.sheets.kind, DaySheetKind::MonthReport);
        EXPECT_EQ(in.sheets.blockAddress, "A1:AA300");
        EXPECT_EQ(in.sheets.usedDayCount, c.days) << c.month;
        // The day list has 31 entries whatever the month; usedDayCount tells how many of them
        // count. For February 2025 the entry at index 30 is three days past the 28th, so it shows
        // 31 - 28 = "3".
        ASSERT_EQ(in.sheets.days.size(), 31u);
        EXPECT_EQ(in.sheets.days[0].value, "1");
        // The marker past a short month shows the next month's first day; its block is deleted.
        EXPECT_EQ(in.sheets.days[30].value, c.days == 31 ? "31" : std::to_string(31 - c.days));
        // The whole list is compared, so a pair too many fails as well as a missing one. No
        // comment text was set, hence neither $HEADER nor $COMMENT appears here.
        EXPECT_EQ(in.sheets.replacements,
                  (Pairs{{"$SCHOOL_NAME", "第一中学校"},
                         {"$YEAR", c.year},
                         {"$WAREKI_YEAR", c.year == std::string("2024") ? "6" : "7"},
                         {"$NENDO", "6"},
                         {"$MONTH", std::to_string(c.month)},
                         {"$WAREKI_NENDO", "6"},
                         {"平成", "令和"},
                         {"$GENGO", "令和"}}));
        // The same key carries different texts in the two parts of one report: April is "4" in the
        // day sheets but "04" in the sums.
        const std::string twoDigits = (c.month < 10 ? "0" : "") + std::to_string(c.month);
        EXPECT_EQ(Find(in.sums.replacements, "$MONTH")->second, twoDigits);
    }
}

TEST_F(DayReportGatherTest, CommentPartsArePresentOnlyWhenNotEmpty)
{
    // The month's comment is stored on the first day of the month and the week's on its Monday,
    // 2024/6/10. Part 2 of the month comment comes out as $COMMENT and part 16 of the week comment
    // as $HEADER; the part left unset must give no pair at all, not an empty one.
    SetDayText(doc, Date(2024, 6, 1), YearSchedule::FLD_MONTH_REPORT_COMMENT,
               YearSchedule::MakeCommentText(YearSchedule::FLD_MONTH_REPORT_COMMENT, {{2, "水泳指導開始"}}));
    SetDayText(doc, Date(2024, 6, 10), YearSchedule::FLD_WEEK_REPORT_COMMENT,
               YearSchedule::MakeCommentText(YearSchedule::FLD_WEEK_REPORT_COMMENT, {{16, "教育実習"}}));
    const Pairs month = GatherMonthReport(ReportSources(doc), Request("/m"), 6).sheets.replacements;
    EXPECT_EQ(Find(month, "$HEADER"), nullptr);
    ASSERT_NE(Find(month, "$COMMENT"), nullptr);
    EXPECT_EQ(Find(month, "$COMMENT")->second, "水泳指導開始");
    const Pairs week = GatherWeekReport(ReportSources(doc), Request("/w"), Date(2024, 6, 10)).sheets.replacements;
    ASSERT_NE(Find(week, "$HEADER"), nullptr);
    EXPECT_EQ(Find(week, "$HEADER")->second, "教育実習");
    EXPECT_EQ(Find(week, "$COMMENT"), nullptr);
}

TEST_F(DayReportGatherTest, WeekReportAcrossTwoMonthsAndWithoutAWeekNumber)
{
    // Clearing the Monday's week number makes both the file name and $WEEK_NO fall back to "--".
    // The week runs from 4/29 to 5/5, so the start and end keys differ in month, and the day at
    // index 2 is May 1.
    SetDayText(doc, Date(2024, 4, 29), YearSchedule::FLD_WEEK_NO, "");
    const WeekReportInput in = GatherWeekReport(ReportSources(doc), Request("/out/週報"), Date(2024, 4, 29));
    ASSERT_TRUE(in.inPlan);
    EXPECT_EQ(in.file.Path(), "/out/週報/週報_令和6年度_第--週_20240429.xlsx");
    EXPECT_EQ(in.sheets.replacements, (Pairs{{"$SCHOOL_NAME", "第一中学校"},
                                           {"$NENDO", "6"},
                                           {"$WAREKI_NENDO", "6"},
                                           {"$WEEK_NO", "--"},
                                           {"$WEEK_AB", ""},
                                           {"$MONTH_S", "4"},
                                           {"$DAY_S", "29"},
                                           {"$MONTH_E", "5"},
                                           {"$DAY_E", "5"},
                                           {"平成", "令和"},
                                           {"$GENGO", "令和"}}));
    EXPECT_EQ(in.sheets.usedDayCount, 7);
    ASSERT_EQ(in.sheets.days.size(), 7u);
    EXPECT_EQ(in.sheets.days[2].value, "1");

    // The last week of the plan: its Monday is a day of the plan.
    EXPECT_TRUE(GatherWeekReport(ReportSources(doc), Request("/w"), Date(2025, 3, 31)).inPlan);
    // The plan covers 2024/4/1 to 2025/4/6, so these are the nearest Mondays outside it, one after
    // its end and one before its start.
    EXPECT_FALSE(GatherWeekReport(ReportSources(doc), Request("/w"), Date(2025, 4, 7)).inPlan);
    EXPECT_FALSE(GatherWeekReport(ReportSources(doc), Request("/w"), Date(2024, 3, 25)).inPlan);
}

TEST(WeekReportGather, WeekLettersFollowTheDays)
{
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active(doc);
    ReportSchoolShape shape;
    shape.weekKinds = 2;
    BuildReportSchool(doc, shape);
    // The gathered input is a temporary that dies at the end of the return statement. The lambda's
    // deduced return type is a plain string, so the text is copied out before the pointer from
    // Find goes stale.
    auto weekAB = [&](const Date& monday) {
        return Find(GatherWeekReport(ReportSources(doc), ReportRequest{"/w", "/t.xlsx", false}, monday).sheets.replacements,
                    "$WEEK_AB")
            ->second;
    };
    EXPECT_EQ(weekAB(Date(2024, 4, 1)), "A週日程");
    EXPECT_EQ(weekAB(Date(2024, 4, 8)), "B週日程");
    // A week whose seven days agree prints a single letter. With Wednesday's letter cleared the
    // days no longer agree, so each is printed from Monday to Sunday, with "-" in third place for
    // the empty one.
    SetDayText(doc, Date(2024, 4, 10), YearSchedule::FLD_WEEK_AB, "");
    EXPECT_EQ(weekAB(Date(2024, 4, 8)), "BB-BBBB週日程");
}

} // namespace
