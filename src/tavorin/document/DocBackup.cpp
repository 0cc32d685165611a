#include "DocBackup.h"

#include "AtomicFileWriter.h"
#include "FileErrorText.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "Log.h"
#include "ThrowException.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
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

std::string DocBackup::BackUpBeforeSave(const std::string& docPath, const BackupLimits& limits, std::time_t now)
{
    if (!limits.DoesAnyWork())
        return std::string();
    std::error_code ec;
    if (!fs::is_regular_file(docPath, ec))
        return std::string();
    // A file the user may not write is refused by the save before this; one that cannot be read is
    // saved over without its copy, which the save says.
    if (::faccessat(AT_FDCWD, docPath.c_str(), R_OK, AT_EACCESS) != 0)
        return limits.MakesCopy() ? std::string("読み取る権限がありません。") : std::string();

    const fs::path folder = BackupFolderFor(docPath);
    const std::string stem = StemOf(docPath);
    Log log("DocBackup", false, false);
    // Not through the path-text helpers: on Linux a backslash in a stem is a plain character.
    fs::create_directories(folder, ec);
    if (ec)
        log.Write("create folder failed [%s] %s", folder.c_str(), ec.message().c_str());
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
    const fs::path copy = folder / CopyNameFor(docPath, now);
    try {
        CopyFileReplace(docPath, copy);
    } catch (const ThrowException& e) {
        log.Write("copy failed %s", e.GetMessage().c_str());
        return ec ? "[" + folder.string() + "] フォルダを作成できません。" + FileErrorText(ec.value())
                  : e.GetMessage();
    }
    return std::string();
}
