#include "AtomicFileWriter.h"

#include "ThrowException.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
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

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath)
    : m_targetPath(std::move(targetPath)), m_writePath(m_targetPath)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_targetPath, ec))) {
        const auto linked = std::filesystem::canonical(m_targetPath, ec);
        if (!ec)
            m_writePath = linked.string();
    }
    std::string pattern = FolderOf(m_writePath) + "/." + NameOf(m_writePath) + "~XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    m_fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (m_fd < 0)
        Fail();
    m_tempPath = buffer.data();

    // mkostemp makes the file private; the saved document keeps the target's
    // permissions, or gets those of any new file.
    struct stat old = {};
    const mode_t mode = ::stat(m_writePath.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                                 : (0666 & ~CurrentUmask());
    if (::fchmod(m_fd, mode) != 0)
        Fail();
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
            Fail();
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
        Fail();
}

void AtomicFileWriter::Commit()
{
    if (m_done)
        throw std::logic_error("AtomicFileWriter::Commit called twice");
    if (::fsync(m_fd) != 0)
        Fail();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail();
    if (::rename(m_tempPath.c_str(), m_writePath.c_str()) != 0)
        Fail();
    m_done = true;
    m_tempPath.clear();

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

void AtomicFileWriter::Fail()
{
    Abort();
    THROW_ERROR(ERRTYPE_FILE_WRITE, m_targetPath.c_str());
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
