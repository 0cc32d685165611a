#include "DocFileIO.h"

#include "DocBackup.h"
#include "DocFileIOTestFixture.h"
#include "InPlaceFileWriter.h"
#include "StaffRoomUsers.h"
#include "../../lib/utils/TestClock.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace staff_room;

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

// What a child saw, said on its error stream, for a code that does not say enough.
int Say(int code, const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        std::fprintf(stderr, "shown: %s\n", message.c_str());
    return code;
}

// The staff room's folder on the school's server, root's and of the staff room's group (775, or 2775
// where new files take its group), with the year file in it: a colleague's (the second), of the group,
// 664.
class DocSharedFolderTest : public DocFileIOFixture {
protected:
    void MakeStaffFolder(mode_t mode)
    {
        ::chmod(dir.Path().c_str(), 0755);
        ASSERT_EQ(::mkdir(folder.c_str(), 0775), 0);
        ASSERT_EQ(::chown(folder.c_str(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        DocFileIO other;
        ASSERT_TRUE(other.Write(doc, path));
        other.ReleaseLock();
        ASSERT_EQ(::chown(path.c_str(), kSecond, kGroup), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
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

    // The colleague opens the year file, gives the year `hours` hours and saves it; 0 when that went
    // without a word.
    int SaveAs(uid_t colleague, unsigned hours)
    {
        return RunAsColleague(colleague, [&] {
            shell.messages.clear();
            // A program of its own, with nothing open yet.
            doc.SetModifiedFlag(false);
            if (!doc.OpenDocumentFile(path))
                return Say(10, shell.messages);
            doc.GetYearSchedule()->SetHourNum(hours);
            doc.SetModifiedFlag(true);
            if (!doc.DoFileSave())
                return Say(11, shell.messages);
            // The program ends as a program does, letting go of the file's lock.
            io.ReleaseLock();
            return shell.messages.empty() ? 0 : Say(12, shell.messages);
        });
    }

    std::string folder = dir / "staff";
    std::string path = folder + "/school.tavo";
    std::string backups = DocBackup::BackupFolderFor(path);
};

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
        folder = here / "staff";
        path = folder + "/school.tavo";
        backups = DocBackup::BackupFolderFor(path);
        ::chmod(here.Path().c_str(), 0755);
        MakeStaffFolder(folderMode);

        unsigned hours = 5;
        std::size_t copies = 0;
        for (const uid_t saver : {kFirst, kSecond, kFirst, kSecond}) {
            SCOPED_TRACE("saved by " + std::to_string(saver));
            clock.Advance(std::chrono::seconds(1));
            const int code = SaveAs(saver, ++hours);
            ASSERT_EQ(code, 0);
            EXPECT_EQ(HoursInFile(), hours);
            EXPECT_EQ(OwnerOf(path), (Owner{kSecond, kGroup, 0664}));
            EXPECT_EQ(OwnerOf(backups).gid, kGroup);
            EXPECT_EQ(OwnerOf(backups).mode, (folderMode & 02000) | 0775);
            const auto names = DocBackup::ListCopies(backups, "school");
            ASSERT_EQ(names.size(), ++copies);
            EXPECT_EQ(OwnerOf(backups + "/" + names.back()).gid, kGroup);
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
        folder = here / "staff";
        path = folder + "/school.tavo";
        ::chmod(here.Path().c_str(), 0755);
        doc.GetYearSchedule()->SetHourNum(6);
        MakeStaffFolder(02775);
        const std::string copy = InPlaceFileWriter::CopyPathFor(path);

        const int killed = RunAsColleague(kFirst, [&] {
            if (!doc.OpenDocumentFile(path))
                return 10;
            InPlaceFileWriter::SetStepHook([&](Step reached) {
                if (reached == c.step)
                    ::raise(SIGKILL);
            });
            doc.GetYearSchedule()->SetHourNum(7);
            doc.SetModifiedFlag(true);
            doc.DoFileSave();
            return 11;
        });
        ASSERT_EQ(killed, -1);
        const std::string saved = ReadBytes(copy);
        ASSERT_FALSE(saved.empty());

        // The killed colleague starts again (the lock files it left are its own).
        const int code = RunAsColleague(kFirst, [&] {
            shell.messages.clear();
            if (!doc.OpenDocumentFile(path))
                return Say(10, shell.messages);
            const std::vector<std::string> expected =
                c.cutShort ? std::vector<std::string>{"[" + path + "] ファイルは保存の途中で止まったため、壊れています。\n"
                                                      "保存しようとした内容が写し[" + copy + "]に残っていたので、"
                                                      "それを開きました。上書き保存すると[" + path + "]に書き込まれます。"}
                           : std::vector<std::string>{};
            if (shell.messages != expected)
                return Say(11, shell.messages);
            if (doc.GetYearSchedule()->GetHourNum() != c.hoursOpened || doc.IsModified() != c.cutShort)
                return 12;
            if (!doc.DoFileSave() || doc.IsModified())
                return Say(13, shell.messages);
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
        EXPECT_EQ(OwnerOf(path), (Owner{kSecond, kGroup, 0664}));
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
    ASSERT_EQ(::chown(backups.c_str(), kSecond, kSecond), 0);
    const std::string copy = backups + "/" + DocBackup::CopyNameFor(path, clock.Seconds());

    const int code = RunAsColleague(kFirst, [&] {
        shell.messages.clear();
        if (!doc.OpenDocumentFile(path))
            return 10;
        doc.SetModifiedFlag(true);
        if (!doc.DoFileSave())
            return Say(11, shell.messages);
        io.ReleaseLock();
        const std::string expected = "[" + path + "] ファイルは保存しましたが、保存前のバックアップを作成できませんでした。\n"
                                     "ファイルののコピーに失敗しました。[" + path + "]→[" + copy + "]書き込む権限がありません。\n"
                                     "フォルダ[" + backups + "]に書き込めるよう、フォルダの持ち主か管理者に頼んでください。";
        return shell.messages == std::vector<std::string>{expected} ? 0 : Say(12, shell.messages);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(DocBackup::ListCopies(backups, "school").empty());

    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(SaveAs(kSecond, 7), 0);
    EXPECT_EQ(OwnerOf(backups), (Owner{kSecond, kGroup, 0775}));
    clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(SaveAs(kFirst, 8), 0);
    EXPECT_EQ(DocBackup::ListCopies(backups, "school").size(), 2u);
}
