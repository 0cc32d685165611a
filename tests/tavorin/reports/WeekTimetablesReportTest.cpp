/*
 * Writes the week timetables for teachers and classes into one workbook and checks texts, styles,
 * paper and row heights. The fixture sets the export options and puts in one emphasised lesson,
 * one that differs from the plan and one on Friday's last period; a test may then change a setting
 * or add a lesson before it calls Write, which gathers and exports in one go. Sheet 1 is the
 * teachers' and sheet 2 the classes'. The shipped template and two older or newer forms show which
 * layout depends on the option and which on the template.
 */
#include "ReportTestSupport.h"
#include "WeekTimetablesWriter.h"
#include "XlsxFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The lowest byte is red: 0xFF is 255, 0x80 is green 128, and blue is 0.
constexpr ColorRef kDiffColor = 0x0080FF;  // RGB(255,128,0)

// The stored height of a sheet row (one-based); 0 when the sheet lists no such row.
double RowHeight(const std::string& sheetXml, int row)
{
    // The closing quote in the search text keeps row 2 from matching row 20. Cutting the text at
    // the match makes the wanted row the first one AttributeOf meets.
    const size_t at = sheetXml.find("<row r=\"" + std::to_string(row) + "\"");
    return at == std::string::npos ? 0.0 : std::atof(AttributeOf(sheetXml.substr(at), "row", "ht").c_str());
}

class WeekTimetablesReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildReportSchool(doc);
        // 高橋 gets no grade on purpose and therefore lands under "<未指定>" when grade rows are
        // written.
        SetGrade("佐藤", "1年");
        SetGrade("鈴木", "2年");
        SettingInfo& info = SettingInfo::Instance();
        info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS, true);
        info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT, true);
        info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_ROOM_WEEK_REPORT, false);
        // Grade rows are off by default here; the tests of the two template forms switch the
        // option on themselves.
        info.SetBool(SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE, false);
        info.SetColor(SettingInfo::COLOR_XLS_DIFF_PLAN_CLASS, kDiffColor);
        // Different sizes for the two sheets show that each follows its own option.
        options.teacherPaperA3 = true;
        options.classPaperA3 = false;

        const Date monday(2024, 4, 8);
        PutDatedLesson(doc, monday, 1, "佐藤", "1-1", "数学");
        // The lesson must already be in the matrix for the cast to find it. The point is column
        // first, then row, and 佐藤 is row 0.
        auto lesson = dynamic_cast<CellClass2*>(doc.GetMatrixTeacherHour()->GetCell(
            CPoint(PeriodColumn(doc, DayRow(doc, monday), 1), 0)));
        lesson->SetEmphasis(true);
        // The false marks this lesson as not matching the plan; it is the one expected in bold and
        // in the difference colour at C8 on both sheets.
        PutDatedLesson(doc, monday, 2, "高橋", "2-1", "国語", false);
        // Friday's sixth period is the last weekday column: five days of six periods are 30
        // columns, from B to AE.
        PutDatedLesson(doc, Date(2024, 4, 12), 6, "鈴木", "1-2", "英語");
        SetDayText(doc, monday, YearSchedule::FLD_WEEK_SCHEDULE_HEADER,
                   YearSchedule::MakeCommentText(YearSchedule::FLD_WEEK_SCHEDULE_HEADER, {{256, "今週の目標"}}));
        SetDayText(doc, Date(2024, 4, 10), YearSchedule::FLD_WEEK_SCHEDULE_COMMENT,
                   YearSchedule::MakeCommentText(YearSchedule::FLD_WEEK_SCHEDULE_COMMENT, {{4097, "短縮授業"}}));
    }

    void SetGrade(const std::string& teacher, const std::string& grade)
    {
        std::static_pointer_cast<CellTeacher2>(Master(doc, CellKind::Teacher, teacher))->GetYearTypeRef().SetName(grade);
    }

    // The default date is a Wednesday, yet the file name and the first day column carry Monday
    // 4/8, so gathering goes back to the start of the week. Settings and lessons have to be in
    // place before the call.
    ReportResult Write(const std::string& templatePath, const Date& date = Date(2024, 4, 10))
    {
        const WeekTimetablesInput in = GatherWeekTimetables(
            ReportSources(doc), ReportRequest{OutputFolder("先生週日課表"), templatePath, false}, date, options);
        return ExportXlsTeacherWeekSchedule(in, ReportFillContext());
    }

    // Gives paper size and orientation as one text. In the workbook format 8 is A3 and 9 is A4, so
    // "8 landscape" belongs to the teachers' sheet.
    static std::string Paper(const std::string& path, int sheet)
    {
        const std::string xml = SheetXml(path, sheet);
        return AttributeOf(xml, "pageSetup", "paperSize") + " " + AttributeOf(xml, "pageSetup", "orientation");
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    ExportOptions options;
};

TEST_F(WeekTimetablesReportTest, TheShippedTemplateWithoutGradeRows)
{
    const ReportResult result = Write(ShippedTemplate("先生週日課表テンプレート.xlsx"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(std::filesystem::path(result.path).filename().string(), "先生週日課表_令和6年度_第02週_20240408.xlsx");
    const WrittenBook book(result.path, {{"先生週日課表", "A1:BZ250"}, {"クラス週日課表", "A1:BZ250"}});
    EXPECT_TRUE(book.Markers("先生週日課表").empty()) << ::testing::PrintToString(book.Markers("先生週日課表"));
    EXPECT_TRUE(book.Markers("クラス週日課表").empty()) << ::testing::PrintToString(book.Markers("クラス週日課表"));
    // Grade rows and free rows gone: one teacher a row, grade by grade; weekends and periods 7 and 8 gone.
    const std::vector<std::pair<const char*, const char*>> teacherCells = {
        {"A1", "令和6年度　第02週　先生週日課表　　　　第一中学校"},
        {"A2", "今週の目標"},
        {"B3", "4/8(月)"}, {"H3", "4/9(火)"}, {"Z3", "4/12(金)"}, {"AF3", ""},
        {"B5", "月1"}, {"G5", "月6"}, {"H5", "火1"}, {"AE5", "金6"},
        {"A6", "佐藤"}, {"A7", "鈴木"}, {"A8", "高橋"}, {"A9", ""},
        {"B6", "1-1数学"}, {"C8", "2-1国語"}, {"AE7", "1-2英語"},
    };
    // Six columns a day put Tuesday at H and Friday at Z. AF3 would be Saturday's heading and is
    // empty because the weekend is deleted.
    for (const auto& [address, text] : teacherCells)
        EXPECT_EQ(book.At("先生週日課表", address), text) << address;
    const std::vector<std::pair<const char*, const char*>> classCells = {
        {"A6", "1-1"}, {"A7", "1-2"}, {"A8", "2-1"}, {"A11", "5-1"}, {"A12", ""},
        {"N4", "短縮授業"}, {"B6", "数学"}, {"C8", "国語"}, {"AE7", "英語"},
    };
    // Rows 6 to 11 hold the six classes. The comment set for Wednesday appears at N4, the first of
    // that day's columns: B + 2 * 6.
    for (const auto& [address, text] : classCells)
        EXPECT_EQ(book.At("クラス週日課表", address), text) << address;

    // Formats as the office stored them.
    // The group line over the first row takes the top edge of the emphasised lesson's frame.
    EXPECT_EQ(CellStyleOf(result.path, 1, "B6").bottom, "thick") << "an emphasised lesson";
    EXPECT_EQ(CellStyleOf(result.path, 1, "B6").top, "medium");
    EXPECT_EQ(CellStyleOf(result.path, 1, "A7").top, "medium") << "each grade's first row";
    EXPECT_EQ(CellStyleOf(result.path, 1, "A8").top, "medium");
    EXPECT_EQ(CellStyleOf(result.path, 1, "A7").fillRgb, "FFF2F2F2") << "every other row shaded";
    EXPECT_EQ(CellStyleOf(result.path, 1, "D7").fillRgb, "FFF2F2F2");
    EXPECT_EQ(CellStyleOf(result.path, 1, "A8").fillRgb, "");
    // The colour reads alpha, red, green, blue. Adding 13 to 255, 128 and 0 gives 268, 141 and 13,
    // and one byte each of these is 0C, 8D and 0D.
    const XlsxCellStyle differs = CellStyleOf(result.path, 1, "C8");
    EXPECT_TRUE(differs.bold);
    EXPECT_EQ(differs.fillRgb, "FF0C8D0D") << "odd rows 13 more per channel";
    EXPECT_TRUE(CellStyleOf(result.path, 2, "C8").bold) << "the class's lesson is not as planned";
    EXPECT_FALSE(CellStyleOf(result.path, 2, "B6").bold);
    EXPECT_EQ(Paper(result.path, 1), "8 landscape");
    EXPECT_EQ(Paper(result.path, 2), "9 landscape");

    // The office's own converter reads the teacher sheet.
    const std::string csv = ConvertedCsv(result.path);
    // The leading line break ties the name to the first column. The empty field after 高橋 is the
    // free first period, so the lesson falls in the second.
    EXPECT_NE(csv.find("\n佐藤,1-1数学,"), std::string::npos) << csv.substr(0, 600);
    EXPECT_NE(csv.find("\n高橋,,2-1国語,"), std::string::npos) << csv.substr(0, 600);
}

TEST_F(WeekTimetablesReportTest, GradeRowsOfTheNewerForm)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE, true);
    const ReportResult result = Write(TemplateFixture("week_timetables_rev12.xlsx"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    const WrittenBook book(result.path, {{"先生週日課表", "A1:BZ250"}});
    EXPECT_TRUE(book.Markers("先生週日課表").empty()) << ::testing::PrintToString(book.Markers("先生週日課表"));
    // 1年 with 佐藤, 2年 with 鈴木, 3年 to 5年 without teachers, then "<未指定>" with 高橋.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"B5", "1.000000"}, {"A6", "1年"}, {"A7", "佐藤"}, {"A8", "2年"}, {"A9", "鈴木"}, {"A10", "3年"},
        {"A13", "<未指定>"}, {"A14", "高橋"}, {"B13", "月１"},
    };
    // In this form row 5 holds bare period numbers, and the day with its period, such as "月１",
    // stands in the grade rows.
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At("先生週日課表", address), text) << address;
}

TEST_F(WeekTimetablesReportTest, TheOlderFormHasNoGradeRowsWhateverTheOption)
{
    // The same setting as in the test before, so the difference in layout comes from the template
    // alone.
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE, true);
    const ReportResult result = Write(TemplateFixture("week_timetables_rev11.xlsx"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    const WrittenBook book(result.path, {{"先生週日課表", "A1:BZ250"}});
    EXPECT_TRUE(book.Markers("先生週日課表").empty()) << ::testing::PrintToString(book.Markers("先生週日課表"));
    EXPECT_EQ(book.At("先生週日課表", "B5"), "月1");
    EXPECT_EQ(book.At("先生週日課表", "A6"), "佐藤");
    EXPECT_EQ(book.At("先生週日課表", "A7"), "鈴木");
    // With the shipped template the same cell has a medium top line where a new grade begins.
    EXPECT_NE(CellStyleOf(result.path, 1, "A7").top, "medium") << "no group lines";
}

TEST_F(WeekTimetablesReportTest, ASundayLessonKeepsSundayAndStillRemovesSaturday)
{
    // 4/14 is the Sunday of the exported week.
    PutDatedLesson(doc, Date(2024, 4, 14), 1, "高橋", "3-1", "国語", false);
    const ReportResult result = Write(ShippedTemplate("先生週日課表テンプレート.xlsx"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    const WrittenBook book(result.path, {{"先生週日課表", "A1:BZ250"}});
    // AF directly follows Friday's last column AE, so Sunday has moved into the place Saturday
    // would have had.
    EXPECT_EQ(book.At("先生週日課表", "AF3"), "4/14(日)");
    EXPECT_EQ(book.At("先生週日課表", "AF5"), "日1");
    EXPECT_EQ(book.At("先生週日課表", "AF8"), "3-1国語");
}

// Without auto-fit the office still measures the rows whose height the template leaves to it, once
// everything is written and deleted: a header of three lines makes its row three lines high.
TEST_F(WeekTimetablesReportTest, RowsLeftToTheOfficeAreMeasuredWithoutAutoFit)
{
    // Takes the place of the one-line header from the fixture and has to be set before Write
    // gathers the day texts.
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_WEEK_SCHEDULE_HEADER,
               YearSchedule::MakeCommentText(YearSchedule::FLD_WEEK_SCHEDULE_HEADER, {{256, "一行目\n二行目\n三行目"}}));
    const ReportResult result = Write(ShippedTemplate("先生週日課表テンプレート.xlsx"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    const std::string xml = SheetXml(result.path, 1);
    // Three lines against one should give about three times the height; asking for more than twice
    // leaves room for margins and font sizes.
    EXPECT_GT(RowHeight(xml, 2), 2 * RowHeight(xml, 3)) << "the header row against the one-line date row";
}

} // namespace
