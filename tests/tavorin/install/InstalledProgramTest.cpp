// The program installed into a temporary prefix: its files where a desktop and the program look for
// them, and the installed copy started far enough to read its settings, layouts and templates.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This process's environment without the dropped variables, with the settings ("NAME=value") in
// place of their own.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& dropped = {})
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        const auto setHere = [&](const std::string& setting) { return setting.rfind(name + "=", 0) == 0; };
        if (std::find(dropped.begin(), dropped.end(), name) == dropped.end() &&
            std::none_of(settings.begin(), settings.end(), setHere))
            environment.push_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct CommandResult {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs a program found on this process's PATH to its end; its output and errors pass through files
// in `folder`.
CommandResult RunToEnd(std::vector<std::string> argv, std::vector<std::string> environment, const fs::path& folder)
{
    const fs::path output = folder / "command-output.txt";
    const fs::path errors = folder / "command-errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    CommandResult result;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = ReadText(output);
        result.errors = ReadText(errors);
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// One prefix for the whole program: the install is the slow part.
class InstalledProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/tavorin-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_root = pattern;
        s_prefix = s_root / "prefix";
        const std::string command = std::string("'") + TAVORIN_CMAKE_COMMAND + "' --install '" + TAVORIN_BUILD_DIR +
                                    "' --prefix '" + s_prefix.string() + "' > '" + (s_root / "install.log").string() +
                                    "' 2>&1";
        s_installStatus = std::system(command.c_str());
    }

    static void TearDownTestSuite() { fs::remove_all(s_root); }

    void SetUp() override { ASSERT_EQ(s_installStatus, 0) << ReadText(s_root / "install.log"); }

    static fs::path s_root;
    static fs::path s_prefix;
    static int s_installStatus;
};

fs::path InstalledProgramTest::s_root;
fs::path InstalledProgramTest::s_prefix;
int InstalledProgramTest::s_installStatus = -1;

// Every file of the source folder (of the extension) has its installed copy.
void ExpectAllInstalled(const fs::path& source, const std::string& extension, const fs::path& installed)
{
    bool any = false;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().extension() != extension)
            continue;
        any = true;
        EXPECT_TRUE(fs::is_regular_file(installed / entry.path().filename())) << entry.path();
    }
    EXPECT_TRUE(any) << source;
}

TEST_F(InstalledProgramTest, ProgramDataAndDesktopFilesAreInTheUsualPlaces)
{
    const fs::path share = s_prefix / "share";
    const fs::path files[] = {
        s_prefix / "bin" / "tavorin",
        share / "tavorin" / "Setting" / "TavorinSetting.ini",
        share / "tavorin" / "Setting" / "TavorinTooltip.ini",
        share / "applications" / "tavorin.desktop",
        share / "icons" / "hicolor" / "scalable" / "apps" / "tavorin.svg",
        share / "mime" / "packages" / "tavorin.xml",
    };
    for (const fs::path& file : files)
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(fs::status(s_prefix / "bin" / "tavorin").permissions() & fs::perms::others_exec, fs::perms::others_exec);
    ExpectAllInstalled(fs::path(TAVORIN_SOURCE_DIR) / "resources" / "xrc", ".xrc", share / "tavorin" / "xrc");
    ExpectAllInstalled(fs::path(TAVORIN_BUILD_DIR) / "stage" / "Setting" / "template", ".xlsx",
                       share / "tavorin" / "Setting" / "template");
}

TEST_F(InstalledProgramTest, TheInstalledProgramStartsFromItsOwnData)
{
    // The program traces its start-up when its per-user "log" folder exists.
    const fs::path config = s_root / "config";
    const fs::path logFolder = config / "ミルテラソフト" / "Tavorin" / "log";
    fs::create_directories(logFolder);
    const fs::path traceFile = logFolder / "TavorinKunlog.txt";

    std::vector<std::string> environment =
        EnvironmentWith({"XDG_CONFIG_HOME=" + config.string(), "XDG_DATA_HOME=" + (s_root / "data").string()});
    std::vector<char*> envp = Pointers(environment);

    const std::string program = (s_prefix / "bin" / "tavorin").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // Start-up has read its data once it reaches the file-type step; the bound only keeps a broken
    // program from hanging the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    bool running = true;
    std::string trace;
    while (running && trace.find(" RegisterShellFileTypes  ") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running = waitpid(pid, nullptr, WNOHANG) == 0;
        trace = ReadText(traceFile);
    }
    if (running) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    const fs::path data = s_prefix / "share" / "tavorin";
    EXPECT_NE(trace.find(" RegisterShellFileTypes  "), std::string::npos) << trace;
    EXPECT_NE(trace.find(" Load " + (data / "Setting" / "TavorinSetting.ini").string() + " ok "), std::string::npos)
        << trace;
    EXPECT_NE(trace.find(" Load " + (data / "xrc").string() + " ok "), std::string::npos) << trace;
    EXPECT_EQ(trace.find("cannot load layout"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" template " + (data / "Setting" / "template").string() + " "), std::string::npos) << trace;
}

TEST_F(InstalledProgramTest, TheDesktopEntryPassesItsValidatorWithoutHints)
{
    const fs::path entry = s_prefix / "share" / "applications" / "tavorin.desktop";
    const CommandResult result = RunToEnd({"desktop-file-validate", entry.string()}, EnvironmentWith({}), s_root);
    EXPECT_EQ(result.status, 0) << result.errors;
    // Hints come here too, such as two main categories that may list the program twice in a menu.
    EXPECT_EQ(result.output, "");
}

// Under a bare window manager xdg-utils knows no desktop: it asks `mimetype`, which reads the MIME
// database, for a file's type and finds the opener in the desktop folders' caches.
TEST_F(InstalledProgramTest, WithoutADesktopSessionXdgOpenStartsTheProgramOnItsFiles)
{
    const fs::path share = s_prefix / "share";
    // The program itself would stay open: a stand-in of its name first on the PATH notes what it got.
    const fs::path standIn = s_root / "stand-in" / "tavorin";
    const fs::path received = s_root / "received.txt";
    fs::create_directories(standIn.parent_path());
    std::ofstream(standIn) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << received.string() << "'\n";
    fs::permissions(standIn, fs::perms::owner_all);

    const fs::path empty = s_root / "empty";
    fs::create_directories(empty);
    const char* searchPath = std::getenv("PATH");
    const std::vector<std::string> bare = EnvironmentWith(
        {"XDG_DATA_DIRS=" + share.string() + ":/usr/share", "XDG_DATA_HOME=" + empty.string(),
         "XDG_CONFIG_HOME=" + empty.string(), "XDG_CONFIG_DIRS=" + empty.string(),
         "PATH=" + standIn.parent_path().string() + ":" + (searchPath ? searchPath : "/usr/bin:/bin"),
         // A desktop's session manager on the session bus would count as a desktop.
         "DBUS_SESSION_BUS_ADDRESS=disabled:"},
        {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
         "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP"});

    // What the package's postinst does once the files are in place.
    const std::pair<const char*, fs::path> refreshes[] = {{"update-mime-database", share / "mime"},
                                                         {"update-desktop-database", share / "applications"}};
    for (const auto& [tool, folder] : refreshes) {
        const CommandResult refreshed = RunToEnd({tool, folder.string()}, bare, s_root);
        ASSERT_EQ(refreshed.status, 0) << tool << ": " << refreshed.errors;
        EXPECT_EQ(refreshed.errors, "") << tool;
    }

    const CommandResult opener = RunToEnd({"xdg-mime", "query", "default", "application/x-tavorin"}, bare, s_root);
    EXPECT_EQ(opener.output, "tavorin.desktop\n") << opener.errors;

    // The first bytes as the writer puts them: the format word, then the edit lock or, with the
    // password flag, the password block's first count.
    const std::string plain("\x04\x00\x02\x00\x80\x00\x00\x00", 8);
    const std::string withPassword("\x04\x00\x02\x10\x10\x00\x00\x00", 8);
    const struct {
        const char* name;
        std::string bytes;
        bool ours;
    } files[] = {
        {"school.tavo", plain, true},
        {"password.tavo", withPassword, true},
        // The content alone tells a copy that lost its extension.
        {"school year copy", plain, true},
        // A word the reader refuses is not claimed.
        {"later generation", std::string("\x04\x00\x03\x00\x80\x00\x00\x00", 8), false},
    };
    for (const auto& file : files) {
        const fs::path document = s_root / file.name;
        std::ofstream(document, std::ios::binary) << file.bytes << std::string(64, '\0');
        const CommandResult type = RunToEnd({"xdg-mime", "query", "filetype", document.string()}, bare, s_root);
        EXPECT_EQ(type.status, 0) << file.name << ": " << type.errors;
        EXPECT_EQ(type.output == "application/x-tavorin\n", file.ours) << file.name << ": " << type.output;
        if (!file.ours)
            continue;
        fs::remove(received);
        const CommandResult opened = RunToEnd({"xdg-open", document.string()}, bare, s_root);
        EXPECT_EQ(opened.status, 0) << file.name << ": " << opened.errors;
        EXPECT_EQ(ReadText(received), document.string() + "\n") << file.name;
    }
}

} // namespace
