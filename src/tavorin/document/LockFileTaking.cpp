#include "LockFileTaking.h"

#include "LockHolderRecord.h"
#include "NoLocksError.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <pwd.h>
#include <sched.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lock_files {

namespace {

// Another holder may release (and delete) the file between our open and our
// lock; each such race costs one retry, so a handful is plenty.
constexpr int kLockAttempts = 8;

int SystemRecordLock(int fd, int command, struct flock* lock)
{
    return ::fcntl(fd, command, lock);
}

DocLockFile::RecordLockCall g_recordLock = &SystemRecordLock;

} // namespace

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

// A lock file is empty, or holds the record of its holder on a file system without locks.
bool MayBeLockFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(LockHolderRecord::kMaxBytes);
}

// The bytes of an open lock file; false when they show it is none (a document linked there, any content
// that is no record), which is then neither locked nor ever deleted.
bool ReadLockFile(int fd, const struct stat& st, std::string& text)
{
    text.clear();
    if (!MayBeLockFile(st))
        return false;
    if (st.st_size == 0)
        return true;
    char bytes[LockHolderRecord::kMaxBytes + 1];
    const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
    if (n <= 0)
        return false;
    text.assign(bytes, static_cast<std::size_t>(n));
    LockHolderRecord record;
    return LockHolderRecord::Parse(text, record);
}

// The open refused for what lies there: a link (O_NOFOLLOW), a folder, a socket.
bool IsNoFileError(int error)
{
    return error == ELOOP || error == EISDIR || error == ENXIO || error == EOPNOTSUPP;
}

} // namespace

bool SetLock(int fd, short type, off_t start, off_t length)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return g_recordLock(fd, F_OFD_SETLK, &fl) == 0;
}

bool FindLock(int fd, short type, off_t start, off_t length, struct flock& found)
{
    found = {};
    found.l_type = type;
    found.l_whence = SEEK_SET;
    found.l_start = start;
    found.l_len = length;
    return g_recordLock(fd, F_OFD_GETLK, &found) == 0;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Access AccessFor(const std::string& docPath)
{
    struct stat st = {};
    if (::stat(docPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, st.st_gid, static_cast<mode_t>(st.st_mode & (S_IWGRP | S_IWOTH))};
}

namespace {

// Made by us, so ours to give. The group's write goes only with the document's own group: a user who is
// no member of it keeps the folder's group, which the document does not let write.
void GiveAccess(int fd, const Access& access)
{
    mode_t mode = 0644;
    if (access.fromDocument) {
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && st.st_gid != access.group)
            (void)!::fchown(fd, static_cast<uid_t>(-1), access.group);
        const bool group = ::fstat(fd, &st) == 0 && st.st_gid == access.group;
        mode |= access.othersWrite & (group ? (S_IWGRP | S_IWOTH) : S_IWOTH);
    }
    (void)!::fchmod(fd, mode);
}

Outcome Ended(DocLockFile::Result result, int error = 0)
{
    Outcome outcome;
    outcome.result = result;
    outcome.error = error;
    return outcome;
}

Outcome HeldBy(const LockHolderRecord& record)
{
    Outcome outcome = Ended(DocLockFile::Result::HeldElsewhere);
    if (!record.IsOfThisComputer())
        outcome.holderHost = record.host;
    return outcome;
}

Outcome InTheWay(const std::string& path)
{
    Outcome outcome = Ended(DocLockFile::Result::NotALockFile);
    outcome.path = path;
    return outcome;
}

// A lock file's open that the system refused for another cause than its absence.
Outcome OpenRefused(int error)
{
    return Ended(IsNoFileError(error) ? DocLockFile::Result::NotALockFile : DocLockFile::Result::CannotCreate, error);
}

Outcome Retry()
{
    Outcome outcome;
    outcome.retry = true;
    return outcome;
}

// Whether a lock file's holder may still hold it, from its bytes (an empty file, or a record) and, where
// the file system could be asked, its free record lock: Locked when nobody does. An empty file where no
// lock can be asked may be the lock of a program on a computer that locks: nobody can tell it is free.
Outcome Judge(const std::string& text, bool lockFree)
{
    if (text.empty()) {
        if (lockFree)
            return Ended(DocLockFile::Result::Locked);
        Outcome held = Ended(DocLockFile::Result::HeldElsewhere);
        held.holderUnknown = true;
        return held;
    }
    LockHolderRecord record;
    if (!LockHolderRecord::Parse(text, record))
        return Ended(DocLockFile::Result::NotALockFile);
    if ((record.byLock && lockFree) || record.HolderEnded())
        return Ended(DocLockFile::Result::Locked);
    return HeldBy(record);
}

// A file of our own made beside path (on its file system): unnamed where the file system has such files,
// so that a program killed before the file took path leaves nothing, else under a new hidden name (which
// SweepTemporaries clears after a killed maker). made is that name, empty for an unnamed file; false, with
// errno, when none could be made.
bool MakeBeside(const std::string& path, int& fd, std::string& made)
{
    made.clear();
    fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return true;
    made = FolderOf(path) + "/." + NameOf(path) + "~XXXXXX";
    fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0)
        made.clear();
    return fd >= 0;
}

// Gives the file made beside path the name, where nothing has it yet; false, with errno, otherwise.
bool LinkUnderName(int fd, const std::string& made, const std::string& path)
{
    if (made.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    const int linked = ::link(made.c_str(), path.c_str());
    const int error = errno;
    struct stat st = {};
    // A network file system may answer an error for a link it made: the count of names tells.
    const bool took = linked == 0 || (::fstat(fd, &st) == 0 && st.st_nlink == 2);
    ::unlink(made.c_str());
    errno = error;
    return took;
}

// Lets go of a file made beside a path that did not take the name.
void Unmake(int fd, const std::string& made)
{
    ::close(fd);
    if (!made.empty())
        ::unlink(made.c_str());
}

bool WriteRecord(int fd, bool byLock)
{
    const std::string text = LockHolderRecord::OfThisProcess(byLock).Text();
    errno = 0;
    if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

// A file under path holding this process's record, made at once whole (a record is never seen half
// written); fd holds it open. False, with errno (EEXIST where one stands), when it was not made.
bool MakeRecordFile(const std::string& path, const Access& access, int& fd)
{
    fd = -1;
    int made = -1;
    std::string aside;
    if (!MakeBeside(path, made, aside))
        return false;
    GiveAccess(made, access);
    if (!WriteRecord(made, false)) {
        const int error = errno;
        Unmake(made, aside);
        errno = error;
        return false;
    }
    if (!LinkUnderName(made, aside, path)) {
        const int error = errno;
        ::close(made);
        errno = error;
        return false;
    }
    fd = made;
    return true;
}

void UnlinkIfStill(const std::string& path, const struct stat& judged)
{
    struct stat named = {};
    if (::lstat(path.c_str(), &named) == 0 && SameFile(named, judged))
        ::unlink(path.c_str());
}

// A breaker's answers beside the system's causes.
constexpr int kBreakerInTheWay = -1; // something else than a breaker's file lies under its name

// Keeps the breaker file of lockPath, so that nobody else deletes or takes over a lock file nobody holds
// meanwhile; one left by a breaker that ended goes. 0 with held open; EAGAIN while another breaks it;
// kBreakerInTheWay; else the system's cause.
int HoldBreaker(const std::string& lockPath, int& held)
{
    const std::string breaker = BreakerPathFor(lockPath);
    if (MakeRecordFile(breaker, Access(), held))
        return 0;
    const int error = errno;
    if (error != EEXIST)
        return error;
    struct stat there = {};
    if (::lstat(breaker.c_str(), &there) != 0)
        return EAGAIN;
    if (!S_ISREG(there.st_mode))
        return kBreakerInTheWay;
    const int other = ::open(breaker.c_str(), O_RDONLY | kOpenFlags);
    if (other < 0)
        return errno == ENOENT ? EAGAIN : kBreakerInTheWay;
    struct stat st = {};
    std::string text;
    LockHolderRecord record;
    int result = EAGAIN;
    // Made whole under its name, a breaker's file holds its record from the first.
    if (::fstat(other, &st) != 0 || !ReadLockFile(other, st, text) || !LockHolderRecord::Parse(text, record))
        result = kBreakerInTheWay;
    else if (record.HolderEnded())
        UnlinkIfStill(breaker, st);
    ::close(other);
    return result;
}

void LetGoOfBreaker(const std::string& lockPath, int held)
{
    ::unlink(BreakerPathFor(lockPath).c_str());
    ::close(held);
}

// Deletes a lock file nobody holds (`judged`, held open by the caller so that its number goes to no other
// file meanwhile), that one and no other: those who would delete or take over one take turns, each while
// its own breaker file stands beside it. Where record locks work the caller holds a lock on it meanwhile,
// so that no program can take it in between. 0 when it is gone or changed; EAGAIN while another breaks it;
// kBreakerInTheWay; else the system's cause.
int BreakLockFile(const std::string& lockPath, const struct stat& judged)
{
    int held = -1;
    if (const int breaker = HoldBreaker(lockPath, held); breaker != 0)
        return breaker;
    int result = 0;
    struct stat named = {};
    if (::lstat(lockPath.c_str(), &named) == 0 && SameFile(named, judged) && ::unlink(lockPath.c_str()) != 0
        && errno != ENOENT)
        result = errno;
    LetGoOfBreaker(lockPath, held);
    return result;
}

Outcome BreakerOutcome(const std::string& lockPath, int broken)
{
    return broken == kBreakerInTheWay ? InTheWay(BreakerPathFor(lockPath))
                                      : Ended(DocLockFile::Result::CannotCreate, broken);
}

// The causes of a delete that this user may not do.
bool IsStuckError(int error)
{
    return error == EPERM || error == EACCES;
}

Outcome TakeOne(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held, bool mayBeStuck);

std::string UserName(uid_t uid)
{
    struct passwd entry = {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return std::to_string(uid);
}

// A lock file nobody holds that this user may not delete (a sticky folder, a folder this user may not
// write): it stays, held open (for reading, with a read lock where locks work, which keeps out every
// program that would lock it for writing), and the second lock file is taken beside it, which keeps out
// those that find it stuck as well.
Outcome TakeStuck(const std::string& lockPath, const Access& access, int& reading, const struct stat& judged,
                  DocLockFile::HeldFile& held)
{
    Access everyone = access;
    everyone.othersWrite = S_IWGRP | S_IWOTH;
    DocLockFile::HeldFile second;
    const std::string secondPath = SecondPathFor(lockPath);
    Outcome outcome = TakeOne(secondPath, everyone, second, false);
    if (outcome.result != DocLockFile::Result::Locked) {
        ::close(reading);
        reading = -1;
        if (outcome.result == DocLockFile::Result::NotALockFile && outcome.path.empty())
            outcome.path = secondPath;
        // Neither deleted nor passed by: only its owner, or the folder's, can help.
        if (outcome.result == DocLockFile::Result::CannotCreate)
            outcome.askOwner = UserName(judged.st_uid);
        return outcome;
    }
    // Made, or taken over, only then looked at again: one allowed to delete the stuck file may have made a
    // new one meanwhile, and looks at the second name only after that.
    struct stat named = {};
    if (::lstat(lockPath.c_str(), &named) != 0 || !SameFile(named, judged)) {
        Release(second, secondPath);
        ::close(reading);
        reading = -1;
        return Retry();
    }
    held.fd = std::exchange(reading, -1);
    held.borrowed = true;
    held.secondFd = second.fd;
    held.byPresence = second.byPresence;
    return Ended(DocLockFile::Result::Locked);
}

// On a file system that takes no locks: the lock file is made whole, with our record, under its name at
// once, where none stands; one whose holder is known to have ended is deleted first.
Outcome TakeByPresence(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held,
                       bool mayBeStuck)
{
    held.byPresence = true;
    int unreadable = 0;
    for (int attempt = 0; attempt < kLockAttempts * 4; ++attempt) {
        if (MakeRecordFile(lockPath, access, held.fd))
            return Ended(DocLockFile::Result::Locked);
        if (errno != EEXIST)
            return Ended(DocLockFile::Result::CannotCreate, errno);

        struct stat there = {};
        if (::lstat(lockPath.c_str(), &there) != 0)
            continue;
        if (!MayBeLockFile(there))
            return Ended(DocLockFile::Result::NotALockFile);
        int other = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
        if (other < 0) {
            const int error = errno;
            if (error == ENOENT)
                continue;
            return OpenRefused(error);
        }
        std::string found;
        if (::fstat(other, &there) != 0 || !ReadLockFile(other, there, found)) {
            ::close(other);
            // A program that locks may be writing its record into the file it took over: read again.
            if (++unreadable > kLockAttempts)
                return Ended(DocLockFile::Result::NotALockFile);
            sched_yield();
            continue;
        }
        const Outcome judged = Judge(found, false);
        if (judged.result != DocLockFile::Result::Locked) {
            ::close(other);
            return judged;
        }
        // Held open while it is broken: a file deleted meanwhile could give its number to a new one.
        const int broken = BreakLockFile(lockPath, there);
        if (broken == EAGAIN) {
            ::close(other);
            sched_yield();
        } else if (mayBeStuck && IsStuckError(broken)) {
            const Outcome stuck = TakeStuck(lockPath, access, other, there, held);
            if (!stuck.retry)
                return stuck;
        } else {
            ::close(other);
            if (broken != 0)
                return BreakerOutcome(lockPath, broken);
        }
    }
    return Ended(DocLockFile::Result::HeldElsewhere);
}

// Whether anybody holds the lock file this user may not write, asked through a descriptor for reading,
// under a read lock, which no program can take the file from while it stands; one nobody holds is
// deleted, as the folder's permission allows, for a new one to be made, or else stays beside the second.
Outcome AskUnwritable(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held,
                      bool mayBeStuck)
{
    int reading = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
    if (reading < 0) {
        const int error = errno;
        if (error == ENOENT)
            return Retry();
        return OpenRefused(error);
    }
    struct stat st = {};
    std::string text;
    if (::fstat(reading, &st) != 0 || !ReadLockFile(reading, st, text)) {
        ::close(reading);
        return Ended(DocLockFile::Result::NotALockFile);
    }
    if (!SetLock(reading, F_RDLCK, 0, 0)) {
        const int error = errno;
        ::close(reading);
        if (IsNoLocksError(error))
            return TakeByPresence(lockPath, access, held, mayBeStuck);
        if (error == EAGAIN || error == EACCES)
            return Ended(DocLockFile::Result::HeldElsewhere);
        return Ended(DocLockFile::Result::CannotCreate, error);
    }
    const Outcome judged = Judge(text, true);
    if (judged.result != DocLockFile::Result::Locked) {
        ::close(reading);
        return judged;
    }
    // Another's read lock: one that holds the file stuck beside the second, or asks after it as we do.
    struct flock found = {};
    const bool shared = FindLock(reading, F_WRLCK, 0, 0, found) && found.l_type != F_UNLCK;
    const int broken = shared ? EPERM : BreakLockFile(lockPath, st);
    if (mayBeStuck && IsStuckError(broken))
        return TakeStuck(lockPath, access, reading, st, held);
    ::close(reading);
    if (broken == EAGAIN)
        sched_yield();
    return broken == 0 || broken == EAGAIN ? Retry() : BreakerOutcome(lockPath, broken);
}

// A lock file where none stands: made aside, locked, and given its holder's record before it takes the
// name, so that nobody can have it first. A file system that takes no locks turns to the lock file's
// presence.
Outcome MakeLockFile(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held,
                     bool mayBeStuck)
{
    int made = -1;
    std::string aside;
    if (!MakeBeside(lockPath, made, aside))
        return Ended(DocLockFile::Result::CannotCreate, errno);
    GiveAccess(made, access);
    if (!SetLock(made, F_WRLCK, 0, 0)) {
        const int error = errno;
        Unmake(made, aside);
        if (IsNoLocksError(error))
            return TakeByPresence(lockPath, access, held, mayBeStuck);
        return Ended(DocLockFile::Result::CannotCreate, error);
    }
    if (!WriteRecord(made, true)) {
        const int error = errno;
        Unmake(made, aside);
        return Ended(DocLockFile::Result::CannotCreate, error);
    }
    if (LinkUnderName(made, aside, lockPath)) {
        held.fd = made;
        return Ended(DocLockFile::Result::Locked);
    }
    const int error = errno;
    ::close(made);
    return error == EEXIST ? Retry() : Ended(DocLockFile::Result::CannotCreate, error);
}

// An existing lock file this user may write, locked: taken over where nobody holds it, its record then
// ours, written while no breaker works on it (a program that takes no locks judges it by the record).
Outcome TakeOver(const std::string& lockPath, int& opened, const struct stat& st, const std::string& text,
                 DocLockFile::HeldFile& held)
{
    const Outcome judged = Judge(text, true);
    if (judged.result != DocLockFile::Result::Locked)
        return judged;
    int breaker = -1;
    if (!text.empty()) {
        const int kept = HoldBreaker(lockPath, breaker);
        if (kept == EAGAIN) {
            sched_yield();
            return Retry();
        }
        if (kept == kBreakerInTheWay)
            return InTheWay(BreakerPathFor(lockPath));
        // A folder nobody may make a breaker's file in is one nobody may delete the lock file from.
        breaker = kept == 0 ? breaker : -1;
    }
    const bool recorded = WriteRecord(opened, true);
    const int recordError = errno;
    // The previous holder may have deleted the file we opened, or replaced it with a new one, before our
    // lock: then we hold a lock nobody else sees.
    struct stat named = {};
    const int namedRc = ::stat(lockPath.c_str(), &named);
    const int namedErr = errno;
    if (breaker >= 0)
        LetGoOfBreaker(lockPath, breaker);
    if (namedRc == 0 && SameFile(st, named)) {
        if (!recorded)
            return Ended(DocLockFile::Result::CannotCreate, recordError);
        held.fd = std::exchange(opened, -1);
        return Ended(DocLockFile::Result::Locked);
    }
    if (namedRc != 0 && namedErr != ENOENT)
        return Ended(DocLockFile::Result::CannotCreate, namedErr);
    return Retry();
}

Outcome TakeOne(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held, bool mayBeStuck)
{
    held = DocLockFile::HeldFile();
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Looked at before it is opened: a device may act on an open.
        struct stat there = {};
        if (::lstat(lockPath.c_str(), &there) != 0) {
            const Outcome made = MakeLockFile(lockPath, access, held, mayBeStuck);
            if (made.retry)
                continue;
            return made;
        }
        if (!MayBeLockFile(there))
            return Ended(DocLockFile::Result::NotALockFile);
        // No O_TRUNC: the file may be another holder's.
        int opened = ::open(lockPath.c_str(), O_RDWR | kOpenFlags);
        if (opened < 0) {
            const int error = errno;
            if (error == ENOENT)
                continue;
            if (error == EACCES || error == EPERM || error == EROFS) {
                const Outcome asked = AskUnwritable(lockPath, access, held, mayBeStuck);
                if (asked.retry)
                    continue;
                return asked;
            }
            return OpenRefused(error);
        }
        struct stat st = {};
        std::string text;
        if (::fstat(opened, &st) != 0 || !ReadLockFile(opened, st, text)) {
            ::close(opened);
            return Ended(DocLockFile::Result::NotALockFile);
        }
        if (!SetLock(opened, F_WRLCK, 0, 0)) {
            const int error = errno;
            ::close(opened);
            if (IsNoLocksError(error))
                return TakeByPresence(lockPath, access, held, mayBeStuck);
            if (error == EAGAIN || error == EACCES)
                return Ended(DocLockFile::Result::HeldElsewhere);
            return Ended(DocLockFile::Result::CannotCreate, error);
        }
        const Outcome taken = TakeOver(lockPath, opened, st, text, held);
        if (opened >= 0)
            ::close(opened);
        if (!taken.retry)
            return taken;
    }
    return Ended(DocLockFile::Result::HeldElsewhere);
}

// What the second lock file, open at fd, tells: Locked where nobody holds it.
Outcome JudgeSecond(int fd, const struct stat& st)
{
    std::string text;
    if (!ReadLockFile(fd, st, text))
        return Ended(DocLockFile::Result::Locked);
    struct flock found = {};
    const bool asked = FindLock(fd, F_WRLCK, 0, 0, found);
    if (asked && found.l_type != F_UNLCK)
        return Ended(DocLockFile::Result::HeldElsewhere);
    if (text.empty())
        return Ended(DocLockFile::Result::Locked);
    const Outcome judged = Judge(text, asked);
    return judged.result == DocLockFile::Result::NotALockFile ? Ended(DocLockFile::Result::Locked) : judged;
}

// Whether a program holds the second lock file, as one does where it found the lock file stuck. Whatever
// else lies under that name refuses nothing. One its holder left is deleted, as the folder allows, while
// its breaker file stands.
Outcome SecondHeld(const std::string& lockPath)
{
    const std::string secondPath = SecondPathFor(lockPath);
    struct stat there = {};
    if (::lstat(secondPath.c_str(), &there) != 0 || !MayBeLockFile(there))
        return Ended(DocLockFile::Result::Locked);
    const int fd = ::open(secondPath.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0)
        return Ended(DocLockFile::Result::Locked);
    struct stat st = {};
    Outcome outcome = Ended(DocLockFile::Result::Locked);
    if (::fstat(fd, &st) == 0 && SameFile(st, there)) {
        outcome = JudgeSecond(fd, st);
        int breaker = -1;
        if (outcome.result == DocLockFile::Result::Locked && HoldBreaker(secondPath, breaker) == 0) {
            // Judged again under the breaker: one taking it over writes its record while it keeps that.
            if (JudgeSecond(fd, st).result == DocLockFile::Result::Locked)
                UnlinkIfStill(secondPath, st);
            LetGoOfBreaker(secondPath, breaker);
        }
    }
    ::close(fd);
    return outcome;
}

// The hidden names a maker killed between making a file and naming it leaves ("." + name + "~XXXXXX"),
// of the lock file, its second and its breaker: deleted where nobody can be making them any more (their
// maker's lock is free and its record says it ended, or they are far older than any making takes). Only
// regular files, looked at without following a link, and only where this user may delete them.
void SweepTemporaries(const std::string& lockPath)
{
    const std::string folder = FolderOf(lockPath);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefixes[] = {"." + NameOf(lockPath) + "~", "." + NameOf(SecondPathFor(lockPath)) + "~",
                                    "." + NameOf(BreakerPathFor(lockPath)) + "~"};
    constexpr std::size_t kRandomPart = 6;
    constexpr time_t kLongDone = 10 * 60;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        for (const std::string& prefix : prefixes) {
            if (name.size() == prefix.size() + kRandomPart && name.compare(0, prefix.size(), prefix) == 0)
                found.push_back(folder + "/" + name);
        }
    }
    ::closedir(dir);
    for (const std::string& path : found) {
        struct stat there = {};
        if (::lstat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0)
            continue;
        struct stat st = {};
        std::string text;
        if (::fstat(fd, &st) == 0 && SameFile(st, there)) {
            struct flock lock = {};
            const bool asked = FindLock(fd, F_WRLCK, 0, 0, lock);
            const bool free = !asked || lock.l_type == F_UNLCK;
            LockHolderRecord record;
            const bool recordEnded = ReadLockFile(fd, st, text) && LockHolderRecord::Parse(text, record)
                                  && ((record.byLock && asked) || record.HolderEnded());
            if (free && (recordEnded || ::time(nullptr) - st.st_mtime > kLongDone))
                UnlinkIfStill(path, st);
        }
        ::close(fd);
    }
}

} // namespace

std::string SecondPathFor(const std::string& lockPath)
{
    return lockPath + ".2";
}

std::string BreakerPathFor(const std::string& lockPath)
{
    return FolderOf(lockPath) + "/." + NameOf(lockPath) + ".break";
}

Outcome Take(const std::string& lockPath, const Access& access, DocLockFile::HeldFile& held)
{
    SweepTemporaries(lockPath);
    Outcome outcome = TakeOne(lockPath, access, held, true);
    if (outcome.result != DocLockFile::Result::Locked || held.secondFd >= 0)
        return outcome;
    // Taken, only then looked at: one holding the lock file stuck took the second before it looked again.
    const Outcome second = SecondHeld(lockPath);
    if (second.result != DocLockFile::Result::Locked) {
        Release(held, lockPath);
        return second;
    }
    return outcome;
}

namespace {

// Deleted before closing: while we hold the lock nobody else can lock the file. The identity check keeps
// us off a new file someone made after removing ours behind our back.
void ReleaseFile(int& fd, const std::string& lockPath, bool borrowed)
{
    if (fd < 0)
        return;
    struct stat held = {};
    struct stat named = {};
    if (!borrowed && ::fstat(fd, &held) == 0 && MayBeLockFile(held) && ::lstat(lockPath.c_str(), &named) == 0
        && SameFile(held, named))
        ::unlink(lockPath.c_str());
    ::close(fd);
    fd = -1;
}

} // namespace

void Release(DocLockFile::HeldFile& held, const std::string& lockPath)
{
    ReleaseFile(held.secondFd, SecondPathFor(lockPath), false);
    ReleaseFile(held.fd, lockPath, held.borrowed);
    held = DocLockFile::HeldFile();
}

bool NamesHeldFile(int fd, const std::string& lockPath)
{
    struct stat held = {};
    struct stat named = {};
    return fd >= 0 && ::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && SameFile(held, named);
}

DocLockFile::RecordLockCall ReplaceRecordLockCall(DocLockFile::RecordLockCall call)
{
    return std::exchange(g_recordLock, call ? call : &SystemRecordLock);
}

} // namespace lock_files
