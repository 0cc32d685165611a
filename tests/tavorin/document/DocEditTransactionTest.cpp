/*
 * Exercises DocEdit as a transaction: the changes made through one edit are collected and become a
 * single undo step when the edit is committed or goes out of scope. Main() is the timetable,
 * periods across and teachers down, and an edit there is carried into the dated actual and planned
 * matrices on the days whose hour type matches. Where an edit sits in an inner scope, leaving that
 * scope records the step before the results are checked. Whole-state checks take Dump before the
 * edit and hand it to ExpectUndoRedo, which undoes and redoes the last step, so no other step may
 * come between.
 */
#include "DocEditTestSupport.h"

#include "ThrowException.h"

#include <algorithm>

using namespace edittest;

namespace {

class DocEditTransactionTest : public EditFixture {};

TEST_F(DocEditTransactionTest, AnEditThatChangesNothingLeavesNoStepAndNoModifiedFlag)
{
    {
        DocEdit edit(doc);
        // Emptying a place that is already empty is no change, so SetCell reports false and
        // nothing is collected. Both commits, and the destructor after them, then find nothing to
        // record.
        EXPECT_FALSE(edit.SetCell(CPoint(0, 0), nullptr));
        EXPECT_FALSE(edit.Commit());
        EXPECT_FALSE(edit.Commit());
    }
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocEditTransactionTest, OneEditIsOneUndoStepAndTheDestructorCommits)
{
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-1", "国語")));
        EXPECT_TRUE(edit.SetCell(CPoint(1, 1), MakeLesson(doc, "", "1-2", "数学")));
    }
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    EXPECT_TRUE(doc.IsModified());
    // The lesson was made without a teacher but takes the one of the row it is put in, here row 0,
    // 佐藤. The expected name is therefore built with that teacher.
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), MakeLesson(doc, "佐藤", "1-1", "国語")->GetName());
    ExpectUndoRedo(before);
}

TEST_F(DocEditTransactionTest, ATimetableEditReachesTheDatedSchedulesOfEveryMondayInRange)
{
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 1), MakeLesson(doc, "", "1-1", "国語")); // 月１ of 鈴木
    }
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    MatrixBase2& planned = *doc.GetMatrixTeacherHourPlan();
    YearSchedule& plan = *doc.GetYearSchedule();
    int mondays = 0;
    for (unsigned d = 0; d < plan.GetDayCount(); ++d) {
        const bool monday = plan.GetDayList()[d].GetDate().GetDayOfWeek() == 1;
        // PeriodColumn counts periods from 1, while the timetable's columns count from 0: column 0
        // of a Monday in the timetable is period 1 here. The row is the same in both, 1 for 鈴木.
        const CPoint at(PeriodColumn(doc, static_cast<int>(d), 1), 1);
        EXPECT_EQ(!NameAt(actual, at).empty(), monday) << d;
        EXPECT_EQ(NameAt(actual, at), NameAt(planned, at));
        mondays += monday;
    }
    // Guards against a loop that passes without meeting the lesson: the plan has to cover about a
    // year of Mondays.
    EXPECT_GT(mondays, 50);
    // Lessons of other teachers and periods are untouched.
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, 0, 2), 1)), "");
}

TEST_F(DocEditTransactionTest, UndoOfATimetableEditTakesTheDatedLessonsBackToo)
{
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(3, 2), MakeLesson(doc, "", "2-1", "英語"));
    }
    ExpectUndoRedo(before);
}

TEST_F(DocEditTransactionTest, WithTheGuardAHandChangedDaySurvivesWhileThePlanFollows)
{
    // The fourth argument is the guard, and the first switches on the move limit along with it.
    // The two teacher limits stay off, so they play no part in the result.
    SetOptions(true, false, false, true);
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-1", "国語"));
    }
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    MatrixBase2& planned = *doc.GetMatrixTeacherHourPlan();
    YearSchedule& plan = *doc.GetYearSchedule();
    int monday = 0;
    while (plan.GetDayList()[static_cast<size_t>(monday)].GetDate().GetDayOfWeek() != 1)
        ++monday;
    const CPoint dated(PeriodColumn(doc, monday, 1), 0);
    // The guard does not hold back the first edit: a dated place that has not been changed by hand
    // still receives its lesson. Without one there, the hand change below would not be replacing
    // anything.
    ASSERT_FALSE(NameAt(actual, dated).empty());
    // By hand, that one day gets another lesson.
    actual.DoSetCell(dated, MakeLesson(doc, "佐藤", "1-2", "数学"));
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "3-1", "英語"));
    }
    // The actual matrix keeps the hand-made lesson because it no longer matched the timetable's
    // old one when the second edit came. The planned matrix was not touched by hand, so it moves
    // on to the new lesson.
    EXPECT_EQ(NameAt(actual, dated), MakeLesson(doc, "佐藤", "1-2", "数学")->GetName());
    EXPECT_EQ(NameAt(planned, dated), MakeLesson(doc, "佐藤", "3-1", "英語")->GetName());
}

// One step over several places of a row: a lesson replaced, a lesson emptied, one put on an empty
// place, with one day changed by hand under the guard. Every dated place follows the timetable by the
// plain rule, and undo and redo give back the whole state.
TEST_F(DocEditTransactionTest, ABlockOverLessonsReachesEveryDatedPlaceAndUndoesWhole)
{
    SetOptions(true, false, false, true);
    // These two lessons are steps of their own, so that the block below has something to replace
    // in column 0 and something to empty in column 1. Column 2 starts empty.
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 0), "佐藤", "1-2", "数学");
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    MatrixBase2& planned = *doc.GetMatrixTeacherHourPlan();
    YearSchedule& plan = *doc.GetYearSchedule();
    int handDay = 0;
    while (plan.GetDayList()[static_cast<size_t>(handDay)].GetDate().GetDayOfWeek() != 1)
        ++handDay;
    const CPoint hand(PeriodColumn(doc, handDay, 1), 0);
    actual.DoSetCell(hand, MakeLesson(doc, "佐藤", "3-1", "英語"));
    const std::string handName = NameAt(actual, hand);
    // Taken after the change by hand, which went straight into the matrix and left no undo step.
    // Undoing the block must therefore bring back the hand-made lesson as well.
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        ASSERT_TRUE(edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "2-1", "数学")));
        // A lesson without room and subject counts as empty, yet this is a change, since it takes
        // away the 数学 lesson that stood here.
        ASSERT_TRUE(edit.SetCell(CPoint(1, 0), MakeLesson(doc, "", "", "")));
        ASSERT_TRUE(edit.SetCell(CPoint(2, 0), MakeLesson(doc, "", "1-1", "英語")));
    }
    // Two steps from Put and one for the whole block, however many places it covers.
    ASSERT_EQ(doc.GetCommandManager().GetCount(), 3u);
    int mondays = 0;
    for (unsigned d = 0; d < plan.GetDayCount(); ++d) {
        if (plan.GetDayList()[d].GetDate().GetDayOfWeek() != 1)
            continue;
        ++mondays;
        for (int x = 0; x < 3; ++x) {
            const CPoint at(PeriodColumn(doc, static_cast<int>(d), x + 1), 0);
            const std::string now = NameAt(Main(), CPoint(x, 0));
            SCOPED_TRACE("day " + std::to_string(d) + " period " + std::to_string(x + 1));
            EXPECT_EQ(NameAt(planned, at), now);
            // Just one place differs from the timetable: period 1 of the hand-changed day. Periods
            // 2 and 3 of that same day follow the edit like those of the other Mondays.
            EXPECT_EQ(NameAt(actual, at), at == hand ? handName : now);
        }
    }
    EXPECT_GT(mondays, 50);
    EXPECT_EQ(NameAt(Main(), CPoint(1, 0)), "");
    ExpectUndoRedo(before);
}

// The grade of a lesson's class decides which hour type its dated places follow: in one edit of one
// teacher's row, a class whose grade has another hour type that Monday neither gets nor loses its lesson
// there, while the lessons of other classes beside it follow the standard week.
TEST_F(DocEditTransactionTest, EachDatedPlaceFollowsTheHourTypeOfItsOwnLessonsGrade)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    std::vector<int> mondays;
    for (unsigned d = 0; d < plan.GetDayCount() && mondays.size() < 2; ++d)
        if (plan.GetDayList()[d].GetDate().GetDayOfWeek() == 1)
            mondays.push_back(static_cast<int>(d));
    ASSERT_EQ(mondays.size(), 2u);
    const int odd = mondays[0];
    // That Monday, the second grade (2年) has Tuesday's second period where the others have Monday's.
    auto secondGradeTakesTuesday = [&] {
        // Days, grades and periods count from 0 here, so the two ones are the second grade and the
        // second period. Only the plan's text changes; lessons already on that day stay until an
        // edit reaches them.
        plan.DoSetHourType(static_cast<unsigned>(odd), 1, 1, DayHourText(2, 1));
    };
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    MatrixBase2& planned = *doc.GetMatrixTeacherHourPlan();
    auto expectDated = [&](const char* step, int day, const std::string& first, const std::string& second) {
        SCOPED_TRACE(std::string(step) + ", day " + std::to_string(day));
        for (MatrixBase2* dated : {&actual, &planned}) {
            EXPECT_EQ(NameAt(*dated, CPoint(PeriodColumn(doc, day, 1), 0)), first);
            EXPECT_EQ(NameAt(*dated, CPoint(PeriodColumn(doc, day, 2), 0)), second);
        }
    };
    const std::string first = MakeLesson(doc, "佐藤", "1-1", "国語")->GetName();
    const std::string second = MakeLesson(doc, "佐藤", "2-1", "数学")->GetName();

    // Set: the first-grade lesson first, then the second-grade one in the same row.
    secondGradeTakesTuesday();
    {
        DocEdit edit(doc);
        ASSERT_TRUE(edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-1", "国語")));
        ASSERT_TRUE(edit.SetCell(CPoint(1, 0), MakeLesson(doc, "", "2-1", "数学")));
    }
    // For the second grade this Monday's second period now stands for Tuesday's, so the 2-1 lesson
    // put on Monday's second period has no place on this day. The 1-1 lesson beside it lands, as
    // the first grade still has the standard week.
    expectDated("set", odd, first, "");
    expectDated("set", mondays[1], first, second);

    // Replace: the second-grade lesson placed while that Monday was standard is neither cleared nor
    // replaced there, while the first column's new third-grade lesson, asked about first, lands.
    plan.DoSetHourType(static_cast<unsigned>(odd), 1, 1, DayHourText(1, 1));
    // Through another lesson: the same lesson again would change nothing.
    Put(CPoint(1, 0), "", "1-2", "英語");
    // Putting 2-1 back while the day is standard again makes its lesson land on the odd Monday
    // too, which gives the replace step below something it must leave alone.
    Put(CPoint(1, 0), "", "2-1", "数学");
    expectDated("standard", odd, first, second);
    secondGradeTakesTuesday();
    // The year plan's texts are part of Dump, so the hour type has to be switched before this is
    // taken; otherwise undo could not give the same text back.
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        ASSERT_TRUE(edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "3-1", "英語")));
        ASSERT_TRUE(edit.SetCell(CPoint(1, 0), MakeLesson(doc, "", "2-1", "英語")));
    }
    const std::string third = MakeLesson(doc, "佐藤", "3-1", "英語")->GetName();
    // The old 数学 lesson stays on the odd Monday, because the second grade's hour type there is no
    // longer the edited one. The next Monday takes the new 英語 lesson.
    expectDated("replace", odd, third, second);
    expectDated("replace", mondays[1], third, MakeLesson(doc, "佐藤", "2-1", "英語")->GetName());
    ExpectUndoRedo(before);
}

TEST_F(DocEditTransactionTest, APositionChangedTwiceKeepsItsFirstPreviousCell)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    // Holding the pointer lets the last check compare the very same cell object, not just an equal
    // name.
    const CellPtr first = Main().GetCellPtr(CPoint(0, 0));
    DocEdit edit(doc);
    edit.MoveCellToWorkArea(CPoint(0, 0), true, -1);
    edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-2", "数学"));
    // The move empties the place and SetCell fills it again, but the map holds one entry for it.
    // Its value is the cell from before the move, which is what undo has to restore, not the empty
    // state in between.
    ASSERT_EQ(edit.GetChangedCells().count(CPoint(0, 0)), 1u);
    EXPECT_EQ(edit.GetChangedCells().at(CPoint(0, 0)), first);
}

TEST_F(DocEditTransactionTest, ANestedEditRecordsIntoTheOuterStepOnly)
{
    DocEdit outer(doc);
    {
        // Given the outer edit's command list, the inner edit adds to that list instead of making
        // a step for the document. Its Commit reports true, yet the step count and the modified
        // flag wait for the outer commit.
        DocEdit inner(doc, outer.GetCommandList());
        inner.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-1", "国語"));
        EXPECT_TRUE(inner.Commit());
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        EXPECT_FALSE(doc.IsModified());
    }
    outer.SetCell(CPoint(1, 0), MakeLesson(doc, "", "1-2", "数学"));
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    // One undo takes back both the inner and the outer change, as they share a step.
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    EXPECT_EQ(NameAt(Main(), CPoint(1, 0)), "");
}

TEST_F(DocEditTransactionTest, TheUndoneStepStaysUntilAnEditRecordsAStepOfItsOwn)
{
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-1", "国語"));
    }
    ASSERT_TRUE(doc.Undo());
    {
        DocEdit edit(doc);
        EXPECT_FALSE(edit.SetCell(CPoint(0, 0), nullptr));
    }
    EXPECT_TRUE(doc.GetCommandManager().CanRedo());
    {
        DocEdit outer(doc);
        {
            DocEdit inner(doc, outer.GetCommandList());
            inner.SetCell(CPoint(1, 0), MakeLesson(doc, "", "1-2", "数学"));
            EXPECT_TRUE(inner.Commit());
        }
        // The inner commit has only filled the outer's list, so the undone step can still be
        // redone here. It is dropped when the outer edit records its step at the end of this
        // scope.
        EXPECT_TRUE(doc.GetCommandManager().CanRedo());
    }
    EXPECT_FALSE(doc.GetCommandManager().CanRedo());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(NameAt(Main(), CPoint(1, 0)), "");
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
}

// The undone step's dated copies are let go of while the next edit stores its own (the memory one
// leaves serves the next): every dated place still ends as the timetable says.
TEST_F(DocEditTransactionTest, AnEditOverAnUndoneOneLetsItsDatedCopiesGoAndStoresEveryDatedPlace)
{
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    MatrixBase2& planned = *doc.GetMatrixTeacherHourPlan();
    YearSchedule& plan = *doc.GetYearSchedule();
    Put(CPoint(0, 1), "鈴木", "1-2", "数学"); // 月１ of 鈴木, replaced by both edits below
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 1), MakeLesson(doc, "", "1-1", "国語"));
        edit.SetCell(CPoint(1, 1), MakeLesson(doc, "", "2-1", "英語"));
    }
    // Weak pointers, so that the test itself does not keep the copies alive. They are gathered
    // after the edit, when both periods hold its copies and no longer those of the first lesson.
    std::vector<std::weak_ptr<CellBase2>> undoneCopies;
    for (unsigned d = 0; d < plan.GetDayCount(); ++d)
        for (int period : {1, 2})
            for (MatrixBase2* dated : {&actual, &planned})
                if (const CellPtr& cell = dated->GetCellPtr(CPoint(PeriodColumn(doc, static_cast<int>(d), period), 1));
                    cell && !cell->IsEmpty())
                    undoneCopies.push_back(cell);
    // Two periods in two matrices give four copies a Monday, so 51 Mondays already make 204.
    ASSERT_GT(undoneCopies.size(), 200u);
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(Dump(doc), before);

    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 1), MakeLesson(doc, "", "3-1", "理科"));
    }
    EXPECT_FALSE(doc.GetCommandManager().CanRedo());
    // After the undo, the copies lived on for a possible redo. Once the new edit has dropped that
    // step, nothing may own them any more.
    EXPECT_TRUE(std::all_of(undoneCopies.begin(), undoneCopies.end(), [](const auto& c) { return c.expired(); }));
    const std::string science = MakeLesson(doc, "鈴木", "3-1", "理科")->GetName();
    for (unsigned d = 0; d < plan.GetDayCount(); ++d) {
        const bool monday = plan.GetDayList()[d].GetDate().GetDayOfWeek() == 1;
        for (MatrixBase2* dated : {&actual, &planned}) {
            EXPECT_EQ(NameAt(*dated, CPoint(PeriodColumn(doc, static_cast<int>(d), 1), 1)), monday ? science : "") << d;
            EXPECT_EQ(NameAt(*dated, CPoint(PeriodColumn(doc, static_cast<int>(d), 2), 1)), "") << d;
        }
    }
    // The text from before the undone edit still serves, since the undo led back to exactly that
    // state before the new edit began.
    ExpectUndoRedo(before);
}

TEST_F(DocEditTransactionTest, AnExceptionLeavingAnOperationCommitsWhatWasRecorded)
{
    try {
        DocEdit edit(doc);
        edit.SetCell(CPoint(0, 0), MakeLesson(doc, "", "1-1", "国語"));
        // Unwinding destroys the edit, and its destructor records the change already made, so the
        // lesson stays in place with a step that can undo it.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    EXPECT_FALSE(NameAt(Main(), CPoint(0, 0)).empty());
    // The wait cursor went up and came down once.
    EXPECT_EQ(std::count(shell.log.begin(), shell.log.end(), "busy+"),
              std::count(shell.log.begin(), shell.log.end(), "busy-"));
}

TEST_F(DocEditTransactionTest, AnExplicitSelectionIsSelectedButThePrimitivesOwnTakesPrecedence)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    {
        DocEdit edit(doc);
        edit.SetCell(CPoint(2, 0), MakeLesson(doc, "", "1-2", "数学"));
        // Commit can be given the cells to select. Afterwards the document's selection is exactly
        // this one cell, not a collection that grows with each commit.
        edit.Commit({SelCellInfo(&Main(), CPoint(2, 0), SELKIND_CELL)});
    }
    ASSERT_EQ(doc.GetSelection().size(), 1u);
    EXPECT_EQ(doc.GetSelection().front().GetPos(), CPoint(2, 0));
}

} // namespace
