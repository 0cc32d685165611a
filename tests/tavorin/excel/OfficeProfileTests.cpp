/*
 * Checks how office sessions share a profile folder, treat workbook lock files and start in the
 * background. The tests build small workbooks in the scratch folder, drive them through
 * ExcelAccess, then look at folder listings, process ids and the profile's files. One test runs
 * this same program a second time: environment variables carry its settings there, and a report
 * file brings its answers back. The office and its profile outlive a single test, so a test that
 * must start without an office calls ShutdownOffice first.
 */
#include "ExcelAccess.h"
#include "OfficeSession.h"
#include "OfficeTestEnvironment.h"
#include "OfficeUrl.h"
#include "WorkbookLock.h"

#include "../../support/FileKinds.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <algorithm>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Kind = XlsxCell::Kind;

// What the second copy of the program is told and tells back.
const char* const kChildWorkbook = "TAVORIN_TEST_CHILD_WORKBOOK";
const char* const kChildReport = "TAVORIN_TEST_CHILD_REPORT";

// The folder is created here because ScratchPath only makes up a name. Both cells start as
// "blank", so a later read tells an untouched workbook from a written one.
std::string BookIn(const std::string& folder, const std::string& stem)
{
    std::filesystem::create_directories(folder);
    XlsxBook book;
    book.sheets.push_back({"S", {{"A1", Kind::Text, "blank"}, {"B1", Kind::Text, "blank"}}});
    const std::string path = folder + "/" + stem + ".xlsx";
    WriteXlsx(path, book);
    return path;
}

// A file that cannot be opened reads as an empty string. A report that was never written therefore
// gives empty lines, which the parent test's checks reject.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to compare with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// The files below folder whose name or content holds one of the texts.
std::vector<std::string> FilesMentioning(const std::string& folder, const std::vector<std::string>& texts)
{
    std::vector<std::string> found;
    // With the error code, a folder that cannot be opened gives an empty result instead of an
    // exception. An empty result thus proves something only if the folder exists, which the caller
    // checks separately.
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        const std::string content = FileText(path);
        // A file is listed once for each text it holds, so it can appear twice. The caller only
        // compares with an empty list.
        for (const std::string& text : texts) {
            if (path.find(text) != std::string::npos || content.find(text) != std::string::npos)
                found.push_back(path);
        }
    }
    return found;
}

// The second program: writes the workbook it is given, reports the profile its office ran on.
TEST(OfficeProfileChild, DISABLED_WritesTheWorkbookItIsGiven)
{
    const char* workbook = std::getenv(kChildWorkbook);
    const char* report = std::getenv(kChildReport);
    // Without the variables set by StartSecondProgram there is nothing to work on, so a run by
    // hand stops here.
    ASSERT_NE(workbook, nullptr);
    ASSERT_NE(report, nullptr);
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(workbook));
    const bool reused = OfficeUsesReusedProfile();
    const std::string profile = OfficeProfileFolder();
    EXPECT_TRUE(excel.WriteValues("A1:B1", {{"ChildMarkerText", "written"}}));
    EXPECT_TRUE(excel.Save());
    EXPECT_TRUE(excel.Close());
    // Two lines, in the order the parent reads them: "1" or "0" for the reused profile, then the
    // folder. A failed ASSERT above leaves no report at all.
    WriteTextFile(report, std::string(reused ? "1" : "0") + "\n" + profile + "\n");
}

// Runs this program again with only the child test selected. Returns its process id, which the
// caller must wait for, or 0 if it could not be started.
pid_t StartSecondProgram(const std::string& workbook, const std::string& report)
{
    // These strings own the memory envp points into, so they must stay alive and unchanged until
    // posix_spawn has returned.
    std::vector<std::string> variables = {std::string(kSharedProfileVariable) + "=" + TestOfficeProfileFolder(),
                                          std::string(kChildWorkbook) + "=" + workbook,
                                          std::string(kChildReport) + "=" + report};
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e)
        envp.push_back(*e);
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // The link names the running binary whatever the working directory or argv[0] is.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The DISABLED_ prefix keeps the child test out of ordinary runs, so it needs this flag. The
    // filter keeps the second program from running the parent test and starting a third.
    std::string all = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=OfficeProfileChild.DISABLED_WritesTheWorkbookItIsGiven";
    char* argv[] = {self.data(), all.data(), filter.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number, with 0 for success.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return 0;
    return pid;
}

TEST(OfficeProfile, TwoProgramsExportAtOnceAndTheReusedProfileKeepsNoDocument)
{
    const std::string folder = ScratchPath("-two");
    const std::string ours = BookIn(folder, "TwoProgramsParentBook");
    const std::string theirs = BookIn(folder, "TwoProgramsChildBook");
    const std::string report = ScratchPath(".report");

    // Opened before the second program starts, so the reused profile is already taken when the
    // other office looks for one.
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(ours));
    ASSERT_TRUE(OfficeUsesReusedProfile());
    EXPECT_EQ(OfficeProfileFolder(), TestOfficeProfileFolder());
    // Remembered now, because OfficeProcessId gives 0 after the shutdown.
    const int ourOffice = OfficeProcessId();

    const pid_t child = StartSecondProgram(theirs, report);
    ASSERT_GT(child, 0);
    // Write while the other program works, until it is done.
    int status = 0;
    pid_t ended = 0;
    int writes = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // With WNOHANG, waitpid gives 0 while the child runs, so each round is one write and save
    // beside the working child. The time limit keeps a hanging child from hanging the test.
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) {
        EXPECT_TRUE(excel.WriteValues("A1:B1", {{"ParentMarkerText", std::to_string(++writes)}}));
        EXPECT_TRUE(excel.Save());
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        // The killed child is still waited for, or it would remain as a zombie.
        waitpid(child, &status, 0);
        FAIL() << "the second program did not finish";
    }
    // WEXITSTATUS has a meaning only for a normal exit, so a child ended by a signal must stop the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second program's own checks failed";
    EXPECT_TRUE(excel.Close());

    // The second program ran on a temporary profile of its own, gone with its office.
    std::istringstream told(FileText(report));
    std::string reused, theirProfile;
    std::getline(told, reused);
    std::getline(told, theirProfile);
    EXPECT_EQ(reused, "0");
    EXPECT_NE(theirProfile, TestOfficeProfileFolder());
    EXPECT_FALSE(theirProfile.empty());
    EXPECT_FALSE(std::filesystem::exists(theirProfile));

    ShutdownOffice();
    EXPECT_EQ(OfficeProcessId(), 0);
    EXPECT_TRUE(WaitUntilGone(ourOffice));

    ExcelAccess check;
    ASSERT_TRUE(check.Open(ours));
    // The counter went in as text but is read back as a number with six decimals: after 7 rounds
    // B1 gives "7.000000".
    EXPECT_EQ(check.ReadValues("A1:B1"), (TextGrid{{"ParentMarkerText", std::to_string(writes) + ".000000"}}));
    ASSERT_TRUE(check.Open(theirs));
    EXPECT_EQ(check.ReadValues("A1:B1"), (TextGrid{{"ChildMarkerText", "written"}}));
    EXPECT_TRUE(check.Close());
    // The office ends before the folder and the profile are searched, so whatever it leaves at its
    // exit is seen too.
    ShutdownOffice();

    // Exactly the two workbooks: a leftover lock or temporary file would show up as a third name.
    EXPECT_EQ(EntriesOf(folder), (std::vector<std::string>{"TwoProgramsChildBook.xlsx", "TwoProgramsParentBook.xlsx"}));
    EXPECT_TRUE(std::filesystem::is_directory(TestOfficeProfileFolder()));
    EXPECT_EQ(FilesMentioning(TestOfficeProfileFolder(), {"TwoProgramsParentBook", "TwoProgramsChildBook",
                                                          "ParentMarkerText", "ChildMarkerText"}),
              std::vector<std::string>{});
}

TEST(OfficeProfile, NoLockOfOursBesideAnOpenWorkbookNorAfterAKilledOffice)
{
    const std::string folder = ScratchPath("-locks");
    const std::string path = BookIn(folder, "report");
    const std::vector<std::string> alone = {"report.xlsx"};
    {
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path));
        EXPECT_EQ(EntriesOf(folder), alone);
        EXPECT_TRUE(excel.WriteValues("A1:B1", {{"x", "y"}}));
        EXPECT_TRUE(excel.Save());
        EXPECT_EQ(EntriesOf(folder), alone);

        const int pid = OfficeProcessId();
        // SIGKILL gives the office no chance to clean up, so a lock it had written would still lie
        // beside the workbook.
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        EXPECT_TRUE(WaitUntilGone(pid));
        EXPECT_EQ(EntriesOf(folder), alone);
    }
    // The next export of the file goes through.
    ExcelAccess excel;
    // Nothing calls ShutdownOffice after the kill: Open itself has to get over the dead office.
    ASSERT_TRUE(excel.Open(path));
    EXPECT_TRUE(excel.WriteValues("A1:B1", {{"again", "z"}}));
    EXPECT_TRUE(excel.Save());
}

TEST(OfficeProfile, LocksOfOurOwnOfficesGoLocksOfOthersMakeTheWorkbookReadOnly)
{
    // Our offices write no locks now; one may be left from a build that did.
    const char* tmp = std::getenv("TMPDIR");
    const std::string temp = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    struct Case {
        std::string lock;
        bool readOnly;
    };
    // The profile URL in the lock decides, not the user name. This program's profile and a
    // tavorin-office- folder under the temporary folder count as ours. The fourth case only begins
    // with our profile's path, so comparing prefixes would wrongly claim it. A text that cannot be
    // read counts as another's.
    const std::vector<Case> cases = {
        {"Me,me,here,12.12.2026 10:00," + FileUrlFromPath(TestOfficeProfileFolder()) + ";", false},
        {"Me,me,here,12.12.2026 10:00," + FileUrlFromPath(temp + "/tavorin-office-999999999-AbCdEf") + ";", false},
        {"Other User,other,otherhost,12.12.2026 10:00,file:///home/other/.config/libreoffice/4;", true},
        {"Other User,other,otherhost,12.12.2026 10:00," +
             FileUrlFromPath(TestOfficeProfileFolder() + "-of-someone-else") + ";",
         true},
        {"no lock text anyone could read", true},
    };
    for (const Case& c : cases) {
        // ScratchPath counts up, so each case gets a new folder and no lock is carried over.
        const std::string path = BookIn(ScratchPath("-lock"), "locked");
        const std::string lock = WorkbookLockPath(path);
        WriteTextFile(lock, c.lock);
        ExcelAccess excel;
        // A foreign lock does not make Open fail; it shows only when writing and saving are
        // refused.
        ASSERT_TRUE(excel.Open(path)) << c.lock;
        EXPECT_EQ(excel.WriteValues("A1:B1", {{"x", "y"}}), !c.readOnly) << c.lock;
        EXPECT_EQ(excel.Save(), !c.readOnly) << c.lock;
        EXPECT_TRUE(excel.Close());
        EXPECT_EQ(std::filesystem::exists(lock), c.readOnly) << c.lock;
        if (std::filesystem::exists(lock)) {
            EXPECT_EQ(FileText(lock), c.lock); // never touched
        }
    }
}

TEST(OfficeProfile, TheOfficeStartedInTheBackgroundServesTheNextWorkbook)
{
    // An earlier test may have left its office running, which would hide whether the background
    // start works.
    ShutdownOffice();
    ASSERT_EQ(OfficeProcessId(), 0);
    StartOfficeInBackground();
    ExcelAccess excel;
    // Open follows without any wait, so it may meet an office that is still starting.
    ASSERT_TRUE(excel.Open(BookIn(ScratchPath("-warm"), "first")));
    EXPECT_TRUE(OfficeUsesReusedProfile());
    const int pid = OfficeProcessId();
    StartOfficeInBackground(); // one runs already: nothing happens
    EXPECT_EQ(excel.ReadValues("A1:B1"), (TextGrid{{"blank", "blank"}}));
    // The same process id as before shows that the second call did not replace the office.
    EXPECT_EQ(OfficeProcessId(), pid);
    EXPECT_TRUE(excel.Close());

    // A shutdown while the start is still on its way leaves no office behind.
    ShutdownOffice();
    StartOfficeInBackground();
    ShutdownOffice();
    EXPECT_EQ(OfficeProcessId(), 0);
}

// A pipe at the place of a workbook's lock file is never opened (the export would wait on it): it is no
// lock this program's office made, so the workbook counts as another's.
TEST(OfficeProfile, APipeAsAWorkbooksLockIsNeitherOpenedNorTakenForOurs)
{
    const std::string path = ScratchPath("-pipe-lock") + "/book.xlsx";
    // Only the folder and the pipe exist; the workbook itself is not needed, as its path alone
    // gives the lock's place.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string lock = WorkbookLockPath(path);
    ASSERT_TRUE(file_kinds::MakePipe(lock));
    // Set up before the check, so that a reader coming during it is noticed.
    file_kinds::PipeReaderWatch watch(lock);
    EXPECT_TRUE(IsLockedByAnotherUser(path));
    EXPECT_FALSE(watch.ReaderCame());
    EXPECT_EQ(file_kinds::KindOf(lock), static_cast<mode_t>(S_IFIFO));
}

TEST(OfficeProfile, LockTextsNameTheirOfficesProfile)
{
    // The profile is the fifth field, up to the semicolon; its trailing slash is dropped.
    EXPECT_EQ(LockOwnerProfile("A,b,c,d,file:///home/a/.config/x/OfficeProfile/;"), "/home/a/.config/x/OfficeProfile");
    // An escaped comma does not end a field, so "A\,B" is still the first one. Percent codes are
    // decoded as UTF-8: %E5%B9%B4 becomes 年 and %20 a space.
    EXPECT_EQ(LockOwnerProfile("A\\,B,b,c,d,file:///tmp/%E5%B9%B4%20x;"), "/tmp/年 x");
    EXPECT_EQ(LockOwnerProfile("A,b,c,d,file://localhost/p;"), "/p");
    // Only file URLs give a path; another scheme gives an empty string, meaning no known owner.
    EXPECT_EQ(LockOwnerProfile("A,b,c,d,vnd.sun.star.expand:$HOME/x;"), "");
    // Without the closing semicolon the text may be cut short, so no path is taken from it.
    EXPECT_EQ(LockOwnerProfile("A,b,c,d,file:///no/end"), "");
    EXPECT_EQ(LockOwnerProfile(""), "");
    // The name goes in unescaped, with its own # and space kept, between ".~lock." and a final
    // "#".
    EXPECT_EQ(WorkbookLockPath("/a/b/月報 #1.xlsx"), "/a/b/.~lock.月報 #1.xlsx#");
}

} // namespace
