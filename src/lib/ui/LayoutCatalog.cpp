#include "LayoutCatalog.h"

#include "FileUtils.h"

#include "UiXmlHandlers.h"

#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

// The shipped layout files are a few hundred kilobytes at most.
constexpr std::size_t kMaxLayoutFileBytes = std::size_t{16} << 20;

struct LayoutFile {
    std::filesystem::path path;
    bool loaded = false;
    bool ok = false;
};

std::map<std::string, std::shared_ptr<LayoutFile>>& Catalog()
{
    static std::map<std::string, std::shared_ptr<LayoutFile>> catalog;
    return catalog;
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of attribute `name` inside one tag's text, or empty.
std::string_view AttributeOf(std::string_view tag, std::string_view name)
{
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && IsXmlSpace(tag[at - 1]);
        size_t next = at + name.size();
        while (next < tag.size() && IsXmlSpace(tag[next]))
            ++next;
        if (!wordStart || next >= tag.size() || tag[next] != '=')
            continue;
        ++next;
        while (next < tag.size() && IsXmlSpace(tag[next]))
            ++next;
        if (next >= tag.size() || (tag[next] != '"' && tag[next] != '\''))
            return {};
        const size_t end = tag.find(tag[next], next + 1);
        if (end == std::string_view::npos)
            return {};
        return tag.substr(next + 1, end - next - 1);
    }
    return {};
}

bool IsTagName(std::string_view text, size_t at, std::string_view name)
{
    if (text.compare(at, name.size(), name) != 0)
        return false;
    const size_t after = at + name.size();
    return after < text.size() && (IsXmlSpace(text[after]) || text[after] == '>' || text[after] == '/');
}

// Past the comment or character data beginning at `at` (npos when it never ends), else `at`.
size_t PastHidden(std::string_view text, size_t at)
{
    for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                      std::pair<std::string_view, std::string_view>{"<![CDATA[", "]]>"}}) {
        if (text.compare(at, open.size(), open) != 0)
            continue;
        const size_t end = text.find(close, at + open.size());
        return end == std::string_view::npos ? end : end + close.size();
    }
    return at;
}

} // namespace

std::vector<std::string> TopLevelLayoutNames(std::string_view text)
{
    std::vector<std::string> names;
    int depth = 0; // elements open, the root included
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        // Comments and character data may hold anything.
        if (const size_t past = PastHidden(text, at); past != at) {
            if (past == std::string_view::npos)
                break;
            at = past;
            continue;
        }
        const size_t end = text.find('>', at);
        if (end == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(at, end - at + 1);
        at = end + 1;
        if (tag.size() > 1 && (tag[1] == '?' || tag[1] == '!'))
            continue;
        if (tag.size() > 1 && tag[1] == '/') {
            --depth;
            continue;
        }
        if (depth == 1 && IsTagName(tag, 1, "object")) {
            const std::string_view name = AttributeOf(tag, "name");
            if (!name.empty())
                names.emplace_back(name);
        }
        if (tag[tag.size() - 2] != '/')
            ++depth;
    }
    return names;
}

std::vector<std::string> IndexLayoutFolder(const std::filesystem::path& folder)
{
    RegisterLayoutHandlers();
    std::vector<std::string> failed;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return failed;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".xrc")
            files.push_back(entry.path());
    // The order of a folder's listing is the file system's: sorted, a name found twice has one owner.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        // A pipe among them would hold the start up: only regular files are opened, without waiting.
        std::string text;
        FileReadFailure failure;
        if (!ReadBoundedFile(path, kMaxLayoutFileBytes, text, failure)) {
            failed.push_back(path.string());
            continue;
        }
        auto file = std::make_shared<LayoutFile>();
        file->path = path;
        for (std::string& name : TopLevelLayoutNames(text))
            Catalog().emplace(std::move(name), file);
    }
    return failed;
}

bool PrepareLayout(const std::string& name)
{
    const auto found = Catalog().find(name);
    if (found == Catalog().end())
        return true;
    LayoutFile& file = *found->second;
    // A file that did not load is not read again at every opening.
    if (!file.loaded) {
        file.loaded = true;
        file.ok = wxXmlResource::Get()->LoadFile(wxFileName(wxString::FromUTF8(file.path.string())));
    }
    return file.ok;
}

bool IsLayoutFileLoaded(const std::string& name)
{
    const auto found = Catalog().find(name);
    return found != Catalog().end() && found->second->loaded;
}
