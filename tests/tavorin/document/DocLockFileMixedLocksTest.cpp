#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "LockHolderRecord.h"
#include "NoLocksFolder.h"

#include <gtest/gtest.h>

#include <optional>

// On a network file system whether locks work belongs to each computer: one program may lock while the
// next, on the same file, cannot. Played here by one program that locks and one whose calls go through the
// tests' lock-less folder.

namespace {

// A holder that locks where locks work, or by presence where its folder takes none.
OtherProgram Holder(const std::string& doc, const std::string& folder, bool locks)
{
    return OtherProgram([&](const auto& park) {
        std::optional<NoLocksFolder> noLocks;
        if (!locks)
            noLocks.emplace(folder);
        DocLockFile lock;
        if (lock.Lock(doc) != DocLockFile::Result::Locked)
            park('F');
        park(lock.LocksByPresence() == !locks ? 'L' : 'P');
    });
}

} // namespace

// The lock file of a program that locks tells its holder to one that cannot lock, which is refused while the
// holder lives and takes the file over once it was killed; and the other way round.
TEST(DocLockFileMixedLocks, AProgramThatLocksAndOneThatCannotKeepEachOtherOut)
{
    for (const bool holderLocks : {true, false}) {
        SCOPED_TRACE(holderLocks ? "the holder locks" : "the holder cannot lock");
        TempFolder dir;
        const std::string doc = dir / "school.tavo";
        WriteBytes(doc, "the school");
        OtherProgram holder = Holder(doc, dir.Path(), holderLocks);
        ASSERT_EQ(holder.Answer(), 'L');
        LockHolderRecord record;
        ASSERT_TRUE(LockHolderRecord::Parse(ReadBytes(doc + ".lock"), record));
        EXPECT_EQ(record.pid, holder.Pid());
        EXPECT_EQ(record.byLock, holderLocks);

        std::optional<NoLocksFolder> noLocks;
        if (holderLocks)
            noLocks.emplace(dir.Path());
        DocLockFile mine;
        EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::HeldElsewhere);
        EXPECT_EQ(mine.RefusalMessage(DocLockFile::Result::HeldElsewhere, doc),
                  DocLockFile::HeldElsewhereMessage(doc));
        EXPECT_TRUE(Exists(doc + ".lock"));

        holder.Kill();
        ASSERT_EQ(mine.Lock(doc), DocLockFile::Result::Locked);
        EXPECT_EQ(mine.LocksByPresence(), holderLocks);
        ASSERT_TRUE(LockHolderRecord::Parse(ReadBytes(doc + ".lock"), record));
        EXPECT_EQ(record.pid, ::getpid());
        mine.Release();
        EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
    }
}
