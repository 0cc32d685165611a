/*
 * Checks how the answer to the plan-update dialog acts on the planned and the actual dated teacher
 * schedules. The fixture plants two stray lessons in the actual schedule, so afterwards each day
 * shows which way data went: the stray in the plan means the actual schedule was copied there, the
 * derived text in the actual schedule means it was rebuilt. A table of answers drives UpdatePlan
 * through the shell's queued choice, and a last test calls the rebuild directly with a narrowed
 * range.
 */
#include "DocEditTestSupport.h"

#include <map>
#include <optional>

using namespace edittest;

namespace {

// 佐藤 teaches at 月１ in the timetable; his dated schedule holds, unrecorded, a lesson of its own on
// two days (one week and five weeks into the year) that the plan does not have. The teacher-schedule
// range is the whole year.
class PlanUpdateFixture : public EditFixture {
protected:
    // Both rows are multiples of seven, so they fall on the weekday of the plan's first day.
    static constexpr int kEarly = 7;
    static constexpr int kLate = 35;
    static constexpr int kPeriod = 2;

    void SetUp() override
    {
        EditFixture::SetUp();
        Put(CPoint(doc.GetHourTypeList()->IndexOfName("月１"), 0), "佐藤", "1-1", "国語");
        for (int day : {kEarly, kLate}) {
            // Read before the stray goes in, since the next line overwrites the cell it comes
            // from.
            derived[day] = Actual(day);
            // DoSetCell leaves no undo step, so the history holds just the one from Put, and
            // undoing an update cannot take the stray away.
            doc.GetMatrixTeacherHour()->DoSetCell(At(day), MakeLesson(doc, "佐藤", "1-2", "数学"));
        }
        SetScheduleRange(doc.GetYearSchedule()->GetStartDate());
        doc.SetModifiedFlag(false);
        shell.log.clear();
        shell.messages.clear();
    }

    void SetScheduleRange(const Date& start)
    {
        doc.SetTeacherScheduleRangeType(0);
        doc.SetTeacherScheduleDateEnd(doc.GetYearSchedule()->GetEndDate());
        doc.SetTeacherScheduleDateStart(start);
    }
    // With six periods a day, day 7 gives column 7 * 6 + 2 - 1 = 43.
    CPoint At(int day) { return CPoint(PeriodColumn(doc, day, kPeriod), 0); }
    std::string Actual(int day) { return NameAt(*doc.GetMatrixTeacherHour(), At(day)); }
    std::string Planned(int day) { return NameAt(*doc.GetMatrixTeacherHourPlan(), At(day)); }
    Date DayDate(int day) { return doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(day)].GetDate(); }

    std::map<int, std::string> derived; // what the timetable gives those days
    const std::string stray = "1-2数学佐藤";
};

struct PlanCase {
    const char* name;
    std::string applyPeriod;
    std::optional<int> method; // none: Cancel
    bool wholePeriod;
    int startDay;              // the day row the dialog's start date names
    bool result;
    bool saysUpdated;
    size_t steps;              // in the history afterwards (one before)
    bool earlyPlanned, latePlanned; // the stray lesson came into the plan
    bool actualRebuilt;
};

class PlanUpdateTest : public PlanUpdateFixture, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlanUpdateTest, TheDialogsAnswerTakesItsWay)
{
    const PlanCase& c = GetParam();
    ASSERT_EQ(doc.GetCommandManager().GetCount(), 1u);
    const std::string before = Dump(doc);
    // Without a method no choice is queued, and the dialog counts as cancelled.
    if (c.method)
        shell.planUpdates = {PlanUpdateChoice{*c.method, c.wholePeriod, DayDate(c.startDay)}};

    EXPECT_EQ(doc.UpdatePlan(c.applyPeriod), c.result);

    // The question has to be the first entry, which is why SetUp empties the log.
    EXPECT_EQ(shell.log.front(), "plan?" + c.applyPeriod);
    EXPECT_EQ(shell.messages, c.saysUpdated ? std::vector<std::string>{CTavorinDoc::kPlanUpdatedMessage}
                                            : std::vector<std::string>{});
    EXPECT_EQ(doc.GetCommandManager().GetCount(), c.steps);
    EXPECT_EQ(Planned(kEarly), c.earlyPlanned ? stray : derived[kEarly]);
    EXPECT_EQ(Planned(kLate), c.latePlanned ? stray : derived[kLate]);
    EXPECT_EQ(Actual(kEarly), c.actualRebuilt ? derived[kEarly] : stray);
    EXPECT_EQ(Actual(kLate), c.actualRebuilt ? derived[kLate] : stray);
    // Two steps mean the plan really changed; the dump taken before already contains the strays,
    // so undo must bring back the plan alone.
    if (c.steps == 2) {
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.Undo());
        // A rebuild is left out here because it alters the actual schedule and empties the
        // history, leaving nothing to undo.
        EXPECT_TRUE(Dump(doc) == before) << "one undo gives the plan back";
    } else if (!c.actualRebuilt) {
        EXPECT_TRUE(Dump(doc) == before) << "nothing changed";
        EXPECT_FALSE(doc.IsModified());
    }
}

const std::string kPeriodText = "1学期 2024/04/01～2024/07/31";

// Start day 8 lies after the stray on day 7 and before the one on day 35, so only the later one is
// copied. Start day 36 passes both: the update still succeeds and says so, but adds no step.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlanUpdateTest,
    ::testing::Values(
        PlanCase{"Cancel", "", std::nullopt, false, 0, false, false, 1, false, false, false},
        PlanCase{"ActualToPlanWholeYear", "", 0, true, 0, true, true, 2, true, true, false},
        PlanCase{"ActualToPlanFromADay", kPeriodText, 0, false, 8, true, true, 2, false, true, false},
        PlanCase{"ActualToPlanWithNothingDifferentAfterTheDay", kPeriodText, 0, false, 36, true, true, 1, false,
                 false, false},
        PlanCase{"Rebuild", kPeriodText, 1, false, 0, true, true, 0, false, false, true},
        PlanCase{"LockOnly", kPeriodText, 2, true, 0, true, false, 1, false, false, false}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

using RebuildTest = PlanUpdateFixture;

TEST_F(RebuildTest, RebuildsOnlyTheTeacherScheduleRangeSaysSoOnceAndEmptiesTheHistory)
{
    // The range now begins at day 32, which leaves day 7 outside and day 35 inside.
    SetScheduleRange(DayDate(kLate - 3));
    doc.SetModifiedFlag(false);
    // One step must be there beforehand, or the empty history below would prove nothing.
    ASSERT_EQ(doc.GetCommandManager().GetCount(), 1u);

    EXPECT_TRUE(doc.RebuildTeacherSchedules());

    EXPECT_EQ(shell.messages, std::vector<std::string>{CTavorinDoc::kPlanUpdatedMessage});
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_FALSE(doc.GetCommandManager().CanUndo());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Actual(kEarly), stray);
    EXPECT_EQ(Actual(kLate), derived[kLate]);
    EXPECT_EQ(Planned(kLate), derived[kLate]);

    // Nothing left to rebuild: it still says so.
    shell.messages.clear();
    EXPECT_TRUE(doc.RebuildTeacherSchedules());
    EXPECT_EQ(shell.messages, std::vector<std::string>{CTavorinDoc::kPlanUpdatedMessage});
}

} // namespace
