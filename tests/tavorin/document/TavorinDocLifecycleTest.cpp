/*
 * Checks a document's life from File > New through opening and emptying to teardown. A scripted
 * reader takes the place of the disk and notes the paths it is given, while the recording shell
 * supplies prepared answers and logs the questions it is asked. The tests queue the answers first,
 * then call the document, and compare the log, the paths, the contents and the number of rebuilt
 * events. The start choice is offered once per document, so tests that need it again create a new
 * one.
 */
#include "TavorinDoc.h"

#include "DocSchoolBuilder.h"
#include "DocTestSupport.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "RecentFileList.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads a "file" by building the school, or fails, as told.
class ScriptedFileIO : public CTavorinDoc::FileIO {
public:
    // The path is noted before the result is decided, so failed reads are listed as well.
    bool Read(CTavorinDoc& doc, const std::string& path) override
    {
        reads.push_back(path);
        if (!readOk)
            return false;
        BuildSchool(doc, SchoolShape());
        return true;
    }
    bool Write(CTavorinDoc&, const std::string& path) override
    {
        writes.push_back(path);
        return true;
    }
    void ReleaseLock() override { ++releases; }

    bool readOk = true;
    int releases = 0;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
};

class RebuiltSpy : public CTavorinDocReceiver {
public:
    void OnDocumentRebuilt(CTavorinDoc*) override { ++rebuilt; }
    int rebuilt = 0;
};

// io and recent are declared before doc and therefore destroyed after it, so the pointers doc was
// given stay valid for its whole life.
class LifecycleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveDoc(&doc);
        doc.SetFileIO(&io);
        doc.SetRecentFileList(&recent);
        doc.AddReceiver(&spy);
    }
    void TearDown() override { SetActiveDoc(nullptr); }

    RecordingDocShell shell;
    ScriptedFileIO io;
    RecentFileList recent;
    CTavorinDoc doc;
    RebuiltSpy spy;
};

// With nothing queued, the shell cancels the start choice and declines the yes/no question. A
// cancelled choice still uses up the one offer.
TEST_F(LifecycleFixture, StartChoiceIsOfferedOnceEvenWhenCancelled)
{
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(spy.rebuilt, 0); // Cancel: left empty, nothing sent
    EXPECT_FALSE(doc.IsFirstNew());
    EXPECT_TRUE(doc.OnNewDocument());
    // The second goes to the new-year flow, declined here at its first question.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"start", "yesno:新規作成しますか？"}));
    EXPECT_EQ(spy.rebuilt, 1); // the end of File > New
}

// Choice 1 is the first entry offered, and the file added last comes first. The title is the file
// name without folder and extension.
TEST_F(LifecycleFixture, RecentFileOpensThroughTheNormalOpen)
{
    recent.Add("/s/old.tavo");
    recent.Add("/s/school.tavo");
    shell.startChoices.push_back(1);
    // Values other than -1 are set so that the reset during the open can be seen.
    doc.GetRememberedAnswers() = {1, 2, 3};
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(shell.offeredRecent, (std::vector<std::string>{"/s/school.tavo", "/s/old.tavo"}));
    EXPECT_EQ(io.reads, std::vector<std::string>{"/s/school.tavo"});
    EXPECT_EQ(doc.GetPathName(), "/s/school.tavo");
    EXPECT_EQ(doc.GetTitle(), "school");
    EXPECT_EQ(doc.GetTeacherList()->GetCount(), 3u);
    EXPECT_EQ(doc.GetRememberedAnswers(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(spy.rebuilt, 2); // the load, then the end of File > New
}

// After a failed read the document keeps neither the path nor the title of the file it tried.
TEST_F(LifecycleFixture, FailedRecentFileLeavesAnUntitledEmptyDocument)
{
    recent.Add("/s/broken.tavo");
    io.readOk = false;
    shell.startChoices.push_back(1);
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "");
    EXPECT_EQ(doc.GetTeacherList()->GetCount(), 0u);
}

// The recent list is empty, so choice 3 points to no entry and nothing is read.
TEST_F(LifecycleFixture, EmptyRecentEntryDoesNothingButTheResetEventIsSent)
{
    shell.startChoices.push_back(3);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(io.reads.empty());
    EXPECT_EQ(spy.rebuilt, 1);
}

TEST_F(LifecycleFixture, OtherChoicesRunTheNewYearOrTheFileChoice)
{
    // Records the new-year flows started instead of running them.
    class NewYearSpy : public CTavorinDoc {
    public:
        bool CreateNewYear(bool fromWorkbook) override
        {
            flows.push_back(fromWorkbook);
            return true;
        }
        std::vector<bool> flows;
    } first;
    // Choice -1 starts the new year from a workbook, which the spy records as true; the later
    // plain File > New records false. Choice 5 below asks the shell for a path and opens it.
    shell.startChoices.push_back(-1);
    first.OnNewDocument();
    EXPECT_EQ(first.flows, std::vector<bool>{true});
    // Later File > New goes straight to the new year.
    first.OnNewDocument();
    EXPECT_EQ(first.flows, (std::vector<bool>{true, false}));

    CTavorinDoc second;
    second.SetFileIO(&io);
    shell.startChoices.push_back(5);
    shell.openPaths.push_back(std::string("/s/chosen.tavo"));
    second.OnNewDocument();
    EXPECT_EQ(io.reads, std::vector<std::string>{"/s/chosen.tavo"});
    EXPECT_EQ(second.GetTitle(), "chosen");
    second.SetFileIO(nullptr);
}

// Something is put into every area checked below, so a part that the reset skipped would show. The
// result tells whether subject and class pairs were held: true the first time, false on the second
// call, when the list is already empty.
TEST_F(LifecycleFixture, ResetContentsEmptiesTheDocumentAndAnswersWhetherPairsWereHeld)
{
    BuildSchool(doc, SchoolShape());
    ASSERT_GT(doc.GetSubjectRoomList()->GetCount(), 0u);
    doc.SelectCell(SelCellInfo(doc.GetMatrixTeacherHour().get(), CPoint(0, 0), SELKIND_CELL), false);
    doc.GetUnclaimedTags().push_back("Unknown");
    doc.SetClipboardText("a\tb");
    auto condition = CreateWarningCondition(&doc, 1);
    ASSERT_TRUE(condition);
    condition->SetName("隣接");
    doc.GetWarningConditions().AddCondition(condition, 0);
    doc.GetWarningConditions().SetEnable(false);

    EXPECT_TRUE(doc.ResetContents());
    EXPECT_TRUE(doc.GetSelection().empty());
    EXPECT_EQ(doc.GetCommandManager().GetPosition(), -1);
    EXPECT_EQ(doc.GetClipboardText(), "");
    EXPECT_TRUE(doc.GetUnclaimedTags().empty());
    EXPECT_EQ(doc.GetWarningConditions().GetCount(), 0u);
    EXPECT_TRUE(doc.GetWarningConditions().IsEnable());
    EXPECT_EQ(doc.GetYearTypeList()->GetCount(), 0u);
    EXPECT_EQ(doc.GetWeekList()->GetCount(), 0u);
    EXPECT_TRUE(doc.IsSubjectRoomListStale());
    // The old pairs are still available after the reset, although the live list is marked stale.
    EXPECT_FALSE(doc.GetPreviousSubjectRooms().empty());
    EXPECT_EQ(doc.GetMatrixTeacherHour()->GetRowCount(), 0u);
    EXPECT_EQ(doc.GetYearSchedule()->GetDayCount(), 0u);
    EXPECT_FALSE(doc.ResetContents());
}

TEST(TavorinDocTeardown, ClearAllSavesTheSettingsOnce)
{
    TempFolder folder;
    const std::string path = folder / "Tavorin.ini";
    IniFile ini;
    ini.Load(path);
    RecordingDocShell shell;
    shell.SetSettingFiles(&ini, nullptr);
    ScriptedFileIO io;
    {
        CTavorinDoc doc;
        doc.SetFileIO(&io);
        doc.SetPathName("/s/a.tavo", false);
        doc.ClearAll();
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(ini.GetString("BoolVal", "BOOL_ENABLE_MOVE_LIMIT", "").empty());
        EXPECT_EQ(doc.GetPathName(), "");
        // The file is removed between the two calls, so its absence afterwards shows that the
        // second ClearAll did not write the settings again.
        std::filesystem::remove(path);
        doc.ClearAll();
        EXPECT_FALSE(std::filesystem::exists(path));
        // Still safe to use after teardown.
        EXPECT_FALSE(doc.SetViewMatrixType(doc.GetViewMatrixType()));
        EXPECT_EQ(doc.GetHeaderCellList(CellKind::Subject)->GetCount(), 0u);
    }
    // This is checked after doc has been destroyed, so releases made during destruction count too
    // and only a minimum is required.
    EXPECT_GE(io.releases, 2);
}

// Kinds without a list of this sort give null, so callers must test the result. The simple hours
// are reached through GetSimpleHourList instead.
TEST_F(LifecycleFixture, UnknownKindsHaveNoList)
{
    EXPECT_FALSE(doc.GetHeaderCellList(CellKind::Lesson));
    EXPECT_FALSE(doc.GetHeaderCellList(CellKind::SimpleHour));
    EXPECT_TRUE(doc.GetHeaderCellList(CellKind::FldName));
}

} // namespace
