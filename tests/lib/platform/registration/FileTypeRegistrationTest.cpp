#include "FileTypeRegistration.h"

#include "../../../support/FileKinds.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char kMimePackage[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-tavorin">
    <comment>Tavorin school year</comment>
    <glob pattern="*.tavo"/>
  </mime-type>
</mime-info>
)";

const char kDesktopEntry[] = "[Desktop Entry]\nType=Application\nName=Tavorin\nExec=tavorin %f\nIcon=tavorin\n"
                             "MimeType=application/x-tavorin;\n";

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop library reads the XDG folders once per process: each look at them is made by a child
// process of its own, which answers by its exit code.
int RunInChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Register(const FileTypeRegistration& registration)
{
    return RunInChild([&] { return static_cast<int>(RegisterFileTypeIfUnopened(registration)); });
}

constexpr int kAlreadyOpened = static_cast<int>(FileTypeRegistrationResult::AlreadyOpened);
constexpr int kRegistered = static_cast<int>(FileTypeRegistrationResult::Registered);

// A user's and a system's XDG folders of their own, and the shipped files of a program whose path
// holds every character the desktop entry must escape.
class FileTypeRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavorin-registration-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_dataHome = m_root / "data";
        m_system = m_root / "system";
        fs::create_directories(m_system);
        fs::create_directories(m_root / "config");
        Set("XDG_DATA_HOME", m_dataHome);
        Set("XDG_CONFIG_HOME", m_root / "config");
        Set("XDG_DATA_DIRS", m_system);
        Set("XDG_CONFIG_DIRS", m_root / "system-config");

        m_program = m_root / "my \"school\" $year `x` \\ tools" / "tavorin";
        WriteText(m_program, "#!/bin/sh\n");
        fs::permissions(m_program, fs::perms::owner_all);
        m_registration.program = m_program.string();
        m_registration.desktopEntry = m_root / "share" / "applications" / "tavorin.desktop";
        m_registration.mimePackage = m_root / "share" / "mime" / "packages" / "tavorin.xml";
        m_registration.icon = m_root / "share" / "tavorin.svg";
        m_registration.sampleFileName = "school.tavo";
        WriteText(m_registration.desktopEntry, kDesktopEntry);
        WriteText(m_registration.mimePackage, kMimePackage);
        WriteText(m_registration.icon, "<svg/>");
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(m_root);
    }

    void Set(const std::string& name, const fs::path& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    // The executable of the type's default opener as the desktop library starts it; empty for none.
    std::string OpenerProgram()
    {
        const fs::path answer = m_root / "opener";
        RunInChild([&] {
            GAppInfo* opener = g_app_info_get_default_for_type("application/x-tavorin", FALSE);
            if (opener == nullptr)
                return 1;
            gchar** argv = nullptr;
            // The command line as launched: parsed the way the desktop parses "Exec".
            if (!g_shell_parse_argv(g_app_info_get_commandline(opener), nullptr, &argv, nullptr))
                return 1;
            std::ofstream(answer) << argv[0];
            return 0;
        });
        return ReadText(answer);
    }

    fs::path m_root;
    fs::path m_dataHome;
    fs::path m_system;
    fs::path m_program;
    FileTypeRegistration m_registration;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(FileTypeRegistrationTest, AnUnopenedTypeIsRegisteredOnceForTheUser)
{
    ASSERT_EQ(Register(m_registration), kRegistered);

    EXPECT_EQ(ReadText(m_dataHome / "mime" / "packages" / "tavorin.xml"), kMimePackage);
    const std::string entry = ReadText(m_dataHome / "applications" / "tavorin.desktop");
    EXPECT_NE(entry.find("\nIcon=" + m_registration.icon.string() + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-tavorin;\n"), std::string::npos) << entry;
    // The desktop now knows the type by its extension and starts this program for it.
    EXPECT_EQ(OpenerProgram(), m_program.string());
    // A later start finds the opener and writes nothing.
    fs::remove(m_dataHome / "mime" / "packages" / "tavorin.xml");
    EXPECT_EQ(Register(m_registration), kAlreadyOpened);
    EXPECT_FALSE(fs::exists(m_dataHome / "mime" / "packages" / "tavorin.xml"));
}

TEST_F(FileTypeRegistrationTest, AnotherOpenerOfTheTypeIsLeftAlone)
{
    WriteText(m_system / "mime" / "packages" / "tavorin.xml", kMimePackage);
    ASSERT_EQ(std::system(("update-mime-database '" + (m_system / "mime").string() + "'").c_str()), 0);
    WriteText(m_system / "applications" / "other.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\nMimeType=application/x-tavorin;\n");
    ASSERT_EQ(std::system(("update-desktop-database '" + (m_system / "applications").string() + "'").c_str()), 0);

    EXPECT_EQ(Register(m_registration), kAlreadyOpened);
    EXPECT_FALSE(fs::exists(m_dataHome / "applications" / "tavorin.desktop"));
    EXPECT_EQ(OpenerProgram(), "/bin/true");
}

TEST_F(FileTypeRegistrationTest, MissingShippedFilesWriteNothing)
{
    fs::remove(m_registration.desktopEntry);

    EXPECT_EQ(Register(m_registration), static_cast<int>(FileTypeRegistrationResult::Failed));
    EXPECT_FALSE(fs::exists(m_dataHome));
}

// A pipe as a shipped file, or at the names of the temporaries an earlier writer used beside the user's
// files, is never opened, so the start never waits on one: a shipped pipe registers nothing, and with
// the shipped files back the type is registered and the pipes stay where they are. (The desktop's tools
// are not run: one would wait forever on a pipe a faulty write put in place of a file.)
TEST_F(FileTypeRegistrationTest, APipeWhereTheRegistrationReadsOrWritesIsNeverOpened)
{
    constexpr int kWaitedOnAPipe = 100;
    const auto registerWatching = [&](const std::vector<fs::path>& pipes) {
        return RunInChild([&] {
            setenv("PATH", "/nonexistent", 1);
            std::vector<std::unique_ptr<file_kinds::PipeReaderWatch>> watches;
            for (const fs::path& pipe : pipes)
                watches.push_back(std::make_unique<file_kinds::PipeReaderWatch>(pipe.string()));
            const int result = static_cast<int>(RegisterFileTypeIfUnopened(m_registration));
            for (const auto& watch : watches) {
                if (watch->ReaderCame())
                    return kWaitedOnAPipe;
            }
            return result;
        });
    };

    fs::remove(m_registration.mimePackage);
    ASSERT_TRUE(file_kinds::MakePipe(m_registration.mimePackage.string()));
    EXPECT_EQ(registerWatching({m_registration.mimePackage}), static_cast<int>(FileTypeRegistrationResult::Failed));
    EXPECT_FALSE(fs::exists(m_dataHome / "applications" / "tavorin.desktop"));
    fs::remove(m_registration.mimePackage);
    WriteText(m_registration.mimePackage, kMimePackage);

    const std::vector<fs::path> pipes = {m_dataHome / "applications" / "tavorin.desktop.new",
                                         m_dataHome / "mime" / "packages" / "tavorin.xml.new"};
    for (const fs::path& pipe : pipes) {
        fs::create_directories(pipe.parent_path());
        ASSERT_TRUE(file_kinds::MakePipe(pipe.string()));
    }
    EXPECT_EQ(registerWatching(pipes), kRegistered);
    for (const fs::path& pipe : pipes)
        EXPECT_EQ(file_kinds::KindOf(pipe.string()), static_cast<mode_t>(S_IFIFO)) << pipe;
    EXPECT_EQ(file_kinds::KindOf((m_dataHome / "mime" / "packages" / "tavorin.xml").string()),
              static_cast<mode_t>(S_IFREG));
    EXPECT_EQ(ReadText(m_dataHome / "mime" / "packages" / "tavorin.xml"), kMimePackage);
    EXPECT_NE(ReadText(m_dataHome / "applications" / "tavorin.desktop").find("\nMimeType=application/x-tavorin;\n"),
              std::string::npos);
}

// The program installed: its entry lies among the system's, where the desktop reads it, and it
// takes over a per-user entry of its name that starts another copy.
TEST_F(FileTypeRegistrationTest, TheInstalledProgramTakesOverAUserEntryOfAnotherCopy)
{
    WriteText(m_system / "mime" / "packages" / "tavorin.xml", kMimePackage);
    ASSERT_EQ(std::system(("update-mime-database '" + (m_system / "mime").string() + "'").c_str()), 0);
    m_registration.desktopEntry = m_system / "applications" / "tavorin.desktop";
    WriteText(m_registration.desktopEntry, MakeUserDesktopEntry(kDesktopEntry, m_program.string(), ""));
    ASSERT_EQ(std::system(("update-desktop-database '" + (m_system / "applications").string() + "'").c_str()), 0);
    const fs::path userEntry = m_dataHome / "applications" / "tavorin.desktop";
    const fs::path userPackage = m_dataHome / "mime" / "packages" / "tavorin.xml";

    // Nothing of the user's: nothing written.
    EXPECT_EQ(Register(m_registration), kAlreadyOpened);
    EXPECT_FALSE(fs::exists(m_dataHome));
    EXPECT_EQ(OpenerProgram(), m_program.string());

    // A build's copy registered itself for the user before the program was installed.
    const fs::path other = m_root / "build" / "tavorin";
    WriteText(other, "#!/bin/sh\n");
    fs::permissions(other, fs::perms::owner_all);
    WriteText(userEntry, MakeUserDesktopEntry(kDesktopEntry, other.string(), ""));
    WriteText(userPackage, kMimePackage);
    ASSERT_EQ(std::system(("update-desktop-database '" + userEntry.parent_path().string() + "'").c_str()), 0);
    ASSERT_EQ(OpenerProgram(), other.string());
    EXPECT_EQ(Register(m_registration), static_cast<int>(FileTypeRegistrationResult::TakenOver));
    EXPECT_FALSE(fs::exists(userEntry));
    EXPECT_FALSE(fs::exists(userPackage));
    EXPECT_EQ(OpenerProgram(), m_program.string());

    // A user entry that starts the installed program itself is left alone.
    WriteText(userEntry, MakeUserDesktopEntry(kDesktopEntry, m_program.string(), ""));
    EXPECT_EQ(Register(m_registration), kAlreadyOpened);
    EXPECT_TRUE(fs::exists(userEntry));
}

TEST(QuoteExecArgumentTest, TheDesktopGetsTheArgumentBackUnchanged)
{
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        // Without a reserved character no quotes: xdg-open without a desktop takes the first word
        // as it stands.
        {"/usr/bin/tavorin", "/usr/bin/tavorin"},
        {"/home/先生/bin/tavorin-1.6", "/home/先生/bin/tavorin-1.6"},
        {"/opt/my tools/tavorin", R"("/opt/my tools/tavorin")"},
        {"/opt/a&b/tavorin", R"("/opt/a&b/tavorin")"},
        // Quoting escapes ", `, $ and \ with a backslash; the value's own escaping then doubles
        // every backslash.
        {R"(/a"b`c$d\e)", R"("/a\\"b\\`c\\$d\\\\e")"},
        {"/100%/tavorin", "/100%%/tavorin"},
        {"/100% sure/tavorin", R"("/100%% sure/tavorin")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
        // The desktop's reading of the entry gives the argument back.
        const fs::path entry = fs::temp_directory_path() / ("tavorin-exec-" + std::to_string(getpid()) + ".desktop");
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=T\nExec=" << QuoteExecArgument(c.argument)
                             << " %f\n";
        EXPECT_EQ(EntryProgram(entry), c.argument);
        fs::remove(entry);
    }
}

} // namespace
