/*
 * Checks when the document accepts a swap plan: an empty plan, a position outside the planned set,
 * or a lesson of a moved class left unplanned at the target period makes it refuse.
 */
#include "TavorinDoc.h"

#include "DocSchoolBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TavorinDocSwapCheck, APlanForOneLessonPassesOnlyWithNoClassClashLeftOutside)
{
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    SchoolShape school;
    school.rooms = {"1-1", "1-2", "2-1"};
    BuildSchool(doc, school);
    MatrixBase2& main = *doc.GetCurrentMatrix();
    // L of 1-1 at period 3 and M of 1-2 at period 5 in row 0; N of 1-1 at period 5 in row 2.
    ASSERT_TRUE(PutLesson(doc, main, CPoint(3, 0), "佐藤", "1-1", "国語"));
    ASSERT_TRUE(PutLesson(doc, main, CPoint(5, 0), "佐藤", "1-2", "数学"));
    ASSERT_TRUE(PutLesson(doc, main, CPoint(5, 2), "高橋", "1-1", "英語"));
    // The plan touches only (3, 0) and (5, 0), naming both cells twice; N's row is not in it.
    const MovePlan lm{{3, 0, nullptr}, {5, 0, nullptr}, {5, 0, nullptr}, {3, 0, nullptr}};
    const PlannedSet both{CPoint(3, 0), CPoint(5, 0)};
    // Adding row 2 at periods 3 and 5 covers N at (5, 2), so L can reach period 5 without meeting
    // another lesson of 1-1.
    const PlannedSet withN{CPoint(3, 0), CPoint(5, 0), CPoint(3, 2), CPoint(5, 2)};
    struct Case {
        const char* what;
        CPoint position;
        MovePlan plan;
        PlannedSet planned;
        bool expected;
    } cases[] = {
        {"N of L's class stays at period 5", CPoint(3, 0), lm, both, false},
        {"N is planned too", CPoint(3, 0), lm, withN, true},
        {"the lesson is not planned", CPoint(3, 1), lm, withN, false},
        {"nothing to carry out", CPoint(3, 0), {}, both, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.CanSwapWithCandidates(c.position, c.plan, c.planned), c.expected) << c.what;
    SetActiveDoc(nullptr);
}

} // namespace
