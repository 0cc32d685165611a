#pragma once

#include <optional>
#include <string>

class IniFile;

// Where the program learns of newer versions, from section [Update] of the installation settings:
// "LatestVersionFile", a small text file (on a school share, say) whose first line is the latest
// version; "DownloadUrl", the page the notice and the About box link to; "HelpUrl", the online help.
// All empty as shipped: no notice, no links.
class UpdateService {
public:
    UpdateService() = default;
    explicit UpdateService(const IniFile& settings);

    // The latest version, read afresh; none when no file is set, it cannot be read, or its first
    // line is not four numbers joined by ".".
    std::optional<std::string> ReadLatestVersion() const;

    // Only web addresses (http, https) are handed to the browser; anything else counts as unset.
    const std::string& GetDownloadUrl() const { return m_downloadUrl; }
    const std::string& GetHelpUrl() const { return m_helpUrl; }

private:
    std::string m_versionFile;
    std::string m_downloadUrl;
    std::string m_helpUrl;
};

// Whether the text is an http or https address, the only kind the program opens in a browser.
bool IsWebAddress(const std::string& text);
