#include "AutoSaveTestSupport.h"

#include "DocBackup.h"

#include <filesystem>

using namespace docfile;

namespace {

// The document bound to its file and modified since; copies go beside it.
class DocFileIOCopyTest : public AutoSaveTest {
protected:
    void SetUp() override
    {
        AutoSaveTest::SetUp();
        ASSERT_TRUE(doc.DoSave(docPath));
        doc.SetModifiedFlag(true);
    }

    const std::string docPath = dir / "school.tavo";
    const std::string copyPath = dir / "school.123-0badcafe.tavo";
};

} // namespace

TEST_F(DocFileIOCopyTest, ACopyLeavesTheDocumentItsFileAndItsLockAlone)
{
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified ? "modified" : "unmodified");
        doc.SetModifiedFlag(modified);
        const std::vector<std::string> recentBefore = recent.GetEntries();
        const std::string fileBefore = ReadBytes(docPath);
        std::string error;
        ASSERT_TRUE(io.WriteCopy(doc, copyPath, error)) << error;
        EXPECT_TRUE(ReadBytes(copyPath) == CurrentBytes());
        EXPECT_EQ(doc.IsModified(), modified);
        EXPECT_EQ(doc.GetPathName(), docPath);
        EXPECT_EQ(doc.GetTitle(), "school");
        EXPECT_EQ(recent.GetEntries(), recentBefore);
        EXPECT_EQ(io.GetLockedPath(), docPath);
        EXPECT_TRUE(Exists(docPath + ".lock"));
        EXPECT_FALSE(Exists(copyPath + ".lock"));
        EXPECT_EQ(ReadBytes(docPath), fileBefore);
    }
    // The second copy backed up the first beside it, as every save does.
    EXPECT_EQ(DocBackup::ListCopies(DocBackup::BackupFolderFor(copyPath), "school.123-0badcafe").size(), 1u);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(DocFileIOCopyTest, AFailedCopyIsQuietKeepsTheFlagAndTheEarlierCopy)
{
    std::string error;
    ASSERT_TRUE(io.WriteCopy(doc, copyPath, error));
    const std::string earlier = ReadBytes(copyPath);
    // A folder where the temporary file would go makes the write fail.
    const std::string blocked = dir / "blocked";
    std::filesystem::create_directories(blocked + "/copy.tavo");
    EXPECT_FALSE(io.WriteCopy(doc, blocked + "/copy.tavo", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(ReadBytes(copyPath) == earlier);
    EXPECT_EQ(io.GetLockedPath(), docPath);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(DocFileIOCopyTest, ACopyReadsBackWithoutLockingItOrLettingGoOfTheOpenFile)
{
    std::string error;
    ASSERT_TRUE(io.WriteCopy(doc, copyPath, error));
    const std::string written = ReadBytes(copyPath);
    CTavorinDoc restored, direct;
    ASSERT_EQ(io.ReadCopy(restored, copyPath), DocFileIO::CopyRead::Read);
    LoadDocument(direct, Bytes(written.begin(), written.end()));
    SetActiveDoc(&doc);
    // Compared whole, not printed: a document's bytes fill a screen.
    EXPECT_TRUE(SaveDocument(restored) == SaveDocument(direct));
    EXPECT_FALSE(Exists(copyPath + ".lock"));
    EXPECT_EQ(io.GetLockedPath(), docPath);

    // What could not be read is said by the caller, who names the copy.
    WriteBytes(copyPath, "not a document");
    CTavorinDoc broken;
    EXPECT_EQ(io.ReadCopy(broken, copyPath), DocFileIO::CopyRead::Damaged);
    EXPECT_EQ(io.ReadCopy(broken, copyPath + "-gone"), DocFileIO::CopyRead::Unreadable);
    SetActiveDoc(&doc);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(io.GetLockedPath(), docPath);
}
