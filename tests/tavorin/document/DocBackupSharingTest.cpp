#include "DocFileIO.h"

#include "DocBackup.h"
#include "StaffFolderFixture.h"
#include "TestUsers.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only root can make a colleague's file and become the colleagues.
constexpr const char* kNotRoot = "not root: no colleague to be had";

struct stat StatOf(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st;
}

class DocBackupSharingTest : public StaffFolderFixture {
protected:
    // The staff folder in here, root's and of group `group`, with mode; the year file in it the second
    // teacher's, of the teachers' group, 664.
    void MakeStaffFolder(const TempFolder& here, gid_t group, mode_t mode)
    {
        PlaceIn(here);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
        PutColleaguesYearFile();
    }
};

} // namespace

// Teachers of one group save their year file in turn in staff folders whose own group is not theirs or
// that are sticky, as staff shares often are. Whoever made the backup folder, it has the year file's
// group, the group's access and the setgid bit, so every teacher's save leaves its copy there, of the
// group too, without a word.
TEST_F(DocBackupSharingTest, EveryTeacherWhoMaySaveTheYearMakesItsBackupCopyWhoeverMadeTheBackupFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNotRoot;
    PinnedWallClock clock{2025, 6, 2, 9, 0};
    struct Case {
        const char* name;
        gid_t group;
        mode_t mode;
    };
    const Case cases[] = {
        {"sticky, root's group", 0, 01777},
        {"root's group, open to all", 0, 0777},
        {"sticky and setgid, the teachers' group", kTeachersGroup, 03775},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        MakeStaffFolder(here, c.group, c.mode);

        unsigned hours = 5;
        std::size_t copies = 0;
        for (const TestUser* saver : {&kTeacherA, &kTeacherB, &kTeacherA, &kTeacherB}) {
            SCOPED_TRACE("saved by " + std::to_string(saver->uid));
            clock.Advance(std::chrono::seconds(1));
            ASSERT_EQ(SaveAs(*saver, ++hours), 0);
            const struct stat shared = StatOf(backups);
            EXPECT_EQ(shared.st_uid, kTeacherA.uid);
            EXPECT_EQ(shared.st_gid, kTeachersGroup);
            EXPECT_EQ(shared.st_mode & 07777, 02775u);
            const auto names = DocBackup::ListCopies(backups, "school");
            ASSERT_EQ(names.size(), ++copies);
            EXPECT_EQ(StatOf(backups + "/" + names.back()).st_gid, kTeachersGroup);
        }
    }
}
