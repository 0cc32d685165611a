#include "FileTypeRegistration.h"

#include <gio/gio.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
            return false;
    }
    // The desktop watches these folders: it must never read a half-written file.
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

// The desktop finds the type by the MIME database and its opener by the desktop folder's cache;
// without the tool (not installed) the files are written all the same, for its next refresh.
void RunTool(const char* tool, const std::filesystem::path& folder)
{
    const std::string folderText = folder.string();
    const char* argv[] = {tool, folderText.c_str(), nullptr};
    g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                 static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The value escapes of a desktop entry's string keys.
std::string EscapeValue(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string QuoteExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A lone "%" would be taken for a field code.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return EscapeValue(quoted);
}

std::string MakeUserDesktopEntry(const std::string& shippedEntry, const std::string& program, const std::string& icon)
{
    std::istringstream in(shippedEntry);
    std::string result;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) == 0)
            line = "Exec=" + QuoteExecArgument(program) + " %f";
        else if (line.rfind("Icon=", 0) == 0 && !icon.empty())
            line = "Icon=" + EscapeValue(icon);
        result += line;
        result += '\n';
    }
    return result;
}

bool HasDefaultOpener(const std::string& sampleFileName)
{
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(sampleFileName.c_str(), nullptr, 0, &uncertain);
    bool opened = false;
    if (type != nullptr && !g_content_type_is_unknown(type)) {
        if (GAppInfo* opener = g_app_info_get_default_for_type(type, FALSE)) {
            opened = true;
            g_object_unref(opener);
        }
    }
    g_free(type);
    return opened;
}

FileTypeRegistrationResult RegisterFileTypeIfUnopened(const FileTypeRegistration& registration)
{
    if (HasDefaultOpener(registration.sampleFileName))
        return FileTypeRegistrationResult::AlreadyOpened;

    std::string entry;
    std::string package;
    if (!ReadFile(registration.desktopEntry, entry) || !ReadFile(registration.mimePackage, package))
        return FileTypeRegistrationResult::Failed;
    std::error_code error;
    const std::string icon =
        std::filesystem::is_regular_file(registration.icon, error) ? registration.icon.string() : std::string();

    const std::filesystem::path dataHome = g_get_user_data_dir();
    const std::filesystem::path mimeFolder = dataHome / "mime";
    const std::filesystem::path applications = dataHome / "applications";
    if (!WriteFile(mimeFolder / "packages" / registration.mimePackage.filename(), package) ||
        !WriteFile(applications / registration.desktopEntry.filename(),
                   MakeUserDesktopEntry(entry, registration.program, icon)))
        return FileTypeRegistrationResult::Failed;
    RunTool("update-mime-database", mimeFolder);
    RunTool("update-desktop-database", applications);
    return FileTypeRegistrationResult::Registered;
}
