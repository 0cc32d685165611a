/*
 * Tests where a dragged cell may be dropped and how a move is turned into exchanges of lessons.
 * The first half asks DocRules about single cells: period columns, lessons under the move limits,
 * clashes within a class and cells of the year plan. The second half has DocSwapPlanner plan a
 * move, checks the plan's positions, and carries some moves out through ops, including undo and
 * redo. Points are column first, then row; in the main matrix a row belongs to a teacher and a
 * column to a period. The outcome depends on the options set before each call.
 */
#include "DocEditTestSupport.h"

#include "DocCandidateSwap.h"
#include "DocPlacementRules.h"

using namespace edittest;

namespace {

class DocPlacementRulesTest : public EditFixture {};

TEST_F(DocPlacementRulesTest, APeriodColumnGoesOnlyToColumnsOfItsBlock)
{
    // Six periods: the weekday slots are columns 0 to 29.
    auto weekday = std::make_shared<CellHourType>(DayHourText(2, 0));
    auto named = std::make_shared<CellHourType>("行事");
    // Row -1 stands for the column heads. 29 is the last weekday column, so 30 is refused for a
    // weekday slot, and a named type is refused inside the weekday block.
    EXPECT_TRUE(DocRules::CanPlaceCell(doc, CPoint(29, -1), weekday.get()));
    EXPECT_FALSE(DocRules::CanPlaceCell(doc, CPoint(30, -1), weekday.get()));
    EXPECT_FALSE(DocRules::CanPlaceCell(doc, CPoint(29, -1), named.get()));
    // Adding the named type to the list creates one column after the weekday slots. So 30 now
    // takes it, and 31 is still past the end.
    doc.GetHourTypeList()->SetCells([&] {
        CellVector cells = doc.GetHourTypeList()->GetCells();
        cells.push_back(named);
        return cells;
    }(), true);
    EXPECT_TRUE(DocRules::CanPlaceCell(doc, CPoint(30, -1), named.get()));
    EXPECT_FALSE(DocRules::CanPlaceCell(doc, CPoint(31, -1), named.get()));
}

TEST_F(DocPlacementRulesTest, LessonsFollowTheMoveLimits)
{
    // Row 0 belongs to 佐藤 and row 1 to 鈴木, whose lesson the table moves about. The lesson without
    // a teacher fits any row as far as the same-teacher limit goes.
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    CellBase2* own = Main().GetCell(CPoint(0, 0));
    const CellPtr other = MakeLesson(doc, "鈴木", "1-2", "数学");
    const CellPtr noTeacher = MakeLesson(doc, "", "1-2", "数学");
    // The first three fields are the settings for the call. The fourth case and the last differ
    // only in the suspended flag, which shows that it alone lifts the teacher limit.
    struct Case {
        bool limit, sameTeacher, suspended;
        const CellBase2* cell;
        CPoint at;
        bool expected;
    } cases[] = {
        {false, true, false, own, CPoint(0, 0), false},     // its own place
        {false, true, false, own, CPoint(0, 9), false},     // no such row
        {false, true, false, other.get(), CPoint(1, 0), true}, // limits off: anywhere
        {true, true, false, other.get(), CPoint(1, 0), false}, // another teacher's row
        {true, true, false, other.get(), CPoint(1, 1), true},
        {true, true, false, noTeacher.get(), CPoint(1, 3), true},
        {true, true, true, other.get(), CPoint(1, 0), true}, // suspended by a paste
    };
    for (const Case& c : cases) {
        // Both settings are made afresh for each case, so the order of the table does not matter.
        SetOptions(c.limit, c.sameTeacher);
        doc.SetMoveLimitSuspended(c.suspended);
        EXPECT_EQ(DocRules::CanPlaceCell(doc, c.at, c.cell), c.expected) << c.at.x << "," << c.at.y;
    }
    doc.SetMoveLimitSuspended(false);
}

TEST_F(DocPlacementRulesTest, TheSubjectLimitAsksTheTeachersSubjects)
{
    SetOptions(true, false, true);
    auto teacher = std::static_pointer_cast<CellTeacher2>(doc.GetTeacherList()->GetCells()[1]->Clone());
    teacher->SetRefListA({});
    // Row 1 gets a teacher who has only 数学. The lessons tried below carry no teacher, so it is the
    // row's teacher whose subjects are asked.
    auto narrow = std::make_shared<CellTeacher2>();
    narrow->SetName("鈴木");
    narrow->AddSubject(Master(doc, CellKind::Subject, "数学"));
    doc.GetTeacherList()->DoSet(1, narrow, nullptr, true);
    EXPECT_FALSE(DocRules::CanPlaceCell(doc, CPoint(0, 1), MakeLesson(doc, "", "1-1", "国語").get()));
    EXPECT_TRUE(DocRules::CanPlaceCell(doc, CPoint(0, 1), MakeLesson(doc, "", "1-1", "数学").get()));
    // A subject that is not a standard subject is never limited.
    static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, "国語")).m_standard = false;
    // The lesson refused at first is now accepted, although the teacher still lacks the subject:
    // only the flag on the document's own 国語 entry has changed.
    EXPECT_TRUE(DocRules::CanPlaceCell(doc, CPoint(0, 1), MakeLesson(doc, "", "1-1", "国語").get()));
}

TEST_F(DocPlacementRulesTest, ClashesAreLessonsOfTheClassWithAnotherSubject)
{
    Put(CPoint(4, 0), "佐藤", "1-1", "国語");
    Put(CPoint(4, 1), "鈴木", "1-1", "数学");
    Put(CPoint(4, 2), "高橋", "1-1", "英語");
    Put(CPoint(4, 3), "田中", "1-2", "英語");
    // Column 4 holds three lessons of class 1-1 and one of 1-2. Against this 英語 lesson of 1-1, the
    // same subject is no clash, and neither is the other class.
    const CellPtr lesson = MakeLesson(doc, "佐藤", "1-1", "英語");
    std::vector<CellAtPos> found;
    DocRules::FindConflictingCells(doc, lesson.get(), CPoint(4, 0), found);
    EXPECT_TRUE(found.empty()) << "limits off";
    SetOptions(true);
    DocRules::FindConflictingCells(doc, lesson.get(), CPoint(4, 0), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Pos(), CPoint(4, 0)); // the target itself
    EXPECT_EQ(found[1].Pos(), CPoint(4, 1)); // 1-1 with 数学; 英語 of 高橋 is taught together
    // Emptied so that the two clashes found above are not taken for results of the next call.
    found.clear();
    // A period slot is no lesson of any class, so it has nothing to clash with.
    auto slot = std::make_shared<CellHourType>(DayHourText(1, 0));
    DocRules::FindConflictingCells(doc, slot.get(), CPoint(4, 0), found);
    EXPECT_TRUE(found.empty());
}

TEST_F(DocPlacementRulesTest, YearPlanCellsGoOnlyToFieldsOfTheirKind)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    MatrixBase2& matrix = *doc.GetMatrixYearSchedule();
    auto text = std::make_shared<CellText>("x", 2);
    auto date = std::make_shared<CellDate>();
    // Columns are looked up by field, because the position of a field depends on the plan.
    const int weekNo = plan.GetFldColIdx(YearScheduleFiledType::FLD_WEEK_NO);
    const int event = plan.GetFldColIdx(YearScheduleFiledType::FLD_SCHOOL_EVENT);
    const int hour = plan.GetFldColIdx(30);
    auto known = std::make_shared<CellHourTypeRef>(doc.GetHourTypeList()->GetCells()[0]);
    auto unknown = std::make_shared<CellText>("無い", 2);
    auto blank = std::make_shared<CellText>("", 2);
    // Column -1 takes the date, outside the plan's own fields.
    EXPECT_TRUE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(-1, 3), date.get()));
    EXPECT_TRUE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(event, 3), text.get()));
    EXPECT_FALSE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(weekNo, 3), text.get()));
    // A negative index means that the plan shows no weekday column, and then there is nothing to
    // check.
    if (const int weekday = plan.GetFldColIdx(YearScheduleFiledType::FLD_DAYOFWEEK); weekday >= 0) {
        EXPECT_FALSE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(weekday, 3), text.get()));
    }
    // An hour field takes a reference to a listed hour type or a blank text, which empties it.
    // Other text, such as 無い, is refused.
    EXPECT_TRUE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(hour, 3), known.get()));
    EXPECT_TRUE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(hour, 3), blank.get()));
    EXPECT_FALSE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(hour, 3), unknown.get()));
    // Rows count from 0, so the row count itself is one past the last row.
    EXPECT_FALSE(DocRules::CanPlaceYearScheduleCell(doc, CPoint(hour, static_cast<int>(matrix.GetRowCount())),
                                                    known.get()));
}

class DocSwapPlannerTest : public EditFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the options are set on what it prepares.
        EditFixture::SetUp();
        // The last flag allows exchanges. With it off, CheckCandidateSwap refuses even a move to a
        // free place, as RefusalsBeforeAnyPlan shows.
        SetOptions(true, false, false, false, true);
    }
};

// L (1-1) at period 3 of row 0 dragged to period 5, which holds M (1-2); N (1-1) waits at period 5 of
// row 2 with nothing at period 3.
TEST_F(DocSwapPlannerTest, TheWorkedExamplePlansTwoExchanges)
{
    Put(CPoint(3, 0), "佐藤", "1-1", "国語");
    Put(CPoint(5, 0), "佐藤", "1-2", "数学");
    Put(CPoint(5, 2), "高橋", "1-1", "英語");
    DocSwapPlanner planner(doc);
    PlannedSet planned;
    MovePlan plan;
    EXPECT_TRUE(planner.PlanMove(CPoint(3, 0), CPoint(5, 0), planned, &plan, false));
    std::vector<CPoint> positions;
    for (const CellAtPos& e : plan)
        positions.push_back(e.Pos());
    // The eight entries are two exchanges of four and read as pairs of from and to. First L goes
    // from period 3 to 5 and M from 5 to 3; then L's move is paired with N's in row 2, from 5 to
    // 3. The order matters to whoever reads the plan.
    EXPECT_EQ(positions, (std::vector<CPoint>{CPoint(3, 0), CPoint(5, 0), CPoint(5, 0), CPoint(3, 0), CPoint(3, 0),
                                              CPoint(5, 0), CPoint(5, 2), CPoint(3, 2)}));
    // The set keeps each place once, so eight entries leave four positions.
    EXPECT_EQ(planned, (PlannedSet{CPoint(3, 0), CPoint(5, 0), CPoint(3, 2), CPoint(5, 2)}));

    const std::string l = NameAt(Main(), CPoint(3, 0));
    const std::string m = NameAt(Main(), CPoint(5, 0));
    const std::string n = NameAt(Main(), CPoint(5, 2));
    const std::string before = Dump(doc);
    // The same move, now carried out: the planner above only described it.
    EXPECT_TRUE(ops.MoveCellsInMatrix(CPoint(3, 0), {CPoint(3, 0)}, CPoint(5, 0)));
    EXPECT_EQ(NameAt(Main(), CPoint(5, 0)), l);
    EXPECT_EQ(NameAt(Main(), CPoint(3, 0)), m);
    EXPECT_EQ(NameAt(Main(), CPoint(3, 2)), n);
    EXPECT_EQ(NameAt(Main(), CPoint(5, 2)), "");
    // Each lesson found a place, so none was left over in the held matrix.
    EXPECT_EQ(Held().GetRowCount(), 0u);
    ExpectUndoRedo(before);
}

// 鈴木 teaches 1-1 国語 at period 3 together with 佐藤, in the row above; period 5 is free in both rows.
TEST_F(DocSwapPlannerTest, ALessonTaughtTogetherGoesToTheFreePlaceInItsOwnRow)
{
    SetOptions(false);
    Put(CPoint(3, 0), "佐藤", "1-1", "国語");
    Put(CPoint(3, 1), "鈴木", "1-1", "国語");
    SetOptions(true, false, false, false, true);
    // Both lessons have the same class and subject, so only the teacher tells which one is in a
    // place. An empty place gives an empty string.
    auto teacherAt = [&](int x, int y) {
        const auto* lesson = dynamic_cast<const CellClass2*>(Main().GetCell(CPoint(x, y)));
        return lesson && !lesson->IsEmpty() ? NameOf(lesson->GetTeacher()) : std::string();
    };
    const std::string before = Dump(doc);
    // Only 鈴木's cell is dragged. 佐藤's lesson has to follow to period 5 in its own row, or the
    // class would be split between two periods.
    EXPECT_TRUE(ops.MoveCellsInMatrix(CPoint(3, 1), {CPoint(3, 1)}, CPoint(5, 1)));
    EXPECT_EQ(teacherAt(5, 1), "鈴木");
    EXPECT_EQ(teacherAt(5, 0), "佐藤");
    EXPECT_EQ(teacherAt(3, 0), "");
    EXPECT_EQ(teacherAt(3, 1), "");
    EXPECT_EQ(Held().GetRowCount(), 0u);
    ExpectUndoRedo(before);
}

TEST_F(DocSwapPlannerTest, ALessonOfTheClassLeftOutsideThePlanRefusesIt)
{
    Put(CPoint(3, 0), "佐藤", "1-1", "国語");
    Put(CPoint(5, 0), "佐藤", "1-2", "数学");
    Put(CPoint(5, 2), "高橋", "1-1", "英語");
    DocSwapPlanner planner(doc);
    // Only L and M exchange: N of L's class stays at period 5.
    const MovePlan plan{{3, 0, nullptr}, {5, 0, nullptr}, {5, 0, nullptr}, {3, 0, nullptr}};
    EXPECT_FALSE(planner.CheckSwapPlan({CPoint(3, 0)}, plan, PlannedSet{CPoint(3, 0), CPoint(5, 0)}));
    // The same plan passes once the set also covers both places in row 2, because N is then
    // accounted for.
    EXPECT_TRUE(planner.CheckSwapPlan({CPoint(3, 0)}, plan,
                                      PlannedSet{CPoint(3, 0), CPoint(5, 0), CPoint(3, 2), CPoint(5, 2)}));
    // Not every dragged cell in the plan.
    EXPECT_FALSE(planner.CheckSwapPlan({CPoint(3, 0), CPoint(3, 1)}, plan, PlannedSet{CPoint(3, 0), CPoint(5, 0)}));
}

TEST_F(DocSwapPlannerTest, RefusalsBeforeAnyPlan)
{
    Put(CPoint(3, 0), "佐藤", "1-1", "国語");
    // Without a class there is nothing whose other lessons could be followed, so this one cannot
    // be planned.
    Put(CPoint(4, 0), "佐藤", "", "国語"); // no class
    Put(CPoint(6, 0), "佐藤", "1-2", "国語");
    Put(CPoint(7, 0), "佐藤", "2-1", "国語");
    DocSwapPlanner planner(doc);
    PlannedSet planned;
    EXPECT_FALSE(planner.PlanMove(CPoint(3, 0), CPoint(5, 1), planned, nullptr, false)); // another row
    EXPECT_FALSE(planner.PlanMove(CPoint(3, 0), CPoint(3, 1), planned, nullptr, false)); // same column
    EXPECT_FALSE(planner.PlanMove(CPoint(1, 0), CPoint(5, 0), planned, nullptr, false)); // empty
    EXPECT_FALSE(planner.PlanMove(CPoint(4, 0), CPoint(5, 0), planned, nullptr, false)); // no class
    // A free place: one step holding the target four times.
    MovePlan plan;
    EXPECT_TRUE(planner.PlanMove(CPoint(3, 0), CPoint(5, 0), planned, &plan, false));
    ASSERT_EQ(plan.size(), 4u);
    for (const CellAtPos& e : plan)
        EXPECT_EQ(e.Pos(), CPoint(5, 0));
    // Three lessons of three classes are refused as a group although their targets are free and
    // the first was accepted alone above.
    EXPECT_FALSE(planner.CheckCandidateSwap({CPoint(3, 0), CPoint(6, 0), CPoint(7, 0)},
                                            {CPoint(5, 0), CPoint(8, 0), CPoint(9, 0)}));
    SetOptions(true);
    EXPECT_FALSE(planner.CheckCandidateSwap({CPoint(3, 0)}, {CPoint(5, 0)}));
    PlannedSet forced;
    // The last argument asks for a plan even though exchanges are switched off.
    EXPECT_TRUE(planner.PlanMove(CPoint(3, 0), CPoint(5, 0), forced, nullptr, true));
    // Nine entries are too many, even though the dragged cell is in the plan and the set covers
    // nine places. The eight of the worked example are still planned.
    MovePlan nine(9, CellAtPos{0, 0, nullptr});
    PlannedSet big;
    for (int i = 0; i < 9; ++i)
        big.insert(CPoint(i, 0));
    EXPECT_FALSE(planner.CheckSwapPlan({CPoint(0, 0)}, nine, big));
}

} // namespace
