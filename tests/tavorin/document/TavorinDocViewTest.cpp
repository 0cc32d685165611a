/*
 * Exercises the view state of CTavorinDoc: which matrix and work area are current, how a selection
 * travels through a view switch, and what is stored, announced or refused on the way. ViewFixture
 * attaches a settings store to the shell, then creates the document, builds a school in it and
 * registers a ViewSpy. A test calls a setter and compares three witnesses: the document's own
 * getters, the values in the store, and the callbacks the spy wrote down in order. The constructor
 * test works without the fixture, because the stored values must be in place before the document
 * exists.
 */
#include "TavorinDoc.h"

#include "DocSchoolBuilder.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "YearScheduleFiledType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the document announces and gives preset answers to the two questions that need one.
// With both answers left at false a switch goes ahead, so a test sets a flag only to change that.
class ViewSpy : public CTavorinDocReceiver {
public:
    bool VetoViewMatrixType(CTavorinDoc*, int, int) override
    {
        ++vetoAsked;
        return veto;
    }
    void OnViewMatrixTypeChanged(CTavorinDoc*, int oldType, int newType) override
    {
        changes.push_back({oldType, newType});
    }
    bool ShowCell(CTavorinDoc*, MatrixBase2*, const CPoint& pos) override
    {
        shown.push_back(pos);
        return answerShow;
    }
    void OnCurWeekABChanged(CTavorinDoc*, int oldIndex, int newIndex) override { weeks.push_back({oldIndex, newIndex}); }
    void OnEditLockChanged(CTavorinDoc*) override { ++locks; }
    void OnMatrixUndoRedo(CTavorinDoc*, MatrixBase2* matrix) override { undone.push_back(matrix); }

    bool veto = false;
    bool answerShow = false;
    int vetoAsked = 0;
    int locks = 0;
    std::vector<std::pair<int, int>> changes;
    std::vector<std::pair<int, int>> weeks;
    std::vector<CPoint> shown;
    // Plain pointers, compared by identity only; the spy doesn't own the matrices.
    std::vector<MatrixBase2*> undone;
};

class ViewFixture : public ::testing::Test {
protected:
    // The store must be attached before the document is constructed, since the constructor reads
    // its settings from there. The spy joins last, so nothing announced while the school is built
    // gets into its records.
    void SetUp() override
    {
        shell.SetSettingFiles(&ini, nullptr);
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        BuildSchool(*doc, SchoolShape());
        doc->AddReceiver(&spy);
    }
    // Resets the document by hand because spy is declared after doc: members go in reverse order,
    // so the spy would otherwise be destroyed while the document still had it registered.
    void TearDown() override
    {
        doc.reset();
        SetActiveDoc(nullptr);
        shell.SetSettingFiles(nullptr, nullptr);
    }

    IniFile ini;
    RecordingDocShell shell;
    std::unique_ptr<CTavorinDoc> doc;
    ViewSpy spy;
};

TEST(TavorinDocViewSettings, ConstructorReadsThePerUserSettings)
{
    IniFile ini;
    for (auto [key, value] : std::vector<std::pair<const char*, int>>{{"ViewMatrixType", 5},
                                                                      {"WorkAreaDistType", 0},
                                                                      {"DrawSumOffsetType", 2},
                                                                      {"DrawSubjectRoomWeekAllCellFlag", 1},
                                                                      {"DrawSubjectRoomWeekDrawTeancerFlag", 0},
                                                                      {"FontSize", 18}})
        ini.SetInt("Setting", key, value);
    RecordingDocShell shell;
    shell.SetSettingFiles(&ini, nullptr);
    {
        // Each document lives in a block of its own, so it is gone before the setting is rewritten
        // and the next constructor reads the new value.
        CTavorinDoc doc;
        // A type naming no view shows the actual lessons and keeps the stored value.
        EXPECT_EQ(doc.GetViewMatrixType(), 5);
        EXPECT_EQ(doc.GetCurrentMatrix(), doc.GetMatrixTeacherHour());
        EXPECT_EQ(doc.GetCurrentWorkArea(), doc.GetWorkArea(0));
        EXPECT_FALSE(doc.IsPlanDisplay());
        EXPECT_EQ(doc.GetWorkAreaDistType(), 0);
        EXPECT_EQ(doc.GetDrawSumOffsetType(), 2);
        EXPECT_TRUE(doc.GetDrawSubjectRoomWeekAllCellFlag());
        EXPECT_FALSE(doc.GetDrawSubjectRoomWeekDrawTeancerFlag());
        // This key is the one not stored above, so the expected true is the flag's default.
        EXPECT_TRUE(doc.GetDrawSubjectRoomWeekDrawRoomFlag());
        EXPECT_EQ(doc.GetFontSize(), 18);
    }
    ini.SetInt("Setting", "ViewMatrixType", 3);
    {
        CTavorinDoc doc;
        EXPECT_EQ(doc.GetCurrentMatrix(), doc.GetMatrixTeacherHourPlan());
        EXPECT_TRUE(doc.IsPlanDisplay());
    }
    ini.SetInt("Setting", "ViewMatrixType", 1);
    {
        CTavorinDoc doc;
        // With no index chosen yet, the timetable view starts on the first timetable.
        EXPECT_EQ(doc.GetCurrentMatrix(), doc.GetTeacherScheduleMatrix(0));
        EXPECT_EQ(doc.GetCurrentWorkArea(), doc.GetWorkArea(1));
    }
}

TEST_F(ViewFixture, VetoLeavesEverythingAsItWas)
{
    spy.veto = true;
    ViewSpy second; // never asked: the first answer that differs from the default decides
    doc->AddReceiver(&second);
    EXPECT_FALSE(doc->SetViewMatrixType(1));
    EXPECT_EQ(spy.vetoAsked, 1);
    EXPECT_EQ(second.vetoAsked, 0);
    EXPECT_EQ(doc->GetViewMatrixType(), 0);
    EXPECT_EQ(doc->GetCurrentMatrix(), doc->GetMatrixTeacherHour());
    // The fallback -7 comes back only if the key is missing, which shows that a refused switch
    // wrote nothing, not even the old type 0.
    EXPECT_EQ(ini.GetInt("Setting", "ViewMatrixType", -7), -7);
    EXPECT_TRUE(spy.changes.empty());
}

TEST_F(ViewFixture, SwitchRebindsAndWritesTheSetting)
{
    ASSERT_TRUE(doc->SetViewMatrixType(3));
    EXPECT_EQ(doc->GetCurrentMatrix(), doc->GetMatrixTeacherHourPlan());
    EXPECT_TRUE(doc->IsPlanDisplay());
    EXPECT_EQ(ini.GetInt("Setting", "ViewMatrixType", -1), 3);
    ASSERT_TRUE(doc->SetViewMatrixType(1));
    // Index -1 asks for the timetable of the current index instead of a fixed one.
    EXPECT_EQ(doc->GetCurrentMatrix(), doc->GetTeacherScheduleMatrix(-1));
    EXPECT_EQ(doc->GetCurrentWorkArea(), doc->GetWorkArea(1));
    EXPECT_TRUE(doc->IsPlanDisplay()); // the timetable keeps the plan flag
    // Asking for the type already shown is refused and announces nothing. With true as second
    // argument the same switch is carried out again, which is where the last pair {1, 1} below
    // comes from.
    EXPECT_FALSE(doc->SetViewMatrixType(1));
    EXPECT_TRUE(doc->SetViewMatrixType(1, true));
    EXPECT_EQ(spy.changes, (std::vector<std::pair<int, int>>{{0, 3}, {3, 1}, {1, 1}}));
}

// Entering the timetable keeps the selection; leaving it for the year plan selects the day's row.
TEST_F(ViewFixture, TimetableToYearPlanSelectsTheRowOfTheCarriedDay)
{
    ASSERT_TRUE(doc->SetViewMatrixType(2));
    doc->SelectCell(SelCellInfo(doc->GetMatrixTeacherHour().get(), CPoint(13, 0), SELKIND_CELL), false);
    ASSERT_TRUE(doc->SetViewMatrixType(1));
    // On entering the timetable the cell leaves the live selection and waits in the carried one,
    // from which the next switch takes it.
    EXPECT_TRUE(doc->GetSelection().empty());
    ASSERT_EQ(doc->GetCarriedSelection().size(), 1u);
    ASSERT_TRUE(doc->SetViewMatrixType(0));
    ASSERT_EQ(doc->GetSelection().size(), 1u);
    const SelCellInfo& row = doc->GetSelection().front();
    EXPECT_EQ(row.GetMatrix(), doc->GetMatrixYearSchedule().get());
    // Row 2 is the day of column 13: at six columns a day, columns 12 to 17 belong to day 2,
    // counted from 0. The column -1 stands for the whole row.
    EXPECT_EQ(row.GetPos(), CPoint(-1, 2));
    EXPECT_EQ(row.GetKind(), SELKIND_ROW);
    // The switch also asks the receivers to bring the new row into view, with the same position it
    // selected.
    EXPECT_EQ(spy.shown.back(), CPoint(-1, 2));
}

TEST_F(ViewFixture, YearPlanToTeacherScheduleMovesToTheWeekAndSelectsTheDay)
{
    const int col = doc->GetYearSchedule()->GetFldColIdx(YearScheduleFiledType::FLD_SCHOOL_EVENT);
    // A negative index would go into the CPoint below, where -1 means a whole row, and the test
    // would select something else.
    ASSERT_GE(col, 0);
    doc->SelectCell(SelCellInfo(doc->GetMatrixYearSchedule().get(), CPoint(col, 10), SELKIND_CELL), false);
    ASSERT_TRUE(doc->SetViewMatrixType(2));
    // The current date becomes the Monday of the selected day's week, three days before the
    // Thursday.
    EXPECT_EQ(doc->GetCurrentDate(), Date(2024, 4, 8)); // day 10 is Thursday 2024-04-11
    ASSERT_EQ(doc->GetSelection().size(), 1u);
    // Day 10 starts at column 10 * 6 = 60, and the row -1 stands for the whole column.
    EXPECT_EQ(doc->GetSelection().front().GetPos(), CPoint(60, -1));
    EXPECT_EQ(doc->GetSelection().front().GetKind(), SELKIND_COL);

    // From the week-timetable remark column the selection stays where it is.
    ASSERT_TRUE(doc->SetViewMatrixType(0));
    const int remark = doc->GetYearSchedule()->GetFldColIdx(YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT);
    ASSERT_GE(remark, 0);
    doc->SelectCell(SelCellInfo(doc->GetMatrixYearSchedule().get(), CPoint(remark, 20), SELKIND_CELL), false);
    ASSERT_TRUE(doc->SetViewMatrixType(3));
    ASSERT_EQ(doc->GetSelection().size(), 1u);
    EXPECT_EQ(doc->GetSelection().front().GetPos(), CPoint(remark, 20));
}

TEST_F(ViewFixture, WeekPatternIndexBeyondTheCountSelectsTheFirst)
{
    // A count of 2 leaves 0 and 1 as valid indexes, so 2 is the first one beyond. Coming from
    // index 1, the fall back to 0 is a real change: the call returns true and is announced as {1,
    // 0}.
    ASSERT_TRUE(doc->SetWeekPatternCount(2));
    ASSERT_TRUE(doc->SetTeacherScheduleIndex(1));
    EXPECT_TRUE(doc->SetTeacherScheduleIndex(2));
    EXPECT_EQ(doc->GetTeacherScheduleIndex(), 0);
    EXPECT_EQ(spy.weeks, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(doc->GetTeacherScheduleMatrix(-1), doc->GetTeacherScheduleMatrix(0));
}

TEST_F(ViewFixture, EditLockMakesTheTimetablesReadOnly)
{
    ASSERT_TRUE(doc->SetEditLock(CTavorinDoc::kEditLocked));
    // The lock reaches the three timetables by index, not just the one currently shown.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(doc->GetTeacherScheduleMatrix(i)->IsSharedCells()) << i;
    EXPECT_TRUE(doc->GetWorkArea(1)->IsSharedCells());
    // Work area 0 goes with the lesson matrix, which the edit lock leaves editable; work area 1
    // belongs to the timetables.
    EXPECT_FALSE(doc->GetWorkArea(0)->IsSharedCells());
    ASSERT_TRUE(doc->SetEditLock(CTavorinDoc::kEditUnlocked));
    EXPECT_FALSE(doc->GetTeacherScheduleMatrix(0)->IsSharedCells());
    EXPECT_FALSE(doc->SetEditLock(CTavorinDoc::kEditUnlocked));
    // Three calls but two announcements: unlocking what is already unlocked returns false and
    // stays silent.
    EXPECT_EQ(spy.locks, 2);
}

TEST_F(ViewFixture, DisplaySettingsAreWrittenButLeaveTheDocumentUnmodified)
{
    EXPECT_TRUE(doc->SetFontSize(16));
    EXPECT_TRUE(doc->SetDrawSumOffsetType(0));
    EXPECT_TRUE(doc->SetWorkAreaDistType(0));
    EXPECT_TRUE(doc->SetDrawSubjectRoomWeekDrawRoomFlag(false));
    EXPECT_FALSE(doc->SetDrawSubjectRoomWeekDrawRoomFlag(false));
    // The fallbacks in these reads differ from the expected values, so a key that was never
    // written fails the check.
    EXPECT_EQ(ini.GetInt("Setting", "FontSize", 0), 16);
    EXPECT_EQ(ini.GetInt("Setting", "DrawSumOffsetType", 9), 0);
    EXPECT_EQ(ini.GetInt("Setting", "WorkAreaDistType", 9), 0);
    EXPECT_EQ(ini.GetInt("Setting", "DrawSubjectRoomWeekDrawRoomFlag", 9), 0);
    EXPECT_FALSE(doc->IsModified());
    // The custom count subjects are document data.
    EXPECT_TRUE(doc->SetCustumDispCountSubjectList({Master(*doc, CellKind::Subject, "数学")}));
    // The list is compared by content: a newly built vector with the same subject counts as no
    // change.
    EXPECT_FALSE(doc->SetCustumDispCountSubjectList({Master(*doc, CellKind::Subject, "数学")}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ViewFixture, UndoAndRedoAnnounceTheSummariesAndKeepTheWaitCursorOffModals)
{
    EXPECT_FALSE(doc->Undo());
    ASSERT_TRUE(PutLesson(*doc, *doc->GetMatrixTeacherHour(), CPoint(0, 0), "佐藤", "1-1", "国語"));
    // Cleared so that the modified state checked after Undo can only come from the Undo itself.
    doc->SetModifiedFlag(false);
    // While a command group is open Undo refuses, although there is a lesson to take back; once
    // the group is closed the same call succeeds.
    doc->GetCommandManager().BeginGroup();
    EXPECT_FALSE(doc->Undo());
    doc->GetCommandManager().EndGroup();
    shell.log.clear();
    ASSERT_TRUE(doc->Undo());
    EXPECT_TRUE(doc->GetMatrixTeacherHour()->GetCell(CPoint(0, 0))->IsEmpty());
    EXPECT_TRUE(doc->IsModified());
    // The comparison fixes the order as well as the members: both work areas first, then the
    // summaries and the year hours. The lesson matrix that was changed is not itself in the list.
    EXPECT_EQ(spy.undone, (std::vector<MatrixBase2*>{doc->GetWorkArea(0).get(), doc->GetWorkArea(1).get(),
                                                      doc->GetSumRoomSubjectMatrix().get(),
                                                      doc->GetSumTeacherSubjectMatrix().get(),
                                                      doc->GetSumSubjectRoomWeekMatrix().get(),
                                                      doc->GetSumYearScheduleMatrix().get(),
                                                      doc->GetMatrixYearHour().get()}));
    // Exactly one pair, so the wait cursor is switched off again by the time Undo returns and
    // nothing else reaches the shell in between.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"busy+", "busy-"}));
    ASSERT_TRUE(doc->Redo());
    // The cell's name joins class, subject and teacher in that order, whatever order PutLesson
    // takes them in.
    EXPECT_EQ(doc->GetMatrixTeacherHour()->GetCell(CPoint(0, 0))->GetName(), "1-1国語佐藤");
    EXPECT_FALSE(doc->Redo());
}

} // namespace
