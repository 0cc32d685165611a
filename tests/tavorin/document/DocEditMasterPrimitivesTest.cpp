/*
 * Edits the document's lists of subjects, hour types, grades, rooms and teachers, then checks the
 * names, the undo history and the dated schedules. Some tests use DocEdit directly, mostly inside
 * braces that destroy the edit object before the result is read or undone; others go through
 * DocOperations, where one call makes one undo step. Teachers are also rows of the timetable,
 * which fills the dated schedules by weekday, so adding one touches both.
 */
#include "DocEditTestSupport.h"
#include "DocOperations.h"

using namespace edittest;

namespace {

class DocEditMasterPrimitivesTest : public EditFixture {
protected:
    std::vector<std::string> Names(int kind)
    {
        std::vector<std::string> names;
        for (const CellPtr& c : doc.GetHeaderCellList(kind)->GetCells())
            names.push_back(c->GetName());
        return names;
    }
};

TEST_F(DocEditMasterPrimitivesTest, NamesMayNotCrossBetweenSubjectsAndHourTypes)
{
    DocEdit edit(doc);
    // The text from DayHourText already names an hour type, so no subject may take it; the next
    // call tries the reverse. The second 国語 subject fails as a plain duplicate.
    EXPECT_FALSE(edit.AddHeaderCell(0, std::make_shared<CellSubject2>(DayHourText(1, 0), "", true, false, true, true,
                                                                      false, false, false, 0)));
    EXPECT_FALSE(edit.AddHeaderCell(0, std::make_shared<CellHourType>("国語")));
    EXPECT_FALSE(edit.AddHeaderCell(0, std::make_shared<CellSubject2>("国語", "", true, false, true, true, false,
                                                                      false, false, 0)));
    EXPECT_TRUE(edit.AddHeaderCell(0, std::make_shared<CellHourType>("行事")));
    // Renaming an hour type to a subject's name needs the subject shared with hour types.
    EXPECT_FALSE(edit.SetHeaderCell(30, std::make_shared<CellHourType>("数学")));
}

TEST_F(DocEditMasterPrimitivesTest, AnItemAddedWithoutAPlaceGoesLastAndEachAddIsOneStep)
{
    auto grade = std::make_shared<CellYearType>();
    grade->SetName("4年");
    auto room = std::make_shared<CellRoom2>(); // no grade: unsorted, placed by the index
    room->SetName("特別");
    struct Case {
        int kind;
        CellPtr cell;
        int index;
        int expected;
    };
    const int grades = static_cast<int>(doc.GetYearTypeList()->GetCount());
    const int rooms = static_cast<int>(doc.GetRoomList()->GetCount());
    // Index -1 appends, so the expected place is the item count from before the add. The other
    // indexes are the expected places themselves.
    const Case cases[] = {
        {CellKind::YearType, grade, -1, grades},
        {CellKind::YearType, grade, 1, 1},
        {CellKind::Room, room, -1, rooms},
        {CellKind::Room, room, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = Names(c.kind);
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(c.index, c.cell->Clone()));
        EXPECT_EQ(doc.GetHeaderCellList(c.kind)->IndexOfName(c.cell->GetName()), c.expected) << c.index;
        EXPECT_FALSE(DocOperations(doc).AddHeaderCell(c.index, c.cell->Clone())); // the name is taken
        // The refused second add must leave no step behind, or this undo would not take out the
        // added item.
        EXPECT_TRUE(doc.Undo());
        EXPECT_EQ(Names(c.kind), before);
    }
}

TEST_F(DocEditMasterPrimitivesTest, SettingItemsIsOneStepAndLeavesOutATakenName)
{
    const std::vector<std::string> before = Names(CellKind::Subject);
    auto japanese = doc.GetSubjectList()->GetCells()[0]->Clone();
    auto math = doc.GetSubjectList()->GetCells()[1]->Clone();
    japanese->SetName("現代文");
    math->SetName("英語"); // the third subject's name
    // One accepted item is enough for true: index 0 takes its new name, while index 1 stays 数学
    // because 英語 is taken. Offered alone, the same item gives false at the end of the test.
    EXPECT_TRUE(DocOperations(doc).SetHeaderCells({0, 1}, {japanese, math}));
    EXPECT_EQ(Names(CellKind::Subject), (std::vector<std::string>{"現代文", "数学", "英語"}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(CellKind::Subject), before);
    EXPECT_FALSE(doc.Undo());
    EXPECT_FALSE(DocOperations(doc).SetHeaderCells({1}, {math}));
}

TEST_F(DocEditMasterPrimitivesTest, DeletingSeveralItemsDeletesTheHighestFirst)
{
    const std::vector<std::string> before = Names(CellKind::Room);
    {
        DocEdit edit(doc);
        // Deleting 1 first would shift the last of the four rooms from index 3 to 2, and acting on
        // the repeated 1 would remove a further room. Going from the highest down, each index
        // once, removes just rooms 1 and 3.
        EXPECT_TRUE(edit.DelHeaderCells(doc.GetRoomList().get(), {1, 3, 1}));
    }
    EXPECT_EQ(Names(CellKind::Room), (std::vector<std::string>{before[0], before[2]}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(CellKind::Room), before);
}

TEST_F(DocEditMasterPrimitivesTest, ANewTeacherGetsTheTimetablesLessonsInTheDatedSchedule)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    auto teacher = std::make_shared<CellTeacher2>();
    teacher->SetName("伊藤");
    teacher->GetYearTypeRef().SetName("1年");
    const std::string before = Dump(doc);
    {
        DocEdit edit(doc);
        ASSERT_TRUE(edit.AddHeaderCell(4, teacher));
    }
    const int row = doc.GetTeacherList()->IndexOfName("伊藤");
    ASSERT_GE(row, 0);
    // The timetable row of the new teacher is empty, so nothing is filled; put a lesson and fill again.
    doc.GetTeacherScheduleMatrix(0)->DoSetCell(CPoint(0, row), MakeLesson(doc, "伊藤", "1-2", "数学"));
    {
        DocEdit edit(doc);
        EXPECT_TRUE(edit.FillTeacherRow(row));
    }
    // Day 0 is a Monday, so timetable column 0 appears at PeriodColumn(doc, 0, 1), where periods
    // count from 1.
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, 0, 1), row)), "1-2数学伊藤");
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, 1, 1), row)), ""); // a Tuesday
    // Two undos match the two DocEdit objects. DoSetCell wrote the timetable lesson without a step
    // of its own, and that lesson goes away with the teacher's row.
    doc.Undo();
    doc.Undo();
    EXPECT_TRUE(Dump(doc) == before);
}

TEST_F(DocEditMasterPrimitivesTest, RebuildingTheDatedSchedulesEmptiesTheHistory)
{
    // The two schedules are made to disagree: the first period has a lesson only in the timetable,
    // the second only in the dated schedule. The rebuild must copy the one and drop the other.
    doc.GetTeacherScheduleMatrix(0)->DoSetCell(CPoint(0, 1), MakeLesson(doc, "鈴木", "2-1", "英語"));
    doc.GetMatrixTeacherHour()->DoSetCell(CPoint(PeriodColumn(doc, 0, 2), 1), MakeLesson(doc, "鈴木", "3-1", "英語"));
    Put(CPoint(3, 3), "田中", "3-1", "数学");
    // Put records a step, so the history has something to lose in the rebuild.
    ASSERT_GT(doc.GetCommandManager().GetCount(), 0u);
    YearSchedule& plan = *doc.GetYearSchedule();
    {
        DocEdit edit(doc);
        edit.RebuildTeacherHourMatrices(plan.GetStartDate(), plan.GetEndDate());
    }
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, 0, 1), 1)), "2-1英語鈴木");
    EXPECT_EQ(NameAt(actual, CPoint(PeriodColumn(doc, 0, 2), 1)), "");
    EXPECT_EQ(NameAt(*doc.GetMatrixTeacherHourPlan(), CPoint(PeriodColumn(doc, 0, 1), 1)), "2-1英語鈴木");
}

} // namespace
