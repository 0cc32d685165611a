#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "TestUsers.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// One year file in a folder that a group of teachers shares (the folder root's and the group's, 775), as
// two of them meet it. The teachers are other users than the test's, which runs as root.

namespace {

class SharedFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::chmod(dir.Path().c_str(), 0755);
        ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
        ASSERT_EQ(::chown(folder.c_str(), 0, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
        WriteBytes(doc, "the school");
        SetDocument(kTeacherB.uid, kTeachersGroup, 0664);
    }

    void SetDocument(uid_t owner, gid_t group, mode_t mode)
    {
        ASSERT_EQ(::chown(doc.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(doc.c_str(), mode), 0);
    }

    static struct stat StatOf(const std::string& path)
    {
        struct stat st = {};
        ::stat(path.c_str(), &st);
        return st;
    }

    // A teacher's program that locks the document and stays; 'L' when it holds the lock, '3' when no
    // other user can be had.
    std::unique_ptr<OtherProgram> Holding(const TestUser& user)
    {
        return std::make_unique<OtherProgram>([&](const auto& park) {
            if (!BecomeUser(user))
                park('3');
            DocLockFile lock;
            park(lock.Lock(doc) == DocLockFile::Result::Locked ? 'L' : 'F');
        });
    }

    TempFolder dir;
    const std::string folder = dir / "shared";
    const std::string doc = folder + "/school.tavo";
    const std::string lockPath = doc + ".lock";
};

} // namespace

// The lock file takes the document's group and its write: every teacher who may write the document may
// lock it. The group goes only with a member of it; the others' write goes as the document has it.
TEST_F(SharedFolderLockTest, LockFilesAreMadeForEveryoneWhoMayWriteTheDocument)
{
    struct Case {
        const char* name;
        gid_t docGroup;
        mode_t docMode;
        gid_t lockGroup;
        mode_t lockMode;
    };
    const Case cases[] = {
        {"the group's document", kTeachersGroup, 0664, kTeachersGroup, 0664},
        {"a document its group may only read", kTeachersGroup, 0644, kTeachersGroup, 0644},
        {"everyone's document", kTeachersGroup, 0666, kTeachersGroup, 0666},
        {"the document of a group the teacher is not in", 3000, 0666, kTeacherA.gid, 0646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDocument(kTeacherB.uid, c.docGroup, c.docMode);
        const auto holder = Holding(kTeacherA);
        if (holder->Answer() == '3')
            GTEST_SKIP() << "not root: no teachers to become";
        ASSERT_EQ(holder->Answer(), 'L');
        const struct stat st = StatOf(lockPath);
        EXPECT_EQ(st.st_uid, kTeacherA.uid);
        EXPECT_EQ(st.st_gid, c.lockGroup);
        EXPECT_EQ(st.st_mode & 07777, c.lockMode);
        holder->Kill();
        ::unlink(lockPath.c_str());
    }
}

// While one teacher has the file open, the other hears that it is open, whoever may write the lock file;
// once the first one's program was killed, the other opens it without a word, and leaves no lock file
// when done. A lock file that teacher may not write is asked after, and replaced when nobody holds it.
TEST_F(SharedFolderLockTest, AColleaguesLockSaysTheFileIsOpenAndACrashedColleaguesIsReplaced)
{
    struct Case {
        const char* name;
        bool leftUnwritable; // the first teacher's program finds a lock file only its maker may write
    };
    for (const Case c : {Case{"a lock file the program made", false},
                         Case{"a lock file only its maker may write", true}}) {
        SCOPED_TRACE(c.name);
        if (c.leftUnwritable) {
            WriteBytes(lockPath, "");
            ASSERT_EQ(::chown(lockPath.c_str(), kTeacherA.uid, kTeacherA.gid), 0);
            ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);
        }
        auto holder = Holding(kTeacherA);
        if (holder->Answer() == '3')
            GTEST_SKIP() << "not root: no teachers to become";
        ASSERT_EQ(holder->Answer(), 'L');
        EXPECT_EQ((StatOf(lockPath).st_mode & S_IWGRP) != 0, !c.leftUnwritable);

        const auto colleagueOpens = [&] {
            return RunInChild([&] {
                if (!BecomeUser(kTeacherB))
                    return 3;
                DocLockFile lock;
                const DocLockFile::Result result = lock.Lock(doc);
                if (result != DocLockFile::Result::Locked)
                    return lock.RefusalMessage(result, doc) == "[" + doc + "]ファイルは既に開かれています。" ? 1 : 2;
                lock.Release();
                return 0;
            });
        };
        EXPECT_EQ(colleagueOpens(), 1);
        EXPECT_TRUE(Exists(lockPath));
        holder->Kill();
        EXPECT_EQ(colleagueOpens(), 0);
        EXPECT_EQ(EntryNames(folder), std::set<std::string>{"school.tavo"});
    }
}
