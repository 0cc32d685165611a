#include "DocFileIO.h"

#include "DocFileIOTestFixture.h"
#include "DocTestSupport.h"
#include "NoLocksFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

// How the document's file layer holds the lock of the file it is bound to, as the user meets it.

namespace {

// Another program that opens the file and stays: 'O' when it opened it, 'R' when it was refused as open
// here, 'F' for any other failure.
std::unique_ptr<OtherProgram> AnotherProgramOpening(const std::string& path)
{
    return std::make_unique<OtherProgram>([&path](const auto& park) {
        RecordingDocShell childShell;
        DocFileIO childIo;
        CTavorinDoc childDoc;
        childDoc.SetFileIO(&childIo);
        const bool opened = childDoc.OpenDocumentFile(path);
        park(opened ? 'O'
             : childShell.messages == std::vector<std::string>{DocLockFile::HeldElsewhereMessage(path)} ? 'R'
                                                                                                     : 'F');
    });
}

class DocFileIOLockTest : public DocFileIOFixture {};

} // namespace

// Save As onto another name of the open file (a hard link) binds the document to that name under its
// lock: a second program is refused there, and the next save is this program's own, without a word.
TEST_F(DocFileIOLockTest, SaveAsOntoAnotherNameOfTheOpenFileMovesTheLockThere)
{
    const std::string path = dir / "school.tavo";
    const std::string other = dir / "year.tavo";
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);

    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(other));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(doc.GetPathName(), other);
    EXPECT_EQ(io.GetLockedPath(), other);
    EXPECT_TRUE(Exists(other + ".lock"));
    EXPECT_FALSE(Exists(path + ".lock"));
    EXPECT_EQ(AnotherProgramOpening(other)->Answer(), 'R');

    doc.GetYearSchedule()->SetHourNum(7);
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(io.GetLockedPath(), other);
    EXPECT_EQ(AnotherProgramOpening(other)->Answer(), 'R');
}

// On a file system that takes no locks the document opens, under its lock file alone, which a second
// program meets; that the file's other names are not kept out is said once in the run. Closing leaves no
// lock file, and one a killed program left is replaced.
TEST_F(DocFileIOLockTest, AFileSystemWithoutLocksOpensTheDocumentAndSaysOnceWhatItCannotKeepOut)
{
    const std::string path = dir / "school.tavo";
    const std::string second = dir / "second.tavo";
    {
        DocFileIO writer;
        ASSERT_TRUE(writer.Write(doc, path));
        ASSERT_TRUE(writer.Write(doc, second));
    }
    NoLocksFolder noLocks(dir.Path());

    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(shell.messages, std::vector<std::string>{DocLockFile::PresenceOnlyMessage(path)});
    EXPECT_EQ(io.GetLockedPath(), path);
    EXPECT_EQ(AnotherProgramOpening(path)->Answer(), 'R');

    shell.messages.clear();
    ASSERT_TRUE(doc.OpenDocumentFile(second));
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(AnotherProgramOpening(path)->Answer(), 'O');
    EXPECT_EQ(AnotherProgramOpening(second)->Answer(), 'R');

    io.ReleaseLock();
    EXPECT_FALSE(Exists(second + ".lock"));
    // The other program was killed with the first file open: the next open replaces its lock file.
    EXPECT_TRUE(Exists(path + ".lock"));
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_TRUE(shell.messages.empty());
    io.ReleaseLock();
    EXPECT_FALSE(Exists(path + ".lock"));
    EXPECT_EQ(DocLockFile::PresenceOnlyMessage("/data/学校.tavo"),
              "[/data/学校.tavo]のある場所はファイルのロックに対応していません。"
              "ほかのプログラムが同時に開くのはロックファイルだけで防ぎ、このファイルの別の名前(ハードリンク)から"
              "開かれるのは防げません。");
}
