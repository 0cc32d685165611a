/*
 * Puts lessons at known places of a small school and checks what the document answers about them,
 * then how its clipboard and selection behave and what two kinds of command do to the timetable
 * and the year plan. Each test starts from a newly built document, places its lessons through
 * PutLesson and then asks. The position queries return a count and fill vectors the caller passes
 * in, which the tests reuse from call to call. The commands act on the current selection or on
 * points handed to them, and return false when there is nothing to change.
 */
#include "TavorinDoc.h"

#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "YearScheduleFiledType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Teachers are the rows, in the order given here, and periods the columns, six to a day: CPoint(3,
// 1) is the fourth period of the first day for 鈴木, and column 6 is the first period of the second
// day.
class QueryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveDoc(&doc);
        BuildSchool(doc, SchoolShape{2024, 6, {"1年", "2年", "3年"}, {"1-1", "1-2", "1-3", "2-1"},
                                    {"国語", "数学", "英語"}, {"佐藤", "鈴木", "高橋", "田中"}});
    }
    // Runs before the member doc is destroyed, so the active document pointer does not outlive it.
    void TearDown() override { SetActiveDoc(nullptr); }

    // Gives the list's own item, so a limit or check set through it counts from the next query on.
    // The name must be in the subject list, as the result is dereferenced unchecked.
    CellSubject2& Subject(const std::string& name)
    {
        return static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, name));
    }
    MatrixBase2& Actual() { return *doc.GetMatrixTeacherHour(); }

    CTavorinDoc doc;
};

TEST_F(QueryFixture, SameAsPlanComparesKindAndName)
{
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(3, 1), "鈴木", "1-1", "国語"));
    EXPECT_FALSE(doc.IsSameAsPlan(CPoint(3, 1)));
    EXPECT_TRUE(doc.IsSameAsPlan(CPoint(4, 1)));     // two empty places
    EXPECT_TRUE(doc.IsSameAsPlan(CPoint(-5, 100)));  // outside both
    // A separate cell with the same content: the places match by what they hold, not by being one
    // object.
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHourPlan(), CPoint(3, 1), "鈴木", "1-1", "国語"));
    EXPECT_TRUE(doc.IsSameAsPlan(CPoint(3, 1)));
}

TEST_F(QueryFixture, WeekPatternsDifferOnlyAmongThoseInUse)
{
    // Pattern 1 now differs from pattern 0 at this place, but it is not compared until the count
    // in use is raised to 2.
    ASSERT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(1), CPoint(2, 0), "佐藤", "1-1", "数学"));
    EXPECT_FALSE(doc.IsWeekPatternDifferent(CPoint(2, 0))); // one pattern in use
    doc.SetWeekPatternCount(2);
    EXPECT_TRUE(doc.IsWeekPatternDifferent(CPoint(2, 0)));
    EXPECT_FALSE(doc.IsWeekPatternDifferent(CPoint(3, 0)));
    EXPECT_FALSE(doc.IsWeekPatternDifferent(CPoint(2, 99)));
}

TEST_F(QueryFixture, SameDayDuplicatesNeedTheSubjectsCheck)
{
    // Periods 2 and 5 of the first day, one teacher, one class, one subject.
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(1, 0), "佐藤", "1-1", "数学"));
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(4, 0), "佐藤", "1-1", "数学"));
    // Same teacher, subject and day but another class, so column 5 must stay out of the result
    // below.
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(5, 0), "佐藤", "1-2", "数学"));
    std::vector<CPoint> positions;
    EXPECT_EQ(doc.FindSameDayDuplicates(&Actual(), 0, 0, positions), 0);
    Subject("数学").m_sameDayCheck = true;
    // Column 0 holds no lesson itself; it picks the day, and the lessons found are those of
    // columns 1 and 4.
    EXPECT_EQ(doc.FindSameDayDuplicates(&Actual(), 0, 0, positions), 2);
    EXPECT_EQ(positions, (std::vector<CPoint>{CPoint(1, 0), CPoint(4, 0)}));
    // The next day starts its own group.
    EXPECT_EQ(doc.FindSameDayDuplicates(&Actual(), 6, 0, positions), 0);
    // Only the three lesson matrices are asked.
    EXPECT_EQ(doc.FindSameDayDuplicates(doc.GetMatrixYearSchedule().get(), 0, 0, positions), 0);
    // The vector held two positions after the earlier match, so a query that finds nothing must
    // not leave them there.
    EXPECT_TRUE(positions.empty());
}

TEST_F(QueryFixture, MaxPerHourCountsClassesNotLessons)
{
    Subject("英語").m_maxOverall = 2;
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(0, 0), "佐藤", "1-1", "英語"));
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(0, 1), "鈴木", "1-2", "英語"));
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(0, 2), "高橋", "1-3", "英語"));
    std::vector<CPoint> overAll;
    std::vector<CPoint> perGrade;
    // Three classes against a limit of 2: all three lessons are reported, not just the one in
    // excess.
    EXPECT_EQ(doc.FindMaxPerHourOver(&Actual(), 0, overAll, perGrade), 3);
    EXPECT_TRUE(perGrade.empty());

    // Two teachers with one class twice in a period: two classes, within the limit.
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(1, 0), "佐藤", "1-1", "英語"));
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(1, 1), "鈴木", "1-1", "英語"));
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(1, 2), "高橋", "2-1", "英語"));
    EXPECT_EQ(doc.FindMaxPerHourOver(&Actual(), 1, overAll, perGrade), 0);

    // Per grade: three first-year classes over a limit of 2, the second-year class apart.
    Subject("英語").m_maxOverall = 0;
    Subject("英語").m_maxPerGrade = 2;
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(0, 3), "田中", "2-1", "英語"));
    // Four classes now share the period, yet none is reported overall, because a limit of 0 means
    // no limit.
    EXPECT_EQ(doc.FindMaxPerHourOver(&Actual(), 0, overAll, perGrade), 0);
    // 1年 has three classes against 2 and is listed; 2年 has only 2-1, so row 3 is missing.
    EXPECT_EQ(perGrade, (std::vector<CPoint>{CPoint(0, 0), CPoint(0, 1), CPoint(0, 2)}));
}

TEST_F(QueryFixture, ClipboardKeepsTheInternalCopyUntilAnotherProgramCopies)
{
    doc.GetCopiedSelection().push_back(SelCellInfo(&Actual(), CPoint(0, 0), SELKIND_CELL));
    doc.SetClipboardText("1-1\t数学");
    // The update reports the very text the document set itself, so it is taken as our own copy and
    // the copied cells stay.
    doc.OnClipboardUpdate(std::string("1-1\t数学"));
    EXPECT_EQ(doc.GetCopiedSelection().size(), 1u);
    EXPECT_EQ(doc.GetClipboardText(), "1-1\t数学");

    doc.OnClipboardUpdate(std::string("from elsewhere"));
    EXPECT_TRUE(doc.GetCopiedSelection().empty());
    EXPECT_EQ(doc.GetClipboardText(), "from elsewhere");

    // No text on the clipboard at all clears the kept text as well.
    doc.OnClipboardUpdate(std::nullopt);
    EXPECT_EQ(doc.GetClipboardText(), "");

    // Emptied by a plain-text copy, the internal copy does not come back with our old text, but
    // the plain text put there since is taken.
    doc.SetClipboardText("ours");
    doc.ClearInternalClipboard();
    doc.OnClipboardUpdate(std::string("ours"));
    EXPECT_EQ(doc.GetClipboardText(), "");
    doc.OnClipboardUpdate(std::string("edit text"));
    EXPECT_EQ(doc.GetClipboardText(), "edit text");
}

// ---------------------------------------------------------------------------------------------------
// Selection commands

TEST_F(QueryFixture, SelectionBasics)
{
    const SelCellInfo lesson(&Actual(), CPoint(2, 1), SELKIND_CELL);
    EXPECT_FALSE(doc.SetSelection({}, false));
    ASSERT_TRUE(doc.SelectCell(lesson, false));
    ASSERT_TRUE(doc.SelectCell(lesson, true));
    EXPECT_EQ(doc.GetSelection().size(), 1u); // already selected: no second record
    std::vector<CPoint> positions;
    CellVector cells;
    EXPECT_EQ(doc.GetSelectedCells(doc.GetMatrixYearSchedule().get(), positions, cells, true), 0);
    // A null matrix does not narrow the search, so the lesson cell is found; cells[0] is used
    // below to see its mark go.
    EXPECT_EQ(doc.GetSelectedCells(nullptr, positions, cells, false), 1);
    EXPECT_TRUE(doc.IsCellSelected(cells[0].get()));
    EXPECT_TRUE(cells[0]->IsSelect());
    // A period header selects its whole column.
    ASSERT_TRUE(doc.SelectCell(SelCellInfo(&Actual(), CPoint(7, -1), SELKIND_CELL), false));
    // Asked for as a single cell, but row -1 is the header, so the record is stored as a column.
    EXPECT_EQ(doc.GetSelection().front().GetKind(), SELKIND_COL);
    EXPECT_FALSE(cells[0]->IsSelect());
    // One cell for each of the four teachers.
    EXPECT_EQ(doc.CellsOfHeaderCell(doc.GetSelection().front().GetCell().get(), CPoint(7, -1)).size(), 4u);
    EXPECT_TRUE(doc.RemoveFromSelection({SelCellInfo(&Actual(), CPoint(7, -1), SELKIND_COL)}));
    EXPECT_FALSE(doc.RemoveFromSelection({SelCellInfo(&Actual(), CPoint(7, -1), SELKIND_COL)}));
    EXPECT_EQ(doc.SetDragMarks({}), 0u);
}

TEST_F(QueryFixture, RevertToPlanWritesThePlannedLessonBack)
{
    // In the teacher's daily schedule, where the command is.
    ASSERT_TRUE(doc.SetViewMatrixType(2));
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHourPlan(), CPoint(2, 1), "鈴木", "1-1", "国語"));
    ASSERT_TRUE(PutLesson(doc, Actual(), CPoint(2, 1), "鈴木", "1-2", "数学"));
    doc.SelectCell(SelCellInfo(&Actual(), CPoint(2, 1), SELKIND_CELL), false);
    ASSERT_TRUE(DocOperations(doc).RevertToPlan());
    EXPECT_EQ(Actual().GetCell(CPoint(2, 1))->GetName(), "1-1国語鈴木");
    EXPECT_FALSE(DocOperations(doc).RevertToPlan()); // nothing differs any more
    // The revert is undone in one step, bringing back the lesson that differed from the plan.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Actual().GetCell(CPoint(2, 1))->GetName(), "1-2数学鈴木");

    // On a locked timetable nothing happens.
    doc.SetEditLock(CTavorinDoc::kEditLocked);
    doc.SelectCell(SelCellInfo(doc.GetTeacherScheduleMatrix(0).get(), CPoint(0, 0), SELKIND_CELL), false);
    EXPECT_FALSE(DocOperations(doc).RevertToPlan());
}

TEST_F(QueryFixture, DefaultYearHoursReachEveryDayButWeekendsGetNone)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    // Day 0 is Monday 1 April, so index 5 is the Saturday, and index 1 below the Tuesday.
    const unsigned saturday = 5; // 2024-04-06
    ASSERT_EQ(plan.GetDayList()[saturday].GetDate().GetDayOfWeek(), 6);
    // Give the Saturday and a Tuesday an hour type at period 1 of grade 0, then apply period 1.
    CellPtr event = Master(doc, CellKind::HourType, "水３");
    ASSERT_TRUE(plan.SetHourType(saturday, 0, 0, event.get()));
    ASSERT_TRUE(plan.SetHourType(1, 0, 0, event.get()));
    ASSERT_TRUE(DocOperations(doc).ApplyDefaultYearHours({CPoint(0, 0)}));
    EXPECT_EQ(plan.GetDayList()[1].GetFldText(YearScheduleFiledType::FLD_HOUR), "火１");
    // The Saturday's hour type is taken away rather than left alone, since a weekend has no
    // default to put there.
    EXPECT_EQ(plan.GetDayList()[saturday].GetFldText(YearScheduleFiledType::FLD_HOUR), "");
    EXPECT_FALSE(DocOperations(doc).ApplyDefaultYearHours({}));
    EXPECT_FALSE(DocOperations(doc).ApplyDefaultYearHours({CPoint(0, 0)})); // already so

    // The standard hours of a selected day row.
    ASSERT_TRUE(plan.SetHourType(2, 1, 3, event.get()));
    doc.SelectCell(SelCellInfo(doc.GetMatrixYearSchedule().get(), CPoint(-1, 2), SELKIND_ROW), false);
    ASSERT_TRUE(DocOperations(doc).SetStandardHours());
    // Hour fields run grade by grade with six periods each: grade 1, period index 3 is 1 * 6 + 3 =
    // 9 past FLD_HOUR. Day 2 is a Wednesday, so its fourth period goes from 水３ back to 水４.
    EXPECT_EQ(plan.GetDayList()[2].GetFldText(YearScheduleFiledType::FLD_HOUR + 6 + 3), "水４");
}

} // namespace
