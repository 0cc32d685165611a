#pragma once

// Files that are no regular files, made in a test's own folder and never taken from the machine's
// devices: a write that goes wrong then replaces nothing but the test's own pipe or socket.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace file_kinds {

inline bool MakePipe(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// A socket's file, which nobody listens on once it is made: as foreign to a writer as a device.
inline bool MakeSocket(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}

// A file of the size given whose bytes take no room on the disk (they read as zeros).
inline bool MakeSparseFile(const std::string& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool made = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return made;
}

// The kind of the entry itself, links not followed: S_IFIFO, S_IFSOCK, S_IFLNK, S_IFREG...; 0 for none.
inline mode_t KindOf(const std::string& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// While it lives, notices whoever opens the pipe, to read it or to write it: the system reports every
// completed open of it, however brief, so an open that was not to happen is seen every time. A thread of
// this process that waits in an open for the other end is let go, by the watch opening that end, rather
// than hanging the test; the watch opens the pipe only then, after the open it reports has begun.
class PipeReaderWatch {
public:
    explicit PipeReaderWatch(std::string pipe)
        : m_pipe(std::move(pipe)), m_notify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_watch = m_notify < 0 ? -1 : ::inotify_add_watch(m_notify, m_pipe.c_str(), IN_OPEN);
        m_thread = std::thread([this] { Release(); });
    }
    ~PipeReaderWatch()
    {
        m_stop = true;
        m_thread.join();
        if (m_notify >= 0)
            ::close(m_notify);
    }
    PipeReaderWatch(const PipeReaderWatch&) = delete;
    PipeReaderWatch& operator=(const PipeReaderWatch&) = delete;

    // Also true when the pipe could not be watched: nothing is then proven.
    bool ReaderCame()
    {
        if (m_watch < 0)
            return true;
        alignas(inotify_event) char buffer[4096];
        while (::read(m_notify, buffer, sizeof buffer) > 0)
            m_opened = true; // the only event watched for
        return m_opened;
    }

private:
    // A thread of this process waits for the other end of a pipe.
    static bool SomeoneWaits()
    {
        std::error_code error;
        for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
             it.increment(error)) {
            std::ifstream wchan(it->path() / "wchan");
            std::string where;
            if (std::getline(wchan, where) && where == "wait_for_partner")
                return true;
        }
        return false;
    }

    void Release()
    {
        int heldReadEnd = -1;
        while (!m_stop) {
            if (SomeoneWaits()) {
                // For writing this succeeds only while a reader is there; a writer waits for a reader,
                // which is then kept open, so that its writes go somewhere.
                const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                else if (heldReadEnd < 0)
                    heldReadEnd = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            }
            if (heldReadEnd >= 0) {
                char sink[4096];
                while (::read(heldReadEnd, sink, sizeof sink) > 0) {
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (heldReadEnd >= 0)
            ::close(heldReadEnd);
    }

    std::string m_pipe;
    int m_notify;
    int m_watch = -1;
    bool m_opened = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace file_kinds
