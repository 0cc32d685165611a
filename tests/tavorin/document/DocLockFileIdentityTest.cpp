#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "TestUsers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock on the document file itself, which every name of the file meets (a hard link has no lock
// file of its own name in common with the file).

namespace {

// Another program holding a lock of its own kind on the file, as a backup or synchronising tool does.
struct ForeignLock {
    const char* name;
    bool (*take)(int fd);
};

bool RecordLock(int fd, short type, off_t start, off_t length)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return ::fcntl(fd, F_SETLK, &fl) == 0;
}

const ForeignLock kForeignLocks[] = {
    {"a read lock of the whole file", [](int fd) { return RecordLock(fd, F_RDLCK, 0, 0); }},
    {"a write lock of the whole file", [](int fd) { return RecordLock(fd, F_WRLCK, 0, 0); }},
    {"a shared flock", [](int fd) { return ::flock(fd, LOCK_SH | LOCK_NB) == 0; }},
    {"an exclusive flock", [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }},
};

} // namespace

// Only this program's lock refuses a file: another program's lock of the whole file (a backup's or a
// synchronising tool's) lets a holder in, and the holder still refuses a second one.
TEST(DocLockFileIdentity, AnotherProgramsLockOfTheWholeFileRefusesNothing)
{
    for (const ForeignLock& foreign : kForeignLocks) {
        SCOPED_TRACE(foreign.name);
        TempFolder dir;
        const std::string doc = dir / "school.tavo";
        WriteBytes(doc, "the school");
        OtherProgram tool([&](const auto& park) {
            const int fd = ::open(doc.c_str(), O_RDWR | O_CLOEXEC);
            park(fd >= 0 && foreign.take(fd) ? 'L' : 'F');
        });
        ASSERT_EQ(tool.Answer(), 'L');
        DocLockFile mine;
        EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::Locked);
        EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
        mine.Release();
        EXPECT_FALSE(Exists(doc + ".lock"));
    }
}

// The file's own lock lies far beyond any document's end: a program that locks the bytes it reads (as a
// share that enforces byte-range locks does for every reader) is not hindered while the document is open.
TEST(DocLockFileIdentity, TheFilesOwnLockHindersNoReaderOfItsBytes)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc, std::string(4096, 'x'));
    DocLockFile mine;
    ASSERT_EQ(mine.Lock(doc), DocLockFile::Result::Locked);
    const int code = RunInChild([&] {
        const int fd = ::open(doc.c_str(), O_RDONLY | O_CLOEXEC);
        // Every byte a document of up to a megabyte has, read under a read lock.
        return fd >= 0 && RecordLock(fd, F_RDLCK, 0, off_t(1) << 20) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

// A holder that may only read the file locks it for reading, which refuses anyone who may write it through
// another name; holders that may none of them write share it.
TEST(DocLockFileIdentity, AHolderThatMayOnlyReadTheFileStillKeepsOutOneThatMayWriteIt)
{
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string doc = dir / "school.tavo";
    const std::string other = dir / "year.tavo";
    WriteBytes(doc, "the school");
    ::chmod(doc.c_str(), 0644);
    ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);

    OtherProgram reader([&](const auto& park) {
        if (!BecomeUser(kNobody))
            park('3');
        DocLockFile lock;
        park(lock.Lock(doc) == DocLockFile::Result::Locked ? 'L' : 'F');
    });
    if (reader.Answer() == '3')
        GTEST_SKIP() << "not root: no other user to become";
    ASSERT_EQ(reader.Answer(), 'L');

    DocLockFile writer;
    EXPECT_EQ(writer.Lock(other), DocLockFile::Result::HeldElsewhere);
    const int code = RunInChild([&] {
        if (!BecomeUser(kNobody))
            return 3;
        DocLockFile secondReader;
        return secondReader.Lock(other) == DocLockFile::Result::Locked ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(doc), "the school");
}

// Another name of the held file is this holder's to move to, not a second holder's: the file's own lock
// goes along, and the old name's lock file goes.
TEST(DocLockFileIdentity, LockingAnotherNameOfTheHeldFileMovesTheLockThere)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    const std::string other = dir / "year.tavo";
    WriteBytes(doc, "the school");
    ASSERT_EQ(::link(doc.c_str(), other.c_str()), 0);
    DocLockFile lock;
    ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);

    DocLockFile moved;
    EXPECT_EQ(moved.LockSharing(other, lock), DocLockFile::Result::Locked);
    lock.Release();
    EXPECT_FALSE(Exists(doc + ".lock"));
    EXPECT_TRUE(Exists(other + ".lock"));
    // The file stays held under both names.
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
    EXPECT_EQ(DocLockFile().Lock(other), DocLockFile::Result::HeldElsewhere);

    EXPECT_EQ(moved.Lock(doc), DocLockFile::Result::Locked);
    EXPECT_EQ(moved.GetDocPath(), doc);
    EXPECT_FALSE(Exists(other + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(other), DocLockFile::Result::HeldElsewhere);
}
