#include "MatrixSumSmallSchool.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <tuple>

using sumtest::SmallSchool;

TEST(TeacherSum, CountsLessonsOfEachTeacherAndSubject)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(0, 2), s.tA, s.c1x, s.kokugo);
    s.Put(*s.plan, s.Col(0, 1), s.tB, s.c11, s.ttSugaku);
    s.Put(*s.week, 2, s.tC, nullptr, s.taiiku);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 2);
    // No team-teaching mapping here.
    EXPECT_EQ(s.TeacherCell(s.tB, s.ttSugaku).m_planNum, 1);
    EXPECT_EQ(s.TeacherCell(s.tB, s.sugaku).m_planNum, 0);
    // A lesson without a class still counts for its teacher.
    EXPECT_EQ(s.TeacherCell(s.tC, s.taiiku).m_weekNum, 1);
}

TEST(TeacherSum, FreePeriodsCountPeriodsInWhichOthersWork)
{
    SmallSchool s;
    static_cast<CellSubject2&>(*s.taiiku).m_teacherSumsFreeHours = true;
    static_cast<CellSubject2&>(*s.ttAlone).m_teacherSumsNoCount = true;
    // Day 0 period 1: A's lesson counts as free time; day 0 period 2: nobody works; day 1: B works.
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.taiiku);
    s.Put(*s.actual, s.Col(0, 2), s.tC, s.c21, s.ttAlone);
    s.Put(*s.actual, s.Col(1, 1), s.tB, s.c11, s.sugaku);
    EXPECT_EQ(s.teacherSum->GetWorkPeriodCount(), 2);
    EXPECT_EQ(s.teacherSum->GetFreePeriods(), (std::vector<std::int32_t>{2, 1, 2}));
    const std::vector<bool>& work = s.teacherSum->GetWorkPeriods();
    ASSERT_EQ(work.size(), s.hours->GetCount());
    EXPECT_TRUE(work[static_cast<size_t>(s.Col(0, 1))]);
    EXPECT_FALSE(work[static_cast<size_t>(s.Col(0, 2))]);
    EXPECT_TRUE(work[static_cast<size_t>(s.Col(1, 1))]);

    // Moving B's lesson away gives the period back to nobody.
    s.Put(*s.actual, s.Col(1, 1), s.tB, nullptr, nullptr);
    EXPECT_EQ(s.teacherSum->GetWorkPeriodCount(), 1);
    EXPECT_EQ(s.teacherSum->GetFreePeriods(), (std::vector<std::int32_t>{1, 1, 1}));
}

TEST(TeacherSum, WeekPatternCountsOnlyTheLeadingWeekdaySlots)
{
    SmallSchool s;
    auto event = std::make_shared<CellHourType>("行事");
    ASSERT_TRUE(s.hourTypes->AddCell(s.hourTypes->GetCount(), event));
    const int eventCol = static_cast<int>(s.hourTypes->GetCount()) - 1;
    s.Put(*s.week, 0, s.tA, s.c11, s.kokugo);
    s.Put(*s.week, eventCol, s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_weekNum, 1);
    EXPECT_EQ(s.teacherSum->GetWorkSlotCount(), 1);
    EXPECT_EQ(s.teacherSum->GetFreeSlots(), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ(s.teacherSum->GetWorkSlots().size(), s.hourTypes->GetCount());
}

TEST(TeacherSum, StandardSubjectsRankTogetherOthersAlone)
{
    SmallSchool s;
    // Grade 1 teachers A and B. Standard block: A 国語 3, B 数学 2, B TT数 1. 体育: A 1, B 2.
    for (int day : {0, 1, 2})
        s.Put(*s.actual, s.Col(day, 1), s.tA, s.c11, s.kokugo);
    for (int day : {0, 1})
        s.Put(*s.actual, s.Col(day, 1), s.tB, s.c12, s.sugaku);
    s.Put(*s.actual, s.Col(2, 1), s.tB, s.c12, s.ttSugaku);
    s.Put(*s.actual, s.Col(3, 1), s.tA, s.c12, s.taiiku);
    s.Put(*s.actual, s.Col(4, 1), s.tB, s.c11, s.taiiku);
    s.Put(*s.actual, s.Col(5, 1), s.tB, s.c11, s.taiiku);
    s.Put(*s.actual, s.Col(6, 1), s.tC, s.c21, s.taiiku);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currRank, 1);
    EXPECT_EQ(s.TeacherCell(s.tB, s.sugaku).m_currRank, 0);
    EXPECT_EQ(s.TeacherCell(s.tB, s.ttSugaku).m_currRank, -1);
    EXPECT_EQ(s.TeacherCell(s.tA, s.sugaku).m_currRank, 0);
    EXPECT_EQ(s.TeacherCell(s.tA, s.taiiku).m_currRank, -1);
    EXPECT_EQ(s.TeacherCell(s.tB, s.taiiku).m_currRank, 0);
    // C is alone in grade 2.
    EXPECT_EQ(s.TeacherCell(s.tC, s.taiiku).m_currRank, 0);
    EXPECT_EQ(s.teacherSum->GetGradeEnds(), (std::vector<int>{2, 3}));
}

TEST(TeacherSum, CorrectionSumsClassSubjectPairAndSubjectCorrectionsOfTaughtClasses)
{
    SmallSchool s;
    static_cast<CellSubject2&>(*s.kokugo).m_currOffset = 1;
    s.CorrectClass(s.c11, s.kokugo, 2);
    s.weekSum->Update();
    ASSERT_GE(s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get()), 0);
    s.CorrectPair(s.kokugo, s.c11, s.tA, 1);
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.plan, s.Col(7, 1), s.tA, s.c12, s.kokugo);
    // (2 + 1 + 1) for 1-1 and (0 + 0 + 1) for 1-2; the classes A does not teach add nothing.
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, 5);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_planOffset, 0);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_offsetRank, 0);

    // Taking the only 1-1 lesson away drops that class's part.
    s.Put(*s.actual, s.Col(0, 1), s.tA, nullptr, nullptr);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, 1);
}

// A place is highlighted when its actual or its corrected count changed, never on the first count; a
// lesson of the plan changes only the corrected count, through the class it makes taught.
TEST(TeacherSum, OnlyCountsThatChangedAreHighlightedAndNotOnTheFirstCount)
{
    SmallSchool s;
    s.CorrectClass(s.c12, s.kokugo, 2);
    s.teacherSum->Update();
    PinnedSteadyClock clock;
    auto step = [&clock] {
        // Change times are in milliseconds: step past the current one on both sides of the bound.
        clock.Advance(std::chrono::milliseconds(5));
        const std::int64_t bound = CellBase2::ClockNowMs();
        clock.Advance(std::chrono::milliseconds(5));
        return bound;
    };
    const std::int64_t first = step();
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 1);
    // Every count was 0: nothing is highlighted.
    EXPECT_LT(s.TeacherCell(s.tA, s.kokugo).GetChangeTime(), first);

    const std::int64_t second = step();
    s.Put(*s.actual, s.Col(1, 1), s.tB, s.c11, s.sugaku);
    EXPECT_GE(s.TeacherCell(s.tB, s.sugaku).GetChangeTime(), second);
    EXPECT_LT(s.TeacherCell(s.tA, s.kokugo).GetChangeTime(), second);

    const std::int64_t third = step();
    s.Put(*s.plan, s.Col(2, 1), s.tA, s.c12, s.kokugo);
    const CellSumTeacherSubject& taught = s.TeacherCell(s.tA, s.kokugo);
    ASSERT_EQ(taught.m_currNum, 1);
    ASSERT_EQ(taught.m_currOffset, 2);
    EXPECT_GE(taught.GetChangeTime(), third);
    EXPECT_LT(s.TeacherCell(s.tB, s.sugaku).GetChangeTime(), third);
}

// A class's correction entered after the counts were made reaches the teachers of that class at once,
// and entering it again with another value replaces it.
TEST(TeacherSum, AClassCorrectionEnteredLaterIsFollowed)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    ASSERT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, 0);
    for (int correction : {2, -1}) {
        s.CorrectClass(s.c11, s.kokugo, correction);
        EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, correction);
        EXPECT_EQ(s.TeacherCell(s.tB, s.sugaku).m_currOffset, 0);
    }
}

TEST(TeacherSum, EachEnteredCorrectionCountsOnceAlsoBesideTheClassLessPair)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.plan, s.Col(7, 1), s.tA, s.c12, s.kokugo);
    // Built afresh, the pairs hold A's class-less row beside those of 1-1 and 1-2.
    s.ResetSubjectRoomList();
    s.weekSum->Update();
    const int classLess = s.weekSum->FindRow(s.kokugo.get(), nullptr, s.tA.get());
    const int of11 = s.weekSum->FindRow(s.kokugo.get(), s.c11.get(), s.tA.get());
    ASSERT_GE(classLess, 0);
    ASSERT_GE(of11, 0);
    auto setPair = [&](int row, int curr) {
        const CellPtr& pair = s.pairs->GetCells()[static_cast<size_t>(row)];
        s.CorrectPair(pair->GetRefCell(2), pair->GetRefCell(1), pair->GetRefCell(0), curr);
    };
    auto setClass = [&](int curr) { s.CorrectClass(s.c11, s.kokugo, curr); };
    // Class-subject 2 and pair 1 for 1-1, nothing for 1-2, subject 1: 2 + 1 + 1.
    static_cast<CellSubject2&>(*s.kokugo).m_currOffset = 1;
    setPair(of11, 1);
    setClass(2);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, 5);

    // Only the class-less pair corrected: 3.
    static_cast<CellSubject2&>(*s.kokugo).m_currOffset = 0;
    setPair(of11, 0);
    setPair(classLess, 3);
    setClass(0);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, 3);
}

namespace {

// The pairs the lessons of a case name, with class corrections of 1 (1-1), 10 (1-2) and 100 (the combined
// 1-12) in 国語, 1000 (1-1) in 数学, and 10000 on A's class-less 国語 pair.
struct TaughtCase {
    const char* name;
    void (*lessons)(SmallSchool& s);
    int aKokugo, bKokugo, cKokugo, bSugaku;
};

void PrintTo(const TaughtCase& c, std::ostream* out)
{
    *out << c.name;
}

class TeacherSumTaughtPairs : public ::testing::TestWithParam<TaughtCase> {};

// The corrections the weekly summary's counts give, each pair's that counts a lesson in some week.
std::map<std::pair<const CellBase2*, const CellBase2*>, int> CorrectionsOfCountedPairs(SmallSchool& s)
{
    std::map<std::pair<const CellBase2*, const CellBase2*>, int> out;
    s.weekSum->Update();
    const CellVector& pairs = s.pairs->GetCells();
    for (size_t r = 0; r < pairs.size(); ++r) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*pairs[r]);
        if (!pair.GetTeacher() || !s.weekSum->CountsSomeWeek(static_cast<int>(r)))
            continue;
        int& sum = out[{pair.GetTeacher(), pair.GetSubject()}];
        sum += s.corrections.OfPair(pair.GetTeacher(), pair.GetRoom(), pair.GetSubject()).curr;
        if (pair.GetRoom())
            sum += s.corrections.OfClass(pair.GetRoom(), pair.GetSubject()).curr + pair.GetSubject()->m_currOffset;
    }
    return out;
}

} // namespace

TEST_P(TeacherSumTaughtPairs, CorrectionsFollowThePairsTheWeeklySummaryCountsWithoutCountingIt)
{
    const TaughtCase& c = GetParam();
    SmallSchool s;
    s.CorrectClass(s.c11, s.kokugo, 1);
    s.CorrectClass(s.c12, s.kokugo, 10);
    s.CorrectClass(s.c1x, s.kokugo, 100);
    s.CorrectClass(s.c11, s.sugaku, 1000);
    s.CorrectPair(s.kokugo, nullptr, s.tA, 10000);
    c.lessons(s);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, c.aKokugo);
    EXPECT_EQ(s.TeacherCell(s.tB, s.kokugo).m_currOffset, c.bKokugo);
    EXPECT_EQ(s.TeacherCell(s.tC, s.kokugo).m_currOffset, c.cKokugo);
    EXPECT_EQ(s.TeacherCell(s.tB, s.sugaku).m_currOffset, c.bSugaku);
    // Read before it, the weekly summary was not counted for them; counted now, it names the same pairs.
    EXPECT_TRUE(s.weekSum->IsDirty());
    for (const auto& [key, sum] : CorrectionsOfCountedPairs(s)) {
        const auto& [teacher, subject] = key;
        EXPECT_EQ(s.TeacherCell(s.teachers->GetCellByName(teacher->GetName()),
                                s.subjects->GetCellByName(subject->GetName()))
                      .m_currOffset,
                  sum)
            << teacher->GetName() << " " << subject->GetName();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TeacherSumTaughtPairs,
    ::testing::Values(
        TaughtCase{"NoLessons", [](SmallSchool&) {}, 0, 0, 0, 0},
        TaughtCase{"ALessonOfTheClass",
                   [](SmallSchool& s) { s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo); }, 10001, 0, 0, 0},
        TaughtCase{"ACombinedClassBringsItsMembers",
                   [](SmallSchool& s) { s.Put(*s.actual, s.Col(0, 1), s.tA, s.c1x, s.kokugo); }, 10111, 0, 0, 0},
        TaughtCase{"APlannedLesson", [](SmallSchool& s) { s.Put(*s.plan, s.Col(5, 2), s.tB, s.c11, s.sugaku); }, 0,
                   0, 0, 1000},
        TaughtCase{"AWeekPatternLessonAlone",
                   [](SmallSchool& s) { s.Put(*s.week, 0, s.tA, s.c12, s.kokugo); }, 0, 0, 0, 0},
        TaughtCase{"ALessonOfASubjectTheTeacherHasNot",
                   [](SmallSchool& s) { s.Put(*s.actual, s.Col(1, 1), s.tB, s.c12, s.kokugo); }, 0, 10, 0, 0},
        // Swapped across rows, a lesson keeps its teacher and counts for that teacher's listed pairs: A
        // teaches 国語, so A's pair of 1-1 stays listed, but A's class-less pair and B's pair of 国語
        // and 1-2 are listed only for lessons in their teacher's row.
        TaughtCase{"SwappedIntoAnotherRowItCountsForItsOwnTeacher",
                   [](SmallSchool& s) {
                       s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
                       ASSERT_TRUE(s.actual->SwapCell(CPoint(s.Col(0, 1), 0), CPoint(s.Col(2, 1), 1)));
                   },
                   1, 0, 0, 0},
        TaughtCase{"SwappedWithoutAListedPairOfItsTeacherItCountsForNone",
                   [](SmallSchool& s) {
                       s.Put(*s.actual, s.Col(1, 1), s.tB, s.c12, s.kokugo);
                       ASSERT_TRUE(s.actual->SwapCell(CPoint(s.Col(1, 1), 1), CPoint(s.Col(3, 2), 2)));
                   },
                   0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<TaughtCase>& info) { return std::string(info.param.name); });

namespace {

// Reads the summary from inside the event its recount sends.
class Reader : public MatrixBase2EventReceiver {
public:
    explicit Reader(MatrixSumTeacherSubject& m) : m_matrix(m) {}
    void OnChanged(MatrixBase2*) override
    {
        ++calls;
        const CellGrid& grid = m_matrix.GetCells();
        seen = grid.empty() ? -1 : static_cast<const CellSumTeacherSubject&>(*grid[0][0]).m_currNum;
    }
    int calls = 0;
    int seen = -1;

private:
    MatrixSumTeacherSubject& m_matrix;
};

} // namespace

TEST(TeacherSum, ReadingFromInsideItsOwnRecountNeitherRecursesNorLosesCounts)
{
    SmallSchool s;
    s.teacherSum->Update();
    Reader reader(*s.teacherSum);
    s.teacherSum->AddReceiver(&reader);
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    s.Put(*s.actual, s.Col(1, 1), s.tA, s.c11, s.kokugo);
    reader.calls = 0;
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 2);
    EXPECT_GE(reader.calls, 1);
    EXPECT_EQ(reader.seen, 2);
    EXPECT_FALSE(s.teacherSum->IsDirty());
    s.teacherSum->RemoveReceiver(&reader);
}

TEST(TeacherSum, OutlivesTheSummariesItTakesCorrectionsFrom)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 1);
    s.weekSum.reset();
    s.classSum.reset();
    s.Put(*s.actual, s.Col(1, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currNum, 2);
    EXPECT_EQ(s.TeacherCell(s.tA, s.kokugo).m_currOffset, 0);
    s.teacherSum->Unbind();
    EXPECT_EQ(s.teacherSum->GetRowCount(), 0u);
}

namespace {

struct FreeCase {
    const char* name;
    std::vector<std::tuple<bool, const char*, int, int, const char*>> lessons; // plan, teacher, day, period, subject
    std::vector<std::int32_t> free;                                             // A, B, C
    int work;
};

class TeacherSumFreePeriods : public ::testing::TestWithParam<FreeCase> {};

} // namespace

TEST_P(TeacherSumFreePeriods, CountPeriodsInWhichOthersWork)
{
    const FreeCase& c = GetParam();
    SmallSchool s;
    static_cast<CellSubject2&>(*s.taiiku).m_teacherSumsFreeHours = true;
    static_cast<CellSubject2&>(*s.ttAlone).m_teacherSumsNoCount = true;
    for (const auto& [plan, teacher, day, period, subject] : c.lessons)
        s.Put(plan ? static_cast<MatrixBase2&>(*s.plan) : *s.actual, s.Col(day, period), s.ByName(teacher), s.c11,
              s.ByName(subject));
    EXPECT_EQ(s.teacherSum->GetFreePeriods(), c.free);
    EXPECT_EQ(s.teacherSum->GetWorkPeriodCount(), c.work);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TeacherSumFreePeriods,
    ::testing::Values(FreeCase{"NobodyWorks", {}, {0, 0, 0}, 0},
                      FreeCase{"ABusyTeacherIsNotFree", {{false, "B", 0, 1, "数学"}}, {1, 0, 1}, 1},
                      FreeCase{"FreeTimeLessonLeavesItsTeacherFree", {{false, "A", 0, 1, "体育"}}, {1, 1, 1}, 1},
                      FreeCase{"NoWorkLessonMakesNoWorkPeriod", {{false, "C", 0, 1, "TT単"}}, {0, 0, 0}, 0},
                      FreeCase{"NoWorkBesideWorkStillCounts",
                               {{false, "C", 0, 1, "TT単"}, {false, "A", 0, 1, "国語"}},
                               {0, 1, 1},
                               1},
                      FreeCase{"EachPeriodCountsApart",
                               {{false, "A", 0, 1, "国語"}, {false, "B", 0, 2, "数学"}, {false, "B", 3, 1, "数学"}},
                               {2, 1, 3},
                               3},
                      FreeCase{"PlannedLessonsAreNoWork", {{true, "B", 0, 1, "数学"}}, {0, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<FreeCase>& info) { return std::string(info.param.name); });

namespace {

// A way to store into a summary's own place: (国語, A) of the teacher summary, (国語, 1-1) of the class
// summary.
struct PlaceStore {
    const char* name;
    void (*run)(MatrixBase2& m, const CPoint& pos);
};

class SumPlacesStoredInto : public ::testing::TestWithParam<std::tuple<PlaceStore, bool>> {};

} // namespace

// Counting only the changed periods builds on the cells the last count filled: once a place was stored
// into, the next lesson must count the cells the grid holds now.
TEST_P(SumPlacesStoredInto, AreCountedAsTheGridHoldsThemAtTheNextLesson)
{
    const auto& [store, teacherSide] = GetParam();
    SmallSchool s;
    auto value = [&](const CellPtr& subject) {
        return teacherSide ? s.TeacherCell(s.tA, subject).m_currNum : s.ClassCell(s.c11, subject).m_currNum;
    };
    // The second lesson is counted on the cells the first count filled.
    for (int day : {0, 1}) {
        s.Put(*s.actual, s.Col(day, 1), s.tA, s.c11, s.kokugo);
        ASSERT_EQ(value(s.kokugo), day + 1);
    }
    MatrixBase2& m = teacherSide ? static_cast<MatrixBase2&>(*s.teacherSum) : *s.classSum;
    const int row = teacherSide ? s.teachers->IndexOf(s.tA.get()) : s.rooms->IndexOf(s.c11.get());
    store.run(m, CPoint(s.subjects->IndexOf(s.kokugo.get()), row));
    s.Put(*s.actual, s.Col(2, 1), s.tA, s.c11, s.kokugo);
    EXPECT_EQ(value(s.kokugo), 3) << store.name;
    EXPECT_EQ(value(s.sugaku), 0) << store.name;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SumPlacesStoredInto,
    ::testing::Combine(
        ::testing::Values(
            PlaceStore{"Replace",
                       [](MatrixBase2& m, const CPoint& pos) {
                           MatrixBase2::CommandSetRun().Replace(&m, pos, m.GetCell(pos)->Clone());
                       }},
            PlaceStore{"Fill", [](MatrixBase2& m, const CPoint& pos) { m.Fill({pos}, m.GetTemplate()); }},
            PlaceStore{"SwapPlaces",
                       [](MatrixBase2& m, const CPoint& pos) { m.SwapCell(pos, CPoint(pos.x + 1, pos.y)); }},
            PlaceStore{"SwapColumns", [](MatrixBase2& m, const CPoint& pos) { m.SwapCol(pos.x, pos.x + 1); }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<PlaceStore, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Teacher" : "Class");
    });

namespace {

// Teachers A, B of grade 1, C of grade 2 and D of grade 3, each teaching 体育 to their own class 1-1,
// 1-2, 2-1 and 3-1: C once, D twice, so that C and D in one grade run rank C lower.
struct ThreeGrades : sumtest::School {
    CellPtr taiiku, c11, c12, c21, c31, tA, tB, tC, tD;
    ThreeGrades()
    {
        taiiku = AddSubject("体育", false);
        c11 = AddRoom("1-1", "1年");
        c12 = AddRoom("1-2", "1年");
        c21 = AddRoom("2-1", "2年");
        c31 = AddRoom("3-1", "3年");
        tA = AddTeacher("A", "1年", {taiiku});
        tB = AddTeacher("B", "1年", {taiiku});
        tC = AddTeacher("C", "2年", {taiiku});
        tD = AddTeacher("D", "3年", {taiiku});
        SetCalendar(Date(2026, 4, 6), 12, 2);
        Wire();
    }
    // Every rank mark of both summaries, row by row.
    std::vector<int> Marks()
    {
        std::vector<int> out;
        for (const CellRow& row : teacherSum->GetCells())
            for (const CellPtr& cell : row) {
                const auto& sum = static_cast<const CellSumTeacherSubject&>(*cell);
                out.insert(out.end(), {sum.m_currRank, sum.m_offsetRank, sum.m_weekRank});
            }
        for (const CellRow& row : classSum->GetCells())
            for (const CellPtr& cell : row) {
                const auto& sum = static_cast<const CellSumRoomSubject2&>(*cell);
                out.insert(out.end(), {sum.m_currRank, sum.m_offsetRank, sum.m_weekRank});
            }
        return out;
    }
    static CellPtr WithGrade(const CellPtr& cell, const CellPtr& grade)
    {
        CellPtr copy = cell->Clone();
        if (copy->GetCellType() == CellKind::Teacher)
            static_cast<CellTeacher2&>(*copy).GetYearTypeRef() = CellHeaderWRef(grade);
        else
            static_cast<CellRoom2&>(*copy).GetYearTypeRef() = CellHeaderWRef(grade);
        return copy;
    }
};

struct GradeChange {
    const char* name;
    void (*run)(ThreeGrades& s);
};

class SumGradeRuns : public ::testing::TestWithParam<GradeChange> {};

} // namespace

// An update of one lesson keeps the grade runs of the rows only while they stand: a grade removed,
// renamed or given to a row must reach the runs and the marks ranked in them.
TEST_P(SumGradeRuns, FollowEveryChangeOfARowsGrade)
{
    ThreeGrades s;
    s.Put(*s.actual, s.Col(0, 1), s.tA, s.c11, s.taiiku);
    s.Put(*s.actual, s.Col(0, 1), s.tB, s.c12, s.taiiku);
    s.Put(*s.actual, s.Col(0, 1), s.tC, s.c21, s.taiiku);
    s.Put(*s.actual, s.Col(0, 1), s.tD, s.c31, s.taiiku);
    s.Marks();
    // Counted on the cells the first count filled.
    s.Put(*s.actual, s.Col(1, 1), s.tD, s.c31, s.taiiku);
    s.Marks();
    ASSERT_EQ(s.teacherSum->GetGradeEnds(), (std::vector<int>{2, 3, 4}));
    ASSERT_EQ(s.classSum->GetGradeEnds(), (std::vector<int>{2, 3, 4}));

    GetParam().run(s);
    s.Put(*s.actual, s.Col(2, 1), s.tA, s.c11, s.taiiku);
    const std::vector<int> marks = s.Marks();
    EXPECT_EQ(s.teacherSum->GetGradeEnds(), (std::vector<int>{2, 4}));
    EXPECT_EQ(s.classSum->GetGradeEnds(), (std::vector<int>{2, 4}));
    s.teacherSum->OnChanged(nullptr);
    s.classSum->OnChanged(nullptr);
    EXPECT_EQ(marks, s.Marks());
    EXPECT_EQ(s.TeacherCell(s.tC, s.taiiku).m_currRank, -1);
    EXPECT_EQ(s.ClassCell(s.c21, s.taiiku).m_currRank, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SumGradeRuns,
    ::testing::Values(
        GradeChange{"TwoNeighbouringGradesRemoved",
                    [](ThreeGrades& s) {
                        ASSERT_TRUE(s.grades->DelCell(2));
                        ASSERT_TRUE(s.grades->DelCell(1));
                    }},
        GradeChange{"AGradeRenamedAsItsNeighbour",
                    [](ThreeGrades& s) {
                        CellPtr renamed = s.grades->GetCells()[1]->Clone();
                        renamed->SetName("3年");
                        ASSERT_TRUE(s.grades->SetCell(1, renamed, true));
                    }},
        GradeChange{"AGradeRenamedOutsideItsList", [](ThreeGrades& s) { s.grades->GetCells()[1]->SetName("3年"); }},
        GradeChange{"ARemovedGradeLetGoOfLater",
                    [](ThreeGrades& s) {
                        CellPtr held = s.grades->GetCells()[1];
                        ASSERT_TRUE(s.grades->DelCell(2));
                        ASSERT_TRUE(s.grades->DelCell(1));
                        // While it lives, its rows still name it.
                        s.Put(*s.actual, s.Col(3, 1), s.tB, s.c12, s.taiiku);
                        s.Marks();
                        ASSERT_EQ(s.teacherSum->GetGradeEnds(), (std::vector<int>{2, 3, 4}));
                    }},
        GradeChange{"RowsGivenTheirNeighboursGrade",
                    [](ThreeGrades& s) {
                        const CellPtr third = s.Grade("3年");
                        ASSERT_TRUE(s.teachers->SetCell(2, ThreeGrades::WithGrade(s.tC, third)));
                        ASSERT_TRUE(s.rooms->SetCell(2, ThreeGrades::WithGrade(s.c21, third)));
                    }}),
    [](const ::testing::TestParamInfo<GradeChange>& info) { return std::string(info.param.name); });
