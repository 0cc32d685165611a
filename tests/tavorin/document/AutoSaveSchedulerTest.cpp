#include "AutoSaveTestSupport.h"

#include "DocBackup.h"
#include "DocEdit.h"
#include "DocNewYear.h"
#include "TestUsers.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

} // namespace

TEST_F(AutoSaveTest, ADueCopyOfAModifiedDocumentIsWrittenAtTheNextIdlePassAndChangesNothingOfIt)
{
    ASSERT_TRUE(doc.DoSave(dir / "school.tavo"));
    doc.SetModifiedFlag(true);
    const std::vector<std::string> recentBefore = recent.GetEntries();
    const std::string copy = scheduler.CopyPath();
    EXPECT_EQ(copy, files.GetFolder() + "/school." + files.GetSessionId() + ".tavo");

    EXPECT_FALSE(scheduler.OnIdle()); // not due yet
    EXPECT_FALSE(Exists(copy));
    scheduler.OnTimer();
    ASSERT_TRUE(scheduler.OnIdle());
    EXPECT_FALSE(scheduler.IsDue());
    EXPECT_TRUE(ReadBytes(copy) == CurrentBytes()); // not printed: a document fills a screen
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir / "school.tavo");
    EXPECT_EQ(doc.GetTitle(), "school");
    EXPECT_EQ(io.GetLockedPath(), dir / "school.tavo");
    EXPECT_EQ(recent.GetEntries(), recentBefore);
    EXPECT_FALSE(scheduler.OnIdle()); // once per interval
    EXPECT_TRUE(shell.messages.empty());

    // The next interval replaces the copy and keeps the earlier one beside it, as a save does.
    scheduler.OnTimer();
    ASSERT_TRUE(scheduler.OnIdle());
    EXPECT_EQ(DocBackup::ListCopies(DocBackup::BackupFolderFor(copy), "school." + files.GetSessionId()).size(), 1u);
}

TEST_F(AutoSaveTest, AnUnmodifiedDocumentIsNotCopied)
{
    doc.SetModifiedFlag(false);
    scheduler.OnTimer();
    EXPECT_FALSE(scheduler.OnIdle());
    EXPECT_FALSE(scheduler.IsDue());
    EXPECT_FALSE(Exists(scheduler.CopyPath()));
    EXPECT_TRUE(notices.empty());
}

TEST_F(AutoSaveTest, ABlockedCopyStaysDueUntilNothingBlocksIt)
{
    struct Case {
        const char* name;
        // Blocks while the result lives.
        std::function<std::shared_ptr<void>(bool& modal, CTavorinDoc& doc)> block;
    };
    const Case cases[] = {
        {"modal window",
         [](bool& modal, CTavorinDoc&) {
             modal = true;
             return std::shared_ptr<void>(nullptr, [&modal](void*) { modal = false; });
         }},
        {"open edit transaction", [](bool&, CTavorinDoc& doc) { return std::make_shared<DocEdit>(doc); }},
        {"report job reading", [](bool&, CTavorinDoc& doc) { return std::make_shared<DocUseGuard>(doc); }},
        {"nested uses",
         [](bool&, CTavorinDoc& doc) {
             auto outer = std::make_shared<DocUseGuard>(doc);
             { DocUseGuard inner(doc); }
             return outer;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.DeleteOwnCopies();
        notices.clear();
        doc.SetModifiedFlag(true);
        scheduler.OnTimer();
        {
            const std::shared_ptr<void> blocker = c.block(modal, doc);
            EXPECT_TRUE(scheduler.IsBlocked());
            EXPECT_FALSE(scheduler.OnIdle());
            EXPECT_FALSE(scheduler.OnIdle());
            EXPECT_TRUE(scheduler.IsDue());
            EXPECT_FALSE(Exists(scheduler.CopyPath()));
            EXPECT_TRUE(notices.empty());
        }
        doc.SetModifiedFlag(true); // an empty edit's commit may have touched it
        EXPECT_FALSE(scheduler.IsBlocked());
        EXPECT_TRUE(scheduler.OnIdle());
        EXPECT_TRUE(Exists(scheduler.CopyPath()));
    }
}

TEST_F(AutoSaveTest, NoCopyIsWrittenWhileANewSchoolYearIsBeingBuilt)
{
    doc.SetModifiedFlag(true);
    scheduler.OnTimer();
    std::optional<bool> blockedInside;
    // Looked at from inside the flow's first dialog, which is then cancelled.
    shell.yesNoAnswers = {true};
    shell.onNewYear = [&](CTavorinDoc&) {
        blockedInside = scheduler.IsBlocked();
        scheduler.OnIdle();
    };
    DocNewYear(doc, &io).CreateNewYear();
    ASSERT_TRUE(blockedInside.has_value());
    EXPECT_TRUE(*blockedInside);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(scheduler.IsDue());
    EXPECT_TRUE(scheduler.OnIdle());
}

// A copy that cannot be written keeps the document modified and is tried again at the next interval, not
// at every idle pass. The user hears of it once, with the folder and why, however many intervals fail,
// and once more when a copy is written again; the run keeps its session and its copy's claim across, so a
// program started meanwhile never takes this live run's copy for a crash's. (Permissions do not bind root: that case runs as another
// user, in a child process that answers by its exit code and tells what went wrong on its error output.)
TEST_F(AutoSaveTest, ACopyThatCannotBeWrittenIsSaidOnceAndOnceMoreWhenItCanAgain)
{
    const std::string folder = std::filesystem::path(scheduler.CopyPath()).parent_path().string();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
        std::string reason;
        bool asAnotherUser;
    };
    const std::filesystem::perms readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
    const std::vector<Case> cases = {
        {"a folder at the copy's name", [&] { std::filesystem::create_directories(scheduler.CopyPath()); },
         [&] { std::filesystem::remove(scheduler.CopyPath()); },
         "自動保存のファイル[" + scheduler.CopyPath() + "]がフォルダで、通常のファイルではありません。", false},
        {"a file in the folder's place",
         [&] {
             std::filesystem::rename(folder, folder + ".kept");
             WriteBytes(folder, "x");
         },
         [&] {
             std::filesystem::remove(folder);
             std::filesystem::rename(folder + ".kept", folder);
         },
         "フォルダの場所に中身のあるファイルがあります。", false},
        {"no permission", [&] { std::filesystem::permissions(folder, readOnly); },
         [&] { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); }, "書き込む権限がありません。",
         true},
        {"no permission even to look in", [&] { std::filesystem::permissions(folder, std::filesystem::perms::none); },
         [&] { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); }, "書き込む権限がありません。",
         true},
    };
    // What went otherwise than it should, in words; empty when all went as it should.
    const auto run = [&](const Case& c) {
        std::string wrong;
        const auto expect = [&](bool holds, const char* what) {
            if (!holds)
                wrong += std::string(what) + "; ";
        };
        shell.messages.clear();
        notices.clear();
        const std::string copyBefore = scheduler.CopyPath();
        c.spoil();
        for (int interval = 0; interval < 3; ++interval) {
            scheduler.OnTimer();
            expect(!scheduler.OnIdle(), "a copy was written");
            expect(!scheduler.IsDue(), "the copy stayed due");
        }
        expect(notices == std::vector<bool>{true, false, true, false, true, false}, "notices");
        expect(doc.IsModified(), "the document became unmodified");
        const std::string unwritable = AutoSaveScheduler::UnwritableMessage(folder, c.reason);
        expect(shell.messages == std::vector<std::string>{unwritable}, "not said once, with why");
        c.mend();
        for (int interval = 0; interval < 2; ++interval) {
            scheduler.OnTimer();
            expect(scheduler.OnIdle(), "no copy was written once it could be");
        }
        expect(shell.messages == std::vector<std::string>{unwritable, AutoSaveScheduler::WritableAgainMessage(folder)},
               "not said once more when it could be written again");
        // The run keeps its session and its copy's claim across.
        expect(scheduler.CopyPath() == copyBefore, "the copy went to another session");
        AutoSaveFiles laterStart(folder);
        expect(laterStart.Start() && laterStart.FindLeftovers().empty(), "the live run's copy was offered");
        for (const std::string& message : shell.messages)
            wrong += wrong.empty() ? "" : "[" + message + "] ";
        return wrong;
    };
    doc.SetModifiedFlag(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.asAnotherUser || ::geteuid() != 0) {
            EXPECT_EQ(run(c), "");
            continue;
        }
        // The folder and the copies the cases before wrote in it are the other user's, as a user's own
        // autosave folder is: a copy of another owner is one the user may not replace.
        ::chmod(dir.Path().c_str(), 0755);
        ASSERT_EQ(::chown(folder.c_str(), kNobody.uid, kNobody.gid), 0);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody.uid, kNobody.gid), 0);
        const int code = RunInChild([&] {
            if (!BecomeUser(kNobody))
                return 3;
            const std::string wrong = run(c);
            std::fprintf(stderr, "%s\n", wrong.c_str());
            return wrong.empty() ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
    }
}

// The autosave folder removed while the program runs, or replaced by a new one (the user's, or that of a
// program starting meanwhile): the next copy makes the folder again where it is gone and takes this run's
// session lock again there first, without a word, so that a program starting later takes this live run's
// copy for no crash's.
TEST_F(AutoSaveTest, AFolderRemovedOrReplacedIsMadeAgainAndTheCopyInItIsNeverOfferedAsACrashs)
{
    const std::string folder = files.GetFolder();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"removed", [&] { std::filesystem::remove_all(folder); }},
        {"removed and made again",
         [&] {
             std::filesystem::remove_all(folder);
             std::filesystem::create_directory(folder);
         }},
        {"moved away and a new one made",
         [&] {
             std::filesystem::rename(folder, folder + ".old");
             std::filesystem::create_directory(folder);
         }},
    };
    doc.SetModifiedFlag(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.messages.clear();
        c.change();
        scheduler.OnTimer();
        EXPECT_TRUE(scheduler.OnIdle());
        EXPECT_TRUE(Exists(scheduler.CopyPath()));
        EXPECT_TRUE(shell.messages.empty());
        AutoSaveFiles laterStart(folder);
        ASSERT_TRUE(laterStart.Start());
        EXPECT_TRUE(laterStart.FindLeftovers().empty());
        std::filesystem::remove_all(folder + ".old");
    }
}

// A text the file cannot hold refuses the copy as it refuses a save, and the user hears of it once,
// not every ten minutes: again only once a copy was written in between.
TEST_F(AutoSaveTest, ACopyRefusedForATextIsShownOnce)
{
    const std::string refusal = std::string(AutoSaveScheduler::kRefusalIntro) +
                                "先生「𠮷田」の「𠮷」はファイルに保存できない文字です。";
    CellBase2& teacher = *doc.GetTeacherList()->GetCells()[0];
    teacher.SetName("𠮷田");
    doc.SetModifiedFlag(true);
    for (int interval = 0; interval < 3; ++interval) {
        scheduler.OnTimer();
        EXPECT_FALSE(scheduler.OnIdle());
    }
    EXPECT_EQ(shell.messages, std::vector<std::string>{refusal});
    EXPECT_FALSE(Exists(scheduler.CopyPath()));
    EXPECT_TRUE(doc.IsModified());

    teacher.SetName("吉田");
    scheduler.OnTimer();
    EXPECT_TRUE(scheduler.OnIdle());
    teacher.SetName("𠮷田");
    scheduler.OnTimer();
    EXPECT_FALSE(scheduler.OnIdle());
    EXPECT_EQ(shell.messages, (std::vector<std::string>{refusal, refusal}));
}

TEST_F(AutoSaveTest, CopiesOfTheDocumentGoWhenItBecomesAnotherOne)
{
    AutoSaveFiles otherRun(files.GetFolder());
    ASSERT_TRUE(otherRun.Start());
    WriteBytes(otherRun.CopyPathFor(dir / "school.tavo"), "another program's copy");

    ASSERT_TRUE(doc.DoSave(dir / "school.tavo"));
    doc.SetModifiedFlag(true);
    scheduler.OnTimer();
    ASSERT_TRUE(scheduler.OnIdle());
    const std::string firstCopy = scheduler.CopyPath();

    // Another file opened with the changes given up: the copy of the first one goes at the next idle
    // pass.
    std::string error;
    ASSERT_TRUE(io.WriteCopy(doc, dir / "other.tavo", error)) << error;
    shell.answers = {DocShell::Answer::No};
    ASSERT_TRUE(doc.OpenDocumentFile(dir / "other.tavo"));
    EXPECT_TRUE(Exists(firstCopy));
    EXPECT_FALSE(scheduler.OnIdle());
    EXPECT_FALSE(Exists(firstCopy));
    EXPECT_TRUE(Exists(otherRun.CopyPathFor(dir / "school.tavo")));

    // An unsaved document's copy is named after its title, and goes when the title changes.
    doc.ClearPathName();
    doc.SetTitle("令和8年度 無題");
    doc.SetModifiedFlag(true);
    scheduler.OnTimer();
    ASSERT_TRUE(scheduler.OnIdle());
    EXPECT_EQ(scheduler.CopyPath(), files.GetFolder() + "/令和8年度 無題." + files.GetSessionId() + ".tavo");
    const std::string titledCopy = scheduler.CopyPath();
    doc.SetTitle("令和9年度 無題");
    scheduler.OnIdle();
    EXPECT_FALSE(Exists(titledCopy));
}

// A copy written before a save holds less than the file: the save takes it away at once, so that a
// crash right after the save leaves nothing to offer. Only this run's copies go, and only when the
// save succeeded.
TEST_F(AutoSaveTest, ASaveThatLeavesTheDocumentUnmodifiedRemovesTheRunsCopy)
{
    AutoSaveFiles otherRun(files.GetFolder());
    ASSERT_TRUE(otherRun.Start());
    const std::string othersCopy = otherRun.CopyPathFor(dir / "school.tavo");
    WriteBytes(othersCopy, "another program's copy");

    struct Case {
        const char* name;
        std::function<bool(CTavorinDoc&)> save;
        bool copyStays;
    };
    const Case cases[] = {
        {"save", [](CTavorinDoc& d) { return d.DoFileSave(); }, false},
        {"save as another file", [this](CTavorinDoc& d) { return d.DoSave(dir / "other.tavo"); }, false},
        {"failed save", [this](CTavorinDoc& d) { return d.DoSave(dir / "missing/school.tavo"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(doc.DoSave(dir / "school.tavo"));
        shell.messages.clear();
        // Two intervals: the copy and the backup folder of its first version.
        for (int interval = 0; interval < 2; ++interval) {
            doc.SetModifiedFlag(true);
            scheduler.OnTimer();
            ASSERT_TRUE(scheduler.OnIdle());
        }
        const std::string copy = scheduler.CopyPath();
        ASSERT_TRUE(Exists(DocBackup::BackupFolderFor(copy)));

        EXPECT_EQ(c.save(doc), !c.copyStays);
        EXPECT_EQ(doc.IsModified(), c.copyStays);
        EXPECT_EQ(Exists(copy), c.copyStays);
        EXPECT_EQ(Exists(DocBackup::BackupFolderFor(copy)), c.copyStays);
        EXPECT_TRUE(Exists(othersCopy));
        // Nothing more is due: a copy comes again only with new changes.
        scheduler.OnTimer();
        EXPECT_EQ(scheduler.OnIdle(), c.copyStays);
        files.DeleteOwnCopies();
    }
}
