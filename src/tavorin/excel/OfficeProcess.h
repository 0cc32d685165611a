#pragma once

// Internal to this folder: it includes UNO headers.

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// The headless office process of this program and the connection to it.
//
// soffice.bin is started directly (not through the launcher script, whose splash process would
// stand between us and the office) on a supervisor thread that lives until process exit: the
// child asks for SIGKILL when that thread goes, so an office never outlives a crashed or killed
// program. The same thread is the watchdog of the calls in flight (OfficeCall): a call past its
// deadline kills the office, which makes the pending UNO call fail instead of hanging.
//
// A fresh profile makes soffice.bin exit with a restart request after creating it; the start
// honours that like the launcher would.
class OfficeProcess {
public:
    static OfficeProcess& Instance();

    struct Connection {
        com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context;
        com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop;
        unsigned generation = 0; // tells documents of an earlier office from those of this one
    };

    // The running office, started when none runs or the last one died. Raises ThrowException
    // (type 17) when the office cannot be started or reached within the start bound.
    Connection Connect();

    // Whether the office of that generation still runs.
    bool IsRunning(unsigned generation);

    // Asks the office to terminate, then kills it if it is still there after a grace time.
    void Shutdown();
    // Signals only, no UNO call: for process exit, when the UNO runtime may be half torn down.
    void ShutdownAtExit();

    pid_t Pid();

    void SetCallTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds CallTimeout();

    // Watchdog registration of one call; see OfficeCall.
    std::uint64_t BeginCall(std::chrono::milliseconds timeout);
    bool EndCall(std::uint64_t id); // true when the call ran past its deadline
    bool IsCallExpired(std::uint64_t id);

private:
    OfficeProcess() = default;

    struct Call {
        std::chrono::milliseconds timeout;
        std::chrono::steady_clock::time_point deadline;
        bool expired = false;
    };

    // A start has a bound of its own and does not count against the calls waiting for it.
    class StartingScope {
    public:
        explicit StartingScope(OfficeProcess& office);
        ~StartingScope();
        StartingScope(const StartingScope&) = delete;
        StartingScope& operator=(const StartingScope&) = delete;

    private:
        OfficeProcess& m_office;
    };

    void EnsureSupervisorLocked(std::unique_lock<std::mutex>& lock);
    void SupervisorLoop();
    pid_t SpawnOnSupervisor(const std::string& profileUrl, const std::string& pipeName);
    pid_t SpawnChild(const std::string& profileUrl, const std::string& pipeName);
    bool ChildAliveLocked();
    void KillChildLocked(int signal);
    void StopChild(std::chrono::milliseconds grace, bool terminateFirst);
    // Gives the child up to grace to exit, kills and reaps it if it has not, then removes what it left.
    void EndChildLocked(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds grace);
    void RemoveLeftoversLocked();
    Connection StartOffice();
    [[noreturn]] void FailStart(int line, const std::string& text);

    std::mutex m_startMutex; // one start at a time; held across the whole start
    std::mutex m_mutex;      // everything below
    std::condition_variable m_wake;

    std::thread m_supervisor;
    bool m_supervisorRunning = false;
    bool m_stopSupervisor = false;
    bool m_starting = false;
    std::function<void()> m_spawnTask;

    pid_t m_pid = 0;
    int m_exitStatus = 0;
    bool m_exited = false;
    unsigned m_generation = 0;
    Connection m_connection;
    std::string m_profileDir;
    std::string m_pipeName;

    std::map<std::uint64_t, Call> m_calls;
    std::uint64_t m_nextCallId = 1;
    std::chrono::milliseconds m_callTimeout{std::chrono::seconds(120)};
};

// One workbook operation under the watchdog: constructed before its first UNO call, destroyed
// after its last. TimedOut() tells, after a failure, whether the watchdog ended the office.
class OfficeCall {
public:
    OfficeCall();
    ~OfficeCall();
    OfficeCall(const OfficeCall&) = delete;
    OfficeCall& operator=(const OfficeCall&) = delete;

    bool TimedOut();

private:
    std::uint64_t m_id;
};
