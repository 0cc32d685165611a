#include "InPlaceFileWriter.h"

#include "FileErrorText.h"
#include "ScratchFolder.h"
#include "ThrowException.h"
#include "../../support/TestUsers.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

std::set<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The message of the write's failure; empty when it did not fail.
std::string FailureOf(const std::string& target, const std::string& bytes)
{
    try {
        InPlaceFileWriter::WriteFile(target, bytes.data(), bytes.size());
    } catch (const ThrowException& e) {
        return e.GetMessage();
    }
    return std::string();
}

// Every write goes through the writer's seam for the test's life.
struct ScopedWriteCall {
    explicit ScopedWriteCall(InPlaceFileWriter::WriteCall call) { InPlaceFileWriter::SetWriteCall(std::move(call)); }
    ~ScopedWriteCall() { InPlaceFileWriter::SetWriteCall({}); }
};

constexpr const char* kMarkStart = "\x7F" "TAVORIN-SAVING\n";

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

// Whoever may write the folder may put anything under the copy's name: the copy is made new, never written
// through a link (to a private file, or to nowhere) nor into what stands there, and nothing in the way stops
// the save: a link, a pipe or a file nobody holds goes, a folder stays and the copy takes a name of its own.
TEST(InPlaceFileWriter, TheCopyIsMadeNewWhateverStandsUnderItsName)
{
    enum class Thing { LinkToAPrivateFile, LinkToNothing, Pipe, Folder, Leftover };
    struct Case {
        const char* name;
        Thing thing;
        bool stays; // what stood there is still there afterwards
    };
    const Case cases[] = {
        {"a link to a private file", Thing::LinkToAPrivateFile, false},
        {"a link to nothing", Thing::LinkToNothing, false},
        {"a pipe", Thing::Pipe, false},
        {"a folder", Thing::Folder, true},
        {"a leftover copy", Thing::Leftover, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        std::filesystem::create_directory(dir / "home");
        const std::string notes = dir.Write("home/notes.txt", "my private notes");
        ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
        const std::string nowhere = dir / "home/made.txt";
        const std::string target = dir.Write("school.tavo", std::string(3000, 'o'));
        const std::string copy = InPlaceFileWriter::CopyPathFor(target);
        switch (c.thing) {
        case Thing::LinkToAPrivateFile: ASSERT_EQ(::symlink(notes.c_str(), copy.c_str()), 0); break;
        case Thing::LinkToNothing: ASSERT_EQ(::symlink(nowhere.c_str(), copy.c_str()), 0); break;
        case Thing::Pipe: ASSERT_EQ(::mkfifo(copy.c_str(), 0666), 0); break;
        case Thing::Folder: ASSERT_EQ(::mkdir(copy.c_str(), 0755), 0); break;
        case Thing::Leftover: dir.Write(".school.tavo.saving", "a killed save's copy"); break;
        }

        const std::string bytes(5000, 'n');
        EXPECT_EQ(FailureOf(target, bytes), "");
        EXPECT_EQ(ScratchFolder::Read(target), bytes);
        EXPECT_EQ(ScratchFolder::Read(notes), "my private notes");
        struct stat st = {};
        ASSERT_EQ(::stat(notes.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
        EXPECT_EQ(NamesIn(dir.Path()), (c.stays ? std::set<std::string>{"home", "school.tavo", ".school.tavo.saving"}
                                                : std::set<std::string>{"home", "school.tavo"}));
    }
}

// A mark that names a link to a private file, a file of another name, or a path with a control byte (a NUL
// the system reads as the end of the path) names no copy: the answer is the copy's first name beside the
// file, which the open reads as a regular file or not at all, and the write removes nothing else.
TEST(InPlaceFileWriter, AMarkNamesNothingButARegularFileNamedAsCopiesAre)
{
    struct Case {
        const char* name;
        std::string named; // after the folder's path
        const char* made;  // a file made in the folder, holding "kept"
    };
    const Case cases[] = {
        {"a NUL in the copy's name", std::string("/.school.tavo\0.saving", 21), ".school.tavo"},
        {"a control byte in the copy's name", "/.school.tavo\x01.saving", ".school.tavo\x01.saving"},
        {"a name copies never have", "/.school.tavo.saving-AB", ".school.tavo.saving-AB"},
        {"a name copies never have, longer", "/.school.tavo.savings", ".school.tavo.savings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const std::string made = dir.Write(c.made, "kept");
        const std::string target = dir.Write(
            "school.tavo", std::string(kMarkStart) + dir.Path().string() + c.named + "\n" + std::string(64, 'x'));

        const std::string copy = InPlaceFileWriter::CutShortCopyOf(target);
        EXPECT_EQ(copy, InPlaceFileWriter::CopyPathFor(target));
        InPlaceFileWriter::RemoveCopyFor(target, copy);
        EXPECT_EQ(FailureOf(target, std::string(500, 'n')), "");
        EXPECT_EQ(ScratchFolder::Read(made), "kept");
    }
    // A copy's name of its own, beside a name of the file, is believed.
    ScratchFolder dir;
    const std::string own = dir.Write(".school.tavo.saving-Ab3xY9", "the copy");
    const std::string target =
        dir.Write("school.tavo", std::string(kMarkStart) + own + "\n" + std::string(64, 'x'));
    EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(target), own);
}

// The mark names a link at the copy's name that leads to a file of the user's: the link is no copy, and a
// write into the file leaves what it leads to as it was.
TEST(InPlaceFileWriter, AMarkNamingALinkToAPrivateFileNamesNoCopy)
{
    ScratchFolder dir;
    const std::string year = dir.Write("private.tavo", "my private year");
    const std::string target = dir.Write("school.tavo", "");
    const std::string copy = InPlaceFileWriter::CopyPathFor(target);
    ASSERT_EQ(::symlink(year.c_str(), copy.c_str()), 0);
    dir.Write("school.tavo", std::string(kMarkStart) + copy + "\n" + std::string(64, 'x'));

    EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(target), copy);
    EXPECT_EQ(FailureOf(target, std::string(500, 'n')), "");
    InPlaceFileWriter::RemoveCopyFor(target, copy);
    EXPECT_EQ(ScratchFolder::Read(year), "my private year");
    EXPECT_EQ(ScratchFolder::Read(target), std::string(500, 'n'));
}

// A write into the file that fails halfway (a short write, then the disk's error) in the copy, the mark, the
// bytes after it or the bytes under it: the file has its old bytes back, carries no mark, no copy is left,
// and the message names the file written and the cause.
TEST(InPlaceFileWriter, AWriteThatFailsHalfwayPutsTheOldBytesBack)
{
    using Part = InPlaceFileWriter::Part;
    const std::string old(6000, 'o');
    const std::string bytes(9000, 'n');
    for (const Part failing : {Part::Copy, Part::Mark, Part::Body, Part::Head}) {
        for (const int error : {EIO, ENOSPC}) {
            SCOPED_TRACE("part " + std::to_string(static_cast<int>(failing)) + ", errno " + std::to_string(error));
            ScratchFolder dir;
            const std::string target = dir.Write("school.tavo", old);
            // The part's first call puts half down, its second fails; the old bytes go back in full.
            int calls = 0;
            const ScopedWriteCall seam([&](Part part, int fd, const void* data, std::size_t size, off_t offset) {
                const int call = part == failing ? ++calls : 0;
                if (call == 2) {
                    errno = error;
                    return ssize_t{-1};
                }
                return ::pwrite(fd, data, call == 1 ? std::max<std::size_t>(size / 2, 1) : size, offset);
            });

            EXPECT_EQ(FailureOf(target, bytes), WriteFailedText(target) + FileErrorText(error));
            EXPECT_EQ(ScratchFolder::Read(target), old);
            EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(target), "");
            EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"school.tavo"});
        }
    }
}

// The copy is read back before the file is touched: a copy that does not hold what was written (a disk that
// wrote other bytes) stops the write, with the file as it was and no copy left.
TEST(InPlaceFileWriter, ACopyThatReadsBackOtherwiseStopsTheWrite)
{
    using Part = InPlaceFileWriter::Part;
    ScratchFolder dir;
    const std::string target = dir.Write("school.tavo", "old bytes");
    const ScopedWriteCall seam([](Part part, int fd, const void* data, std::size_t size, off_t offset) {
        std::string written(static_cast<const char*>(data), size);
        if (part == Part::Copy)
            written[size / 2] ^= 0x20;
        return ::pwrite(fd, written.data(), size, offset);
    });

    const std::string failure = FailureOf(target, std::string(700, 'n'));
    EXPECT_EQ(failure.rfind(WriteFailedText(target), 0), 0u) << failure;
    EXPECT_NE(failure.find("読み返すと、書いた内容と違っていました。"), std::string::npos) << failure;
    EXPECT_EQ(ScratchFolder::Read(target), "old bytes");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"school.tavo"});
}

// A write into a file whose earlier write was cut short (its mark names the whole copy) that fails: the
// file gets its mark back and its copy stays as it was, so the next open finds them again.
TEST(InPlaceFileWriter, AFailedWriteIntoACutShortFileKeepsItsCopyAndMark)
{
    using Part = InPlaceFileWriter::Part;
    for (const Part failing : {Part::Copy, Part::Mark, Part::Body, Part::Head}) {
        SCOPED_TRACE("part " + std::to_string(static_cast<int>(failing)));
        ScratchFolder dir;
        const std::string target = dir.Write("school.tavo", std::string(6000, 'o'));
        const std::string copy = InPlaceFileWriter::CopyPathFor(target);
        const std::string cutShort(7000, 'c');
        ASSERT_TRUE(KilledAt(Step::BodyWritten, target, cutShort));
        const std::string torn = ScratchFolder::Read(target);
        ASSERT_EQ(InPlaceFileWriter::CutShortCopyOf(target), copy);

        // The part's first call fails; putting the old bytes back goes through.
        int calls = 0;
        const ScopedWriteCall seam([&](Part part, int fd, const void* data, std::size_t size, off_t offset) {
            if (part == failing && ++calls == 1) {
                errno = EIO;
                return ssize_t{-1};
            }
            return ::pwrite(fd, data, size, offset);
        });
        EXPECT_EQ(FailureOf(target, std::string(8000, 'n')), WriteFailedText(target) + FileErrorText(EIO));
        EXPECT_EQ(ScratchFolder::Read(target), torn);
        EXPECT_EQ(InPlaceFileWriter::CutShortCopyOf(target), copy);
        EXPECT_EQ(ScratchFolder::Read(copy), cutShort);
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"school.tavo", ".school.tavo.saving"}));
    }
}

// Leftovers of writes that were killed beside the file's name (copies under either name, the temporaries
// older versions made of the copy) go with the next write, as long as no living writer holds them; the
// copy a mark names stays until the file is whole.
TEST(InPlaceFileWriter, TheNextWriteRemovesTheLeftoversNobodyHolds)
{
    ScratchFolder dir;
    const std::string target = dir.Write("school.tavo", std::string(6000, 'o'));
    dir.Write(".school.tavo.saving", "killed");
    dir.Write(".school.tavo.saving-Qw3rty", "killed");
    dir.Write("..school.tavo.saving~AbC123", "killed");
    dir.Write(".other.tavo.saving", "another file's");
    dir.Write(".school.tavo.saving-held01", "held");
    const int held = ::open((dir / ".school.tavo.saving-held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::flock(held, LOCK_EX);
        ::pause();
        ::_exit(0);
    }
    ::close(held);
    // The holder has it once a lock of ours is refused.
    for (;;) {
        const int probe = ::open((dir / ".school.tavo.saving-held01").c_str(), O_RDONLY | O_CLOEXEC);
        const bool taken = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
        ::close(probe);
        if (taken)
            break;
        ::sched_yield();
    }

    EXPECT_EQ(FailureOf(target, std::string(5000, 'n')), "");
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::set<std::string>{"school.tavo", ".other.tavo.saving", ".school.tavo.saving-held01"}));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    // Cut short: its copy stays through the next write's start, and goes once the file is whole.
    ASSERT_TRUE(KilledAt(Step::Marked, target, std::string(7000, 'c')));
    dir.Write(".school.tavo.saving-Zx9876", "killed");
    const std::string copy = InPlaceFileWriter::CutShortCopyOf(target);
    ASSERT_EQ(copy, InPlaceFileWriter::CopyPathFor(target));
    EXPECT_EQ(FailureOf(target, std::string(5000, 'n')), "");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"school.tavo", ".other.tavo.saving", ".school.tavo.saving"}));
    InPlaceFileWriter::RemoveCopyFor(target, copy);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"school.tavo", ".other.tavo.saving"}));
}

// A sticky folder of the staff (1777, 3775), where nobody removes a colleague's file: a colleague's write
// killed after its copy was made leaves that copy, which the other's writes neither use nor trip over; the
// colleague's own next write removes it.
TEST(InPlaceFileWriter, AColleaguesLeftoverInAStickyFolderBlocksNoWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: no colleague to be had";
    for (const mode_t folderMode : {mode_t{01777}, mode_t{03775}}) {
        SCOPED_TRACE(folderMode == 01777 ? "1777" : "3775");
        ScratchFolder dir;
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const std::string staff = dir / "staff";
        ASSERT_EQ(::mkdir(staff.c_str(), 0775), 0);
        ASSERT_EQ(::chown(staff.c_str(), 0, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(staff.c_str(), folderMode), 0);
        const std::string target = staff + "/school.tavo";
        std::ofstream(target) << std::string(6000, 'o');
        ASSERT_EQ(::chown(target.c_str(), kTeacherB.uid, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
        const std::string copy = InPlaceFileWriter::CopyPathFor(target);

        ASSERT_EQ(RunAsUser(kTeacherA, [&] { return KilledAt(Step::CopyChecked, target, std::string(7000, 'a')) ? 0 : 1; }), 0);
        ASSERT_TRUE(std::filesystem::exists(copy));
        const std::string bytes(8000, 'b');
        EXPECT_EQ(RunAsUser(kTeacherB, [&] { return FailureOf(target, bytes).empty() ? 0 : 1; }), 0);
        EXPECT_EQ(ScratchFolder::Read(target), bytes);
        EXPECT_EQ(NamesIn(staff), (std::set<std::string>{"school.tavo", ".school.tavo.saving"}));

        EXPECT_EQ(RunAsUser(kTeacherA, [&] { return FailureOf(target, std::string(500, 'a')).empty() ? 0 : 1; }), 0);
        EXPECT_EQ(NamesIn(staff), std::set<std::string>{"school.tavo"});
        struct stat st = {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kTeacherB.uid);
        EXPECT_EQ(st.st_gid, kTeachersGroup);
    }
}

// A write through one name of a file (a hard link) killed where the file is whole leaves its copy beside that
// name; the next write through any name of the file removes it. What the file's record names that is no copy
// of it stays.
TEST(InPlaceFileWriter, ALeftoverBesideAnotherNameGoesWithTheNextWriteThroughAny)
{
    ScratchFolder dir;
    const std::string probe = dir.Write("probe", "");
    if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "the file system keeps no extended attributes";
    for (const Step step : {Step::CopyChecked, Step::HeadWritten}) {
        SCOPED_TRACE("killed after step " + std::to_string(static_cast<int>(step)));
        ScratchFolder here;
        const std::string target = here.Write("school.tavo", std::string(6000, 'o'));
        std::filesystem::create_directory(here / "desktop");
        const std::string other = here / "desktop/a.tavo";
        ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
        ASSERT_TRUE(KilledAt(step, other, std::string(7000, 'n')));
        ASSERT_TRUE(std::filesystem::exists(InPlaceFileWriter::CopyPathFor(other)));

        EXPECT_EQ(FailureOf(target, std::string(5000, 'x')), "");
        EXPECT_EQ(NamesIn(here / "desktop"), std::set<std::string>{"a.tavo"});
        EXPECT_EQ(NamesIn(here.Path()), (std::set<std::string>{"desktop", "school.tavo"}));
    }
    const std::string target = dir.Write("school.tavo", std::string(6000, 'o'));
    const std::string notes = dir.Write("notes.saving", "mine");
    ASSERT_EQ(::setxattr(target.c_str(), "user.tavorin.saving", notes.data(), notes.size(), 0), 0);
    EXPECT_EQ(FailureOf(target, std::string(5000, 'x')), "");
    EXPECT_EQ(ScratchFolder::Read(notes), "mine");
}
