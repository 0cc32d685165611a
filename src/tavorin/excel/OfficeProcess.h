#pragma once

// Internal to this folder: it includes UNO headers.

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "OfficeProfile.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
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
// honours that like the launcher would. Offices reuse one profile per user (OfficeProfile).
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

    // Connects on a thread of its own unless an office runs or is being started; a Connect
    // meanwhile waits for that start.
    void StartInBackground();

    // Asks the office to terminate, then kills it if it is still there after a grace time.
    void Shutdown();
    // Signals only, no UNO call: for process exit, when the UNO runtime may be half torn down.
    void ShutdownAtExit();

    pid_t Pid();
    // The profile of the running office; empty when none runs.
    std::string ProfileFolder();
    bool UsesReusedProfile();
    // Whether folder is a profile an office of this user's program runs or ran on: the reused one
    // or a temporary one of ours.
    bool IsOwnProfile(const std::string& folder);
    // nullopt: "OfficeProfile" in the per-user folder; an empty text: always a temporary profile.
    void SetReusedProfileFolder(std::optional<std::string> folder);

    void SetCallTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds CallTimeout();

    // Watchdog registration of one call; see OfficeCall.
    // partOfStart: a call the start makes itself, bound while other calls wait for the start.
    std::uint64_t BeginCall(std::chrono::milliseconds timeout, bool partOfStart = false);
    bool EndCall(std::uint64_t id); // true when the call ran past its deadline
    bool IsCallExpired(std::uint64_t id);

private:
    OfficeProcess() = default;

    struct Call {
        std::chrono::milliseconds timeout;
        std::chrono::steady_clock::time_point deadline;
        bool expired = false;
        bool partOfStart = false;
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

    // The steps of a first start after which the exit handler that stops the office is given again.
    enum class ExitStage { Supervisor, FirstTry, Reached, Connected, WarmedUp };
    static constexpr int kExitStages = 5;
    static void StopAtExit(ExitStage stage);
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
    std::string ReusedProfileFolderLocked() const;
    Connection StartOffice();
    void WarmUpSpreadsheets(const Connection& office);
    void JoinWarmer();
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
    OfficeProfile m_profile;
    bool m_discardProfile = false; // the start on it failed
    bool m_lastStartReused = false;
    std::optional<std::string> m_reusedProfileFolder;
    std::string m_pipeName;
    unsigned m_starts = 0;

    std::thread m_warmer;
    bool m_warming = false;
    bool m_exiting = false;
    bool m_stoppedAtExit = false;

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
