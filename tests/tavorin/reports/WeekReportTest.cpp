/*
 * Checks the weekly report from gathered input to finished workbook, and the staging step that
 * protects a report already on disk. A staged report copies the template to a path of its own, the
 * caller fills that copy, and a commit puts it where the target name leads; until then the target
 * keeps its old content. The tests cover the refusals (another user's lock, a pipe, a link to a
 * pipe), the links that must survive, and the rule that no staged copy is left behind after
 * success, refusal or cancelling.
 */
#include "FileUtils.h"
#include "ReportCopy.h"
#include "ReportTestSupport.h"
#include "FileKinds.h"
#include "XlsxFixture.h"
#include "YearPlanReports.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class WeekReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportSchoolShape shape;
        // Two kinds of week make the report name the kind: the title reads "A週日程" and column D
        // carries "A" under its "AB\n週" heading.
        shape.weekKinds = 2;
        BuildReportSchool(doc, shape);
        // The holiday name and the comment sit on the Monday that the two-month test exports; they
        // are expected in C5 and A2.
        SetDayText(doc, Date(2024, 4, 29), YearSchedule::FLD_HOLIDAY, "昭和の日");
        SetDayText(doc, Date(2024, 4, 29), YearSchedule::FLD_WEEK_REPORT_COMMENT,
                   YearSchedule::MakeCommentText(YearSchedule::FLD_WEEK_REPORT_COMMENT, {{16, "教育実習"}}));
    }

    // Only builds the input; nothing is exported until a test passes it on, which lets a test
    // prepare the target folder or a lock in between.
    WeekReportInput Gather(const std::string& folder, const Date& monday)
    {
        return GatherWeekReport(ReportSources(doc), ReportRequest{folder, ShippedTemplate("週報テンプレート.xlsx"), false},
                                monday);
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(WeekReportTest, AWeekAcrossTwoMonths)
{
    const ReportResult result = ExportXlsWeekReport(Gather(OutputFolder("週報"), Date(2024, 4, 29)), ReportFillContext());
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(std::filesystem::path(result.path).filename().string(), "週報_令和6年度_第05週_20240429.xlsx");
    const WrittenBook book(result.path, {{"週報", "A1:AB90"}});
    EXPECT_TRUE(book.Markers("週報").empty()) << ::testing::PrintToString(book.Markers("週報"));
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A1", "令和6年度　第05週　週報（4/29～5/5）　A週日程　第一中学校"},
        {"A2", "教育実習"}, {"A3", ""},   {"D4", "AB\n週"}, {"J4", "校時"}, {"K4", "1年"}, {"O4", "5年"},
        {"P4", ""},         {"A5", "29.000000"}, {"B5", "月"}, {"C5", "昭和の日"}, {"D5", "A"}, {"J5", "１"},
        {"K5", "月１"},     {"O10", "月６"}, {"A11", "30.000000"}, {"A17", "1.000000"}, {"K17", "水１"},
        {"A41", "5.000000"}, {"K41", ""},
    };
    // Each day takes six rows from row 5, so Tuesday starts at 11, Wednesday at 17 and Sunday at 5
    // + 6 * 6 = 41. Column A holds the day of the month as a number, hence "29.000000", and it
    // starts again at 1 on Wednesday. O10 is Monday's sixth period for the fifth grade.
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At("週報", address), text) << address;
    // Sunday's block starts at row 41 and is six rows high, so the sheet ends at 41 + 5 = 46.
    EXPECT_EQ(book.LastRow("週報"), 46);
}

TEST_F(WeekReportTest, NothingForAWeekOutsideThePlanAndNoReplacingAWorkbookInUse)
{
    const std::string folder = OutputFolder("週報");
    // This has to run before the folder is created below, since it also proves that a run with
    // nothing to write makes no folder.
    const ReportResult outside = ExportXlsWeekReport(Gather(folder, Date(2025, 4, 7)), ReportFillContext());
    EXPECT_EQ(outside.status, ReportStatus::NothingToWrite);
    EXPECT_EQ(outside.path, "");
    EXPECT_FALSE(std::filesystem::exists(folder));

    const WeekReportInput in = Gather(folder, Date(2024, 4, 8));
    std::filesystem::create_directories(folder);
    // The lock alone is enough for a refusal: no workbook exists under the report's name yet, and
    // the last check makes sure none was made.
    WriteTextFile(WorkbookLockPath(in.file.Path()), "other,user,host,now,file:///home/other;");
    int type = 0;
    ExceptionOf([&] { ExportXlsWeekReport(in, ReportFillContext()); }, &type);
    EXPECT_EQ(type, ERRTYPE_FILE_DELETE);
    EXPECT_FALSE(std::filesystem::exists(in.file.Path()));
}

TEST(StagedReport, AWorkbookAnotherUsersOfficeHoldsIsNotReplaced)
{
    const std::string source = ShippedTemplate("週報テンプレート.xlsx");
    const std::string target = ScratchPath(".xlsx");
    const std::string templateBytes = FileBytes(source);
    // Text that differs from the template shows later which of the two the target holds.
    WriteTextFile(target, "the user's open copy");
    const std::string lock = WorkbookLockPath(target);
    WriteTextFile(lock, "someone,user,host,01.01.2025 10:00,file:///home/someone/.config/libreoffice/4;");
    int type = 0;
    ExceptionOf([&] { StagedReport staged(source, target); }, &type);
    EXPECT_EQ(type, ERRTYPE_FILE_DELETE);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "the user's open copy");
    EXPECT_FALSE(std::filesystem::exists(StagedReportPath(target)));

    // The same source and target now go through, so the lock was the reason for the refusal above.
    std::filesystem::remove(lock);
    // The type still holds the earlier refusal and must be cleared for the zero check below to
    // mean that nothing was thrown.
    type = 0;
    std::string before;
    std::string staged;
    ExceptionOf(
        [&] {
            // The report lives only inside this lambda, so the checks after it also see what its
            // destructor leaves behind.
            StagedReport report(source, target);
            // The report keeps what it held until the filled copy is committed.
            ReadWholeFile(target, before);
            ReadWholeFile(report.Path(), staged);
            EXPECT_TRUE(report.Commit());
        },
        &type);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(before, "the user's open copy");
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of a whole workbook.
    EXPECT_TRUE(staged == templateBytes);
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_TRUE(bytes == templateBytes);
    EXPECT_FALSE(std::filesystem::exists(StagedReportPath(target)));
}

// An office that has the workbook open keeps its lock beside the file itself: a report written through a
// symbolic link from another folder meets that lock and is refused too.
TEST(StagedReport, AWorkbookAnotherUsersOfficeHoldsIsNotReplacedThroughALink)
{
    const std::string source = ShippedTemplate("週報テンプレート.xlsx");
    const std::string shared = ScratchPath("-shared");
    const std::string desktop = ScratchPath("-desktop");
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(desktop);
    const std::string target = shared + "/週報.xlsx";
    const std::string link = desktop + "/週報.xlsx";
    WriteTextFile(target, "the user's open copy");
    std::filesystem::create_symlink(target, link);
    // The lock lies in the shared folder beside the real file and none lies beside the link, so
    // the link must be followed before looking for a lock.
    WriteTextFile(WorkbookLockPath(target), "someone,user,host,01.01.2025 10:00,file:///home/someone/.config/libreoffice/4;");
    int type = 0;
    ExceptionOf([&] { StagedReport staged(source, link); }, &type);
    EXPECT_EQ(type, ERRTYPE_FILE_DELETE);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "the user's open copy");
    EXPECT_FALSE(std::filesystem::exists(StagedReportPath(link)));
}

// A report's name that is a pipe, or a link leading to one, is refused before anything is copied, and a
// filled copy is never moved onto one that came meanwhile: the pipe and the link stay.
TEST(StagedReport, NothingIsMovedOntoAPipeOrALinkLeadingToOne)
{
    const std::string source = ShippedTemplate("週報テンプレート.xlsx");
    const std::string pipe = ScratchPath(".xlsx");
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    const std::string linked = ScratchPath(".xlsx");
    std::filesystem::create_symlink(pipe, linked);
    // Each target is paired with the words the message must use for it, as a link to a pipe is
    // reported differently from the pipe itself.
    for (const auto& [target, found] : {std::pair<std::string, std::string>{pipe, "名前付きパイプ"},
                                        std::pair<std::string, std::string>{linked, "名前付きパイプへのシンボリックリンク"}}) {
        SCOPED_TRACE(target);
        int type = 0;
        EXPECT_EQ(ExceptionOf([&] { StagedReport staged(source, target); }, &type),
                  "[" + target + "] ファイルに書き込めません。" + found + "で、通常のファイルではありません。");
        // A name of the wrong kind is a write error, whereas a lock held by another user gives the
        // delete error.
        EXPECT_EQ(type, ERRTYPE_FILE_WRITE);
        EXPECT_FALSE(std::filesystem::exists(StagedReportPath(target)));
    }
    const std::string report = ScratchPath(".xlsx");
    {
        // The name is still free here, so construction succeeds; the link appears afterwards, and
        // the commit has to look at the target again. It answers false instead of throwing.
        StagedReport staged(source, report);
        std::filesystem::create_symlink(pipe, report);
        EXPECT_FALSE(staged.Commit());
    }
    // KindOf reports a link as a link instead of following it, so these checks show that neither
    // the pipe nor the two links were replaced.
    EXPECT_EQ(file_kinds::KindOf(pipe), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(file_kinds::KindOf(linked), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(file_kinds::KindOf(report), static_cast<mode_t>(S_IFLNK));
    EXPECT_FALSE(std::filesystem::exists(StagedReportPath(report)));
}

// A report's name that is a symbolic link keeps its link, as with every other writer: the report is
// written where it leads, replacing the file there or making it where the link leads to nothing, also
// on another file system when there is one at hand.
TEST(StagedReport, AReportWrittenWhereALinkStandsGoesWhereItLeads)
{
    const std::string source = ShippedTemplate("週報テンプレート.xlsx");
    const std::string templateBytes = FileBytes(source);
    // The first target gets a file to be replaced; the second is left missing, so its link leads
    // to nothing until the commit.
    std::vector<std::string> targets = {ScratchPath("-kept.xlsx"), ScratchPath("-new.xlsx")};
    WriteTextFile(targets[0], "last year's report");
    struct stat scratch = {};
    struct stat shm = {};
    std::string elsewhere;
    // Different device numbers mean different file systems, between which a plain rename fails.
    // Where /dev/shm is missing, not writable or on the same device, the test runs with two
    // targets.
    if (::stat(std::filesystem::path(targets[0]).parent_path().c_str(), &scratch) == 0
        && ::stat("/dev/shm", &shm) == 0 && shm.st_dev != scratch.st_dev && ::access("/dev/shm", W_OK) == 0) {
        // The process id keeps runs going on at the same time from sharing this file.
        elsewhere = "/dev/shm/tavorin-report-" + std::to_string(::getpid()) + ".xlsx";
        WriteTextFile(elsewhere, "on another file system");
        targets.push_back(elsewhere);
    }
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const std::string link = ScratchPath(".xlsx");
        std::filesystem::create_symlink(target, link);
        {
            StagedReport staged(source, link);
            EXPECT_TRUE(staged.Commit());
        }
        EXPECT_EQ(file_kinds::KindOf(link), static_cast<mode_t>(S_IFLNK));
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(target, bytes));
        EXPECT_TRUE(bytes == templateBytes);
        EXPECT_FALSE(std::filesystem::exists(StagedReportPath(link)));
    }
    if (!elsewhere.empty())
        std::filesystem::remove(elsewhere);
}

TEST_F(WeekReportTest, ACancelledRunStopsBeforeTheOfficeIsAsked)
{
    const WeekReportInput in = Gather(OutputFolder("週報"), Date(2024, 4, 8));
    ReportFillContext context;
    // Answers true from the first time it is asked, so the run stops at its first look.
    context.isCancelled = [] { return true; };
    const ReportResult result = ExportXlsWeekReport(in, context);
    EXPECT_EQ(result.status, ReportStatus::Cancelled);
    EXPECT_EQ(result.path, "");
    // Neither the template's copy nor a part-written workbook is left.
    EXPECT_FALSE(std::filesystem::exists(in.file.Path()));
    EXPECT_FALSE(std::filesystem::exists(StagedReportPath(in.file.Path())));
}

} // namespace
