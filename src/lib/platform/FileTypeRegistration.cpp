#include "FileTypeRegistration.h"

#include "FileUtils.h"

#include <gio/gio.h>

#include <sstream>
#include <system_error>

namespace {

// The shipped files are small; what is no regular file is not opened (a pipe would hold the start up).
bool ReadFile(const std::filesystem::path& path, std::string& text)
{
    constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    FileReadFailure failure;
    return ReadBoundedFile(path, kMaxBytes, text, failure);
}

// The desktop watches these folders: it must never read a half-written file, and the temporary has no
// name anything else could have put a pipe at.
bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return WriteFileAtomically(path, text);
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
    // xdg-open without a desktop takes the first word of "Exec" as it stands, quotes and all: an
    // argument is quoted only where one of the reserved characters makes the desktop need it.
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quoted = argument.find_first_of(reserved) != std::string::npos;
    std::string text = quoted ? "\"" : "";
    for (char c : argument) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            text += '\\';
        // A lone "%" would be taken for a field code.
        if (c == '%')
            text += '%';
        text += c;
    }
    if (quoted)
        text += '"';
    return EscapeValue(text);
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

namespace {

bool SameProgram(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

// A per-user entry of the installed program's name shadows the installed one and outlives the
// package: one that starts another copy (a build's) goes, with the type that copy registered.
FileTypeRegistrationResult TakeOverUserEntry(const FileTypeRegistration& registration)
{
    const std::filesystem::path dataHome = g_get_user_data_dir();
    const std::filesystem::path applications = dataHome / "applications";
    const std::filesystem::path userEntry = applications / registration.desktopEntry.filename();
    std::error_code error;
    if (!std::filesystem::exists(userEntry, error) || SameProgram(EntryProgram(userEntry), registration.program))
        return FileTypeRegistrationResult::AlreadyOpened;
    const std::filesystem::path mimeFolder = dataHome / "mime";
    std::filesystem::remove(mimeFolder / "packages" / registration.mimePackage.filename(), error);
    if (!std::filesystem::remove(userEntry, error))
        return FileTypeRegistrationResult::Failed;
    RunTool("update-mime-database", mimeFolder);
    RunTool("update-desktop-database", applications);
    return FileTypeRegistrationResult::TakenOver;
}

} // namespace

bool IsInstalledEntry(const std::filesystem::path& desktopEntry)
{
    for (const gchar* const* folder = g_get_system_data_dirs(); *folder != nullptr; ++folder) {
        std::error_code error;
        if (std::filesystem::equivalent(std::filesystem::path(*folder) / "applications" / desktopEntry.filename(),
                                        desktopEntry, error))
            return true;
    }
    return false;
}

std::string EntryProgram(const std::filesystem::path& entry)
{
    std::string program;
    GKeyFile* file = g_key_file_new();
    gchar* exec = nullptr;
    gchar** argv = nullptr;
    std::string text;
    // The value unescaped, then split as the desktop splits it.
    if (ReadFile(entry, text) && g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, nullptr) &&
        (exec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)) != nullptr &&
        g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
        program = argv[0];
        for (size_t at = program.find("%%"); at != std::string::npos; at = program.find("%%", at + 1))
            program.erase(at, 1);
    }
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(file);
    return program;
}

FileTypeRegistrationResult RegisterFileTypeIfUnopened(const FileTypeRegistration& registration)
{
    // The installed entry is the desktop's own: nothing is written for the user.
    if (IsInstalledEntry(registration.desktopEntry))
        return TakeOverUserEntry(registration);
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
