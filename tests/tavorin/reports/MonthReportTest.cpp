#include "PackageCells.h"
#include "ReportCopy.h"
#include "ReportTestSupport.h"
#include "XlsxFixture.h"
#include "YearPlanReports.h"
#include "YearSheetsWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::map<std::string, std::string> kSheets = {{"月報", "A1:AB300"}, {"個別集計表", "A1:CZ900"}};

class MonthReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildReportSchool(doc);
        ASSERT_TRUE(PutAprilLessons(doc));
        SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_SCHOOL_EVENT, "始業式");
        SetDayText(doc, Date(2024, 4, 1), YearSchedule::FLD_MONTH_REPORT_COMMENT,
                   YearSchedule::MakeCommentText(YearSchedule::FLD_MONTH_REPORT_COMMENT,
                                                 {{1, "学校だより"}, {2, "水泳"}}));
    }

    MonthReportInput Gather(const std::string& templatePath)
    {
        return GatherMonthReport(ReportSources(doc), ReportRequest{OutputFolder("月報"), templatePath, true}, 4);
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(MonthReportTest, AprilWithItsPerSubjectSumsInTwoRows)
{
    const MonthReportInput in = Gather(ShippedTemplate("月報テンプレート.xlsx"));
    const ReportResult result = ExportXlsMonthReport(in, ReportFillContext());
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(std::filesystem::path(result.path).filename().string(), "月報_令和6年度_04月.xlsx");
    EXPECT_TRUE(result.leftOut.empty());

    const WrittenBook book(result.path, kSheets);
    const std::string month = "月報";
    EXPECT_TRUE(book.Markers(month).empty()) << ::testing::PrintToString(book.Markers(month));
    // Blocks of six rows (periods 7 and 8 gone), the A/B week, custom and absent grade columns gone.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A1", "令和6年度　4月　月報　　第一中学校"}, {"A2", "学校だより"}, {"A3", "水泳"},
        {"A4", "日"},   {"D4", "週\n№"},  {"J4", "校時"}, {"K4", "1年"}, {"O4", "5年"}, {"P4", ""},
        {"A5", "1.000000"}, {"B5", "月"}, {"D5", "1"},   {"J5", "１"},  {"J10", "６"}, {"K5", "月１"},
        {"O10", "月６"}, {"A11", "2.000000"}, {"K11", "火１"}, {"K41", ""}, {"E47", "始業式"},
        {"A179", "30.000000"}, {"O184", "火６"},
    };
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At(month, address), text) << address;
    EXPECT_EQ(book.LastRow(month), 184);

    const std::string sums = "個別集計表";
    EXPECT_TRUE(book.Markers(sums).empty()) << ::testing::PrintToString(book.Markers(sums));
    // 国語's pairs in slots 1 to 8: its teachers' class-less pairs first, as the pair list holds them, then
    // each class and its teachers; one slot left free, then 数学. Empty pairs are left out; 数学's first
    // week is blank as it had no lesson yet.
    const std::vector<std::pair<const char*, const char*>> sumCells = {
        {"A1", "令和6年度　04月　個別集計表　　第一中学校"},
        {"D4", "4/ 1 01週"}, {"P4", "4/29 05週"}, {"S4", ""},  {"Z4", "4/ 1 01週"},
        {"A6", "国語佐藤"},  {"D6", "3.000000"},  {"A8", "国語鈴木"}, {"A10", "国語高橋"}, {"D11", "0.000000"},
        {"A12", "国語1-1"},  {"C12", "0.000000"}, {"D12", "4.000000"}, {"E12", "4.000000"}, {"D13", "3.000000"},
        {"G12", "0.000000"}, {"H12", "4.000000"}, {"A14", "国語1-1佐藤"}, {"A16", "国語1-1高橋"},
        {"D17", "0.000000"}, {"A18", "国語1-2"}, {"A20", "国語1-2鈴木"}, {"A22", ""}, {"A24", "数学佐藤"},
        {"A26", "数学2-1"},  {"D26", ""},         {"G26", "1.000000"}, {"A28", "数学2-1佐藤"}, {"A30", ""},
        {"W6", ""},
    };
    for (const auto& [address, text] : sumCells)
        EXPECT_EQ(book.At(sums, address), text) << address;
    // Blocks 3 to 20 and one band more are gone.
    EXPECT_LE(book.LastRow(sums), 85);

    // The most lessons of a group in bold, the fewest grey (added to the unfilled white): grade 1's 国語
    // classes and, apart from them, the teachers' class-less pairs.
    EXPECT_TRUE(CellStyleOf(result.path, 2, "D12").bold);
    EXPECT_TRUE(CellStyleOf(result.path, 2, "F12").bold);
    EXPECT_EQ(CellStyleOf(result.path, 2, "D16").fillRgb, "FFCDCDCD");
    EXPECT_FALSE(CellStyleOf(result.path, 2, "D16").bold);
    EXPECT_EQ(CellStyleOf(result.path, 2, "D21").fillRgb, "FFCDCDCD"); // planned: 2 is the lowest of 3 and 2
    EXPECT_FALSE(CellStyleOf(result.path, 2, "D13").bold);              // ... and nothing is highest
    EXPECT_EQ(CellStyleOf(result.path, 2, "D14").fillRgb, "");
    EXPECT_FALSE(CellStyleOf(result.path, 2, "D14").bold);
    EXPECT_TRUE(CellStyleOf(result.path, 2, "D6").bold);
    EXPECT_EQ(CellStyleOf(result.path, 2, "D10").fillRgb, "FFCDCDCD");
    EXPECT_EQ(CellStyleOf(result.path, 2, "D8").fillRgb, "");
}

TEST_F(MonthReportTest, TheRevisionChoosesTheSumsForm)
{
    const MonthReportInput oneRow = Gather(TemplateFixture("month_report_rev12_one_row.xlsx"));
    const ReportResult old = ExportXlsMonthReport(oneRow, ReportFillContext());
    ASSERT_EQ(old.status, ReportStatus::Written);
    const WrittenBook oldBook(old.path, kSheets);
    // Pairs with a teacher only, actual counts with corrections, no blank leading weeks.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A4", "国語佐藤"},    {"B4", "3.000000"},    {"D4", "3.000000"}, {"A5", "国語鈴木"},  {"A6", "国語高橋"},
        {"A7", "国語1-1佐藤"}, {"B7", "3.000000"},    {"A8", "国語1-1高橋"}, {"A9", "国語1-2鈴木"}, {"A10", ""},
        {"A11", "数学佐藤"},   {"A12", "数学2-1佐藤"}, {"B12", "0.000000"}, {"E12", "1.000000"}, {"B2", "4/ 1 01週"},
    };
    for (const auto& [address, text] : cells)
        EXPECT_EQ(oldBook.At("個別集計表", address), text) << address;
    EXPECT_TRUE(oldBook.Markers("個別集計表").empty()) << ::testing::PrintToString(oldBook.Markers("個別集計表"));
    // Blocks 2 to 5 (19 columns each) are gone.
    EXPECT_EQ(oldBook.LastColumn("個別集計表"), "S");

    const MonthReportInput twoRow = Gather(TemplateFixture("month_report_rev13_two_row.xlsx"));
    const ReportResult newer = ExportXlsMonthReport(twoRow, ReportFillContext());
    ASSERT_EQ(newer.status, ReportStatus::Written);
    const WrittenBook newBook(newer.path, kSheets);
    EXPECT_EQ(newBook.At("個別集計表", "A6"), "国語佐藤");
    EXPECT_EQ(newBook.At("個別集計表", "D7"), "3.000000");
}

// The shipped template holds nothing that keeps its day rows in: the rows the month loses leave the
// copy itself, the office loading none of them.
TEST_F(MonthReportTest, TheShippedTemplatesDayRowsLeaveTheCopy)
{
    const std::string copy = ScratchPath("-copy.xlsx");
    std::filesystem::copy_file(ShippedTemplate("月報テンプレート.xlsx"), copy);
    const std::string before = SheetXml(copy, 1);
    const DayRowsGone gone = LeaveDayRowsOutOfCopy(copy, Gather(copy).sheets);
    EXPECT_FALSE(gone.runs.empty());
    EXPECT_FALSE(gone.dayRows.empty());
    EXPECT_LT(SheetXml(copy, 1).size(), before.size());
}

// The shipped template's sums block holds only texts, so the fill takes it from the copy instead of
// the office's reading; a block the copy cannot answer for (a phonetic run here) is read by the
// office. The sums sheet comes out the same either way, row heights included.
TEST_F(MonthReportTest, TheSumsSheetIsTheSameWhetherItsBlockIsReadFromTheCopyOrByTheOffice)
{
    const std::string shipped = ShippedTemplate("月報テンプレート.xlsx");
    const std::string phonetic = ScratchPath("-phonetic.xlsx");
    std::filesystem::copy_file(shipped, phonetic);
    ASSERT_TRUE(AddPhoneticRun(phonetic, 2));
    // The two-row form's block.
    const std::string block = "A1:AX850";
    ASSERT_TRUE(ReadStoredTexts(shipped, "個別集計表", block).has_value());
    ASSERT_FALSE(ReadStoredTexts(phonetic, "個別集計表", block).has_value());

    const auto report = [&](const std::string& templatePath) {
        const ReportResult result = ExportXlsMonthReport(Gather(templatePath), ReportFillContext());
        EXPECT_EQ(result.status, ReportStatus::Written);
        return result.path;
    };
    const std::string fromCopy = report(shipped);
    const std::map<std::string, std::string> copyHeights = RowHeights(SheetXml(fromCopy, 2));
    const TextGrid copyValues = WrittenBook(fromCopy, kSheets).Values("個別集計表");
    const std::string byOffice = report(phonetic);
    const TextGrid officeValues = WrittenBook(byOffice, kSheets).Values("個別集計表");

    EXPECT_EQ(copyValues, officeValues);
    EXPECT_EQ(copyValues[3][3], "4/ 1 01週");
    // The office's reading writes the empty cells below the texts back too; the rows holding
    // anything have the same heights.
    const std::map<std::string, std::string> officeHeights = RowHeights(SheetXml(byOffice, 2));
    ASSERT_FALSE(copyHeights.empty());
    for (const auto& [row, height] : copyHeights) {
        const auto other = officeHeights.find(row);
        ASSERT_NE(other, officeHeights.end()) << row;
        EXPECT_EQ(other->second, height) << row;
    }
}

// The day rows the sheet loses leave the copy before the office loads it where the template lets
// them; a template with a name reaching into them has them deleted in the office instead. The
// monthly sheet comes out the same either way, formats and row heights included, fitted or not.
TEST_F(MonthReportTest, TheMonthlySheetIsTheSameWhetherItsDayRowsLeaveTheCopyOrAreDeleted)
{
    const std::string named = ScratchPath("-named.xlsx");
    std::filesystem::copy_file(ShippedTemplate("月報テンプレート.xlsx"), named);
    std::string workbook = ReadZipEntry(named, "xl/workbook.xml");
    const size_t names = workbook.find("</definedNames>");
    ASSERT_NE(names, std::string::npos);
    workbook.insert(names, "<definedName name=\"下端\">'月報'!$A$250</definedName>");
    PutZipEntry(named, "xl/workbook.xml", workbook);

    for (const bool autoFit : {true, false}) {
        const auto report = [&](const std::string& templatePath) {
            MonthReportInput in = Gather(templatePath);
            in.sheets.autoFit = autoFit;
            const ReportResult result = ExportXlsMonthReport(in, ReportFillContext());
            EXPECT_EQ(result.status, ReportStatus::Written) << autoFit;
            return result.path;
        };
        const std::string left = report(ShippedTemplate("月報テンプレート.xlsx"));
        const std::string leftSheet = SheetXml(left, 1);
        const std::string leftCsv = autoFit ? ConvertedCsv(left) : std::string();
        const std::string deleted = report(named);

        EXPECT_NE(leftSheet.find("<row r=\"184\""), std::string::npos) << autoFit;
        EXPECT_EQ(SheetXml(deleted, 1), leftSheet) << autoFit;
        if (autoFit) {
            EXPECT_NE(leftCsv.find("火６"), std::string::npos);
            EXPECT_EQ(ConvertedCsv(deleted), leftCsv);
        }
    }
}

// The workbook is stored once, whole: a report that raises halfway, or a cancel between its sheets,
// leaves an earlier report of the same name as it was and no copy being filled beside it.
TEST_F(MonthReportTest, ARaisingOrCancelledReportLeavesTheEarlierWorkbookAsItWas)
{
    const auto earlierReportAt = [](const MonthReportInput& in) {
        std::filesystem::create_directories(in.file.folder);
        std::ofstream(in.file.Path(), std::ios::binary) << "earlier report";
    };
    const auto expectEarlierReport = [](const MonthReportInput& in) {
        std::ifstream file(in.file.Path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        EXPECT_EQ(bytes.str(), "earlier report");
        EXPECT_FALSE(std::filesystem::exists(StagedReportPath(in.file.Path())));
        // Nothing else was left beside it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(in.file.folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{std::filesystem::path(in.file.Path()).filename().string()});
    };

    int type = 0;
    const MonthReportInput noHour = Gather(TemplateFixture("month_report_no_hour.xlsx"));
    earlierReportAt(noHour);
    EXPECT_NE(ExceptionOf([&] { ExportXlsMonthReport(noHour, ReportFillContext()); }, &type)
                  .find("$HOUR01～の指定がありませんでした。"),
              std::string::npos);
    EXPECT_EQ(type, ERRTYPE_MESSAGE);
    expectEarlierReport(noHour);

    const MonthReportInput noWeek = Gather(TemplateFixture("month_report_no_week.xlsx"));
    earlierReportAt(noWeek);
    EXPECT_NE(ExceptionOf([&] { ExportXlsMonthReport(noWeek, ReportFillContext()); }, &type)
                  .find("$WEEK_01～の指定がありませんでした。"),
              std::string::npos);
    EXPECT_EQ(type, ERRTYPE_MESSAGE);
    expectEarlierReport(noWeek);

    // A cancel seen at any of the run's checks, before the office opens the copy or between the sheets,
    // ends the run Cancelled without a report; one coming after the last check is too late to stop it.
    const MonthReportInput in = Gather(ShippedTemplate("月報テンプレート.xlsx"));
    ReportResult result;
    for (int cancelAt = 1;; ++cancelAt) {
        SCOPED_TRACE("cancelled from check " + std::to_string(cancelAt) + " on");
        earlierReportAt(in);
        int asked = 0;
        ReportFillContext context;
        context.isCancelled = [&asked, cancelAt] { return ++asked >= cancelAt; };
        result = ExportXlsMonthReport(in, context);
        if (asked < cancelAt)
            break;
        EXPECT_EQ(result.status, ReportStatus::Cancelled);
        EXPECT_EQ(result.path, "");
        expectEarlierReport(in);
    }

    // The run the cancel came too late for replaces it with both sheets filled.
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(result.path, in.file.Path());
    const WrittenBook book(result.path, kSheets);
    EXPECT_EQ(book.At("月報", "K5"), "月１");
    EXPECT_EQ(book.At("個別集計表", "A6"), "国語佐藤");
    EXPECT_FALSE(std::filesystem::exists(StagedReportPath(in.file.Path())));
}

} // namespace
