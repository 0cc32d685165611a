#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "NoLocksFolder.h"
#include "TestUsers.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// A year file in a sticky folder (everyone's 1777, or the teachers' 3775), where nobody may delete another's
// file: the lock file a killed colleague left, which the next teacher may not write, stays. The teachers are
// other users than the test's, which runs as root.

namespace {

class StickyFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { ::chmod(dir.Path().c_str(), 0755); }

    void MakeFolder(gid_t group, mode_t mode)
    {
        ::mkdir(folder.c_str(), 0700);
        ASSERT_EQ(::chown(folder.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        WriteBytes(doc, "the school");
        // The first teacher's, which the others may only read.
        ASSERT_EQ(::chown(doc.c_str(), kTeacherA.uid, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(doc.c_str(), 0644), 0);
    }

    // A teacher's program that locks the document and stays; 'L' when it holds the lock, '3' when no
    // other user can be had.
    std::unique_ptr<OtherProgram> Holding(const TestUser& user)
    {
        return std::make_unique<OtherProgram>([&](const auto& park) {
            if (!BecomeUser(user))
                park('3');
            DocLockFile lock;
            const DocLockFile::Result result = lock.Lock(doc);
            park(result == DocLockFile::Result::Locked ? 'L'
                 : lock.RefusalMessage(result, doc) == DocLockFile::HeldElsewhereMessage(doc) ? 'R'
                                                                                               : 'F');
        });
    }

    TempFolder dir;
    const std::string folder = dir / "shared";
    const std::string doc = folder + "/school.tavo";
    const std::string lockPath = doc + ".lock";
};

} // namespace

// The first teacher's program is killed and leaves its lock file, which the second may not write nor
// delete there: the second opens the file without a word all the same, and keeps out every other program
// while it has it (the first teacher's, another of its own) whether or not the file system locks; once it
// lets go, the first teacher opens it again. Nothing of the second stays behind.
TEST_F(StickyFolderLockTest, AKilledColleaguesLockFileThatCannotBeDeletedBlocksNothing)
{
    struct Case {
        const char* name;
        gid_t group;
        mode_t mode;
        bool locks;
    };
    const Case cases[] = {
        {"everyone's sticky folder", 0, 01777, true},
        {"the teachers' sticky folder", kTeachersGroup, 03775, true},
        {"everyone's sticky folder without locks", 0, 01777, false},
        {"the teachers' sticky folder without locks", kTeachersGroup, 03775, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFolder(c.group, c.mode);
        std::optional<NoLocksFolder> noLocks;
        if (!c.locks)
            noLocks.emplace(folder);
        auto first = Holding(kTeacherA);
        if (first->Answer() == '3')
            GTEST_SKIP() << "not root: no teachers to become";
        ASSERT_EQ(first->Answer(), 'L');
        first->Kill();
        ASSERT_TRUE(Exists(lockPath));

        auto second = Holding(kTeacherB);
        EXPECT_EQ(second->Answer(), 'L');
        EXPECT_EQ(Holding(kTeacherA)->Answer(), 'R');
        EXPECT_EQ(Holding(kTeacherB)->Answer(), 'R');
        second->Kill();
        // A kill leaves the second's lock file too, which the next take takes over, and its release deletes.
        const int reopened = RunAsUser(kTeacherB, [&] {
            DocLockFile lock;
            return lock.Lock(doc) == DocLockFile::Result::Locked && lock.Release() ? 0 : 1;
        });
        EXPECT_EQ(reopened, 0);
        // Without locks the first teacher, refused, had deleted the lock file its killed program left.
        const std::set<std::string> left = c.locks ? std::set<std::string>{"school.tavo", "school.tavo.lock"}
                                                   : std::set<std::string>{"school.tavo"};
        EXPECT_EQ(EntryNames(folder), left);
        EXPECT_EQ(Holding(kTeacherA)->Answer(), 'L');
        std::filesystem::remove_all(folder);
    }
}

// Where the lock file nobody holds can be neither deleted nor passed by (a folder the teacher may not write),
// the teacher must act: the refusal names whom to ask.
TEST_F(StickyFolderLockTest, ALockFileThatCanBeNeitherDeletedNorPassedByNamesWhomToAsk)
{
    MakeFolder(0, 0755);
    WriteBytes(lockPath, "");
    ASSERT_EQ(::chown(lockPath.c_str(), kTeacherA.uid, kTeachersGroup), 0);
    ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);
    const struct passwd* owner = ::getpwuid(kTeacherA.uid);
    const std::string ownerName = owner ? owner->pw_name : std::to_string(kTeacherA.uid);
    const std::string expected = DocLockFile::CannotCreateMessage(lockPath, EACCES) + "\n"
                               + DocLockFile::AskOwnerLine(ownerName);
    const int code = RunAsUser(kTeacherB, [&] {
        DocLockFile lock;
        const DocLockFile::Result result = lock.Lock(doc);
        return result == DocLockFile::Result::CannotCreate && lock.RefusalMessage(result, doc) == expected ? 0 : 1;
    });
    if (code == 3)
        GTEST_SKIP() << "not root: no teachers to become";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(DocLockFile::AskOwnerLine("teacher1"),
              "どのプログラムも使っていないロックファイルです。持ち主[teacher1]かフォルダの管理者に、削除を頼んでください。");
}
