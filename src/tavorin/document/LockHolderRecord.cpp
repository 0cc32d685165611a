#include "LockHolderRecord.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* kRecordMark = "tavorin-lock 1\n";

std::string FirstLineOf(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string ThisHost()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

// 0 when the process is not there or its start cannot be read.
unsigned long long ProcessStart(long long pid)
{
    const std::string line = FirstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    // The command's name, in brackets, may itself hold blanks and brackets: the fields count from the last.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The state is the third field, the start the twenty-second.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) {
            try {
                return std::stoull(field);
            } catch (...) {
                return 0;
            }
        }
    }
    return 0;
}

bool ProcessExists(long long pid)
{
    if (pid <= 0 || pid != static_cast<long long>(static_cast<pid_t>(pid)))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

LockHolderRecord LockHolderRecord::OfThisProcess()
{
    LockHolderRecord record;
    record.host = ThisHost();
    record.bootId = FirstLineOf("/proc/sys/kernel/random/boot_id");
    record.pid = ::getpid();
    record.start = ProcessStart(record.pid);
    return record;
}

std::string LockHolderRecord::Text() const
{
    return std::string(kRecordMark) + "host=" + host + "\nboot=" + bootId + "\npid=" + std::to_string(pid)
         + "\nstart=" + std::to_string(start) + "\n";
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
            } else if (key == "boot") {
                record.bootId = value;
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
    return host == ThisHost();
}

bool LockHolderRecord::HolderEnded() const
{
    if (!IsOfThisComputer())
        return false;
    const std::string boot = FirstLineOf("/proc/sys/kernel/random/boot_id");
    if (!bootId.empty() && !boot.empty() && bootId != boot)
        return true;
    if (!ProcessExists(pid))
        return true;
    // A start that cannot be read (another user's process hidden from us) proves nothing.
    const unsigned long long running = ProcessStart(pid);
    return start != 0 && running != 0 && running != start;
}
