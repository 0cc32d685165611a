// Every document that opens can be saved: a text the file cannot hold stops the save before anything
// is written, naming the item and the character; a damaged byte of a file reads as a mark the file
// holds, and the file saves again.

#include "DocEditTestSupport.h"
#include "DocFileIO.h"
#include "DocTestSupport.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace edittest;

namespace {

class DocUnstorableTextTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        doc.SetFileIO(&io);
        ASSERT_TRUE(doc.DoSave(path));
        saved = ReadBytes(path);
        entries = EntryNames(dir.Path());
        shell.messages.clear();
    }
    void TearDown() override { doc.SetFileIO(nullptr); }

    // The save is refused with this one message, and the folder is as it was: the file byte for byte,
    // no backup copy, no temporary. The document stays modified, bound to its file and locked.
    void ExpectRefusedSave(const std::string& message)
    {
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(shell.messages, std::vector<std::string>{message});
        EXPECT_TRUE(ReadBytes(path) == saved);
        EXPECT_EQ(EntryNames(dir.Path()), entries);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), path);
        EXPECT_EQ(io.GetLockedPath(), path);
        shell.messages.clear();
    }

    TempFolder dir;
    const std::string path = dir / "school.tavo";
    DocFileIO io;
    std::string saved;
    std::set<std::string> entries;
};

// A name typed with an input method that offers characters beyond the file's code page.
TEST_F(DocUnstorableTextTest, AnEnteredNameStopsTheSaveNamingTheTeacherAndTheCharacter)
{
    CellBase2& teacher = *doc.GetTeacherList()->GetCells()[0];
    teacher.SetName("𠮷田");
    doc.SetModifiedFlag(true);
    ExpectRefusedSave("先生「𠮷田」の「𠮷」はファイルに保存できない文字です。");

    teacher.SetName("吉田");
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocUnstorableTextTest, PastedTextStopsTheSaveUntilItIsUndone)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    MatrixBase2& matrix = *doc.GetMatrixYearSchedule();
    const int event = plan.GetFldColIdx(YearScheduleFiledType::FLD_SCHOOL_EVENT);
    doc.ClearSelection();
    doc.SetSelection({SelCellInfo(&matrix, CPoint(event, 10), SELKIND_CELL)}, false);
    doc.OnClipboardUpdate(std::string("遠足🍙持参"));
    ASSERT_TRUE(ops.Paste());
    ExpectRefusedSave("「遠足🍙持参」の「🍙」はファイルに保存できない文字です。");

    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());
}

// Damaged bytes in a teacher's name: the file opens with one warning in Japanese naming the
// teacher, the name holds the mark, and the document saves and opens again without a word.
TEST_F(DocUnstorableTextTest, ADamagedByteReadsAsTheMarkAndTheFileSavesAgain)
{
    // The first character of a teacher's name, wherever the file holds it (the list, the timetable
    // patterns' row labels), becomes two bytes no text has.
    const std::string name = doc.GetTeacherList()->GetCells()[0]->GetName();
    const std::string stored = TextCodec::Utf8ToCp932(name).text;
    std::string damaged = saved;
    int places = 0;
    for (size_t at = damaged.find(stored); at != std::string::npos; at = damaged.find(stored, at + 1), ++places)
        damaged.replace(at, 2, "\xFF\xFF");
    ASSERT_GT(places, 1);
    WriteBytes(path, damaged);
    const std::string repaired = "〓〓" + name.substr(3);
    doc.SetModifiedFlag(false);

    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(shell.messages,
              std::vector<std::string>{"読めない文字を「〓」に置き換えました。(先生「" + repaired + "」)"});
    ASSERT_TRUE(doc.GetTeacherList()->GetCellByName(repaired));
    shell.messages.clear();

    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(shell.messages.empty());
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(doc.GetTeacherList()->GetCellByName(repaired));
}

} // namespace
