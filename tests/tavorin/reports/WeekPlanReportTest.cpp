/*
 * Runs the weekly plan export over a small made-up school and reads back what lands on disk. The
 * fixture fills a document, each test gathers an input for one date and hands it to the exporter,
 * and the checks then open the written workbooks by sheet and cell. A run makes one folder holding
 * one workbook per teacher, so progress, cancelling and file names are tested per teacher.
 */
#include "ReportTestSupport.h"
#include "WeekPlanWriter.h"

#include <algorithm>
#include <filesystem>

namespace {

class WeekPlanReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The school comes first, because the lessons and the day text are put into the document
        // it builds.
        BuildReportSchool(doc);
        PutAprilLessons(doc);
        SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_WEEK_PLAN_EVENT, "始業式");
        options.stampNames = {"校長", "教頭", "主任", "担任"};
    }

    // Takes the options as they stand at the call, so a test has to change them before gathering.
    WeekPlanInput Gather(const std::string& folder, const Date& date)
    {
        return GatherWeekPlans(ReportSources(doc),
                               ReportRequest{folder, ShippedTemplate("週案テンプレート.xlsx"), false}, date, options);
    }

    // Members are destroyed in reverse order, so the scope holding doc ends before doc itself
    // does.
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    ExportOptions options;
};

TEST_F(WeekPlanReportTest, ATeachersWeekWithItsLinesAndNoWeekend)
{
    options.totalsWithOffset = true;
    std::vector<std::string> steps;
    ReportFillContext context;
    // Returning true lets the run go on; the collected texts show one step per teacher, in
    // workbook order.
    context.step = [&steps](const std::string& text) {
        steps.push_back(text);
        return true;
    };
    const ReportResult result = ExportXlsWeekPlan(Gather(OutputFolder("週案"), Date(2024, 4, 8)), context);
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_TRUE(result.leftOut.empty());
    EXPECT_EQ(std::filesystem::path(result.path).filename().string(), "週案_令和6年度_第02週_20240408");
    EXPECT_EQ(steps, (std::vector<std::string>{"週案出力((4月/8日) 佐藤)", "週案出力((4月/8日) 鈴木)",
                                               "週案出力((4月/8日) 高橋)"}));
    EXPECT_EQ(FilesIn(result.path), (std::vector<std::string>{"週案_令和6年度_第02週_20240408_01_佐藤.xlsx",
                                                             "週案_令和6年度_第02週_20240408_02_鈴木.xlsx",
                                                             "週案_令和6年度_第02週_20240408_03_高橋.xlsx"}));

    const std::string sato = result.path + "/週案_令和6年度_第02週_20240408_01_佐藤.xlsx";
    const WrittenBook book(sato, {{"週案", "A1:Z100"}});
    EXPECT_TRUE(book.Markers("週案").empty()) << ::testing::PrintToString(book.Markers("週案"));
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A1", "令和6年度　週案"}, {"I1", "校長"}, {"L1", "担任"}, {"A4", "第一中学校"},
        {"A7", "教科"}, {"C7", "予定"}, {"D7", "実施"}, {"E7", "本学期"}, {"F7", "通年"}, {"G7", "行\n事"},
        {"H6", "4/8(月)"}, {"L6", "4/12(金)"}, {"M6", ""}, {"H7", "始業式"},
        {"G8", "１"}, {"H8", "2-1数学"}, {"G38", "６"}, {"G44", ""},
    };
    // Periods take six rows each: the first starts at row 8, the sixth at 8 + 5 * 6 = 38, and row
    // 44, where a seventh would start, is blank.
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At("週案", address), text) << address;
    // 国語 1-1: three lessons last week; 数学 2-1: one this week, not in the totals; each also as the
    // teacher's subject without a class.
    std::vector<std::string> lines;
    for (const char* row : {"8", "9", "10", "11", "12"})
        lines.push_back(book.At("週案", std::string("A") + row) + " " + book.At("週案", std::string("B") + row) + " " +
                        book.At("週案", std::string("C") + row) + " " + book.At("週案", std::string("E") + row) + " " +
                        book.At("週案", std::string("F") + row));
    // Sorting frees the check from the order of the rows. The fifth row read is blank and becomes
    // four bare spaces, which proves the list ends after four lines.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"    ", "国語  0.000000 3+0 3+0", "国語 1-1 0.000000 3+0 3+0",
                                               "数学  1.000000 0+0 0+0", "数学 2-1 1.000000 0+0 0+0"}));
    EXPECT_EQ(book.LastColumn("週案"), "L") << "Saturday and Sunday deleted";

    const std::string csv = ConvertedCsv(sato);
    EXPECT_NE(csv.find("始業式"), std::string::npos) << csv.substr(0, 800);
    EXPECT_NE(csv.find("2-1数学"), std::string::npos) << csv.substr(0, 800);
    EXPECT_NE(csv.find("3+0"), std::string::npos) << csv.substr(0, 800);
}

TEST_F(WeekPlanReportTest, ACancelKeepsTheWorkbooksWrittenSoFar)
{
    int steps = 0;
    ReportFillContext context;
    // The first call gives 1 < 2 and goes on, the second gives 2 < 2 and stops, so one teacher's
    // workbook is finished.
    context.step = [&steps](const std::string&) { return ++steps < 2; };
    // The input is kept because a cancelled result has an empty path; the folder has to come from
    // here.
    const WeekPlanInput in = Gather(OutputFolder("週案"), Date(2024, 4, 8));
    const ReportResult result = ExportXlsWeekPlan(in, context);
    EXPECT_EQ(result.status, ReportStatus::Cancelled);
    EXPECT_EQ(result.path, "");
    EXPECT_EQ(FilesIn(in.folder), (std::vector<std::string>{"週案_令和6年度_第02週_20240408_01_佐藤.xlsx"}));
}

TEST_F(WeekPlanReportTest, NothingForAWeekOutsideThePlan)
{
    const std::string folder = OutputFolder("週案");
    // The date falls in the next school year, and the run must end before it creates the folder.
    const ReportResult result = ExportXlsWeekPlan(Gather(folder, Date(2025, 4, 7)), ReportFillContext());
    EXPECT_EQ(result.status, ReportStatus::NothingToWrite);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
