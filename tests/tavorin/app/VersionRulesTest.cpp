/*
 * Pins down when a start of the program tells the user about a newer version. Version texts are
 * compared as numbers, a remembered choice may hide the notice, and RunVersionNotice joins both
 * with the dialog, the registry and the answer to quit. The fixture puts a recording callback in
 * place of the dialog and fixes the time, so results follow from the stored values and the version
 * offered. The file cases write a settings file and a version file into a temporary folder and
 * hand what UpdateService reads to the notice.
 */
#include "AppVersion.h"
#include "AppTestSupport.h"
#include "IniFile.h"
#include "Registry.h"
#include "UpdateService.h"
#include "VersionNotice.h"
#include "FileKinds.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kKey = NoticeMemory::kNoticeKey;

TEST(VersionRules, VersionsCompareComponentByComponentAsNumbers)
{
    // The expectations here and in the notice tests are chosen around this running version, so a
    // new release number means going through them again.
    EXPECT_EQ(GetAppVersionText(), "1.6.8.0");
    struct Case {
        const char* latest;
        const char* running;
        bool newer;
    };
    // Text that is not four plain numbers is never newer: "1.7.-1.0" is refused although 1.7 is
    // above 1.6, and a fifth part does not make "1.6.8.0.1" newer. Blanks around a version are
    // tolerated.
    const Case cases[] = {
        {"1.6.10.0", "1.6.8.0", true}, // not textual: "10" < "8" as text
        {"1.6.8.0", "1.6.8.0", false},   {"1.6.8.1", "1.6.8.0", true},  {"1.5.99.99", "1.6.8.0", false},
        {"2.0.0.0", "1.6.8.0", true},    {"1.6.7.9", "1.6.8.0", false}, {"1.6.8", "1.6.8.0", false},
        {"1.6.8.0.1", "1.6.8.0", false}, {"a.b.c.d", "1.6.8.0", false}, {"", "1.6.8.0", false},
        {" 1.7.0.0 ", "1.6.8.0", true},  {"1.7.-1.0", "1.6.8.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.latest, c.running), c.newer) << c.latest;
}

TEST(VersionRules, TheStoredChoiceHidesTheNoticeForItsDaysAndItsVersion)
{
    // Ten in the morning, while the stored dates carry no time. Sixty days back is 2024/04/02,
    // whose midnight lies 60 days and 10 hours before now, and the notice must still be hidden:
    // part of a day does not count.
    const Date::TimeValue now = Date(2024, 6, 1).GetTime() + 10 * 3600;
    auto daysAgo = [&](int days) { return Date(now - days * 86400LL).Format("%d/%02d/%02d"); };
    struct Case {
        std::string skipMonth;
        std::string startDate;
        std::string skipServerVer;
        bool suppressed;
    };
    // Choices 1 to 3 count a month as 30 days, and the last day still hides. Choice 4 ignores the
    // age of the date. In either case the hiding holds just for the version it was stored with,
    // and an unreadable choice or date shows the notice.
    const Case cases[] = {
        {"2", daysAgo(60), "1.7.0.0", true},  // 60 <= 60
        {"2", daysAgo(61), "1.7.0.0", false}, // day 61
        {"1", daysAgo(30), "1.7.0.0", true},  {"1", daysAgo(31), "1.7.0.0", false},
        {"3", daysAgo(90), "1.7.0.0", true},  {"2", daysAgo(10), "1.7.1.0", false}, // another version
        {"4", daysAgo(1000), "1.7.0.0", true}, {"4", daysAgo(0), "1.8.0.0", false}, // until the next version
        {"0", daysAgo(0), "1.7.0.0", false},  {"", "", "", false},                   // show again
        {"x", daysAgo(0), "1.7.0.0", false},  {"2", "", "1.7.0.0", false},           // no date: shown
        {"2", "garbage", "1.7.0.0", false},
    };
    for (const Case& c : cases) {
        const NoticeMemory memory{c.skipMonth, c.startDate, c.skipServerVer};
        EXPECT_EQ(memory.Suppresses("1.7.0.0", now), c.suppressed)
            << c.skipMonth << " " << c.startDate << " " << c.skipServerVer;
    }
}

TEST(VersionRules, TheAboutBoxTellsHowTheVersionsCompareAndWhenTheNoticeComesNext)
{
    // The comparison is with the running 1.6.8.0. An older latest version and an unknown one both
    // leave the suffix empty.
    EXPECT_EQ(AboutVersionSuffix(std::string("1.6.8.0")), " (最新です)");
    EXPECT_EQ(AboutVersionSuffix(std::string("1.6.10.0")), " (新しいバージョンがあります)");
    EXPECT_EQ(AboutVersionSuffix(std::string("1.6.7.0")), "");
    EXPECT_EQ(AboutVersionSuffix(std::nullopt), "");

    EXPECT_EQ((NoticeMemory{"0", "2024/05/01", "1.7.0.0"}).NextCheckText(), "次回起動時");
    EXPECT_EQ((NoticeMemory{"", "", ""}).NextCheckText(), "次回起動時");
    // Two months are 60 days: 30 days after 2024/05/01 is 05/31, and 30 more give 06/30.
    EXPECT_EQ((NoticeMemory{"2", "2024/05/01", "1.7.0.0"}).NextCheckText(),
              "2024/06/30以降起動時　（2ヶ月非表示設定）");
    EXPECT_EQ((NoticeMemory{"4", "2024/05/01", "1.7.0.0"}).NextCheckText(), "次バージョンリリース時");
}

class VersionNoticeTest : public ::testing::Test {
protected:
    // A dialog that answers with the choice and notes what it was shown with.
    NoticeDialog Answer(int choice, bool quit)
    {
        // The callback keeps a pointer to the fixture and copies of the answer, so it may be a
        // temporary but must not outlive the test.
        return [this, choice, quit](const std::string& latest, int preselected) {
            shown.emplace_back(latest, preselected);
            return NoticeAnswer{choice, quit};
        };
    }

    UserFolderScope user;
    std::vector<std::pair<std::string, int>> shown;
    // One hour into the day, so a choice made now is stored with the date 2024/06/01.
    const Date::TimeValue now = Date(2024, 6, 1).GetTime() + 3600;
};

TEST_F(VersionNoticeTest, ANewerVersionIsShownWithTheStoredChoiceAndTheNewChoiceIsKept)
{
    // The stored version differs from the one offered, so the notice is due, yet the old choice 3
    // still reaches the dialog as its preselection.
    WriteRegString(kKey, "SkipMonth", "3");
    WriteRegString(kKey, "SkipServerVer", "1.6.9.0"); // an older notice
    EXPECT_FALSE(RunVersionNotice(std::string("1.6.10.0"), now, Answer(4, false)));
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"1.6.10.0", 3}}));
    EXPECT_EQ(ReadRegString(kKey, "SkipMonth"), "4");
    EXPECT_EQ(ReadRegString(kKey, "StartDate"), "2024/06/01");
    EXPECT_EQ(ReadRegString(kKey, "SkipServerVer"), "1.6.10.0");

    // Hidden until another version comes.
    EXPECT_FALSE(RunVersionNotice(std::string("1.6.10.0"), now + 400 * 86400LL, Answer(0, false)));
    // Choice 4 holds even 400 days later. Had the dialog come up, there would be a second entry
    // here.
    EXPECT_EQ(shown.size(), 1u);
    // "次回も表示" stores 0, and the next start shows it again; quitting is passed on.
    EXPECT_TRUE(RunVersionNotice(std::string("1.6.11.0"), now, Answer(0, true)));
    // The choice is stored even when the user asks to quit.
    EXPECT_EQ(ReadRegString(kKey, "SkipMonth"), "0");
    EXPECT_FALSE(RunVersionNotice(std::string("1.6.11.0"), now, Answer(1, false)));
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(VersionNoticeTest, NoNoticeWithoutANewerReadableVersion)
{
    gui_test::TempDir dir;
    const std::string file = dir.Folder() + "latest.txt";
    struct Case {
        const char* what;
        std::optional<std::string> content; // none: no file
        const char* setting;                // LatestVersionFile
    };
    const Case cases[] = {
        {"empty setting", std::string("1.9.0.0"), ""},
        {"missing file", std::nullopt, "latest.txt"},
        {"empty file", std::string(""), "latest.txt"},
        {"three numbers", std::string("1.9.0\n"), "latest.txt"},
        {"text", std::string("version 1.9.0.0\n"), "latest.txt"},
        {"same version", std::string("1.6.8.0\n"), "latest.txt"},
        {"older version", std::string("1.6.7.12\r\n"), "latest.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the round before left behind, or the missing-file case would find a file.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(file);
        if (c.content)
            gui_test::WriteFile(file, *c.content);
        gui_test::WriteFile(dir.Folder() + "TavorinSetting.ini", std::string("[Update]\nLatestVersionFile=") + c.setting + "\n");
        IniFile settings;
        settings.Load(dir.Folder() + "TavorinSetting.ini");
        // The answer would quit and store 2, so a notice shown by mistake would turn up in the
        // result, in the list and in the registry.
        EXPECT_FALSE(RunVersionNotice(UpdateService(settings).ReadLatestVersion(), now, Answer(2, true)));
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ReadRegString(kKey, "SkipMonth"), "");

    // A good file, its path relative to the settings, with a byte-order mark and a line end.
    gui_test::WriteFile(file, "\xEF\xBB\xBF" "1.9.0.0\r\nnotes\n" + std::string(4000, 'x'));
    IniFile settings;
    gui_test::WriteFile(dir.Folder() + "TavorinSetting.ini", "[Update]\nLatestVersionFile=latest.txt\n");
    settings.Load(dir.Folder() + "TavorinSetting.ini");
    // Just the first line is taken; the notes and the 4000 characters after it must not spoil the
    // result.
    EXPECT_EQ(UpdateService(settings).ReadLatestVersion(), std::optional<std::string>("1.9.0.0"));
}

// A pipe named as the version file is never opened: the start would wait on it before any window.
TEST_F(VersionNoticeTest, AVersionFileThatIsAPipeIsNeitherOpenedNorWaitedOn)
{
    gui_test::TempDir dir;
    const std::string pipe = dir.Folder() + "latest.txt";
    // A missing file gives no version either, so without a real pipe the checks below would prove
    // nothing.
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    file_kinds::PipeReaderWatch watch(pipe);
    gui_test::WriteFile(dir.Folder() + "TavorinSetting.ini", "[Update]\nLatestVersionFile=latest.txt\n");
    IniFile settings;
    settings.Load(dir.Folder() + "TavorinSetting.ini");
    EXPECT_EQ(UpdateService(settings).ReadLatestVersion(), std::nullopt);
    // The empty result alone would not tell a pipe left alone from one that was opened and given
    // up.
    EXPECT_FALSE(watch.ReaderCame());
}

TEST(UpdateService, OnlyWebAddressesAreOpened)
{
    gui_test::TempDir dir;
    gui_test::WriteFile(dir.Folder() + "s.ini",
                        "[Update]\nDownloadUrl=https://example.jp/tavorin/\nHelpUrl=file:///etc/passwd\n");
    IniFile settings;
    settings.Load(dir.Folder() + "s.ini");
    const UpdateService service(settings);
    EXPECT_EQ(service.GetDownloadUrl(), "https://example.jp/tavorin/");
    // A refused address comes back as empty text, while the accepted one above is returned
    // unchanged.
    EXPECT_EQ(service.GetHelpUrl(), "");
    // The scheme alone is not enough, and a blank inside the address rules it out.
    EXPECT_FALSE(IsWebAddress("http://"));
    EXPECT_FALSE(IsWebAddress("https://a b"));
    EXPECT_TRUE(IsWebAddress("http://school.local/help"));
}

} // namespace
