#include "DocBackup.h"

#include "AtomicFileWriter.h"
#include "FileDescriptor.h"
#include "FileErrorText.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "Log.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyExtension = ".tavo";
constexpr std::time_t kJapanOffsetSeconds = 9 * 3600;

// Calendar fields in Japan time, whatever the machine's zone, so that copy
// names agree with the school's days.
std::tm JapanFields(std::time_t t)
{
    const std::time_t shifted = t + kJapanOffsetSeconds;
    std::tm fields = {};
    ::gmtime_r(&shifted, &fields);
    return fields;
}

std::string StemOf(const std::string& docPath)
{
    return fs::path(docPath).stem().string();
}

std::string Stamp(const char* format, const std::tm& f)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min,
                  f.tm_sec);
    return buffer;
}

void DeleteCopy(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (!fs::remove(folder / name, ec) && ec) {
        Log log("DocBackup", false, false);
        log.Write("delete failed [%s] %s", (folder / name).c_str(), ec.message().c_str());
    }
}

// The parent of a backup folder, "." for a bare name.
std::string FolderOfPath(const fs::path& path)
{
    const fs::path parent = path.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// What the user can do about a copy the system refused: who can let them, or what to free.
std::string Remedy(int error, FileAct act, const std::string& place)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return act == FileAct::Read ? "[" + place + "]を読み取れるよう、ファイルの持ち主か管理者に頼んでください。"
                                    : "フォルダ[" + place + "]に書き込めるよう、フォルダの持ち主か管理者に頼んでください。";
    case ENOSPC:
    case EDQUOT: return "ディスクの空きを増やしてください。";
    default: return (act == FileAct::Read ? "ファイル[" : "フォルダ[") + place + "]を確かめてください。";
    }
}

// The sentence every message of a copy not made starts with.
std::string CopyFailedText(const std::string& source, const std::string& copyPath)
{
    return FormatStr(ThrowErrorTemplate(ERRTYPE_FILE_COPY), source.c_str(), copyPath.c_str());
}

// The copy of source not made, with its cause and what the user can do.
std::string NotCopied(const std::string& source, const std::string& copyPath, int error, FileAct act)
{
    const std::string place = act == FileAct::Read ? source : FolderOfPath(copyPath);
    return CopyFailedText(source, copyPath) + FileErrorText(error, act) + "\n" + Remedy(error, act, place);
}

// The backup folder is shared as the document is: every user who may write a group-writable document
// must be able to write its copies there, whichever of them made the folder. It takes the document's
// group, the group's access, and the setgid bit where the folder it is in has it or is of another group
// (a sticky staff folder of root's, where a new folder would take its maker's own group), so that what is
// made in it takes the group too. That of a document only its owner may write takes the group of the
// folder it is in, with that folder's group access. Only the backup folder's owner can give it these;
// a folder made before keeps what it has until its owner saves. 0, or the system's error.
int MakeSharedFolder(const fs::path& folder, const struct stat& document)
{
    struct stat parent = {};
    const bool parentKnown = ::stat(FolderOfPath(folder).c_str(), &parent) == 0;
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return errno;
    struct stat own = {};
    if (::lstat(folder.c_str(), &own) != 0)
        return errno;
    if (S_ISLNK(own.st_mode))
        return ::stat(folder.c_str(), &own) == 0 && S_ISDIR(own.st_mode) ? 0 : ENOTDIR;
    if (!S_ISDIR(own.st_mode))
        return ENOTDIR;
    if (!parentKnown || own.st_uid != ::geteuid())
        return 0;
    const bool groupWrites = (document.st_mode & S_IWGRP) != 0;
    const gid_t group = groupWrites ? document.st_gid : parent.st_gid;
    if (own.st_gid != group && ::chown(folder.c_str(), static_cast<uid_t>(-1), group) == 0)
        own.st_gid = group;
    // The group's access means nothing for a group the folder could not take.
    if (own.st_gid != group)
        return 0;
    constexpr mode_t kShared = S_ISGID | S_IRWXG;
    const mode_t shared = groupWrites
                            ? S_IRWXG | (group != parent.st_gid || (parent.st_mode & S_ISGID) != 0 ? S_ISGID : 0)
                            : parent.st_mode & kShared;
    const mode_t mode = (own.st_mode & 07777 & ~kShared) | shared;
    // A folder that keeps its mode still takes this user's copies; a colleague's save says why it cannot.
    if (mode != (own.st_mode & 07777))
        (void)::chmod(folder.c_str(), mode);
    return 0;
}

// A copy is streamed through a buffer of this size rather than held whole: a whole year in memory would
// be taken from the system and handed back at every save.
constexpr std::size_t kStreamBuffer = 64 * 1024;

// Reads up to size bytes, fewer only at the file's end; the count, or -1 with errno set.
ssize_t ReadUpTo(int fd, char* buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Whether the two files hold the same bytes, read afresh.
bool SameBytes(const std::string& one, const std::string& other)
{
    const FileDescriptor a(OpenRegularFile(one, O_RDONLY, 0));
    const FileDescriptor b(OpenRegularFile(other, O_RDONLY, 0));
    if (a.Get() < 0 || b.Get() < 0)
        return false;
    char left[kStreamBuffer];
    char right[kStreamBuffer];
    for (;;) {
        const ssize_t gotLeft = ReadUpTo(a.Get(), left, sizeof left);
        const ssize_t gotRight = ReadUpTo(b.Get(), right, sizeof right);
        if (gotLeft < 0 || gotLeft != gotRight || std::memcmp(left, right, static_cast<std::size_t>(gotLeft)) != 0)
            return false;
        if (gotLeft == 0)
            return true;
    }
}

// Copies source, the file or the whole copy of a save into it that was cut short, into the backup folder
// with the file's permission bits and the folder's group, read back where check asks; why no copy was
// made, empty when one was. The cut-short copy is taken only as the regular file its name is: a link
// there is anyone's, and might lead to a file of the saver's own that the backup would publish.
std::string WriteCopy(const std::string& docPath, const std::string& source, const fs::path& folder,
                      const fs::path& copy, bool check)
{
    const FileDescriptor in(OpenRegularFile(source, source == docPath ? O_RDONLY : O_RDONLY | O_NOFOLLOW, 0));
    struct stat file = {};
    if (in.Get() < 0 || ::stat(docPath.c_str(), &file) != 0)
        return NotCopied(source, copy.string(), errno, FileAct::Read);
    struct stat shared = {};
    try {
        AtomicFileWriter out(copy.string());
        out.SetMode(file.st_mode & 07777);
        if (::stat(folder.c_str(), &shared) == 0)
            out.SetGroup(shared.st_gid);
        char buffer[kStreamBuffer];
        for (ssize_t got; (got = ReadUpTo(in.Get(), buffer, sizeof buffer)) != 0;) {
            if (got < 0)
                return NotCopied(source, copy.string(), errno, FileAct::Read);
            out.Write(buffer, static_cast<std::size_t>(got));
        }
        out.Commit();
    } catch (const ThrowException& e) {
        return NotCopied(source, copy.string(), e.GetSystemError(), FileAct::Write);
    }
    if (check && !SameBytes(source, copy.string()))
        return CopyFailedText(source, copy.string()) + "読み返すと、元のファイルと違っていました。\nフォルダ["
               + folder.string() + "]を確かめてください。";
    return std::string();
}

} // namespace

BackupLimits BackupLimits::FromSettings(const IniFile& settingIni)
{
    BackupLimits limits;
    limits.maxFileNum = settingIni.GetInt("BackupSetting", "MaxBackupFileNum", limits.maxFileNum);
    limits.maxDays = settingIni.GetInt("BackupSetting", "MaxBackupDays", limits.maxDays);
    return limits;
}

std::string DocBackup::BackupFolderFor(const std::string& docPath)
{
    return (fs::path(docPath).parent_path() / (StemOf(docPath) + ".backup")).string();
}

std::string DocBackup::CopyNameFor(const std::string& docPath, std::time_t now)
{
    return StemOf(docPath) + Stamp("_%04d%02d%02d_%02d%02d%02d", JapanFields(now)) + kCopyExtension;
}

std::string DocBackup::CutoffNameFor(const std::string& docPath, int maxDays, std::time_t now)
{
    const std::time_t cutoff = now - static_cast<std::time_t>(maxDays) * 86400;
    return StemOf(docPath) + Stamp("_%04d%02d%02d_000000", JapanFields(cutoff)) + kCopyExtension;
}

bool DocBackup::IsCopyName(const std::string& stem, const std::string& name)
{
    const std::string prefix = stem + "_";
    const std::string suffix = kCopyExtension;
    return name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> DocBackup::ListCopies(const std::string& folder, const std::string& stem)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // A folder that happens to carry a copy's name is not a copy.
        if (!it->is_regular_file(typeEc))
            continue;
        std::string name = it->path().filename().string();
        if (IsCopyName(stem, name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string DocBackup::BackUpBeforeSave(const std::string& docPath, const BackupLimits& limits, std::time_t now,
                                        bool check, const std::string& cutShortCopy)
{
    // Anything but a regular file of that one name at the copy's name is no copy (a second name might be
    // anyone's file), and the file's own bytes are all there is.
    struct stat found = {};
    const bool copyFound = !cutShortCopy.empty() && ::lstat(cutShortCopy.c_str(), &found) == 0
                        && S_ISREG(found.st_mode) && found.st_nlink == 1;
    const std::string& source = copyFound ? cutShortCopy : docPath;
    if (!limits.DoesAnyWork())
        return std::string();
    std::error_code ec;
    if (!fs::is_regular_file(docPath, ec))
        return std::string();
    const fs::path folder = BackupFolderFor(docPath);
    const fs::path copy = folder / CopyNameFor(docPath, now);
    // A file the user may not write is refused by the save before this; one that cannot be read is
    // saved over without its copy, which the save says.
    if (::faccessat(AT_FDCWD, source.c_str(), R_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return limits.MakesCopy() ? NotCopied(source, copy.string(), error, FileAct::Read) : std::string();
    }

    const std::string stem = StemOf(docPath);
    Log log("DocBackup", false, false);
    struct stat document = {};
    const int folderError = ::stat(docPath.c_str(), &document) == 0 ? MakeSharedFolder(folder, document) : errno;
    if (folderError != 0)
        log.Write("create folder failed [%s] %s", folder.c_str(), FileErrorText(folderError).c_str());
    // A save killed while its copy was being written left the copy's temporary; its name is stamped
    // with that save's time, so no later copy's write would ever sweep it.
    AtomicFileWriter::RemoveStrayTemporariesIn(folder.string(),
                                               [&](const std::string& name) { return IsCopyName(stem, name); });

    // Oldest first; a refused delete still drops the name, so the limits end.
    std::vector<std::string> copies = ListCopies(folder.string(), stem);
    std::size_t oldest = 0;
    if (limits.maxFileNum >= 0) {
        while (oldest < copies.size() && copies.size() - oldest >= static_cast<std::size_t>(limits.maxFileNum))
            DeleteCopy(folder, copies[oldest++]);
    }
    if (limits.maxDays >= 0) {
        const std::string cutoff = CutoffNameFor(docPath, limits.maxDays, now);
        while (oldest < copies.size() && copies[oldest] < cutoff)
            DeleteCopy(folder, copies[oldest++]);
    }

    if (!limits.MakesCopy())
        return std::string();
    if (folderError != 0)
        return "[" + folder.string() + "] フォルダを作成できません。" + FileErrorText(folderError) + "\n"
               + Remedy(folderError, FileAct::Write, FolderOfPath(folder));
    const std::string why = WriteCopy(docPath, source, folder, copy, check);
    if (!why.empty())
        log.Write("copy failed [%s] %s", copy.c_str(), why.c_str());
    return why;
}
