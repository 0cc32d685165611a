/*
 * Moves lessons inside the main grid, by whole period columns, and to and from the holding list,
 * then edits single cells of the dated schedule. A move takes the grabbed cell, the other dragged
 * cells and the drop place; the offset from grabbed to dropped applies to the whole set. Points
 * are column and row, and row -1 stands for a whole column. Tests compare lesson counts to catch
 * loss or doubling, and a dump of the document to check undo and redo.
 */
#include "DocEditTestSupport.h"

using namespace edittest;

namespace {

class DocEditMovesTest : public EditFixture {};

TEST_F(DocEditMovesTest, AMoveClearsTheSourcesAndWritesTheTargets)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 0), "佐藤", "1-2", "数学");
    const std::string a = NameAt(Main(), CPoint(0, 0));
    const std::string b = NameAt(Main(), CPoint(1, 0));
    const std::string before = Dump(doc);
    // Overlapping: the block shifts one period right inside its row.
    EXPECT_TRUE(ops.MoveCellsInMatrix(CPoint(0, 0), {CPoint(0, 0), CPoint(1, 0)}, CPoint(1, 0)));
    // Cell (1, 0) is both the target of the first lesson and the source of the second. The sources
    // must be cleared before the targets are written, or the clearing would wipe out the lesson
    // that just arrived.
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    EXPECT_EQ(NameAt(Main(), CPoint(1, 0)), a);
    EXPECT_EQ(NameAt(Main(), CPoint(2, 0)), b);
    ExpectUndoRedo(before);
}

TEST_F(DocEditMovesTest, ATargetOutsideTheGridOrRefusedSendsItsLessonBack)
{
    const int last = static_cast<int>(Main().GetColCount()) - 1;
    Put(CPoint(last - 1, 0), "佐藤", "1-1", "国語");
    Put(CPoint(last, 0), "佐藤", "1-2", "数学");
    const auto counts = CountLessons(doc);
    const std::string before = Dump(doc);
    // The second lesson would leave the grid; the first would land on its place: both stay.
    EXPECT_FALSE(ops.MoveCellsInMatrix(CPoint(last - 1, 0), {CPoint(last, 0)}, CPoint(last, 0)));
    EXPECT_EQ(CountLessons(doc), counts);
    EXPECT_TRUE(Dump(doc) == before);

    // Refused by the same-teacher limit: a drag to another row keeps the grabbed row.
    SetOptions(true, true);
    EXPECT_TRUE(ops.MoveCellsInMatrix(CPoint(last - 1, 0), {}, CPoint(last - 3, 2)));
    // The drop was two columns left and two rows down. Only the column part is applied, so the
    // lesson lands in row 0 and stays with its teacher.
    EXPECT_EQ(NameAt(Main(), CPoint(last - 3, 0)), MakeLesson(doc, "佐藤", "1-1", "国語")->GetName());
    EXPECT_EQ(CountLessons(doc), counts);
}

TEST_F(DocEditMovesTest, AMovedLessonNeverOverwritesOneThatStays)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(2, 0), "佐藤", "2-1", "英語");
    const auto counts = CountLessons(doc);
    EXPECT_TRUE(ops.MoveCellsInMatrix(CPoint(0, 0), {}, CPoint(2, 0)));
    EXPECT_EQ(CountLessons(doc), counts);
    // The lesson that was on the target goes to the holding list and loses its teacher there. The
    // counts above still match because held lessons are counted too.
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(NameAt(Held(), CPoint(0, 0)), MakeLesson(doc, "", "2-1", "英語")->GetName());
}

TEST_F(DocEditMovesTest, DroppingOnTheGrabbedPlaceRecordsNothing)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    const size_t steps = doc.GetCommandManager().GetCount();
    // The result must be false with no new step, or a later undo would seem to do nothing.
    EXPECT_FALSE(ops.MoveCellsInMatrix(CPoint(0, 0), {}, CPoint(0, 0)));
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
}

TEST_F(DocEditMovesTest, ABlockOfPeriodColumnsArrivesIntact)
{
    for (int x = 0; x < 6; ++x)
        Put(CPoint(x, 0), "佐藤", "1-1", std::vector<std::string>{"国語", "数学", "英語"}[static_cast<size_t>(x % 3)]);
    // Columns 2 and 5 have the same lesson in row 0. This extra one tells them apart and shows
    // that the other rows travel with a column.
    Put(CPoint(2, 1), "鈴木", "2-1", "英語");
    std::vector<std::string> row;
    for (int x = 0; x < 6; ++x)
        row.push_back(NameAt(Main(), CPoint(x, 0)) + NameAt(Main(), CPoint(x, 1)));
    const std::string before = Dump(doc);
    // Columns 2 and 3, grabbed by 2, dropped on 3: overlapping ranges.
    EXPECT_TRUE(ops.MoveHourColumns(CPoint(2, -1), {CPoint(3, -1)}, CPoint(3, -1)));
    // Reads the grid anew on each call, so it serves after the undo and redo and after the second
    // move too.
    auto at = [&](int x) { return NameAt(Main(), CPoint(x, 0)) + NameAt(Main(), CPoint(x, 1)); };
    // The offset is one column: 2 goes to 3 and 3 goes to 4. Old column 4 has to make room and
    // takes the freed place 2.
    EXPECT_EQ(at(3), row[2]);
    EXPECT_EQ(at(4), row[3]);
    EXPECT_EQ(at(2), row[4]);
    ExpectUndoRedo(before);
    // To the left, the same block comes back.
    EXPECT_TRUE(ops.MoveHourColumns(CPoint(3, -1), {CPoint(4, -1)}, CPoint(2, -1)));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(at(x), row[static_cast<size_t>(x)]) << x;
}

TEST_F(DocEditMovesTest, ColumnsDoNotCrossFromWeekdaySlotsToNamedHours)
{
    // Column 29 is the last weekday slot and 30 the first named hour.
    EXPECT_FALSE(ops.MoveHourColumns(CPoint(29, -1), {}, CPoint(30, -1)));
}

// The holding list keeps its entries in column 0, one per row. A single lesson is held without its
// teacher, while a held column is one entry that remembers the row of each lesson.
class DocWorkAreaTest : public EditFixture {};

TEST_F(DocWorkAreaTest, LessonsDroppedOnTheHoldingPlaceInStoredOrderKeepTheirRows)
{
    // Setting the type may return false when 0 is already in force, so either outcome will do as
    // long as stored order applies.
    ASSERT_TRUE(doc.SetWorkAreaDistType(0) || doc.GetWorkAreaDistType() == 0);
    for (int i = 0; i < 3; ++i)
        Hold("3-1", "英語");
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 0), "佐藤", "1-2", "数学");
    Put(CPoint(2, 0), "佐藤", "2-1", "国語");
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.MoveCellsToWorkArea(CPoint(0, 0), {CPoint(1, 0), CPoint(2, 0)}, CPoint(0, 2)));
    // Three lessons dropped on row 2 take rows 2, 3 and 4 in the order dragged, and the lesson
    // that was in row 2 moves down to row 5.
    EXPECT_EQ(NameAt(Held(), CPoint(0, 2)), MakeLesson(doc, "", "1-1", "国語")->GetName());
    EXPECT_EQ(NameAt(Held(), CPoint(0, 4)), MakeLesson(doc, "", "2-1", "国語")->GetName());
    EXPECT_EQ(Held().GetRowCount(), 6u);
    std::vector<int> selected;
    for (const SelCellInfo& s : doc.GetSelection())
        selected.push_back(s.GetPos().y);
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 4}));
    ExpectUndoRedo(before);
}

TEST_F(DocWorkAreaTest, AGroupedHoldingPlaceAppendsAndSelectsWhatItAppended)
{
    doc.SetWorkAreaDistType(1);
    Hold("3-1", "英語");
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    // Dropped on row 0 but added as row 1: a grouped list ignores the drop row, and for the same
    // reason refuses to rearrange its own rows below.
    EXPECT_TRUE(ops.MoveCellsToWorkArea(CPoint(0, 0), {}, CPoint(0, 0)));
    EXPECT_EQ(NameAt(Held(), CPoint(0, 1)), MakeLesson(doc, "", "1-1", "国語")->GetName());
    ASSERT_EQ(doc.GetSelection().size(), 1u);
    EXPECT_EQ(doc.GetSelection().front().GetPos(), CPoint(0, 1));
    EXPECT_FALSE(ops.MoveCellsInWorkArea(CPoint(0, 0), {}, CPoint(0, 1)));
}

TEST_F(DocWorkAreaTest, AHeldColumnCarriesItsLessonsAndPutsThemBack)
{
    Put(CPoint(4, 0), "佐藤", "1-1", "国語");
    Put(CPoint(4, 2), "高橋", "2-1", "英語");
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.MoveCellsToWorkArea(CPoint(4, -1), {}, CPoint(0, -1)));
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(NameAt(Main(), CPoint(4, 0)), "");
    // This has to end with the move redone, since the next drop takes the column out of held row
    // 0.
    ExpectUndoRedo(before);
    EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(7, -1)));
    // Dropped on row -1, the column returns each lesson to the teacher row it came from, here rows
    // 0 and 2 of column 7.
    EXPECT_EQ(NameAt(Main(), CPoint(7, 0)), MakeLesson(doc, "佐藤", "1-1", "国語")->GetName());
    EXPECT_EQ(NameAt(Main(), CPoint(7, 2)), MakeLesson(doc, "高橋", "2-1", "英語")->GetName());
    EXPECT_EQ(Held().GetRowCount(), 0u);
}

TEST_F(DocWorkAreaTest, SeveralHeldLessonsGoToTheirOffsetsAndRefusedOnesStayHeld)
{
    doc.SetWorkAreaDistType(0);
    Hold("1-1", "国語");
    Hold("1-2", "数学");
    Hold("2-1", "英語");
    const auto counts = CountLessons(doc);
    const std::string before = Dump(doc);
    // Grabbed row 0 dropped on teacher row 2: rows 1 and 2 go to teacher rows 3 and 4 (no such row).
    EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {CPoint(0, 1), CPoint(0, 2)}, CPoint(5, 2)));
    EXPECT_EQ(NameAt(Main(), CPoint(5, 2)), MakeLesson(doc, "高橋", "1-1", "国語")->GetName());
    EXPECT_EQ(NameAt(Main(), CPoint(5, 3)), MakeLesson(doc, "田中", "1-2", "数学")->GetName());
    // The two placed lessons leave the list, so the one without a teacher row moves up from row 2
    // to row 0.
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(NameAt(Held(), CPoint(0, 0)), MakeLesson(doc, "", "2-1", "英語")->GetName());
    EXPECT_EQ(CountLessons(doc), counts);
    ExpectUndoRedo(before);
}

TEST_F(DocWorkAreaTest, ARefusedDropKeepsTheLessonHeldAndRecordsNothing)
{
    SetOptions(true, true);
    Hold("1-1", "国語");
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    EXPECT_TRUE(ops.MoveCellsToWorkArea(CPoint(0, 0), {}, CPoint(0, -1)));
    // Read after the hold, which is a step of its own.
    const size_t steps = doc.GetCommandManager().GetCount();
    // The held copy has no teacher; the lesson at (0, 0) is gone, so drop the held one on itself.
    EXPECT_FALSE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(0, 9)));
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
    EXPECT_EQ(Held().GetRowCount(), 2u);
}

TEST_F(DocWorkAreaTest, ClearAndDeleteTheSameCells)
{
    EXPECT_FALSE(ops.ClearWorkArea());
    Hold("1-1", "国語");
    Hold("1-2", "数学");
    Hold("1-1", "国語");
    doc.SelectCell(SelCellInfo(&Held(), CPoint(0, 2), SELKIND_CELL), false);
    const std::string before = Dump(doc);
    // Only row 2 is selected, but row 0 holds the same room and subject and goes with it, leaving
    // the lesson from row 1.
    EXPECT_TRUE(ops.DeleteSameWorkAreaCells());
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(NameAt(Held(), CPoint(0, 0)), MakeLesson(doc, "", "1-2", "数学")->GetName());
    ExpectUndoRedo(before);
    EXPECT_TRUE(ops.ClearWorkArea());
    EXPECT_EQ(Held().GetRowCount(), 0u);
}

} // namespace

namespace {

class DocEditDatedTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // From here on Main() is the dated teacher schedule, so its columns come from
        // PeriodColumn.
        doc.SetViewMatrixType(0, true);
    }
};

TEST_F(DocEditDatedTest, ACellTextMakesALessonOfTheRowAndAnEmptyTextHoldsIt)
{
    const CPoint at(PeriodColumn(doc, 2, 3), 1);
    {
        DocEdit edit(doc);
        // The text reads room, subject, teacher. The teacher given is not in the list, and the
        // lesson gets the teacher of row 1, 鈴木.
        EXPECT_TRUE(edit.SetCellFromText(at, "1-2,数学,無い名前"));
    }
    EXPECT_EQ(NameAt(Main(), at), "1-2数学鈴木");
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.SetCellFromText(at, ""));
    }
    EXPECT_EQ(NameAt(Main(), at), "");
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(NameAt(Held(), CPoint(0, 0)), "1-2数学");
    ExpectUndoRedo(before);
}

TEST_F(DocEditDatedTest, RevertingADayTakesThePlannedLessonBack)
{
    const CPoint at(PeriodColumn(doc, 0, 1), 0);
    // Written straight into the plan, so that planned and actual schedule differ in this one cell.
    doc.GetMatrixTeacherHourPlan()->DoSetCell(at, MakeLesson(doc, "佐藤", "1-1", "国語"));
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.RevertCellToPlan(at));
        EXPECT_FALSE(edit.RevertCellToPlan(CPoint(at.x + 1, 0))); // both empty
    }
    EXPECT_EQ(NameAt(Main(), at), "1-1国語佐藤");
}

} // namespace
