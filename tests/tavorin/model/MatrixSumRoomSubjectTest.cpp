/*
 * Tests how lessons put into a small school's timetables are counted per class and subject. Apart
 * from the one that calls the rank rule directly, the tests build their own SmallSchool, put
 * lessons into its actual, planned or weekly timetable, and read summary cells through ClassCell.
 * A parameterised table covers the basic counting rules; the single tests after it cover date
 * ranges, ranks, change times, undo and a deleted subject. Several of them read a count before the
 * next edit, so that the later read shows whether the summary followed it.
 */
#include "MatrixSumSmallSchool.h"

#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>


using sumtest::SmallSchool;

namespace {

// One lesson of a table case. The names are resolved by SmallSchool::ByName, which searches
// subjects, then rooms, then teachers and takes the first match, so a name must not occur in two
// of these lists.
struct Placed {
    bool plan;
    const char* teacher;
    int day;
    int period;
    const char* room;
    const char* subject;
};

// The expected numbers of one class and subject; a cell not listed in a case is not checked.
struct Count {
    const char* room;
    const char* subject;
    int actual;
    int plan;
};

struct CountCase {
    const char* name;
    bool sumWithTT;
    std::vector<Placed> lessons;
    std::vector<Count> expected;
};

class ClassSumCounts : public ::testing::TestWithParam<CountCase> {};

// The date of the small school's dated day d: six school days a week from Monday 2026-04-06.
Date SchoolDay(int d)
{
    Date date(2026, 4, 6);
    // The integer division adds a day for each full week and so skips Sundays: d = 5 is Saturday
    // the 11th, d = 6 moves 7 days to Monday the 13th, d = 8 moves 9 days to the 15th.
    date.AddTimeSpan(std::chrono::hours(24 * (d + d / 6)));
    return date;
}

// Days 3 and 8 serve the tests as both ends of a date range and day 0 lies before it, so a count
// of 2 also proves that both ends are included.
void PutKokugoFor11OnDays0And3And8(SmallSchool& s)
{
    for (int day : {0, 3, 8})
        s.Put(*s.actual, s.Col(day, 1), s.tA, s.c11, s.kokugo);
}

} // namespace

TEST_P(ClassSumCounts, CountsEachClassAndSubject)
{
    const CountCase& c = GetParam();
    SmallSchool s;
    s.classSum->SetSumWithTT(c.sumWithTT);
    // The cast gives both branches of the conditional one type, a MatrixBase2 reference, so one
    // Put call serves either timetable.
    for (const Placed& p : c.lessons)
        s.Put(p.plan ? static_cast<MatrixBase2&>(*s.plan) : *s.actual, s.Col(p.day, p.period), s.ByName(p.teacher),
              s.ByName(p.room), s.ByName(p.subject));
    for (const Count& e : c.expected) {
        const CellSumRoomSubject2& cell = s.ClassCell(s.ByName(e.room), s.ByName(e.subject));
        EXPECT_EQ(cell.m_currNum, e.actual) << e.room << " " << e.subject;
        EXPECT_EQ(cell.m_planNum, e.plan) << e.room << " " << e.subject;
    }
}

// Lessons read {plan, teacher, day, period, room, subject}, expectations {room, subject, actual,
// plan}. The lambda turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ClassSumCounts,
    ::testing::Values(
        CountCase{"TwoTeachersOfOnePeriodCountOnce",
                  true,
                  {{false, "A", 0, 1, "1-1", "国語"}, {false, "B", 0, 1, "1-1", "国語"}},
                  {{"1-1", "国語", 1, 0}}},
        CountCase{"EachPeriodCounts",
                  true,
                  {{false, "A", 0, 1, "1-1", "国語"}, {false, "A", 0, 2, "1-1", "国語"}, {false, "A", 7, 1, "1-1", "国語"}},
                  {{"1-1", "国語", 3, 0}, {"1-2", "国語", 0, 0}}},
        CountCase{"CombinedClassCountsForItselfAndEachMember",
                  true,
                  {{false, "A", 0, 1, "1-12", "国語"}},
                  {{"1-12", "国語", 1, 0}, {"1-1", "国語", 1, 0}, {"1-2", "国語", 1, 0}, {"2-1", "国語", 0, 0}}},
        CountCase{"TeamTeachingCountsAsItsSubject",
                  true,
                  {{false, "B", 0, 1, "1-1", "TT数"}},
                  {{"1-1", "数学", 1, 0}, {"1-1", "TT数", 0, 0}}},
        CountCase{"TeamTeachingApartWithTheSwitchOff",
                  false,
                  {{false, "B", 0, 1, "1-1", "TT数"}},
                  {{"1-1", "数学", 0, 0}, {"1-1", "TT数", 1, 0}}},
        CountCase{"TeamTeachingWithoutSubjectCountsAsItself",
                  true,
                  {{false, "B", 0, 1, "1-1", "TT単"}},
                  {{"1-1", "TT単", 1, 0}}},
        CountCase{"TeamTeachingAndItsSubjectInOnePeriodCountOnce",
                  true,
                  {{false, "A", 0, 1, "1-1", "数学"}, {false, "B", 0, 1, "1-1", "TT数"}},
                  {{"1-1", "数学", 1, 0}}},
        CountCase{"PlanCountsApart",
                  true,
                  {{true, "A", 0, 1, "1-1", "国語"}, {true, "A", 1, 1, "1-1", "国語"}, {false, "A", 0, 1, "1-1", "国語"}},
                  {{"1-1", "国語", 1, 2}}},
        CountCase{"LessonWithoutClassCountsNowhere",
                  true,
                  {{false, "A", 0, 1, "", "国語"}},
                  {{"1-1", "国語", 0, 0}, {"1-12", "国語", 0, 0}}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(ClassSum, CountsTheDatesBetweenInEitherOrderOrTheWholeYear)
{
    SmallSchool s;
    PutKokugoFor11OnDays0And3And8(s);
    s.classSum->SetWholeYear(false);
    EXPECT_TRUE(s.classSum->SetDateRange(SchoolDay(8), SchoolDay(3)));
    // SetDateRange reports whether the range changed: the same dates again give false.
    EXPECT_FALSE(s.classSum->SetDateRange(SchoolDay(8), SchoolDay(3)));
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 2);
    s.classSum->SetDateRange(SchoolDay(3), SchoolDay(8));
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 2);
    s.classSum->SetDateRange(SchoolDay(1), SchoolDay(2));
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 0);
    // The whole year overrides the range still set, days 1 to 2, so all three lessons count.
    s.classSum->SetWholeYear(true);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 3);
}

TEST(ClassSum, BothSummariesCountTheDatesBetweenAfterThePeriodsWereRedatedUnderTheSameRange)
{
    SmallSchool s;
    PutKokugoFor11OnDays0And3And8(s);
    s.classSum->SetWholeYear(false);
    s.classSum->SetDateRange(SchoolDay(3), SchoolDay(8));
    s.teacherSum->SetWholeYear(false);
    s.teacherSum->SetDateRange(SchoolDay(3), SchoolDay(8));
    // These reads make both summaries count under the old dates, so the later 3 can only come from
    // the change of the periods.
    ASSERT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 2);
    ASSERT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 2);
    // The first day's periods take the range's first date: its lesson counts now, the range unchanged.
    for (int period : {1, 2})
        ASSERT_TRUE(s.hours->DoSet(static_cast<unsigned>(s.Col(0, period)),
                                   std::make_shared<CellHour2>(SchoolDay(3), period), nullptr, false));
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 3);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 3);
}

TEST(ClassSum, CountsTheWeekPattern)
{
    SmallSchool s;
    // The combined class's lesson counts for 1-1 and 1-2 alike; with its own lesson in column 3,
    // 1-1 reaches 2. The weekly pattern leaves the actual count at 0.
    s.Put(*s.week, 0, s.tA, s.c1x, s.kokugo);
    s.Put(*s.week, 3, s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_weekNum, 2);
    EXPECT_EQ(s.ClassCell(s.c12, s.kokugo).m_weekNum, 1);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 0);
}

TEST(ClassSum, RankRuleMarksHighestAndLowestOfThreeOrMoreValuesAndOnlyTheLowerOfTwo)
{
    // Marks stand in the order of the values: 1 highest, -1 lowest, 0 none. Distinct values
    // decide, so {4, 4, 2} counts as two values and {4, 4} as one, while in {5, 5, 3, 2} both
    // fives are marked.
    struct Row {
        std::vector<int> values;
        std::vector<int> marks;
    };
    const std::vector<Row> rows{{{5, 5, 3, 2}, {1, 1, 0, -1}},
                                {{4, 4, 2}, {0, 0, -1}},
                                {{4, 4}, {0, 0}},
                                {{7}, {0}},
                                {{-2, 3, 1}, {-1, 1, 0}},
                                {{}, {}}};
    for (const Row& row : rows) {
        // Sized in full before the entries take pointers into it; growing it afterwards would
        // leave them dangling.
        std::vector<std::int32_t> marks(row.values.size(), 0);
        std::vector<MatrixSumBase::RankEntry> entries;
        for (size_t i = 0; i < row.values.size(); ++i)
            entries.push_back({row.values[i], &marks[i]});
        MatrixSumBase::ApplyRankRule(entries);
        EXPECT_EQ(std::vector<int>(marks.begin(), marks.end()), row.marks);
    }
}

TEST(ClassSum, RanksClassesOfOneGradeAndLeavesZerosUnmarked)
{
    SmallSchool s;
    // Grade 1: 1-1 twice, 1-2 once, 1-12 never; grade 2: 2-1 once, alone.
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(0, 2), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(1, 1), s.tA, s.c12, s.kokugo);
    s.Put(*s.actual, s.Col(2, 1), s.tA, s.c21, s.kokugo);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currRank, 0);
    EXPECT_EQ(s.ClassCell(s.c12, s.kokugo).m_currRank, -1);
    // The zero takes no part. If it did, 2, 1, 0 would be three values and 1-1 would be marked 1.
    EXPECT_EQ(s.ClassCell(s.c1x, s.kokugo).m_currRank, 0);
    EXPECT_EQ(s.ClassCell(s.c21, s.kokugo).m_currRank, 0);
    // Each number is the row just past a grade's last class: rows 0 to 2 are grade 1, row 3 is
    // grade 2.
    EXPECT_EQ(s.classSum->GetGradeEnds(), (std::vector<int>{3, 4}));

    // A correction on 1-1 raises its corrected count: three values now, so 1-1 is highest.
    s.CorrectClass(s.c11, s.kokugo, -1);
    s.Put(*s.actual, s.Col(3, 1), s.tA, s.c1x, s.kokugo); // 1-1: 3 (2 corrected), 1-2: 2, 1-12: 1
    // The point is (subject column, class row). The combined lesson lifts 1-1 from 2 to 3, and the
    // correction of -1 brings it back to 2.
    EXPECT_EQ(s.classSum->CorrectedCountsAt(CPoint(s.subjects->IndexOf(s.kokugo.get()), s.rooms->IndexOf(s.c11.get()))).curr,
              2);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currRank, 1);
    EXPECT_EQ(s.ClassCell(s.c1x, s.kokugo).m_currRank, -1);
    // The offset rank goes by corrected counts: 2, 2 and 1 are only two distinct values, so 1-12
    // is marked low and 1-1 stays unmarked, though its plain count ranks highest.
    EXPECT_EQ(s.ClassCell(s.c1x, s.kokugo).m_offsetRank, -1);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_offsetRank, 0);
}

TEST(ClassSum, OnlyCountsThatChangedAreHighlightedAndNotOnTheFirstCount)
{
    // Declared before the school, so it is in place while the school is built and outlives it.
    PinnedSteadyClock clock;
    SmallSchool s;
    s.classSum->Update();
    // The count's cells were made within the last millisecond: step past it before taking the bound.
    clock.Advance(std::chrono::milliseconds(5));
    const std::int64_t bound = CellBase2::ClockNowMs();
    clock.Advance(std::chrono::milliseconds(5));
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    // Every count was 0: nothing is highlighted.
    EXPECT_LT(s.ClassCell(s.c11, s.kokugo).GetChangeTime(), bound);

    const std::int64_t second = CellBase2::ClockNowMs();
    clock.Advance(std::chrono::milliseconds(5));
    s.Put(*s.actual, s.Col(1, 1), s.tA, s.c12, s.kokugo);
    // By now the summary holds a count other than 0, so 1-2 going from 0 to 1 gets a new change
    // time, while 1-1, still at 1, keeps its old one.
    EXPECT_GE(s.ClassCell(s.c12, s.kokugo).GetChangeTime(), second);
    EXPECT_LT(s.ClassCell(s.c11, s.kokugo).GetChangeTime(), second);
}

TEST(ClassSum, UndoAndRedoFollowTheLessons)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c1x, s.kokugo);
    // Same teacher and period as the line before, so this lesson replaces the combined one and 1-2
    // loses its count. Each Put is one undo step.
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.ClassCell(s.c12, s.kokugo).m_currNum, 0);
    ASSERT_TRUE(s.history.Undo());
    EXPECT_EQ(s.ClassCell(s.c12, s.kokugo).m_currNum, 1);
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 1);
    ASSERT_TRUE(s.history.Undo());
    EXPECT_EQ(s.ClassCell(s.c11, s.kokugo).m_currNum, 0);
    ASSERT_TRUE(s.history.Redo());
    EXPECT_EQ(s.ClassCell(s.c1x, s.kokugo).m_currNum, 1);
}

// The fixture keeps its own pointer to 数学: the deleted object lives on, as in an undo step.
TEST(ClassSum, ASubjectThatLeftTheListCountsAsGoneThoughSomethingStillHoldsIt)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tB, s.c11, s.ttSugaku);
    EXPECT_EQ(s.ClassCell(s.c11, s.sugaku).m_currNum, 1);

    // The returned step is kept because the undo below runs through it.
    auto deletion = s.subjects->DelCell(static_cast<unsigned>(s.subjects->IndexOf(s.sugaku.get())));
    ASSERT_TRUE(deletion);
    // Without the subject it counts as, a team-teaching subject counts under itself.
    EXPECT_EQ(s.ClassCell(s.c11, s.ttSugaku).m_currNum, 1);

    // The undo puts back a copy; TT数 counts as it again, by the name it was given.
    ASSERT_TRUE(deletion->Undo());
    const CellPtr restored = s.subjects->GetCellByName("数学");
    // The restored subject is a different object, so its cell must be looked up by the new
    // pointer, not by the fixture's.
    ASSERT_NE(restored, s.sugaku);
    EXPECT_EQ(s.ClassCell(s.c11, restored).m_currNum, 1);
    EXPECT_EQ(s.ClassCell(s.c11, s.ttSugaku).m_currNum, 0);
}

