#include "InPlaceFileWriter.h"

#include "FileDescriptor.h"
#include "FileErrorText.h"
#include "FileUtils.h"
#include "PathEntry.h"
#include "SavingCopy.h"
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

InPlaceFileWriter::WriteCall& WriteCallInPlace()
{
    static InPlaceFileWriter::WriteCall call;
    return call;
}

[[noreturn]] void FailInPlace(const std::string& target, int error, const std::string& more = std::string())
{
    ThrowPlainError(ThrowException(__FILE__, __LINE__), ERRTYPE_FILE_WRITE,
                    WriteFailedText(target) + FileErrorText(error) + more, error);
}

// 0, or the system's error.
int WriteAllAt(InPlaceFileWriter::Part part, int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = WriteCallInPlace() ? WriteCallInPlace()(part, fd, data, size, offset)
                                             : ::pwrite(fd, data, size, offset);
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
    using Part = InPlaceFileWriter::Part;
    const std::size_t head = mark.size();
    if (const int error = WriteAllAt(Part::Mark, fd, mark.data(), head, 0))
        return error;
    if (::fdatasync(fd) != 0)
        return errno;
    reach(InPlaceFileWriter::Step::Marked);
    if (const int error = WriteAllAt(Part::Body, fd, data + head, size - head, static_cast<off_t>(head)))
        return error;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0 || ::fdatasync(fd) != 0)
        return errno;
    reach(InPlaceFileWriter::Step::BodyWritten);
    if (const int error = WriteAllAt(Part::Head, fd, data, head, 0))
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

// Whether the copy holds exactly the bytes; 0, or the system's error (EIO for other bytes).
int ReadBackMatches(int fd, const char* data, std::size_t size)
{
    char buffer[65536];
    std::size_t done = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return done == size ? 0 : EIO;
        const auto length = static_cast<std::size_t>(got);
        if (length > size - done || std::string_view(buffer, length) != std::string_view(data + done, length))
            return EIO;
        done += length;
    }
}

// Step 1: the new bytes whole beside the file, readable by whoever may read the file, read back. The copy
// is made new here, never written through what stood under its name; keep is the copy a mark names, which
// stays. Answers the copy's open descriptor (locked while the write lasts); its path in copyPath.
int WriteCheckedCopy(const std::string& target, int fileFd, const std::string& writePath, const std::string& keep,
                     std::string& copyPath, const char* data, std::size_t size, const struct stat& file)
{
    const int fd = saving_copy::Create(writePath, keep, copyPath);
    if (fd < 0) {
        const int error = errno;
        const std::string folder =
            std::filesystem::path(saving_copy::FirstPathFor(writePath)).parent_path().string();
        ThrowPlainError(ThrowException(__FILE__, __LINE__), ERRTYPE_FILE_WRITE,
                        WriteFailedText(target) + "保存の途中で使う写しをフォルダ[" + (folder.empty() ? "." : folder)
                            + "]に作れません。" + FileErrorText(error),
                        error);
    }
    saving_copy::RecordOn(fileFd, copyPath);
    int error = WriteAllAt(InPlaceFileWriter::Part::Copy, fd, data, size, 0);
    if (error == 0) {
        // A group the user is not in is not had; the bits then still give the owner and the others theirs.
        (void)::fchown(fd, static_cast<uid_t>(-1), file.st_gid);
        if (::fchmod(fd, (file.st_mode & 0777) | 0600) != 0 || ::fsync(fd) != 0)
            error = errno;
    }
    if (error == 0) {
        const int readBack = ReadBackMatches(fd, data, size);
        if (readBack == EIO) {
            ::close(fd);
            ::unlink(copyPath.c_str());
            ThrowPlainError(ThrowException(__FILE__, __LINE__), ERRTYPE_FILE_WRITE,
                            WriteFailedText(target) + "保存前の写し[" + copyPath
                                + "]を読み返すと、書いた内容と違っていました。",
                            EIO);
        }
        error = readBack;
    }
    if (error != 0) {
        ::close(fd);
        ::unlink(copyPath.c_str());
        FailInPlace(target, error);
    }
    return fd;
}

} // namespace

std::string InPlaceFileWriter::CopyPathFor(const std::string& writePath)
{
    return saving_copy::FirstPathFor(writePath);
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
    const std::filesystem::path absolute = std::filesystem::absolute(writePath, ec);
    const std::string absoluteWritePath = ec ? writePath : absolute.string();
    // The copy a write cut short left stays until these bytes are whole: a failure puts its mark back.
    const std::string cutShortCopy = CutShortCopyOf(absoluteWritePath);
    saving_copy::RemoveLeftovers(absoluteWritePath, cutShortCopy);
    saving_copy::RemoveRecordedLeftover(fd.Get(), absoluteWritePath, cutShortCopy);
    std::string copyPath;
    const FileDescriptor copy(
        WriteCheckedCopy(targetPath, fd.Get(), absoluteWritePath, cutShortCopy, copyPath, data, size, file));
    const std::string mark = MarkFor(copyPath, size);
    // A mark without the path leads to the copy's first name only.
    if (mark.size() <= kMark.size() && copyPath != CopyPathFor(absoluteWritePath)) {
        ::unlink(copyPath.c_str());
        FailInPlace(targetPath, ENAMETOOLONG);
    }
    if (StepHook())
        StepHook()(Step::CopyChecked);

    if (const int error = Rewrite(fd.Get(), mark, data, size, true)) {
        if (oldRead && Rewrite(fd.Get(), MarkFor(copyPath, old.size()), old.data(), old.size(), false) == 0) {
            ::unlink(copyPath.c_str());
            saving_copy::ForgetRecordOn(fd.Get());
            FailInPlace(targetPath, error);
        }
        FailInPlace(targetPath, error, "\n保存しようとした内容は[" + copyPath + "]に残っています。");
    }
    ::unlink(copyPath.c_str());
    saving_copy::ForgetRecordOn(fd.Get());
    SyncFolderOf(copyPath);
}

std::string InPlaceFileWriter::CutShortCopyOf(const std::string& path)
{
    std::string start;
    if (!ReadFileStart(path, kMark.size() + kMarkPathRoom + 1, start) || start.compare(0, kMark.size(), kMark) != 0)
        return std::string();
    const auto end = start.find('\n', kMark.size());
    const std::string named = end == std::string::npos ? std::string() : start.substr(kMark.size(), end - kMark.size());
    if (saving_copy::IsCopyBesideANameOf(named, path))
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
    // A save that renamed a new file over the old one leaves no leftover of killed writes either.
    if (!writePath.empty())
        saving_copy::RemoveLeftovers(writePath, std::string());
}

void InPlaceFileWriter::SetStepHook(std::function<void(Step)> hook)
{
    StepHook() = std::move(hook);
}

void InPlaceFileWriter::SetWriteCall(WriteCall call)
{
    WriteCallInPlace() = std::move(call);
}
