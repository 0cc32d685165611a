#pragma once

#include <chrono>
#include <cstdarg>
#include <string>

// A named stretch of work in the trace file. Constructing one writes ">>>> name",
// destroying it "<<<< name" (with the seconds it was open when asked); lines
// written in between are indented by the number of open scopes. With tracing
// off every operation does nothing. The trace state is process-wide and shared
// with the export worker thread, so one mutex guards the writer and the depth.
//
// The trace file is opened and closed around each line, so it is complete after
// every line even if the process dies; it is never opened through a symlink.
class Log {
public:
    Log(const char* name, bool timeStamps, bool elapsed);
    // The scope ThrowError uses: "ThrowException", time stamps, no elapsed time.
    Log();
    virtual ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    // The text as it is: a "%" in it stays a "%".
    void WriteString(const std::string& text);

    // Start-up: the trace goes to "<logFolder>/TavorinKunlog.txt" and is switched
    // on for the run exactly when logFolder is an existing folder.
    static bool StartTracing(const std::string& logFolder);
    // "<per-user folder>/log", the folder whose presence switches tracing on; the
    // per-user folder is "$XDG_CONFIG_HOME/ミルテラソフト/Tavorin" (~/.config when
    // unset). Empty when no home folder is known.
    static std::string PerUserLogFolder();
    // The folder given to StartTracing; other trace files (TraceToFile) go there.
    static std::string GetLogFolder();

    static void SetTrace(bool on);
    static bool IsTraceOn();
    static void SetDefaultPath(const std::string& path);
    static std::string GetDefaultPath();
    static int GetDepth();

private:
    void WriteLine(const std::string& text);

    bool m_open = false;
    bool m_timeStamps = false;
    bool m_elapsed = false;
    bool m_counted = false; // the scope raised the depth, so it lowers it
    std::string m_path;
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
};

// Appends the local time "hh:mm:ss" and the formatted text to the file at path;
// the first call for a path in a run starts the file afresh. Independent of the
// trace switch. The caller ends the format with "\n".
void TraceToFile(const std::string& path, const char* format, ...) __attribute__((format(printf, 2, 3)));
