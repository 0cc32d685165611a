/*
 * Checks which copies DocBackup leaves in the "<stem>.backup" folder beside a document when a save
 * is about to overwrite it. Each disk test builds a temporary folder, puts a document and perhaps
 * older copies in it, calls BackUpBeforeSave with limits and a fixed time, then compares the
 * folder's whole listing with the expected set, so a surplus file fails as surely as a missing
 * one. The rotation rules run as a table through one parameterized test, and separate tests cover
 * name matching, leftover temporaries, stamps and settings. The time is passed in, so the results
 * don't depend on the day of the run.
 */
#include "DocBackup.h"

#include "DocTestSupport.h"
#include "IniFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 2024-04-05 17:30:12 in Japan.
std::time_t JapanTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm f = {};
    f.tm_year = year - 1900;
    f.tm_mon = month - 1;
    f.tm_mday = day;
    f.tm_hour = hour;
    f.tm_min = minute;
    f.tm_sec = second;
    // timegm reads the fields as UTC whatever the machine's time zone, and Japan is nine hours
    // ahead all year: 17:30:12 there becomes 08:30:12 UTC.
    return ::timegm(&f) - 9 * 3600;
}

const std::time_t kNow = JapanTime(2024, 4, 5, 17, 30, 12);
// The stamp is kNow written in Japan time, so the two must change together.
const std::string kNewCopy = "school_20240405_173012.tavo";

using Names = std::set<std::string>;

struct RotationCase {
    const char* what;
    // The count comes first, then the days; -1 switches that limit off, while 0 is a real limit.
    BackupLimits limits;
    Names before; // copies in the backup folder before the save
    Names after;  // what the backup folder holds afterwards
};

const Names kMixed = {
    "school_20231206_235959.tavo", // one second before the 120-day cut-off day
    "school_20231207_000000.tavo", // on the cut-off day
    "school_20240404_120000.tavo", // yesterday
    "school_20240405_080000.tavo", // earlier today
};

} // namespace

class DocBackupRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(DocBackupRotation, LeavesExactlyTheExpectedCopies)
{
    const RotationCase& c = GetParam();
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc, "current year");
    const std::string folder = dir / "school.backup";
    ::mkdir(folder.c_str(), 0755);
    for (const auto& name : c.before)
        WriteBytes(folder + "/" + name, name);

    DocBackup::BackUpBeforeSave(doc, c.limits, kNow);

    EXPECT_EQ(EntryNames(folder), c.after) << c.what;
    // Cases that make no copy have nothing to read here.
    if (c.after.count(kNewCopy)) {
        EXPECT_EQ(ReadBytes(folder + "/" + kNewCopy), "current year");
    }
    // The document is copied, not moved: it must still be in place if the save then fails.
    EXPECT_EQ(ReadBytes(doc), "current year");
}

// The new copy counts towards the limit: with count 3, two of the four old ones stay beside it.
// Days are cut at midnight, so days 0 keeps the copy of 08:00 today and drops yesterday's. Cases
// are named by index because a test name can't hold the spaces of the descriptions, which appear
// in the failure message instead.
INSTANTIATE_TEST_SUITE_P(
    Table, DocBackupRotation,
    ::testing::Values(
        RotationCase{"defaults: only the copy older than 120 days goes", {20, 120}, kMixed,
                     {"school_20231207_000000.tavo", "school_20240404_120000.tavo", "school_20240405_080000.tavo",
                      kNewCopy}},
        RotationCase{"count 3 keeps the 2 newest and the new one", {3, -1}, kMixed,
                     {"school_20240404_120000.tavo", "school_20240405_080000.tavo", kNewCopy}},
        RotationCase{"count 0 deletes every copy and makes none", {0, -1}, kMixed, {}},
        RotationCase{"days 0 keeps today's copies and adds one", {-1, 0}, kMixed,
                     {"school_20240405_080000.tavo", kNewCopy}},
        RotationCase{"days 0 with count 0 makes no copy", {0, 0}, kMixed, {}},
        RotationCase{"both off touches nothing", {-1, -1}, kMixed, kMixed},
        RotationCase{"only literal matches count", {0, -1},
                     {"school_20240101_000000.tavo", "school_20240101_000000.tavo.txt", "schoolX_20240101_000000.tavo",
                      "other_20240101_000000.tavo", "school.tavo"},
                     {"school_20240101_000000.tavo.txt", "schoolX_20240101_000000.tavo", "other_20240101_000000.tavo",
                      "school.tavo"}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DocBackup, TwentyFiveSavesInOneDayLeaveTwenty)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    for (int i = 0; i < 25; ++i) {
        WriteBytes(doc, "save " + std::to_string(i));
        // A minute between saves gives each copy its own name.
        DocBackup::BackUpBeforeSave(doc, BackupLimits{}, kNow + i * 60);
    }
    const Names copies = EntryNames(dir / "school.backup");
    ASSERT_EQ(copies.size(), 20u);
    // The set sorts by name, which here is by time: saves 0 to 4 (17:30 to 17:34) are gone and
    // save 5, at 17:35, is the oldest left.
    EXPECT_EQ(*copies.begin(), "school_20240405_173512.tavo"); // the five oldest went
    EXPECT_EQ(ReadBytes(dir / "school.backup/school_20240405_175412.tavo"), "save 24");
}

TEST(DocBackup, StemWithPatternCharactersIsMatchedLiterally)
{
    TempFolder dir;
    const std::string doc = dir / "a*[1].tavo";
    WriteBytes(doc, "x");
    const std::string folder = dir / "a*[1].backup";
    ::mkdir(folder.c_str(), 0755);
    // A glob "a*[1]_*.tavo" would take the second and not the first.
    WriteBytes(folder + "/a*[1]_20240101_000000.tavo", "mine");
    WriteBytes(folder + "/abc1_20240101_000000.tavo", "not mine");
    // Count 0 deletes every match and adds nothing, so what remains is exactly what did not match.
    DocBackup::BackUpBeforeSave(doc, BackupLimits{0, -1}, kNow);
    EXPECT_EQ(EntryNames(folder), Names{"abc1_20240101_000000.tavo"});
}

// A save killed between giving its copy's temporary a name and renaming it left ".<copy>~XXXXXX" in the
// backup folder, under a time no later copy bears: the next backup pass takes it away. Temporaries of other
// names, and one a living writer still holds, stay.
TEST(DocBackup, TheNextSaveTakesTheTemporaryAKilledCopyLeftAndOnlyThatOne)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc, "current year");
    const std::string folder = dir / "school.backup";
    ::mkdir(folder.c_str(), 0755);
    // Each name misses the pattern in one way: another stem, five characters after the tilde
    // instead of six, an extra ".txt", no leading dot. The last one fits and is spared only by its
    // lock.
    const Names others = {".other_20240101_090000.tavo~Ab3dE9", ".school_20240101_090000.tavo~Ab3dE",
                          ".school_20240101_090000.tavo.txt~Ab3dE9", "school_20240101_090000.tavo~Ab3dE9",
                          ".school_20240101_090000.tavo~Held01"};
    for (const std::string& name : others)
        WriteBytes(folder + "/" + name, "x");
    WriteBytes(folder + "/.school_20240101_090000.tavo~Ab3dE9", "half a copy");
    const int held = ::open((folder + "/.school_20240101_090000.tavo~Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An flock belongs to this open descriptor, so it also conflicts with another open of the file
    // in the same process. It must be held until the backup pass is over.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    DocBackup::BackUpBeforeSave(doc, BackupLimits{}, kNow);
    ::close(held);

    Names left = others;
    left.insert(kNewCopy);
    EXPECT_EQ(EntryNames(folder), left);
}

TEST(DocBackup, FolderNamedLikeACopyIsNotDeleted)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc, "x");
    const std::string folder = dir / "school.backup";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((folder + "/school_20200101_000000.tavo").c_str(), 0755);
    DocBackup::BackUpBeforeSave(doc, BackupLimits{0, -1}, kNow);
    EXPECT_EQ(EntryNames(folder), Names{"school_20200101_000000.tavo"});
}

TEST(DocBackup, NoBackupFolderWithoutAnEarlierFileOrWhenSwitchedOff)
{
    TempFolder dir;
    DocBackup::BackUpBeforeSave(dir / "new.tavo", BackupLimits{}, kNow);
    WriteBytes(dir / "off.tavo", "x");
    DocBackup::BackUpBeforeSave(dir / "off.tavo", BackupLimits{-1, -1}, kNow);
    // The whole parent folder is listed, so a stray "new.backup" or "off.backup" would show.
    EXPECT_EQ(EntryNames(dir.Path()), Names{"off.tavo"});
}

TEST(DocBackup, NamesAreStampedInJapanTime)
{
    // 00:30 in Japan is still the previous day in UTC.
    const std::time_t earlyMorning = JapanTime(2024, 4, 5, 0, 30, 0);
    // In UTC the stamp would read 20240404_153000.
    EXPECT_EQ(DocBackup::CopyNameFor("/d/学校.tavo", earlyMorning), "学校_20240405_003000.tavo");
    // Five days back from 5 April is 31 March, taken from midnight and not from 00:30.
    EXPECT_EQ(DocBackup::CutoffNameFor("/d/学校.tavo", 5, earlyMorning), "学校_20240331_000000.tavo");
    EXPECT_EQ(DocBackup::BackupFolderFor("/d/学校.tavo"), "/d/学校.backup");
}

TEST(DocBackup, BackslashInAStemIsAPlainCharacter)
{
    TempFolder dir;
    const std::string doc = dir / "a\\b.tavo";
    WriteBytes(doc, "x");
    DocBackup::BackUpBeforeSave(doc, BackupLimits{}, kNow);
    EXPECT_EQ(EntryNames(dir / "a\\b.backup"), Names{"a\\b_20240405_173012.tavo"});
}

TEST(BackupLimits, ShippedSettingsAndDefaults)
{
    IniFile shipped;
    shipped.Load(ShippedSettingPath());
    // Without this check a missing key would pass unnoticed, as the default is 20 too.
    ASSERT_EQ(shipped.GetString("BackupSetting", "MaxBackupFileNum", ""), "20");
    const BackupLimits fromShipped = BackupLimits::FromSettings(shipped);
    EXPECT_EQ(fromShipped.maxFileNum, 20);
    EXPECT_EQ(fromShipped.maxDays, 120);

    TempFolder dir;
    WriteBytes(dir / "s.ini", "[BackupSetting]\nMaxBackupFileNum=abc\nMaxBackupDays=-1\n");
    IniFile ini;
    ini.Load(dir / "s.ini");
    const BackupLimits read = BackupLimits::FromSettings(ini);
    // As a count, 0 deletes every copy and makes none, unlike -1.
    EXPECT_EQ(read.maxFileNum, 0); // not a number reads as 0
    EXPECT_EQ(read.maxDays, -1);
    IniFile empty;
    EXPECT_EQ(BackupLimits::FromSettings(empty).maxFileNum, 20);
    EXPECT_EQ(BackupLimits::FromSettings(empty).maxDays, 120);
}
