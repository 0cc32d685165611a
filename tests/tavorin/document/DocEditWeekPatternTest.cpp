/*
 * Checks a year whose weeks alternate between two timetables, A at index 0 and B at index 1. A
 * lesson is put into timetable B, and the dated schedule is then looked at on a Monday of each
 * letter, before and after a day's letter is changed.
 */
#include "DocEditTestSupport.h"

using namespace edittest;

namespace {

// A year of A and B weeks.
class DocEditWeekPatternTest : public EditFixture {
protected:
    // SetUp calls this before it builds the school, so the year already has both letters when the
    // tests begin.
    int WeekKinds() const override { return 2; }

    // The first Monday of each letter.
    int MondayOf(int pattern)
    {
        YearSchedule& plan = *doc.GetYearSchedule();
        for (unsigned d = 0; d < plan.GetDayCount(); ++d)
            if (plan.GetDayList()[d].GetDate().GetDayOfWeek() == 1 && plan.GetDayList()[d].GetWeekABIdx() == pattern)
                return static_cast<int>(d);
        return -1;
    }
};

TEST_F(DocEditWeekPatternTest, AnEditOfTimetableBReachesOnlyTheBWeeks)
{
    ASSERT_TRUE(doc.SetTeacherScheduleIndex(1));
    // Choosing the index and then setting the view makes timetable B the current matrix, which is
    // the one DocEdit writes to.
    doc.SetViewMatrixType(1, true);
    ASSERT_EQ(doc.GetCurrentMatrix(), doc.GetTeacherScheduleMatrix(1));
    const int mondayA = MondayOf(0);
    const int mondayB = MondayOf(1);
    ASSERT_GE(mondayA, 0);
    ASSERT_GE(mondayB, 0);
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 2), MakeLesson(doc, "", "3-1", "英語"));
    }
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, mondayB, 1), 2)), "3-1英語高橋");
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, mondayA, 1), 2)), "");
}

TEST_F(DocEditWeekPatternTest, ChangingADaysLetterReappliesTheOtherTimetable)
{
    ASSERT_TRUE(doc.SetTeacherScheduleIndex(1));
    doc.SetViewMatrixType(1, true);
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 2), MakeLesson(doc, "", "3-1", "英語"));
    }
    // Looked up while the day still has letter A; after the change the same search would pass over
    // it.
    const int mondayA = MondayOf(0);
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    const CPoint dated(PeriodColumn(doc, mondayA, 1), 2);
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.SetWeekNoAB(mondayA, YearScheduleFiledType::FLD_WEEK_AB, "B", false));
    }
    EXPECT_EQ(NameAt(actual, dated), "3-1英語高橋");
    // Ends with the redo, so the day has letter B and its lesson again for the edit below.
    ExpectUndoRedo(before);
    // An emptied letter empties the day's lessons.
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.SetWeekNoAB(mondayA, YearScheduleFiledType::FLD_WEEK_AB, "", false));
    }
    EXPECT_EQ(NameAt(actual, dated), "");
}

} // namespace
