#include "AtomicFileWriter.h"

#include "FileErrorText.h"
#include "NoLocksError.h"
#include "PathEntry.h"
#include "ThrowException.h"
#include "UniqueNames.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// umask() can only be read by changing it, which would race other threads
// creating files; the kernel shows it in /proc instead.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

// Only a regular file is replaced, or one made where nothing is: a target that is a symbolic link is
// written where the link leads, and refused when that is a folder, a pipe, a device or a socket, so
// that nothing is ever renamed onto them.
std::string WritePathOf(const std::string& target)
{
    return ReplaceablePathOrThrow(target, ERRTYPE_FILE_WRITE);
}

// Whether what lies at the write path now may still be replaced: nothing, or a regular file.
bool StillReplaceable(const std::string& writePath)
{
    struct stat st = {};
    if (::lstat(writePath.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// The temporaries' names: "." + name + "~" + a unique part.

std::string TemporaryPrefix(const std::string& writePath)
{
    return "." + NameOf(writePath) + "~";
}

int SystemFileLock(int fd, int operation)
{
    return ::flock(fd, operation);
}

AtomicFileWriter::FileLockCall g_fileLock = &SystemFileLock;

// The writer's lock on its temporary: a sweep that can take it knows nobody writes there. False, with
// errno, when it is not had.
bool HoldTemporary(int fd)
{
    while (g_fileLock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath)
    : m_targetPath(std::move(targetPath)), m_writePath(WritePathOf(m_targetPath))
{
    RemoveStrayTemporaries(m_writePath);
    const std::string folder = FolderOf(m_writePath);
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // A file system without unnamed files: a named temporary, locked until it is renamed.
        std::string pattern = folder + "/" + TemporaryPrefix(m_writePath) + "XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (m_fd < 0)
            Fail(errno, "フォルダ[" + folder + "]に書き込めません。");
        m_tempPath = buffer.data();
    }
    // Where no file can be locked, the writer goes on without: a sweep there cannot lock one either, so it
    // leaves every temporary alone, ours too.
    if (!HoldTemporary(m_fd) && !IsNoLocksError(errno))
        Fail(errno);

    // The temporary starts private; the saved document keeps the target's owner, group and
    // permissions, or gets those of any new file.
    struct stat old = {};
    if (::stat(m_writePath.c_str(), &old) == 0)
        m_replacesWhole = TakeOver(old.st_uid, old.st_gid, old.st_mode & 07777) && old.st_nlink == 1;
    else if (::fchmod(m_fd, 0666 & ~CurrentUmask()) != 0)
        Fail(errno);
}

bool AtomicFileWriter::TakeOver(unsigned owner, unsigned group, unsigned mode)
{
    // The owner only root may give; the group a member may. A change of owner or group may drop the
    // set-id bits, so the bits come last.
    if (::fchown(m_fd, owner, group) != 0)
        (void)::fchown(m_fd, static_cast<uid_t>(-1), group);
    if (::fchmod(m_fd, static_cast<mode_t>(mode)) != 0)
        Fail(errno);
    struct stat now = {};
    if (::fstat(m_fd, &now) != 0)
        Fail(errno);
    return now.st_uid == owner && now.st_gid == group && (now.st_mode & 07777) == mode;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Abort();
}

void AtomicFileWriter::Write(const void* data, std::size_t size)
{
    if (m_done)
        throw std::logic_error("AtomicFileWriter::Write after the file was finished");
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void AtomicFileWriter::SetMode(unsigned mode)
{
    if (m_done)
        throw std::logic_error("AtomicFileWriter::SetMode after the file was finished");
    if (::fchmod(m_fd, static_cast<mode_t>(mode & 07777)) != 0)
        Fail(errno);
}

bool AtomicFileWriter::SetGroup(unsigned group)
{
    if (m_done)
        throw std::logic_error("AtomicFileWriter::SetGroup after the file was finished");
    struct stat now = {};
    if (::fstat(m_fd, &now) != 0)
        Fail(errno);
    if (now.st_gid == group)
        return true;
    if (::fchown(m_fd, static_cast<uid_t>(-1), group) != 0)
        return false;
    if (::fchmod(m_fd, now.st_mode & 07777) != 0)
        Fail(errno);
    return true;
}

void AtomicFileWriter::Commit()
{
    if (m_done)
        throw std::logic_error("AtomicFileWriter::Commit called twice");
    if (::fsync(m_fd) != 0)
        Fail(errno);
    if (m_tempPath.empty())
        LinkTemporary();
    // What was put at the target meanwhile is no more replaced than what was there at the start.
    if (!StillReplaceable(m_writePath)) {
        Abort();
        WritePathOf(m_targetPath);
        Fail(EEXIST);
    }
    // Renamed while still held, so that no sweep takes the name away first.
    if (::rename(m_tempPath.c_str(), m_writePath.c_str()) != 0)
        Fail(errno);
    m_done = true;
    m_tempPath.clear();
    // The bytes are on disk (fsync above) and in place: closing can no longer fail the save.
    ::close(m_fd);
    m_fd = -1;

    // The new name must survive a power cut too. The file is already in place
    // whatever this answers, so a failure here is not a failed save.
    const int dir = ::open(FolderOf(m_writePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void AtomicFileWriter::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_done = true;
}

void AtomicFileWriter::LinkTemporary()
{
    const std::string prefix = FolderOf(m_writePath) + "/" + TemporaryPrefix(m_writePath);
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + RandomUniquePart();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            m_tempPath = name;
            return;
        }
        if (errno != EEXIST)
            Fail(errno);
    }
    Fail(EEXIST);
}

void AtomicFileWriter::RemoveStrayTemporaries(const std::string& targetPath)
{
    PathEntry found;
    const std::string writePath = ReplaceablePathOf(targetPath, found);
    if (writePath.empty())
        return;
    const std::string name = NameOf(writePath);
    RemoveStrayTemporariesIn(FolderOf(writePath), [&](const std::string& target) { return target == name; });
}

void AtomicFileWriter::RemoveStrayTemporariesIn(const std::string& folder,
                                                const std::function<bool(const std::string& targetName)>& ours)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "." + target name + "~" + the suffix.
        if (name.size() < 2 + 1 + kUniquePartLength || name.front() != '.'
            || name[name.size() - kUniquePartLength - 1] != '~' || !ours(name.substr(1, name.size() - 2 - kUniquePartLength)))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && HoldTemporary(fd))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

AtomicFileWriter::FileLockCall AtomicFileWriter::ReplaceFileLockCall(FileLockCall call)
{
    return std::exchange(g_fileLock, call ? call : &SystemFileLock);
}

void AtomicFileWriter::Fail(int error, const std::string& place)
{
    Abort();
    ThrowPlainError(ThrowException(__FILE__, __LINE__), ERRTYPE_FILE_WRITE,
                    WriteFailedText(m_targetPath) + place + FileErrorText(error), error);
}

void AtomicFileWriter::WriteFile(const std::string& targetPath, const void* data, std::size_t size)
{
    AtomicFileWriter writer(targetPath);
    writer.Write(data, size);
    writer.Commit();
}

bool AtomicFileWriter::TryWriteFile(const std::string& targetPath, const void* data, std::size_t size) noexcept
{
    try {
        WriteFile(targetPath, data, size);
        return true;
    } catch (...) {
        return false;
    }
}
