#include "DocLockFile.h"

#include "FileErrorText.h"
#include "PathEntry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Another holder may release (and delete) the file between our open and our
// lock; each such race costs one retry, so a handful is plenty.
constexpr int kLockAttempts = 8;

// Far beyond the largest document, so that the byte-range lock of a file system that
// enforces such locks (a Windows share) never stands in the way of a reader.
constexpr off_t kIdentityByte = off_t(1) << 30;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Lock files are made empty and never written: any other file found under the lock's name (a
// document linked there, a pipe) is not one, and is neither locked nor ever deleted.
bool IsLockFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

// The open refused for what lies there: a link (O_NOFOLLOW), a folder, a socket.
bool IsNoFileError(int error)
{
    return error == ELOOP || error == EISDIR || error == ENXIO || error == EOPNOTSUPP;
}

bool SetLock(int fd, short type, off_t start, off_t length)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

std::string Canonical(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string text(real);
    std::free(real);
    return text;
}

// The document where its symbolic links lead, when its lock file would lie elsewhere than the
// lock beside the path as given (links in the folders alone lead to that same lock); empty otherwise.
std::string LinkedDocPath(const std::string& docPath)
{
    const std::string real = Canonical(docPath);
    if (real.empty())
        return std::string();
    const auto slash = docPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : docPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? docPath : docPath.substr(slash + 1);
    std::string typed = Canonical(folder);
    if (typed.empty())
        return std::string();
    typed += typed == "/" ? name : "/" + name;
    return real == typed ? std::string() : real;
}

// Takes the lock of the lock file at lockPath into fd; error gets the system's cause of a CannotCreate.
DocLockFile::Result LockFileAt(const std::string& lockPath, int& fd, int& error)
{
    fd = -1;
    error = 0;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Looked at before it is opened: a device may act on an open.
        struct stat there = {};
        if (::lstat(lockPath.c_str(), &there) == 0 && !IsLockFile(there))
            return DocLockFile::Result::NotALockFile;
        // No O_TRUNC: the file may be another holder's. No following a link
        // planted in its place.
        const int opened =
            ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (opened < 0) {
            error = errno;
            return IsNoFileError(error) ? DocLockFile::Result::NotALockFile : DocLockFile::Result::CannotCreate;
        }
        struct stat st = {};
        if (::fstat(opened, &st) != 0) {
            error = errno;
            ::close(opened);
            return DocLockFile::Result::CannotCreate;
        }
        if (!IsLockFile(st)) {
            ::close(opened);
            return DocLockFile::Result::NotALockFile;
        }
        if (!SetLock(opened, F_WRLCK, 0, 0)) {
            error = errno;
            ::close(opened);
            if (error == EAGAIN || error == EACCES) {
                error = 0;
                return DocLockFile::Result::HeldElsewhere;
            }
            return DocLockFile::Result::CannotCreate;
        }

        // The previous holder may have deleted the file we opened, or replaced it
        // with a new one, before our lock: then we hold a lock nobody else sees.
        struct stat named = {};
        const int namedRc = ::stat(lockPath.c_str(), &named);
        const int namedErr = errno;
        if (namedRc == 0 && SameFile(st, named)) {
            fd = opened;
            return DocLockFile::Result::Locked;
        }
        ::close(opened);
        if (namedRc != 0 && namedErr != ENOENT) {
            error = namedErr;
            return DocLockFile::Result::CannotCreate;
        }
    }
    return DocLockFile::Result::HeldElsewhere;
}

// Deleted before closing: while we hold the lock nobody else can lock the
// file. The identity check keeps us off a new file someone made after
// removing ours behind our back.
void ReleaseFileAt(int& fd, const std::string& lockPath)
{
    if (fd < 0)
        return;
    struct stat held = {};
    struct stat named = {};
    if (::fstat(fd, &held) == 0 && IsLockFile(held) && ::lstat(lockPath.c_str(), &named) == 0
        && SameFile(held, named))
        ::unlink(lockPath.c_str());
    ::close(fd);
    fd = -1;
}

// Locks the document file's identity; fd stays -1 where there is no regular file to lock or its
// file system locks nothing, which leaves the lock files alone to stand.
bool LockIdentity(const std::string& docPath, int& fd)
{
    fd = -1;
    const std::string real = Canonical(docPath);
    struct stat there = {};
    // Looked at before it is opened, as the lock files are.
    if (real.empty() || ::lstat(real.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
        return true;
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    bool writable = true;
    int opened = ::open(real.c_str(), O_RDWR | flags);
    if (opened < 0) {
        writable = false;
        opened = ::open(real.c_str(), O_RDONLY | flags);
    }
    if (opened < 0)
        return true;
    struct stat st = {};
    if (::fstat(opened, &st) != 0 || !SameFile(st, there)) {
        ::close(opened);
        return true;
    }
    if (!SetLock(opened, writable ? F_WRLCK : F_RDLCK, kIdentityByte, 1)) {
        const int error = errno;
        ::close(opened);
        return error != EAGAIN && error != EACCES;
    }
    fd = opened;
    return true;
}

} // namespace

DocLockFile::~DocLockFile()
{
    Release();
}

DocLockFile::DocLockFile(DocLockFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_linkedFd(std::exchange(other.m_linkedFd, -1)),
      m_identityFd(std::exchange(other.m_identityFd, -1)), m_docPath(std::move(other.m_docPath)),
      m_linkedLockPath(std::move(other.m_linkedLockPath)), m_refusedLockPath(std::move(other.m_refusedLockPath)),
      m_refusedError(other.m_refusedError)
{
    other.m_docPath.clear();
    other.m_linkedLockPath.clear();
}

DocLockFile& DocLockFile::operator=(DocLockFile&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_linkedFd = std::exchange(other.m_linkedFd, -1);
        m_identityFd = std::exchange(other.m_identityFd, -1);
        m_docPath = std::move(other.m_docPath);
        m_linkedLockPath = std::move(other.m_linkedLockPath);
        m_refusedLockPath = std::move(other.m_refusedLockPath);
        m_refusedError = other.m_refusedError;
        other.m_docPath.clear();
        other.m_linkedLockPath.clear();
    }
    return *this;
}

DocLockFile::Result DocLockFile::Refuse(Result result, const std::string& lockPath, int error)
{
    m_refusedLockPath = lockPath;
    m_refusedError = result == Result::CannotCreate ? error : 0;
    return result;
}

bool DocLockFile::HoldsLockFile(const std::string& lockPath) const
{
    struct stat named = {};
    if (::stat(lockPath.c_str(), &named) != 0)
        return false;
    for (const int fd : {m_fd, m_linkedFd}) {
        struct stat held = {};
        if (fd >= 0 && ::fstat(fd, &held) == 0 && SameFile(held, named))
            return true;
    }
    return false;
}

DocLockFile::Result DocLockFile::Lock(const std::string& docPath)
{
    m_refusedLockPath.clear();
    m_refusedError = 0;
    // The system reads a path only up to a NUL: the lock's name would be cut back to the document's.
    if (docPath.empty() || docPath.find('\0') != std::string::npos)
        return Refuse(Result::CannotCreate, LockPathFor(docPath), 0);
    if (IsHeld()) {
        // Our own lock files (by identity, not by spelling of the path): an
        // open of a second description would conflict with ourselves.
        const std::string linked = LinkedDocPath(docPath);
        if (HoldsLockFile(LockPathFor(docPath)) || (!linked.empty() && HoldsLockFile(LockPathFor(linked))))
            return Result::Locked;
    }
    return LockAll(docPath);
}

DocLockFile::Result DocLockFile::LockAll(const std::string& docPath)
{
    DocLockFile taken;
    int error = 0;
    const std::string lockPath = LockPathFor(docPath);
    Result result = LockFileAt(lockPath, taken.m_fd, error);
    if (result != Result::Locked)
        return Refuse(result, lockPath, error);
    taken.m_docPath = docPath;

    const std::string linked = LinkedDocPath(docPath);
    if (!linked.empty()) {
        taken.m_linkedLockPath = LockPathFor(linked);
        result = LockFileAt(taken.m_linkedLockPath, taken.m_linkedFd, error);
        if (result != Result::Locked)
            return Refuse(result, taken.m_linkedLockPath, error); // `taken` lets go of what it took
    }
    if (!LockIdentity(docPath, taken.m_identityFd))
        return Refuse(Result::HeldElsewhere, lockPath, 0);
    *this = std::move(taken);
    return Result::Locked;
}

void DocLockFile::Renew()
{
    if (!IsHeld())
        return;
    if (m_identityFd >= 0)
        ::close(m_identityFd);
    // Nobody else can have the new file yet: only a link made to it since would lead to it.
    LockIdentity(m_docPath, m_identityFd);
}

void DocLockFile::CloseAll()
{
    if (m_identityFd >= 0)
        ::close(m_identityFd);
    m_identityFd = -1;
    ReleaseFileAt(m_linkedFd, m_linkedLockPath);
    ReleaseFileAt(m_fd, LockPathFor(m_docPath));
    m_linkedLockPath.clear();
    m_docPath.clear();
}

bool DocLockFile::Release()
{
    if (m_fd < 0)
        return false;
    CloseAll();
    return true;
}

std::string DocLockFile::RefusalMessage(Result result, const std::string& docPath) const
{
    const std::string lockPath = m_refusedLockPath.empty() ? LockPathFor(docPath) : m_refusedLockPath;
    switch (result) {
    case Result::Locked: return std::string();
    case Result::HeldElsewhere: return HeldElsewhereMessage(docPath);
    case Result::CannotCreate: return CannotCreateMessage(lockPath, m_refusedError);
    case Result::NotALockFile: return NotALockFileMessage(lockPath);
    }
    return std::string();
}

std::string DocLockFile::HeldElsewhereMessage(const std::string& docPath)
{
    return "[" + docPath + "]ファイルは既に開かれています。";
}

std::string DocLockFile::CannotCreateMessage(const std::string& lockPath, int error)
{
    const std::string cause = FileErrorText(error);
    return "ロックファイル[" + lockPath + "]が削除できません。" + (cause.empty() ? "" : "\n" + cause);
}

std::string DocLockFile::NotALockFileMessage(const std::string& lockPath)
{
    return "ロックファイルの場所[" + lockPath + "]に、ロックファイルではない" + PathEntry::At(lockPath).Describe()
         + "があります。\n" + "これを移動するか削除してから、もう一度やり直してください。";
}
