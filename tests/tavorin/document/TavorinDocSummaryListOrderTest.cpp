// The class-by-subject summary's marks of the highest and lowest counts belong to runs of classes of one
// grade in list order: reordering the class list marks afresh.

#include "TavorinDoc.h"

#include "CellSum.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DocStateText.h"

#include <gtest/gtest.h>

namespace {

class SummaryListOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveDoc(&doc);
        SchoolShape shape;
        shape.grades = {"1年", "2年"};
        shape.rooms = {"1-1", "1-2", "2-1", "2-2"};
        shape.subjects = {"A"};
        shape.teachers = {"T1"};
        BuildSchool(doc, shape);
        classSum = doc.GetSummary<MatrixSumRoomSubject2>();
        classSum->SetWholeYear(true);
    }
    void TearDown() override
    {
        classSum.reset();
        SetActiveDoc(nullptr);
    }
    void Put(MatrixBase2& m, int column, const std::string& room)
    {
        ASSERT_TRUE(PutLesson(doc, m, CPoint(column, 0), "T1", room, "A"));
    }
    // The three marks (actual, corrected, weekly) of each class, in list order.
    std::vector<std::string> Marks()
    {
        std::vector<std::string> marks;
        for (const CellRow& row : classSum->GetCells()) {
            const auto& cell = static_cast<const CellSumRoomSubject2&>(*row[0]);
            marks.push_back(cell.GetRefCell(0)->GetName() + " " + std::to_string(cell.m_currRank) + "/" +
                            std::to_string(cell.m_offsetRank) + "/" + std::to_string(cell.m_weekRank));
        }
        return marks;
    }
    std::vector<std::string> Recounted()
    {
        statetext::RecountAfresh(doc);
        return Marks();
    }

    CTavorinDoc doc;
    std::shared_ptr<MatrixSumRoomSubject2> classSum;
};

TEST_F(SummaryListOrderTest, SwappingClassesOfTwoGradesMarksTheNewRunsOfEachGrade)
{
    // 2-1 once, 2-2 twice, in the dated timetable and the week pattern: 2-1 is the lower of its grade.
    Put(*doc.GetMatrixTeacherHour(), 0, "2-1");
    Put(*doc.GetMatrixTeacherHour(), 1, "2-2");
    Put(*doc.GetMatrixTeacherHour(), 2, "2-2");
    Put(*doc.GetTeacherScheduleMatrix(0), 0, "2-1");
    Put(*doc.GetTeacherScheduleMatrix(0), 1, "2-2");
    Put(*doc.GetTeacherScheduleMatrix(0), 2, "2-2");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1-1 0/0/0", "1-2 0/0/0", "2-1 -1/-1/-1", "2-2 0/0/0"}));
    // 1-1, 2-1, 1-2, 2-2: every grade run holds one class, which nothing is ranked against.
    ASSERT_TRUE(DocOperations(doc).SwapHeaderCell(CellKind::Room, 1, 2));
    const std::vector<std::string> swapped = Marks();
    EXPECT_EQ(swapped, (std::vector<std::string>{"1-1 0/0/0", "2-1 0/0/0", "1-2 0/0/0", "2-2 0/0/0"}));
    EXPECT_EQ(swapped, Recounted());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1-1 0/0/0", "1-2 0/0/0", "2-1 -1/-1/-1", "2-2 0/0/0"}));
}

} // namespace
