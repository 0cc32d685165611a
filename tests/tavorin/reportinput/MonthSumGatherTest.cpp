/*
 * Checks the month sums taken out of a gathered month report: the week headings, the counts and
 * marks of each pair of subject, class and teacher, and the display settings copied along. Lessons
 * and settings go into the fixture's document first, and Gather then runs the whole month report
 * and keeps its sums part. Gathering also acts on the document, since it brings the pair-by-week
 * matrix up to date, and one test looks only at that effect.
 */
#include "ReportSchool.h"
#include "YearPlanReportsInput.h"

#include <gtest/gtest.h>

namespace {

class MonthSumGatherTest : public ::testing::Test {
protected:
    void SetUp() override { BuildReportSchool(doc); }

    MonthSumInput Gather(int month)
    {
        return GatherMonthReport(ReportSources(doc), ReportRequest{"/m", "/t.xlsx", false}, month).sums;
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

// Weeks run from the Monday on or before the first of the month to the last Monday within it.
// September 2024 thus has six, from 8/26 to 9/30, while April and February have five. Month and
// day are padded with a blank to two places, week numbers with a zero.
TEST_F(MonthSumGatherTest, WeeksTouchingTheMonthFromTheMondayBeforeItsFirst)
{
    SetDayText(doc, Date(2024, 9, 2), YearSchedule::FLD_WEEK_NO, "0");
    const struct {
        int month;
        std::vector<std::string> headings;
    } cases[] = {
        // 2024/4/1 is a Monday.
        {4, {" 4/ 1 01週", " 4/ 8 02週", " 4/15 03週", " 4/22 04週", " 4/29 05週"}},
        // 2024/9/1 is a Sunday: its week begins in August; a week number 0 prints "--".
        {9, {" 8/26 22週", " 9/ 2 --週", " 9/ 9 24週", " 9/16 25週", " 9/23 26週", " 9/30 27週"}},
        // 2025/2/1 is a Saturday.
        {2, {" 1/27 44週", " 2/ 3 45週", " 2/10 46週", " 2/17 47週", " 2/24 48週"}},
    };
    for (const auto& c : cases) {
        const MonthSumInput in = Gather(c.month);
        EXPECT_EQ(in.weekHeadings, c.headings) << c.month;
        EXPECT_TRUE(in.firstMondayInPlan);
        EXPECT_TRUE(in.weekColumnFound);
        EXPECT_EQ(in.month, c.month);
    }
}

TEST_F(MonthSumGatherTest, PairsCarryTheirCountsMarksAndFlags)
{
    ASSERT_TRUE(PutAprilLessons(doc));
    // Index 1 is 数学. Clearing its flag before the gather is what makes the 2-1 pair at the end of
    // the test come out as not always shown.
    static_cast<CellSubject2&>(*doc.GetSubjectList()->GetCells()[1]).m_alwaysInSums = false;

    const MonthSumInput in = Gather(4);
    EXPECT_EQ(in.displayType, 1);
    EXPECT_TRUE(in.emphasisHigh && in.emphasisLow);
    // A pair's name runs the subject's short name, the class and the teacher together.
    auto pair = [&](const std::string& classAndTeacher) -> const SumPairInput& {
        // Pairs are found by the end of their name, so the subject's short name need not be
        // spelled out. The length test has to come first: without it the unsigned subtraction
        // would wrap around for names shorter than the wanted ending.
        for (const SumPairInput& p : in.pairs)
            if (p.name.size() >= classAndTeacher.size() &&
                p.name.compare(p.name.size() - classAndTeacher.size(), classAndTeacher.size(), classAndTeacher) == 0)
                return p;
        ADD_FAILURE() << "no pair " << classAndTeacher;
        // A reference is returned, so the fallback must outlive the call. ASSERT and FAIL cannot
        // be used here because they return without a value, hence the non-fatal failure followed
        // by an empty pair.
        static const SumPairInput none;
        return none;
    };
    const SumPairInput& sato = pair("1-1佐藤");
    ASSERT_EQ(sato.weeks.size(), 5u);
    ASSERT_TRUE(sato.weeks[0].has_value());
    // Index 0 is the actual count and index 1 the planned one. The three lessons fall in the first
    // week; in the second the week count is back to 0 while the year total still stands at 3.
    EXPECT_EQ(sato.weeks[0]->week[0], 3);
    EXPECT_EQ(sato.weeks[0]->week[1], 3);
    EXPECT_EQ(sato.weeks[1]->year[0], 3);
    EXPECT_EQ(sato.weeks[1]->week[0], 0);
    EXPECT_EQ(sato.weeks[0]->order[0][1][0], 0);
    EXPECT_TRUE(sato.hasTeacher && sato.hasRoom && sato.alwaysShown);
    EXPECT_EQ(sato.subject, 0);
    // The pair without a teacher sums the class over its teachers: three lessons of 佐藤 and one of
    // 高橋 make 4. That is the group's highest and is marked 1, 高橋's single lesson is the lowest and
    // is marked -1, and the counts between them get 0.
    const SumPairInput& room = pair("国語1-1");
    EXPECT_FALSE(room.hasTeacher);
    EXPECT_EQ(room.weeks[0]->week[0], 4);
    EXPECT_EQ(room.weeks[0]->order[0][1][0], 1);
    EXPECT_EQ(pair("1-2鈴木").weeks[0]->order[0][1][0], 0);
    const SumPairInput& least = pair("1-1高橋");
    EXPECT_EQ(least.weeks[0]->order[0][1][0], -1);
    EXPECT_EQ(least.weeks[0]->week[1], 0); // actual only
    EXPECT_FALSE(pair("数学2-1佐藤").alwaysShown);
}

TEST_F(MonthSumGatherTest, ThePairByWeekSummaryIsUpToDateAfterTheGather)
{
    ASSERT_TRUE(PutDatedLesson(doc, Date(2024, 5, 7), 2, "鈴木", "3-1", "英語"));
    MatrixSumSubjectRoomWeek& sums = *doc.GetSumSubjectRoomWeekMatrix();
    // The result is dropped on purpose, as only the state left in the document matters here. The
    // loop below covers every week column of the matrix, not just those of May.
    Gather(5);
    EXPECT_FALSE(sums.IsDirty());
    EXPECT_FALSE(doc.IsSubjectRoomListStale());
    for (unsigned w = 0; w < sums.GetColCount(); ++w)
        EXPECT_FALSE(sums.IsWeekPending(static_cast<int>(w))) << w;
}

TEST_F(MonthSumGatherTest, EmphasisAndDisplaySettingsAreTakenAsTheyStand)
{
    // Only the "high" key is written, so the "low" emphasis must stay on by default. In the same
    // way the teacher flag is left alone and is expected to remain true.
    settings.ini.SetString("Setting", "ExportXlsMonthSumEmphasisHighFlag", "off");
    doc.SetDrawSumOffsetType(2);
    doc.SetDrawSubjectRoomWeekAllCellFlag(true);
    doc.SetDrawSubjectRoomWeekDrawRoomFlag(false);
    const MonthSumInput in = Gather(7);
    EXPECT_FALSE(in.emphasisHigh);
    EXPECT_TRUE(in.emphasisLow);
    EXPECT_EQ(in.displayType, 2);
    EXPECT_TRUE(in.showAll);
    EXPECT_FALSE(in.showRoom);
    EXPECT_TRUE(in.showTeacher);
}

} // namespace
