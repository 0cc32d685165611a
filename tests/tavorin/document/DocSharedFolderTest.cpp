#include "DocFileIO.h"

#include "DocBackup.h"
#include "StaffFolderFixture.h"
#include "DocLockFile.h"
#include "InPlaceFileWriter.h"
#include "TestUsers.h"
#include "../../lib/utils/TestClock.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only root can make a colleague's file and become the colleagues.
constexpr const char* kNotRoot = "not root: no colleague to be had";

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

Owner OwnerOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

bool operator==(const Owner& a, const Owner& b)
{
    return a.uid == b.uid && a.gid == b.gid && a.mode == b.mode;
}

std::ostream& operator<<(std::ostream& out, const Owner& o)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(o.mode));
    return out << o.uid << ":" << o.gid << " " << mode;
}

// The staff room's folder on the school's server, root's and of the staff room's group (775, or 2775
// where new files take its group), with the year file in it: a colleague's (the second), of the group,
// 664.
class DocSharedFolderTest : public StaffFolderFixture {
protected:
    void MakeStaffFolder(mode_t mode)
    {
        ::chmod(dir.Path().c_str(), 0755);
        ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
        ASSERT_EQ(::chown(folder.c_str(), 0, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        PutColleaguesYearFile();
    }

    // The year's hour count in the file, as an open reads it.
    unsigned HoursInFile()
    {
        DocFileIO otherIo;
        CTavorinDoc other;
        other.SetFileIO(&otherIo);
        const unsigned hours = other.OpenDocumentFile(path) ? other.GetYearSchedule()->GetHourNum() : 0;
        other.SetFileIO(nullptr);
        SetActiveDoc(&doc);
        return hours;
    }

    // The colleague opens the year file, gives the year `hours` hours and saves it into the file, and is
    // killed when the write reaches step: -1 when it was killed there.
    int SaveKilledAt(const TestUser& colleague, InPlaceFileWriter::Step step, unsigned hours)
    {
        return RunAsUser(colleague, [&] {
            if (!doc.OpenDocumentFile(path))
                return 10;
            InPlaceFileWriter::SetStepHook([step](InPlaceFileWriter::Step reached) {
                if (reached == step)
                    ::raise(SIGKILL);
            });
            doc.GetYearSchedule()->SetHourNum(hours);
            doc.SetModifiedFlag(true);
            doc.DoFileSave();
            return 11;
        });
    }

    // A program of the colleague's that opens the year file (finding `opened` hours there without a word,
    // where opened is not 0), gives the year `hours` hours and saves it without a word, and stays with
    // the file open until it is killed: 'L' when all that went so.
    OtherProgram SavingAndStaying(const TestUser& colleague, unsigned opened, unsigned hours)
    {
        return OtherProgram([&](const auto& park) {
            if (!BecomeUser(colleague))
                park('3');
            shell.messages.clear();
            doc.SetModifiedFlag(false);
            if (!doc.OpenDocumentFile(path)
                || (opened != 0 && (doc.GetYearSchedule()->GetHourNum() != opened || !shell.messages.empty())))
                park('O');
            doc.GetYearSchedule()->SetHourNum(hours);
            doc.SetModifiedFlag(true);
            park(doc.DoFileSave() && shell.messages.empty() ? 'L' : 'S');
        });
    }

    // 0 when a program of the colleague's, started now, is refused the file through name as open.
    int RefusedTo(const TestUser& colleague, const std::string& name)
    {
        return RunAsUser(colleague, [&] {
            shell.messages.clear();
            DocFileIO otherIo;
            CTavorinDoc other;
            other.SetFileIO(&otherIo);
            const bool opened = other.OpenDocumentFile(name);
            other.SetFileIO(nullptr);
            return !opened && shell.messages == std::vector<std::string>{DocLockFile::HeldElsewhereMessage(name)}
                     ? 0
                     : SayShown(1, shell.messages);
        });
    }
};

ino_t InodeOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

} // namespace

// Two colleagues save the year file in turn, in a folder of their group with and without the setgid
// bit: the file stays the second's, of the group, 664, so each save is the other's too; the backup
// folder the first save made takes the folder's group and the group's access, so every save leaves
// its copy there, of the group as well.
TEST_F(DocSharedFolderTest, ColleaguesSavingInTurnKeepTheFileAndItsBackupsTheirsTogether)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    for (const mode_t folderMode : {mode_t{0775}, mode_t{02775}}) {
        SCOPED_TRACE(folderMode == 0775 ? "775" : "2775");
        TempFolder here;
        PlaceIn(here);
        MakeStaffFolder(folderMode);

        unsigned hours = 5;
        std::size_t copies = 0;
        for (const TestUser* saver : {&kTeacherA, &kTeacherB, &kTeacherA, &kTeacherB}) {
            SCOPED_TRACE("saved by " + std::to_string(saver->uid));
            clock.Advance(std::chrono::seconds(1));
            const int code = SaveAs(*saver, ++hours);
            ASSERT_EQ(code, 0);
            EXPECT_EQ(HoursInFile(), hours);
            EXPECT_EQ(OwnerOf(path), (Owner{kTeacherB.uid, kTeachersGroup, 0664}));
            EXPECT_EQ(OwnerOf(backups).gid, kTeachersGroup);
            EXPECT_EQ(OwnerOf(backups).mode, (folderMode & 02000) | 0775);
            const auto names = DocBackup::ListCopies(backups, "school");
            ASSERT_EQ(names.size(), ++copies);
            EXPECT_EQ(OwnerOf(backups + "/" + names.back()).gid, kTeachersGroup);
        }
        EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup"}));
    }
}

// A year file with a second name (a hard link on a desktop): a save writes into the file itself, so
// the other name shows the saved year, and a second program coming through it is still refused.
TEST_F(DocSharedFolderTest, AFileWithAnotherNameShowsTheSavedYearUnderItAndStaysLocked)
{
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "desktop").c_str(), 0755), 0);
    const std::string other = dir / "desktop/school.tavo";
    {
        DocFileIO first;
        ASSERT_TRUE(first.Write(doc, path));
        first.ReleaseLock();
    }
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    doc.GetYearSchedule()->SetHourNum(7);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());

    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
    struct stat a = {};
    struct stat b = {};
    ASSERT_EQ(::stat(path.c_str(), &a), 0);
    ASSERT_EQ(::stat(other.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 2u);
    DocFileIO secondIo;
    CTavorinDoc second;
    second.SetFileIO(&secondIo);
    EXPECT_FALSE(second.OpenDocumentFile(other));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"[" + other + "]ファイルは既に開かれています。"});
    second.SetFileIO(nullptr);
    SetActiveDoc(&doc);
    io.ReleaseLock();
    EXPECT_EQ(HoursInFile(), 7u);
    EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup"}));
}

// A colleague's save writes into the file (it is the other's), and the colleague's program is killed
// at each step of that write. The next open through the file finds it whole, or finds its mark and
// opens the whole copy the mark names, saying so, not yet saved: a save then writes it and the copy
// goes. Nothing of the killed save is lost.
TEST_F(DocSharedFolderTest, ASaveKilledWhileWritingIntoTheFileLosesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    using Step = InPlaceFileWriter::Step;
    struct Case {
        Step step;
        unsigned hoursOpened;
        bool cutShort;
    };
    const Case cases[] = {
        {Step::CopyChecked, 6, false},
        {Step::Marked, 7, true},
        {Step::BodyWritten, 7, true},
        {Step::HeadWritten, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("killed after step " + std::to_string(static_cast<int>(c.step)));
        TempFolder here;
        PlaceIn(here);
        doc.GetYearSchedule()->SetHourNum(6);
        MakeStaffFolder(02775);
        const std::string copy = InPlaceFileWriter::CopyPathFor(path);

        ASSERT_EQ(SaveKilledAt(kTeacherA, c.step, 7), -1);
        const std::string saved = ReadBytes(copy);
        ASSERT_FALSE(saved.empty());

        // The killed colleague starts again (the lock files it left are its own).
        const int code = RunAsUser(kTeacherA, [&] {
            shell.messages.clear();
            if (!doc.OpenDocumentFile(path))
                return SayShown(10, shell.messages);
            const std::vector<std::string> expected =
                c.cutShort ? std::vector<std::string>{"[" + path + "] ファイルは保存の途中で止まったため、壊れています。\n"
                                                      "保存しようとした内容が写し[" + copy + "]に残っていたので、"
                                                      "それを開きました。上書き保存すると[" + path + "]に書き込まれます。"}
                           : std::vector<std::string>{};
            if (shell.messages != expected)
                return SayShown(11, shell.messages);
            if (doc.GetYearSchedule()->GetHourNum() != c.hoursOpened || doc.IsModified() != c.cutShort)
                return 12;
            if (!doc.DoFileSave() || doc.IsModified())
                return SayShown(13, shell.messages);
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(HoursInFile(), c.hoursOpened);
        // What the copy held is what the file holds now, as a save of the copy read back writes it.
        if (c.cutShort) {
            CTavorinDoc fromCopy;
            docfile::LoadDocument(fromCopy, docfile::Bytes(saved.begin(), saved.end()));
            const docfile::Bytes resaved = docfile::SaveDocument(fromCopy);
            SetActiveDoc(&doc);
            EXPECT_TRUE(ReadBytes(path) == std::string(resaved.begin(), resaved.end()));
        }
        EXPECT_FALSE(Exists(copy));
        EXPECT_EQ(OwnerOf(path), (Owner{kTeacherB.uid, kTeachersGroup, 0664}));
    }
}

// A save the file takes but its backup folder does not: a backup folder made by a colleague's earlier
// program, without the group's access. The save goes on and says why no copy was made and what can be
// done; once that colleague saves, the folder is mended and every save makes its copy.
TEST_F(DocSharedFolderTest, ABackupFolderWithoutTheGroupsAccessSaysWhyUntilItsOwnerSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    MakeStaffFolder(0775);
    ASSERT_EQ(::mkdir(backups.c_str(), 0755), 0);
    ASSERT_EQ(::chown(backups.c_str(), kTeacherB.uid, kTeacherB.gid), 0);
    const std::string copy = backups + "/" + DocBackup::CopyNameFor(path, clock.Seconds());

    const int code = RunAsUser(kTeacherA, [&] {
        shell.messages.clear();
        if (!doc.OpenDocumentFile(path))
            return 10;
        doc.SetModifiedFlag(true);
        if (!doc.DoFileSave())
            return SayShown(11, shell.messages);
        io.ReleaseLock();
        const std::string expected = "[" + path + "] ファイルは保存しましたが、保存前のバックアップを作成できませんでした。\n"
                                     "ファイルののコピーに失敗しました。[" + path + "]→[" + copy + "]書き込む権限がありません。\n"
                                     "フォルダ[" + backups + "]に書き込めるよう、フォルダの持ち主か管理者に頼んでください。";
        return shell.messages == std::vector<std::string>{expected} ? 0 : SayShown(12, shell.messages);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(DocBackup::ListCopies(backups, "school").empty());

    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(SaveAs(kTeacherB, 7), 0);
    EXPECT_EQ(OwnerOf(backups), (Owner{kTeacherB.uid, kTeachersGroup, 0775}));
    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(SaveAs(kTeacherA, 8), 0);
    EXPECT_EQ(DocBackup::ListCopies(backups, "school").size(), 2u);
}

// A colleague's program is killed with the year file open, after saving it once (the backup folder is that
// colleague's). The other opens it without a word, the lock the killed program left replaced, and saves
// it: into the file itself where the saver is not its owner or it has another name, else as a new file
// under its name. Either way the file stays the owner's, of the group, 664, its copy goes into the killed
// colleague's backup folder, and the saver's program still holds it after the save: the killed colleague,
// starting again, is refused through the file's path and through a hard link made before the save, which
// shows the saved year.
TEST_F(DocSharedFolderTest, AfterAColleaguesCrashTheOtherSavesTheFileKeepingItTheirsAndLocked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    struct Case {
        const char* name;
        const TestUser* killed;
        const TestUser* saver;
        bool otherName; // a hard link on the killed colleague's desk
        bool intoTheFile;
    };
    const Case cases[] = {
        {"the owner killed, a colleague saves", &kTeacherB, &kTeacherA, false, true},
        {"a colleague killed, the owner saves", &kTeacherA, &kTeacherB, false, false},
        {"a colleague killed, the owner saves the file of two names", &kTeacherA, &kTeacherB, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        PlaceIn(here);
        doc.GetYearSchedule()->SetHourNum(6);
        MakeStaffFolder(0775);
        const std::string desk = here / "desk";
        const std::string link = desk + "/school.tavo";
        ASSERT_EQ(::mkdir(desk.c_str(), 0755), 0);
        ASSERT_EQ(::chown(desk.c_str(), c.killed->uid, c.killed->gid), 0);
        if (c.otherName) {
            ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        }

        clock.Advance(std::chrono::seconds(1));
        OtherProgram killed = SavingAndStaying(*c.killed, 0, 7);
        ASSERT_EQ(killed.Answer(), 'L');
        const ino_t before = InodeOf(path);
        killed.Kill();

        clock.Advance(std::chrono::seconds(1));
        OtherProgram saver = SavingAndStaying(*c.saver, 7, 8);
        ASSERT_EQ(saver.Answer(), 'L');
        EXPECT_EQ(OwnerOf(path), (Owner{kTeacherB.uid, kTeachersGroup, 0664}));
        EXPECT_EQ(InodeOf(path) == before, c.intoTheFile);
        EXPECT_EQ(OwnerOf(backups).uid, c.killed->uid);
        EXPECT_EQ(DocBackup::ListCopies(backups, "school").size(), 2u);
        EXPECT_EQ(RefusedTo(*c.killed, path), 0);
        if (c.otherName) {
            EXPECT_EQ(RefusedTo(*c.killed, link), 0);
            EXPECT_EQ(ReadBytes(link), ReadBytes(path));
        }
        saver.Kill();
        EXPECT_EQ(HoursInFile(), 8u);
    }
}

// A colleague's save into the file is killed halfway; the other colleague opens the file through another
// name (a hard link on that colleague's desk) and meets the whole copy the mark names, beside the file's
// first name. Saving it finishes the killed save: every name shows it, the copy goes, and no backup copy
// is made of the torn bytes, which hold no version to go back to (the killed save backed up the last
// whole one, which stays).
TEST_F(DocSharedFolderTest, ASaveKilledHalfwayIsFinishedThroughAnotherNameWithoutATornBackup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    doc.GetYearSchedule()->SetHourNum(6);
    MakeStaffFolder(02775);
    const std::string desk = dir / "desk";
    const std::string link = desk + "/year.tavo";
    ASSERT_EQ(::mkdir(desk.c_str(), 0755), 0);
    ASSERT_EQ(::chown(desk.c_str(), kTeacherB.uid, kTeacherB.gid), 0);
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    const std::string copy = InPlaceFileWriter::CopyPathFor(path);

    ASSERT_EQ(SaveKilledAt(kTeacherA, InPlaceFileWriter::Step::BodyWritten, 7), -1);
    ASSERT_TRUE(Exists(copy));
    const auto lastWhole = DocBackup::ListCopies(backups, "school");
    ASSERT_EQ(lastWhole.size(), 1u);

    clock.Advance(std::chrono::seconds(1));
    const int code = RunAsUser(kTeacherB, [&] {
        shell.messages.clear();
        doc.SetModifiedFlag(false);
        if (!doc.OpenDocumentFile(link) || shell.messages.size() != 1
            || shell.messages.front().find("写し[" + copy + "]") == std::string::npos)
            return SayShown(10, shell.messages);
        if (doc.GetYearSchedule()->GetHourNum() != 7 || !doc.IsModified())
            return 11;
        shell.messages.clear();
        if (!doc.DoFileSave() || !shell.messages.empty())
            return SayShown(12, shell.messages);
        io.ReleaseLock();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(HoursInFile(), 7u);
    EXPECT_EQ(ReadBytes(link), ReadBytes(path));
    EXPECT_FALSE(Exists(copy));
    EXPECT_FALSE(Exists(InPlaceFileWriter::CopyPathFor(link)));
    EXPECT_TRUE(DocBackup::ListCopies(DocBackup::BackupFolderFor(link), "year").empty());
    EXPECT_EQ(DocBackup::ListCopies(backups, "school"), lastWhole);
    EXPECT_EQ(OwnerOf(path), (Owner{kTeacherB.uid, kTeachersGroup, 0664}));
}

namespace {

// The private file of a teacher, in a home folder of that teacher's alone.
std::string PrivateFileOf(const TestUser& teacher, const TempFolder& here, const std::string& name,
                          const std::string& bytes)
{
    const std::string home = here / "home";
    ::mkdir(home.c_str(), 0700);
    ::chown(home.c_str(), teacher.uid, teacher.gid);
    const std::string file = home + "/" + name;
    WriteBytes(file, bytes);
    ::chown(file.c_str(), teacher.uid, teacher.gid);
    ::chmod(file.c_str(), 0600);
    return file;
}

// Every write of the in-place writer goes through call while the object lives.
struct InPlaceWriteCall {
    explicit InPlaceWriteCall(InPlaceFileWriter::WriteCall call) { InPlaceFileWriter::SetWriteCall(std::move(call)); }
    ~InPlaceWriteCall() { InPlaceFileWriter::SetWriteCall({}); }
};

} // namespace

// A colleague puts a link to the saver's private notes under the name of the hidden copy of a save, or a
// link to nowhere: the saver's save goes into the year file without a word, and the notes (or the place
// the link leads to) are not touched.
TEST_F(DocSharedFolderTest, ALinkAtTheCopysNameTurnsNoSaveElsewhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nowhere" : "a link to private notes");
        TempFolder here;
        PlaceIn(here);
        MakeStaffFolder(02775);
        const std::string notes = PrivateFileOf(kTeacherA, here, "notes.txt", "my private notes.");
        const std::string nowhere = here / "home/made.txt";
        const std::string copy = InPlaceFileWriter::CopyPathFor(path);
        ASSERT_EQ(RunAsUser(kTeacherB, [&] { return ::symlink((dangling ? nowhere : notes).c_str(), copy.c_str()); }), 0);

        EXPECT_EQ(SaveAs(kTeacherA, 9), 0);
        EXPECT_EQ(HoursInFile(), 9u);
        EXPECT_EQ(ReadBytes(notes), "my private notes.");
        EXPECT_EQ(OwnerOf(notes), (Owner{kTeacherA.uid, kTeacherA.gid, 0600}));
        EXPECT_FALSE(Exists(nowhere));
        EXPECT_EQ(OwnerOf(path), (Owner{kTeacherB.uid, kTeachersGroup, 0664}));
        EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup"}));
    }
}

// A colleague writes the mark of a save cut short over the year file's start and links the copy's name to
// the saver's private year: the open says the copy cannot be read and shows nothing of the private year,
// which no save then publishes.
TEST_F(DocSharedFolderTest, AMarkAndALinkToAPrivateYearPublishNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    MakeStaffFolder(02775);
    const std::string year = ReadBytes(path);
    doc.GetYearSchedule()->SetHourNum(3);
    {
        DocFileIO privateIo;
        ASSERT_TRUE(privateIo.Write(doc, dir / "private.tavo"));
    }
    const std::string privateYear = PrivateFileOf(kTeacherA, dir, "private.tavo", ReadBytes(dir / "private.tavo"));
    const std::string copy = InPlaceFileWriter::CopyPathFor(path);
    ASSERT_EQ(RunAsUser(kTeacherB, [&] {
                  std::string marked = std::string("\x7F" "TAVORIN-SAVING\n") + copy + "\n";
                  marked += year.substr(marked.size());
                  WriteBytes(path, marked);
                  return ::symlink(privateYear.c_str(), copy.c_str());
              }),
              0);

    const int code = RunAsUser(kTeacherA, [&] {
        shell.messages.clear();
        if (doc.OpenDocumentFile(path))
            return SayShown(10, shell.messages);
        if (shell.messages.size() != 1 || shell.messages.front().find("写しも読み込めません。") == std::string::npos
            || shell.messages.front().find("シンボリックリンク") == std::string::npos)
            return SayShown(11, shell.messages);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(OwnerOf(privateYear), (Owner{kTeacherA.uid, kTeacherA.gid, 0600}));
    EXPECT_EQ(ReadBytes(path).find(ReadBytes(privateYear).substr(64)), std::string::npos);
}

// A save into a file opened from the copy its cut-short save left, failing as the disk fails: the message
// names the file and the cause, and the copy and the mark stay, so the file opens from the copy again.
TEST_F(DocSharedFolderTest, AFailedSaveOfAFileOpenedFromItsCopyKeepsTheCopy)
{
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "desk").c_str(), 0755), 0);
    {
        DocFileIO first;
        ASSERT_TRUE(first.Write(doc, path));
    }
    // A second name: every save writes into the file itself.
    ASSERT_EQ(::link(path.c_str(), (dir / "desk/school.tavo").c_str()), 0);
    const std::string copy = InPlaceFileWriter::CopyPathFor(path);
    ASSERT_EQ(RunInChild([&] {
                  if (!doc.OpenDocumentFile(path))
                      return 10;
                  InPlaceFileWriter::SetStepHook([](InPlaceFileWriter::Step reached) {
                      if (reached == InPlaceFileWriter::Step::BodyWritten)
                          ::raise(SIGKILL);
                  });
                  doc.GetYearSchedule()->SetHourNum(7);
                  doc.SetModifiedFlag(true);
                  doc.DoFileSave();
                  return 11;
              }),
              -1);
    const std::string torn = ReadBytes(path);
    const std::string whole = ReadBytes(copy);
    const std::string opened = "[" + path + "] ファイルは保存の途中で止まったため、壊れています。\n保存しようとした内容が写し["
                               + copy + "]に残っていたので、それを開きました。上書き保存すると[" + path + "]に書き込まれます。";

    shell.messages.clear();
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(shell.messages, std::vector<std::string>{opened});
    EXPECT_EQ(doc.GetYearSchedule()->GetHourNum(), 7u);
    {
        int bodyWrites = 0;
        const InPlaceWriteCall failing([&](InPlaceFileWriter::Part part, int fd, const void* data, std::size_t size,
                                           off_t offset) {
            if (part == InPlaceFileWriter::Part::Body && ++bodyWrites == 1) {
                errno = EIO;
                return ssize_t{-1};
            }
            return ::pwrite(fd, data, size, offset);
        });
        shell.messages.clear();
        EXPECT_FALSE(doc.DoFileSave());
    }
    EXPECT_EQ(shell.messages, std::vector<std::string>{"[" + path + "] ファイルの書き込みに失敗しました。入出力エラーが起きました。\n"
                                                       "別の名前で保存してください。"});
    EXPECT_EQ(ReadBytes(path), torn);
    EXPECT_EQ(ReadBytes(copy), whole);
    io.ReleaseLock();

    shell.messages.clear();
    DocFileIO againIo;
    CTavorinDoc again;
    again.SetFileIO(&againIo);
    EXPECT_TRUE(again.OpenDocumentFile(path));
    EXPECT_EQ(shell.messages, std::vector<std::string>{opened});
    EXPECT_EQ(again.GetYearSchedule()->GetHourNum(), 7u);
    again.SetFileIO(nullptr);
    SetActiveDoc(&doc);
}

// A colleague's save into the file that the full disk refuses names the year file the colleague saved, the
// cause, and what to do: free space, or save under another name.
TEST_F(DocSharedFolderTest, AColleaguesSaveOnAFullDiskNamesTheFileAndSaysToFreeSpace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    MakeStaffFolder(02775);
    const int code = RunAsUser(kTeacherA, [&] {
        if (!doc.OpenDocumentFile(path))
            return 10;
        InPlaceFileWriter::SetWriteCall([](InPlaceFileWriter::Part part, int fd, const void* data, std::size_t size,
                                           off_t offset) {
            if (part == InPlaceFileWriter::Part::Copy) {
                errno = ENOSPC;
                return ssize_t{-1};
            }
            return ::pwrite(fd, data, size, offset);
        });
        doc.SetModifiedFlag(true);
        shell.messages.clear();
        if (doc.DoFileSave())
            return 11;
        const std::string expected = "[" + path + "] ファイルの書き込みに失敗しました。ディスクの空き容量が足りません。\n"
                                     "不要なファイルを削除して空きを作ってからもう一度保存するか、別の名前で保存してください。";
        io.ReleaseLock();
        return shell.messages == std::vector<std::string>{expected} ? 0 : SayShown(12, shell.messages);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup"}));
}

// A sticky staff folder (3775), where nobody removes a colleague's file, with a year file of a third
// colleague's: a colleague's save killed once its copy was made leaves that copy; the other's saves into
// the file go on without a word, and the colleague's next save removes it.
TEST_F(DocSharedFolderTest, AKilledSavesCopyInAStickyFolderBlocksNoColleague)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    MakeStaffFolder(03775);
    constexpr uid_t kThirdTeacher = 1003;
    ASSERT_EQ(::chown(path.c_str(), kThirdTeacher, kTeachersGroup), 0);
    const std::string copy = InPlaceFileWriter::CopyPathFor(path);
    ASSERT_EQ(SaveKilledAt(kTeacherA, InPlaceFileWriter::Step::CopyChecked, 7), -1);
    ASSERT_EQ(OwnerOf(copy).uid, kTeacherA.uid);

    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(SaveAs(kTeacherB, 8), 0);
    EXPECT_EQ(HoursInFile(), 8u);
    EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup", ".school.tavo.saving"}));
    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(SaveAs(kTeacherA, 9), 0);
    EXPECT_EQ(HoursInFile(), 9u);
    EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup"}));
    EXPECT_EQ(OwnerOf(path), (Owner{kThirdTeacher, kTeachersGroup, 0664}));
}

// The owner's save, which puts a new file under the name, removes the leftovers of killed saves beside it
// too: copies of either name and the temporaries older versions made of a copy.
TEST_F(DocSharedFolderTest, TheOwnersSaveRemovesTheLeftoversOfKilledSaves)
{
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    {
        DocFileIO first;
        ASSERT_TRUE(first.Write(doc, path));
    }
    for (const char* leftover : {"/.school.tavo.saving", "/.school.tavo.saving-Qw3rty", "/..school.tavo.saving~AbC123"})
        WriteBytes(folder + leftover, "a killed save's");
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());
    io.ReleaseLock();
    EXPECT_EQ(EntryNames(folder), (std::set<std::string>{"school.tavo", "school.backup"}));
}
