/*
 * Writes a trace of nested scopes to a file, indented by depth, while the switch is on. Building a
 * Log raises the shared depth and writes a ">>>>" line, destroying it writes "<<<<" and lowers the
 * depth, and the Write methods add lines in between. One mutex guards the shared paths, depth and
 * sets, while the switch is atomic and read without it. The switch and a path must be in place
 * before a scope is built, or that scope opens no file and does not count.
 */
#include "Log.h"

#include "FileUtils.h"
#include "PathUtils.h"
#include "TextUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex; // guards everything below but the switch
std::atomic<bool> g_trace{false};
std::string g_defaultPath;
std::string g_logFolder;
// Starts at -1 so that the outermost scope has depth 0 and no indent.
int g_depth = -1;
std::set<std::string> g_scopePaths;     // files a scope has started in this run
std::set<std::string> g_traceFilePaths; // files TraceToFile has started in this run

const char kTraceFileName[] = "TavorinKunlog.txt";

// A pipe at the trace's place would hold the program up until someone read it: only a regular file is
// written.
int OpenTraceFile(const std::string& path, bool truncate)
{
    // O_NOFOLLOW makes the open fail on a link at the end of path instead of writing to what it
    // points at.
    return OpenRegularFile(path, O_WRONLY | O_CREAT | O_NOFOLLOW | (truncate ? O_TRUNC : O_APPEND), 0644);
}

void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // One call may take only part of the text, so the loop goes on from done; a call broken
        // off by a signal is repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a lost trace line is not worth failing the caller's work
        done += static_cast<std::size_t>(n);
    }
}

bool LocalNow(std::tm& out)
{
    const std::time_t now = std::time(nullptr);
    return localtime_r(&now, &out) != nullptr;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

Log::Log(const char* name, bool timeStamps, bool elapsed) : m_start(std::chrono::steady_clock::now())
{
    if (!g_trace)
        return;
    // Held to the end because WriteLine expects it. Calling Write or WriteString from here would
    // lock the same mutex twice.
    std::lock_guard lock(g_mutex);
    m_timeStamps = timeStamps;
    m_elapsed = elapsed;
    if (m_path.empty())
        m_path = g_defaultPath;
    if (m_path.empty())
        return;
    // The first scope on a path in this run empties the file; later ones append.
    const bool first = g_scopePaths.insert(m_path).second;
    const int fd = OpenTraceFile(m_path, first);
    m_open = fd >= 0;
    if (fd >= 0)
        ::close(fd);
    ++g_depth;
    // Tells the destructor to lower the depth again, even where the file did not open.
    m_counted = true;
    if (name != nullptr) {
        m_name = name;
        WriteLine(">>>> " + m_name);
    }
}

Log::Log() : Log("ThrowException", true, false)
{
}

Log::~Log()
{
    // Asks m_counted and not g_trace: the switch may have changed since the scope began, and the
    // depth must still balance.
    if (!m_counted)
        return;
    std::lock_guard lock(g_mutex);
    if (m_elapsed || !m_name.empty()) {
        std::string elapsedText;
        if (m_elapsed) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, " (%lfsec)", seconds);
            elapsedText = buffer;
        }
        // Written before the depth drops, so it stands under its own ">>>>" line.
        WriteLine("<<<< " + m_name + elapsedText);
    }
    --g_depth;
}

void Log::Write(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

void Log::WriteV(const char* format, va_list args)
{
    // Tested before formatting to spare that work; WriteLine tests again, as the switch may go off
    // in between.
    if (!g_trace || !m_open)
        return;
    const std::string text = FormatStrV(format, args);
    std::lock_guard lock(g_mutex);
    WriteLine(text);
}

void Log::WriteString(const std::string& text)
{
    if (!g_trace || !m_open)
        return;
    std::lock_guard lock(g_mutex);
    WriteLine(text);
}

// Called with g_mutex held.
void Log::WriteLine(const std::string& text)
{
    if (!g_trace || !m_open)
        return;
    std::string line;
    std::tm now {};
    if (m_timeStamps && LocalNow(now)) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d%02d%02d: ", now.tm_hour, now.tm_min, now.tm_sec);
        line = stamp;
    } else {
        // As wide as a stamp such as "142305: ", so the texts stay in one column.
        line = "      : ";
    }
    // The test also keeps a depth of -1 from becoming a huge unsigned count. Depth 2 gives four
    // blanks.
    if (g_depth > 0)
        line.append(static_cast<std::size_t>(g_depth) * 2, ' ');
    line += text;
    line += '\n';
    const int fd = OpenTraceFile(m_path, false);
    if (fd < 0)
        return;
    WriteAll(fd, line);
    ::close(fd);
}

bool Log::StartTracing(const std::string& logFolder)
{
    {
        std::lock_guard lock(g_mutex);
        g_logFolder = logFolder;
        g_defaultPath = logFolder.empty() ? std::string() : logFolder + "/" + kTraceFileName;
    }
    // A folder that is not there leaves the switch as it was, so the answer is still true if
    // tracing was already on.
    if (IsFolder(logFolder))
        g_trace = true;
    return g_trace;
}

std::string Log::PerUserLogFolder()
{
    const std::string perUser = GetPerUserFolder();
    return perUser.empty() ? std::string() : perUser + "log";
}

std::string Log::GetLogFolder()
{
    std::lock_guard lock(g_mutex);
    return g_logFolder;
}

void Log::SetTrace(bool on)
{
    g_trace = on;
}

bool Log::IsTraceOn()
{
    return g_trace;
}

void Log::SetDefaultPath(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    g_defaultPath = path;
}

std::string Log::GetDefaultPath()
{
    std::lock_guard lock(g_mutex);
    return g_defaultPath;
}

int Log::GetDepth()
{
    std::lock_guard lock(g_mutex);
    return g_depth;
}

// Writes whether or not the switch is on. Nothing is put between the stamp and the text or after
// it, so the format has to bring its own separator and line break.
void TraceToFile(const std::string& path, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatStrV(format, args);
    va_end(args);

    std::tm now {};
    const bool haveTime = LocalNow(now);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", haveTime ? now.tm_hour : -1, haveTime ? now.tm_min : -1,
                  haveTime ? now.tm_sec : -1);

    std::lock_guard lock(g_mutex);
    const bool first = g_traceFilePaths.insert(path).second;
    const int fd = OpenTraceFile(path, first);
    if (fd < 0)
        return;
    WriteAll(fd, stamp + text);
    ::close(fd);
}
