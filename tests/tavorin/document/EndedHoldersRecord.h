#pragma once

#include "LockHolderRecord.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The record of a process that has ended, one that took its lock file by a lock (byLock) or by the file
// alone.
inline std::string EndedHoldersRecord(bool byLock)
{
    LockHolderRecord record = LockHolderRecord::OfThisProcess(byLock);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    record.pid = pid;
    return record.Text();
}
