/*
 * Checks that a year plan stays in step when its hour-type list or its grade list is edited. List
 * commands run on a fake document whose plan was filled for 2024, and the day texts, column titles
 * and types, matrix cells and shown custom fields are then compared. The plan's state is captured
 * beforehand, so that undoing a command can be matched against it. The fixture marks the first
 * day's per-grade custom texts, which shows to which slot a grade's texts moved.
 */
#include "YearScheduleUndoCheck.h"

#include <gtest/gtest.h>

using namespace ystest;

namespace {

// A day's texts hold the hours grade by grade: grade g, period p sits at H + g * P + p. With H =
// 30, the third grade's first period is 30 + 2 * 6 = 42.
constexpr unsigned P = 6;
constexpr unsigned H = YearSchedule::FLD_HOUR;

CellPtr Grade(const std::string& name)
{
    auto grade = std::make_shared<CellYearType>();
    grade->SetName(name);
    return grade;
}

struct Follow : ::testing::Test {
    explicit Follow(const std::vector<std::string>& grades = {"1年", "2年", "3年"}) : doc(grades)
    {
        EXPECT_TRUE(doc.NewYear(2024));
        // Marks that show where each grade's texts went: Monday's period 6 per grade.
        for (unsigned g = 0; g < doc.gradeList->GetCount(); ++g)
            plan().GetDayList()[0].GetTexts()[YearSchedule::FLD_CUSTOM3 + g] = "c3-" + std::to_string(g);
    }
    YearSchedule& plan() { return *doc.plan; }

    // Shows custom field 3 for every grade.
    void ShowCustom3()
    {
        std::vector<CellPtr> cells;
        for (const CellPtr& cell : plan().GetCustomFldCells())
            cells.push_back(cell->Clone());
        // The custom cells begin at field type 10, so type 16 for the first grade is index 6, and
        // three grades use 6, 7 and 8.
        for (unsigned g = 0; g < doc.gradeList->GetCount(); ++g)
            static_cast<CellFldName&>(*cells[YearSchedule::FLD_CUSTOM3 - 10 + g]).m_shown = true;
        ASSERT_NE(plan().SetFldCustomNameList(cells), nullptr);
    }
    std::vector<int> Custom3Types()
    {
        // The types come back in column order, so the tests also see whether the columns stay
        // sorted. Seven grade slots take the types 16 to 22.
        std::vector<int> types;
        for (int t : plan().GetColTypes())
            if (t >= 16 && t < 23)
                types.push_back(t);
        return types;
    }
    // Undo and redo of a list command give back the two states exactly.
    void CheckUndoRedo(const CommandPtr& command, const PlanState& before)
    {
        // The qualified name is needed: inside the fixture the member of the same name hides the
        // free function. Later steps rely on the command being undone once this returns.
        ystest::CheckUndoRedo(plan(), command, before);
    }

    FakeDoc doc;
};

TEST_F(Follow, RenamingAnHourTypeRewritesTheTexts)
{
    const PlanState before = StateOf(plan());
    const int at = doc.hourTypeList->IndexOfName("月１");
    CellPtr renamed = doc.hourTypeList->GetCells()[static_cast<size_t>(at)]->Clone();
    renamed->SetName("朝");
    CommandPtr command = doc.hourTypeList->SetCell(static_cast<unsigned>(at), renamed);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(Text(plan(), 0, H), "朝");
    // Day 7 is the next Monday and 42 is the third grade's first period, so the rename has to
    // reach other weeks and grades.
    EXPECT_EQ(Text(plan(), 7, H + 2 * P), "朝");
    EXPECT_EQ(CellName(plan(), 7, static_cast<int>(H + 2 * P)), "朝");
    CheckUndoRedo(command, before);

    // The undo above brought 月１ back. Setting a cell with an empty name must then leave that text
    // as it is.
    renamed->SetName("");
    doc.hourTypeList->SetCell(static_cast<unsigned>(at), renamed, true);
    EXPECT_EQ(Text(plan(), 0, H), "月１");
}

TEST_F(Follow, DeletingAnHourTypeEmptiesItsTextsAndUndoRestoresThem)
{
    const PlanState before = StateOf(plan());
    CommandPtr command = doc.hourTypeList->DelCell(static_cast<unsigned>(doc.hourTypeList->IndexOfName("火２")));
    ASSERT_NE(command, nullptr);
    // 火２ is Tuesday's second period: day 1 for the first grade, and day 8, a week later, for the
    // second. 火１ beside it has to survive.
    EXPECT_EQ(Text(plan(), 1, H + 1), "");
    EXPECT_EQ(Text(plan(), 8, H + P + 1), "");
    EXPECT_EQ(Text(plan(), 1, H), "火１");
    CheckUndoRedo(command, before);
    // The matrix cells find the hour type again by its name.
    EXPECT_EQ(plan().GetDayList()[1].GetHourTypeSp(0, 1, false), doc.hourTypeList->GetCellByName("火２"));
}

TEST_F(Follow, RenamingAGradeRetitlesItsColumnsWithoutFollowers)
{
    CellPtr renamed = Grade("二年");
    CommandPtr command = doc.gradeList->SetCell(1, renamed);
    ASSERT_NE(command, nullptr);
    const int first = plan().GetTableValue(1, 0);
    for (unsigned p = 0; p < P; ++p)
        EXPECT_EQ(plan().GetFldNameListPtr()->GetCells()[static_cast<size_t>(first) + p]->GetName(),
                  "二年\r\n" + PeriodDigitTexts()[p]);
    EXPECT_EQ(plan().GetTableValue(1, 0), first);
    auto* set = dynamic_cast<HeaderCellListBase::CommandSet*>(command.get());
    ASSERT_NE(set, nullptr);
    // No follower commands are recorded for the new titles, yet Undo must still bring back the old
    // ones.
    EXPECT_EQ(set->GetFollowers().GetCount(), 0u);
    command->Undo();
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCells()[static_cast<size_t>(first)]->GetName(), "2年\r\n１");
}

TEST_F(Follow, DeletingTheFirstGradeMovesTheOthersDown)
{
    // An emptied text is a mark too: it moves from 30 + 6 + 5 = 41 to 35 when the first grade
    // goes.
    plan().GetDayList()[0].GetTexts()[H + 1 * P + 5] = "";
    const PlanState before = StateOf(plan());
    const std::string mondayGrade2 = Text(plan(), 0, H + 2 * P);
    CommandPtr command = doc.gradeList->DelCell(0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(Text(plan(), 0, H + 0 * P + 5), "");
    EXPECT_EQ(Text(plan(), 0, H + 1 * P), mondayGrade2);
    EXPECT_EQ(Text(plan(), 0, H + 2 * P), "");
    // The plan keeps three grade slots although two grades are left; the last slot is emptied, not
    // removed.
    EXPECT_EQ(plan().GetYearNum(), 3u);
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3), "c3-1");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3 + 2), "");
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCount(), 12u + 2 * P);
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCells()[12]->GetName(), "2年\r\n１");
    // The surviving columns had the types 36 to 47 and must come down to 30 to 41, or they would
    // show the slots their grades have left.
    for (unsigned k = 0; k < 2 * P; ++k)
        EXPECT_EQ(plan().GetColFldType(static_cast<int>(12 + k)), static_cast<int>(H + k));
    EXPECT_EQ(CellName(plan(), 0, static_cast<int>(H)), "月１");
    auto* del = dynamic_cast<HeaderCellListBase::CommandDel*>(command.get());
    ASSERT_NE(del, nullptr);
    // The snapshot, the six column deletions, then the renumbering.
    ASSERT_GE(del->GetFollowers().GetCount(), 1u + P);
    // rfind with position 0 matches only at the start, so it tests for a prefix. Index 0 is the
    // snapshot, hence the start at 1.
    for (unsigned i = 1; i <= P; ++i)
        EXPECT_EQ(del->GetFollowers().GetCommands()[i]->Describe().rfind("Del(", 0), 0u);
    CheckUndoRedo(command, before);
}

TEST_F(Follow, DeletingTheLastGradeEmptiesItsTexts)
{
    const PlanState before = StateOf(plan());
    CommandPtr command = doc.gradeList->DelCell(2);
    ASSERT_NE(command, nullptr);
    for (unsigned p = 0; p < P; ++p)
        EXPECT_EQ(Text(plan(), 0, H + 2 * P + p), "");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3 + 2), "");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3 + 1), "c3-1");
    CheckUndoRedo(command, before);
}

TEST_F(Follow, InsertingAGradeGivesItTheStandardWeek)
{
    // A text that differs from the standard week tells moved content from newly filled content: it
    // goes from 36 to 42, and the new grade's slot at 36 reads 月１.
    plan().GetDayList()[0].GetTexts()[H + 1 * P] = "行事";
    const PlanState before = StateOf(plan());
    CommandPtr command = doc.gradeList->AddCell(1, Grade("新"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(plan().GetYearNum(), 4u);
    EXPECT_EQ(Text(plan(), 0, H + 2 * P), "行事");
    EXPECT_EQ(Text(plan(), 0, H + 1 * P), "月１");
    EXPECT_EQ(Text(plan(), 4, H + 1 * P + 5), "金６");
    EXPECT_EQ(Text(plan(), 5, H + 1 * P), "");
    EXPECT_EQ(Text(plan(), 6, H + 1 * P), "");
    EXPECT_EQ(CellName(plan(), 0, static_cast<int>(H + 1 * P)), "月１");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3 + 2), "c3-1");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3 + 1), "");
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCells()[static_cast<size_t>(plan().GetTableValue(1, 2))]->GetName(),
              "新\r\n３");
    for (unsigned k = 0; k < 4 * P; ++k)
        EXPECT_EQ(plan().GetColFldType(static_cast<int>(12 + k)), static_cast<int>(H + k));
    CheckUndoRedo(command, before);
}

TEST_F(Follow, InsertingAGradeIntoFullSlotsDropsTheLastSlot)
{
    plan().SetYearNum(3);
    const PlanState before = StateOf(plan());
    plan().GetDayList()[0].GetTexts()[YearSchedule::FLD_CUSTOM3 + 6] = "slot 7";
    // Taken after the mark is written, so the undo has to restore the text that the insertion
    // pushed out. Custom field 3 has seven slots, and inserting at 3 leaves the seventh, type 22,
    // nowhere to move.
    const PlanState marked = StateOf(plan());
    CommandPtr command = doc.gradeList->AddCell(3, Grade("4年"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(plan().GetYearNum(), 4u);
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3 + 6), "");
    CheckUndoRedo(command, marked);
    (void)before;
}

// Only the deletion that undoes an insertion puts the plan back as it was before it: a later
// deletion of the same grade keeps what was changed in between.
TEST_F(Follow, DeletingAnInsertedGradeLaterKeepsLaterChanges)
{
    CommandPtr add = doc.gradeList->AddCell(3, Grade("4年"));
    ASSERT_NE(add, nullptr);
    using FT = YearSchedule::FiledType;
    // This edit lies between the insertion and the deletion. If the deletion restored the plan
    // from before the insertion, メモ would be lost.
    ASSERT_NE(plan().SetFldStdNameList({FT::FLD_NOTE}, {"メモ"}), nullptr);
    const PlanState renamed = StateOf(plan());
    CommandPtr del = doc.gradeList->DelCell(3);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(plan().GetFldNameList({FT::FLD_NOTE})[0], "メモ");
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCount(), 12u + 3 * P);
    del->Undo();
    EXPECT_EQ(StateOf(plan()), renamed);
}

TEST_F(Follow, SwappingGradesExchangesTextsAndColumns)
{
    plan().GetDayList()[0].GetTexts()[H + 1 * P] = "行事";
    const PlanState before = StateOf(plan());
    CommandPtr command = doc.gradeList->SwapCell(0, 1);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(Text(plan(), 0, H), "行事");
    EXPECT_EQ(Text(plan(), 0, H + P), "月１");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_CUSTOM3), "c3-1");
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCells()[12]->GetName(), "2年\r\n１");
    // The texts change places but the field types do not: columns 12 to 29 keep the types 30 to 47
    // in order.
    for (unsigned k = 0; k < 3 * P; ++k)
        EXPECT_EQ(plan().GetColFldType(static_cast<int>(12 + k)), static_cast<int>(H + k));
    EXPECT_EQ(plan().GetTableValue(0, 0), 12);
    command->Undo();
    EXPECT_EQ(StateOf(plan()), before);
}

TEST_F(Follow, PerGradeCustomColumnsFollowDeletionAndInsertion)
{
    ShowCustom3();
    EXPECT_EQ(Custom3Types(), (std::vector<int>{16, 17, 18}));
    EXPECT_EQ(CellName(plan(), 0, 17), "c3-1");
    const PlanState before = StateOf(plan());
    CommandPtr del = doc.gradeList->DelCell(1);
    ASSERT_NE(del, nullptr);
    // With the middle grade gone, the third grade's text drops from type 18 to 17, and cell 18 is
    // hidden because no grade uses it.
    EXPECT_EQ(Custom3Types(), (std::vector<int>{16, 17}));
    EXPECT_EQ(CellName(plan(), 0, 17), "c3-2");
    EXPECT_FALSE(plan().GetCustomFldCell(18)->IsShow());
    CheckUndoRedo(del, before);

    // Starts again from three grades, since the check above left the deletion undone; that is also
    // why the captured state can serve a second time.
    CommandPtr add = doc.gradeList->AddCell(0, Grade("0年"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(Custom3Types(), (std::vector<int>{16, 17, 18, 19}));
    EXPECT_EQ(CellName(plan(), 0, 16), "");
    EXPECT_EQ(CellName(plan(), 0, 17), "c3-0");
    EXPECT_EQ(plan().GetCustomFldCell(19)->m_gradeSlot, 3);
    CheckUndoRedo(add, before);
}

struct SixGrades : Follow {
    SixGrades() : Follow({"1年", "2年", "3年", "4年", "5年", "6年"}) {}
};

// The seventh grade gets its per-grade custom column like the six before it.
TEST_F(SixGrades, SeventhGradeGetsItsCustomColumn)
{
    ShowCustom3();
    EXPECT_EQ(Custom3Types().size(), 6u);
    const PlanState before = StateOf(plan());
    CommandPtr add = doc.gradeList->AddCell(6, Grade("7年"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(Custom3Types(), (std::vector<int>{16, 17, 18, 19, 20, 21, 22}));
    EXPECT_TRUE(plan().GetCustomFldCell(22)->IsShow());
    EXPECT_EQ(plan().GetCustomFldCell(22)->GetExpandedName(), "任意３\r\n7年");
    CheckUndoRedo(add, before);
}

} // namespace
