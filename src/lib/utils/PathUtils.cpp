/*
 * Works on paths mostly as plain text and finds the folders the program lives in and keeps its
 * data in. The text helpers accept both "/" and "\" as separators; those that build paths pass
 * them through NormaliseSeparators first. The folder lookups build on one another, from the home
 * folder to the per-user folder and from the program file to the data and setting folders. Where
 * the home folder or the program file cannot be found, the lookups next to it answer with an empty
 * text instead of throwing.
 */
#include "PathUtils.h"

#include "TextUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// "http://" or "ftp://" and everything up to the address's own path.
std::size_t WebSchemeLength(const std::string& text)
{
    const std::size_t scheme = text.find("://");
    return scheme == std::string::npos ? 0 : scheme + 3;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // A relative HOME would depend on the current folder, so it is passed over for the user
    // database.
    if (home != nullptr && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only the null result tells that case
    // apart.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::filesystem::path ModuleFile()
{
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

bool IsNarrowChar(char32_t cp)
{
    // ASCII and the half-width forms U+FF61 to U+FF9F take one column; everything else counts as
    // two, accented Latin letters included.
    return cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
}

// The longest prefix (fromEnd false) or suffix (fromEnd true) of whole characters whose
// columns fit into width.
std::string FitColumns(const std::string& text, int width, bool fromEnd)
{
    std::vector<std::pair<std::size_t, int>> chars; // byte offset, columns
    // Utf8CharAt sets length to the bytes it read, and the loop moves on by that.
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        const char32_t cp = Utf8CharAt(text, pos, length);
        chars.emplace_back(pos, IsNarrowChar(cp) ? 1 : 2);
    }
    int used = 0;
    if (!fromEnd) {
        std::size_t end = 0;
        // A character that would pass the width is left out whole: with width 5 and three
        // full-width characters two fit, and one column stays unused.
        for (std::size_t i = 0; i < chars.size() && used + chars[i].second <= width; ++i) {
            used += chars[i].second;
            end = i + 1 < chars.size() ? chars[i + 1].first : text.size();
        }
        return text.substr(0, end);
    }
    std::size_t begin = text.size();
    // The index runs one ahead of the character it tests, so the unsigned counter stops at 0
    // without wrapping.
    for (std::size_t i = chars.size(); i > 0 && used + chars[i - 1].second <= width; --i) {
        used += chars[i - 1].second;
        begin = chars[i - 1].first;
    }
    return text.substr(begin);
}

} // namespace

bool IsLocalPath(const std::string& text)
{
    return !StartsWith(text, "http://") && !StartsWith(text, "ftp://");
}

void NormaliseSeparators(std::string& text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
}

// Takes off one separator at most: "a//" becomes "a/".
void StripTrailingSeparator(std::string& text)
{
    // The root stays the root.
    if (text.size() > 1 && IsSeparator(text.back()))
        text.pop_back();
}

std::string GetFileName(const std::string& text)
{
    const std::size_t separator = text.find_last_of("/\\");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

int FindExtension(const std::string& text)
{
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return -1;
    // A dot before the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the
    // separator at 3, so there is no extension.
    const std::size_t separator = text.find_last_of("/\\");
    if (separator != std::string::npos && separator > dot)
        return -1;
    return static_cast<int>(dot);
}

std::string GetFileNameNoExt(const std::string& text)
{
    std::string name = GetFileName(text);
    const int dot = FindExtension(name);
    if (dot >= 0)
        name.erase(static_cast<std::size_t>(dot));
    return name;
}

std::string GetParentFolder(const std::string& text)
{
    if (text.empty())
        return {};
    const std::size_t separator = text.find_last_of("/\\");
    if (separator == std::string::npos)
        return {};
    std::string folder;
    // A text that ends in a separator already names a folder and comes back whole, "a/b/" as
    // "a/b/"; "/a" gives "/", and "/a/b" gives "/a".
    if (separator + 1 == text.size())
        folder = text;
    else if (separator == 0)
        folder = text.substr(0, 1);
    else
        folder = text.substr(0, separator);
    NormaliseSeparators(folder);
    return folder;
}

std::string CanonicalizePath(const std::string& text)
{
    if (text.empty())
        return text;
    std::string path = text;
    NormaliseSeparators(path);
    // Purely textual: "a/./b/../c" becomes "a/c" even if b is a symbolic link whose real parent
    // lies elsewhere.
    return std::filesystem::path(path).lexically_normal().string();
}

std::string ToAbsolutePath(const std::string& baseFolder, const std::string& path)
{
    if (path.empty() || !IsLocalPath(path))
        return path;
    std::string base = baseFolder;
    std::string relative = path;
    NormaliseSeparators(base);
    NormaliseSeparators(relative);
    // An absolute path ignores the base and comes back with its separators turned but its ".."
    // parts left in.
    if (relative.front() == '/')
        return relative;
    if (base.empty())
        return CanonicalizePath(relative);

    const std::size_t scheme = IsLocalPath(base) ? 0 : WebSchemeLength(base);
    std::string joined = base.substr(scheme);
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += relative;
    return base.substr(0, scheme) + CanonicalizePath(joined);
}

std::string GetCurrentFolder()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

int TextColumns(const std::string& text)
{
    int columns = 0;
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length)
        columns += IsNarrowChar(Utf8CharAt(text, pos, length)) ? 1 : 2;
    return columns;
}

std::string CompactPath(const std::string& path, int maxWidth)
{
    static const std::string ellipsis = "...";
    const int ellipsisWidth = static_cast<int>(ellipsis.size());
    if (TextColumns(path) <= maxWidth)
        return path;
    // With no room for more than the dots, only as many dots as fit are given: width 2 gives "..",
    // a negative width an empty text.
    if (maxWidth <= ellipsisWidth)
        return ellipsis.substr(0, static_cast<std::size_t>(std::max(maxWidth, 0)));

    const std::size_t separator = path.find_last_of("/\\");
    // The tail keeps its separator. "/home/user/file.txt" has 19 columns; for width 15 the tail
    // "/file.txt" takes 9 and the dots 3, leaving 3 for the head: "/ho.../file.txt".
    if (separator != std::string::npos && separator > 0) {
        const std::string tail = path.substr(separator);
        const int headWidth = maxWidth - ellipsisWidth - TextColumns(tail);
        if (headWidth >= 0)
            return FitColumns(path.substr(0, separator), headWidth, false) + ellipsis + tail;
    }
    // The file name alone is too wide, or there is no folder to cut: the room is shared between
    // both ends, the odd column going to the start. Width 10 leaves 7, so 4 and 3.
    const int room = maxWidth - ellipsisWidth;
    return FitColumns(path, room - room / 2, false) + ellipsis + FitColumns(path, room / 2, true);
}

std::string GetModuleFolder()
{
    const std::filesystem::path file = ModuleFile();
    if (file.empty())
        return {};
    std::string folder = file.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetModuleTitle()
{
    return GetFileNameNoExt(ModuleFile().string());
}

std::string GetAppDataFolder()
{
    std::string folder;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    if (configHome != nullptr && configHome[0] == '/') {
        folder = configHome;
    } else {
        const std::string home = HomeFolder();
        if (home.empty())
            return {};
        // A home of "/" must not yield "//.config".
        folder = home + (home.back() == '/' ? "" : "/") + ".config";
    }
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetPerUserFolder()
{
    const std::string appData = GetAppDataFolder();
    return appData.empty() ? std::string() : appData + "ミルテラソフト/Tavorin/";
}

std::filesystem::path GetDataFolderPath()
{
    const std::filesystem::path parent = std::filesystem::path(GetModuleFolder()) / "..";
    // With the error code, a share folder that is missing or cannot be looked at leads to the
    // parent folder instead of an exception.
    std::error_code error;
    if (std::filesystem::is_directory(parent / "share" / "tavorin", error))
        return parent / "share" / "tavorin";
    return parent;
}

std::filesystem::path GetSettingFolderPath()
{
    return GetDataFolderPath() / "Setting";
}

std::string GetExcelSettingName()
{
    return "ExcelSetting";
}
