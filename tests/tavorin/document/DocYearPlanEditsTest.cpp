/*
 * Drives the year plan's editing operations and reads the result back from the plan's day list or,
 * for lessons, from the dated timetable. In the plan's grid a point's x is a field's column and
 * its y is the day's index, so a test first turns a field type into a column with Col. Operations
 * on selected cells take their target from the document's selection, which Select must set
 * beforehand. Where undo matters, the document is dumped before the edit and that dump is handed
 * to ExpectUndoRedo afterwards.
 */
#include "DocEditTestSupport.h"

using namespace edittest;

namespace {

class DocYearPlanEditsTest : public EditFixture {
protected:
    YearSchedule& Plan() { return *doc.GetYearSchedule(); }
    MatrixBase2& Matrix() { return *doc.GetMatrixYearSchedule(); }
    int Col(int type) { return Plan().GetFldColIdx(type); }
    // Replaces the whole selection: without the clear, cells left from an earlier step could be
    // edited too.
    void Select(const std::vector<CPoint>& positions)
    {
        std::vector<SelCellInfo> records;
        for (const CPoint& p : positions)
            records.emplace_back(&Matrix(), p, SELKIND_CELL);
        doc.ClearSelection();
        doc.SetSelection(records, false);
    }
};

TEST_F(DocYearPlanEditsTest, DraggingACellCopiesItsValueAndKeepsTheSource)
{
    ASSERT_TRUE(ops.SetDayFldText(2, YearScheduleFiledType::FLD_SCHOOL_EVENT, "遠足"));
    const int event = Col(YearScheduleFiledType::FLD_SCHOOL_EVENT);
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.MoveCellsInYearSchedule(CPoint(event, 2), {}, CPoint(event, 5)));
    EXPECT_EQ(Plan().GetDayList()[5].GetFldText(YearScheduleFiledType::FLD_SCHOOL_EVENT), "遠足");
    EXPECT_EQ(Plan().GetDayList()[2].GetFldText(YearScheduleFiledType::FLD_SCHOOL_EVENT), "遠足");
    ExpectUndoRedo(before);
}

TEST_F(DocYearPlanEditsTest, AnHourTypeOfTheDayBringsTheTimetablesLessonsForItsGrade)
{
    // 佐藤 teaches 1-1 at 火１ in the timetable; Monday 2024-04-01 (day 0), grade 1年 gets 火１ at period 1.
    {
        DocEdit edit(doc);
        // Column 6 is 火１, and rows 0 and 1 are two teachers. The lesson is made without a teacher,
        // yet the name expected below ends in 佐藤, the teacher of row 0.
        edit.SetCell(CPoint(6, 0), MakeLesson(doc, "", "1-1", "国語"));
        edit.SetCell(CPoint(6, 1), MakeLesson(doc, "", "2-1", "数学"));
    }
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    const CPoint dated(PeriodColumn(doc, 0, 1), 0);
    // The dated place must start empty, or the check after the edit would prove nothing.
    EXPECT_EQ(NameAt(actual, dated), "");
    Select({CPoint(Plan().GetTableValue(0, 0), 0)});
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.SetSelectedHourTypes(doc.GetHourTypeList()->GetCellByName(DayHourText(2, 0))));
    EXPECT_EQ(NameAt(actual, dated), "1-1国語佐藤");
    EXPECT_EQ(NameAt(actual, CPoint(dated.x, 1)), ""); // grade 2 still follows 月１
    ExpectUndoRedo(before);
}

class DocYearPlanWeekTest : public DocYearPlanEditsTest {
protected:
    // Three kinds of week are needed for the letter C to exist.
    int WeekKinds() const override { return 3; }
};

TEST_F(DocYearPlanWeekTest, WeekLettersFollowTheNumberOfWeekKinds)
{
    ASSERT_GE(Col(YearScheduleFiledType::FLD_WEEK_AB), 0);
    Select({CPoint(Col(YearScheduleFiledType::FLD_WEEK_AB), 8)});
    // The index 2 counts from zero: A is 0, B is 1, C is 2.
    EXPECT_TRUE(ops.SetSelectedWeekNoAB(false, true, false, 2, false));
    EXPECT_EQ(Plan().GetDayList()[8].GetFldText(YearScheduleFiledType::FLD_WEEK_AB), "C");
    Plan().SetWeekABNum(2);
    Select({CPoint(Col(YearScheduleFiledType::FLD_WEEK_AB), 8)});
    // With two kinds of week the index 2 has no letter, so the day's text must end up empty. The
    // return value is not checked here.
    ops.SetSelectedWeekNoAB(false, true, false, 2, true);
    EXPECT_EQ(Plan().GetDayList()[8].GetFldText(YearScheduleFiledType::FLD_WEEK_AB), "");
    // Clearing the week number of the selected day.
    Select({CPoint(Col(YearScheduleFiledType::FLD_WEEK_NO), 8)});
    EXPECT_TRUE(ops.SetSelectedWeekNoAB(true, false, true, 0, false));
    EXPECT_EQ(Plan().GetDayList()[8].GetFldText(YearScheduleFiledType::FLD_WEEK_NO), "");
}

TEST_F(DocYearPlanEditsTest, RenamingOnlyStandardFieldsIsRecordedButAnswersFalse)
{
    const size_t steps = doc.GetCommandManager().GetCount();
    // The false answer does not mean that nothing happened: one command is recorded and the new
    // name is in force.
    EXPECT_FALSE(ops.SetYearScheduleFldNames(Plan().GetCustomFldCells(),
                                             {YearScheduleFiledType::FLD_SCHOOL_EVENT}, {"学校行事"}));
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
    EXPECT_EQ(Plan().GetFldNameList({YearScheduleFiledType::FLD_SCHOOL_EVENT}).front(), "学校行事");
}

TEST_F(DocYearPlanEditsTest, OnlyTheTwoWeeklyReportFieldsTakeADayReportText)
{
    // Day 1 is valid, so it is the field that gets this refused. The next call has an accepted
    // field but a day index equal to the day count, one past the last day.
    EXPECT_FALSE(ops.SetDayReportText(1, YearScheduleFiledType::FLD_NOTE, "x"));
    EXPECT_FALSE(ops.SetDayReportText(static_cast<int>(Plan().GetDayCount()),
                                      YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT, "x"));
    EXPECT_TRUE(ops.SetDayReportText(1, YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT, "週の備考"));
}

} // namespace
