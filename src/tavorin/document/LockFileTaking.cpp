#include "LockFileTaking.h"

#include "LockHolderRecord.h"

#include <cerrno>
#include <sched.h>
#include <unistd.h>
#include <utility>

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

// The answers of a file system that takes no record locks at all.
bool IsNoLocksError(int error)
{
    return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP;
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

// The lock that stands in the way of one of `type` over the range (l_type F_UNLCK when none); false, with
// errno, when the file system cannot say.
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

Outcome Retry()
{
    Outcome outcome;
    outcome.retry = true;
    return outcome;
}

// A live holder's record: a program that locks by presence holds the file without any lock on it.
bool HoldsByRecord(const std::string& text, LockHolderRecord& record)
{
    return !text.empty() && LockHolderRecord::Parse(text, record) && !record.HolderEnded();
}

// A file of our own made beside path (on its file system): unnamed where the file system has such files,
// so that a program killed before the file took path leaves nothing, else under a new hidden name. made is
// that name, empty for an unnamed file; false, with errno, when none could be made.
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
    const std::string text = LockHolderRecord::OfThisProcess().Text();
    errno = 0;
    if (::write(made, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        const int error = errno != 0 ? errno : EIO;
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

// Deletes a lock file nobody holds (`judged`, held open by the caller so that its number goes to no other
// file meanwhile, while `stillFree` says so), that one and no other: those who would delete one take turns,
// each while its own breaker file stands beside it (made as a record, so that one left by a breaker that
// was killed goes too). A lock file's holder never loses it this way: only a file nobody holds is judged
// so, and nobody but its breaker deletes it. 0 when it is gone or changed; EAGAIN while another breaks it;
// else the system's cause.
template <class StillFree>
int BreakLockFile(const std::string& lockPath, const struct stat& judged, StillFree stillFree)
{
    const std::string breaker = lockPath + ".break";
    const std::string hiddenBreaker = FolderOf(breaker) + "/." + NameOf(breaker);
    int held = -1;
    if (!MakeRecordFile(hiddenBreaker, Access(), held)) {
        const int error = errno;
        if (error != EEXIST)
            return error;
        const int other = ::open(hiddenBreaker.c_str(), O_RDONLY | kOpenFlags);
        if (other >= 0) {
            struct stat st = {};
            std::string text;
            LockHolderRecord record;
            if (::fstat(other, &st) == 0 && ReadLockFile(other, st, text) && LockHolderRecord::Parse(text, record)
                && record.HolderEnded())
                UnlinkIfStill(hiddenBreaker, st);
            ::close(other);
        }
        return EAGAIN;
    }
    int result = 0;
    struct stat named = {};
    if (::lstat(lockPath.c_str(), &named) == 0 && SameFile(named, judged) && stillFree()
        && ::unlink(lockPath.c_str()) != 0 && errno != ENOENT)
        result = errno;
    ::unlink(hiddenBreaker.c_str());
    ::close(held);
    return result;
}

// On a file system that takes no locks: the lock file is made whole, with our record, under its name at
// once, where none stands; one whose holder ended, or an empty one (nobody could lock it there), is
// deleted first.
Outcome TakeByPresence(const std::string& lockPath, const Access& access, int& fd)
{
    for (int attempt = 0; attempt < kLockAttempts * 4; ++attempt) {
        if (MakeRecordFile(lockPath, access, fd))
            return Ended(DocLockFile::Result::Locked);
        if (errno != EEXIST)
            return Ended(DocLockFile::Result::CannotCreate, errno);

        struct stat there = {};
        if (::lstat(lockPath.c_str(), &there) != 0)
            continue;
        if (!MayBeLockFile(there))
            return Ended(DocLockFile::Result::NotALockFile);
        const int other = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
        if (other < 0) {
            const int error = errno;
            if (error == ENOENT)
                continue;
            return Ended(IsNoFileError(error) ? DocLockFile::Result::NotALockFile : DocLockFile::Result::CannotCreate,
                         error);
        }
        std::string found;
        LockHolderRecord record;
        const bool isLockFile = ::fstat(other, &there) == 0 && ReadLockFile(other, there, found);
        if (!isLockFile || HoldsByRecord(found, record)) {
            ::close(other);
            return isLockFile ? HeldBy(record) : Ended(DocLockFile::Result::NotALockFile);
        }
        // Held open while it is broken: a file deleted meanwhile could give its number to a new one.
        const int broken = BreakLockFile(lockPath, there, [] { return true; });
        ::close(other);
        if (broken == EAGAIN)
            sched_yield();
        else if (broken != 0)
            return Ended(DocLockFile::Result::CannotCreate, broken);
    }
    return Ended(DocLockFile::Result::HeldElsewhere);
}

// Whether anybody holds the lock file this user may not write, asked through a descriptor for reading;
// one nobody holds is deleted, as the folder's permission allows, for a new one to be made.
Outcome AskUnwritable(const std::string& lockPath, const Access& access, int& fd, bool& byPresence)
{
    const int reading = ::open(lockPath.c_str(), O_RDONLY | kOpenFlags);
    if (reading < 0) {
        const int error = errno;
        if (error == ENOENT)
            return Retry();
        return Ended(IsNoFileError(error) ? DocLockFile::Result::NotALockFile : DocLockFile::Result::CannotCreate,
                     error);
    }
    struct stat st = {};
    std::string text;
    if (::fstat(reading, &st) != 0 || !ReadLockFile(reading, st, text)) {
        ::close(reading);
        return Ended(DocLockFile::Result::NotALockFile);
    }
    struct flock found = {};
    if (!FindLock(reading, F_WRLCK, 0, 0, found)) {
        const int error = errno;
        ::close(reading);
        if (IsNoLocksError(error)) {
            byPresence = true;
            return TakeByPresence(lockPath, access, fd);
        }
        return Ended(DocLockFile::Result::CannotCreate, error);
    }
    LockHolderRecord record;
    if (found.l_type != F_UNLCK) {
        ::close(reading);
        return Ended(DocLockFile::Result::HeldElsewhere);
    }
    if (HoldsByRecord(text, record)) {
        ::close(reading);
        return HeldBy(record);
    }
    const int broken = BreakLockFile(lockPath, st, [&] {
        struct flock now = {};
        return FindLock(reading, F_WRLCK, 0, 0, now) && now.l_type == F_UNLCK;
    });
    ::close(reading);
    if (broken == EAGAIN)
        sched_yield();
    return broken == 0 || broken == EAGAIN ? Retry() : Ended(DocLockFile::Result::CannotCreate, broken);
}

// A lock file where none stands: made aside and locked before it takes the name, so that nobody can have
// it first. A file system that takes no locks turns to the lock file's presence.
Outcome MakeLockFile(const std::string& lockPath, const Access& access, int& fd, bool& byPresence)
{
    int made = -1;
    std::string aside;
    if (!MakeBeside(lockPath, made, aside))
        return Ended(DocLockFile::Result::CannotCreate, errno);
    GiveAccess(made, access);
    if (!SetLock(made, F_WRLCK, 0, 0)) {
        const int error = errno;
        Unmake(made, aside);
        if (IsNoLocksError(error)) {
            byPresence = true;
            return TakeByPresence(lockPath, access, fd);
        }
        return Ended(DocLockFile::Result::CannotCreate, error);
    }
    if (LinkUnderName(made, aside, lockPath)) {
        fd = made;
        return Ended(DocLockFile::Result::Locked);
    }
    const int error = errno;
    ::close(made);
    return error == EEXIST ? Retry() : Ended(DocLockFile::Result::CannotCreate, error);
}

} // namespace

// Takes the lock of the lock file at lockPath into fd; byPresence tells that the file system took no
// lock and the file's presence is the lock.
Outcome Take(const std::string& lockPath, const Access& access, int& fd, bool& byPresence)
{
    fd = -1;
    byPresence = false;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Looked at before it is opened: a device may act on an open.
        struct stat there = {};
        if (::lstat(lockPath.c_str(), &there) != 0) {
            const Outcome made = MakeLockFile(lockPath, access, fd, byPresence);
            if (made.retry)
                continue;
            return made;
        }
        if (!MayBeLockFile(there))
            return Ended(DocLockFile::Result::NotALockFile);
        // No O_TRUNC: the file may be another holder's.
        const int opened = ::open(lockPath.c_str(), O_RDWR | kOpenFlags);
        if (opened < 0) {
            const int error = errno;
            if (error == ENOENT)
                continue;
            if (error == EACCES || error == EPERM || error == EROFS) {
                const Outcome asked = AskUnwritable(lockPath, access, fd, byPresence);
                if (asked.retry)
                    continue;
                return asked;
            }
            return Ended(IsNoFileError(error) ? DocLockFile::Result::NotALockFile : DocLockFile::Result::CannotCreate,
                         error);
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
            if (IsNoLocksError(error)) {
                byPresence = true;
                return TakeByPresence(lockPath, access, fd);
            }
            if (error == EAGAIN || error == EACCES)
                return Ended(DocLockFile::Result::HeldElsewhere);
            return Ended(DocLockFile::Result::CannotCreate, error);
        }
        // A live holder by presence (a program whose file system took no locks) holds it all the same.
        LockHolderRecord record;
        if (HoldsByRecord(text, record)) {
            ::close(opened);
            return HeldBy(record);
        }

        // The previous holder may have deleted the file we opened, or replaced it
        // with a new one, before our lock: then we hold a lock nobody else sees.
        struct stat named = {};
        const int namedRc = ::stat(lockPath.c_str(), &named);
        const int namedErr = errno;
        if (namedRc == 0 && SameFile(st, named)) {
            fd = opened;
            return Ended(DocLockFile::Result::Locked);
        }
        ::close(opened);
        if (namedRc != 0 && namedErr != ENOENT)
            return Ended(DocLockFile::Result::CannotCreate, namedErr);
    }
    return Ended(DocLockFile::Result::HeldElsewhere);
}

// Deleted before closing: while we hold the lock nobody else can lock the
// file. The identity check keeps us off a new file someone made after
// removing ours behind our back.
void Release(int& fd, const std::string& lockPath)
{
    if (fd < 0)
        return;
    struct stat held = {};
    struct stat named = {};
    if (::fstat(fd, &held) == 0 && MayBeLockFile(held) && ::lstat(lockPath.c_str(), &named) == 0
        && SameFile(held, named))
        ::unlink(lockPath.c_str());
    ::close(fd);
    fd = -1;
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
