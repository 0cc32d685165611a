#pragma once

#include <cstddef>
#include <string>

// Who holds a lock file on a file system that takes no locks, where the lock file's presence alone is
// the lock: written into the lock file as it is made, so that the lock a program left when it ended
// without removing it (a crash, a kill, a power cut) is told from a live one. Whether a holder ended can
// be known only on its own computer: the computer started again since, or no process of its number
// runs, or the one that does started at another time (the number went to another process).
struct LockHolderRecord {
    std::string host;
    std::string bootId;          // the system's id of the computer's start; empty where it gives none
    long long pid = 0;
    unsigned long long start = 0; // the process's start, in the system's ticks since the computer started

    // A record is a few short lines, far below this; a file any larger is no lock file.
    static constexpr std::size_t kMaxBytes = 512;

    static LockHolderRecord OfThisProcess();
    std::string Text() const;
    // A lock file's bytes as a record; false for any other bytes.
    static bool Parse(const std::string& text, LockHolderRecord& record);

    bool IsOfThisComputer() const;
    // Known to have ended: only a holder on this computer can be.
    bool HolderEnded() const;
};
