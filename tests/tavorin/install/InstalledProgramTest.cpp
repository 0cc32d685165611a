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

// Starts the installed program in the environment and lets it run until its start-up has passed the
// file-type step (or it ended); answers its trace. The program traces its start-up when the per-user
// "log" folder under the environment's XDG_CONFIG_HOME (config) exists.
std::string StartUntilFileTypes(const fs::path& program, std::vector<std::string> environment, const fs::path& config)
{
    const fs::path logFolder = config / "ミルテラソフト" / "Tavorin" / "log";
    fs::create_directories(logFolder);
    const fs::path traceFile = logFolder / "TavorinKunlog.txt";
    std::vector<char*> envp = Pointers(environment);

    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return std::string();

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
    return trace;
}

TEST_F(InstalledProgramTest, TheInstalledProgramStartsFromItsOwnData)
{
    const fs::path config = s_root / "config";
    const std::string trace = StartUntilFileTypes(
        s_prefix / "bin" / "tavorin",
        EnvironmentWith({"XDG_CONFIG_HOME=" + config.string(), "XDG_DATA_HOME=" + (s_root / "data").string()}), config);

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

// A program standing in for another, first on a PATH or at a copy's place, that notes the arguments
// it got in received, one a line, and ends.
void WriteStandIn(const fs::path& program, const fs::path& received)
{
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << received.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
}

// A session under a bare window manager: xdg-utils knows no desktop and runs its generic mode. The
// user's folders and the system's data folders as given; first on the PATH the folder given.
std::vector<std::string> BareSession(const std::string& dataDirs, const fs::path& dataHome, const fs::path& configHome,
                                     const fs::path& pathFirst)
{
    const char* searchPath = std::getenv("PATH");
    return EnvironmentWith(
        {"XDG_DATA_DIRS=" + dataDirs, "XDG_DATA_HOME=" + dataHome.string(), "XDG_CONFIG_HOME=" + configHome.string(),
         "XDG_CONFIG_DIRS=" + configHome.string(),
         "PATH=" + pathFirst.string() + ":" + (searchPath ? searchPath : "/usr/bin:/bin"),
         // A desktop's session manager on the session bus would count as a desktop.
         "DBUS_SESSION_BUS_ADDRESS=disabled:"},
        {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
         "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP"});
}

// What the package's postinst does once the files are in place under share.
void RefreshCaches(const fs::path& share, const std::vector<std::string>& environment, const fs::path& scratch)
{
    const std::pair<const char*, fs::path> refreshes[] = {{"update-mime-database", share / "mime"},
                                                         {"update-desktop-database", share / "applications"}};
    for (const auto& [tool, folder] : refreshes) {
        const CommandResult refreshed = RunToEnd({tool, folder.string()}, environment, scratch);
        ASSERT_EQ(refreshed.status, 0) << tool << ": " << refreshed.errors;
        EXPECT_EQ(refreshed.errors, "") << tool;
    }
}

// The first bytes of a school-year file as the writer puts them (the format word, then the edit lock).
void WriteSchoolYearFile(const fs::path& path)
{
    std::ofstream(path, std::ios::binary) << std::string("\x04\x00\x02\x00\x80\x00\x00\x00", 8) << std::string(64, '\0');
}

// Under a bare window manager xdg-utils knows no desktop: it asks `mimetype`, which reads the MIME
// database, for a file's type and finds the opener in the desktop folders' caches.
TEST_F(InstalledProgramTest, WithoutADesktopSessionXdgOpenStartsTheProgramOnItsFiles)
{
    const fs::path share = s_prefix / "share";
    // The program itself would stay open: a stand-in of its name first on the PATH notes what it got.
    const fs::path standIn = s_root / "stand-in" / "tavorin";
    const fs::path received = s_root / "received.txt";
    WriteStandIn(standIn, received);
    const fs::path empty = s_root / "empty";
    fs::create_directories(empty);
    const std::vector<std::string> bare = BareSession(share.string() + ":/usr/share", empty, empty, standIn.parent_path());
    RefreshCaches(share, bare, s_root);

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


// Whether a process of the group runs with that command line (its arguments, each ended by a nul).
bool GroupRuns(pid_t group, const std::string& commandLine)
{
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
        const std::string name = process->path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            getpgid(static_cast<pid_t>(std::stol(name))) == group && ReadText(process->path() / "cmdline") == commandLine)
            return true;
    }
    return false;
}

// Where nothing opens its files (its own entry not among the desktop's, as for a copy run from a
// build), the program registers itself for the user; xdg-open without a desktop then starts it.
TEST_F(InstalledProgramTest, WithoutADesktopSessionXdgOpenStartsTheProgramItRegisteredForTheUser)
{
    if (fs::exists("/usr/share/applications/tavorin.desktop"))
        GTEST_SKIP() << "the package is installed on this machine: its entry opens the files";
    const fs::path program = s_prefix / "bin" / "tavorin";
    const fs::path data = s_root / "registering-data";
    const fs::path config = s_root / "registering-config";
    fs::create_directories(data);
    const std::vector<std::string> bare = BareSession("/usr/share", data, config, s_root / "no-stand-in");
    StartUntilFileTypes(program, bare, config);
    const std::string entry = ReadText(data / "applications" / "tavorin.desktop");
    EXPECT_NE(entry.find("\nExec=" + program.string() + " %f\n"), std::string::npos) << entry;

    // xdg-open runs the program and waits for it: the program is found among the processes it
    // started, with the file, and ended there.
    const fs::path document = s_root / "school.tavo";
    WriteSchoolYearFile(document);
    std::vector<std::string> argv = {"xdg-open", document.string()};
    std::vector<std::string> environment = bare;
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t opener = 0;
    ASSERT_EQ(posix_spawnp(&opener, args[0], nullptr, &attributes, args.data(), envp.data()), 0);
    posix_spawnattr_destroy(&attributes);
    const std::string wanted = program.string() + '\0' + document.string() + '\0';
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    bool started = false;
    bool opening = true;
    while (!started && opening && std::chrono::steady_clock::now() < giveUp) {
        started = GroupRuns(opener, wanted);
        opening = waitpid(opener, nullptr, WNOHANG) == 0;
        if (!started && opening)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(-opener, SIGKILL);
    if (opening)
        waitpid(opener, nullptr, 0);
    EXPECT_TRUE(started) << entry;
}

// A copy run from a build registered itself for the user before the program was installed: its entry,
// of the installed entry's name, shadows that one. The installed program's start takes it over.
TEST_F(InstalledProgramTest, TheInstalledProgramTakesOverTheEntryABuildsCopyWroteForTheUser)
{
    const fs::path share = s_prefix / "share";
    const fs::path data = s_root / "taking-over-data";
    const fs::path config = s_root / "taking-over-config";
    const fs::path installedReceived = s_root / "installed-received.txt";
    const fs::path buildReceived = s_root / "build-received.txt";
    // The installed program as its entry starts it (by name, from the PATH), and the build's copy.
    WriteStandIn(s_root / "stand-in" / "tavorin", installedReceived);
    const fs::path buildCopy = s_root / "build" / "bin" / "tavorin";
    WriteStandIn(buildCopy, buildReceived);
    const std::vector<std::string> bare = BareSession(share.string() + ":/usr/share", data, config, s_root / "stand-in");
    RefreshCaches(share, bare, s_root);
    std::string entry = ReadText(share / "applications" / "tavorin.desktop");
    const size_t exec = entry.find("\nExec=") + 1;
    entry.replace(exec, entry.find('\n', exec) - exec, "Exec=" + buildCopy.string() + " %f");
    fs::create_directories(data / "applications");
    fs::create_directories(data / "mime" / "packages");
    std::ofstream(data / "applications" / "tavorin.desktop") << entry;
    fs::copy_file(share / "mime" / "packages" / "tavorin.xml", data / "mime" / "packages" / "tavorin.xml");
    RefreshCaches(data, bare, s_root);

    const fs::path document = s_root / "school.tavo";
    WriteSchoolYearFile(document);
    const CommandResult shadowed = RunToEnd({"xdg-open", document.string()}, bare, s_root);
    ASSERT_EQ(ReadText(buildReceived), document.string() + "\n") << shadowed.errors;

    const std::string trace = StartUntilFileTypes(s_prefix / "bin" / "tavorin", bare, config);
    ASSERT_NE(trace.find(" RegisterShellFileTypes  "), std::string::npos) << trace;
    EXPECT_FALSE(fs::exists(data / "applications" / "tavorin.desktop"));
    const CommandResult opener = RunToEnd({"xdg-mime", "query", "default", "application/x-tavorin"}, bare, s_root);
    EXPECT_EQ(opener.output, "tavorin.desktop\n") << opener.errors;
    const CommandResult opened = RunToEnd({"xdg-open", document.string()}, bare, s_root);
    EXPECT_EQ(opened.status, 0) << opened.errors;
    EXPECT_EQ(ReadText(installedReceived), document.string() + "\n");
    EXPECT_EQ(ReadText(buildReceived), document.string() + "\n");
}

} // namespace
