#include "UpdateService.h"

#include "AppVersion.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "TextUtils.h"


namespace {

constexpr const char* kSection = "Update";
// A version line is short; a larger file is not what the setting means.
constexpr std::size_t kMaxRead = 256;

std::string WebAddressOrEmpty(const std::string& text)
{
    const std::string address = TrimBlanks(text);
    return IsWebAddress(address) ? address : std::string();
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0)
            return text.find_first_of(" \t\r\n\"'") == std::string::npos;
    }
    return false;
}

UpdateService::UpdateService(const IniFile& settings)
    : m_versionFile(settings.GetPathValue(kSection, "LatestVersionFile", std::string())),
      m_downloadUrl(WebAddressOrEmpty(settings.GetString(kSection, "DownloadUrl", std::string()))),
      m_helpUrl(WebAddressOrEmpty(settings.GetString(kSection, "HelpUrl", std::string())))
{
}

std::optional<std::string> UpdateService::ReadLatestVersion() const
{
    if (m_versionFile.empty())
        return std::nullopt;
    // Only a regular file: a pipe there would hold the start up.
    std::string text;
    if (!ReadFileStart(m_versionFile, kMaxRead, text))
        return std::nullopt;
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    line = TrimBlanks(line);
    if (!ParseVersionText(line))
        return std::nullopt;
    return line;
}
