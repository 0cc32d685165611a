#include "DocFileIO.h"

#include "DocBackup.h"
#include "DocFileIOTestFixture.h"
#include "InPlaceFileWriter.h"
#include "YearSchedule.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DocSaveOverCutShortTest : public DocFileIOFixture {
protected:
    // The year file at path with `hours` hours, then a save into it of the year with `cutHours` hours,
    // killed halfway: the file torn and carrying its mark, the whole new year in the hidden copy.
    void MakeCutShortFile(unsigned hours, unsigned cutHours)
    {
        doc.GetYearSchedule()->SetHourNum(hours);
        {
            DocFileIO first;
            ASSERT_TRUE(first.Write(doc, path));
            first.ReleaseLock();
        }
        doc.GetYearSchedule()->SetHourNum(cutHours);
        const docfile::Bytes bytes = docfile::SaveDocument(doc);
        const int code = RunInChild([&] {
            InPlaceFileWriter::SetStepHook([](InPlaceFileWriter::Step step) {
                if (step == InPlaceFileWriter::Step::BodyWritten)
                    ::raise(SIGKILL);
            });
            InPlaceFileWriter::WriteFile(path, bytes.data(), bytes.size());
            return 0;
        });
        ASSERT_EQ(code, -1);
        ASSERT_EQ(InPlaceFileWriter::CutShortCopyOf(path), copy);
        ASSERT_EQ(ReadBytes(copy), std::string(bytes.begin(), bytes.end()));
    }

    std::string path = dir / "school.tavo";
    std::string copy = InPlaceFileWriter::CopyPathFor(path);
    std::string backups = DocBackup::BackupFolderFor(path);
};

} // namespace

// Save As of another document over a year file whose save into it was cut short: the file then holds the
// saved document, and the whole copy its mark named, the newest version of that year, is kept as the
// backup copy a Save As over any other file leaves. A link at the copy's name is no copy: the file's own
// bytes are backed up then, never the file the link leads to (another one of the user's own).
TEST_F(DocSaveOverCutShortTest, SaveAsOverAFileCutShortKeepsItsWholeCopyAsTheBackup)
{
    struct Case {
        const char* name;
        bool linkAtTheCopy;
    };
    for (const Case& c : {Case{"the whole copy", false}, Case{"a link at the copy's name", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        path = here / "school.tavo";
        copy = InPlaceFileWriter::CopyPathFor(path);
        backups = DocBackup::BackupFolderFor(path);
        MakeCutShortFile(6, 7);
        const std::string newest = ReadBytes(copy);
        const std::string torn = ReadBytes(path);
        const std::string privateYear = here / "private.tavo";
        if (c.linkAtTheCopy) {
            ASSERT_EQ(::rename(copy.c_str(), privateYear.c_str()), 0);
            ASSERT_EQ(::chmod(privateYear.c_str(), 0600), 0);
            ASSERT_EQ(::symlink(privateYear.c_str(), copy.c_str()), 0);
        }

        doc.GetYearSchedule()->SetHourNum(9);
        const docfile::Bytes saved = docfile::SaveDocument(doc);
        shell.messages.clear();
        DocFileIO another;
        ASSERT_TRUE(another.Write(doc, path));
        another.ReleaseLock();
        EXPECT_TRUE(shell.messages.empty());
        EXPECT_TRUE(ReadBytes(path) == std::string(saved.begin(), saved.end()));

        const auto names = DocBackup::ListCopies(backups, "school");
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(ReadBytes(backups + "/" + names.front()) == (c.linkAtTheCopy ? torn : newest));
        if (c.linkAtTheCopy) {
            EXPECT_TRUE(ReadBytes(privateYear) == newest);
        }
    }
}
