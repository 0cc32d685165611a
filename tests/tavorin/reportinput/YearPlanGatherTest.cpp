/*
 * Checks the input of the yearly plan workbook: file name, era texts, day markers, day fields, the
 * summary of hour types and the timetable sheets. Most tests use a fixture with the default
 * school; those that vary the year or the number of week kinds build a document of their own in
 * each round. The edits are made on the document first, then a gather function reads it and the
 * result is compared. The last test stands apart and checks how the path of a written plan is
 * stored in the settings.
 */
#include "ReportSchool.h"
#include "YearPlanFile.h"
#include "YearPlanReportsInput.h"
#include "YearSheetsGather.h"

#include <gtest/gtest.h>

namespace {

using Pairs = ReportReplacements;

const std::string kTemplate = "/tmpl/年間計画表テンプレート.xlsx";

class YearPlanGatherTest : public ::testing::Test {
protected:
    void SetUp() override { BuildReportSchool(doc); }

    ReportRequest Request(const std::string& folder = "/out/令和6年度/年間計画") const
    {
        return ReportRequest{folder, kTemplate, true};
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(YearPlanGatherTest, YearlyPlanNamesItsFileAndListsTheEraTexts)
{
    // The date passed in ends up in the file name. The empty text is the configured block, which
    // leaves the default A1:CE400.
    const YearPlanReportInput in = GatherYearSchedule(ReportSources(doc), Request(), "", Date(2024, 5, 10));
    EXPECT_EQ(in.file.Path(), "/out/令和6年度/年間計画/年間計画表_令和6年度_20240510.xlsx");
    EXPECT_EQ(in.file.templatePath, kTemplate);
    // The order is part of the check; EraTexts below picks entries 2, 3 and 6 by position.
    EXPECT_EQ(in.sheets.replacements, (Pairs{{"$SCHOOL_NAME", "第一中学校"},
                                            {"$YEAR", "2024"},
                                            {"$WAREKI_YEAR", "6"},
                                            {"$NENDO", "6"},
                                            {"$WAREKI_NENDO", "6"},
                                            {"平成", "令和"},
                                            {"$GENGO", "令和"}}));
    EXPECT_EQ(in.sheets.kind, DaySheetKind::YearPlan);
    EXPECT_EQ(in.sheets.blockAddress, "A1:CE400");
    EXPECT_TRUE(in.sheets.autoFit);
    // Every day of the plan, then the template's unused markers, which the writer deletes.
    EXPECT_EQ(in.sheets.usedDayCount, 371);
    // The plan runs from 2024/4/1 to 2025/4/6, 53 full weeks or 371 days. The block's 400 rows
    // give 400 - 2 = 398 markers, so the last 27 have no day.
    ASSERT_EQ(in.sheets.days.size(), 398u);
    EXPECT_EQ(in.sheets.days[0].value, "2024/4/1");
    EXPECT_EQ(in.sheets.days[370].value, "2025/4/6");
    EXPECT_TRUE(in.sheets.days[370].day.has_value());
    EXPECT_FALSE(in.sheets.days[371].day.has_value());
    ASSERT_TRUE(in.sheets.summary && in.sheets.timetables);
    EXPECT_EQ(in.sheets.master.periods, (std::vector<std::string>{"１", "２", "３", "４", "５", "６"}));
}

TEST_F(YearPlanGatherTest, TheConfiguredBlockSetsTheDayMarkers)
{
    // The marker count is the block's last row less 2, so CE500 gives 498. A1:CE2 would leave none
    // and falls back to the default, as do a block that does not start at A1 and text that is no
    // plain range. Small letters are accepted and kept as written.
    const struct {
        const char* configured;
        const char* block;
        size_t markers;
    } cases[] = {
        {"", "A1:CE400", 398},          {"A1:CE500", "A1:CE500", 498}, {"a1:ce100", "a1:ce100", 98},
        {"B1:CE400", "A1:CE400", 398},  {"A1:CE2", "A1:CE400", 398},   {"年間", "A1:CE400", 398},
        {"A1:CE400x", "A1:CE400", 398},
    };
    for (const auto& c : cases) {
        const YearPlanReportInput in = GatherYearSchedule(ReportSources(doc), Request(), c.configured, Date(2024, 5, 10));
        EXPECT_EQ(in.sheets.blockAddress, c.block) << c.configured;
        EXPECT_EQ(in.sheets.days.size(), c.markers) << c.configured;
    }
}

TEST(EraTexts, FirstYearOfAnEraAndThePreviousEraOption)
{
    // The school year 2019 is the first of 令和: $NENDO then says 元 while $WAREKI_YEAR keeps the
    // digit 1. With the previous era chosen both read 31.
    const struct {
        int year;
        bool previousEra;
        const char* gengo;
        const char* nendo;
        const char* warekiYear;
        const char* full;
    } cases[] = {
        {2019, false, "令和", "元", "1", "令和元年度"},
        {2019, true, "平成", "31", "31", "平成31年度"},
        {2024, false, "令和", "6", "6", "令和6年度"},
    };
    for (const auto& c : cases) {
        ReportSettingsScope settings;
        // Shared by the whole program and not tied to a document, so each round sets it anew
        // before gathering.
        Wareki::UsePrevGengo = c.previousEra;
        CTavorinDoc doc;
        ActiveDocumentScope active(doc);
        ReportSchoolShape shape;
        shape.year = c.year;
        BuildReportSchool(doc, shape);
        const YearPlanReportInput in =
            GatherYearSchedule(ReportSources(doc), ReportRequest{"/o", "/t/a.xlsx", false}, "", Date(c.year, 6, 1));
        const Pairs& list = in.sheets.replacements;
        EXPECT_EQ(list[2], (std::pair<std::string, std::string>{"$WAREKI_YEAR", c.warekiYear})) << c.year;
        EXPECT_EQ(list[3], (std::pair<std::string, std::string>{"$NENDO", c.nendo})) << c.year;
        EXPECT_EQ(list[6], (std::pair<std::string, std::string>{"$GENGO", c.gengo})) << c.year;
        // The era text comes from the school year, while the digits at the end are the date passed
        // in, June 1 of that year.
        EXPECT_EQ(in.file.fileName, std::string("年間計画表_") + c.full + "_" + std::to_string(c.year) + "0601.xlsx");
    }
}

TEST_F(YearPlanGatherTest, DayTextsHourTypesAndCustomTitles)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_SCHOOL_EVENT, "始業式");
    // Contains an era name and a marker-like word on purpose: the gathered field must come out as
    // typed, untouched by the replacements.
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_NOTE, "平成30年度卒業 $DAY");
    // The third custom field has a text per grade; adding 1 selects the second grade, read back as
    // custom3[1].
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_CUSTOM3 + 1, "二年");
    plan.GetCustomFldCell(YearSchedule::FLD_CUSTOM1)->m_shown = true;
    plan.GetCustomFldCell(YearSchedule::FLD_CUSTOM3)->m_shown = true;
    const YearPlanReportInput in = GatherYearSchedule(ReportSources(doc), Request(), "", Date(2024, 5, 10));
    const YearSheetsInput& sheets = in.sheets;
    EXPECT_EQ(sheets.grades, (std::vector<std::string>{"1年", "2年", "3年", "4年", "5年"}));
    EXPECT_EQ(sheets.periods, 6);
    EXPECT_EQ(sheets.headers[0], "祝\r\n日");
    EXPECT_EQ(sheets.headers[1], "校内行事");
    EXPECT_TRUE(sheets.custom[0].shown);
    // The first custom title is broken over two lines, while the third and fourth stay on one.
    EXPECT_EQ(sheets.custom[0].title, "任意\r\n１");
    EXPECT_FALSE(sheets.custom[1].shown);
    EXPECT_TRUE(sheets.custom[2].shown);
    EXPECT_EQ(sheets.custom[2].title, "任意３");
    EXPECT_EQ(sheets.custom[3].title, "任意４");

    // Day 0 is Monday 4/1, so day 7 is Monday 4/8, in week 2.
    const DayFieldsInput& monday = *sheets.days[7].day;
    EXPECT_EQ(monday.fields[1], "始業式");
    EXPECT_EQ(monday.fields[4], "平成30年度卒業 $DAY");
    EXPECT_EQ(monday.fields[6], "月");
    EXPECT_EQ(monday.fields[7], "2");
    EXPECT_EQ(monday.custom3[1], "二年");
    ASSERT_EQ(monday.hourTypes.size(), 5u);
    ASSERT_EQ(monday.hourTypes[4].size(), 6u);
    // Indexed by grade, then period, both from 0: fifth grade, sixth period.
    EXPECT_EQ(monday.hourTypes[4][5], "月６");
    EXPECT_EQ(sheets.days[6].day->hourTypes[0][0], ""); // a Sunday
}

TEST_F(YearPlanGatherTest, SummaryCountsEachHourTypePerGrade)
{
    // No summary pane has bound the summary: the gather does.
    const SummarySheetInput in = GatherSummarySheet(ReportSources(doc));
    // Five weekdays of six periods, listed day by day, so 月１ is entry 0 and 火１ entry 6.
    ASSERT_EQ(in.hourTypes.size(), 30u);
    EXPECT_EQ(in.hourTypes[0], "月１");
    ASSERT_EQ(in.counts.size(), 30u);
    // 53 Mondays from 2024/4/1 to 2025/3/31.
    EXPECT_EQ(in.counts[0], (std::vector<int>{53, 53, 53, 53, 53}));
    // Turns the first Monday's first period into a Tuesday one for the third grade alone, so that
    // grade's 月１ drops from 53 to 52 and its 火１ rises to 54.
    doc.GetYearSchedule()->DoSetHourType(0, 2, 0, "火１");
    // Comes between the edit and the second gather, so that the counts are read from a document
    // that has taken in the change.
    doc.BringUpToDate();
    const SummarySheetInput after = GatherSummarySheet(ReportSources(doc));
    EXPECT_EQ(after.counts[0][2], 52);
    EXPECT_EQ(after.counts[6][2], 53 + 1);
}

TEST(TimetableGather, LessonsLabelsAndTheHighlightOfDifferingPatterns)
{
    // The highlight needs both more than one week kind and the option; the first two cases each
    // lack one of them.
    const struct {
        int weekKinds;
        bool option;
    } cases[] = {{1, true}, {2, false}, {2, true}};
    for (const auto& c : cases) {
        ReportSettingsScope settings;
        SettingInfo::Instance().SetBool(SettingInfo::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS, c.option);
        CTavorinDoc doc;
        ActiveDocumentScope active(doc);
        ReportSchoolShape shape;
        shape.weekKinds = c.weekKinds;
        BuildReportSchool(doc, shape);
        // Placed in the first pattern alone, so with two week kinds this cell, column 1 of 佐藤's
        // row, differs from the second pattern.
        ASSERT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(0), CPoint(1, 0), "佐藤", "1-1", "国語"));
        auto commented = std::make_shared<CellClass2>();
        ASSERT_TRUE(commented->SetFreeComment("出張"));
        auto list = std::make_shared<CommandList>();
        // Column 2 of the second teacher's row. The cell has no class or subject, so its comment
        // fills the upper text and the lower one stays empty.
        list->Add(doc.GetTeacherScheduleMatrix(0)->SetCell(CPoint(2, 1), commented));
        ASSERT_TRUE(RecordAsEdit(doc, list));

        const TimetableSheetsInput in = GatherTimetableSheets(ReportSources(doc));
        const std::string trace = "kinds " + std::to_string(c.weekKinds) + " option " + std::to_string(c.option);
        ASSERT_EQ(in.teachers.size(), 3u) << trace;
        EXPECT_EQ(in.teachers[0].name, "佐藤");
        EXPECT_EQ(in.teachers[0].grade, -1);
        // Indexed by pattern, teacher and column.
        const TimetableLessonInput& lesson = in.patterns[0][0][1];
        EXPECT_TRUE(lesson.present);
        EXPECT_EQ(lesson.upper, "1-1");
        EXPECT_EQ(lesson.lower, "国語");
        EXPECT_EQ(in.patterns[0][1][2].upper, "出張");
        EXPECT_EQ(in.patterns[0][1][2].lower, "");
        EXPECT_TRUE(in.patterns[0][2][0].present); // an empty lesson is still a lesson cell
        // A second pattern exists only with two week kinds; the third stays empty throughout, as
        // no case has three.
        EXPECT_EQ(in.patterns[1].empty(), c.weekKinds < 2) << trace;
        EXPECT_TRUE(in.patterns[2].empty());
        EXPECT_EQ(in.weekLabels[0], c.weekKinds > 1 ? "A週" : "") << trace;
        EXPECT_EQ(in.weekLabels[1], c.weekKinds > 1 ? "B週" : "") << trace;
        const bool highlight = c.weekKinds > 1 && c.option;
        EXPECT_EQ(in.highlight, highlight) << trace;
        EXPECT_EQ(in.differs[0][1], highlight) << trace;
        // Column 0 was left alone in both patterns, so it is not marked even when the highlight is
        // on.
        EXPECT_FALSE(in.differs[0][0]) << trace;
    }
}

TEST(LastYearPlanFile, RecordedRelativeToTheSettingsFile)
{
    ReportSettingsScope settings;
    // The path of the settings file decides what the stored path is relative to: the directory it
    // lies in becomes the leading dot.
    settings.ini.SetPath("/home/u/.config/t/Tavorin.ini");
    RecordLastYearScheduleFile("/home/u/.config/t/out/年間計画表_令和6年度_20240510.xlsx");
    EXPECT_EQ(settings.ini.GetString("Setting", kLastYearScheduleFileKey, ""),
              "./out/年間計画表_令和6年度_20240510.xlsx");
}

} // namespace
