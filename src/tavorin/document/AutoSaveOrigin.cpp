#include "AutoSaveOrigin.h"

#include "AtomicFileWriter.h"
#include "AutoSaveFiles.h"
#include "FileUtils.h"
#include "UniqueNames.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr std::int64_t kOriginNsPerSecond = 1000000000;
// A path and two numbers: anything longer is no record of ours.
constexpr std::size_t kMaxRecordBytes = 8192;

// Whether a record may name filePath as the file of the copy at copyPath: only an absolute path that
// the system reads as the program does (no control character, so no NUL cutting it short), of a file
// whose copy would have the copy's very name. A record naming anything else binds the copy to nothing.
bool IsFileOfCopy(const std::string& filePath, const std::string& copyPath)
{
    return IsPlainAbsolutePath(filePath)
        && AutoSaveFiles::IsCopyOf(std::filesystem::path(copyPath).filename().string(), filePath);
}

} // namespace

AutoSaveOrigin AutoSaveOrigin::Of(const std::string& filePath)
{
    AutoSaveOrigin origin;
    origin.filePath = filePath;
    struct stat st = {};
    if (!filePath.empty() && ::stat(filePath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        origin.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kOriginNsPerSecond + st.st_mtim.tv_nsec;
        origin.size = static_cast<std::int64_t>(st.st_size);
    }
    return origin;
}

std::optional<AutoSaveOrigin> AutoSaveOrigin::ReadFor(const std::string& copyPath)
{
    // "<file path>\n<modification time in ns> <size>\n"
    std::string text;
    if (!ReadSmallFile(AutoSaveFiles::OriginRecordFor(copyPath), kMaxRecordBytes, text))
        return std::nullopt;
    const std::size_t pathEnd = text.find('\n');
    if (pathEnd == std::string::npos || text.back() != '\n' || text.find('\n', pathEnd + 1) != text.size() - 1)
        return std::nullopt;
    AutoSaveOrigin origin;
    origin.filePath = text.substr(0, pathEnd);
    if (!IsFileOfCopy(origin.filePath, copyPath))
        return std::nullopt;
    long long modified = 0;
    long long size = 0;
    char rest = 0;
    const std::string state = text.substr(pathEnd + 1, text.size() - pathEnd - 2);
    if (state.find('\0') != std::string::npos
        || std::sscanf(state.c_str(), "%lld %lld%c", &modified, &size, &rest) != 2)
        return std::nullopt;
    origin.modifiedNs = modified;
    origin.size = size;
    return origin;
}

bool AutoSaveOrigin::WriteFor(const std::string& copyPath) const
{
    if (filePath.empty() || filePath.find('\n') != std::string::npos)
        return false;
    std::ostringstream text;
    text << filePath << '\n' << modifiedNs << ' ' << size << '\n';
    const std::string bytes = text.str();
    return AtomicFileWriter::TryWriteFile(AutoSaveFiles::OriginRecordFor(copyPath), bytes.data(), bytes.size());
}

bool AutoSaveOrigin::IsFileNewer() const
{
    const AutoSaveOrigin now = Of(filePath);
    return now.size >= 0 && (now.modifiedNs != modifiedNs || now.size != size);
}

std::time_t AutoSaveOrigin::FileTime() const
{
    const AutoSaveOrigin now = Of(filePath);
    return now.size >= 0 ? static_cast<std::time_t>(now.modifiedNs / kOriginNsPerSecond) : 0;
}
