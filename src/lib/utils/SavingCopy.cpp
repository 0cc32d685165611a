#include "SavingCopy.h"

#include "FileDescriptor.h"
#include "UniqueNames.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view kCopyEnd = ".saving";
constexpr std::string_view kOtherCopyEnd = ".saving-";
// The temporaries of the copy that older versions made through a replacing writer: "." + copy name + "~XXXXXX".
constexpr char kOldTemporaryMark = '~';
// The file's record of its latest copy.
constexpr const char* kCopyRecord = "user.tavorin.saving";
constexpr std::size_t kCopyRecordRoom = 4096;

struct CopyPlace {
    std::string folder; // with its slash, or empty for the current folder
    std::string name;   // of the file written through
};

CopyPlace PlaceOf(const std::string& writePath)
{
    const auto slash = writePath.find_last_of('/');
    if (slash == std::string::npos)
        return {std::string(), writePath};
    return {writePath.substr(0, slash + 1), writePath.substr(slash + 1)};
}

int OpenNewCopy(const std::string& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// Gives path a new file, locked before anyone can see it where the file system has unnamed files: the
// unnamed one, made and locked beforehand, takes the name (and is taken from unnamed). Elsewhere a file is
// made under the name and locked at once. The descriptor, or -1 with errno (EEXIST: the name is taken).
int NameNewCopy(int& unnamed, const std::string& path)
{
    if (unnamed >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0
            || (errno != EEXIST && ::linkat(unnamed, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0))
            return std::exchange(unnamed, -1);
        if (errno != ENOENT)
            return -1;
        // Neither the process's files nor the right to name a file by its descriptor are had here.
        ::close(unnamed);
        unnamed = -1;
    }
    return OpenNewCopy(path);
}

bool SameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes what lies at path unless it is a folder or a file a living writer holds; whether it went. A file
// is locked before it is removed, so that a writer just making it keeps it; where the file system takes no
// locks, no file is known to be free and each stays.
bool RemoveUnheld(const std::string& path)
{
    struct stat entry = {};
    if (::lstat(path.c_str(), &entry) != 0)
        return errno == ENOENT;
    if (S_ISDIR(entry.st_mode))
        return false;
    if (!S_ISREG(entry.st_mode))
        return ::unlink(path.c_str()) == 0;
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat opened = {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !SameEntry(entry, opened)
        || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool IsOldTemporaryName(std::string_view entryName, std::string_view fileName)
{
    const std::string copyName = "." + std::string(fileName) + std::string(kCopyEnd);
    return entryName.size() == 1 + copyName.size() + 1 + kUniquePartLength && entryName.front() == '.'
        && entryName.substr(1, copyName.size()) == copyName && entryName[1 + copyName.size()] == kOldTemporaryMark
        && IsUniquePart(entryName.substr(entryName.size() - kUniquePartLength));
}

} // namespace

namespace saving_copy {

std::string FirstPathFor(const std::string& writePath)
{
    const CopyPlace place = PlaceOf(writePath);
    return place.folder + "." + place.name + std::string(kCopyEnd);
}

bool IsCopyName(std::string_view copyName, std::string_view fileName)
{
    return !fileName.empty() && FileNameOf(copyName) == fileName;
}

std::string FileNameOf(std::string_view copyName)
{
    if (copyName.size() < 2 || copyName.front() != '.' || copyName.find('/') != std::string_view::npos)
        return std::string();
    std::string_view rest = copyName.substr(1);
    if (rest.ends_with(kCopyEnd))
        return std::string(rest.substr(0, rest.size() - kCopyEnd.size()));
    if (rest.size() > kOtherCopyEnd.size() + kUniquePartLength
        && rest.substr(rest.size() - kUniquePartLength - kOtherCopyEnd.size(), kOtherCopyEnd.size()) == kOtherCopyEnd
        && IsUniquePart(rest.substr(rest.size() - kUniquePartLength)))
        return std::string(rest.substr(0, rest.size() - kUniquePartLength - kOtherCopyEnd.size()));
    return std::string();
}

namespace {

int CreateNamed(int& unnamed, const std::string& writePath, const std::string& keep, std::string& path)
{
    const std::string first = FirstPathFor(writePath);
    struct stat kept = {};
    const bool keepFound = !keep.empty() && ::lstat(keep.c_str(), &kept) == 0;
    // The first name, as long as what stands there may go: a link, a pipe, a leftover nobody holds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = NameNewCopy(unnamed, first);
        if (fd >= 0) {
            path = first;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        struct stat there = {};
        if (::lstat(first.c_str(), &there) == 0 && keepFound && SameEntry(there, kept))
            break;
        if (!RemoveUnheld(first))
            break;
    }
    const std::string prefix = PlaceOf(writePath).folder + "." + PlaceOf(writePath).name + std::string(kOtherCopyEnd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string other = prefix + RandomUniquePart();
        const int fd = NameNewCopy(unnamed, other);
        if (fd >= 0) {
            path = other;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int Create(const std::string& writePath, const std::string& keep, std::string& path)
{
    const std::string folder = PlaceOf(writePath).folder;
    int unnamed = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0)
        (void)::flock(unnamed, LOCK_EX | LOCK_NB);
    const int fd = CreateNamed(unnamed, writePath, keep, path);
    if (unnamed >= 0) {
        const int error = errno;
        ::close(unnamed);
        errno = error;
    }
    return fd;
}

void RemoveLeftovers(const std::string& writePath, const std::string& keep)
{
    const CopyPlace place = PlaceOf(writePath);
    struct stat kept = {};
    const bool keepFound = !keep.empty() && ::lstat(keep.c_str(), &kept) == 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(place.folder.empty() ? std::string(".") : place.folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsCopyName(name, place.name) && !IsOldTemporaryName(name, place.name))
            continue;
        const std::string path = place.folder + name;
        struct stat there = {};
        if (keepFound && ::lstat(path.c_str(), &there) == 0 && SameEntry(there, kept))
            continue;
        (void)RemoveUnheld(path);
    }
}

bool IsCopyBesideANameOf(const std::string& copyPath, const std::string& path)
{
    if (!IsPlainAbsolutePath(copyPath))
        return false;
    const std::filesystem::path copy(copyPath);
    const std::string fileName = FileNameOf(copy.filename().string());
    if (fileName.empty())
        return false;
    const std::filesystem::path named = copy.parent_path() / fileName;
    struct stat copyEntry = {};
    struct stat besides = {};
    struct stat file = {};
    return ::lstat(copyPath.c_str(), &copyEntry) == 0 && S_ISREG(copyEntry.st_mode)
        && ::lstat(named.c_str(), &besides) == 0 && ::stat(path.c_str(), &file) == 0 && SameEntry(besides, file);
}

void RecordOn(int fileFd, const std::string& copyPath)
{
    (void)::fsetxattr(fileFd, kCopyRecord, copyPath.data(), copyPath.size(), 0);
}

void ForgetRecordOn(int fileFd)
{
    (void)::fremovexattr(fileFd, kCopyRecord);
}

void RemoveRecordedLeftover(int fileFd, const std::string& path, const std::string& keep)
{
    char buffer[kCopyRecordRoom];
    const ssize_t size = ::fgetxattr(fileFd, kCopyRecord, buffer, sizeof buffer);
    if (size <= 0)
        return;
    const std::string recorded(buffer, static_cast<std::size_t>(size));
    struct stat there = {};
    struct stat kept = {};
    if (!IsCopyBesideANameOf(recorded, path) || ::lstat(recorded.c_str(), &there) != 0
        || (!keep.empty() && ::lstat(keep.c_str(), &kept) == 0 && SameEntry(there, kept)))
        return;
    (void)RemoveUnheld(recorded);
}

} // namespace saving_copy
