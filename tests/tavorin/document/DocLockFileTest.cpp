#include "DocLockFile.h"

#include "DocTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

} // namespace

TEST(DocLockFile, SecondHolderIsRefusedAndLeavesTheFirstLockAlone)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    DocLockFile first;
    ASSERT_EQ(first.Lock(doc), DocLockFile::Result::Locked);
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(first.GetLockPath(), doc + ".lock");

    DocLockFile second;
    EXPECT_EQ(second.Lock(doc), DocLockFile::Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    // The refused party deleted nothing: the file is there and still locked.
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);

    EXPECT_TRUE(first.Release());
    EXPECT_FALSE(Exists(doc + ".lock"));
    EXPECT_FALSE(first.Release());
    EXPECT_EQ(second.Lock(doc), DocLockFile::Result::Locked);
}

TEST(DocLockFile, LeftoverLockFileOfAnEndedProgramIsTakenOver)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc + ".lock", "");
    DocLockFile lock;
    EXPECT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
    lock.Release();
    EXPECT_FALSE(Exists(doc + ".lock"));
}

TEST(DocLockFile, LockDiesWithAKilledProcess)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    OtherProgram other([&](const auto& park) {
        DocLockFile lock;
        park(lock.Lock(doc) == DocLockFile::Result::Locked ? 'L' : 'F');
    });
    ASSERT_EQ(other.Answer(), 'L');

    DocLockFile mine;
    EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::HeldElsewhere);
    EXPECT_TRUE(Exists(doc + ".lock"));

    other.Kill();
    // The killed program left its lock file behind, but no longer its lock.
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::Locked);
}

TEST(DocLockFile, RelockingTheHeldDocumentKeepsTheLock)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    DocLockFile lock;
    ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
    // Same file under another spelling of its path.
    EXPECT_EQ(lock.Lock(dir / "./school.tavo"), DocLockFile::Result::Locked);
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
}

TEST(DocLockFile, RefusedNewLockKeepsTheOldOne)
{
    TempFolder dir;
    const std::string a = dir / "a.tavo";
    const std::string b = dir / "b.tavo";
    DocLockFile other;
    ASSERT_EQ(other.Lock(b), DocLockFile::Result::Locked);

    DocLockFile lock;
    ASSERT_EQ(lock.Lock(a), DocLockFile::Result::Locked);
    EXPECT_EQ(lock.Lock(b), DocLockFile::Result::HeldElsewhere);
    EXPECT_EQ(lock.GetDocPath(), a);
    EXPECT_EQ(DocLockFile().Lock(a), DocLockFile::Result::HeldElsewhere);

    other.Release();
    EXPECT_EQ(lock.Lock(b), DocLockFile::Result::Locked);
    EXPECT_EQ(lock.GetDocPath(), b);
    // Taking the new lock gave up the old one, file and all.
    EXPECT_FALSE(Exists(a + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(a), DocLockFile::Result::Locked);
}

TEST(DocLockFile, ReleaseLeavesAReplacementFileOfAnotherHolderAlone)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    DocLockFile lock;
    ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
    // Someone removed our lock file and another holder made a new one.
    ::unlink((doc + ".lock").c_str());
    DocLockFile other;
    ASSERT_EQ(other.Lock(doc), DocLockFile::Result::Locked);
    lock.Release();
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
}

TEST(DocLockFile, MissingFolderCannotBeLocked)
{
    TempFolder dir;
    DocLockFile lock;
    EXPECT_EQ(lock.Lock(dir / "no-such-folder/school.tavo"), DocLockFile::Result::CannotCreate);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(DocLockFile, Messages)
{
    EXPECT_EQ(DocLockFile::HeldElsewhereMessage("/data/学校.tavo"), "[/data/学校.tavo]ファイルは既に開かれています。");
    EXPECT_EQ(DocLockFile::CannotCreateMessage("/data/学校.tavo"), "ロックファイル[/data/学校.tavo.lock]が削除できません。");
}
