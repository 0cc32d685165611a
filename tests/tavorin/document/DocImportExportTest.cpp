/*
 * Checks how pattern lessons are imported into a plain cell grid, and how one week pattern's
 * teacher timetable is copied onto another. The import tests put lessons into pattern 0 through
 * Slot, run the import through Fill, then read the grid with At and the recorded confirmations
 * with Asked. Both answers are passed by reference and outlive a call, so a later Fill in the same
 * test starts from what the earlier one remembered. The copy tests compare dumps of the whole
 * document instead, to show that an edit can be undone or that a refused one changed nothing.
 */
#include "DocEditTestSupport.h"

#include "DocImportExport.h"

using namespace edittest;

namespace {

class DocImportExportTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // One row per teacher and four columns, built after the base set-up because the row count
        // comes from the document's teacher list. The tests use column 0 only.
        grid.assign(doc.GetTeacherList()->GetCount(), CellRow(4));
    }

    // Pattern A's lesson of a teacher row at 月１.
    void Slot(int row, const std::string& room, const std::string& subject)
    {
        doc.GetTeacherScheduleMatrix(0)->DoSetCell(CPoint(0, row),
                                                   MakeLesson(doc, doc.GetMasterCell(CellKind::Teacher, row)->GetName(),
                                                              room, subject));
    }
    // For both answers -1 means undecided, so the user is asked; 0 is a remembered no and 1 a
    // remembered yes, and neither of these asks again.
    void Fill(int& doubleAnswer, int& overwriteAnswer)
    {
        DocImportExport(doc).SetImportedHours(0, 0, grid, 0, doubleAnswer, overwriteAnswer);
    }
    std::string At(int row) const
    {
        const CellPtr& c = grid[static_cast<size_t>(row)][0];
        return c ? c->GetName() : "";
    }
    std::string When()
    {
        const YearSchedule::DayInfo& day = doc.GetYearSchedule()->GetDayList()[0];
        return "2024/04/01(月) 第" + day.GetWeekNoText("--") + "週 の1時間目";
    }

    // The confirmations asked: the title as caption, the message as text.
    std::vector<RecordingDocShell::Call> Asked() const { return shell.CallsOf("confirmImport"); }

    CellGrid grid;
};

TEST_F(DocImportExportTest, EachTeacherGetsTheLessonOfTheDaysHourType)
{
    Slot(0, "1-1", "国語");
    Slot(1, "2-1", "数学");
    int a = -1, b = -1;
    Fill(a, b);
    EXPECT_EQ(At(0), "1-1国語佐藤");
    EXPECT_EQ(At(1), "2-1数学鈴木");
    EXPECT_EQ(At(2), "");
    EXPECT_TRUE(Asked().empty());
}

TEST_F(DocImportExportTest, ADayWithoutItsWeekLetterGetsNothing)
{
    Slot(0, "1-1", "国語");
    // With two week patterns the day's letter has to choose one, so a blank letter leaves no
    // pattern to take the lesson from.
    doc.GetYearSchedule()->SetWeekABNum(2);
    doc.GetYearSchedule()->DoSetFldText(0, YearScheduleFiledType::FLD_WEEK_AB, "");
    int a = -1, b = -1;
    Fill(a, b);
    EXPECT_EQ(At(0), "");
}

TEST_F(DocImportExportTest, ADoubleRegistrationIsAskedAndNoLeavesTheSecondOut)
{
    Slot(0, "1-1", "国語");
    Slot(1, "1-1", "数学");
    // The first value is the answer, the second whether to remember it: {false, true} turns a from
    // -1 into 0, while {false, false} in the overwrite test leaves b at -1.
    shell.importAnswers = {{false, true}};
    int a = -1, b = -1;
    Fill(a, b);
    EXPECT_EQ(At(0), "1-1国語佐藤");
    EXPECT_EQ(At(1), "");
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].caption, When() + "の1-1のコマ");
    EXPECT_EQ(Asked()[0].text, "この時間の[1-1]の授業は[[1-1国語佐藤]]として既に登録されています。\r\n"
                                "[1-1数学鈴木]を重複登録を許可しますか？\r\n(許可した場合取り込み後、どちらを削除してください)\r\n");
    // Remembered as no: not asked again.
    EXPECT_EQ(a, 0);
    // Emptied so that the second run meets the same double registration rather than the first
    // run's result. The recorded calls are kept, so a count still at 1 means no new question.
    grid.assign(grid.size(), CellRow(4));
    Fill(a, b);
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_EQ(At(1), "");
    // Remembered as yes: both stay.
    a = 1;
    grid.assign(grid.size(), CellRow(4));
    Fill(a, b);
    EXPECT_EQ(At(1), "1-1数学鈴木");
}

TEST_F(DocImportExportTest, AnOverwriteIsAskedUnlessTheNewSubjectIsOneCharacter)
{
    doc.GetSubjectList()->DoInsert(doc.GetSubjectList()->GetCount(),
                                   std::make_shared<CellSubject2>("道", "", true, false, true, true, false, false, false, 0),
                                   nullptr, false);
    EXPECT_EQ(Cp932Length("国語"), 4u);
    EXPECT_EQ(Cp932Length("道"), 2u);
    Slot(0, "1-1", "国語");
    grid[0][0] = MakeLesson(doc, "佐藤", "1-2", "英語");
    shell.importAnswers = {{false, false}};
    int a = -1, b = -1;
    Fill(a, b);
    EXPECT_EQ(At(0), "1-2英語佐藤");
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].caption, When() + " [佐藤先生]");
    EXPECT_EQ(Asked()[0].text, "すでに[1-2英語佐藤]が書き込まれているところに\r\n[1-1国語佐藤]を書き込もうとしていますが、よいですか？");
    EXPECT_EQ(b, -1);
    b = 1;
    Fill(a, b);
    EXPECT_EQ(At(0), "1-1国語佐藤");
    // A subject of one double-byte character never replaces a different lesson and is never Asked().
    Slot(0, "1-1", "道");
    grid[0][0] = MakeLesson(doc, "佐藤", "1-2", "英語");
    // Back to undecided, since the remembered yes would itself suppress the question and hide the
    // effect of the one-character subject.
    b = -1;
    shell.calls.clear();
    Fill(a, b);
    EXPECT_EQ(At(0), "1-2英語佐藤");
    EXPECT_TRUE(Asked().empty());
}

TEST_F(DocImportExportTest, CopyingATimetableKeepsTheTargetsLessonsWhenAsked)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    plan.SetWeekABNum(2);
    Slot(0, "1-1", "国語");
    Slot(1, "2-1", "数学");
    // Teacher row 1 now has a lesson at this hour in both patterns, while row 0 has one only in
    // the source: the copy must fill row 0 and leave row 1 alone.
    doc.GetTeacherScheduleMatrix(1)->DoSetCell(CPoint(0, 1), MakeLesson(doc, "鈴木", "3-1", "英語"));
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.CopyTeacherSchedule(0, 1, true));
        EXPECT_FALSE(edit.CopyTeacherSchedule(0, 0, true));
        EXPECT_FALSE(edit.CopyTeacherSchedule(0, 2, true)); // only two week kinds
    }
    MatrixBase2& b = *doc.GetTeacherScheduleMatrix(1);
    EXPECT_EQ(NameAt(b, CPoint(0, 0)), "1-1国語佐藤");
    EXPECT_EQ(NameAt(b, CPoint(0, 1)), "3-1英語鈴木");
    ExpectUndoRedo(before);
}

} // namespace

namespace {

TEST_F(DocImportExportTest, ACopyWithARangeOutsideTheYearIsRefusedWithItsMessage)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    plan.SetWeekABNum(2);
    Slot(0, "1-1", "国語");
    // A term reaching before the year puts the teacher-schedule range outside it.
    doc.SetTerms(1, {TermInfo(1, Date(plan.GetStartDate().GetTime() - 30 * 86400), plan.GetEndDate())});
    doc.SetTeacherScheduleRangeType(1);
    // A negative index means the day is outside the year. If the range's start still falls inside,
    // the refusal cannot be provoked and the test is skipped.
    if (plan.GetDayIdx(doc.GetTeacherScheduleDateRange().start.GetTime()) >= 0)
        GTEST_SKIP() << "the range cannot leave the year";
    const std::string before = Dump(doc);
    // A refused copy must not leave an empty step in the undo history either, which comparing the
    // dumps alone might not show.
    const size_t steps = doc.GetCommandManager().GetCount();
    EXPECT_FALSE(ops.CopyTeacherSchedule(0, 1, false));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"指定した日付範囲にデータがありませんでした。"});
    EXPECT_TRUE(Dump(doc) == before);
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
}

} // namespace
