#include "InPlaceFileWriter.h"

#include "ScratchFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Step = InPlaceFileWriter::Step;

// Writes bytes into target in a child process that kills itself at the step; whether it died there.
bool KilledAt(Step step, const std::string& target, const std::string& bytes)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        InPlaceFileWriter::SetStepHook([step](Step reached) {
            if (reached == step)
                ::raise(SIGKILL);
        });
        try {
            InPlaceFileWriter::WriteFile(target, bytes.data(), bytes.size());
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

ino_t InodeOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

} // namespace

// A write into a file with two names, killed at every step, the new bytes longer and shorter than the
// old: until the new start is in, the file carries the mark under both names and the mark names the
// whole copy; before the mark and after the new start, the file is whole. The next write ends it all.
TEST(InPlaceFileWriter, KilledAtAnyStepTheFileOrTheCopyItsMarkNamesIsWhole)
{
    struct Case {
        Step step;
        bool marked;
        bool written;
    };
    const Case cases[] = {
        {Step::CopyChecked, false, false},
        {Step::Marked, true, false},
        {Step::BodyWritten, true, false},
        {Step::HeadWritten, false, true},
    };
    const std::string old(6000, 'o');
    for (const std::string& bytes : {std::string(9000, 'n'), std::string(3000, 'n')}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("killed after step " + std::to_string(static_cast<int>(c.step)) + ", "
                         + std::to_string(bytes.size()) + " bytes");
            ScratchFolder dir;
            const std::string target = dir.Write("school.tavo", old);
            std::filesystem::create_directory(dir / "desktop");
            const std::string other = dir / "desktop/copy.tavo";
            ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
            const ino_t inode = InodeOf(target);
            const std::string copy = InPlaceFileWriter::CopyPathFor(target);

            ASSERT_TRUE(KilledAt(c.step, target, bytes));
            EXPECT_EQ(InodeOf(target), inode);
            EXPECT_EQ(ScratchFolder::Read(other), ScratchFolder::Read(target));
            EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(target), c.marked ? copy : "");
            EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(other), c.marked ? copy : "");
            if (!c.marked) {
                EXPECT_EQ(ScratchFolder::Read(target), c.written ? bytes : old);
            }
            EXPECT_EQ(ScratchFolder::Read(copy), bytes);

            const std::string next(5000, 'x');
            InPlaceFileWriter::WriteFile(other, next.data(), next.size());
            InPlaceFileWriter::WriteFile(target, next.data(), next.size());
            EXPECT_EQ(ScratchFolder::Read(target), next);
            EXPECT_EQ(ScratchFolder::Read(other), next);
            EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(target), "");
            EXPECT_FALSE(std::filesystem::exists(copy));
            EXPECT_FALSE(std::filesystem::exists(InPlaceFileWriter::CopyPathFor(other)));
        }
    }
}

// The copy is read by whoever opens the file after a cut-short write: it has the file's group and
// permission bits (and its owner may always read it); the file keeps its own.
TEST(InPlaceFileWriter, TheCopyHasTheFilesGroupAndPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: no file of another group to be had";
    ScratchFolder dir;
    const std::string target = dir.Write("school.tavo", "old");
    ASSERT_EQ(::chown(target.c_str(), 0, 2000), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0460), 0);
    ASSERT_TRUE(KilledAt(Step::Marked, target, std::string(100, 'n')));
    struct stat copy = {};
    ASSERT_EQ(::stat(InPlaceFileWriter::CopyPathFor(target).c_str(), &copy), 0);
    EXPECT_EQ(copy.st_gid, 2000u);
    EXPECT_EQ(copy.st_mode & 07777, 0660u);
    struct stat file = {};
    ASSERT_EQ(::stat(target.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 07777, 0460u);
}

// Without a mark nothing is named: a file that merely starts like one, or holds no such start.
TEST(InPlaceFileWriter, OnlyTheWholeMarkNamesACopy)
{
    ScratchFolder dir;
    EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(dir.Write("a.tavo", std::string("\x7FTAVORIN-SAV", 12))), "");
    EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(dir.Write("b.tavo", std::string("\x04\x00\x02\x00", 4))), "");
    EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(dir / "missing.tavo"), "");
    EXPECT_EQ(InPlaceFileWriter::CopyPathFor("/srv/staff/school.tavo"), "/srv/staff/.school.tavo.saving");
}

// A mark is the file's content, which anyone who may write the file writes: it names a copy only where
// that is the hidden copy beside a name of the same file. Any other file it names is neither what the
// open reads nor what the next save removes.
TEST(InPlaceFileWriter, AMarkNamesNoFileButTheCopyBesideANameOfTheSameFile)
{
    struct Case {
        const char* name;
        const char* named; // in the scratch folder
    };
    const Case cases[] = {
        {"a year file of the user", "other.tavo"},
        {"the hidden copy of another file", ".other.tavo.saving"},
        {"a hidden copy beside no file", ".gone.tavo.saving"},
        {"a file named like the copy's end", ".saving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        dir.Write("other.tavo", "the other year");
        const std::string named = dir.Write(c.named, "kept");
        const std::string target =
            dir.Write("school.tavo", std::string("\x7F" "TAVORIN-SAVING\n") + named + "\n" + std::string(64, 'x'));

        const std::string copy = InPlaceFileWriter::CutShortCopyOf(target);
        EXPECT_EQ(copy, InPlaceFileWriter::CopyPathFor(target));
        InPlaceFileWriter::RemoveCopyFor(target, copy);
        EXPECT_EQ(ScratchFolder::Read(named), "kept");
    }
}
