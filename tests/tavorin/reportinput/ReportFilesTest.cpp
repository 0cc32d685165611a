/*
 * Checks the helpers that build report file names and folders: cleaning a name part, date stamps,
 * template extensions, joining paths and creating folders. The name helpers are tested on plain
 * strings, while creating folders needs real files, so that test works in a temporary folder made
 * and removed around it.
 */
#include "ReportFiles.h"

#include "ThrowException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ReportFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("tavorin-report-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run can leave a folder of the same name behind, and its files would disturb
        // this one.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path folder;
};

// A slash becomes its full-width form, so "../../etc" stays one file name and cannot climb out of
// the folder. Control characters turn into "_", as do whole names that are empty, "." or "..",
// while "...", backslash, colon and asterisk are kept.
TEST(ReportFileNames, PartsFromTheDocumentStayInsideTheFolder)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"a/b", "a／b"},     {"../../etc", "..／..／etc"}, {"", "_"},  {".", "_"},
        {"..", "_"},         {"...", "..."},              {"1-1", "1-1"}, {"田中\t一郎\x7f", "田中_一郎_"},
        {"a\\b:c*", "a\\b:c*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileNamePart(c.name), c.safe) << c.name;
}

TEST(ReportFileNames, StampsExtensionsAndJoins)
{
    EXPECT_EQ(ReportDateStamp(Date(2025, 1, 5)), "20250105");
    // Only a dot in the last path part counts, so the folder "v1.2" gives no extension.
    EXPECT_EQ(TemplateExtension("/t/v1.2/年間計画表テンプレート.xlsx"), ".xlsx");
    EXPECT_EQ(TemplateExtension("/t/v1.2/template"), "");
    EXPECT_EQ(JoinReportPath("/out/週報", "a.xlsx"), "/out/週報/a.xlsx");
    EXPECT_EQ(JoinReportPath("/out/", "a.xlsx"), "/out/a.xlsx");
}

TEST_F(ReportFilesTest, AFolderThatCannotBeMadeRaisesTheFileSystemError)
{
    const std::string file = Write("plain", "");
    // The parent is a plain file, so creating the folder fails whatever rights the user has.
    const std::string wanted = file + "/年間計画";
    try {
        MakeReportFolder(wanted);
        FAIL() << "no exception";
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_SYSTEM);
        EXPECT_NE(e.GetMessage().find(wanted), std::string::npos) << e.GetMessage();
    }
    // Neither level exists yet: one call must create the year folder and the one inside it.
    MakeReportFolder((folder / "令和6年度/月報").string());
    EXPECT_TRUE(fs::is_directory(folder / "令和6年度/月報"));
}

} // namespace
