#include "AtomicFileWriter.h"

#include "DocTestSupport.h"
#include "ThrowException.h"

#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>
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
        EXPECT_EQ(EntryNames(dir.Path()).size(), 2u);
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

    const int code = RunInChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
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
