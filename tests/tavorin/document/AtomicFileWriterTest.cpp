#include "AtomicFileWriter.h"

#include "DocTestSupport.h"
#include "FileKinds.h"
#include "StaffRoomUsers.h"
#include "ThrowException.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const std::string kOld = "old contents of the year\n";

// 0 when writing `bytes` to target raised the write error, another code otherwise.
int SaveExpectingWriteError(const std::string& target, const std::string& bytes)
{
    try {
        AtomicFileWriter::WriteFile(target, bytes.data(), bytes.size());
    } catch (const ThrowException& e) {
        return e.GetErrType() == ERRTYPE_FILE_WRITE && e.GetMessage().find(target) != std::string::npos ? 0 : 2;
    }
    return 1;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(AtomicFileWriter, NewFileGetsTheBytesAndNothingElseIsLeft)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    const std::string bytes("\x04\x00\x02\x00 body", 9);
    AtomicFileWriter::WriteFile(target, bytes.data(), bytes.size());
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
}

TEST(AtomicFileWriter, ReplacingKeepsTheFilePermissions)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    WriteBytes(target, kOld);
    ::chmod(target.c_str(), 0640);
    AtomicFileWriter::WriteFile(target, "new", 3);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
}

TEST(AtomicFileWriter, UnfinishedWriteLeavesTheOldFile)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    WriteBytes(target, kOld);
    try {
        AtomicFileWriter writer(target);
        writer.Write("half of the new", 15);
        EXPECT_EQ(ReadBytes(target), kOld);
        throw std::runtime_error("the serializer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadBytes(target), kOld);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
}

TEST(AtomicFileWriter, SecondCommitIsAProgrammingError)
{
    TempFolder dir;
    AtomicFileWriter writer(dir / "school.tavo");
    writer.Write("x", 1);
    writer.Commit();
    EXPECT_THROW(writer.Commit(), std::logic_error);
    EXPECT_THROW(writer.Write("y", 1), std::logic_error);
    EXPECT_EQ(ReadBytes(dir / "school.tavo"), "x");
}

TEST(AtomicFileWriter, FolderThatDoesNotExistIsAWriteError)
{
    TempFolder dir;
    EXPECT_EQ(SaveExpectingWriteError(dir / "gone/school.tavo", "new"), 0);
}

TEST(AtomicFileWriter, TargetThatIsAFolderStaysAndNoTemporaryIsLeft)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    ::mkdir(target.c_str(), 0755);
    WriteBytes(target + "/inside", kOld);
    EXPECT_EQ(SaveExpectingWriteError(target, "new"), 0);
    EXPECT_EQ(ReadBytes(target + "/inside"), kOld);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
}

// A folder the saving user may not write to. Root writes through any mode
// bits, so under root the save runs in a child that has become "nobody".
TEST(AtomicFileWriter, ReadOnlyFolderFailsAndKeepsTheOldFileByteIdentical)
{
    TempFolder dir;
    const std::string folder = dir / "ro";
    const std::string target = folder + "/school.tavo";
    ::chmod(dir.Path().c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);
    WriteBytes(target, kOld);
    ::chmod(target.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);

    const int code = RunAsOtherUserInChild([&] {
        return SaveExpectingWriteError(target, std::string(4096, 'n'));
    });
    ::chmod(folder.c_str(), 0755);
    if (code == 3)
        GTEST_SKIP() << "root without the right to become another user: no read-only folder to be had";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(target), kOld);
    EXPECT_EQ(EntryNames(folder), std::set<std::string>{"school.tavo"});
}

// A full disk, made honest with the file-size limit: writes beyond it fail
// with EFBIG just as they would with ENOSPC, mid-file.
TEST(AtomicFileWriter, FullDiskFailsMidFileAndKeepsTheOldFileByteIdentical)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    WriteBytes(target, kOld);
    const int code = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {};
        limit.rlim_cur = 1000;
        limit.rlim_max = 1000;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        return SaveExpectingWriteError(target, std::string(64 * 1024, 'n'));
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(target), kOld);
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
}

// A year file in the staff room's folder (775, not setgid; 777 for a user no more in the group) and who
// replaces it: the new file takes the old one's place for everyone only where it can have its owner,
// group and mode and the old one has no other name; then the rename keeps them all.
TEST(AtomicFileWriter, TheNewFileKeepsTheOwnerGroupAndModeWhereTheSystemLetsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: no colleague's file to be had";
    using namespace staff_room;
    struct Case {
        const char* name;
        uid_t saver;
        std::vector<gid_t> groups;
        mode_t folderMode;
        bool secondName;
        bool whole;
    };
    const Case cases[] = {
        {"its owner, in its group", kSecond, {kGroup}, 0775, false, true},
        {"root", 0, {0}, 0775, false, true},
        {"a colleague in its group", kFirst, {kGroup}, 0775, false, false},
        {"its owner, no more in its group", kSecond, {}, 0777, false, false},
        {"its owner, the file with another name", kSecond, {kGroup}, 0775, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ::chmod(dir.Path().c_str(), 0755);
        const std::string folder = dir / "staff";
        ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
        ASSERT_EQ(::chown(folder.c_str(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::string target = folder + "/school.tavo";
        WriteBytes(target, kOld);
        ASSERT_EQ(::chown(target.c_str(), kSecond, kGroup), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
        if (c.secondName) {
            ASSERT_EQ(::link(target.c_str(), (folder + "/copy.tavo").c_str()), 0);
        }

        const int code = RunAsUser(c.saver, c.groups, [&] {
            AtomicFileWriter writer(target);
            if (writer.ReplacesTheTargetWhole() != c.whole)
                return 10;
            if (!c.whole)
                return 0;
            writer.Write("new", 3);
            writer.Commit();
            return 0;
        });
        EXPECT_EQ(code, 0);
        struct stat st = {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(ReadBytes(target), c.whole ? "new" : kOld);
        EXPECT_EQ(st.st_uid, kSecond);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(EntryNames(folder).size(), c.secondName ? 2u : 1u);
    }
}

TEST(AtomicFileWriter, SavingThroughASymbolicLinkKeepsTheLink)
{
    TempFolder dir;
    ::mkdir((dir / "real").c_str(), 0755);
    WriteBytes(dir / "real/school.tavo", kOld);
    ::symlink("real/school.tavo", (dir / "school.tavo").c_str());
    AtomicFileWriter::WriteFile(dir / "school.tavo", "new", 3);
    char target[256] = {};
    EXPECT_GT(::readlink((dir / "school.tavo").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), "real/school.tavo");
    EXPECT_EQ(ReadBytes(dir / "real/school.tavo"), "new");
    EXPECT_EQ(EntryNames(dir / "real"), std::set<std::string>{"school.tavo"});
}

// A save killed mid-file (SIGKILL, a power cut) leaves nothing that the next save would not clear.
TEST(AtomicFileWriter, KilledWriterLeavesNoTemporaryAfterTheNextSave)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    WriteBytes(target, kOld);
    OtherProgram writer([&](auto park) {
        AtomicFileWriter half(target);
        half.Write(std::string(64 * 1024, 'n').data(), 64 * 1024);
        park('w');
    });
    ASSERT_EQ(writer.Answer(), 'w');
    writer.Kill();
    EXPECT_EQ(ReadBytes(target), kOld);

    AtomicFileWriter::WriteFile(target, "new", 3);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
}

// What a killed writer of an earlier build (or of a file system without unnamed files) left goes at
// the next save; a temporary another program is writing stays, and so does every other name.
TEST(AtomicFileWriter, SaveRemovesOnlyStrayTemporariesOfItsOwnPattern)
{
    TempFolder dir;
    const std::string target = dir / "school.tavo";
    WriteBytes(target, kOld);
    WriteBytes(dir / ".school.tavo~a1B2c3", "left by a killed save");
    const std::set<std::string> others = {".school.tavo~held00", ".other.tavo~a1B2c3", ".school.tavo~1234567",
                                          "school.tavo~a1B2c3", ".school.tavo.lock"};
    for (const std::string& name : others)
        WriteBytes(dir / name, "kept");
    OtherProgram holder([&](auto park) {
        const int fd = ::open((dir / ".school.tavo~held00").c_str(), O_RDWR | O_CLOEXEC);
        park(fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'h' : 'x');
    });
    ASSERT_EQ(holder.Answer(), 'h');

    AtomicFileWriter::WriteFile(target, "new", 3);
    std::set<std::string> expected = others;
    expected.insert("school.tavo");
    EXPECT_EQ(EntryNames(dir.Path()), expected);
    EXPECT_EQ(ReadBytes(target), "new");

    // Once its writer is gone, the held one is a stray too.
    holder.Kill();
    AtomicFileWriter::RemoveStrayTemporaries(target);
    expected.erase(".school.tavo~held00");
    EXPECT_EQ(EntryNames(dir.Path()), expected);
}

// What is put at the target while the new file is written is looked at again just before the rename:
// a pipe or a socket that took the file's place meanwhile stays, and the write fails naming the target.
TEST(AtomicFileWriter, WhatTookTheTargetsPlaceDuringTheWriteIsNeverReplaced)
{
    struct Case {
        const char* name;
        bool (*plant)(const std::string& path);
        mode_t kind;
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& path) { return file_kinds::MakePipe(path); }, S_IFIFO},
        {"a socket", [](const std::string& path) { return file_kinds::MakeSocket(path); }, S_IFSOCK},
    };
    for (const Case& c : cases) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (existed ? " in place of the old file" : " where nothing was"));
            TempFolder dir;
            const std::string target = dir / "school.tavo";
            if (existed)
                WriteBytes(target, kOld);
            bool refused = false;
            try {
                AtomicFileWriter writer(target);
                writer.Write("new", 3);
                ::unlink(target.c_str());
                ASSERT_TRUE(c.plant(target));
                writer.Commit();
            } catch (const ThrowException& e) {
                refused = e.GetErrType() == ERRTYPE_FILE_WRITE && e.GetMessage().find(target) != std::string::npos;
            }
            EXPECT_TRUE(refused);
            EXPECT_EQ(file_kinds::KindOf(target), c.kind);
            EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
        }
    }
}
