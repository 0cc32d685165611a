/*
 * Checks how a matrix with teachers as rows and dated periods as columns assigns teachers to its
 * lessons. A lesson with content takes the teacher of its row when the grid is loaded or a single
 * cell is set, while swapped lessons keep the teacher they had. The type numbers of several matrix
 * kinds are pinned as well.
 */
#include "MatrixTestSupport.h"

#include "CellPeriod.h"
#include "MatrixKinds.h"

#include <gtest/gtest.h>

using namespace mtest;

namespace {

struct Timetable {
    CellPtr teacherA = Teacher("A");
    CellPtr teacherB = Teacher("B");
    CellPtr room = Room("1A");
    CellPtr subject = Subject("国語");
    std::shared_ptr<HeaderCellListT<CellTeacher2>> teachers = std::make_shared<HeaderCellListT<CellTeacher2>>();
    std::shared_ptr<HeaderCellListBase> periods = std::make_shared<HeaderCellListBase>(std::make_shared<CellHour2>(), false);
    MatrixTeacherHour2 m;

    Timetable()
    {
        teachers->SetCells({teacherA, teacherB}, true);
        periods->SetCells({std::make_shared<CellHour2>(Date(2026, 4, 6), 1),
                           std::make_shared<CellHour2>(Date(2026, 4, 6), 2)},
                          true);
    }
    CellPtr Lesson(const CellPtr& teacher, const CellPtr& r, const CellPtr& s)
    {
        return std::make_shared<CellClass2>(teacher, r, s);
    }
    // The cast is unchecked, so it relies on the place holding a CellClass2.
    const CellClass2* At(int x, int y) { return static_cast<const CellClass2*>(m.GetCell(CPoint(x, y))); }
};

} // namespace

// Row 0 belongs to teacher A, so the full lesson given to B at (0, 0) changes hands, while B's
// lesson without room or subject at (1, 0) does not. A free comment alone or a subject alone
// counts as content, so both lessons in row 1 gain B.
TEST(MatrixKinds, DatedTimetableGivesLessonsWithContentTheTeacherOfTheirRow)
{
    Timetable t;
    auto comment = std::make_shared<CellClass2>();
    comment->SetFreeComment("集会");
    CellGrid grid{{t.Lesson(t.teacherB, t.room, t.subject), t.Lesson(t.teacherB, nullptr, nullptr)},
                  {comment, t.Lesson(nullptr, nullptr, t.subject)}};
    t.m.Init(t.periods, t.teachers, grid, std::make_shared<CellClass2>());
    EXPECT_EQ(t.At(0, 0)->GetTeacher(), t.teacherA.get());
    // A lesson without content keeps what it had.
    EXPECT_EQ(t.At(1, 0)->GetTeacher(), t.teacherB.get());
    EXPECT_EQ(t.At(0, 1)->GetTeacher(), t.teacherB.get());
    EXPECT_EQ(t.At(1, 1)->GetTeacher(), t.teacherB.get());
}

TEST(MatrixKinds, ALessonSetIntoARowTakesThatRowsTeacherButSwapsKeepTheirs)
{
    Timetable t;
    t.m.Init(t.periods, t.teachers, {}, std::make_shared<CellClass2>());
    ASSERT_TRUE(t.m.SetCell(CPoint(1, 1), t.Lesson(t.teacherA, t.room, t.subject)));
    EXPECT_EQ(t.At(1, 1)->GetTeacher(), t.teacherB.get());
    // The lesson carries B and moves into A's row; if a swap applied the row rule, (0, 0) would
    // show A.
    ASSERT_TRUE(t.m.SwapCell(CPoint(1, 1), CPoint(0, 0)));
    EXPECT_EQ(t.At(0, 0)->GetTeacher(), t.teacherB.get());
}

TEST(MatrixKinds, NumbersOfThePlainKinds)
{
    EXPECT_EQ(MatrixTeacherHour2().GetMatrixType(), 2);
    EXPECT_EQ(MatrixYearSchedule().GetMatrixType(), 6);
    EXPECT_EQ(MatrixTeacherSchedule().GetMatrixType(), 7);
    EXPECT_EQ(MatrixYearHour().GetMatrixType(), 10);
    EXPECT_TRUE(MatrixTeacherHour2(true).IsSharedCells());
}
