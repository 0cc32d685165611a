#include "OfficeProcess.h"

#include "Log.h"
#include "OfficeSession.h"
#include "OfficeUrl.h"
#include "PathUtils.h"
#include "ThrowException.h"
#include "UnoText.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/digest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace css = com::sun::star;
using namespace std::chrono_literals;

namespace {

constexpr const char* kOfficeBinary = TAVORIN_OFFICE_PROGRAM_DIR "/soffice.bin";
constexpr const char* kFundamentalRc = "vnd.sun.star.pathname:" TAVORIN_OFFICE_PROGRAM_DIR "/fundamentalrc";

// The generic failure code that the program exception shows for office failures.
constexpr unsigned kOfficeFailure = 0x80004005u;

constexpr auto kStartBound = 60s;
constexpr auto kTerminateBound = 10s;
constexpr auto kExitGrace = 5s;
constexpr auto kExitGraceAtExit = 3s;

// soffice.bin asks its launcher for a restart with these exit codes (after creating a profile).
constexpr int kRestartCodes[] = {79, 81};

[[noreturn]] void RaiseStartFailure(int line, const std::string& text)
{
    ThrowInternalError(ThrowException(__FILE__, line), kOfficeFailure, text);
}

// Bootstrapped once per process and never released: the runtime it loads outlives every office.
css::uno::Reference<css::uno::XComponentContext> LocalContext()
{
    static css::uno::Reference<css::uno::XComponentContext>* context = nullptr;
    if (context == nullptr) {
        // A write to the connection of an office that was killed must fail the call, not end
        // the program.
        signal(SIGPIPE, SIG_IGN);
        // The local UNO runtime must read the same type and service registries as the office.
        setenv("URE_BOOTSTRAP", kFundamentalRc, 1);
        try {
            context = new css::uno::Reference<css::uno::XComponentContext>(
                cppu::defaultBootstrap_InitialComponentContext());
        } catch (const cppu::BootstrapException& e) {
            RaiseStartFailure(__LINE__, "UNO bootstrap: " + ToUtf8(e.getMessage()));
        } catch (const css::uno::Exception&) {
            RaiseStartFailure(__LINE__, "UNO bootstrap: " + DescribeCaughtUnoException());
        }
    }
    return *context;
}

// The office's own single-instance pipe is named after a digest of its profile URL, written the
// way the office writes it (bytes in hex without leading zeros). A killed office leaves its socket.
std::string SingleInstancePipeName(const std::string& profileUrl)
{
    const rtl::OUString url = ToOUString(profileUrl);
    rtlDigest digest = rtl_digest_create(rtl_Digest_AlgorithmMD5);
    if (digest == nullptr)
        return std::string();
    const auto* data = reinterpret_cast<const sal_uInt8*>(url.getStr());
    const sal_uInt32 size = static_cast<sal_uInt32>(url.getLength()) * sizeof(sal_Unicode);
    const sal_uInt32 length = rtl_digest_queryLength(digest);
    std::vector<sal_uInt8> key(length);
    rtl_digest_init(digest, data, size);
    rtl_digest_update(digest, data, size);
    rtl_digest_get(digest, key.data(), length);
    rtl_digest_destroy(digest);
    std::string name = "SingleOfficeIPC_";
    char hex[4];
    for (const sal_uInt8 byte : key) {
        std::snprintf(hex, sizeof hex, "%x", byte);
        name += hex;
    }
    return name;
}

std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// Profile folders are named after the process that made them.
constexpr const char* kProfilePrefix = "tavorin-office-";

// A program killed outright cannot remove its office's profile; the next start does, once the
// process that made it is gone.
void RemoveStaleProfiles()
{
    std::error_code ec;
    const std::string prefix = kProfilePrefix;
    for (const auto& entry : std::filesystem::directory_iterator(TempFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const long owner = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        struct stat info;
        if (owner <= 0 || lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != getuid())
            continue;
        if (kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

void RemovePipeSockets(const std::vector<std::string>& pipes)
{
    std::error_code ec;
    for (const std::string& pipe : pipes) {
        const std::string socket = "OSL_PIPE_" + std::to_string(getuid()) + "_" + pipe;
        std::filesystem::remove("/tmp/" + socket, ec);
        std::filesystem::remove("/var/tmp/" + socket, ec);
    }
}

// Whether the process has ended although it cannot be reaped yet: a killed process's main
// thread is a zombie while the kernel still tears down its other threads, and its connection
// is already gone.
bool HasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The name in parentheses may hold blanks and parentheses itself; the state follows it.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size())
        return false;
    const char state = line[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

} // namespace

OfficeProcess& OfficeProcess::Instance()
{
    // Never destroyed: process exit stops the office through ShutdownAtExit, and a destructor
    // running after that would meet a UNO runtime that is being torn down.
    static OfficeProcess* instance = new OfficeProcess;
    return *instance;
}

void OfficeProcess::StopAtExit(ExitStage stage)
{
    // Process exit runs the handlers and the destructors of static objects in the reverse order of
    // their making, and the UNO runtime makes some of its own only as a first start reaches it: the
    // first try to reach the office, the first answer, the connection set up, the first document. The
    // handler is given again after each of those steps, which puts it after the objects the step made:
    // at exit it stops the office, and waits for a start in the background to give up, before any of
    // them goes (a start's call would meet a runtime being torn down). It does its work once.
    static std::once_flag given[kExitStages];
    std::call_once(given[static_cast<int>(stage)],
                   [] { std::atexit([] { OfficeProcess::Instance().ShutdownAtExit(); }); });
}

void OfficeProcess::EnsureSupervisorLocked(std::unique_lock<std::mutex>&)
{
    if (m_supervisorRunning)
        return;
    StopAtExit(ExitStage::Supervisor);
    m_stopSupervisor = false;
    m_supervisor = std::thread([this] { SupervisorLoop(); });
    m_supervisorRunning = true;
}

void OfficeProcess::SupervisorLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopSupervisor) {
        if (m_spawnTask) {
            auto task = std::move(m_spawnTask);
            m_spawnTask = nullptr;
            task();
            m_wake.notify_all();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        auto next = std::chrono::steady_clock::time_point::max();
        for (auto& [id, call] : m_calls) {
            // The calls waiting for a start get their time once it is over.
            if (call.expired || (m_starting && !call.partOfStart))
                continue;
            if (call.deadline <= now) {
                call.expired = true;
                // Killing the office is the only way to get a hanging remote call back.
                KillChildLocked(SIGKILL);
            } else if (call.deadline < next) {
                next = call.deadline;
            }
        }
        if (next == std::chrono::steady_clock::time_point::max())
            m_wake.wait(lock);
        else
            m_wake.wait_until(lock, next);
    }
}

pid_t OfficeProcess::SpawnOnSupervisor(const std::string& profileUrl, const std::string& pipeName)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    EnsureSupervisorLocked(lock);
    pid_t pid = -1;
    bool done = false;
    // The child's parent-death signal follows the thread that forks it, so only the supervisor,
    // which lives as long as the process, may fork the office.
    m_spawnTask = [&] {
        pid = SpawnChild(profileUrl, pipeName);
        done = true;
    };
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return done; });
    if (pid > 0) {
        m_pid = pid;
        m_exited = false;
        m_exitStatus = 0;
    }
    return pid;
}

pid_t OfficeProcess::SpawnChild(const std::string& profileUrl, const std::string& pipeName)
{
    std::vector<std::string> args = {kOfficeBinary,
                                     "--headless",
                                     "--invisible",
                                     "--norestore",
                                     "--nolockcheck",
                                     "--nodefault",
                                     "-env:UserInstallation=" + profileUrl,
                                     "--accept=pipe,name=" + pipeName + ";urp;"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Child: only async-signal-safe calls until exec.
    setpgid(0, 0);
    signal(SIGPIPE, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
    }
    close_range(3, ~0u, 0);
    execv(argv[0], argv.data());
    _exit(127);
}

bool OfficeProcess::ChildAliveLocked()
{
    if (m_pid <= 0 || m_exited)
        return false;
    int status = 0;
    pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == 0) {
        if (!HasEnded(m_pid))
            return true;
        // Only the teardown is left, and waiting for it keeps the id from being reused unseen.
        r = waitpid(m_pid, &status, 0);
    }
    m_exited = true;
    if (r == m_pid)
        m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

void OfficeProcess::KillChildLocked(int signal)
{
    // Never after reaping: the id could belong to another process by then.
    if (m_pid <= 0 || m_exited)
        return;
    kill(-m_pid, signal);
    kill(m_pid, signal);
}

void OfficeProcess::RemoveLeftoversLocked()
{
    // The office's pipe sockets stay behind when the office is killed.
    std::vector<std::string> pipes;
    if (!m_pipeName.empty())
        pipes.push_back(m_pipeName);
    if (!m_profile.IsEmpty())
        pipes.push_back(SingleInstancePipeName(FileUrlFromPath(m_profile.Folder())));
    RemovePipeSockets(pipes);
    if (m_discardProfile)
        m_profile.Discard();
    m_discardProfile = false;
    m_profile.Release();
    m_pipeName.clear();
    m_pid = 0;
    m_exited = false;
}

std::string OfficeProcess::ReusedProfileFolderLocked() const
{
    if (m_reusedProfileFolder)
        return *m_reusedProfileFolder;
    const std::string perUser = GetPerUserFolder();
    return perUser.empty() ? std::string() : perUser + "OfficeProfile";
}

void OfficeProcess::StopChild(std::chrono::milliseconds grace, bool terminateFirst)
{
    Connection old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = m_connection;
        m_connection = Connection();
        if (!ChildAliveLocked()) {
            RemoveLeftoversLocked();
            return;
        }
    }
    if (terminateFirst && old.desktop.is()) {
        const auto id = BeginCall(kTerminateBound);
        try {
            old.desktop->terminate();
        } catch (const css::uno::Exception&) {
            // The office often goes before it can answer.
        }
        EndCall(id);
    } else if (grace.count() > 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        KillChildLocked(SIGTERM);
    }
    old = Connection();

    std::unique_lock<std::mutex> lock(m_mutex);
    EndChildLocked(lock, grace);
}

void OfficeProcess::EndChildLocked(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds grace)
{
    const auto until = std::chrono::steady_clock::now() + grace;
    while (ChildAliveLocked() && std::chrono::steady_clock::now() < until) {
        lock.unlock();
        std::this_thread::sleep_for(50ms);
        lock.lock();
    }
    if (ChildAliveLocked()) {
        KillChildLocked(SIGKILL);
        int status = 0;
        if (waitpid(m_pid, &status, 0) == m_pid)
            m_exited = true;
    }
    RemoveLeftoversLocked();
}

OfficeProcess::Connection OfficeProcess::Connect()
{
    std::lock_guard<std::mutex> start(m_startMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_connection.desktop.is() && ChildAliveLocked())
            return m_connection;
    }
    // A dead or half-started office: clear what is left of it before a new start.
    StopChild(0ms, false);
    Connection connection;
    try {
        connection = StartOffice();
    } catch (const ThrowException&) {
        // A reused profile an office was killed on may be broken; the failed start removed it, so
        // one more start builds it afresh.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_lastStartReused || m_exiting)
            throw;
    }
    if (!connection.desktop.is())
        connection = StartOffice();
    return connection;
}

OfficeProcess::StartingScope::StartingScope(OfficeProcess& office) : m_office(office)
{
    std::lock_guard<std::mutex> lock(m_office.m_mutex);
    m_office.m_starting = true;
}

OfficeProcess::StartingScope::~StartingScope()
{
    std::lock_guard<std::mutex> lock(m_office.m_mutex);
    m_office.m_starting = false;
    const auto now = std::chrono::steady_clock::now();
    for (auto& [id, call] : m_office.m_calls) {
        if (!call.expired && !call.partOfStart)
            call.deadline = now + call.timeout;
    }
    m_office.m_wake.notify_all();
}

OfficeProcess::Connection OfficeProcess::StartOffice()
{
    Log log("OfficeProcess::StartOffice", false, true);
    const StartingScope starting(*this);
    const css::uno::Reference<css::uno::XComponentContext> local = LocalContext();

    RemoveStaleProfiles();
    std::string profileUrl;
    const std::string pipeName = "tavorin_" + std::to_string(getpid()) + "_" + std::to_string(++m_starts);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_profile = OfficeProfile::Acquire(ReusedProfileFolderLocked(), TempFolder(), kProfilePrefix);
        m_lastStartReused = m_profile.IsReused();
        if (m_profile.IsEmpty())
            RaiseStartFailure(__LINE__, "cannot create the office profile folder in " + TempFolder());
        profileUrl = FileUrlFromPath(m_profile.Folder());
        m_pipeName = pipeName;
        // No office of ours runs on this profile now; one killed with its program left its socket.
        RemovePipeSockets({pipeName, SingleInstancePipeName(profileUrl)});
    }

    if (SpawnOnSupervisor(profileUrl, pipeName) <= 0)
        FailStart(__LINE__, std::string("cannot start ") + kOfficeBinary);

    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    css::uno::Reference<css::uno::XInterface> remote;
    try {
        const auto resolver = css::bridge::UnoUrlResolver::create(local);
        const rtl::OUString url = ToOUString("uno:pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext");
        int restarts = 0;
        for (;;) {
            try {
                remote = resolver->resolve(url);
            } catch (const css::uno::Exception&) {
                // Not listening yet.
            }
            StopAtExit(remote.is() ? ExitStage::Reached : ExitStage::FirstTry);
            if (remote.is())
                break;
            int status = 0;
            bool alive = true;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                alive = ChildAliveLocked();
                status = m_exitStatus;
            }
            if (!alive) {
                const bool restart = std::find(std::begin(kRestartCodes), std::end(kRestartCodes), status) !=
                                     std::end(kRestartCodes);
                if (!restart || ++restarts > 3)
                    FailStart(__LINE__, "the office ended during its start (exit status " + std::to_string(status) + ")");
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_pid = 0;
                    m_exited = false;
                }
                if (SpawnOnSupervisor(profileUrl, pipeName) <= 0)
                    FailStart(__LINE__, std::string("cannot start ") + kOfficeBinary);
                continue;
            }
            bool exiting = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                exiting = m_exiting;
            }
            if (exiting)
                FailStart(__LINE__, "the program is ending");
            if (std::chrono::steady_clock::now() >= deadline)
                FailStart(__LINE__, "the office did not answer within " + std::to_string(kStartBound.count()) + " s");
            std::this_thread::sleep_for(100ms);
        }
        Connection connection;
        connection.context.set(remote, css::uno::UNO_QUERY_THROW);
        connection.desktop = css::frame::Desktop::create(connection.context);
        OfficeProfile::ApplySettings(connection.context);
        StopAtExit(ExitStage::Connected);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            connection.generation = ++m_generation;
            m_connection = connection;
            log.Write("office started, pid %d, %s profile", static_cast<int>(m_pid),
                      m_profile.IsReused() ? "reused" : "temporary");
        }
        WarmUpSpreadsheets(connection);
        StopAtExit(ExitStage::WarmedUp);
        return connection;
    } catch (const css::uno::Exception&) {
        FailStart(__LINE__, "connecting to the office: " + DescribeCaughtUnoException());
    }
}

void OfficeProcess::FailStart(int line, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_discardProfile = true;
    }
    StopChild(0ms, false);
    RaiseStartFailure(line, text);
}

bool OfficeProcess::IsRunning(unsigned generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connection.desktop.is() && m_connection.generation == generation && ChildAliveLocked();
}

void OfficeProcess::StartInBackground()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_warming || m_exiting || (m_connection.desktop.is() && ChildAliveLocked()))
        return;
    if (m_warmer.joinable())
        m_warmer.join(); // it has finished: m_warming is clear
    m_warming = true;
    m_warmer = std::thread([this] {
        try {
            Connect();
        } catch (...) {
            // Traced by the start; the first workbook operation tries again.
        }
        std::lock_guard<std::mutex> done(m_mutex);
        m_warming = false;
        m_wake.notify_all();
    });
}

void OfficeProcess::WarmUpSpreadsheets(const Connection& office)
{
    // The first workbook an office loads brings in its spreadsheet module, a second or so more:
    // that belongs to the start, not to the bound of the first workbook operation.
    const std::uint64_t call = BeginCall(kStartBound, true);
    try {
        const css::uno::Reference<css::frame::XComponentLoader> loader(office.desktop, css::uno::UNO_QUERY_THROW);
        css::uno::Sequence<css::beans::PropertyValue> args(1);
        args.getArray()[0].Name = "Hidden";
        args.getArray()[0].Value <<= true;
        const css::uno::Reference<css::util::XCloseable> empty(
            loader->loadComponentFromURL("private:factory/scalc", "_blank", 0, args), css::uno::UNO_QUERY);
        if (empty.is())
            empty->close(true);
    } catch (const css::uno::Exception&) {
        // Only time is lost: the first workbook loads the module then.
    }
    EndCall(call);
}

void OfficeProcess::JoinWarmer()
{
    std::thread warmer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        warmer = std::move(m_warmer);
    }
    if (warmer.joinable())
        warmer.join();
}

void OfficeProcess::Shutdown()
{
    // A start in the background would otherwise bring an office back after this.
    JoinWarmer();
    std::lock_guard<std::mutex> start(m_startMutex);
    StopChild(kExitGrace, true);
}

void OfficeProcess::ShutdownAtExit()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stoppedAtExit)
            return;
        m_stoppedAtExit = true;
        m_exiting = true;
        KillChildLocked(SIGTERM);
        // A start in the background gives up at its next look; one that does not in time is left.
        m_wake.wait_for(lock, kExitGraceAtExit, [this] { return !m_warming; });
        if (m_warmer.joinable()) {
            if (m_warming)
                m_warmer.detach();
            else {
                lock.unlock();
                m_warmer.join();
            }
        }
    }
    // Another thread may still be inside a start; do not wait for it at exit.
    std::unique_lock<std::mutex> start(m_startMutex, std::try_to_lock);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Dropping the references would call into the UNO runtime during its teardown.
        auto* kept = new Connection(std::move(m_connection));
        (void)kept;
        m_connection = Connection();
        KillChildLocked(SIGTERM);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    EndChildLocked(lock, kExitGraceAtExit);
    if (m_supervisorRunning) {
        m_stopSupervisor = true;
        m_wake.notify_all();
        lock.unlock();
        m_supervisor.join();
        lock.lock();
        m_supervisorRunning = false;
    }
}

pid_t OfficeProcess::Pid()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ChildAliveLocked() ? m_pid : 0;
}

std::string OfficeProcess::ProfileFolder()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ChildAliveLocked() ? m_profile.Folder() : std::string();
}

bool OfficeProcess::UsesReusedProfile()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return ChildAliveLocked() && m_profile.IsReused();
}

bool OfficeProcess::IsOwnProfile(const std::string& folder)
{
    if (folder.empty())
        return false;
    const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    std::string reused;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        reused = ReusedProfileFolderLocked();
    }
    if (!reused.empty() && path == std::filesystem::path(reused + "/").lexically_normal().parent_path())
        return true;
    const std::string name = path.filename().string();
    if (path.parent_path() != std::filesystem::path(TempFolder() + "/").lexically_normal().parent_path() ||
        name.compare(0, std::char_traits<char>::length(kProfilePrefix), kProfilePrefix) != 0)
        return false;
    // Another user's program makes its temporary profiles in the same place.
    struct stat info;
    return lstat(path.c_str(), &info) != 0 || info.st_uid == getuid();
}

void OfficeProcess::SetReusedProfileFolder(std::optional<std::string> folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reusedProfileFolder = std::move(folder);
}

void OfficeProcess::SetCallTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callTimeout = timeout;
}

std::chrono::milliseconds OfficeProcess::CallTimeout()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callTimeout;
}

std::uint64_t OfficeProcess::BeginCall(std::chrono::milliseconds timeout, bool partOfStart)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    EnsureSupervisorLocked(lock);
    const std::uint64_t id = m_nextCallId++;
    m_calls[id] = Call{timeout, std::chrono::steady_clock::now() + timeout, false, partOfStart};
    m_wake.notify_all();
    return id;
}

bool OfficeProcess::EndCall(std::uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_calls.find(id);
    if (it == m_calls.end())
        return false;
    const bool expired = it->second.expired;
    m_calls.erase(it);
    return expired;
}

bool OfficeProcess::IsCallExpired(std::uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_calls.find(id);
    return it != m_calls.end() && it->second.expired;
}

OfficeCall::OfficeCall()
    : m_id(OfficeProcess::Instance().BeginCall(OfficeProcess::Instance().CallTimeout()))
{
}

OfficeCall::~OfficeCall()
{
    OfficeProcess::Instance().EndCall(m_id);
}

bool OfficeCall::TimedOut()
{
    return OfficeProcess::Instance().IsCallExpired(m_id);
}

void ShutdownOffice()
{
    OfficeProcess::Instance().Shutdown();
}

int OfficeProcessId()
{
    return static_cast<int>(OfficeProcess::Instance().Pid());
}

void SetOfficeCallTimeout(std::chrono::milliseconds timeout)
{
    OfficeProcess::Instance().SetCallTimeout(timeout);
}

std::chrono::milliseconds GetOfficeCallTimeout()
{
    return OfficeProcess::Instance().CallTimeout();
}

void StartOfficeInBackground()
{
    OfficeProcess::Instance().StartInBackground();
}

void SetOfficeProfileFolder(const std::string& folder)
{
    OfficeProcess::Instance().SetReusedProfileFolder(folder);
}

std::string OfficeProfileFolder()
{
    return OfficeProcess::Instance().ProfileFolder();
}

bool OfficeUsesReusedProfile()
{
    return OfficeProcess::Instance().UsesReusedProfile();
}
