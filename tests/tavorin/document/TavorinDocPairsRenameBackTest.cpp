// An item deleted, another of its kind renamed to the name it left with, the pair list read, and the
// rename taken back: the pairs a deleted item left in the last list find the renamed item under that
// name while it holds it, and none once it is renamed back. After each step, its undo and its redo, the
// pair list a reader gets is a fresh build's and every summary holds what counting afresh gives.

#include "TavorinDoc.h"

#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "DocStateText.h"
#include "ListedReferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct RenameBackCase {
    const char* title;
    int kind;
    const char* deleted;
    const char* renamed;
};

void PrintTo(const RenameBackCase& c, std::ostream* out) { *out << c.title; }

// Grade 1年 with classes 1-1 to 1-3, subjects 国語, 音楽 (which no teacher teaches and no lesson
// names), 数学 and 英語, teachers 青木 (国語), 上田 (国語, 数学) and 佐藤 (国語, 英語); lessons of 青木, 上田
// and 佐藤 in classes 1-2 and 1-3 in both dated timetables, none naming 1-1 or 音楽. Each item deleted
// comes before the one renamed in its list, so that its pairs come first in the last list. The summaries
// are read once, so that the pair list is built when the steps start.
class PairsRenameBack : public ::testing::TestWithParam<RenameBackCase> {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        BuildSchool(*doc, OneGradeShape({"1-1", "1-2", "1-3"}, {"国語", "音楽", "数学", "英語"}, {"青木", "上田", "佐藤"},
                                        {{"国語"}, {"国語", "数学"}, {"国語", "英語"}}));
        doc->RebuildDerivedHeaders();
        statetext::CountWholeYear(*doc);
        MatrixBase2& actual = *doc->GetMatrixTeacherHour();
        MatrixBase2& plan = *doc->GetMatrixTeacherHourPlan();
        const std::vector<DatedLesson> lessons = {
            {&actual, 0, "青木", "1-2", "国語"}, {&actual, 1, "上田", "1-2", "国語"},
            {&actual, 2, "上田", "1-3", "数学"}, {&actual, 3, "佐藤", "1-3", "国語"},
            {&actual, 4, "佐藤", "1-2", "英語"}, {&actual, 5, "上田", "", "国語"},
            {&plan, 0, "上田", "1-2", "国語"}, {&plan, 1, "佐藤", "1-3", "英語"},
        };
        ASSERT_EQ(PutDatedLessons(*doc, lessons), "");
        Read();
        ASSERT_EQ(Fault(), "");
    }
    void TearDown() override
    {
        doc.reset();
        SetActiveDoc(nullptr);
    }

    // As the weekly pane reads its rows.
    void Read() { statetext::SummaryLines(*doc); }
    // Empty when the pair list is a fresh build's and every summary holds what counting afresh gives.
    std::string Fault()
    {
        if (std::string fault = statetext::PairListFault(*doc); !fault.empty())
            return fault;
        const statetext::Lines kept = statetext::SummaryLines(*doc);
        statetext::RecountAfresh(*doc);
        return statetext::FirstDifference(statetext::SummaryLines(*doc), kept);
    }

    std::unique_ptr<CTavorinDoc> doc;
};

TEST_P(PairsRenameBack, ThePairListIsAFreshBuildsAfterTheRenameBack)
{
    const RenameBackCase& c = GetParam();
    // Nothing reads between the delete and the rename onto its name.
    ASSERT_TRUE(DeleteListItem(*doc, c.kind, c.deleted));
    ASSERT_TRUE(RenameListItem(*doc, c.kind, c.renamed, c.deleted));
    Read();
    EXPECT_EQ(Fault(), "") << "onto the deleted name";
    ASSERT_TRUE(RenameListItem(*doc, c.kind, c.deleted, c.renamed));
    EXPECT_EQ(Fault(), "") << "renamed back";
    ExpectReferencesAreListed(*doc);
    for (int i = 3; i > 0; --i) {
        ASSERT_TRUE(doc->Undo());
        EXPECT_EQ(Fault(), "") << "undone to step " << i;
    }
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(doc->Redo());
        EXPECT_EQ(Fault(), "") << "redone step " << i;
    }
}

// The rename back with nothing read since the delete: the pair list is built only by the last read.
TEST_P(PairsRenameBack, ThePairListIsAFreshBuildsWhenFirstReadAfterTheRenameBack)
{
    const RenameBackCase& c = GetParam();
    ASSERT_TRUE(DeleteListItem(*doc, c.kind, c.deleted));
    ASSERT_TRUE(RenameListItem(*doc, c.kind, c.renamed, c.deleted));
    ASSERT_TRUE(RenameListItem(*doc, c.kind, c.deleted, c.renamed));
    EXPECT_EQ(Fault(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PairsRenameBack,
                         ::testing::Values(RenameBackCase{"Teacher", CellKind::Teacher, "青木", "上田"},
                                           RenameBackCase{"Class", CellKind::Room, "1-1", "1-2"},
                                           RenameBackCase{"Subject", CellKind::Subject, "音楽", "英語"}),
                         [](const ::testing::TestParamInfo<RenameBackCase>& info) { return std::string(info.param.title); });

} // namespace
