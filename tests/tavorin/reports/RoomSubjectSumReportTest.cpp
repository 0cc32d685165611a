/*
 * Builds a small school, exports its class-by-subject summary to a workbook and reads that file
 * back to check texts, borders, fills and fonts. The first fixture's Write gathers the input from
 * the document, exports it and returns the result, which the tests open through WrittenBook and
 * CellStyleOf. The derived fixture runs the same export as a background job and checks what the
 * recording shell saw: steps, messages, opened files and the thread of each call. Settings, shell
 * and document belong to the fixture, so several exports inside one test share them.
 */
#include "ReportTestSupport.h"
#include "RoomSubjectSumSchool.h"
#include "RoomSubjectSumWriter.h"
#include "TemplateFiles.h"
#include "TextUtils.h"
#include "XlsxFixture.h"

#include <filesystem>
#include <future>

namespace {

const std::string kSheet = "クラス教科集計表";
// The area reaches past the last subject column the tests expect (BM, column 65, against BX,
// column 76), so a stray text to the right of the table would still be noticed.
const std::map<std::string, std::string> kSheets = {{kSheet, "A1:BX200"}};

// Member order matters: active refers to doc, so it is declared after doc and destroyed before it.
class RoomSubjectSumReportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BuildRoomSubjectSumSchool(doc)); }

    // colorType picks the comparison behind the emphasis (2 against the plan, 1 within the grade),
    // offsetType how corrections count (0 without them, 2 them alone). An exception of the export
    // passes through to the caller.
    ReportResult Write(int colorType, int offsetType, const std::string& templatePath,
                       const std::string& name = "class_subject_sum.xlsx")
    {
        // Set before gathering: the export receives only the gathered input, never the document,
        // so a later change would not reach the report.
        doc.SetDrawSumOffsetType(offsetType);
        const std::string folder = OutputFolder("class-subject");
        std::filesystem::create_directories(folder);
        const RoomSubjectSumInput in =
            GatherRoomSubjectSum(doc, WholeSumView(doc, colorType), folder + "/" + name, templatePath);
        return ExportXlsRoomSubjectSum(in, ReportFillContext());
    }

    static std::string Template() { return ShippedTemplate("クラス教科集計表テンプレート.xlsx"); }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(RoomSubjectSumReportTest, TwelveSubjectsOfSixClassesInThreeGrades)
{
    const ReportResult result = Write(2, 0, Template());
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_TRUE(result.leftOut.empty());
    const WrittenBook book(result.path, kSheets);
    EXPECT_TRUE(book.Markers(kSheet).empty()) << ::testing::PrintToString(book.Markers(kSheet));
    // Each class takes two rows from row 5, actual above planned: the nth class starts at 5 + 2(n
    // - 1), so 3-2, the sixth, has rows 15 and 16. Columns C to E hold the totals, and subjects
    // start at F.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A1", "令和6年度　クラス教科集計表　全期間 2024/04/01～2025/04/06　　第一中学校"},
        {"A2", "補正値無し　TT合算：ON　全クラス表示：OFF"},
        {"A3", "強調表示:計画と比較"},
        {"F4", "国語"}, {"G4", "社会"}, {"Q4", "学活"}, {"R4", ""},
        {"A5", "1-1"}, {"B5", "実績"}, {"B6", "計画"},
        // Values, then the totals over all, the standard and the chosen subjects.
        {"F5", "3.000000"}, {"F6", "3.000000"}, {"G5", "1.000000"}, {"G6", "1.000000"},
        {"C5", "4.000000"}, {"C6", "4.000000"}, {"D5", "3.000000"}, {"D6", "3.000000"},
        {"E5", "1.000000"}, {"E6", "1.000000"},
        {"A7", "1-2"}, {"F7", "1.000000"}, {"C7", "1.000000"}, {"E7", ""},
        {"A9", "2-1"}, {"H9", "1.000000"}, {"H10", "2.000000"},
        // A class without lessons keeps the template's empty cells, its totals too.
        {"A11", "2-2"}, {"F11", ""}, {"C11", ""}, {"C12", ""},
        {"A15", "3-2"}, {"N15", "2.000000"}, {"N16", "1.000000"}, {"D15", "2.000000"},
        {"A17", ""}, {"B17", ""},
    };
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At(kSheet, address), text) << address;
    // The columns of "$SUBJECT013" and on and the rows of the classes past the sixth are gone.
    EXPECT_EQ(book.LastColumn(kSheet), "Q");
    // Four heading rows and six classes of two rows: 4 + 12 = 16.
    EXPECT_EQ(book.LastRow(kSheet), 16);

    // A medium line above each grade's first class and below the last class, over the table.
    for (const char* ref : {"A5", "Q5", "C9", "A13", "A17", "Q17"})
        EXPECT_EQ(CellStyleOf(result.path, 1, ref).top, "medium") << ref;
    // The second classes of their grades, and R5, the first column right of the twelve subjects F
    // to Q, where the line must have stopped.
    for (const char* ref : {"A7", "F11", "A15", "R5"})
        EXPECT_NE(CellStyleOf(result.path, 1, ref).top, "medium") << ref;
    // Standard subjects marked two rows above their names, chosen ones one row above.
    EXPECT_EQ(CellStyleOf(result.path, 1, "F2").fillRgb, "FFC0C0C0");
    EXPECT_EQ(CellStyleOf(result.path, 1, "Q2").fillRgb, "FFC0C0C0");
    EXPECT_EQ(CellStyleOf(result.path, 1, "G2").fillRgb, "");
    EXPECT_EQ(CellStyleOf(result.path, 1, "G3").fillRgb, "FFA6A6A6");
    EXPECT_EQ(CellStyleOf(result.path, 1, "F3").fillRgb, "");
    // Against the plan: fewer than planned bold, more grey added to the unfilled white.
    EXPECT_TRUE(CellStyleOf(result.path, 1, "H9").bold);
    // H9 holds 1 against 2 planned in H10; both rows of the pair take the emphasis, as N15 and N16
    // do below with 2 against 1.
    EXPECT_TRUE(CellStyleOf(result.path, 1, "H10").bold);
    EXPECT_EQ(CellStyleOf(result.path, 1, "N15").fillRgb, "FFCDCDCD");
    EXPECT_EQ(CellStyleOf(result.path, 1, "N16").fillRgb, "FFCDCDCD");
    // 3 against 3 planned: equal values get neither mark.
    EXPECT_FALSE(CellStyleOf(result.path, 1, "F5").bold);
    EXPECT_EQ(CellStyleOf(result.path, 1, "F5").fillRgb, "");

    // The office's own converter reads the same values.
    const std::string csv = ConvertedCsv(result.path);
    // Columns A to G of row 5: class, row label, the three totals (4, 3, 1), then the first two
    // subjects (3, 1).
    EXPECT_NE(csv.find("1-1,実績,4,3,1,3,1"), std::string::npos) << csv.substr(0, 600);
}

TEST_F(RoomSubjectSumReportTest, EmphasisFollowsTheUsersFlagsAndCorrectionsAloneWriteNothingWithoutCorrections)
{
    // Two spellings of "off", one per flag. H9 and N15 are the cells that stood out in the test
    // above with the same arguments, so their plain look comes from the flags.
    settings.ini.SetString("Setting", "ExportXlsMonthSumEmphasisHighFlag", "0");
    settings.ini.SetString("Setting", "ExportXlsMonthSumEmphasisLogFlag", "off");
    const ReportResult plain = Write(2, 0, Template());
    ASSERT_EQ(plain.status, ReportStatus::Written);
    EXPECT_FALSE(CellStyleOf(plain.path, 1, "H9").bold);
    EXPECT_EQ(CellStyleOf(plain.path, 1, "N15").fillRgb, "");

    // The settings last for the whole test, so the flags go back on before the exports below; the
    // last one expects grey cells.
    settings.ini.SetString("Setting", "ExportXlsMonthSumEmphasisHighFlag", "1");
    settings.ini.SetString("Setting", "ExportXlsMonthSumEmphasisLogFlag", "1");
    const ReportResult alone = Write(1, 2, Template());
    ASSERT_EQ(alone.status, ReportStatus::Written);
    const WrittenBook book(alone.path, kSheets);
    EXPECT_EQ(book.At(kSheet, "A2"), "補正値のみ　TT合算：ON　全クラス表示：OFF");
    EXPECT_EQ(book.At(kSheet, "A3"), "強調表示:学年毎比較");
    // All of these but E5's neighbours aside, the cells hold numbers when corrections are left
    // out, so their emptiness comes from the offset type and not from a school without lessons.
    for (const char* ref : {"F5", "F6", "C5", "D5", "E5", "H9", "N15"})
        EXPECT_EQ(book.At(kSheet, ref), "") << ref;
    EXPECT_FALSE(CellStyleOf(alone.path, 1, "F5").bold);

    // Within the grade the fewest stand out grey; of two classes none is the highest.
    const ReportResult corrected = Write(1, 1, Template());
    ASSERT_EQ(corrected.status, ReportStatus::Written);
    const WrittenBook correctedBook(corrected.path, kSheets);
    EXPECT_EQ(correctedBook.At(kSheet, "F5"), "3.000000");
    EXPECT_FALSE(CellStyleOf(corrected.path, 1, "F5").bold);
    // Class 1-2 has 1 lesson of the subject against 3 in 1-1, so it is the fewest of its grade,
    // and its planned row is marked along with the actual one.
    EXPECT_EQ(CellStyleOf(corrected.path, 1, "F8").fillRgb, "FFCDCDCD");
    EXPECT_EQ(CellStyleOf(corrected.path, 1, "F7").fillRgb, "FFCDCDCD");
}

TEST_F(RoomSubjectSumReportTest, ASubjectPastTheTemplatesColumnsIsNamedAsLeftOut)
{
    CTavorinDoc wide;
    // Declared after wide, so the scope ends before the document it refers to.
    ActiveDocumentScope wideActive{wide};
    ReportSchoolShape shape = RoomSubjectSumShape();
    shape.subjects.clear();
    // One subject more than the template has columns for: F to BM are columns 6 to 65, which makes
    // 60.
    for (int n = 1; n <= 61; ++n)
        shape.subjects.push_back(FormatStr("科%02d", n));
    BuildReportSchool(wide, shape);
    // Both lessons belong to class 1-1, one in the subject without a column and one in the last
    // that has one. The total in C5 must therefore be 1, not 2.
    ASSERT_TRUE(PutDatedLesson(wide, Date(2024, 4, 1), 1, "佐藤", "1-1", "科61"));
    ASSERT_TRUE(PutDatedLesson(wide, Date(2024, 4, 1), 2, "佐藤", "1-1", "科60"));
    // The period type comes first, as the summary's date range is then read back from the
    // document.
    wide.SetSumPeriodType(DocDateRules::SUM_YEAR);
    wide.GetSummary<MatrixSumRoomSubject2>()->SetDateRange(wide.GetSumStartDate(), wide.GetSumEndDate());

    const std::string path = OutputFolder("class-subject-wide") + ".xlsx";
    const ReportResult result = ExportXlsRoomSubjectSum(
        GatherRoomSubjectSum(wide, WholeSumView(wide, 0), path, Template()), ReportFillContext());
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(result.leftOut, std::vector<std::string>{"科61"});
    const WrittenBook book(result.path, kSheets);
    EXPECT_EQ(book.At(kSheet, "BM4"), "科60");
    EXPECT_EQ(book.At(kSheet, "BM5"), "1.000000");
    // The total counts only what has a place.
    EXPECT_EQ(book.At(kSheet, "C5"), "1.000000");
    EXPECT_EQ(book.LastColumn(kSheet), "BM");
}

TEST_F(RoomSubjectSumReportTest, AFooterBelowTheClassesKeepsItsText)
{
    // A user's template of ten classes with a note under them.
    const std::string templatePath = OutputFolder("class-subject-footer") + ".xlsx";
    // The edit is made on a copy, so the shipped template stays as it is for the other tests.
    std::filesystem::copy_file(Template(), templatePath, std::filesystem::copy_options::overwrite_existing);
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(templatePath));
        ASSERT_TRUE(excel.SelectSheet(kSheet));
        {
            // Ten classes of two rows fill rows 5 to 24. The inner block ends the RangeInfo before
            // the note is written into row 25, right below them.
            ExcelAccess::RangeInfo rows(excel, ExcelAccess::RangeInfo::Rows);
            rows.Mark(24, 176);
        }
        ASSERT_TRUE(excel.WriteValues("A25:B25", {{"備考", "学校だより参照"}}));
        ASSERT_TRUE(excel.Save());
    }
    const ReportResult result = Write(0, 0, templatePath);
    ASSERT_EQ(result.status, ReportStatus::Written);
    const WrittenBook book(result.path, kSheets);
    EXPECT_EQ(book.At(kSheet, "A15"), "3-2");
    // Six classes are left of ten, so 8 rows go and the note moves up from row 25 to 17.
    EXPECT_EQ(book.At(kSheet, "A17"), "備考");
    EXPECT_EQ(book.At(kSheet, "B17"), "学校だより参照");
    EXPECT_EQ(book.LastRow(kSheet), 17);
}

TEST_F(RoomSubjectSumReportTest, AMissingTemplateRaisesAndAMissingSheetFails)
{
    // The two faults are reported differently: a template that is not there raises an exception,
    // while a workbook without the expected sheet returns Failed with no path.
    int type = 0;
    EXPECT_FALSE(ExceptionOf([&] { Write(0, 0, OutputFolder("none") + "/missing.xlsx"); }, &type).empty());
    EXPECT_EQ(type, 3);

    const std::string other = OutputFolder("class-subject-other") + ".xlsx";
    XlsxBook book;
    book.sheets.push_back({"Sheet1", {{"A1", XlsxCell::Kind::Text, "$SUBJECT001"}}});
    WriteXlsx(other, book);
    const ReportResult result = Write(0, 0, other, "other.xlsx");
    EXPECT_EQ(result.status, ReportStatus::Failed);
    EXPECT_TRUE(result.path.empty());
}

// The pane's job: prepared on this (the user-interface) thread, run on a worker whose calls to the
// user-interface thread are served meanwhile.
class RoomSubjectSumJobTest : public RoomSubjectSumReportTest {
protected:
    void SetUp() override
    {
        RoomSubjectSumReportTest::SetUp();
        TemplateContext templates;
        templates.shippedFolder = TAVORIN_TEMPLATE_DIR;
        templates.userFolder = OutputFolder("class-subject-templates");
        SetTemplateContext(templates);
    }
    // The template context is set through a free function and outlives the fixture, so it is reset
    // here to keep these folders from reaching later tests.
    void TearDown() override { SetTemplateContext(TemplateContext()); }

    void Run(const std::string& path)
    {
        const std::function<void()> work = PrepareRoomSubjectSumExport(doc, WholeSumView(doc, 2), path);
        auto done = std::async(std::launch::async, work);
        // Waiting in short rounds lets this thread serve the worker's calls. Blocking on get() at
        // once would hang as soon as the worker waited for one of them.
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            shell().RunPending();
        // Serves what was queued between the last round and the worker's end; get() then rethrows
        // anything the work threw.
        shell().RunPending();
        done.get();
    }

    RecordingDocShell& shell() { return settings.shell; }

    // Only these four verbs are tied to the user-interface thread; other calls, such as the steps,
    // are not checked.
    void ExpectNoWindowFromTheWorker()
    {
        for (const RecordingDocShell::Call& call : shell().calls) {
            if (call.verb == "message" || call.verb == "open" || call.verb == "busy+" || call.verb == "busy-") {
                EXPECT_TRUE(call.onUiThread) << call.verb << " " << call.text;
            }
        }
    }

    // The log cut down to steps, the finish and messages, in their order, so tests can compare the
    // whole course of a job.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const std::string& line : settings.shell.log)
            if (line.rfind("step:", 0) == 0 || line == "finish" || line.rfind("message:", 0) == 0)
                steps.push_back(line);
        return steps;
    }
};

TEST_F(RoomSubjectSumJobTest, WritesTheWorkbookAndOpensIt)
{
    const std::string path = OutputFolder("class-subject-job") + ".xlsx";
    Run(path);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"step:ひな形チェック", "step:クラス教科集計表出力", "finish"}));
    EXPECT_EQ(shell().opened, std::vector<std::string>{path});
    ExpectNoWindowFromTheWorker();
    const WrittenBook book(path, kSheets);
    EXPECT_EQ(book.At(kSheet, "F5"), "3.000000");
}

TEST_F(RoomSubjectSumJobTest, AMissingTemplateEndsSilentlyAfterTheFirstStep)
{
    TemplateContext none;
    none.shippedFolder = OutputFolder("class-subject-no-shipped");
    none.userFolder = OutputFolder("class-subject-no-user");
    SetTemplateContext(none);
    const std::string path = OutputFolder("class-subject-job-none") + ".xlsx";
    Run(path);
    // Neither "finish" nor a message follows the step.
    EXPECT_EQ(Steps(), std::vector<std::string>{"step:ひな形チェック"});
    EXPECT_TRUE(shell().opened.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RoomSubjectSumJobTest, ACancelledStepEndsTheJobAndFailuresAreTold)
{
    // The second step is the output itself, as the first job test shows, so the job stops with no
    // file at the target.
    shell().cancelAtStep = 2;
    const std::string cancelled = OutputFolder("class-subject-job-cancel") + ".xlsx";
    Run(cancelled);
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    EXPECT_TRUE(shell().messages.empty());

    // A folder that does not exist: the template cannot be copied there.
    shell().cancelAtStep = 0;
    Run(OutputFolder("class-subject-job-nofolder") + "/missing/x.xlsx");
    ASSERT_EQ(shell().messages.size(), 1u);
    // Only the first 30 bytes are compared, as a prefix, because the rest of the message may carry
    // details of the failure.
    EXPECT_EQ(shell().messages[0].rfind(ReportJobErrorText("").substr(0, 30), 0), 0u) << shell().messages[0];
    EXPECT_TRUE(shell().opened.empty());
    ExpectNoWindowFromTheWorker();
}

} // namespace
