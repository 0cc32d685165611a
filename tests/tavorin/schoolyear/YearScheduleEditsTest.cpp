/*
 * Runs the plan's editing calls on a 2024 plan and checks the changed texts, the matching cells
 * and the way back. An edit that takes effect returns a command, already carried out; a refused
 * edit, or one that would change nothing, returns null. Most tests save StateOf before the edit
 * and hand it to CheckUndoRedo with the command. That check expects the edit to be in force when
 * it starts and leaves the plan undone, so later steps begin from the saved state.
 */
#include "YearScheduleUndoCheck.h"

#include "ToolTipVariables.h"

#include <gtest/gtest.h>

using namespace ystest;

namespace {

// This has to equal the plan's number of periods, because it is used to work out hour fields and
// positions in the plan.
constexpr unsigned P = 6;

// Each test gets its own fixture and so a fresh plan. The constructor uses EXPECT_TRUE because the
// ASSERT macros return from the function, which a constructor does not allow.
struct Plan2024 : ::testing::Test {
    Plan2024() { EXPECT_TRUE(doc.NewYear(2024)); }
    YearSchedule& plan() { return *doc.plan; }

    // The command changed the plan, and undoes and redoes exactly.
    void CheckUndoRedo(const CommandPtr& command, const PlanState& before)
    {
        ASSERT_NE(command, nullptr);
        EXPECT_NE(StateOf(plan()), before);
        // The namespace is needed: this member hides the shared function of the same name, and the
        // call with three arguments would not compile without it.
        ystest::CheckUndoRedo(plan(), command, before);
    }

    FakeDoc doc;
};

// A position counts periods through the days, as day * P + period, so Tuesday's third period is 1
// * 6 + 2 = 8. The last valid position is 371 * P - 1. Swapping a position with itself is refused
// as no change.
TEST_F(Plan2024, SwapHourExchangesEveryGradeAndUndoes)
{
    const PlanState before = StateOf(plan());
    EXPECT_EQ(plan().SwapHour(0, 0), nullptr);
    EXPECT_EQ(plan().SwapHour(0, 371 * P), nullptr);
    // Monday period 1 with Tuesday period 3.
    CommandPtr command = plan().SwapHour(0 * P + 0, 1 * P + 2);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Describe(), "SwapHour(0,1)<>(0,2)");
    for (unsigned g = 0; g < 3; ++g) {
        EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_HOUR + g * P), "火３");
        EXPECT_EQ(Text(plan(), 1, YearSchedule::FLD_HOUR + g * P + 2), "月１");
        EXPECT_EQ(CellName(plan(), 0, static_cast<int>(YearSchedule::FLD_HOUR + g * P)), "火３");
    }
    command->Undo();
    EXPECT_EQ(StateOf(plan()), before);
    // The edit is done again first, because CheckUndoRedo expects the plan to differ from the
    // saved state.
    command->Do();
    CheckUndoRedo(command, before);
}

TEST_F(Plan2024, SwapHourWithoutPeriodsIsRefused)
{
    // Without periods a position cannot be split into a day and a period.
    plan().SetHourNum(0);
    EXPECT_EQ(plan().SwapHour(0, 1), nullptr);
}

TEST_F(Plan2024, SetHourTypeAndUndoByName)
{
    const PlanState before = StateOf(plan());
    CellPtr event = doc.hourTypeList->GetCellByName("行事");
    EXPECT_EQ(plan().SetHourType(0, 3, 0, event.get()), nullptr); // no fourth grade
    EXPECT_EQ(plan().SetHourType(0, 0, P, event.get()), nullptr);
    // The arguments are day, grade and period, all from 0: day 2 is Wednesday and period 3 the
    // fourth, which held 水４. Its field is FLD_HOUR + 1 * 6 + 3.
    CommandPtr command = plan().SetHourType(2, 1, 3, event.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Describe(), "SetHour(2,3,1) (水４>(行事)");
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_HOUR + 1 * P + 3), "行事");
    // The plan must refer to the list's own cell, not to another one of the same name.
    EXPECT_EQ(plan().GetDayList()[2].GetHourTypeSp(1, 3, false), event);
    CheckUndoRedo(command, before);

    // A cell that is not in the list, or none, empties the period.
    CellHourType stranger("よそ");
    CommandPtr emptied = plan().SetHourType(2, 1, 3, &stranger);
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_HOUR + 1 * P + 3), "");
    EXPECT_EQ(CellName(plan(), 2, static_cast<int>(YearSchedule::FLD_HOUR + 1 * P + 3)), "");
    // The period is empty already, so there is nothing left to change.
    EXPECT_EQ(plan().SetHourType(2, 1, 3, nullptr), nullptr);
    emptied->Undo();
    EXPECT_EQ(StateOf(plan()), before);
}

// The field type decides how far a text spreads: the month comment over the month, the week report
// comment and the schedule header over the week, the others over the one day. The spans are
// half-open, as in first 7 and end 14.
TEST_F(Plan2024, SetFldTextReachesItsDays)
{
    struct Case {
        unsigned day;
        int type;
        unsigned first;
        unsigned end;
    };
    // 2024-04-10 is day 9, a Wednesday of the week of days 7 to 13; April is days 0 to 29.
    const Case cases[] = {
        {9, YearSchedule::FLD_MONTH_REPORT_COMMENT, 0, 30},
        {9, YearSchedule::FLD_WEEK_REPORT_COMMENT, 7, 14},
        {9, YearSchedule::FLD_WEEK_SCHEDULE_HEADER, 7, 14},
        {9, YearSchedule::FLD_WEEK_SCHEDULE_COMMENT, 9, 10},
        {9, YearSchedule::FLD_NOTE, 9, 10},
        {9, YearSchedule::FLD_WEEK_NO, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const PlanState before = StateOf(plan());
        CommandPtr command = plan().SetFldText(c.day, c.type, "X,\"y\"");
        ASSERT_NE(command, nullptr);
        for (unsigned d = 0; d < 40; ++d) {
            // Comparing with inside on every day catches both a day that was missed and one that
            // was reached by mistake. Forty days go past the end of the month and of the week.
            const bool inside = d >= c.first && d < c.end;
            const std::string text = Text(plan(), d, static_cast<unsigned>(c.type));
            EXPECT_EQ(text == "X,\"y\"", inside) << d;
            EXPECT_EQ(CellName(plan(), d, c.type) == "X,\"y\"", inside) << d;
        }
        // Giving a day the text it already has is no edit.
        EXPECT_EQ(plan().SetFldText(c.first, c.type, "X,\"y\""), nullptr);
        CheckUndoRedo(command, before);
    }
    // Hour fields are not set through this call, and day 371 is one past the plan's end.
    EXPECT_EQ(plan().SetFldText(0, YearSchedule::FLD_HOUR, "x"), nullptr);
    EXPECT_EQ(plan().SetFldText(0, YearSchedule::FLD_CUSTOM1, "x"), nullptr); // not shown
    EXPECT_EQ(plan().SetFldText(371, YearSchedule::FLD_NOTE, "x"), nullptr);
}

TEST_F(Plan2024, SetFldTextOverARangeRestoresEachDay)
{
    ASSERT_NE(plan().SetFldText(3, YearSchedule::FLD_WEEK_REPORT_COMMENT, "thu"), nullptr);
    ASSERT_NE(plan().SetFldText(3, YearSchedule::FLD_WEEK_SCHEDULE_COMMENT, "only"), nullptr);
    // Days of one week that hold different texts (set apart, or loaded so).
    ASSERT_NE(plan().SetFldText(5, YearSchedule::FLD_WEEK_REPORT_COMMENT, "sat"), nullptr);
    const PlanState before = StateOf(plan());
    // Day 1 lies in the week of days 0 to 6, so undoing has to put back the earlier text on all
    // seven days.
    CommandPtr command = plan().SetFldText(1, YearSchedule::FLD_WEEK_REPORT_COMMENT, "all");
    CheckUndoRedo(command, before);
}

TEST_F(Plan2024, HolidayAlsoChangesTheDateCell)
{
    const PlanState before = StateOf(plan());
    // Day 28 is 29 April. The holiday is held both in the day's texts and in its cell in the date
    // list, and the two must change together.
    CommandPtr command = plan().SetFldText(28, YearSchedule::FLD_HOLIDAY, "昭和の日");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(static_cast<const CellDate&>(*doc.dateList->GetCells()[28]).GetHolidayText(), "昭和の日");
    CheckUndoRedo(command, before);
}

TEST_F(Plan2024, PerWeekCustomFieldReachesItsWeek)
{
    std::vector<CellPtr> cells;
    // The cells are cloned because the plan's own cells must not change before the command is
    // made; otherwise old and new settings would no longer differ.
    for (const CellPtr& cell : plan().GetCustomFldCells())
        cells.push_back(cell->Clone());
    auto& custom1 = static_cast<CellFldName&>(*cells[YearSchedule::FLD_CUSTOM1 - 10]);
    // The field has to be shown first, since setting the text of a hidden field is refused.
    custom1.m_shown = true;
    custom1.m_perWeek = true;
    auto& custom2 = static_cast<CellFldName&>(*cells[YearSchedule::FLD_CUSTOM2 - 10]);
    custom2.m_shown = true;
    ASSERT_NE(plan().SetFldCustomNameList(cells), nullptr);
    ASSERT_NE(plan().SetFldText(9, YearSchedule::FLD_CUSTOM1, "w"), nullptr);
    ASSERT_NE(plan().SetFldText(9, YearSchedule::FLD_CUSTOM2, "d"), nullptr);
    // Days 6 and 14 lie just outside the week of day 9, which is days 7 to 13. The field without
    // the week setting keeps its text on day 9 alone.
    for (unsigned d = 6; d < 15; ++d) {
        EXPECT_EQ(Text(plan(), d, YearSchedule::FLD_CUSTOM1) == "w", d >= 7 && d < 14) << d;
        EXPECT_EQ(Text(plan(), d, YearSchedule::FLD_CUSTOM2) == "d", d == 9) << d;
    }
}

TEST_F(Plan2024, SetElemCopiesTheSameDateOnly)
{
    const PlanState before = StateOf(plan());
    // This is a copy of the row, so editing its texts does not touch the plan until SetElem takes
    // them over.
    YearSchedule::DayInfo row = plan().GetDayList()[2];
    row.GetTexts()[YearSchedule::FLD_SCHOOL_EVENT] = "遠足";
    row.GetTexts()[YearSchedule::FLD_HOLIDAY] = "休";
    // The first period of the second grade.
    row.GetTexts()[YearSchedule::FLD_HOUR + P] = "行事";
    row.GetTexts()[YearSchedule::FLD_MONTH_REPORT_COMMENT] = "not copied";
    CommandPtr command = plan().SetElem(2, row);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_SCHOOL_EVENT), "遠足");
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_HOUR + P), "行事");
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_MONTH_REPORT_COMMENT), "");
    EXPECT_EQ(static_cast<const CellDate&>(*doc.dateList->GetCells()[2]).GetHolidayText(), "休");
    CheckUndoRedo(command, before);

    // Another date, or a row that differs only in comment fields, changes nothing.
    EXPECT_EQ(plan().SetElem(3, row), nullptr);
    YearSchedule::DayInfo comments = plan().GetDayList()[2];
    comments.GetTexts()[YearSchedule::FLD_WEEK_SCHEDULE_COMMENT] = "x";
    EXPECT_EQ(plan().SetElem(2, comments), nullptr);
    // A shorter row leaves the fields it lacks alone.
    YearSchedule::DayInfo shorter = plan().GetDayList()[2];
    // Six texts remain, up to the note. The holiday and hour fields lie behind it, so Wednesday's
    // first period must still read 水１ afterwards.
    shorter.GetTexts().resize(YearSchedule::FLD_NOTE + 1);
    shorter.GetTexts()[YearSchedule::FLD_NOTE] = "短い";
    CommandPtr partial = plan().SetElem(2, shorter);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_NOTE), "短い");
    EXPECT_EQ(Text(plan(), 2, YearSchedule::FLD_HOUR), "水１");
    partial->Undo();
    EXPECT_EQ(StateOf(plan()), before);
}

TEST_F(Plan2024, StandardTitlesAreRenamedPublishedAndRefusedWhenRepeated)
{
    const PlanState before = StateOf(plan());
    using FT = YearSchedule::FiledType;
    // The first request takes a title that the note column has, and the second gives one title to
    // two fields. Hour column titles count as taken too, as the check after them shows.
    EXPECT_EQ(plan().SetFldStdNameList({FT::FLD_SCHOOL_EVENT}, {"備考"}), nullptr);
    EXPECT_EQ(plan().SetFldStdNameList({FT::FLD_SCHOOL_EVENT, FT::FLD_NOTE}, {"行事", "行事"}), nullptr);
    EXPECT_TRUE(plan().HasDuplicateFldNames({FT::FLD_DUTY}, {"1年\r\n１"}));
    // Two titles exchanged in one step are no repetition.
    CommandPtr command = plan().SetFldStdNameList({FT::FLD_SCHOOL_EVENT, FT::FLD_OUTSIDE_EVENT}, {"校外行事", "校内行事"});
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Describe(), "YearSchedule::SetFldStdNameList");
    EXPECT_EQ(plan().GetFldNameList({FT::FLD_SCHOOL_EVENT, FT::FLD_OUTSIDE_EVENT}),
              (std::vector<std::string>{"校外行事", "校内行事"}));
    // The variable's key stays the original title and its value is the current one, so texts
    // written with the key keep working after a renaming.
    EXPECT_EQ(ToolTipVariables::GetAll().at("$校内行事$"), "校外行事");
    EXPECT_EQ(ToolTipVariables::GetAll().at("$日直$"), "日直");
    // The two refused requests did not cause a reset, only the accepted one did.
    EXPECT_EQ(doc.resets, 1);
    // The list finds the columns by their new titles.
    EXPECT_EQ(plan().GetFldNameListPtr()->IndexOfName("校内行事"), plan().GetOutsideEventColIdx());
    CheckUndoRedo(command, before);
    // Undoing publishes the old title again.
    EXPECT_EQ(ToolTipVariables::GetAll().at("$校内行事$"), "校内行事");
}

// Asking for the names already in use gives no command and no reset.
TEST_F(Plan2024, GivingTheStandardTitlesTheirOwnNamesIsNoEdit)
{
    const std::vector<YearSchedule::FiledType> types = YearSchedule::GetStdFldTypeList();
    EXPECT_EQ(plan().SetFldStdNameList(types, plan().GetFldNameList(types)), nullptr);
    EXPECT_EQ(doc.resets, 0);
}

TEST_F(Plan2024, CustomFieldsShowAndHideWithTheirTexts)
{
    const PlanState before = StateOf(plan());
    // The text is written straight into the row, because the field is hidden and SetFldText would
    // refuse it. The state to return to is therefore saved after this line.
    plan().GetDayList()[4].GetTexts()[YearSchedule::FLD_CUSTOM2] = "kept";
    const PlanState withText = StateOf(plan());
    std::vector<CellPtr> cells;
    for (const CellPtr& cell : plan().GetCustomFldCells())
        cells.push_back(cell->Clone());
    static_cast<CellFldName&>(*cells[YearSchedule::FLD_CUSTOM2 - 10]).m_shown = true;
    static_cast<CellFldName&>(*cells[YearSchedule::FLD_WEEK_REPORT_COMMENT - 10]).m_shown = false;
    cells[YearSchedule::FLD_MONTH_REPORT_COMMENT - 10]->SetName("月報");
    CommandPtr command = plan().SetFldCustomNameList(cells);
    ASSERT_NE(command, nullptr);
    // Type 11 is gone and 15 stands after 13, directly before the first hour column. Shown custom
    // fields keep the order of their types.
    const std::vector<int> types(plan().GetColTypes().begin(), plan().GetColTypes().begin() + 13);
    EXPECT_EQ(types, (std::vector<int>{7, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 15, 30}));
    // The new column's cell is filled from the text that the row kept while the field was hidden.
    EXPECT_EQ(CellName(plan(), 4, YearSchedule::FLD_CUSTOM2), "kept");
    EXPECT_EQ(plan().GetFldNameListPtr()->GetCells()[8]->GetName(), "月報");
    EXPECT_EQ(plan().GetFldColIdx(YearSchedule::FLD_WEEK_REPORT_COMMENT), -1);
    EXPECT_EQ(Text(plan(), 4, YearSchedule::FLD_CUSTOM2), "kept");
    // The same settings given a second time change nothing.
    EXPECT_EQ(plan().SetFldCustomNameList(cells), nullptr);
    CheckUndoRedo(command, withText);
    (void)before;
}

// Titles are compared among shown columns, so showing the field is what turns the repeated name
// into a refusal.
TEST_F(Plan2024, CustomTitleRepeatingAnotherColumnIsRefused)
{
    std::vector<CellPtr> cells;
    for (const CellPtr& cell : plan().GetCustomFldCells())
        cells.push_back(cell->Clone());
    auto& custom1 = static_cast<CellFldName&>(*cells[YearSchedule::FLD_CUSTOM1 - 10]);
    custom1.m_shown = true;
    custom1.SetName("備考");
    EXPECT_TRUE(plan().HasDuplicateCustomFldNames(cells));
    EXPECT_EQ(plan().SetFldCustomNameList(cells), nullptr);
    custom1.SetName("月報\r\n備考"); // the title of a shown comment column
    EXPECT_EQ(plan().SetFldCustomNameList(cells), nullptr);
    custom1.m_shown = false; // a hidden field may carry any title
    custom1.SetName("備考");
    EXPECT_NE(plan().SetFldCustomNameList(cells), nullptr);
}

TEST_F(Plan2024, FirstCustomColumnShownAgainGoesBeforeTheHours)
{
    std::vector<CellPtr> none;
    for (const CellPtr& cell : plan().GetCustomFldCells()) {
        none.push_back(cell->Clone());
        static_cast<CellFldName&>(*none.back()).m_shown = false;
    }
    ASSERT_NE(plan().SetFldCustomNameList(none), nullptr);
    // Eight columns remain when all custom fields are hidden, so the first hour column is at 8.
    EXPECT_EQ(plan().GetColTypes()[8], 30);
    std::vector<CellPtr> one = none;
    // The vector copy shares its cells with none, so this one is cloned before it is changed;
    // otherwise the cells given in the earlier call would change with it.
    one[YearSchedule::FLD_CUSTOM1 - 10] = one[YearSchedule::FLD_CUSTOM1 - 10]->Clone();
    static_cast<CellFldName&>(*one[YearSchedule::FLD_CUSTOM1 - 10]).m_shown = true;
    ASSERT_NE(plan().SetFldCustomNameList(one), nullptr);
    // With no custom column left to stand next to, the field still goes in front of the hours and
    // moves the first hour column from 8 to 9.
    EXPECT_EQ(plan().GetColTypes()[8], 14);
    EXPECT_EQ(plan().GetColTypes()[9], 30);
}

} // namespace
