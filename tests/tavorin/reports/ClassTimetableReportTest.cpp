/*
 * Exports one school week from a small test school and reads the workbooks back to check that each
 * class gets its own file. The tests call Gather on the fixture's document for the week of 8 April
 * 2024, pass the result to ExportXlsClassSchedule, and open what landed in the folder it returns.
 * The context's step callback is asked before a class is written and can end the export by
 * returning false.
 */
#include "ClassTimetableWriter.h"
#include "ReportTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace {

class ClassTimetableReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportSchoolShape shape;
        shape.rooms = {"1-1", "1-2", "1-A", "101"};
        BuildReportSchool(doc, shape);
        // 1-A is a combined class made of 1-1 and 1-2, so a lesson put in 1-A has to appear in
        // both members' timetables, while 1-A gets no workbook of its own.
        Master(doc, CellKind::Room, "1-A")
            ->SetMemberCells({Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Room, "1-2")});
        PutDatedLesson(doc, Date(2024, 4, 9), 2, "佐藤", "1-1", "国語");
        PutDatedLesson(doc, Date(2024, 4, 9), 2, "鈴木", "1-A", "英語");
        // This Friday lesson is the latest day and the last period used, which leaves the weekend
        // columns and the rows past period 6 empty.
        PutDatedLesson(doc, Date(2024, 4, 12), 6, "高橋", "101", "数学");
    }

    ClassTimetableInput Gather(const std::string& folder, const Date& date)
    {
        return GatherClassTimetables(ReportSources(doc),
                                     ReportRequest{folder, ShippedTemplate("クラス時間割テンプレート.xlsx"), false}, date);
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(ClassTimetableReportTest, AWeekWithoutWeekendLessonsOfSixPeriods)
{
    std::vector<std::string> steps;
    ReportFillContext context;
    context.step = [&steps](const std::string& text) {
        steps.push_back(text);
        return true;
    };
    const ReportResult result = ExportXlsClassSchedule(Gather(OutputFolder("クラス時間割"), Date(2024, 4, 8)), context);
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(std::filesystem::path(result.path).filename().string(), "クラス時間割_令和6年度_第02週_20240408");
    EXPECT_EQ(steps, (std::vector<std::string>{"クラス時間割出力(4月/8日 1-1)", "クラス時間割出力(4月/8日 1-2)",
                                               "クラス時間割出力(4月/8日 101)"}));
    EXPECT_EQ(FilesIn(result.path), (std::vector<std::string>{"クラス時間割_令和6年度_第02週_20240408_1-1.xlsx",
                                                             "クラス時間割_令和6年度_第02週_20240408_1-2.xlsx",
                                                             "クラス時間割_令和6年度_第02週_20240408_101.xlsx"}));

    const std::string first = result.path + "/クラス時間割_令和6年度_第02週_20240408_1-1.xlsx";
    const WrittenBook book(first, {{"クラス時間割", "A1:O20"}});
    EXPECT_TRUE(book.Markers("クラス時間割").empty()) << ::testing::PrintToString(book.Markers("クラス時間割"));
    // Days start at column B and periods at row 6, so Tuesday 9 April, period 2, is C7. The lesson
    // of 1-A and that of 1-1 share this cell, one per line.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A1", "令和6年度　クラス時間割"},
        {"A2", "第一中学校　"},
        {"A3", "第02週　 4月 8日～ 4月14日　"},
        {"A4", "1-1"},
        {"D4", "1年"},
        {"B5", "4/8\n(月)"},
        {"F5", "4/12\n(金)"},
        {"A6", "１"},  // read back trimmed
        {"A11", "６"},
        {"C7", "英語\n国語"},
        {"B6", ""},
    };
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At("クラス時間割", address), text) << address;
    EXPECT_EQ(book.LastColumn("クラス時間割"), "F") << "Saturday and Sunday deleted";
    EXPECT_EQ(book.LastRow("クラス時間割"), 11) << "periods 7 and 8 deleted";

    // The class "101" stays a text; the office's own converter reads the workbook alike.
    const std::string named = result.path + "/クラス時間割_令和6年度_第02週_20240408_101.xlsx";
    EXPECT_EQ(WrittenBook(named, {{"クラス時間割", "A1:O20"}}).At("クラス時間割", "A4"), "101");
    const std::string csv = ConvertedCsv(named);
    EXPECT_NE(csv.find("101,,,1年"), std::string::npos) << csv;
    // The period's digit is stored with line breaks around it; the five commas lead from column A
    // to F, Friday.
    EXPECT_NE(csv.find("\"\n６\n\",,,,,数学"), std::string::npos) << csv;
    const std::string member = ConvertedCsv(result.path + "/クラス時間割_令和6年度_第02週_20240408_1-2.xlsx");
    EXPECT_NE(member.find("英語"), std::string::npos) << member;
    // Membership in 1-A brings 1-2 the shared lesson, but not the one 1-1 has alone in the same
    // period.
    EXPECT_EQ(member.find("国語"), std::string::npos) << member;
}

TEST_F(ClassTimetableReportTest, ASaturdayLessonKeepsSaturdayInEveryWorkbook)
{
    PutDatedLesson(doc, Date(2024, 4, 13), 1, "高橋", "101", "数学", false);
    const ReportResult result = ExportXlsClassSchedule(Gather(OutputFolder("クラス時間割"), Date(2024, 4, 8)),
                                                       ReportFillContext());
    ASSERT_EQ(result.status, ReportStatus::Written);
    // The Saturday lesson belongs to 101, yet the workbook checked is that of 1-2: the column is
    // kept for the whole export, not per class.
    const WrittenBook book(result.path + "/クラス時間割_令和6年度_第02週_20240408_1-2.xlsx",
                           {{"クラス時間割", "A1:O20"}});
    EXPECT_EQ(book.At("クラス時間割", "G5"), "4/13\n(土)");
    EXPECT_EQ(book.LastColumn("クラス時間割"), "G");
}

TEST_F(ClassTimetableReportTest, ACancelKeepsTheWorkbooksWrittenSoFar)
{
    int steps = 0;
    ReportFillContext context;
    // Accepts the first step (1 < 2) and refuses the second, so the export stops before 1-2.
    context.step = [&steps](const std::string&) { return ++steps < 2; };
    const ClassTimetableInput in = Gather(OutputFolder("クラス時間割"), Date(2024, 4, 8));
    const ReportResult result = ExportXlsClassSchedule(in, context);
    EXPECT_EQ(result.status, ReportStatus::Cancelled);
    EXPECT_EQ(result.path, "");
    EXPECT_EQ(steps, 2) << "no step after the refused one";
    // A cancelled result names no path, so the folder comes from the input.
    EXPECT_EQ(FilesIn(in.folder), (std::vector<std::string>{"クラス時間割_令和6年度_第02週_20240408_1-1.xlsx"}));
}

} // namespace
