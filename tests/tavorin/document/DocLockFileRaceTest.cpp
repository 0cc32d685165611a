#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "EndedHoldersRecord.h"
#include "NoLocksFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

namespace {

// Counted by every racer, in memory the processes share.
struct RaceCounts {
    std::atomic<int> holders;
    std::atomic<int> doubleHolders;
    std::atomic<int> locked;
    std::atomic<int> ready;
};

constexpr int kRacers = 6;
constexpr int kRoundsEach = 3000;
// Every so many rounds a holder is as good as killed: its lock file stays behind, for the others to
// take over, all at once.
constexpr int kRoundsToACrash = 7;

// What a holder killed after it took the name leaves there, put there only where nothing stands: an empty
// file on a file system that locks files, the record of an ended process on one that takes none.
void LeaveAsAKilledHolder(const std::string& lockPath, const std::string& bytes)
{
    std::string made = lockPath + ".left~XXXXXX";
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    (void)!::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    (void)!::link(made.c_str(), lockPath.c_str());
    ::unlink(made.c_str());
}

// Processes lock and release one path over and over, on a path with no document (so that only the lock
// files keep them apart), now and then leaving the lock file as a killed holder would; answers how often
// two held it at once, and how often anyone held it at all.
RaceCounts* Race(const std::string& doc, const std::string& leftBytes)
{
    void* shared = ::mmap(nullptr, sizeof(RaceCounts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return nullptr;
    auto* counts = new (shared) RaceCounts{};
    std::vector<pid_t> racers;
    for (int racer = 0; racer < kRacers; ++racer) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // All start at once, so that they race from the first round.
            counts->ready.fetch_add(1);
            while (counts->ready.load() < kRacers)
                sched_yield();
            for (int round = 0; round < kRoundsEach; ++round) {
                DocLockFile lock;
                if (lock.Lock(doc) != DocLockFile::Result::Locked)
                    continue;
                counts->locked.fetch_add(1);
                if (counts->holders.fetch_add(1) != 0)
                    counts->doubleHolders.fetch_add(1);
                sched_yield();
                counts->holders.fetch_sub(1);
                lock.Release();
                if (round % kRoundsToACrash == racer)
                    LeaveAsAKilledHolder(DocLockFile::LockPathFor(doc), leftBytes);
            }
            ::_exit(0);
        }
        racers.push_back(pid);
    }
    for (const pid_t pid : racers)
        ::waitpid(pid, nullptr, 0);
    return counts;
}

} // namespace

// A lock file the previous holder deletes between another's open and lock is locked by nobody else's sight:
// the lock is held only when the file locked is still the one under the name; a killed holder's lock file
// is taken over by one of those who find it. Racers never hold it two at once, whether the file system
// locks files or the lock files' presence is the lock.
TEST(DocLockFileRace, RacingProgramsNeverHoldOneDocumentTwice)
{
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "a file system that locks files" : "a file system that takes no locks");
        TempFolder dir;
        std::optional<NoLocksFolder> noLocks;
        if (!locks)
            noLocks.emplace(dir.Path());
        const std::string doc = dir / "school.tavo";
        RaceCounts* counts = Race(doc, locks ? std::string() : EndedHoldersRecord(false));
        ASSERT_NE(counts, nullptr);
        EXPECT_EQ(counts->doubleHolders.load(), 0);
        // The race was run, not refused throughout.
        EXPECT_GE(counts->locked.load(), kRacers);
        ::munmap(counts, sizeof(RaceCounts));
        // Nothing but a killed holder's lock file stays, which the next holder takes over.
        DocLockFile next;
        EXPECT_EQ(next.Lock(doc), DocLockFile::Result::Locked);
        next.Release();
        EXPECT_TRUE(EntryNames(dir.Path()).empty());
    }
}
