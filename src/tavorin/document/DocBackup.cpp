#include "DocBackup.h"

#include "AtomicFileWriter.h"
#include "FileErrorText.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "Log.h"
#include "ThrowException.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <limits>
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

// The copy not made, in the words of the failed copy, with its cause and what the user can do.
std::string NotCopied(const std::string& docPath, const std::string& copyPath, int error, FileAct act)
{
    const std::string place = act == FileAct::Read ? docPath : FolderOfPath(copyPath);
    return "ファイルののコピーに失敗しました。[" + docPath + "]→[" + copyPath + "]" + FileErrorText(error, act) + "\n"
           + Remedy(error, act, place);
}

// The backup folder is shared as the folder it is in: with its group, the group's access and its
// setgid bit, so that a colleague's save writes its copies into a folder another colleague made. Only
// its owner can give it them; a folder made before keeps what it has until its owner saves. 0, or the
// system's error.
int MakeSharedFolder(const fs::path& folder)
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
    if (own.st_gid != parent.st_gid && ::chown(folder.c_str(), static_cast<uid_t>(-1), parent.st_gid) == 0)
        own.st_gid = parent.st_gid;
    // The group's access means nothing for a group the folder could not take.
    if (own.st_gid != parent.st_gid)
        return 0;
    constexpr mode_t kShared = S_ISGID | S_IRWXG;
    const mode_t mode = (own.st_mode & 07777 & ~kShared) | (parent.st_mode & kShared);
    if (mode != (own.st_mode & 07777))
        ::chmod(folder.c_str(), mode);
    return 0;
}

// Copies the file into the backup folder with the folder's group, read back where check asks; why no
// copy was made, empty when one was.
std::string WriteCopy(const std::string& docPath, const fs::path& folder, const fs::path& copy, bool check)
{
    std::string bytes;
    FileReadFailure failure;
    if (!ReadBoundedFile(docPath, std::numeric_limits<std::size_t>::max(), bytes, failure))
        return NotCopied(docPath, copy.string(), failure.error, FileAct::Read);
    struct stat file = {};
    struct stat shared = {};
    try {
        AtomicFileWriter out(copy.string());
        if (::stat(docPath.c_str(), &file) == 0)
            out.SetMode(file.st_mode & 07777);
        if (::stat(folder.c_str(), &shared) == 0)
            out.SetGroup(shared.st_gid);
        out.Write(bytes.data(), bytes.size());
        out.Commit();
    } catch (const ThrowException& e) {
        return NotCopied(docPath, copy.string(), e.GetSystemError(), FileAct::Write);
    }
    std::string back;
    if (check && (!ReadWholeFile(copy, back) || back != bytes))
        return "ファイルののコピーに失敗しました。[" + docPath + "]→[" + copy.string()
               + "]読み返すと、元のファイルと違っていました。\nフォルダ[" + folder.string() + "]を確かめてください。";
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
                                        bool check)
{
    if (!limits.DoesAnyWork())
        return std::string();
    std::error_code ec;
    if (!fs::is_regular_file(docPath, ec))
        return std::string();
    const fs::path folder = BackupFolderFor(docPath);
    const fs::path copy = folder / CopyNameFor(docPath, now);
    // A file the user may not write is refused by the save before this; one that cannot be read is
    // saved over without its copy, which the save says.
    if (::faccessat(AT_FDCWD, docPath.c_str(), R_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return limits.MakesCopy() ? NotCopied(docPath, copy.string(), error, FileAct::Read) : std::string();
    }

    const std::string stem = StemOf(docPath);
    Log log("DocBackup", false, false);
    const int folderError = MakeSharedFolder(folder);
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
    const std::string why = WriteCopy(docPath, folder, copy, check);
    if (!why.empty())
        log.Write("copy failed [%s] %s", copy.c_str(), why.c_str());
    return why;
}
