#include "DocFileIO.h"

#include "AutoSaveFiles.h"
#include "AutoSaveOrigin.h"
#include "DocBackup.h"
#include "DocFileFixture.h"
#include "DocFileIOTestFixture.h"
#include "DocFileTags.h"
#include "DocFileTestSupport.h"
#include "DocTestSupport.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "FileKinds.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <memory>
#include <sys/stat.h>

using namespace docfile;

namespace {

// Whether some holder (this object, another one, another program) has the file's lock.
bool LockedByAnyone(const std::string& docPath)
{
    DocLockFile probe;
    if (probe.Lock(docPath) == DocLockFile::Result::HeldElsewhere)
        return true;
    probe.Release();
    return false;
}

// Another program that opens the file and stays; its answer is 'O' when the open succeeded.
std::unique_ptr<OtherProgram> OtherProgramOpening(const std::string& path)
{
    return std::make_unique<OtherProgram>([&path](const auto& park) {
        DocFileIO childIo;
        CTavorinDoc childDoc;
        childDoc.SetFileIO(&childIo);
        park(childDoc.OpenDocumentFile(path) ? 'O' : 'F');
    });
}

std::string Bytes2Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class DocFileIOTest : public DocFileIOFixture {
protected:
    // A document file at path holding the built school, written by another holder that is gone again.
    void WriteSchoolFile(const std::string& path)
    {
        DocFileIO other;
        ASSERT_TRUE(other.Write(doc, path));
        other.ReleaseLock();
    }
};

TEST_F(DocFileIOTest, SaveThenOpenRoundTripsThroughTheDocumentUnderItsLock)
{
    const std::string path = dir / "school.tavo";
    const Bytes expected = SaveDocument(doc);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_EQ(ReadBytes(path), Bytes2Text(expected));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(io.GetLockedPath(), path);
    EXPECT_TRUE(LockedByAnyone(path));
    // The first save of a new file has nothing to back up.
    EXPECT_FALSE(Exists(DocBackup::BackupFolderFor(path)));

    io.ReleaseLock();
    EXPECT_FALSE(Exists(path + ".lock"));
    DocFileIO io2;
    CTavorinDoc doc2;
    doc2.SetFileIO(&io2);
    ASSERT_TRUE(doc2.OpenDocumentFile(path));
    EXPECT_FALSE(doc2.IsModified());
    EXPECT_EQ(doc2.GetPathName(), path);
    const std::string file = ReadBytes(path);
    CTavorinDoc direct;
    LoadDocument(direct, Bytes(file.begin(), file.end()));
    EXPECT_EQ(Bytes2Text(SaveDocument(doc2)), Bytes2Text(SaveDocument(direct)));
    EXPECT_EQ(io2.GetLockedPath(), path);
    EXPECT_TRUE(shell.messages.empty());

    // Opening the open file again reads it again and never lets go of its lock.
    ASSERT_TRUE(doc2.OpenDocumentFile(dir / "./school.tavo"));
    EXPECT_EQ(io2.GetLockedPath(), path);
    EXPECT_TRUE(LockedByAnyone(path));
    EXPECT_TRUE(shell.messages.empty());
    doc2.SetFileIO(nullptr);
    SetActiveDoc(&doc);
}

TEST_F(DocFileIOTest, SaveAgainBacksUpTheOldFileUnlessTheSettingsSwitchBackupsOff)
{
    struct Case {
        const char* name;
        int maxFiles;
        int maxDays;
        bool copy;
    };
    for (const Case& c : {Case{"defaults", 20, 120, true}, Case{"both off", -1, -1, false}}) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        const std::string path = here / "school.tavo";
        IniFile settings;
        settings.SetInt("BackupSetting", "MaxBackupFileNum", c.maxFiles);
        settings.SetInt("BackupSetting", "MaxBackupDays", c.maxDays);
        shell.SetSettingFiles(nullptr, &settings);
        DocFileIO withSettings;
        ASSERT_TRUE(withSettings.Write(doc, path));
        const std::string first = ReadBytes(path);
        ASSERT_TRUE(withSettings.Write(doc, path));
        shell.SetSettingFiles(nullptr, nullptr);
        const std::string folder = DocBackup::BackupFolderFor(path);
        EXPECT_EQ(Exists(folder), c.copy);
        if (c.copy) {
            const auto copies = DocBackup::ListCopies(folder, "school");
            ASSERT_FALSE(copies.empty());
            EXPECT_EQ(ReadBytes(folder + "/" + copies.back()), first);
        }
    }
}

// The first program opens the file and stays; the second is refused until the first is killed.
TEST_F(DocFileIOTest, AFileAnotherProgramHasOpenIsRefusedUntilThatProgramDies)
{
    const std::string path = dir / "school.tavo";
    const std::string mine = dir / "mine.tavo";
    WriteSchoolFile(path);
    WriteSchoolFile(mine);
    ASSERT_TRUE(doc.OpenDocumentFile(mine));

    const auto other = OtherProgramOpening(path);
    ASSERT_EQ(other->Answer(), 'O');

    const int teachers = doc.GetMasterCount(CellKind::Teacher);
    ASSERT_GT(teachers, 0);
    EXPECT_FALSE(doc.OpenDocumentFile(path));
    EXPECT_EQ(shell.messages, std::vector<std::string>{DocLockFile::HeldElsewhereMessage(path)});
    EXPECT_EQ(shell.messages.front(), "[" + path + "]ファイルは既に開かれています。");
    // The refusal came before anything changed: the open document keeps its contents and path.
    EXPECT_EQ(doc.GetMasterCount(CellKind::Teacher), teachers);
    EXPECT_EQ(doc.GetPathName(), mine);
    // The refused open took nothing from the other program and kept the lock of the file open here.
    EXPECT_TRUE(Exists(path + ".lock"));
    EXPECT_EQ(io.GetLockedPath(), mine);
    EXPECT_TRUE(LockedByAnyone(mine));

    other->Kill();
    shell.messages.clear();
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(io.GetLockedPath(), path);
    // The old file's lock went only once the new one had been read.
    EXPECT_FALSE(Exists(mine + ".lock"));
    EXPECT_FALSE(LockedByAnyone(mine));
}

// A year file on a shared folder, opened here; a second program reaches it through a link on its
// desktop. It is refused by the file's path as it was given, and stays refused after this program has
// saved (a new file under the name): also through a hard link made to the saved file.
TEST_F(DocFileIOTest, ASecondProgramComingThroughALinkIsRefusedAlsoAfterASave)
{
    ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "desktop").c_str(), 0755), 0);
    const std::string path = dir / "shared/school.tavo";
    const std::string link = dir / "desktop/school.tavo";
    const std::string hard = dir / "desktop/copy.tavo";
    WriteSchoolFile(path);
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(doc.OpenDocumentFile(path));

    const auto refusedThrough = [&](const std::string& other) {
        DocFileIO otherIo;
        CTavorinDoc otherDoc;
        otherDoc.SetFileIO(&otherIo);
        shell.messages.clear();
        const bool opened = otherDoc.OpenDocumentFile(other);
        otherDoc.SetFileIO(nullptr);
        SetActiveDoc(&doc);
        return !opened && shell.messages == std::vector<std::string>{"[" + other + "]ファイルは既に開かれています。"};
    };
    EXPECT_TRUE(refusedThrough(link));

    doc.GetYearSchedule()->SetHourNum(7);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(refusedThrough(link));
    ASSERT_EQ(::link(path.c_str(), hard.c_str()), 0);
    EXPECT_TRUE(refusedThrough(hard));
    EXPECT_EQ(io.GetLockedPath(), path);

    io.ReleaseLock();
    EXPECT_FALSE(refusedThrough(link));
    EXPECT_EQ(EntryNames(dir / "desktop"), (std::set<std::string>{"school.tavo", "copy.tavo"}));
}

// A file in a folder the user may not write to: no lock can be made there, and the refusal says why.
// Root writes through mode bits, so the open runs in a child that has become "nobody".
TEST_F(DocFileIOTest, ALockThatCannotBeMadeSaysWhy)
{
    const std::string folder = dir / "ro";
    const std::string path = folder + "/school.tavo";
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    WriteSchoolFile(path);
    ::chmod(path.c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    const int code = RunAsOtherUserInChild([&] {
        shell.messages.clear();
        if (doc.OpenDocumentFile(path))
            return 10;
        const std::string expected = "ロックファイル[" + path + ".lock]が削除できません。\n書き込む権限がありません。";
        return shell.messages == std::vector<std::string>{expected} ? 0 : 11;
    });
    ::chmod(folder.c_str(), 0755);
    if (code == 3)
        GTEST_SKIP() << "root without the right to become another user: no read-only folder to be had";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(EntryNames(folder), std::set<std::string>{"school.tavo"});
}

// The failed open emptied the document, so nothing of the file open before is held: another program
// opens that file at once.
TEST_F(DocFileIOTest, AFileThatIsNoDocumentFailsWithTheReadErrorAndLeavesNoLockAtAll)
{
    const std::string mine = dir / "mine.tavo";
    const std::string junk = dir / "junk.tavo";
    WriteSchoolFile(mine);
    WriteBytes(junk, "not a school year");
    ASSERT_TRUE(doc.OpenDocumentFile(mine));
    EXPECT_FALSE(doc.OpenDocumentFile(junk));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_FALSE(Exists(junk + ".lock"));
    EXPECT_FALSE(Exists(mine + ".lock"));
    EXPECT_EQ(io.GetLockedPath(), "");
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetMasterCount(CellKind::Teacher), 0);

    EXPECT_EQ(OtherProgramOpening(mine)->Answer(), 'O');
}

// A document is opened only from a regular file within the bound: a named pipe, a link to one, a socket,
// a folder or a file far larger than any year's is refused at once, saying what it is, and leaves no lock
// behind. The pipe is never opened, so nothing waits for a writer.
TEST_F(DocFileIOTest, WhatIsNoRegularFileOrFarTooLargeIsRefusedAtOnceSayingWhatAndLeavesNoLock)
{
    const std::string mine = dir / "mine.tavo";
    WriteSchoolFile(mine);
    const std::string pipe = dir / "x.tavo";
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    ASSERT_TRUE(file_kinds::MakeSocket(dir / "s.tavo"));
    std::filesystem::create_directory(dir / "w.tavo");
    std::filesystem::create_symlink(pipe, dir / "y.tavo");
    ASSERT_TRUE(file_kinds::MakeSparseFile(dir / "z.tavo", off_t{3} << 30));
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"x.tavo", "名前付きパイプで、通常のファイルではありません。"},
        {"y.tavo", "名前付きパイプへのシンボリックリンクで、通常のファイルではありません。"},
        {"s.tavo", "ソケットで、通常のファイルではありません。"},
        {"w.tavo", "フォルダで、通常のファイルではありません。"},
        {"z.tavo", "大きさが3072MB以上あり、読み込める上限の256MBを超えています。"},
    };
    file_kinds::PipeReaderWatch watch(pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(doc.OpenDocumentFile(mine));
        shell.messages.clear();
        const std::string path = dir / c.name;
        EXPECT_FALSE(doc.OpenDocumentFile(path));
        EXPECT_EQ(shell.messages, std::vector<std::string>{"[" + path + "] ファイルが開けません。" + c.reason});
        EXPECT_FALSE(Exists(path + ".lock"));
        EXPECT_FALSE(Exists(mine + ".lock"));
        EXPECT_EQ(io.GetLockedPath(), "");
        EXPECT_TRUE(doc.GetPathName().empty());
    }
    EXPECT_FALSE(watch.ReaderCame());
    EXPECT_EQ(file_kinds::KindOf(pipe), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(file_kinds::KindOf(dir / "y.tavo"), static_cast<mode_t>(S_IFLNK));
}

// Something at the lock's place that is no lock file refuses the open and is said for what it is: a file
// with content, a link, a pipe, a folder. Nothing tried to delete it, and it stays.
TEST_F(DocFileIOTest, WhatLiesAtTheLocksPlaceIsSaidWhenItRefusesTheOpen)
{
    const std::string path = dir / "school.tavo";
    WriteSchoolFile(path);
    const std::string lockPath = path + ".lock";
    struct Case {
        const char* found;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"中身のあるファイル", [&] { WriteBytes(lockPath, "x"); }},
        {"中身のあるファイルへのシンボリックリンク", [&] { std::filesystem::create_symlink(path, lockPath); }},
        {"行き先のないシンボリックリンク", [&] { std::filesystem::create_symlink(dir / "gone", lockPath); }},
        {"名前付きパイプ", [&] { ASSERT_TRUE(file_kinds::MakePipe(lockPath)); }},
        {"ソケット", [&] { ASSERT_TRUE(file_kinds::MakeSocket(lockPath)); }},
        {"フォルダ", [&] { std::filesystem::create_directory(lockPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        std::filesystem::remove_all(lockPath);
        c.plant();
        const mode_t kind = file_kinds::KindOf(lockPath);
        shell.messages.clear();
        EXPECT_FALSE(doc.OpenDocumentFile(path));
        EXPECT_EQ(shell.messages, std::vector<std::string>{"ロックファイルの場所[" + lockPath + "]に、ロックファイルではない"
                                                           + c.found + "があります。\n"
                                                           + "これを移動するか削除してから、もう一度やり直してください。"});
        EXPECT_EQ(file_kinds::KindOf(lockPath), kind);
    }
}

// The read error is shown with the document already empty: what the half-read file took is given
// back before the message needs memory of its own.
TEST_F(DocFileIOTest, TheHalfReadDocumentIsGoneBeforeTheMessage)
{
    const std::string path = dir / "school.tavo";
    WriteSchoolFile(path);
    // Cut just before the tagged sections: the read fails with all the master lists read.
    std::string bytes = ReadBytes(path);
    const size_t sections = bytes.find("HeaderDayOnlyList");
    ASSERT_NE(sections, std::string::npos);
    bytes.resize(sections - 10);
    WriteBytes(path, bytes);

    struct WatchingShell : RecordingDocShell {
        explicit WatchingShell(CTavorinDoc& watched) : doc(watched) {}
        void ShowMessage(const std::string& text, const std::string& caption) override
        {
            teachersAtMessage.push_back(doc.GetMasterCount(CellKind::Teacher));
            RecordingDocShell::ShowMessage(text, caption);
        }
        CTavorinDoc& doc;
        std::vector<int> teachersAtMessage;
    } watching(doc);
    EXPECT_FALSE(doc.OpenDocumentFile(path));
    EXPECT_EQ(watching.messages, std::vector<std::string>{DocFileIO::ReadErrorMessage()});
    EXPECT_EQ(watching.teachersAtMessage, std::vector<int>{0});
    // Nothing of it is a change of the user's: the next open asks nothing.
    EXPECT_FALSE(doc.IsModified());
}

// A killed save left its temporary beside the file; opening the file clears it away.
TEST_F(DocFileIOTest, OpeningAFileRemovesTheTemporariesAKilledSaveLeft)
{
    const std::string path = dir / "school.tavo";
    WriteSchoolFile(path);
    WriteBytes(dir / ".school.tavo~Zx9q2W", "half a document");
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(EntryNames(dir.Path()), (std::set<std::string>{"school.tavo", "school.tavo.lock"}));
}

TEST_F(DocFileIOTest, WhatTheReaderCouldNotTakeIsShownOnceTheFileHasOpened)
{
    const std::string path = dir / "school.tavo";
    WriteSchoolFile(path);
    // A section name no writer makes ends the reading of sections with a warning.
    const Bytes tail = FixtureBytes().Text("a\tb").Get();
    WriteBytes(path, ReadBytes(path) + Bytes2Text(tail));
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(shell.messages, std::vector<std::string>{DocFileTags::UnreadablePartWarning()});
    EXPECT_EQ(io.GetLockedPath(), path);
}

// Locking ahead lets the caller refuse an open before the document lets go of anything.
TEST_F(DocFileIOTest, ALockTakenAheadIsUsedByTheOpenAndARefusalKeepsTheOldLock)
{
    const std::string mine = dir / "mine.tavo";
    const std::string next = dir / "next.tavo";
    WriteSchoolFile(mine);
    WriteSchoolFile(next);
    ASSERT_TRUE(doc.OpenDocumentFile(mine));
    EXPECT_TRUE(io.LockForOpen(mine)); // the open file: its lock is already held

    DocLockFile other;
    ASSERT_EQ(other.Lock(next), DocLockFile::Result::Locked);
    EXPECT_FALSE(io.LockForOpen(next));
    EXPECT_EQ(shell.messages, std::vector<std::string>{DocLockFile::HeldElsewhereMessage(next)});
    EXPECT_EQ(io.GetLockedPath(), mine);
    EXPECT_TRUE(LockedByAnyone(mine));
    other.Release();

    shell.messages.clear();
    ASSERT_TRUE(io.LockForOpen(next));
    EXPECT_TRUE(LockedByAnyone(next));
    EXPECT_EQ(io.GetLockedPath(), mine); // not yet: the file has not been read
    ASSERT_TRUE(doc.OpenDocumentFile(next));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(io.GetLockedPath(), next);
    EXPECT_FALSE(LockedByAnyone(mine));
}

TEST_F(DocFileIOTest, AProtectedFileOpensOnlyWithItsPassword)
{
    const std::string path = dir / "school.tavo";
    ASSERT_EQ(DocPassword().SetPassword(doc.GetPasswordState(), "secret", "the usual"), DocPassword::SetResult::Set);
    WriteSchoolFile(path);
    const std::string file = ReadBytes(path);
    CTavorinDoc direct;
    LoadDocument(direct, Bytes(file.begin(), file.end()), [](const std::string&, PasswordCheck& check) {
        return check.Check("secret");
    });
    SetActiveDoc(&doc);
    const Bytes expected = SaveDocument(direct);

    struct Case {
        const char* given;
        bool opens;
    };
    for (const Case& c : {Case{"wrong", false}, Case{"secret", true}}) {
        SCOPED_TRACE(c.given);
        shell.messages.clear();
        shell.askedHints.clear();
        shell.prompts = {{c.given, true}};
        EXPECT_EQ(doc.OpenDocumentFile(path), c.opens);
        EXPECT_EQ(shell.askedHints, std::vector<std::string>{"the usual"});
        EXPECT_EQ(shell.messages.empty(), c.opens);
        EXPECT_EQ(io.GetLockedPath().empty(), !c.opens);
        if (c.opens) {
            EXPECT_EQ(Bytes2Text(SaveDocument(doc)), Bytes2Text(expected));
        }
    }
}

TEST_F(DocFileIOTest, SaveAsMovesTheLockAndIsRefusedForAFileAnotherHolderHasOpen)
{
    const std::string first = dir / "first.tavo";
    const std::string second = dir / "second.tavo";
    const std::string taken = dir / "taken.tavo";
    ASSERT_TRUE(doc.DoSave(first));
    ASSERT_TRUE(doc.DoSave(second));
    EXPECT_EQ(doc.GetPathName(), second);
    EXPECT_EQ(io.GetLockedPath(), second);
    EXPECT_TRUE(LockedByAnyone(second));
    EXPECT_FALSE(LockedByAnyone(first));
    EXPECT_FALSE(Exists(first + ".lock"));

    DocLockFile other;
    ASSERT_EQ(other.Lock(taken), DocLockFile::Result::Locked);
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.DoSave(taken));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"[" + taken + "]ファイルは既に開かれています。"});
    EXPECT_FALSE(Exists(taken));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), second);
    EXPECT_EQ(io.GetLockedPath(), second);
    EXPECT_TRUE(other.IsHeld());
}

// Save As where the lock can be had but the file cannot be written: a folder stands at the path, which
// the refusal names.
TEST_F(DocFileIOTest, AFailedWriteShowsTheWriteErrorAndKeepsPathLockAndModifiedFlag)
{
    const std::string path = dir / "school.tavo";
    const std::string blocked = dir / "blocked.tavo";
    ASSERT_TRUE(doc.DoSave(path));
    const std::string old = ReadBytes(path);
    ASSERT_EQ(::mkdir(blocked.c_str(), 0755), 0);
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.DoSave(blocked));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"[" + blocked + "] ファイルに書き込めません。"
                                                       "フォルダで、通常のファイルではありません。"
                                                       "\n別の名前で保存してください。"});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(io.GetLockedPath(), path);
    EXPECT_FALSE(Exists(blocked + ".lock"));
    EXPECT_EQ(ReadBytes(path), old);
}

// A save, an autosave copy and its record go through a link to a regular file, but never replace what a
// link leads to when that is a pipe: the write is refused naming the path, and the pipe stays.
TEST_F(DocFileIOTest, ASaveThroughALinkToAPipeIsRefusedNamingThePathAndTheLinkAndPipeStay)
{
    const std::string pipe = dir / "pipe";
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    const std::string linked = dir / "linked.tavo";
    std::filesystem::create_symlink(pipe, linked);
    const std::string refusal = "[" + linked + "] ファイルに書き込めません。"
                                "名前付きパイプへのシンボリックリンクで、通常のファイルではありません。";

    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.DoSave(linked));
    EXPECT_EQ(shell.messages, std::vector<std::string>{refusal + "\n別の名前で保存してください。"});
    EXPECT_TRUE(doc.IsModified());
    std::string error;
    EXPECT_FALSE(io.WriteCopy(doc, linked, error));
    EXPECT_EQ(error, refusal);
    const std::string copy = dir / "school.1-0badcafe.tavo";
    std::filesystem::create_symlink(pipe, AutoSaveFiles::OriginRecordFor(copy));
    EXPECT_FALSE(AutoSaveOrigin::Of(dir / "school.tavo").WriteFor(copy));
    EXPECT_EQ(file_kinds::KindOf(pipe), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(file_kinds::KindOf(linked), static_cast<mode_t>(S_IFLNK));

    // Through a link to a regular file the save goes on as it went.
    const std::string real = dir / "real.tavo";
    WriteBytes(real, "old");
    std::filesystem::create_symlink(real, dir / "to-real.tavo");
    ASSERT_TRUE(doc.DoSave(dir / "to-real.tavo"));
    EXPECT_EQ(file_kinds::KindOf(dir / "to-real.tavo"), static_cast<mode_t>(S_IFLNK));
    EXPECT_NE(ReadBytes(real), "old");
}

// Ctrl+S on a file the user may not write: made read-only, or another user's file in a folder the user
// may write (which the rename of a save could replace). The save is refused saying why and nothing
// changes: the file, its owner, its backups, the document still modified and bound to it; Save As to
// another name goes on. Root writes through mode bits, so the saves run in a child that has become
// "nobody"; the child reports what it saw by its exit code.
TEST_F(DocFileIOTest, ASaveOverAFileTheUserMayNotWriteIsRefusedSayingWhyAndChangesNothing)
{
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        const char* reason;
    };
    const Case cases[] = {
        {"made read-only", 0444, 65534, "読み取り専用のファイルです。"},
        {"another user's", 0644, 0, "ほかのユーザーのファイルで、書き込む権限がありません。"},
    };
    ::chmod(dir.Path().c_str(), 0777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string(c.name) + ".tavo");
        const std::string other = dir / (std::string(c.name) + " copy.tavo");
        ASSERT_TRUE(doc.DoSave(path));
        io.ReleaseLock();
        const std::string old = ReadBytes(path);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        doc.GetYearSchedule()->SetHourNum(7);
        doc.SetModifiedFlag(true);
        const std::string expected =
            "[" + path + "] ファイルは上書き保存できません。" + c.reason + "\n別の名前で保存してください。";

        const int code = RunAsOtherUserInChild([&] {
            shell.messages.clear();
            if (doc.DoSave(path))
                return 10;
            if (shell.messages != std::vector<std::string>{expected})
                return 11;
            if (!doc.IsModified() || doc.GetPathName() != path)
                return 12;
            if (Exists(path + ".lock") || Exists(DocBackup::BackupFolderFor(path)))
                return 13;
            shell.messages.clear();
            if (!doc.DoSave(other) || !shell.messages.empty() || doc.IsModified())
                return 14;
            return 0;
        });
        if (code == 3)
            GTEST_SKIP() << "root without the right to become another user: every file may be written";
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(ReadBytes(path) == old);
        struct stat st = {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_TRUE(Exists(other));
    }
}

// A file the user may write but not read has no backup copy: the save goes on and says so, why, and what
// can be done.
TEST_F(DocFileIOTest, ASaveWithoutItsBackupCopySaysSo)
{
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir / "school.tavo";
    ASSERT_TRUE(doc.DoSave(path));
    io.ReleaseLock();
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    doc.SetModifiedFlag(true);
    const int code = RunAsOtherUserInChild([&] {
        shell.messages.clear();
        if (!doc.DoSave(path))
            return 10;
        const std::string copy = DocBackup::BackupFolderFor(path) + "/" + DocBackup::CopyNameFor(path, clock.Seconds());
        const std::string expected = "[" + path + "] ファイルは保存しましたが、保存前のバックアップを作成できませんでした。\n"
                                     "ファイルののコピーに失敗しました。[" + path + "]→[" + copy + "]読み取る権限がありません。\n"
                                     "[" + path + "]を読み取れるよう、ファイルの持ち主か管理者に頼んでください。";
        return shell.messages == std::vector<std::string>{expected} ? 0 : 11;
    });
    if (code == 3)
        GTEST_SKIP() << "root without the right to become another user: every file may be read";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(DocBackup::ListCopies(DocBackup::BackupFolderFor(path), "school").empty());
}

// Saving the open file into a folder that became read-only, the file still writable: the save is refused
// saying why and what the user can do (a write into the file itself would have no copy beside it to
// survive a kill). Root writes through mode bits, so the save runs in a child that has become "nobody";
// the child reports on what it saw by its exit code.
TEST_F(DocFileIOTest, ASaveIntoAReadOnlyFolderFailsAndLeavesTheOldFileByteIdentical)
{
    const std::string folder = dir / "ro";
    const std::string path = folder + "/school.tavo";
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(doc.DoSave(path));
    ::chmod(path.c_str(), 0666);
    const std::string old = ReadBytes(path);
    doc.GetYearSchedule()->SetHourNum(7); // the school changes after the save
    doc.SetModifiedFlag(true);
    ::chmod(folder.c_str(), 0555);

    const int code = RunAsOtherUserInChild([&] {
        shell.messages.clear();
        if (doc.DoSave(path))
            return 10;
        const std::string expected = "[" + path + "] ファイルの書き込みに失敗しました。フォルダ[" + folder
                                     + "]に書き込めません。書き込む権限がありません。\n別の名前で保存してください。";
        if (shell.messages != std::vector<std::string>{expected})
            return 11;
        if (!doc.IsModified() || doc.GetPathName() != path || io.GetLockedPath() != path)
            return 12;
        return 0;
    });
    ::chmod(folder.c_str(), 0755);
    if (code == 3)
        GTEST_SKIP() << "root without the right to become another user: no read-only folder to be had";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(Exists(path + ".lock"));
    EXPECT_EQ(io.GetLockedPath(), path);
}

} // namespace
