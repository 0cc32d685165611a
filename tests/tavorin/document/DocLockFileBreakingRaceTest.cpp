#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "TestUsers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// One teacher deletes a lock file nobody holds that only its maker may write, in the teachers' folder; the
// maker's own program takes it meanwhile, as a Save As onto a new name would (no document there yet, so
// only the lock files keep the two apart). The moment between the two is widened through the lock's test
// seam: the breaker stops after each answer that nobody holds the file, while the maker tries.

namespace {

int g_toTest = -1;
int g_fromTest = -1;

// The record-lock call of the breaker: after each answer that the file is free, the test is told and the
// breaker waits for its word.
int PausingRecordLock(int fd, int command, struct flock* lock)
{
    const int rc = ::fcntl(fd, command, lock);
    const bool free = rc == 0
                   && ((command == F_OFD_GETLK && lock->l_type == F_UNLCK)
                       || (command == F_OFD_SETLK && lock->l_type == F_RDLCK));
    if (free) {
        char byte = 'p';
        (void)!::write(g_toTest, &byte, 1);
        (void)!::read(g_fromTest, &byte, 1);
    }
    return rc;
}

} // namespace

// However long the breaker takes between finding the file free and deleting it, the maker's program that
// takes it meanwhile never loses it: never do both hold the lock, and one of them does.
TEST(DocLockFileBreakingRace, ALockFileTakenWhileAnotherBreaksItIsNeverLost)
{
    for (int makerTriesAt = 1; makerTriesAt <= 4; ++makerTriesAt) {
        SCOPED_TRACE("the maker tries at the breaker's pause " + std::to_string(makerTriesAt));
        TempFolder dir;
        ::chmod(dir.Path().c_str(), 0755);
        const std::string folder = dir / "shared";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), 0, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
        const std::string doc = folder + "/school.tavo";
        const std::string lockPath = doc + ".lock";
        // Left by the maker's program when it was killed.
        WriteBytes(lockPath, "");
        ASSERT_EQ(::chown(lockPath.c_str(), kTeacherA.uid, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);

        int toTest[2];
        int fromTest[2];
        ASSERT_EQ(::pipe(toTest), 0);
        ASSERT_EQ(::pipe(fromTest), 0);
        const pid_t breaker = ::fork();
        if (breaker == 0) {
            ::close(toTest[0]);
            ::close(fromTest[1]);
            if (!BecomeUser(kTeacherB))
                ::_exit(3);
            g_toTest = toTest[1];
            g_fromTest = fromTest[0];
            DocLockFile::ReplaceRecordLockCall(&PausingRecordLock);
            DocLockFile lock;
            ::_exit(lock.Lock(doc) == DocLockFile::Result::Locked ? 0 : 1);
        }
        ::close(toTest[1]);
        ::close(fromTest[0]);
        std::unique_ptr<OtherProgram> maker;
        char byte = 0;
        for (int pause = 1; ::read(toTest[0], &byte, 1) == 1; ++pause) {
            if (pause == makerTriesAt) {
                maker = std::make_unique<OtherProgram>([&](const auto& park) {
                    if (!BecomeUser(kTeacherA))
                        park('3');
                    DocLockFile lock;
                    park(lock.Lock(doc) == DocLockFile::Result::Locked ? 'L' : 'R');
                });
            }
            (void)!::write(fromTest[1], &byte, 1);
        }
        ::close(toTest[0]);
        ::close(fromTest[1]);
        int status = 0;
        ::waitpid(breaker, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 3)
            GTEST_SKIP() << "not root: no teachers to become";
        const bool breakerHolds = code == 0;
        const bool makerHolds = maker && maker->Answer() == 'L';
        EXPECT_FALSE(breakerHolds && makerHolds);
        EXPECT_TRUE(breakerHolds || makerHolds);
    }
}
