/*
 * Checks the summary that counts, by hour type and grade, how many periods of a year plan use each
 * type. A fixture builds a 2026 document and binds the summary to it; the tests then edit the plan
 * and compare the summary's cells with expected values or with an independent count taken straight
 * from the day rows. Both ways of updating are exercised: the full count made on binding or on
 * OnChanged(nullptr), and the adjustment of single counts after one edit. The last test mixes
 * edits, swaps, undo and redo and compares after every step.
 */
#include "YearScheduleTestSupport.h"

#include "CellSum.h"
#include "MatrixYearScheduleSum.h"

#include <gtest/gtest.h>

#include <random>

using ystest::FakeDoc;

namespace {

// Counts the events the summary sends.
class Events : public MatrixBase2EventReceiver {
public:
    void OnChanged(MatrixBase2*) override { ++changed; }
    int changed = 0;
};

struct Fixture {
    FakeDoc doc;
    std::shared_ptr<MatrixYearScheduleSum> sum = std::make_shared<MatrixYearScheduleSum>();

    Fixture() { EXPECT_TRUE(doc.NewYear(2026)); }
    // The destructor body runs while doc and sum both still exist, so the summary is unbound
    // before either of them is destroyed.
    ~Fixture() { sum->Unbind(); }

    void Bind() { ystest::BindHourTypeSum(doc, *sum); }
    CellPtr Type(const std::string& name) { return doc.hourTypeList->GetCellByName(name); }
    CommandPtr Set(unsigned day, unsigned grade, unsigned period, const std::string& name)
    {
        // An empty name becomes a null hour type, which clears the period instead of setting one.
        return doc.plan->SetHourType(day, grade, period, name.empty() ? nullptr : Type(name).get());
    }
    int Count(unsigned grade, const std::string& name)
    {
        const int row = doc.hourTypeList->IndexOfName(name);
        // The summary keeps grades as columns and hour types as rows, so the grade is the x value.
        // The name must be in the hour type list, because the row found is used unchecked.
        return static_cast<const CellYearScheduleSum*>(sum->GetCell(CPoint(static_cast<int>(grade), row)))->m_count;
    }
    // Counted from the day rows as the plan shows them.
    std::vector<std::vector<int>> PlainCounts()
    {
        // Laid out as [hour type][grade], the same shape SumCounts returns, so the two can be
        // compared directly.
        const size_t types = doc.hourTypeList->GetCount();
        std::vector<std::vector<int>> counts(types, std::vector<int>(doc.gradeList->GetCount(), 0));
        for (const YearSchedule::DayInfo& day : doc.plan->GetDayList())
            for (unsigned g = 0; g < doc.gradeList->GetCount(); ++g)
                for (unsigned p = 0; p < doc.plan->GetHourNum(); ++p) {
                    CellBase2* hourType = day.GetHourType(g, p, false);
                    const int row = doc.hourTypeList->IndexOf(hourType);
                    // An index below zero means the cell is not in the list; such periods belong
                    // to no row and are left out.
                    if (row >= 0)
                        ++counts[static_cast<size_t>(row)][g];
                }
        return counts;
    }
    std::vector<std::vector<int>> SumCounts()
    {
        std::vector<std::vector<int>> counts;
        for (const CellRow& row : sum->GetCells()) {
            counts.emplace_back();
            for (const CellPtr& cell : row)
                counts.back().push_back(static_cast<const CellYearScheduleSum&>(*cell).m_count);
        }
        return counts;
    }
};

} // namespace

TEST(YearScheduleSum, BindingCountsEveryPeriodOfEachGradeByHourType)
{
    Fixture f;
    f.Bind();
    const int monday1 = f.Count(0, "月１");
    const int event2 = f.Count(2, "行事");
    f.sum->Unbind();
    // Both edits are made while the summary is unbound, so the second Bind has to pick them up
    // from the plan itself.
    ASSERT_TRUE(f.Set(0, 0, 0, "行事"));
    ASSERT_TRUE(f.Set(1, 2, 5, "行事"));
    f.Bind();
    EXPECT_GT(monday1, 0);
    EXPECT_EQ(f.Count(0, "月１"), monday1 - 1);
    EXPECT_EQ(f.Count(2, "行事"), event2 + 1);
    EXPECT_EQ(f.SumCounts(), f.PlainCounts());
}

TEST(YearScheduleSum, OneChangedPeriodMovesOneCountWithoutARecount)
{
    Fixture f;
    f.Bind();
    // The result is not asserted, so it does not matter whether the period already held this type.
    // The base counts are read afterwards for the same reason.
    f.Set(3, 1, 2, "水３");
    const int from = f.Count(1, "水３");
    const int to = f.Count(1, "行事");
    Events events;
    f.sum->AddReceiver(&events);
    ASSERT_TRUE(f.Set(3, 1, 2, "行事"));
    EXPECT_EQ(f.Count(1, "水３"), from - 1);
    EXPECT_EQ(f.Count(1, "行事"), to + 1);
    // One event for the whole move, although two cells changed; a full count sends two.
    EXPECT_EQ(events.changed, 1);
    // Clearing the period only takes the count away.
    ASSERT_TRUE(f.Set(3, 1, 2, ""));
    EXPECT_EQ(f.Count(1, "行事"), to);
    EXPECT_EQ(f.Count(1, "水３"), from - 1);
    EXPECT_EQ(f.SumCounts(), f.PlainCounts());
    f.sum->RemoveReceiver(&events);
}

TEST(YearScheduleSum, ChangesOutsideTheHourColumnsCountNothing)
{
    Fixture f;
    f.Bind();
    const std::vector<std::vector<int>> before = f.SumCounts();
    Events events;
    f.sum->AddReceiver(&events);
    ASSERT_TRUE(f.doc.plan->SetFldText(2, YearScheduleFiledType::FLD_NOTE, "メモ"));
    EXPECT_EQ(events.changed, 0);
    EXPECT_EQ(f.SumCounts(), before);
    f.sum->RemoveReceiver(&events);
}

TEST(YearScheduleSum, HourTypesOutsideTheListAreIgnoredInBothPaths)
{
    Fixture f;
    f.Bind();
    const int col = f.doc.plan->GetFldColIdx(YearScheduleFiledType::FLD_HOUR);
    auto stranger = std::make_shared<CellHourType>("臨時");
    // Placing the cell directly in the matrix makes the summary handle a single change to a type
    // that has no row. The OnChanged(nullptr) below then takes the same plan through the full
    // count.
    f.doc.matrix->SetCell(CPoint(col, 4), std::make_shared<CellHourTypeRef>(stranger));
    EXPECT_EQ(f.SumCounts(), f.PlainCounts());
    f.sum->OnChanged(nullptr);
    EXPECT_EQ(f.SumCounts(), f.PlainCounts());
}

TEST(YearScheduleSum, EveryFullCountTellsTwiceBeforeAndAfterCounting)
{
    Fixture f;
    f.Bind();
    Events events;
    f.sum->AddReceiver(&events);
    f.sum->OnChanged(nullptr);
    EXPECT_EQ(events.changed, 2);
    f.sum->RemoveReceiver(&events);
}

TEST(YearScheduleSum, AgreesWithAPlainCountAfterRandomEditsUndoAndRedo)
{
    Fixture f;
    f.Bind();
    std::mt19937 rng(2026);
    // The bounds are inclusive, so pick(n) gives 0 to n - 1 and n must be at least 1; with 0 the
    // unsigned subtraction would wrap.
    auto pick = [&](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); };
    const unsigned days = f.doc.plan->GetDayCount();
    const unsigned periods = f.doc.plan->GetHourNum();
    const unsigned types = f.doc.hourTypeList->GetCount();
    std::vector<CommandPtr> done;
    std::vector<CommandPtr> undone;
    for (int i = 0; i < 300; ++i) {
        // Values 0 to 5 set a period, 6 swaps two, 7 and 8 undo, 9 redoes. With nothing to undo, 7
        // and 8 fall through to the redo branch.
        const unsigned op = pick(10);
        if (op < 6) {
            // The one extra value, equal to types, stands for clearing the period.
            const unsigned type = pick(types + 1);
            const std::string name = type == types ? std::string() : f.doc.hourTypeList->GetCells()[type]->GetName();
            if (CommandPtr c = f.Set(pick(days), pick(3), pick(periods), name)) {
                done.push_back(c);
                // A new edit makes the undone commands stale, so they must not be redone on top of
                // it.
                undone.clear();
            }
        } else if (op < 7) {
            const unsigned day = pick(days);
            // SwapHour takes flat positions, day * periods + period: with 6 periods, day 2 period
            // 3 would be 15.
            if (CommandPtr c = f.doc.plan->SwapHour(day * periods + pick(periods), pick(days) * periods + pick(periods))) {
                done.push_back(c);
                undone.clear();
            }
        } else if (op < 9 && !done.empty()) {
            done.back()->Undo();
            undone.push_back(done.back());
            done.pop_back();
        } else if (!undone.empty()) {
            undone.back()->Do();
            done.push_back(undone.back());
            undone.pop_back();
        }
        // Comparing after each step makes the failure name the first operation that went wrong.
        ASSERT_EQ(f.SumCounts(), f.PlainCounts()) << "step " << i << " op " << op;
    }
}
