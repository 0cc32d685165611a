#pragma once

#include "DocLockFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// A folder that stands, while the object lives, on a file system that takes no locks (an NFS mount without
// its lock service): the record-lock call of the document's locks answers ENOLCK for every file in it,
// as the system's own call does there, and goes to the system for every other file. Child processes
// forked meanwhile find the same.
class NoLocksFolder {
public:
    explicit NoLocksFolder(const std::string& folder)
    {
        char* real = ::realpath(folder.c_str(), nullptr);
        s_folder = std::string(real ? real : folder.c_str()) + "/";
        std::free(real);
        m_previous = DocLockFile::ReplaceRecordLockCall(&RecordLock);
    }
    ~NoLocksFolder()
    {
        DocLockFile::ReplaceRecordLockCall(m_previous);
        s_folder.clear();
    }
    NoLocksFolder(const NoLocksFolder&) = delete;
    NoLocksFolder& operator=(const NoLocksFolder&) = delete;

private:
    static int RecordLock(int fd, int command, struct flock* lock)
    {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[PATH_MAX];
        const ssize_t n = ::readlink(link, target, sizeof target);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)).compare(0, s_folder.size(), s_folder) == 0) {
            errno = ENOLCK;
            return -1;
        }
        return ::fcntl(fd, command, lock);
    }

    static inline std::string s_folder;
    DocLockFile::RecordLockCall m_previous = nullptr;
};
