#include "MatrixSumSmallSchool.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

using sumtest::SmallSchool;

namespace {

int WeekCount(SmallSchool& s, const CellPtr& subject, const CellPtr& room, const CellPtr& teacher, int week, int set = 0)
{
    const CellSumSubjectRoomWeek* cell = s.WeekCell(subject, room, teacher, week);
    return cell ? cell->GetWeekNum(false, false, set) : -1;
}

// Every place of the summary is a cell bound to the header of its row and to that of its week.
void ExpectEveryPlaceBound(MatrixSumSubjectRoomWeek& sum)
{
    const CellVector& rows = sum.GetRowHeaderList()->GetCells();
    const CellVector& cols = sum.GetColHeaderList()->GetCells();
    ASSERT_GT(rows.size(), 0u);
    ASSERT_EQ(sum.GetRowCount(), rows.size());
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < cols.size(); ++x) {
            const CellBase2* cell = sum.GetCell(CPoint(static_cast<int>(x), static_cast<int>(y)));
            ASSERT_NE(cell, nullptr) << y << "," << x;
            EXPECT_EQ(cell->GetRefCell(0), rows[y]) << y << "," << x;
            EXPECT_EQ(cell->GetRefCell(1), cols[x]) << y << "," << x;
        }
}

// Kokugo in week 0 for 1-1 three times and 1-2 once (teacher A), ranked.
void RankKokugo11ThriceAnd12Once(SmallSchool& s)
{
    for (int day : {0, 1, 2})
        s.Put(*s.actual, s.Col(day, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(3, 1), s.tA, s.c12, s.kokugo);
    s.weekSum->RecalcPendingRows();
}

} // namespace

TEST(WeekSum, TwoLessonsOfOnePairInOneWeekCountTwo)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(2, 2), s.tA, s.c11, s.kokugo);
    s.Put(*s.plan, s.Col(7, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tA, 0), 2);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, nullptr, 0), 2);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tA, 1), 0);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tA, 1, 1), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c12, s.tA, 0), 0);
}

TEST(WeekSum, TwoTeachersOfOnePeriodCountOnceInEachOfTheirRows)
{
    SmallSchool s;
    s.weekSum->Update();
    const int rebuilds = s.pairRebuilds;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    // B is not in charge of 国語: the pair list has no row for B's lesson until it is rebuilt.
    s.Put(*s.actual, s.Col(0, 1), s.tB, s.c11, s.kokugo);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tA, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tB, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, nullptr, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, nullptr, s.tB, 0), 1);
    EXPECT_EQ(s.pairRebuilds, rebuilds + 1);
    // Now the row exists: another lesson of B rebuilds nothing.
    s.Put(*s.actual, s.Col(1, 1), s.tB, s.c11, s.kokugo);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tB, 0), 2);
    EXPECT_EQ(s.pairRebuilds, rebuilds + 1);
}

// A teacher's subjects give a pair with every class whatever the lessons name: only a lesson that
// adds or drops a pair (a class-less one, one out of the teacher's charge) rebuilds the pair list, and
// the list always holds what a fresh build gives.
TEST(WeekSum, OnlyALessonThatAddsOrDropsAPairRebuildsThePairList)
{
    SmallSchool s;
    struct Step {
        const char* what;
        int day;
        CellPtr teacher, room, subject; // no room and no subject: the lesson is cleared
        int rebuilds;
    };
    const Step steps[] = {
        {"A's first 国語 adds A's class-less pair", 0, s.tA, s.c11, s.kokugo, 1},
        {"A's 国語 with another class", 1, s.tA, s.c12, s.kokugo, 0},
        {"A's 国語 with a combined class", 2, s.tA, s.c1x, s.kokugo, 0},
        {"a class of A's 国語 no lesson names any more", 1, s.tA, nullptr, nullptr, 0},
        {"B out of charge of 国語", 0, s.tB, s.c11, s.kokugo, 1},
        {"B's only 国語 cleared", 0, s.tB, nullptr, nullptr, 1},
        {"one of A's two 国語 lessons cleared", 0, s.tA, nullptr, nullptr, 0},
        {"A's last 国語 cleared", 2, s.tA, nullptr, nullptr, 1},
    };
    s.weekSum->Update();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = s.pairRebuilds;
        s.Put(*s.actual, s.Col(step.day, 1), step.teacher, step.room, step.subject);
        s.weekSum->Update();
        EXPECT_EQ(s.pairRebuilds - before, step.rebuilds);
        const CellVector fresh =
            MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), CellVector());
        const CellVector& held = s.pairs->GetCells();
        ASSERT_EQ(held.size(), fresh.size());
        for (size_t i = 0; i < held.size(); ++i) {
            const auto& a = static_cast<const CellSubjectRoom&>(*held[i]);
            const auto& b = static_cast<const CellSubjectRoom&>(*fresh[i]);
            EXPECT_TRUE(a.GetTeacher() == b.GetTeacher() && a.GetRoom() == b.GetRoom() && a.GetSubject() == b.GetSubject())
                << i;
        }
    }
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c12, s.tA, 0), 0);
    EXPECT_EQ(WeekCount(s, s.kokugo, nullptr, s.tA, 0), -1);
}

TEST(WeekSum, CombinedClassLessonCountsInTheMembersRowsOfTheSameTeacher)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c1x, s.kokugo);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c1x, s.tA, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tA, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c12, s.tA, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, nullptr, 0), 1);
}

TEST(WeekSum, TermTotalsRestartWhereTheTermChangesYearTotalsNever)
{
    SmallSchool s;
    s.terms = {{Date(2026, 4, 8), Date(2026, 4, 11)}}; // week 0 only, from its Monday on
    for (int day : {0, 1, 6})
        s.Put(*s.actual, s.Col(day, 1), s.tA, s.c11, s.kokugo);
    const CellSumSubjectRoomWeek* w0 = s.WeekCell(s.kokugo, s.c11, s.tA, 0);
    const CellSumSubjectRoomWeek* w1 = s.WeekCell(s.kokugo, s.c11, s.tA, 1);
    ASSERT_TRUE(w0 && w1);
    EXPECT_EQ(w0->GetYearTotalNum(false, false, 0), 2);
    EXPECT_EQ(w1->GetYearTotalNum(false, false, 0), 3);
    EXPECT_EQ(w0->GetTermTotalNum(false, false, 0), 2);
    EXPECT_EQ(w1->GetTermTotalNum(false, false, 0), 1);
}

TEST(WeekSum, PeriodsOfAWeekWithoutColumnCountNowhere)
{
    SmallSchool s;
    s.weeks->SetCells({s.weeks->GetCells()[1]}, true);
    s.RebuildSummaries();
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(6, 1), s.tA, s.c11, s.kokugo);
    const CellSumSubjectRoomWeek* only = s.WeekCell(s.kokugo, s.c11, s.tA, 0);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->GetWeekNum(false, false, 0), 1);
    EXPECT_EQ(only->GetYearTotalNum(false, false, 0), 1);
}

TEST(WeekSum, RowCorrectionAddsClassSubjectPairAndSubjectCorrections)
{
    SmallSchool s;
    static_cast<CellSubject2&>(*s.kokugo).m_currOffset = 1;
    s.CorrectClass(s.c11, s.kokugo, 2);
    s.weekSum->Update();
    ASSERT_GE(s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get()), 0);
    s.CorrectPair(s.kokugo, s.c11, s.tA, 1);
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    for (int w = 0; w < 2; ++w) {
        const CellSumSubjectRoomWeek* cell = s.WeekCell(s.kokugo, s.c11, s.tA, w);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCorrectionNum(0), 4);
        EXPECT_EQ(cell->GetCorrectionNum(1), 0);
    }
    EXPECT_EQ(s.WeekCell(s.kokugo, s.c11, s.tA, 1)->GetYearTotalNum(true, false, 0), 5);
    EXPECT_EQ(s.WeekCell(s.kokugo, s.c11, nullptr, 0)->GetCorrectionNum(0), 3);

    // A later change of the class-subject correction reaches every week of the row.
    s.CorrectClass(s.c11, s.kokugo, 0);
    EXPECT_EQ(s.WeekCell(s.kokugo, s.c11, s.tA, 1)->GetCorrectionNum(0), 2);
}

// A correction entered or taken back while the pair list waits to be rebuilt reaches no listed pair; the
// rebuild hands out the very pairs again, showing it, and the row counts with it.
TEST(WeekSum, APairRebuiltAsItWasShowsTheCorrectionEnteredWhileTheListWaited)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.CorrectPair(s.kokugo, s.c11, s.tA, 1);
    ASSERT_EQ(s.WeekCell(s.kokugo, s.c11, s.tA, 0)->GetCorrectionNum(0), 1);
    // Held by nothing but the list, the pair is handed out again by a rebuild.
    const CellBase2* listed =
        s.pairs->GetCells()[static_cast<size_t>(s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get()))].get();
    for (int correction : {3, 0}) {
        SCOPED_TRACE(correction);
        ASSERT_TRUE(s.ResetSubjectRoomList());
        s.CorrectPair(s.kokugo, s.c11, s.tA, correction);
        // A lesson that names no other pair; the pairs are rebuilt before the summary reads them (the
        // teacher pane, a report, another reader of the list).
        s.Put(*s.actual, s.Col(1, correction == 0 ? 1 : 2), s.tA, s.c11, s.kokugo);
        s.BuildSubjectRoomList();
        const CellSumSubjectRoomWeek* cell = s.WeekCell(s.kokugo, s.c11, s.tA, 0);
        ASSERT_TRUE(cell);
        const int row = s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get());
        ASSERT_EQ(s.pairs->GetCells()[static_cast<size_t>(row)].get(), listed);
        EXPECT_EQ(cell->GetCorrectionNum(0), correction);
    }
}

TEST(WeekSum, RanksPairsOfOneSubjectAndGradePerWeek)
{
    SmallSchool s;
    // Week 0: 1-1 three times, 1-2 once, 1-12 never: rows (1-1, none/A) 3, (1-2, none/A) 1.
    RankKokugo11ThriceAnd12Once(s);
    auto order1 = [&](const CellPtr& room, const CellPtr& teacher, int w) {
        return s.WeekCell(s.kokugo, room, teacher, w)->GetOrder1Num(0, false, 0);
    };
    // Two values: only the lower is marked; the rows without lessons take no part.
    EXPECT_EQ(order1(s.c11, s.tA, 0), 0);
    EXPECT_EQ(order1(s.c11, nullptr, 0), 0);
    EXPECT_EQ(order1(s.c12, s.tA, 0), -1);
    EXPECT_EQ(order1(s.c12, nullptr, 0), -1);
    EXPECT_EQ(order1(s.c1x, s.tA, 0), 0);
    EXPECT_FALSE(s.weekSum->IsWeekPending(0));

    // A combined-class lesson makes three values: 1-1 4, 1-2 2, 1-12 1.
    s.Put(*s.actual, s.Col(4, 1), s.tA, s.c1x, s.kokugo);
    s.weekSum->Update();
    EXPECT_TRUE(s.weekSum->IsWeekPending(0));
    s.weekSum->RecalcPendingRows();
    EXPECT_EQ(order1(s.c11, s.tA, 0), 1);
    EXPECT_EQ(order1(s.c12, s.tA, 0), 0);
    EXPECT_EQ(order1(s.c1x, s.tA, 0), -1);
    // The year total ranks the same way in the following week, the week count not at all.
    EXPECT_EQ(s.WeekCell(s.kokugo, s.c11, s.tA, 1)->GetOrder2Num(0, false, 0), 1);
    EXPECT_EQ(order1(s.c11, s.tA, 1), 0);
}

TEST(WeekSum, AWrittenPlaceKeepsTheMarksItWasWrittenWithAndItsNeighboursTheirsUntilRankedAgain)
{
    SmallSchool s;
    // Week 0: 1-1 three times, 1-2 once: 1-2 is marked low.
    RankKokugo11ThriceAnd12Once(s);
    const int row11 = s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get());
    const int row12 = s.weekSum->FindRow(s.kokugo.get(), s.c12.get(), s.tA.get());
    ASSERT_GE(row11, 0);
    ASSERT_GE(row12, 0);
    auto mark = [&](int row) {
        CellSumSubjectRoomWeek::Counts counts;
        EXPECT_TRUE(s.weekSum->GetCounts(row, 0, counts));
        return counts.order1[0][0];
    };
    ASSERT_EQ(mark(row11), 0);
    ASSERT_EQ(mark(row12), -1);

    // 1-1's place written with a mark no ranking of these counts gives.
    CellPtr written = s.WeekCell(s.kokugo, s.c11, s.tA, 0)->Clone();
    static_cast<CellSumSubjectRoomWeek&>(*written).m_counts.order1[0][0] = 1;
    ASSERT_TRUE(s.weekSum->DoSetCell(CPoint(0, row11), written, true));
    s.weekSum->RecalcPendingRows();
    EXPECT_EQ(mark(row11), 1);
    EXPECT_EQ(mark(row12), -1);
    EXPECT_EQ(s.WeekCell(s.kokugo, s.c12, s.tA, 0)->GetOrder1Num(0, false, 0), -1);

    // A lesson of the group's week counts afresh and ranks again: 1-1 4, 1-2 2, 1-12 1.
    s.Put(*s.actual, s.Col(4, 1), s.tA, s.c1x, s.kokugo);
    s.weekSum->RecalcPendingRows();
    EXPECT_EQ(mark(row11), 1);
    EXPECT_EQ(mark(row12), 0);
    EXPECT_EQ(mark(s.weekSum->FindRow(s.kokugo.get(), s.c1x.get(), s.tA.get())), -1);
}

TEST(WeekSum, RankRuleAppliesToWeekCountsThreeThreeOneZero)
{
    SmallSchool s;
    // Week counts per row of grade 1 in 国語: 1-1 3 (A and none), 1-2 1 (A and none), 1-12 0.
    // With only two distinct values the lower gets -1 and the higher nothing.
    for (int day : {0, 1, 2})
        s.Put(*s.actual, s.Col(day, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(3, 2), s.tA, s.c12, s.kokugo);
    s.weekSum->RecalcPendingRows();
    const std::vector<std::pair<CellPtr, int>> expected{{s.c11, 0}, {s.c12, -1}, {s.c1x, 0}};
    for (const auto& [room, mark] : expected)
        EXPECT_EQ(s.WeekCell(s.kokugo, room, s.tA, 0)->GetOrder1Num(0, false, 0), mark) << room->GetName();
}

TEST(WeekSum, FindRowMatchesExactKeysAndTheFirstRowOfASubject)
{
    SmallSchool s;
    s.weekSum->Update();
    const int first = s.weekSum->FindRow(s.kokugo.get(), nullptr, nullptr);
    ASSERT_GE(first, 0);
    const auto& pair = static_cast<const CellSubjectRoom&>(*s.pairs->GetCells()[static_cast<size_t>(first)]);
    EXPECT_EQ(pair.GetSubject(), s.kokugo.get());
    EXPECT_EQ(s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), nullptr) + 1,
              s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get()));
    EXPECT_EQ(s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tB.get()), -1);
    EXPECT_EQ(s.weekSum->FindRow(s.kokugo.get(), nullptr, s.tA.get()), -1);
}

TEST(WeekSum, SubjectsSharingAShortNameKeepTheirOwnRows)
{
    SmallSchool s;
    auto other = s.AddSubject("国語表現");
    other->SetShortName("国語");
    static_cast<CellTeacher2&>(*s.tA).AddSubject(other);
    s.pairsStale = true;
    s.RebuildSummaries();
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, other);
    s.Put(*s.actual, s.Col(0, 2), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(1, 2), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(WeekCount(s, other, s.c11, s.tA, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tA, 0), 2);
}

TEST(WeekSum, BroughtUpToDateLeavesNothingToComputeOnRead)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(1, 1), s.tA, s.c12, s.kokugo);
    s.weekSum->BringUpToDate();
    EXPECT_FALSE(s.weekSum->IsDirty());
    for (int w = 0; w < 2; ++w)
        EXPECT_FALSE(s.weekSum->IsWeekPending(w));
    const CellSumSubjectRoomWeek* cell = s.WeekCell(s.kokugo, s.c12, s.tA, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetOrder1Num(0, false, 0), 0);
    EXPECT_EQ(cell->GetName(), " 1/  1  0/  0");
}

TEST(WeekSum, ARebuiltPairListRecountsBothSetsSoCountsStayWithTheirPairs)
{
    SmallSchool s;
    s.Put(*s.plan, s.Col(0, 1), s.tA, s.c12, s.kokugo);
    ASSERT_EQ(WeekCount(s, s.kokugo, s.c12, s.tA, 0, 1), 1);
    // B's lesson has no pair yet: the rebuilt list gains rows in front of those of 1-2, and only the
    // actual set was marked for counting.
    s.Put(*s.actual, s.Col(1, 1), s.tB, s.c11, s.kokugo);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tB, 0, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, s.tB, 0, 1), 0);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c12, s.tA, 0, 1), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c12, nullptr, 0, 1), 1);
}

TEST(WeekSum, AChangedMasterListRebuildsThePairs)
{
    SmallSchool s;
    s.weekSum->Update();
    EXPECT_EQ(s.weekSum->FindRow(s.taiiku.get(), s.c11.get(), s.tA.get()), -1);
    // A takes on 体育 as well: the teacher list tells the summary, which has the pairs rebuilt.
    auto teacher = s.tA->Clone();
    static_cast<CellTeacher2&>(*teacher).AddSubject(s.taiiku);
    ASSERT_TRUE(s.teachers->SetCell(0, teacher));
    s.weekSum->Update();
    const CellPtr now = s.teachers->GetCells()[0];
    EXPECT_GE(s.weekSum->FindRow(s.taiiku.get(), s.c11.get(), now.get()), 0);
    s.Put(*s.actual, s.Col(0, 1), now, s.c11, s.taiiku);
    EXPECT_EQ(WeekCount(s, s.taiiku, s.c11, now, 0), 1);
}

TEST(WeekSum, PlacesMadeOnFirstReadFollowListChangesMadeBeforeIt)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    // Nothing has read the summary yet: A takes on 体育, so the pairs are rebuilt first.
    auto teacher = s.tA->Clone();
    static_cast<CellTeacher2&>(*teacher).AddSubject(s.taiiku);
    ASSERT_TRUE(s.teachers->SetCell(0, teacher));
    const CellPtr now = s.teachers->GetCells()[0];
    s.Put(*s.actual, s.Col(1, 1), now, s.c11, s.taiiku);

    ASSERT_EQ(s.weekSum->GetColCount(), 2u);
    ExpectEveryPlaceBound(*s.weekSum);
    EXPECT_EQ(WeekCount(s, s.taiiku, s.c11, now, 0), 1);
    EXPECT_EQ(WeekCount(s, s.kokugo, s.c11, now, 0), 1);
}

TEST(WeekSum, ReadingTheTeacherSummaryMakesThePlacesItsCorrectionsComeFrom)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 1);
    const CellSumSubjectRoomWeek* cell = s.WeekCell(s.kokugo, s.c11, s.tA, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetWeekNum(false, false, 0), 1);
}

TEST(WeekSum, AnUnboundSummaryStillShowsAPlaceForEveryPairAndWeek)
{
    SmallSchool s;
    s.weekSum->Update();
    // Without timetables nothing is counted, but a pane showing it reads every place.
    MatrixSumSubjectRoomWeek unbound;
    unbound.Init(s.weeks, s.pairs, CellGrid(), std::make_shared<CellSumSubjectRoomWeek>());
    ExpectEveryPlaceBound(unbound);
}

TEST(WeekSum, ACellReadBeforeEditsFollowsThemAndOneReadAfterShowsNoChange)
{
    const PinnedSteadyClock clock;
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    const CellSumSubjectRoomWeek* early = s.WeekCell(s.kokugo, s.c11, s.tA, 1);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->GetYearTotalNum(false, false, 0), 1);
    // Made for a reader: nothing in it changed just now.
    EXPECT_GE(early->GetElapsedSec(), 1.0);

    s.Put(*s.actual, s.Col(7, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(1, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.WeekCell(s.kokugo, s.c11, s.tA, 1), early);
    EXPECT_EQ(early->GetWeekNum(false, false, 0), 1);
    EXPECT_EQ(early->GetYearTotalNum(false, false, 0), 3);
    EXPECT_EQ(early->GetName(), " 1/  3  0/  0");
    EXPECT_LT(early->GetElapsedSec(), 1.0);

    // Counts read without a cell, then the cell made after the edits: the same values.
    const int row = s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get());
    CellSumSubjectRoomWeek::Counts counts;
    ASSERT_TRUE(s.weekSum->GetCounts(row, 0, counts));
    EXPECT_EQ(counts.weekNum[0], 2);
    EXPECT_EQ(counts.yearTotal[0], 2);
    const CellSumSubjectRoomWeek* late = s.WeekCell(s.kokugo, s.c11, s.tA, 0);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetWeekNum(false, false, 0), 2);
    EXPECT_EQ(late->GetTermTotalNum(false, false, 0), counts.termTotal[0]);
    EXPECT_GE(late->GetElapsedSec(), 1.0);
    EXPECT_FALSE(s.weekSum->GetCounts(row, 2, counts));
}

namespace {

// Week counts and totals of both sets, week by week.
std::vector<int> RowValues(MatrixSumSubjectRoomWeek& sum, int row)
{
    std::vector<int> out;
    CellSumSubjectRoomWeek::Counts c;
    for (int w = 0; sum.GetCounts(row, w, c); ++w)
        for (int set = 0; set < 2; ++set)
            out.insert(out.end(), {c.weekNum[set], c.yearTotal[set], c.termTotal[set]});
    return out;
}

} // namespace

TEST(WeekSum, PairsAddedByALessonLeaveTheOtherPairsTheirCountsAndMovedCellsShowTheirNewPair)
{
    const PinnedSteadyClock clock;
    SmallSchool s;
    s.Put(*s.plan, s.Col(0, 1), s.tA, s.c12, s.kokugo);
    s.Put(*s.actual, s.Col(2, 1), s.tA, s.c12, s.kokugo);
    s.Put(*s.actual, s.Col(9, 2), s.tA, s.c12, s.kokugo);
    const int rowBefore = s.weekSum->FindRow(s.kokugo.get(), s.c12.get(), s.tA.get());
    ASSERT_GE(rowBefore, 0);
    const std::vector<int> valuesBefore = RowValues(*s.weekSum, rowBefore);
    // Made before the edit, for the pair of A and 1-2.
    const CellSumSubjectRoomWeek* moved = s.WeekCell(s.kokugo, s.c12, s.tA, 1);
    ASSERT_NE(moved, nullptr);
    ASSERT_GT(moved->GetYearTotalNum(false, false, 0), 0);

    // B's lesson names a new pair: the rebuilt list gains rows in front of A's.
    s.Put(*s.actual, s.Col(1, 1), s.tB, s.c11, s.kokugo);
    s.weekSum->RecalcPendingRows();
    const int rowAfter = s.weekSum->FindRow(s.kokugo.get(), s.c12.get(), s.tA.get());
    ASSERT_GT(rowAfter, rowBefore);
    EXPECT_EQ(RowValues(*s.weekSum, rowAfter), valuesBefore);
    EXPECT_EQ(RowValues(*s.weekSum, s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tB.get())),
              std::vector<int>({1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0}));

    // The cell made at A's old row shows the pair there now, without a change highlight.
    CellSumSubjectRoomWeek::Counts counts;
    ASSERT_TRUE(s.weekSum->GetCounts(rowBefore, 1, counts));
    EXPECT_EQ(moved->m_counts.weekNum[0], counts.weekNum[0]);
    EXPECT_EQ(moved->m_counts.yearTotal[0], counts.yearTotal[0]);
    EXPECT_EQ(moved->m_counts.yearTotal[1], counts.yearTotal[1]);
    EXPECT_GE(moved->GetElapsedSec(), 1.0);
}

namespace {

struct PutStep {
    bool plan;
    int day;
    int period;
    const char* teacher; // the lesson's, in the teacher's row
    const char* room;    // null: no class
    const char* subject; // null: an empty place
};

void PutAll(SmallSchool& s, const std::vector<PutStep>& steps)
{
    for (const PutStep& step : steps) {
        MatrixBase2& m = step.plan ? static_cast<MatrixBase2&>(*s.plan) : static_cast<MatrixBase2&>(*s.actual);
        const CPoint pos(s.Col(step.day, step.period), s.teachers->IndexOf(s.ByName(step.teacher).get()));
        m.SetCell(pos, step.subject ? s.Lesson(s.ByName(step.teacher), step.room ? s.ByName(step.room) : nullptr,
                                               s.ByName(step.subject))
                                    : std::make_shared<CellClass2>());
    }
}

} // namespace

// A few changed places of a period are followed from what they held to what they hold now, and the
// rest of the period is not read again: after every batch of edits the counts are those of a school
// that counts the same lessons at once. The first batch of each case gives the teachers the lessons
// (and so the pairs) the later ones need, so that those leave the pair list as it is.
TEST(WeekSum, ChangedPlacesFollowedBatchByBatchCountAsAFreshCountOfTheSameLessons)
{
    struct Case {
        const char* what;
        std::vector<std::vector<PutStep>> batches;
    };
    const std::vector<PutStep> lessonsOfAAndB = {
        {false, 8, 1, "A", "1-1", "国語"},  {false, 8, 2, "A", "1-2", "国語"},
        {false, 9, 1, "A", "1-12", "国語"}, {false, 8, 1, "B", "1-1", "数学"},
        {false, 8, 2, "B", "1-2", "数学"},  {false, 9, 1, "B", "1-1", "国語"},
        {false, 9, 2, "B", "1-2", "国語"},  {false, 10, 1, "B", "1-12", "数学"},
        {false, 10, 2, "B", "1-12", "TT数"}};
    const std::vector<Case> cases = {
        {"a place changed again together with another place of its period",
         {lessonsOfAAndB,
          {{false, 0, 1, "A", "1-1", "国語"}},
          {{false, 0, 1, "A", "1-2", "国語"}, {false, 0, 1, "B", "1-1", "数学"}},
          {{false, 0, 1, "A", nullptr, nullptr}, {false, 0, 1, "B", "1-2", "数学"}}}},
        {"two teachers' lessons of one class and subject in a period, leaving one by one",
         {lessonsOfAAndB,
          {{false, 1, 2, "A", "1-1", "国語"}, {false, 1, 2, "B", "1-1", "国語"}},
          {{false, 1, 2, "A", nullptr, nullptr}},
          {{false, 1, 2, "B", nullptr, nullptr}},
          {{false, 1, 2, "A", "1-1", "国語"}, {false, 1, 2, "B", "1-1", "国語"}},
          {{false, 1, 2, "B", "1-2", "国語"}},
          {{false, 1, 2, "A", "1-2", "国語"}}}},
        {"a combined class's lesson counted in its members' rows, then moved to a member",
         {lessonsOfAAndB,
          {{false, 6, 1, "B", "1-12", "数学"}},
          {{false, 6, 1, "B", "1-1", "数学"}, {false, 6, 2, "B", "1-12", "数学"}},
          {{false, 6, 2, "B", "1-12", "TT数"}, {false, 6, 2, "A", "1-12", "国語"}}}},
        {"the planned set's lessons followed into their periods, then lessons that add pairs",
         {{{true, 9, 1, "B", "1-1", "国語"}},
          {{true, 2, 1, "B", "1-1", "国語"}},
          {{true, 3, 1, "B", "1-1", "国語"}},
          {{true, 4, 1, "A", "1-2", "国語"}},
          {{true, 3, 1, "B", "1-2", "国語"}, {true, 2, 1, "B", nullptr, nullptr}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallSchool s;
        s.weekSum->Update();
        std::vector<PutStep> sofar;
        for (size_t b = 0; b < c.batches.size(); ++b) {
            SCOPED_TRACE("batch " + std::to_string(b));
            PutAll(s, c.batches[b]);
            // As the document brings its lists up before the summaries.
            s.BuildSubjectRoomList();
            s.weekSum->Update();
            sofar.insert(sofar.end(), c.batches[b].begin(), c.batches[b].end());
            SmallSchool fresh;
            PutAll(fresh, sofar);
            fresh.BuildSubjectRoomList();
            fresh.weekSum->Update();
            const CellVector& pairs = s.weekSum->GetRowHeaderList()->GetCells();
            const CellVector& freshPairs = fresh.weekSum->GetRowHeaderList()->GetCells();
            ASSERT_EQ(pairs.size(), freshPairs.size());
            for (size_t y = 0; y < pairs.size(); ++y) {
                ASSERT_EQ(pairs[y]->GetName(), freshPairs[y]->GetName()) << y;
                EXPECT_EQ(RowValues(*s.weekSum, static_cast<int>(y)), RowValues(*fresh.weekSum, static_cast<int>(y)))
                    << pairs[y]->GetName();
            }
        }
    }
}
