#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "EndedHoldersRecord.h"
#include "NoLocksFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

// The names a lock uses beside the lock file: the breaker's file (".<lock>.break"), kept by one deleting a
// lock file nobody holds, the second lock file ("<lock>.2"), and the hidden files a maker names them from.

namespace {

struct Planted {
    const char* name;
    std::function<void(const std::string& path, const std::string& elsewhere)> plant;
};

const Planted kPlanted[] = {
    {"a pipe", [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0644); }},
    {"a folder", [](const std::string& path, const std::string&) { ::mkdir(path.c_str(), 0755); }},
    {"a link to a record", [](const std::string& path, const std::string& elsewhere) {
         WriteBytes(elsewhere, EndedHoldersRecord(false));
         ::symlink(elsewhere.c_str(), path.c_str());
     }},
    {"a file with other bytes", [](const std::string& path, const std::string&) { WriteBytes(path, "notes"); }},
};

// A folder with the document in it and what p plants at `name` there (a link's record lies in another
// folder), on a file system that takes no locks unless `locks`.
struct FolderWithPlanted {
    FolderWithPlanted(const Planted& p, const std::string& name, bool locks)
    {
        WriteBytes(doc, "the school");
        p.plant(dir / name, elsewhere / "record");
        if (!locks)
            noLocks.emplace(dir.Path());
    }

    TempFolder dir;
    TempFolder elsewhere;
    const std::string doc = dir / "school.tavo";
    std::optional<NoLocksFolder> noLocks;
};

} // namespace

// Whatever lies at the breaker's name refuses nothing where no lock file must be deleted or taken over;
// where one must, it is named as in the way, never taken for a holder, and left as it is.
TEST(DocLockFileNamesInTheWay, WhatLiesAtTheBreakersNameIsNamedOnlyWhereItIsInTheWay)
{
    for (const bool locks : {true, false}) {
        for (const Planted& p : kPlanted) {
            SCOPED_TRACE(std::string(p.name) + (locks ? ", locks" : ", no locks"));
            const FolderWithPlanted folder(p, ".school.tavo.lock.break", locks);
            const std::string& doc = folder.doc;
            const std::string lockPath = doc + ".lock";
            const std::string breaker = folder.dir / ".school.tavo.lock.break";

            DocLockFile lock;
            ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
            lock.Release();

            const std::string left = EndedHoldersRecord(locks);
            WriteBytes(lockPath, left);
            EXPECT_EQ(lock.Lock(doc), DocLockFile::Result::NotALockFile);
            EXPECT_EQ(lock.RefusalMessage(DocLockFile::Result::NotALockFile, doc),
                      DocLockFile::NotALockFileMessage(breaker));
            EXPECT_EQ(ReadBytes(lockPath), left);
            struct stat st = {};
            EXPECT_EQ(::lstat(breaker.c_str(), &st), 0);
        }
    }
}

// Whatever lies at the second lock file's name, which only a holder of a lock file stuck where it is takes,
// refuses nothing.
TEST(DocLockFileNamesInTheWay, WhatLiesAtTheSecondsNameRefusesNothing)
{
    for (const bool locks : {true, false}) {
        for (const Planted& p : kPlanted) {
            SCOPED_TRACE(std::string(p.name) + (locks ? ", locks" : ", no locks"));
            const FolderWithPlanted folder(p, "school.tavo.lock.2", locks);
            DocLockFile lock;
            EXPECT_EQ(lock.Lock(folder.doc), DocLockFile::Result::Locked);
        }
    }
}

// A maker killed between making a lock's file and naming it leaves a hidden file: the next take deletes
// those whose maker is known to have ended or that are far older than a making takes, and nothing else: not
// a fresh one a maker may still name, not a link of that name, nor what it leads to.
TEST(DocLockFileNamesInTheWay, HiddenFilesOfAKilledMakerGoWithTheNextTake)
{
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "locks" : "no locks");
        TempFolder dir;
        TempFolder elsewhere;
        const std::string doc = dir / "school.tavo";
        WriteBytes(doc, "the school");
        WriteBytes(dir / ".school.tavo.lock~a1B2c3", EndedHoldersRecord(locks));
        WriteBytes(dir / "..school.tavo.lock.break~d4E5f6", EndedHoldersRecord(false));
        WriteBytes(dir / ".school.tavo.lock.2~g7H8i9", "");
        const struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimes((dir / ".school.tavo.lock.2~g7H8i9").c_str(), old), 0);
        WriteBytes(dir / ".school.tavo.lock~fresh1", "");
        WriteBytes(elsewhere / "kept", "");
        ASSERT_EQ(::utimes((elsewhere / "kept").c_str(), old), 0);
        ASSERT_EQ(::symlink((elsewhere / "kept").c_str(), (dir / ".school.tavo.lock~link12").c_str()), 0);
        std::optional<NoLocksFolder> noLocks;
        if (!locks)
            noLocks.emplace(dir.Path());

        DocLockFile lock;
        ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
        lock.Release();
        EXPECT_EQ(EntryNames(dir.Path()),
                  (std::set<std::string>{"school.tavo", ".school.tavo.lock~fresh1", ".school.tavo.lock~link12"}));
        EXPECT_TRUE(Exists(elsewhere / "kept"));
    }
}
