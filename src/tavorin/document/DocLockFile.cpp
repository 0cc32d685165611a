#include "DocLockFile.h"

#include "PathEntry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Another holder may release (and delete) the file between our open and our
// lock; each such race costs one retry, so a handful is plenty.
constexpr int kLockAttempts = 8;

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

} // namespace

DocLockFile::~DocLockFile()
{
    Release();
}

DocLockFile::DocLockFile(DocLockFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_docPath(std::move(other.m_docPath))
{
    other.m_docPath.clear();
}

DocLockFile& DocLockFile::operator=(DocLockFile&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_docPath = std::move(other.m_docPath);
        other.m_docPath.clear();
    }
    return *this;
}

DocLockFile::Result DocLockFile::Lock(const std::string& docPath)
{
    // The system reads a path only up to a NUL: the lock's name would be cut back to the document's.
    if (docPath.empty() || docPath.find('\0') != std::string::npos)
        return Result::CannotCreate;
    const std::string lockPath = LockPathFor(docPath);
    if (IsHeld()) {
        // Our own lock file (by identity, not by spelling of the path): an
        // open of a second description would conflict with ourselves.
        struct stat held = {};
        struct stat named = {};
        if (::fstat(m_fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && SameFile(held, named))
            return Result::Locked;
    }
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Looked at before it is opened: a device may act on an open.
        struct stat there = {};
        if (::lstat(lockPath.c_str(), &there) == 0 && !IsLockFile(there))
            return Result::NotALockFile;
        // No O_TRUNC: the file may be another holder's. No following a link
        // planted in its place.
        const int fd =
            ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd < 0)
            return IsNoFileError(errno) ? Result::NotALockFile : Result::CannotCreate;
        struct stat opened = {};
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return Result::CannotCreate;
        }
        if (!IsLockFile(opened)) {
            ::close(fd);
            return Result::NotALockFile;
        }

        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 0;
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EAGAIN || err == EACCES)
                return Result::HeldElsewhere;
            return Result::CannotCreate;
        }

        // The previous holder may have deleted the file we opened, or replaced it
        // with a new one, before our lock: then we hold a lock nobody else sees.
        struct stat held = {};
        struct stat named = {};
        const bool statOk = ::fstat(fd, &held) == 0;
        const int namedRc = ::stat(lockPath.c_str(), &named);
        const int namedErr = errno;
        if (statOk && namedRc == 0 && SameFile(held, named)) {
            Release();
            m_fd = fd;
            m_docPath = docPath;
            return Result::Locked;
        }
        ::close(fd);
        if (!statOk || (namedRc != 0 && namedErr != ENOENT))
            return Result::CannotCreate;
    }
    return Result::HeldElsewhere;
}

bool DocLockFile::Release()
{
    if (m_fd < 0)
        return false;
    // Deleted before closing: while we hold the lock nobody else can lock the
    // file. The identity check keeps us off a new file someone made after
    // removing ours behind our back.
    const std::string lockPath = LockPathFor(m_docPath);
    struct stat held = {};
    struct stat named = {};
    if (::fstat(m_fd, &held) == 0 && IsLockFile(held) && ::lstat(lockPath.c_str(), &named) == 0
        && SameFile(held, named))
        ::unlink(lockPath.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_docPath.clear();
    return true;
}

std::string DocLockFile::HeldElsewhereMessage(const std::string& docPath)
{
    return "[" + docPath + "]ファイルは既に開かれています。";
}

std::string DocLockFile::CannotCreateMessage(const std::string& docPath)
{
    return "ロックファイル[" + LockPathFor(docPath) + "]が削除できません。";
}

std::string DocLockFile::NotALockFileMessage(const std::string& docPath)
{
    return "ロックファイルの場所[" + LockPathFor(docPath) + "]に、ロックファイルではない"
         + PathEntry::At(LockPathFor(docPath)).Describe() + "があります。\n"
         + "これを移動するか削除してから、もう一度やり直してください。";
}
