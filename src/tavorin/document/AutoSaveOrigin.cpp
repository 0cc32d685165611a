#include "AutoSaveOrigin.h"

#include "AtomicFileWriter.h"
#include "AutoSaveFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr std::int64_t kOriginNsPerSecond = 1000000000;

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
    std::ifstream in(AutoSaveFiles::OriginRecordFor(copyPath), std::ios::binary);
    AutoSaveOrigin origin;
    std::string state;
    if (!std::getline(in, origin.filePath) || origin.filePath.empty() || !std::getline(in, state))
        return std::nullopt;
    long long modified = 0;
    long long size = 0;
    char rest = 0;
    if (std::sscanf(state.c_str(), "%lld %lld%c", &modified, &size, &rest) != 2)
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
