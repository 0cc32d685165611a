#include "InPlaceFileWriter.h"

#include "AtomicFileWriter.h"
#include "FileDescriptor.h"
#include "FileErrorText.h"
#include "FileUtils.h"
#include "PathEntry.h"
#include "ThrowException.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts no document: its first four bytes read as a format word no version has.
constexpr std::string_view kMark = "\x7F" "TAVORIN-SAVING\n";
// Room for the copy's path after the mark.
constexpr std::size_t kMarkPathRoom = 4096;

std::function<void(InPlaceFileWriter::Step)>& StepHook()
{
    static std::function<void(InPlaceFileWriter::Step)> hook;
    return hook;
}

[[noreturn]] void FailInPlace(const std::string& target, int error, const std::string& more = std::string())
{
    ThrowPlainError(ThrowException(__FILE__, __LINE__), ERRTYPE_FILE_WRITE,
                    WriteFailedText(target) + FileErrorText(error) + more, error);
}

// 0, or the system's error.
int WriteAllAt(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

// The mark that names the copy, as long as the new bytes can cover it again: a shorter one where the
// path does not fit (the copy is then looked for beside the file), none for a file shorter than that.
std::string MarkFor(const std::string& copyPath, std::size_t size)
{
    std::string mark(kMark);
    if (copyPath.find('\n') == std::string::npos && mark.size() + copyPath.size() + 1 <= size)
        return mark + copyPath + "\n";
    return mark.size() <= size ? mark : std::string();
}

// Steps 2 to 4 of the journal: the mark, the bytes after it, the length, the bytes under it. 0, or the
// system's error.
int Rewrite(int fd, const std::string& mark, const char* data, std::size_t size, bool reportSteps)
{
    const auto reach = [&](InPlaceFileWriter::Step step) {
        if (reportSteps && StepHook())
            StepHook()(step);
    };
    const std::size_t head = mark.size();
    if (const int error = WriteAllAt(fd, mark.data(), head, 0))
        return error;
    if (::fdatasync(fd) != 0)
        return errno;
    reach(InPlaceFileWriter::Step::Marked);
    if (const int error = WriteAllAt(fd, data + head, size - head, static_cast<off_t>(head)))
        return error;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fdatasync(fd) != 0)
        return errno;
    reach(InPlaceFileWriter::Step::BodyWritten);
    if (const int error = WriteAllAt(fd, data, head, 0))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    reach(InPlaceFileWriter::Step::HeadWritten);
    return 0;
}

// The copy's removal is made to last as the write did. A failure costs nothing: a copy beside a file
// that carries no mark is never read, and the next save into the file removes it.
void SyncFolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        (void)::fsync(dir.Get());
}

// Step 1: the new bytes whole beside the file, readable by whoever may read the file, and read back.
void WriteCheckedCopy(const std::string& target, const std::string& copyPath, const char* data, std::size_t size,
                      const struct stat& file)
{
    {
        AtomicFileWriter copy(copyPath);
        copy.SetMode((file.st_mode & 0777) | 0600);
        copy.SetGroup(file.st_gid);
        copy.Write(data, size);
        copy.Commit();
    }
    if (!FileHoldsBytes(copyPath, std::string_view(data, size))) {
        ::unlink(copyPath.c_str());
        ThrowPlainError(ThrowException(__FILE__, __LINE__), ERRTYPE_FILE_WRITE,
                        WriteFailedText(target) + "保存前の写し[" + copyPath
                            + "]を読み返すと、書いた内容と違っていました。",
                        EIO);
    }
}

// The file's content is anyone's to write: the copy its mark names is believed only where it is the
// hidden copy beside a name of this very file, as a write through that name leaves it. Any other path
// the open would read and the next save delete.
bool IsCopyBesideANameOf(const std::string& copyPath, const std::string& path)
{
    constexpr std::string_view kSuffix = ".saving";
    const std::filesystem::path copy(copyPath);
    const std::string name = copy.filename().string();
    if (name.size() <= 1 + kSuffix.size() || name.front() != '.' || !name.ends_with(kSuffix))
        return false;
    const std::filesystem::path named = copy.parent_path() / name.substr(1, name.size() - 1 - kSuffix.size());
    struct stat besides = {};
    struct stat file = {};
    return ::lstat(named.c_str(), &besides) == 0 && ::stat(path.c_str(), &file) == 0
        && besides.st_dev == file.st_dev && besides.st_ino == file.st_ino;
}

} // namespace

std::string InPlaceFileWriter::CopyPathFor(const std::string& writePath)
{
    const auto slash = writePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? writePath : writePath.substr(slash + 1);
    return (slash == std::string::npos ? std::string() : writePath.substr(0, slash + 1)) + "." + name + ".saving";
}

void InPlaceFileWriter::WriteFile(const std::string& targetPath, const void* bytes, std::size_t size)
{
    const char* data = static_cast<const char*>(bytes);
    const std::string writePath = ReplaceablePathOrThrow(targetPath, ERRTYPE_FILE_WRITE);
    // Never made here: a file that went meanwhile has no names left to keep.
    const FileDescriptor fd(OpenRegularFile(writePath, O_WRONLY, 0));
    if (fd.Get() < 0)
        FailInPlace(targetPath, errno);
    struct stat file = {};
    if (::fstat(fd.Get(), &file) != 0)
        FailInPlace(targetPath, errno);
    // A full disk refuses the save before anything of the file changes, where the file system can say.
    if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        FailInPlace(targetPath, errno);
    std::string old;
    const bool oldRead = ReadWholeFile(writePath, old);

    // Whatever folder a later open starts from, the mark leads to the copy.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(CopyPathFor(writePath), ec);
    const std::string copyPath = ec ? CopyPathFor(writePath) : absolute.string();
    WriteCheckedCopy(targetPath, copyPath, data, size, file);
    if (StepHook())
        StepHook()(Step::CopyChecked);

    if (const int error = Rewrite(fd.Get(), MarkFor(copyPath, size), data, size, true)) {
        if (oldRead && Rewrite(fd.Get(), MarkFor(copyPath, old.size()), old.data(), old.size(), false) == 0) {
            ::unlink(copyPath.c_str());
            FailInPlace(targetPath, error);
        }
        FailInPlace(targetPath, error, "\n保存しようとした内容は[" + copyPath + "]に残っています。");
    }
    ::unlink(copyPath.c_str());
    SyncFolderOf(copyPath);
}

std::string InPlaceFileWriter::CutShortCopyOf(const std::string& path)
{
    std::string start;
    if (!ReadFileStart(path, kMark.size() + kMarkPathRoom + 1, start) || start.compare(0, kMark.size(), kMark) != 0)
        return std::string();
    const auto end = start.find('\n', kMark.size());
    const std::string named = end == std::string::npos ? std::string() : start.substr(kMark.size(), end - kMark.size());
    if (!named.empty() && named.front() == '/' && IsCopyBesideANameOf(named, path))
        return named;
    PathEntry found;
    const std::string writePath = ReplaceablePathOf(path, found);
    return CopyPathFor(writePath.empty() ? path : writePath);
}

void InPlaceFileWriter::RemoveCopyFor(const std::string& path, const std::string& cutShortCopy)
{
    PathEntry found;
    const std::string writePath = ReplaceablePathOf(path, found);
    for (const std::string& copyPath : {writePath.empty() ? std::string() : CopyPathFor(writePath), cutShortCopy}) {
        struct stat copy = {};
        if (!copyPath.empty() && ::lstat(copyPath.c_str(), &copy) == 0 && S_ISREG(copy.st_mode))
            ::unlink(copyPath.c_str());
    }
}

void InPlaceFileWriter::SetStepHook(std::function<void(Step)> hook)
{
    StepHook() = std::move(hook);
}
