/*
 * Checks that the class and teacher summaries count dated lessons within the document's sum
 * period. The fixture places the same lesson on the first and last day of the year, so a count of
 * 2 means the whole year and 1 means a period that leaves out the last day. The tests call
 * SetUpShownSummaries again after each change of period, before reading the counts.
 */
#include "ShownSummaries.h"

#include "CellSum.h"
#include "DocSchoolBuilder.h"
#include "TavorinDoc.h"

#include <gtest/gtest.h>

namespace {

class ShownSummariesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The document is made active before the school is built, and TearDown clears this while
        // the document still exists.
        SetActiveDoc(&doc);
        BuildSchool(doc, SchoolShape());
        // 国語 of 1-1 by 佐藤 on the year's first and on its last day.
        lastDay = static_cast<int>(doc.GetYearSchedule()->GetDayCount()) - 1;
        for (int day : {0, lastDay})
            ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(PeriodColumn(doc, day, 1), 0), "佐藤",
                                  "1-1", "国語"));
    }
    void TearDown() override { SetActiveDoc(nullptr); }

    int ClassCount()
    {
        const int subject = doc.GetSubjectList()->IndexOfName("国語");
        const int room = doc.GetRoomList()->IndexOfName("1-1");
        auto& sum = *doc.GetSummary<MatrixSumRoomSubject2>();
        // Subjects are the columns and classes the rows; in the teacher summary the rows are
        // teachers.
        return static_cast<const CellSumRoomSubject2*>(sum.GetCell(CPoint(subject, room)))->m_currNum;
    }
    int TeacherCount()
    {
        const int subject = doc.GetSubjectList()->IndexOfName("国語");
        const int teacher = doc.GetTeacherList()->IndexOfName("佐藤");
        auto& sum = *doc.GetSummary<MatrixSumTeacherSubject>();
        return static_cast<const CellSumTeacherSubject*>(sum.GetCell(CPoint(subject, teacher)))->m_currNum;
    }

    CTavorinDoc doc;
    int lastDay = 0;
};

TEST_F(ShownSummariesFixture, CountTheDatedLessonsOfTheDocumentsSumPeriodWholeYearByDefault)
{
    SetUpShownSummaries(doc);
    EXPECT_EQ(ClassCount(), 2);
    EXPECT_EQ(TeacherCount(), 2);
    EXPECT_NE(doc.GetSumSubjectRoomWeekMatrix()->GetActualSource(), nullptr) << "the pair-by-week summary is bound";

    // A period of the first week only: the lesson of the last day leaves the counts.
    const Date first = doc.GetYearSchedule()->GetDayList().front().GetDate();
    doc.SetSumPeriodType(DocDateRules::SUM_STORED);
    doc.SetSumStartDate(first);
    // Six days of 86400 seconds after the first day, so the period spans seven days with both ends
    // counted.
    doc.SetSumEndDate(Date(first.GetTime() + 6 * 86400LL));
    SetUpShownSummaries(doc);
    EXPECT_EQ(ClassCount(), 1);
    EXPECT_EQ(TeacherCount(), 1);

    // The stored dates stay set, yet the year type must ignore them and bring both lessons back.
    doc.SetSumPeriodType(DocDateRules::SUM_YEAR);
    SetUpShownSummaries(doc);
    EXPECT_EQ(ClassCount(), 2);
    EXPECT_EQ(TeacherCount(), 2);
}

} // namespace
