#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "FileKinds.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(DocLockFile, SecondHolderIsRefusedAndLeavesTheFirstLockAlone)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    DocLockFile first;
    ASSERT_EQ(first.Lock(doc), DocLockFile::Result::Locked);
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(first.GetLockPath(), doc + ".lock");

    DocLockFile second;
    EXPECT_EQ(second.Lock(doc), DocLockFile::Result::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    // The refused party deleted nothing: the file is there and still locked.
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);

    EXPECT_TRUE(first.Release());
    EXPECT_FALSE(Exists(doc + ".lock"));
    EXPECT_FALSE(first.Release());
    EXPECT_EQ(second.Lock(doc), DocLockFile::Result::Locked);
}

// However a path leads to the file (a symbolic link from another folder, a link to that link, a hard
// link), its holders meet one lock, whoever came first; the refused one leaves nothing behind.
TEST(DocLockFile, EveryPathThatLeadsToTheSameFileMeetsOneLock)
{
    struct Case {
        const char* name;
        bool symbolic;
        void (*link)(const std::string& file, const std::string& other);
    };
    const Case cases[] = {
        {"symbolic link", true, [](const std::string& file, const std::string& other) {
             ASSERT_EQ(::symlink(file.c_str(), other.c_str()), 0);
         }},
        {"link to a link", true, [](const std::string& file, const std::string& other) {
             ASSERT_EQ(::symlink(file.c_str(), (other + ".via").c_str()), 0);
             ASSERT_EQ(::symlink((other + ".via").c_str(), other.c_str()), 0);
         }},
        {"hard link", false, [](const std::string& file, const std::string& other) {
             ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        for (const bool fileFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fileFirst ? ", file first" : ", link first"));
            TempFolder dir;
            ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
            ASSERT_EQ(::mkdir((dir / "desktop").c_str(), 0755), 0);
            const std::string file = dir / "shared/school.tavo";
            const std::string other = dir / "desktop/year.tavo";
            WriteBytes(file, "the school");
            c.link(file, other);
            const std::string& a = fileFirst ? file : other;
            const std::string& b = fileFirst ? other : file;
            const auto shared = EntryNames(dir / "shared");
            const auto desktop = EntryNames(dir / "desktop");

            DocLockFile first;
            ASSERT_EQ(first.Lock(a), DocLockFile::Result::Locked);
            DocLockFile second;
            EXPECT_EQ(second.Lock(b), DocLockFile::Result::HeldElsewhere);
            EXPECT_FALSE(second.IsHeld());
            EXPECT_EQ(DocLockFile().Lock(a), DocLockFile::Result::HeldElsewhere);
            // The one lock file beside the file itself stands only while its holder came through a link.
            EXPECT_EQ(Exists(b + ".lock"), !fileFirst && c.symbolic);

            first.Release();
            EXPECT_EQ(second.Lock(b), DocLockFile::Result::Locked);
            EXPECT_EQ(DocLockFile().Lock(a), DocLockFile::Result::HeldElsewhere);
            second.Release();
            EXPECT_EQ(EntryNames(dir / "shared"), shared);
            EXPECT_EQ(EntryNames(dir / "desktop"), desktop);
            EXPECT_EQ(ReadBytes(file), "the school");
        }
    }
}

TEST(DocLockFile, LeftoverLockFileOfAnEndedProgramIsTakenOver)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc + ".lock", "");
    DocLockFile lock;
    EXPECT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
    lock.Release();
    EXPECT_FALSE(Exists(doc + ".lock"));
}

TEST(DocLockFile, LockDiesWithAKilledProcess)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    OtherProgram other([&](const auto& park) {
        DocLockFile lock;
        park(lock.Lock(doc) == DocLockFile::Result::Locked ? 'L' : 'F');
    });
    ASSERT_EQ(other.Answer(), 'L');

    DocLockFile mine;
    EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::HeldElsewhere);
    EXPECT_TRUE(Exists(doc + ".lock"));

    other.Kill();
    // The killed program left its lock file behind, but no longer its lock.
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::Locked);
}

TEST(DocLockFile, RelockingTheHeldDocumentKeepsTheLock)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    DocLockFile lock;
    ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
    // Same file under another spelling of its path.
    EXPECT_EQ(lock.Lock(dir / "./school.tavo"), DocLockFile::Result::Locked);
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
}

TEST(DocLockFile, RefusedNewLockKeepsTheOldOne)
{
    TempFolder dir;
    const std::string a = dir / "a.tavo";
    const std::string b = dir / "b.tavo";
    DocLockFile other;
    ASSERT_EQ(other.Lock(b), DocLockFile::Result::Locked);

    DocLockFile lock;
    ASSERT_EQ(lock.Lock(a), DocLockFile::Result::Locked);
    EXPECT_EQ(lock.Lock(b), DocLockFile::Result::HeldElsewhere);
    EXPECT_EQ(lock.GetDocPath(), a);
    EXPECT_EQ(DocLockFile().Lock(a), DocLockFile::Result::HeldElsewhere);

    other.Release();
    EXPECT_EQ(lock.Lock(b), DocLockFile::Result::Locked);
    EXPECT_EQ(lock.GetDocPath(), b);
    // Taking the new lock gave up the old one, file and all.
    EXPECT_FALSE(Exists(a + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(a), DocLockFile::Result::Locked);
}

TEST(DocLockFile, ReleaseLeavesAReplacementFileOfAnotherHolderAlone)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    DocLockFile lock;
    ASSERT_EQ(lock.Lock(doc), DocLockFile::Result::Locked);
    // Someone removed our lock file and another holder made a new one.
    ::unlink((doc + ".lock").c_str());
    DocLockFile other;
    ASSERT_EQ(other.Lock(doc), DocLockFile::Result::Locked);
    lock.Release();
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
}

// The system reads a path up to its first NUL: "school.tavo\0" + ".lock" would name the document itself,
// and the lock's release would delete it.
TEST(DocLockFile, APathThatANulCutsShortIsNeverLockedAndTheDocumentStays)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc, "the school");
    for (const std::string& path : {doc + std::string(1, '\0'), doc + std::string(1, '\0') + "x", std::string()}) {
        DocLockFile lock;
        EXPECT_EQ(lock.Lock(path), DocLockFile::Result::CannotCreate);
        EXPECT_FALSE(lock.IsHeld());
        lock.Release();
        EXPECT_EQ(ReadBytes(doc), "the school");
    }
}

// Only an empty regular file is a lock file: whatever else lies under the lock's name is refused as no
// lock file, without waiting on it or opening it, and left as it is.
TEST(DocLockFile, WhatIsNoLockFileUnderItsNameIsNeitherLockedNorDeleted)
{
    struct Case {
        const char* name;
        void (*plant)(const std::string& doc, const std::string& lockPath);
    };
    const Case cases[] = {
        {"the document linked there", [](const std::string& doc, const std::string& lockPath) {
             ASSERT_EQ(::link(doc.c_str(), lockPath.c_str()), 0);
         }},
        {"a file with content", [](const std::string&, const std::string& lockPath) { WriteBytes(lockPath, "x"); }},
        {"a pipe", [](const std::string&, const std::string& lockPath) {
             ASSERT_EQ(::mkfifo(lockPath.c_str(), 0600), 0);
         }},
        {"a socket", [](const std::string&, const std::string& lockPath) {
             ASSERT_TRUE(file_kinds::MakeSocket(lockPath));
         }},
        {"a folder", [](const std::string&, const std::string& lockPath) {
             ASSERT_EQ(::mkdir(lockPath.c_str(), 0700), 0);
         }},
        {"a link to an empty file", [](const std::string& doc, const std::string& lockPath) {
             WriteBytes(doc + ".empty", "");
             ASSERT_EQ(::symlink((doc + ".empty").c_str(), lockPath.c_str()), 0);
         }},
        {"a link to nothing", [](const std::string& doc, const std::string& lockPath) {
             ASSERT_EQ(::symlink((doc + ".gone").c_str(), lockPath.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string doc = dir / "school.tavo";
        WriteBytes(doc, "the school");
        c.plant(doc, DocLockFile::LockPathFor(doc));
        const mode_t kind = file_kinds::KindOf(DocLockFile::LockPathFor(doc));
        DocLockFile lock;
        EXPECT_EQ(lock.Lock(doc), DocLockFile::Result::NotALockFile);
        lock.Release();
        EXPECT_EQ(file_kinds::KindOf(DocLockFile::LockPathFor(doc)), kind);
        EXPECT_FALSE(Exists(doc + ".gone"));
        EXPECT_EQ(ReadBytes(doc), "the school");
    }
}

TEST(DocLockFile, MissingFolderCannotBeLocked)
{
    TempFolder dir;
    DocLockFile lock;
    EXPECT_EQ(lock.Lock(dir / "no-such-folder/school.tavo"), DocLockFile::Result::CannotCreate);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(DocLockFile, Messages)
{
    EXPECT_EQ(DocLockFile::HeldElsewhereMessage("/data/学校.tavo"), "[/data/学校.tavo]ファイルは既に開かれています。");
    EXPECT_EQ(DocLockFile::CannotCreateMessage("/data/学校.tavo.lock", 0), "ロックファイル[/data/学校.tavo.lock]が削除できません。");
    TempFolder dir;
    const std::string doc = dir / "学校.tavo";
    ASSERT_EQ(::mkfifo((doc + ".lock").c_str(), 0600), 0);
    EXPECT_EQ(DocLockFile::NotALockFileMessage(doc + ".lock"), "ロックファイルの場所[" + doc + ".lock]に、ロックファイルではない"
                                                     "名前付きパイプがあります。\n"
                                                     "これを移動するか削除してから、もう一度やり直してください。");
}

// A pipe is looked at, never opened: at the lock's place (refused as no lock file) and at the document's
// place, itself or through a link (no file to lock as itself; the lock files stand).
TEST(DocLockFile, APipeAtTheLocksOrTheDocumentsPlaceIsNeverOpened)
{
    struct Case {
        const char* name;
        const char* pipe;   // made in the folder
        const char* link;   // a link to the pipe, or nullptr
        const char* locked; // the document locked, in the folder
        DocLockFile::Result result;
    };
    const Case cases[] = {
        {"at the lock's place", "school.tavo.lock", nullptr, "school.tavo", DocLockFile::Result::NotALockFile},
        {"as the document", "school.tavo", nullptr, "school.tavo", DocLockFile::Result::Locked},
        {"as where the document's link leads", "pipe", "school.tavo", "school.tavo", DocLockFile::Result::Locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string pipe = dir / c.pipe;
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        if (c.link) {
            ASSERT_EQ(::symlink(pipe.c_str(), (dir / c.link).c_str()), 0);
        }
        file_kinds::PipeReaderWatch watch(pipe);
        DocLockFile lock;
        EXPECT_EQ(lock.Lock(dir / c.locked), c.result);
        lock.Release();
        EXPECT_FALSE(watch.ReaderCame());
        EXPECT_EQ(file_kinds::KindOf(pipe), static_cast<mode_t>(S_IFIFO));
    }
}
