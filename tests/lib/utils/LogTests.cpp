/*
 * Checks the trace text that Log scopes write as they open, take lines and close, and the separate
 * TraceToFile, which works without the tracing switch. A trace line starts with six digits or six
 * blanks, a colon and a blank, then two blanks for each level of depth. The closing line is
 * written when the scope object is destroyed, so the tests put scopes in inner blocks and read the
 * file after the block ends. The fixture points the process-wide default path at a new folder and
 * puts it back.
 */
#include "Log.h"

#include "ScratchFolder.h"
#include "../../support/FileKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    return ScratchFolder::Read(path);
}

std::vector<std::string> ReadLines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test traces into a fresh file of its own folder: the set of files a run
// has started is process-wide and only grows.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPath = Log::GetDefaultPath();
        Log::SetDefaultPath((m_folder / "trace.txt").string());
    }
    // Tracing is switched off before the old path returns, so nothing is traced there. A depth of
    // -1 means no scope is open; checking it here makes every test of the fixture prove that its
    // scopes were balanced.
    void TearDown() override
    {
        Log::SetTrace(false);
        Log::SetDefaultPath(m_savedPath);
        EXPECT_EQ(Log::GetDepth(), -1);
    }
    fs::path TracePath() const { return m_folder / "trace.txt"; }

    ScratchFolder m_scratch;
    // Must stay below m_scratch: members are initialised in the order of declaration, and this one
    // reads the other.
    const fs::path m_folder = m_scratch.Path();
    std::string m_savedPath;
};

TEST_F(LogTest, TracingOffTouchesNothing)
{
    Log::SetTrace(false);
    {
        Log outer("Load", true, true);
        outer.Write("%d", 1);
        Log inner(nullptr, false, true);
        inner.WriteString("x");
        // With tracing off, open scopes do not even count in the depth.
        EXPECT_EQ(Log::GetDepth(), -1);
    }
    TraceToFile((m_folder / "other.txt").string(), "%s\n", "still written");
    EXPECT_FALSE(fs::exists(TracePath()));
    EXPECT_TRUE(fs::exists(m_folder / "other.txt")); // independent of the switch
}

TEST_F(LogTest, NestedScopesShareIndentationWithTheirLines)
{
    Log::SetTrace(true);
    {
        // The second argument puts the time on the lines of this scope, and the third adds the
        // elapsed seconds to its closing line.
        Log outer("Load", true, false);
        outer.Write("count=%d", 3);
        {
            Log inner("Inner", false, false);
            inner.WriteString("inside");
        }
    }
    const auto lines = ReadLines(TracePath());
    // Two scopes with one text line each give 2 * 3 = 6 lines. Text is indented like the entry of
    // its own scope, and the inner scope, opened without the time, has six blanks in its place.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{6}: >>>> Load)"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d{6}: count=3)"))) << lines[1];
    EXPECT_EQ(lines[2], "      :   >>>> Inner");
    EXPECT_EQ(lines[3], "      :   inside");
    EXPECT_EQ(lines[4], "      :   <<<< Inner");
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(R"(\d{6}: <<<< Load)"))) << lines[5];
}

TEST_F(LogTest, UnnamedScopeWritesNoEntryButCountsInDepth)
{
    Log::SetTrace(true);
    {
        Log outer("Outer", false, false);
        Log unnamed(nullptr, false, false);
        unnamed.WriteString("deep");
        // Depth counts from 0, so the unnamed scope inside Outer is at 1 and its text moves in by
        // two blanks although it has no entry line.
        EXPECT_EQ(Log::GetDepth(), 1);
    }
    const auto lines = ReadLines(TracePath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "      :   deep");
    EXPECT_EQ(lines[2], "      : <<<< Outer");
}

TEST_F(LogTest, ElapsedScopeReportsSeconds)
{
    Log::SetTrace(true);
    { Log timed("Timed", false, true); }
    { Log anonymous(nullptr, false, true); }
    const auto lines = ReadLines(TracePath());
    // Timed writes an entry and a closing line. The unnamed scope writes only the closing one,
    // since it has a time to report; its empty name leaves two blanks before the bracket.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(      : <<<< Timed \(\d+\.\d{6}sec\))"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(      : <<<<  \(\d+\.\d{6}sec\))"))) << lines[2];
}

TEST_F(LogTest, FirstScopeOfRunTruncatesLaterScopesAppend)
{
    // The old text must be gone after the first scope, while the second scope must add to the file
    // and not empty it again.
    std::ofstream(TracePath()) << "left from the last run\n";
    Log::SetTrace(true);
    { Log first("First", false, false); }
    { Log second("Second", false, false); }
    EXPECT_EQ(ReadFile(TracePath()),
              "      : >>>> First\n      : <<<< First\n      : >>>> Second\n      : <<<< Second\n");
}

TEST_F(LogTest, TextIsNeverAFormat)
{
    Log::SetTrace(true);
    {
        Log scope(nullptr, false, false);
        // Taken as a format, this text would make the call read arguments that were never passed,
        // and %n would even write through one.
        scope.WriteString("100%d %s %n");
        scope.Write("%s", "50% done");
    }
    EXPECT_EQ(ReadFile(TracePath()), "      : 100%d %s %n\n      : 50% done\n");
}

TEST_F(LogTest, NeverWritesThroughASymlink)
{
    const fs::path target = m_folder / "target.txt";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, TracePath());
    Log::SetTrace(true);
    {
        Log scope("Scope", false, false);
        scope.WriteString("line");
    }
    TraceToFile(TracePath().string(), "%s\n", "line");
    // Emptying the target would show here as well as adding to it, so both ways of starting a file
    // are covered for the scope and for TraceToFile.
    EXPECT_EQ(ReadFile(target), "keep");
}

// A pipe at the trace's place is never opened: the program would wait there for a reader before any window.
TEST_F(LogTest, APipeAtTheTracesPlaceIsNeitherOpenedNorWaitedOn)
{
    ASSERT_TRUE(file_kinds::MakePipe(TracePath().string()));
    file_kinds::PipeReaderWatch watch(TracePath().string());
    Log::SetTrace(true);
    {
        Log scope("Scope", false, false);
        scope.WriteString("line");
    }
    TraceToFile(TracePath().string(), "%s\n", "line");
    EXPECT_FALSE(watch.ReaderCame());
    // The pipe must also still be there: removing it and putting a regular file in its place would
    // fail here.
    EXPECT_EQ(file_kinds::KindOf(TracePath().string()), static_cast<mode_t>(S_IFIFO));
}

TEST_F(LogTest, ConcurrentScopesWriteWholeLinesAndBalanceDepth)
{
    Log::SetTrace(true);
    constexpr int kThreads = 4;
    constexpr int kScopes = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads still run.
        threads.emplace_back([t] {
            for (int i = 0; i < kScopes; ++i) {
                Log scope("Worker", false, false);
                scope.Write("thread %d scope %d", t, i);
            }
        });
    }
    // All threads must end before the file is read, or lines would be missing.
    for (auto& thread : threads)
        thread.join();
    const auto lines = ReadLines(TracePath());
    // Each scope writes an entry, a text and a closing line: 4 * 50 * 3 = 600.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kScopes * 3));
    // The indentation is left open, as the scopes of several threads overlap; what counts is that
    // no line is torn or mixed. The single \d for the thread holds only while kThreads is at most
    // 10.
    const std::regex wellFormed(R"(      : ( *)(>>>> Worker|<<<< Worker|thread \d scope \d+))");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, wellFormed)) << line;
}

TEST_F(LogTest, TraceToFileStartsEachFileOncePerRun)
{
    const fs::path path = m_folder / "ClassCellChk.log";
    std::ofstream(path) << "old run\n";
    // The time goes directly before the text with no blank between, and the caller supplies the
    // line feed. The first call drops "old run"; the second appends.
    TraceToFile(path.string(), "first %d\n", 1);
    TraceToFile(path.string(), "%s\n", "second");
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d\d:\d\d:\d\dfirst 1)"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d\d:\d\d:\d\dsecond)"))) << lines[1];
}

TEST_F(LogTest, StartTracingNeedsTheLogFolder)
{
    const fs::path logFolder = m_folder / "log";
    EXPECT_FALSE(Log::StartTracing(logFolder.string()));
    // The default path is set even though tracing did not start.
    EXPECT_EQ(Log::GetDefaultPath(), (logFolder / "TavorinKunlog.txt").string());
    // A regular file under the folder's name must be refused too, so being present is not enough.
    std::ofstream(logFolder) << "a file, not a folder";
    EXPECT_FALSE(Log::StartTracing(logFolder.string()));
    fs::remove(logFolder);
    fs::create_directory(logFolder);
    EXPECT_TRUE(Log::StartTracing(logFolder.string()));
    EXPECT_EQ(Log::GetLogFolder(), logFolder.string());
    { Log scope("Started", false, false); }
    EXPECT_TRUE(fs::exists(logFolder / "TavorinKunlog.txt"));
}

TEST(LogFolder, FollowsTheConfigHome)
{
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the setenv calls below may change or free what getenv returned.
    // Afterwards the pointer serves only to tell whether the variable was set.
    const std::string saved = savedConfig ? savedConfig : "";
    const char* home = std::getenv("HOME");

    ::setenv("XDG_CONFIG_HOME", "/srv/cfg", 1);
    EXPECT_EQ(Log::PerUserLogFolder(), "/srv/cfg/ミルテラソフト/Tavorin/log");
    ::unsetenv("XDG_CONFIG_HOME");
    if (home != nullptr) {
        EXPECT_EQ(Log::PerUserLogFolder(), std::string(home) + "/.config/ミルテラソフト/Tavorin/log");
    }
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    if (home != nullptr) {
        EXPECT_EQ(Log::PerUserLogFolder(), std::string(home) + "/.config/ミルテラソフト/Tavorin/log");
    }

    // A variable that was unset is removed again, not left behind as an empty one.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
