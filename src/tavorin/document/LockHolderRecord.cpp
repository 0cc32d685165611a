#include "LockHolderRecord.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* kRecordMark = "tavorin-lock 1\n";
// The system's id of the computer's start, new at every start.
constexpr const char* kBootIdPath = "/proc/sys/kernel/random/boot_id";
// The computer's lasting id, made at its installation (the second where the first is not kept).
constexpr const char* kMachineIdPaths[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};

std::string FirstLineOf(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string ThisMachineId()
{
    for (const char* path : kMachineIdPaths) {
        if (std::string id = FirstLineOf(path); !id.empty())
            return id;
    }
    return std::string();
}

// The "btime" line of the system's statistics.
unsigned long long ThisBootTime()
{
    std::ifstream in("/proc/stat");
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, 6, "btime ") == 0) {
            try {
                return std::stoull(line.substr(6));
            } catch (...) {
                return 0;
            }
        }
    }
    return 0;
}

std::string ThisHost()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

// A process's state and start, from its stat line; false when the process is not there or its line
// cannot be read (state then 0, start 0).
bool ReadProcessStat(long long pid, char& state, unsigned long long& start)
{
    state = 0;
    start = 0;
    const std::string line = FirstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    // The command's name, in brackets, may itself hold blanks and brackets: the fields count from the last.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The state is the third field, the start the twenty-second.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 3) {
            state = field.front();
        } else if (index == 22) {
            try {
                start = std::stoull(field);
                return true;
            } catch (...) {
                return false;
            }
        }
    }
    return false;
}

// 0 when the process is not there or its start cannot be read.
unsigned long long ProcessStart(long long pid)
{
    char state = 0;
    unsigned long long start = 0;
    ReadProcessStat(pid, state, start);
    return start;
}

bool ProcessExists(long long pid)
{
    if (pid <= 0 || pid != static_cast<long long>(static_cast<pid_t>(pid)))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

LockHolderRecord LockHolderRecord::OfThisProcess(bool byLock)
{
    LockHolderRecord record;
    record.host = ThisHost();
    record.machineId = ThisMachineId();
    record.bootId = FirstLineOf(kBootIdPath);
    record.booted = ThisBootTime();
    record.byLock = byLock;
    record.pid = ::getpid();
    record.start = ProcessStart(record.pid);
    return record;
}

std::string LockHolderRecord::Text() const
{
    return std::string(kRecordMark) + "host=" + host + "\nmachine=" + machineId + "\nboot=" + bootId
         + "\nbooted=" + std::to_string(booted) + "\npid=" + std::to_string(pid) + "\nstart=" + std::to_string(start)
         + "\nheld=" + (byLock ? "lock" : "presence") + "\n";
}

bool LockHolderRecord::Parse(const std::string& text, LockHolderRecord& record)
{
    const std::string mark(kRecordMark);
    if (text.size() > kMaxBytes || text.compare(0, mark.size(), mark) != 0)
        return false;
    record = LockHolderRecord();
    std::istringstream lines(text.substr(mark.size()));
    bool hasPid = false;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "host") {
                record.host = value;
            } else if (key == "machine") {
                record.machineId = value;
            } else if (key == "boot") {
                record.bootId = value;
            } else if (key == "booted") {
                record.booted = std::stoull(value);
            } else if (key == "held") {
                record.byLock = value == "lock";
            } else if (key == "pid") {
                record.pid = std::stoll(value);
                hasPid = true;
            } else if (key == "start") {
                record.start = std::stoull(value);
            }
        } catch (...) {
            return false;
        }
    }
    return hasPid && !record.host.empty();
}

bool LockHolderRecord::IsOfThisComputer() const
{
    // A start's id is drawn at random: the same one is this very start of this computer.
    const std::string boot = FirstLineOf(kBootIdPath);
    if (!bootId.empty() && bootId == boot)
        return true;
    // An earlier start: the same name and lasting id, and a start before this one's. A record without the
    // lasting id (an older program's) or of a start after this one's is another computer's.
    const unsigned long long now = ThisBootTime();
    return !machineId.empty() && machineId == ThisMachineId() && host == ThisHost() && !bootId.empty()
        && !boot.empty() && booted != 0 && now != 0 && booted < now;
}

bool LockHolderRecord::HolderEnded() const
{
    if (!IsOfThisComputer())
        return false;
    const std::string boot = FirstLineOf(kBootIdPath);
    if (bootId != boot)
        return true;
    if (!ProcessExists(pid))
        return true;
    // A start that cannot be read (another user's process hidden from us) proves nothing. A process that
    // has ended but is not yet reaped by its parent (a zombie) holds no file any more.
    char state = 0;
    unsigned long long running = 0;
    ReadProcessStat(pid, state, running);
    return state == 'Z' || state == 'X' || (start != 0 && running != 0 && running != start);
}
