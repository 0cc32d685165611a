#pragma once

#include "DocBackup.h"
#include "DocFileIOTestFixture.h"
#include "TestUsers.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// What a child saw, said on its error stream, for a code that does not say enough.
inline int SayShown(int code, const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        std::fprintf(stderr, "shown: %s\n", message.c_str());
    return code;
}

// The staff room's folder on the school's server with the year file in it, which the teachers of one group
// save in turn, each in a program (a child process) of their own.
class StaffFolderFixture : public DocFileIOFixture {
protected:
    // The staff folder goes into here, a case's own folder.
    void PlaceIn(const TempFolder& here)
    {
        folder = here / "staff";
        path = folder + "/school.tavo";
        backups = DocBackup::BackupFolderFor(path);
        ::chmod(here.Path().c_str(), 0755);
    }

    // The year file in the staff folder, made already: a colleague's (the second), of the teachers' group,
    // 664.
    void PutColleaguesYearFile()
    {
        DocFileIO other;
        ASSERT_TRUE(other.Write(doc, path));
        other.ReleaseLock();
        ASSERT_EQ(::chown(path.c_str(), kTeacherB.uid, kTeachersGroup), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    }

    // The colleague opens the year file, gives the year `hours` hours and saves it: 0 when that went
    // without a word; 10 when the open, 11 when the save failed, 12 when either said something.
    int SaveAs(const TestUser& colleague, unsigned hours)
    {
        return RunAsUser(colleague, [&] {
            shell.messages.clear();
            // A program of its own, with nothing open yet.
            doc.SetModifiedFlag(false);
            if (!doc.OpenDocumentFile(path))
                return SayShown(10, shell.messages);
            doc.GetYearSchedule()->SetHourNum(hours);
            doc.SetModifiedFlag(true);
            if (!doc.DoFileSave())
                return SayShown(11, shell.messages);
            // The program ends as a program does, letting go of the file's lock.
            io.ReleaseLock();
            return shell.messages.empty() ? 0 : SayShown(12, shell.messages);
        });
    }

    std::string folder = dir / "staff";
    std::string path = folder + "/school.tavo";
    std::string backups = DocBackup::BackupFolderFor(path);
};
