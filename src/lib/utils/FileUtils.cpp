#include "FileUtils.h"

#include "AtomicFileWriter.h"

#include "PathUtils.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace fs = std::filesystem;

namespace {

constexpr mode_t NewFileMode = 0644;

mode_t ExistingModeOr(const fs::path& file, mode_t fallback)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : fallback;
}

bool CopyFileAtomically(const fs::path& source, const fs::path& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    bool ok = true;
    try {
        AtomicFileWriter out(target.string());
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            out.Write(buffer, static_cast<std::size_t>(got));
        }
        if (ok) {
            out.SetMode(ExistingModeOr(source, NewFileMode));
            out.Commit();
        }
    } catch (const ThrowException&) {
        ok = false;
    }
    ::close(in);
    return ok;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (MatchesWildcard(name.substr(skip), pattern.substr(1)))
                return true;
        }
        return false;
    }
    if (name.empty())
        return false;
    if (pattern.front() == '?') {
        std::size_t length = 0;
        Utf8CharAt(name, 0, length);
        return MatchesWildcard(name.substr(length), pattern.substr(1));
    }
    return pattern.front() == name.front() && MatchesWildcard(name.substr(1), pattern.substr(1));
}

std::string CollapseStars(std::string pattern)
{
    // "*.*" is the old "every name", dot or not; runs of "*" match what one does.
    if (pattern == "*.*")
        return "*";
    std::string collapsed;
    for (char c : pattern) {
        if (c != '*' || collapsed.empty() || collapsed.back() != '*')
            collapsed += c;
    }
    return collapsed;
}

bool RemoveEntry(const fs::path& entry)
{
    std::error_code error;
    const auto removed = fs::remove_all(entry, error);
    return !error && removed != static_cast<std::uintmax_t>(-1);
}

// A path built from an empty folder text must never wipe the whole file system.
bool IsFileSystemRoot(const std::string& path)
{
    return CanonicalizePath(path) == "/";
}

bool CopyOne(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    fs::path destination = target;
    if (fs::is_directory(target, error))
        destination /= source.filename();
    if (fs::is_directory(source, error)) {
        fs::copy(source, destination,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing
                     | fs::copy_options::copy_symlinks,
                 error);
        return !error;
    }
    return CopyFileAtomically(source, destination);
}

// The content of a regular file of at most maxBytes; false for anything else. Opened without
// waiting, so that a pipe or a device is refused rather than read (or waited on).
bool ReadRegularFile(const fs::path& file, std::string& bytes, int extraFlags, std::size_t maxBytes)
{
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | extraFlags);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // The file may grow while it is read.
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) {
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view bytes)
{
    return AtomicFileWriter::TryWriteFile(file.string(), bytes.data(), bytes.size());
}

bool ReadWholeFile(const fs::path& file, std::string& bytes)
{
    return ReadRegularFile(file, bytes, 0, std::numeric_limits<std::size_t>::max());
}

bool ReadSmallFile(const fs::path& file, std::size_t maxBytes, std::string& bytes)
{
    return ReadRegularFile(file, bytes, O_NOFOLLOW, maxBytes);
}

bool MakeSureFolderExists(const std::string& path)
{
    if (!IsLocalPath(path))
        return true;
    const std::string folder = CanonicalizePath(path);
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::exists(status))
        return fs::is_directory(status);
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
}

bool DeleteFileOrFolder(const std::string& path)
{
    std::string target = path;
    NormaliseSeparators(target);
    StripTrailingSeparator(target);
    if (target.empty() || !IsLocalPath(target))
        return false;

    const std::string name = GetFileName(target);
    std::error_code error;
    if (name.find_first_of("*?") == std::string::npos) {
        if (IsFileSystemRoot(target) || !fs::exists(fs::symlink_status(target, error)))
            return false;
        return RemoveEntry(target);
    }

    std::string folder = GetParentFolder(target);
    if (folder.empty())
        folder.push_back('.'); // not `= "."`: g++ 12 at -O2 warns falsely about overlapping copies there
    if (IsFileSystemRoot(folder))
        return false;
    const std::string pattern = CollapseStars(name);
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (MatchesWildcard(it->path().filename().string(), pattern))
            matches.push_back(it->path());
    }
    if (error || matches.empty())
        return false;
    bool ok = true;
    for (const fs::path& match : matches)
        ok = RemoveEntry(match) && ok;
    return ok;
}

std::string WorkbookLockPath(const std::string& workbook)
{
    const fs::path file(workbook);
    return (file.parent_path() / (".~lock." + file.filename().string() + "#")).string();
}

void CopyFileReplace(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    const fs::file_status sourceStatus = fs::status(source, error);
    if (error || !fs::exists(sourceStatus))
        THROW_ERROR(ERRTYPE_FILE_NOT_FOUND, source.c_str());
    if (fs::is_directory(target, error))
        THROW_ERROR(ERRTYPE_FILE_DELETE, target.c_str());
    if (!CopyFileAtomically(source, target))
        THROW_ERROR(ERRTYPE_FILE_COPY, source.c_str(), target.c_str());
}

bool ShellCopyFiles(const std::vector<std::string>& sources, const std::vector<std::string>& targets)
{
    if (sources.empty() || targets.empty())
        return false;
    if (targets.size() != sources.size() && targets.size() != 1)
        return false;
    bool ok = true;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::string source = sources[i];
        std::string target = targets.size() == 1 ? targets[0] : targets[i];
        NormaliseSeparators(source);
        NormaliseSeparators(target);
        ok = CopyOne(source, target) && ok;
    }
    return ok;
}
