#include "FileUtils.h"

#include "AtomicFileWriter.h"
#include "FileDescriptor.h"
#include "FileErrorText.h"

#include "PathUtils.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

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
    // Only a regular file is copied: a device is not opened, a pipe not waited on.
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0)
        return false;
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return false;
    }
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

FileReadFailure::Cause CauseOfOpenError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileReadFailure::Cause::Missing;
    case EACCES:
    case EPERM: return FileReadFailure::Cause::NoAccess;
    case ENOMEM: return FileReadFailure::Cause::NoMemory;
    default: return FileReadFailure::Cause::ReadError;
    }
}

bool Refuse(FileReadFailure& failure, FileReadFailure::Cause cause, int error = 0)
{
    failure.cause = cause;
    failure.error = error;
    return false;
}

bool RefuseAsNotRegular(FileReadFailure& failure, const fs::path& file)
{
    failure.found = PathEntry::At(file.string());
    return Refuse(failure, FileReadFailure::Cause::NotRegular);
}

// The content of a regular file of at most maxBytes, given to append piece by piece after reserve was
// told its size; false for anything else. With cutAtBound a larger file gives its first maxBytes. What
// is no regular file is refused before it is opened (a device may act on an open, a pipe's open waits for
// a writer), and the open itself does not wait, for what was swapped in meanwhile.
template <class Reserve, class Append>
bool ReadRegular(const fs::path& file, int extraFlags, std::size_t maxBytes, Reserve reserve, Append append,
                 FileReadFailure& failure, bool cutAtBound = false)
{
    failure = FileReadFailure();
    failure.maxSize = maxBytes;
    const bool followLinks = (extraFlags & O_NOFOLLOW) == 0;
    struct stat info {};
    if ((followLinks ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info)) != 0) {
        const int error = errno;
        if (error == ELOOP)
            return RefuseAsNotRegular(failure, file);
        return Refuse(failure, CauseOfOpenError(error), error);
    }
    if (!S_ISREG(info.st_mode))
        return RefuseAsNotRegular(failure, file);
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags));
    if (fd.Get() < 0) {
        const int error = errno;
        if (error == ELOOP)
            return RefuseAsNotRegular(failure, file);
        return Refuse(failure, CauseOfOpenError(error), error);
    }
    if (::fstat(fd.Get(), &info) != 0)
        return Refuse(failure, FileReadFailure::Cause::ReadError, errno);
    if (!S_ISREG(info.st_mode))
        return RefuseAsNotRegular(failure, file);
    if (!cutAtBound && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        failure.size = static_cast<std::uintmax_t>(info.st_size);
        return Refuse(failure, FileReadFailure::Cause::TooLarge);
    }
    try {
        reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), maxBytes)));
        char buffer[65536];
        std::size_t total = 0;
        for (;;) {
            const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return Refuse(failure, FileReadFailure::Cause::ReadError, errno);
            if (got == 0)
                return true;
            if (cutAtBound && static_cast<std::size_t>(got) >= maxBytes - total) {
                append(buffer, maxBytes - total);
                return true;
            }
            // The file may grow while it is read.
            if (static_cast<std::size_t>(got) > maxBytes - total) {
                failure.size = total + static_cast<std::size_t>(got);
                return Refuse(failure, FileReadFailure::Cause::TooLarge);
            }
            append(buffer, static_cast<std::size_t>(got));
            total += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        return Refuse(failure, FileReadFailure::Cause::NoMemory, ENOMEM);
    }
}

bool ReadRegularFile(const fs::path& file, std::string& bytes, int extraFlags, std::size_t maxBytes,
                     FileReadFailure& failure, bool cutAtBound = false)
{
    bytes.clear();
    const bool read = ReadRegular(
        file, extraFlags, maxBytes, [&](std::size_t size) { bytes.reserve(size); },
        [&](const char* data, std::size_t size) { bytes.append(data, size); }, failure, cutAtBound);
    if (!read)
        std::string().swap(bytes);
    return read;
}

// "12MB"; a size under a megabyte in bytes.
std::string SizeText(std::uintmax_t bytes)
{
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    if (bytes < kMegabyte)
        return FormatStr("%juバイト", bytes);
    return FormatStr("%juMB", (bytes + kMegabyte - 1) / kMegabyte);
}

} // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view bytes)
{
    return AtomicFileWriter::TryWriteFile(file.string(), bytes.data(), bytes.size());
}

std::string FileReadFailure::Describe() const
{
    switch (cause) {
    case Cause::None: return std::string();
    case Cause::Missing: return FileErrorText(ENOENT, FileAct::Read);
    case Cause::NotRegular: return found.NotRegularReason();
    case Cause::TooLarge:
        return "大きさが" + SizeText(size) + "以上あり、読み込める上限の" + SizeText(maxSize) + "を超えています。";
    case Cause::NoAccess:
    case Cause::ReadError:
    case Cause::NoMemory: return FileErrorText(error, FileAct::Read);
    }
    return std::string();
}

bool ReadBoundedFile(const fs::path& file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     FileReadFailure& failure, bool followLinks)
{
    bytes.clear();
    const bool read = ReadRegular(
        file, followLinks ? 0 : O_NOFOLLOW, maxBytes, [&](std::size_t size) { bytes.reserve(size); },
        [&](const char* data, std::size_t size) { bytes.insert(bytes.end(), data, data + size); }, failure);
    if (!read)
        std::vector<std::uint8_t>().swap(bytes);
    return read;
}

bool ReadBoundedFile(const fs::path& file, std::size_t maxBytes, std::string& bytes, FileReadFailure& failure)
{
    return ReadRegularFile(file, bytes, 0, maxBytes, failure);
}

bool ReadFileStart(const fs::path& file, std::size_t maxBytes, std::string& bytes)
{
    FileReadFailure failure;
    return ReadRegularFile(file, bytes, 0, maxBytes, failure, true);
}

int OpenRegularFile(const fs::path& file, int flags, mode_t mode)
{
    // Looked at first, links as flags follow them: a pipe is never opened (its open waits for a reader),
    // a device never written.
    struct stat info {};
    const int looked = (flags & O_NOFOLLOW) != 0 ? ::lstat(file.c_str(), &info) : ::stat(file.c_str(), &info);
    if (looked == 0 && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    int fd;
    do {
        fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    // What was swapped in after the look.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool ReadWholeFile(const fs::path& file, std::string& bytes)
{
    FileReadFailure failure;
    return ReadRegularFile(file, bytes, 0, std::numeric_limits<std::size_t>::max(), failure);
}

bool FileHoldsBytes(const fs::path& file, std::string_view bytes)
{
    FileReadFailure failure;
    std::size_t at = 0;
    bool same = true;
    const bool read = ReadRegular(
        file, 0, bytes.size(), [](std::size_t) {},
        [&](const char* data, std::size_t size) {
            same = same && size <= bytes.size() - at && std::memcmp(data, bytes.data() + at, size) == 0;
            at += size;
        },
        failure);
    return read && same && at == bytes.size();
}

bool ReadSmallFile(const fs::path& file, std::size_t maxBytes, std::string& bytes)
{
    FileReadFailure failure;
    return ReadRegularFile(file, bytes, O_NOFOLLOW, maxBytes, failure);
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
    ReplaceablePathOrThrow(target.string(), ERRTYPE_FILE_COPY);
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
