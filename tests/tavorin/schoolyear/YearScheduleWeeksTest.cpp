/*
 * Checks how a year plan numbers and letters its weeks, copies days from another plan and words
 * its school year. The Weeks fixture starts each test with a fresh 2024 plan whose row 0 is Monday
 * 1 April, so week w covers rows w * 7 to w * 7 + 6. Tests write start values straight into the
 * day rows, run one plan operation with a CommandList and compare columns or whole snapshots, in
 * places again after Undo. The era tests need no fixture and build a document for each year.
 */
#include "YearScheduleTestSupport.h"

#include "Wareki.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

using namespace ystest;

namespace {

struct Weeks : ::testing::Test {
    // The member doc is complete before this body runs, although it is declared last. EXPECT is
    // used because the ASSERT macros return from the function, which a constructor does not allow.
    Weeks() { EXPECT_TRUE(doc.NewYear(2024)); }
    YearSchedule& plan() { return *doc.plan; }

    // Gives the Mondays of the first weeks these numbers and letters, the other days other ones.
    void SetWeeks(const std::vector<std::string>& numbers, const std::vector<std::string>& letters)
    {
        // Both lists need the same length, as letters is indexed by the positions of numbers.
        // Tuesday to Sunday get "99" and "c", so a result that was not derived from the Monday
        // shows up.
        for (unsigned w = 0; w < numbers.size(); ++w)
            for (unsigned d = 0; d < 7; ++d)
                plan().GetDayList()[w * 7 + d].SetWeekNoAB(d == 0 ? numbers[w] : "99", d == 0 ? letters[w] : "c");
    }
    // Reads one weekday through the first weeks: day 0 is Monday, day 6 is Sunday.
    std::vector<std::string> Column(unsigned type, unsigned weeks, unsigned day = 0)
    {
        std::vector<std::string> out;
        for (unsigned w = 0; w < weeks; ++w)
            out.push_back(Text(plan(), w * 7 + day, type));
        return out;
    }

    FakeDoc doc;
};

TEST_F(Weeks, NumbersRunOverTheNumberedWeeks)
{
    SetWeeks({"1", "2", "", "5", "7"}, {"A", "B", "A", "B", "A"});
    CommandList list;
    plan().RenumberWeekNo(&list);
    // The blank third week stays blank and uses up no number, so the weeks marked 5 and 7 become 3
    // and 4, and the sixth week goes on with 5.
    EXPECT_EQ(Column(YearSchedule::FLD_WEEK_NO, 6), (std::vector<std::string>{"1", "2", "", "3", "4", "5"}));
    EXPECT_EQ(Column(YearSchedule::FLD_WEEK_NO, 6, 6), (std::vector<std::string>{"1", "2", "", "3", "4", "5"}));
    // Row 370 is 52 * 7 + 6, the Sunday of the 53rd week. One week is blank, which leaves 53 - 1 =
    // 52.
    EXPECT_EQ(Text(plan(), 370, YearSchedule::FLD_WEEK_NO), "52");
    EXPECT_FALSE(list.IsEmpty());
    list.Undo();
    // Row 16 is the Wednesday of the blank third week, so Undo has to bring back "99" there. The
    // call without a command list then changes nothing.
    EXPECT_EQ(Text(plan(), 16, YearSchedule::FLD_WEEK_NO), "99");
    plan().RenumberWeekNo(nullptr);
    EXPECT_EQ(Text(plan(), 16, YearSchedule::FLD_WEEK_NO), "99");
}

TEST_F(Weeks, LettersAlternateFromTheWeekOfTheDay)
{
    struct Case {
        int kinds;
        std::vector<std::string> numbers;
        std::vector<std::string> letters;
        unsigned day;
        std::vector<std::string> expected;
    };
    // In the first case the weeks take A, B, A, the blank fourth week uses up no letter, and the
    // fifth goes on with B. With three kinds the same input gives A, B, C, blank, A.
    const Case cases[] = {
        {2, {"1", "2", "3", "4", "5"}, {"A", "A", "B", "", "A"}, 0, {"A", "B", "A", "", "B"}},
        {3, {"1", "2", "3", "4", "5"}, {"A", "A", "B", "", "A"}, 0, {"A", "B", "C", "", "A"}},
        // The middle of the plan: earlier weeks stay; a letter without a number goes.
        {2, {"1", "2", "3", "", "5"}, {"B", "B", "B", "A", "B"}, 15, {"B", "B", "B", "", "A"}},
        // A week without a letter continues from the lettered week before it.
        {2, {"1", "2", "3", "4", "5"}, {"A", "", "A", "A", "A"}, 8, {"A", "", "B", "A", "B"}},
        // A letter the count does not allow is taken modulo the count.
        {2, {"1", "2", "3", "4", "5"}, {"C", "A", "A", "A", "A"}, 0, {"A", "B", "A", "B", "A"}},
        // One week kind: no letter is valid, all go.
        {1, {"1", "2", "3", "4", "5"}, {"A", "B", "A", "B", "A"}, 0, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        // The cases share one plan. Every row of the five compared weeks is written anew here, so
        // nothing from the case before can leak into the result.
        SetWeeks(c.numbers, c.letters);
        plan().SetWeekABNum(c.kinds);
        CommandList list;
        EXPECT_TRUE(plan().RenumberWeekAB(&list, c.day));
        EXPECT_EQ(Column(YearSchedule::FLD_WEEK_AB, 5), c.expected);
        // Every day of a renumbered week follows its Monday; earlier weeks keep what they had.
        std::vector<std::string> sundays = c.expected;
        // Day 15 lies in week 15 / 7 = 2, so weeks 0 and 1 keep the "c" on their Sundays, and the
        // expected Sundays are c, c, B, blank, A.
        for (unsigned w = 0; w < c.day / 7; ++w)
            sundays[w] = "c";
        EXPECT_EQ(Column(YearSchedule::FLD_WEEK_AB, 5, 6), sundays);
        // Whatever it wrote passes the check of the next load.
        for (unsigned w = 0; w < 5; ++w)
            EXPECT_TRUE(YearSchedule::IsValidWeekAB(c.kinds, Text(plan(), w * 7, YearSchedule::FLD_WEEK_AB)));
    }
    CommandList list;
    // The plan has 53 * 7 = 371 rows, so 371 is one past the last. A missing command list is
    // refused too.
    EXPECT_FALSE(plan().RenumberWeekAB(&list, 371));
    EXPECT_FALSE(plan().RenumberWeekAB(nullptr, 0));
}

TEST_F(Weeks, CopyDaysMatchesRowsByDate)
{
    FakeDoc source;
    ASSERT_TRUE(source.NewYear(2024));
    source.plan->GetDayList()[3].GetTexts()[YearSchedule::FLD_NOTE] = "copied";
    source.plan->GetDayList()[3].GetTexts()[YearSchedule::FLD_HOUR] = "行事";
    source.plan->GetDayList()[10].GetTexts()[YearSchedule::FLD_SCHOOL_EVENT] = "outside the range";
    // Creating source made it the active document, so doc has to be made active again before its
    // plan is used.
    SetActiveDocServices(&doc);
    const PlanState before = StateOf(plan());

    CommandList list;
    // From 5 to 5 is an empty range, and 400 lies past the last row. Both are refused and leave no
    // command behind.
    EXPECT_FALSE(plan().CopyDays(&list, *source.plan, 5, 5));
    EXPECT_FALSE(plan().CopyDays(&list, *source.plan, 400, 500));
    EXPECT_TRUE(list.IsEmpty());
    // The end is exclusive: rows 0 to 6 are copied, so row 3 arrives and row 10 does not.
    EXPECT_TRUE(plan().CopyDays(&list, *source.plan, 0, 7));
    EXPECT_EQ(Text(plan(), 3, YearSchedule::FLD_NOTE), "copied");
    EXPECT_EQ(Text(plan(), 3, YearSchedule::FLD_HOUR), "行事");
    EXPECT_EQ(Text(plan(), 10, YearSchedule::FLD_SCHOOL_EVENT), "");
    list.Undo();
    EXPECT_EQ(StateOf(plan()), before);

    // A source that starts a week earlier still meets the same dates.
    FakeDoc earlier;
    ASSERT_TRUE(earlier.NewYear(2024));
    YearSchedule::TextTable rows;
    Date day(2024, 3, 25);
    for (int i = 0; i < 7; ++i, day.AddTimeSpan(std::chrono::seconds(86400))) {
        // The hour columns come last, six periods for each of the three grades. They stay empty in
        // this extra week.
        YearSchedule::TextRow row(YearSchedule::FLD_HOUR + 3 * 6);
        row[YearSchedule::FLD_DATE] = day.Format("%04d/%02d/%02d");
        row[YearSchedule::FLD_DAYOFWEEK] = WeekdayKanji(day.GetTime(), "", "");
        rows.push_back(row);
    }
    // The source's first week follows the seven extra rows, so its row 3, 4 April, becomes row 10
    // of the earlier plan.
    for (unsigned i = 0; i < 7; ++i)
        rows.push_back(source.plan->GetDayList()[i].GetTexts());
    ASSERT_TRUE(earlier.plan->RebuildMatrix(earlier.matrix, rows, YearSchedule::TextRow(), CellVector()));
    SetActiveDocServices(&doc);
    CommandList shifted;
    EXPECT_TRUE(plan().CopyDays(&shifted, *earlier.plan, 0, 14));
    // Row 10 there and row 3 here are both 4 April, so the note lands in row 3. Matching by index
    // would instead put the empty hours of 25 March into row 0.
    EXPECT_EQ(Text(plan(), 3, YearSchedule::FLD_NOTE), "copied");
    EXPECT_EQ(Text(plan(), 0, YearSchedule::FLD_HOUR), "月１");
    SetActiveDocServices(doc.previous);
}

TEST(YearScheduleEra, SchoolYearTexts)
{
    struct Case {
        int year;
        bool previousEra;
        int aprilYear;
        int januaryYear;
        const char* full;
    };
    const Case cases[] = {
        {2024, false, 2024, 2025, "令和6年度"},
        {2019, false, 2019, 2020, "令和元年度"},
        {2019, true, 2019, 2020, "平成31年度"},
        {2021, false, 2021, 2022, "令和3年度"}, // begins on 29 March
        {1988, false, 1988, 1989, "昭和63年度"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        FakeDoc doc;
        ASSERT_TRUE(doc.NewYear(c.year));
        // The flag is static and outlives the case. It is set after the ASSERT, which could leave
        // the test early, and cleared after EXPECT checks, which carry on when they fail.
        Wareki::UsePrevGengo = c.previousEra;
        EXPECT_EQ(doc.plan->GetYearOfMonth(4), c.aprilYear);
        EXPECT_EQ(doc.plan->GetYearOfMonth(1), c.januaryYear);
        EXPECT_EQ(doc.plan->GetWarekiNendoFullText(), c.full);
        Wareki::UsePrevGengo = false;
    }
    // Without days the year is this one, counted in Japan time.
    const PinnedWallClock clock(2027, 1, 1, 0, 0, 0);
    FakeDoc empty;
    // NewYear is not called here, so there are no day rows: the era year is 0, and the full text
    // joins that 0 to the era name of 2027.
    EXPECT_EQ(empty.plan->GetWarekiNendo(), 0);
    EXPECT_EQ(empty.plan->GetWarekiNendoText(), "0");
    EXPECT_EQ(empty.plan->GetYearOfMonth(4), 2027);
    EXPECT_EQ(empty.plan->GetWarekiNendoFullText(), Wareki(2027).GetGengoName() + "0年度");
}

} // namespace
