#pragma once

#include <cstddef>
#include <string>

// Who holds a lock file, written into every lock file as it is made: where the file system takes no locks
// the lock file's presence alone is the lock, and a program there can tell a live holder from one that
// ended without removing its lock (a crash, a kill, a power cut) only by this record. Computers made from
// one image, or left at a default name, share host names: the machine's own id and the id of its start
// tell them apart. Whether a holder ended can be known only on its own computer: the computer started
// again since, or no process of its number runs, or the one that does started at another time (the number
// went to another process).
struct LockHolderRecord {
    std::string host;
    std::string machineId;        // the system's lasting id of the computer; empty in older records
    std::string bootId;           // the system's id of the computer's start; empty where it gives none
    unsigned long long booted = 0; // when the computer started, in seconds since 1970; 0 when unknown
    long long pid = 0;
    unsigned long long start = 0; // the process's start, in the system's ticks since the computer started
    // Whether the holder holds the file's record lock too, so that a free record lock proves it ended;
    // a holder by presence alone (older records say nothing) is judged by the record.
    bool byLock = false;

    // A record is a few short lines, far below this; a file any larger is no lock file.
    static constexpr std::size_t kMaxBytes = 512;

    static LockHolderRecord OfThisProcess(bool byLock);
    std::string Text() const;
    // A lock file's bytes as a record; false for any other bytes.
    static bool Parse(const std::string& text, LockHolderRecord& record);

    // Certainly this computer: this very start of it, or an earlier start of it.
    bool IsOfThisComputer() const;
    // Known to have ended (gone, ended but not yet reaped, its number another process's, the computer
    // started again): only a holder on this computer can be.
    bool HolderEnded() const;
};
