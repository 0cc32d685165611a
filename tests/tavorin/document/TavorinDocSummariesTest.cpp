#include "TavorinDoc.h"

#include "CellSum.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Counts = std::vector<std::vector<int>>;

// Asks for the summaries whenever the document is replaced, as their visible panes do.
class SummaryPanes : public CTavorinDocReceiver {
public:
    void OnDocumentRebuilt(CTavorinDoc* doc) override
    {
        ++rebuilds;
        doc->GetSummary<MatrixSumRoomSubject2>();
        doc->GetSummary<MatrixSumSubjectRoomWeek>();
        doc->GetSummary<MatrixSumTeacherSubject>();
        doc->GetSummary<MatrixYearScheduleSum>();
    }
    int rebuilds = 0;
};

class UndoSpy : public CTavorinDocReceiver {
public:
    void OnMatrixUndoRedo(CTavorinDoc*, MatrixBase2* matrix) override { told.push_back(matrix); }
    std::vector<MatrixBase2*> told;
};

class SummaryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        doc->AddReceiver(&panes);
        BuildSchool(*doc, SchoolShape());
    }
    void TearDown() override
    {
        doc.reset();
        SetActiveDoc(nullptr);
    }

    MatrixYearScheduleSum& Sum() { return *doc->GetSumYearScheduleMatrix(); }
    int Count(unsigned grade, const std::string& hourType)
    {
        const int row = doc->GetHourTypeList()->IndexOfName(hourType);
        const auto* cell = dynamic_cast<const CellYearScheduleSum*>(Sum().GetCell(CPoint(static_cast<int>(grade), row)));
        return cell ? cell->m_count : -1;
    }
    // The counts as the plan's day rows show them, hour types by grades.
    Counts PlainCounts()
    {
        const YearSchedule& plan = *doc->GetYearSchedule();
        Counts counts(doc->GetHourTypeList()->GetCount(), std::vector<int>(doc->GetYearTypeList()->GetCount(), 0));
        for (const YearSchedule::DayInfo& day : plan.GetDayList())
            for (unsigned g = 0; g < doc->GetYearTypeList()->GetCount(); ++g)
                for (unsigned p = 0; p < plan.GetHourNum(); ++p) {
                    const int row = doc->GetHourTypeList()->IndexOf(day.GetHourType(g, p, false));
                    if (row >= 0)
                        ++counts[static_cast<size_t>(row)][g];
                }
        return counts;
    }
    Counts SumCounts()
    {
        Counts counts;
        for (const CellRow& row : Sum().GetCells()) {
            counts.emplace_back();
            for (const CellPtr& cell : row)
                counts.back().push_back(static_cast<const CellYearScheduleSum&>(*cell).m_count);
        }
        return counts;
    }
    static int Total(const Counts& counts)
    {
        int total = 0;
        for (const std::vector<int>& row : counts)
            for (int n : row)
                total += n;
        return total;
    }
    bool SetHourType(unsigned day, unsigned grade, unsigned period, const std::string& hourType)
    {
        auto list = std::make_shared<CommandList>();
        list->Add(doc->GetYearSchedule()->SetHourType(day, grade, period,
                                                      Master(*doc, CellKind::HourType, hourType).get()));
        return RecordAsEdit(*doc, list);
    }

    std::unique_ptr<CTavorinDoc> doc;
    SummaryPanes panes;
};

TEST_F(SummaryFixture, YearPlanSumCountsHourTypesByGradeOfTheBuiltSchool)
{
    ASSERT_EQ(Sum().GetRowCount(), doc->GetHourTypeList()->GetCount());
    ASSERT_EQ(Sum().GetColCount(), 3u);
    EXPECT_EQ(Sum().GetRowHeaderList(), doc->GetHourTypeList());
    EXPECT_EQ(Sum().GetColHeaderList(), doc->GetYearTypeListPtr());
    // Each cell names its grade, then its hour type.
    const CellBase2* cell = Sum().GetCell(CPoint(2, 7));
    EXPECT_EQ(cell->GetRefCell(0), doc->GetYearTypeListPtr()->GetCells()[2]);
    EXPECT_EQ(cell->GetRefCell(1), doc->GetHourTypeList()->GetCells()[7]);

    // The new calendar gives every school day its standard hour types.
    EXPECT_GT(Count(0, "月１"), 30);
    EXPECT_EQ(Count(0, "月１"), Count(2, "月１"));
    EXPECT_EQ(SumCounts(), PlainCounts());
}

TEST_F(SummaryFixture, YearPlanSumFollowsAnHourTypeChangeAndItsUndo)
{
    const Counts before = SumCounts();
    ASSERT_EQ(before, PlainCounts());
    const int monday1 = Count(1, "月１");
    const int wednesday3 = Count(1, "水３");
    ASSERT_GT(monday1, 0);

    // Day 0 is the school year's first Monday.
    ASSERT_TRUE(SetHourType(0, 1, 0, "水３"));
    EXPECT_EQ(Count(1, "月１"), monday1 - 1);
    EXPECT_EQ(Count(1, "水３"), wednesday3 + 1);
    EXPECT_EQ(Count(0, "月１"), monday1);
    const Counts after = SumCounts();
    EXPECT_EQ(after, PlainCounts());

    UndoSpy spy;
    doc->AddReceiver(&spy);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(SumCounts(), before);
    EXPECT_EQ(std::count(spy.told.begin(), spy.told.end(), &Sum()), 1);
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(SumCounts(), after);
    // A document operation over every day puts the standard hour type back; its undo takes it away.
    ASSERT_TRUE(DocOperations(*doc).ApplyDefaultYearHours({CPoint(0, 0)}));
    EXPECT_EQ(SumCounts(), before);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(SumCounts(), after);
    doc->RemoveReceiver(&spy);
}

TEST_F(SummaryFixture, YearPlanSumIsRecountedWhenTheDerivedListsAreRebuilt)
{
    ASSERT_TRUE(SetHourType(1, 2, 1, "月１"));
    const Counts counted = SumCounts();
    ASSERT_GT(Total(counted), 0);
    ASSERT_EQ(counted, PlainCounts());
    // The teacher-hour rebuild renews the summaries without the panes binding again.
    const int rebuilds = panes.rebuilds;
    doc->RebuildDerivedHeaders();
    EXPECT_EQ(panes.rebuilds, rebuilds);
    EXPECT_EQ(SumCounts(), counted);
}

TEST_F(SummaryFixture, YearPlanSumLetsGoOfTheReplacedPlan)
{
    doc->ResetContents();
    EXPECT_EQ(Sum().GetPlan(), nullptr);
    EXPECT_EQ(Sum().GetRowCount(), 0u);
    // The next school is built over the new plan while the summary listens to nothing of the old one.
    SchoolShape two;
    two.grades = {"1年", "2年"};
    two.rooms = {"1-1", "2-1"};
    two.periods = 5;
    BuildSchool(*doc, two);
    EXPECT_EQ(Sum().GetPlan(), doc->GetYearSchedule().get());
    ASSERT_EQ(Sum().GetColCount(), 2u);
    EXPECT_GT(Count(1, "金５"), 30);
    EXPECT_EQ(SumCounts(), PlainCounts());
}

TEST_F(SummaryFixture, BringUpToDateLeavesNoSummaryWorkPending)
{
    for (int day : {0, 1, 7, 8})
        ASSERT_TRUE(PutLesson(*doc, *doc->GetMatrixTeacherHour(), CPoint(PeriodColumn(*doc, day, 1), 0), "佐藤", "1-1",
                              "国語"));
    ASSERT_TRUE(PutLesson(*doc, *doc->GetMatrixTeacherHour(), CPoint(PeriodColumn(*doc, 0, 2), 1), "鈴木", "2-1",
                          "国語"));
    MatrixSumSubjectRoomWeek& weeks = *doc->GetSumSubjectRoomWeekMatrix();
    const int weekCount = static_cast<int>(weeks.GetColCount());
    ASSERT_GT(weekCount, 0);
    auto anyPending = [&] {
        for (int w = 0; w < weekCount; ++w)
            if (weeks.IsWeekPending(w))
                return true;
        return false;
    };
    // A plain recount leaves the rankings for later.
    weeks.Update();
    ASSERT_TRUE(anyPending());

    doc->BringUpToDate();
    EXPECT_FALSE(anyPending());
    for (MatrixBase2* sum : std::initializer_list<MatrixBase2*>{
             doc->GetSumRoomSubjectMatrix().get(), doc->GetSumSubjectRoomWeekMatrix().get(),
             doc->GetSumTeacherSubjectMatrix().get(), doc->GetSumYearScheduleMatrix().get()})
        EXPECT_FALSE(sum->IsDirty()) << sum->GetMatrixType();
}

// What a reader on another thread would find in every summary cell: its name and change time.
std::vector<std::pair<std::string, std::int64_t>> SummaryTexts(CTavorinDoc& doc)
{
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (MatrixBase2* sum : std::initializer_list<MatrixBase2*>{
             doc.GetSumRoomSubjectMatrix().get(), doc.GetSumSubjectRoomWeekMatrix().get(),
             doc.GetSumTeacherSubjectMatrix().get(), doc.GetSumYearScheduleMatrix().get()})
        for (const CellRow& row : sum->GetCells())
            for (const CellPtr& cell : row)
                if (cell)
                    out.emplace_back(cell->GetName(), cell->GetChangeTime());
    return out;
}

TEST_F(SummaryFixture, BringingUpToDateAgainChangesNothingAndAnEditIsFollowedExactly)
{
    ASSERT_TRUE(PutLesson(*doc, *doc->GetMatrixTeacherHour(), CPoint(PeriodColumn(*doc, 0, 1), 0), "佐藤", "1-1",
                          "国語"));
    doc->BringUpToDate();
    const auto first = SummaryTexts(*doc);
    ASSERT_FALSE(first.empty());
    doc->BringUpToDate();
    EXPECT_EQ(SummaryTexts(*doc), first);

    // An edit, its undo and its redo, each brought up to date: the names are those of a fresh count.
    ASSERT_TRUE(PutLesson(*doc, *doc->GetMatrixTeacherHour(), CPoint(PeriodColumn(*doc, 7, 2), 1), "鈴木", "2-1",
                          "数学"));
    for (int step = 0; step < 3; ++step) {
        if (step == 1)
            doc->Undo();
        if (step == 2)
            doc->Redo();
        doc->BringUpToDate();
        std::vector<std::string> names;
        for (const auto& text : SummaryTexts(*doc))
            names.push_back(text.first);
        for (MatrixSumBase* sum : std::initializer_list<MatrixSumBase*>{
                 doc->GetSumRoomSubjectMatrix().get(), doc->GetSumSubjectRoomWeekMatrix().get(),
                 doc->GetSumTeacherSubjectMatrix().get()})
            sum->OnChanged(nullptr);
        doc->BringUpToDate();
        std::vector<std::string> fresh;
        for (const auto& text : SummaryTexts(*doc))
            fresh.push_back(text.first);
        EXPECT_EQ(names, fresh) << "step " << step;
    }
}

// A lesson of a new pair has the pairs rebuilt while the summaries recount: the bring-up still leaves
// every pair's name made, so that walking the cells again changes none.
TEST_F(SummaryFixture, BringingUpToDateLeavesThePairsRebuiltByARecountNamed)
{
    doc->BringUpToDate();
    const unsigned pairsBefore = doc->GetSubjectRoomList()->GetCount();
    ASSERT_TRUE(PutLesson(*doc, *doc->GetMatrixTeacherHour(), CPoint(PeriodColumn(*doc, 7, 2), 1), "鈴木", "1-1",
                          "数学"));
    doc->BringUpToDate();
    const CellVector& pairs = doc->GetSubjectRoomList()->GetCells();
    ASSERT_GT(pairs.size(), pairsBefore);
    std::vector<std::string> names;
    for (const CellPtr& pair : pairs)
        names.push_back(pair->GetName());
    for (const CellPtr& pair : pairs)
        pair->BringUpToDate();
    std::vector<std::string> again;
    for (const CellPtr& pair : pairs)
        again.push_back(pair->GetName());
    EXPECT_EQ(again, names);
}

// The document binds what it hands out, keeps it bound to what it counts and lets go of it itself.
TEST(TavorinDocSummaryBinding, HandedOutSummariesFollowTheDocumentAndThePairByWeekOneWaitsForItsReader)
{
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    BuildSchool(doc, SchoolShape());
    MatrixSumSubjectRoomWeek& weeks = *doc.GetSumSubjectRoomWeekMatrix();
    EXPECT_EQ(weeks.GetActualSource(), nullptr); // never asked for: nothing counts it

    const std::shared_ptr<MatrixSumRoomSubject2> rooms = doc.GetSummary<MatrixSumRoomSubject2>();
    auto boundToTheDocument = [&](const auto& sum, int pattern) {
        return sum.GetActualSource() == doc.GetMatrixTeacherHour() &&
               sum.GetPlanSource() == doc.GetMatrixTeacherHourPlan() &&
               sum.GetWeekSource() == doc.GetTeacherScheduleMatrix(pattern);
    };
    EXPECT_TRUE(boundToTheDocument(*rooms, 0));
    const MatrixYearScheduleSum& plan = *doc.GetSummary<MatrixYearScheduleSum>();
    EXPECT_EQ(plan.GetPlan(), doc.GetYearSchedule().get());
    // Counts when read (over the period its pane chooses).
    rooms->SetWholeYear(true);
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(PeriodColumn(doc, 0, 1), 0), "佐藤", "1-1", "国語"));
    const CPoint place(doc.GetSubjectList()->IndexOfName("国語"), doc.GetRoomList()->IndexOfName("1-1"));
    EXPECT_EQ(static_cast<const CellSumRoomSubject2*>(rooms->GetCell(place))->m_currNum, 1);

    // A new week pattern: what is counted as the week follows.
    ASSERT_TRUE(doc.GetSummary<MatrixSumSubjectRoomWeek>());
    EXPECT_TRUE(boundToTheDocument(weeks, 0));
    doc.SetWeekPatternCount(2);
    ASSERT_TRUE(doc.SetTeacherScheduleIndex(1));
    EXPECT_TRUE(boundToTheDocument(*rooms, 1));
    EXPECT_TRUE(boundToTheDocument(weeks, 1));

    // Reset: nothing bound; the next contents bind the summaries again, but the costly one only when read.
    doc.ResetContents();
    EXPECT_EQ(rooms->GetActualSource(), nullptr);
    EXPECT_EQ(plan.GetPlan(), nullptr);
    EXPECT_EQ(weeks.GetActualSource(), nullptr);
    BuildSchool(doc, SchoolShape());
    EXPECT_TRUE(boundToTheDocument(*rooms, 0));
    EXPECT_EQ(plan.GetPlan(), doc.GetYearSchedule().get());
    EXPECT_EQ(weeks.GetActualSource(), nullptr);
    doc.GetSummary<MatrixSumSubjectRoomWeek>();
    EXPECT_TRUE(boundToTheDocument(weeks, 0));

    // Closing lets go of all of them for good.
    doc.ClearAll();
    EXPECT_EQ(rooms->GetActualSource(), nullptr);
    EXPECT_EQ(weeks.GetActualSource(), nullptr);
    EXPECT_EQ(plan.GetPlan(), nullptr);
    doc.NotifyDocumentReset();
    EXPECT_EQ(rooms->GetActualSource(), nullptr);
    SetActiveDoc(nullptr);
}

} // namespace
