#pragma once

#include "../../lib/utils/ScratchFolder.h"
#include "DocLockFile.h"
#include "TestUsers.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The document tests' name for the scratch folder.
using TempFolder = ScratchFolder;

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool Exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

inline std::string ReadBytes(const std::string& path)
{
    return ScratchFolder::Read(path);
}

inline std::set<std::string> EntryNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs body in a child process as a user without the test's rights (nobody, when the test runs as
// root, where permissions would not hold) and answers its exit code; 3 when the child could not
// become that user.
template <class Body>
int RunAsOtherUserInChild(Body body)
{
    return ::geteuid() == 0 ? RunAsUser(kNobody, body) : RunInChild(body);
}

// Another program for a test that needs one alive beside it: a child process runs body(park), where
// park(answer) reports one character to the test and waits there, with everything body holds still
// alive, until the test kills it. Answer() is 0 when the child could not start or never parked.
class OtherProgram {
public:
    template <class Body>
    explicit OtherProgram(Body body)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const auto park = [out = ready[1]](char answer) {
                (void)!::write(out, &answer, 1);
                for (;;)
                    ::pause();
            };
            try {
                body(park);
            } catch (...) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        if (m_pid > 0 && ::read(ready[0], &m_answer, 1) != 1)
            m_answer = 0;
        ::close(ready[0]);
    }
    ~OtherProgram() { Kill(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    char Answer() const { return m_answer; }
    pid_t Pid() const { return m_pid; }
    // Kills the child as a crash would, and reaps it.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    char m_answer = 0;
};

// Another program that takes the lock of the document and holds it until it is killed: its answer is 'L'
// when it took the lock, 'F' when it could not.
inline OtherProgram AnotherLockHolder(const std::string& doc)
{
    return OtherProgram([&doc](const auto& park) {
        DocLockFile lock;
        park(lock.Lock(doc) == DocLockFile::Result::Locked ? 'L' : 'F');
    });
}

// The installation settings file as shipped in the source tree.
inline std::string ShippedSettingPath()
{
    // From the data folder's define, not __FILE__: a compiler cache may make source paths relative.
    return (std::filesystem::path(TAVORIN_TEST_DATA_DIR) / "../../resources/Setting/TavorinSetting.ini")
        .lexically_normal()
        .string();
}

// Points XDG_CONFIG_HOME at a folder of the test's for the object's lifetime, so that the per-user
// settings a read, a save or a new year writes go there; puts back what was set before.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(const ScratchFolder& folder)
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", (folder / "").c_str(), 1);
    }
    ~ScopedConfigHome()
    {
        if (m_had)
            ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::string m_old;
    bool m_had = false;
};
