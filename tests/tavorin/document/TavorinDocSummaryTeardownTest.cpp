#include "TavorinDoc.h"

#include "DocSchoolBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

// The summaries hold plain pointers to each other and to lists they do not own, and windows may keep
// them after the document is gone: whichever goes first, the others must neither call into it nor
// unregister from it. Run under the address sanitizer, a use of a gone summary fails here.

namespace {

struct TeardownCase {
    std::array<int, 4> order; // 0 class, 1 week, 2 teacher, 3 year-plan summary
    bool clearedFirst;        // the frame's teardown ran before the document went
};

std::vector<TeardownCase> AllOrders()
{
    std::vector<TeardownCase> cases;
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        for (bool cleared : {false, true})
            cases.push_back({order, cleared});
    } while (std::next_permutation(order.begin(), order.end()));
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TeardownCase>& info)
{
    static const char* const kNames[] = {"Class", "Week", "Teacher", "YearPlan"};
    std::string name = info.param.clearedFirst ? "Cleared" : "Dropped";
    for (int i : info.param.order)
        name += kNames[i];
    return name;
}

class SummaryTeardown : public ::testing::TestWithParam<TeardownCase> {};

} // namespace

TEST_P(SummaryTeardown, SummariesOutliveTheDocumentAndEachOtherInAnyOrder)
{
    const TeardownCase& c = GetParam();
    std::shared_ptr<MatrixBase2> sums[4];
    {
        CTavorinDoc doc;
        SetActiveDoc(&doc);
        BuildSchool(doc, SchoolShape());
        const MatrixPtr actual = doc.GetMatrixTeacherHour();
        const MatrixPtr plan = doc.GetMatrixTeacherHourPlan();
        const MatrixPtr week = doc.GetTeacherScheduleMatrix(0);
        doc.GetSumRoomSubjectMatrix()->Bind(actual, plan, week);
        doc.GetSumSubjectRoomWeekMatrix()->Bind(actual, plan, week, doc.GetTeacherList().get(),
                                                doc.GetRoomList().get(), doc.GetSubjectList().get());
        doc.GetSumTeacherSubjectMatrix()->Bind(actual, plan, week);
        doc.GetSumYearScheduleMatrix()->Bind(doc.GetMatrixYearSchedule(), doc.GetYearSchedule().get());
        ASSERT_TRUE(PutLesson(doc, *actual, CPoint(PeriodColumn(doc, 0, 1), 0), "佐藤", "1-1", "国語"));
        ASSERT_TRUE(PutLesson(doc, *plan, CPoint(PeriodColumn(doc, 1, 2), 1), "鈴木", "2-1", "数学"));
        doc.BringUpToDate();

        sums[0] = doc.GetSumRoomSubjectMatrix();
        sums[1] = doc.GetSumSubjectRoomWeekMatrix();
        sums[2] = doc.GetSumTeacherSubjectMatrix();
        sums[3] = doc.GetSumYearScheduleMatrix();
        if (c.clearedFirst)
            doc.ClearAll();
        SetActiveDoc(nullptr);
    }
    for (int gone : c.order) {
        sums[gone].reset();
        // The survivors count again from what they still hold.
        for (const std::shared_ptr<MatrixBase2>& sum : sums)
            if (sum) {
                static_cast<MatrixSumBase&>(*sum).OnChanged(nullptr);
                sum->BringUpToDate();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, SummaryTeardown, ::testing::ValuesIn(AllOrders()), CaseName);
