/*
 * Drives DocStandardHoursEdit through its possible endings on a real document: OK with the
 * question answered yes or no, OK without it, Cancel, and being dropped. The tests that edit go
 * through the document's own commands between Begin and the ending, then compare the standard
 * week, the dated plan and the undo history with what they were. The recording shell supplies the
 * yes/no answers, so these are set before Finish, and it keeps the questions and messages for
 * checking.
 */
#include "DocStandardHoursEdit.h"

#include "ActiveDocumentScope.h"
#include "DocSchoolBuilder.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

namespace {

class StandardHoursEditTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSchool(doc, SchoolShape()); }

    // What the dialog does: Monday's first period becomes the given slot.
    void EditMondayFirst(const std::string& slot)
    {
        auto edit = std::make_shared<CommandList>();
        edit->Add(doc.GetMatrixYearHour()->SetCell(
            CPoint(0, 0), std::make_shared<CellHourTypeRef>(doc.GetHourTypeList()->GetCellByName(slot))));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(RecordAsEdit(doc, edit));
    }
    std::string MondayFirst() { return doc.GetMatrixYearHour()->GetCell(CPoint(0, 0))->GetName(); }
    // Period 1 of grade 0 on the plan's first day (a Monday) and first Tuesday.
    std::string PlanSlot(unsigned day)
    {
        const CellBase2* cell = doc.GetYearSchedule()->GetDayList()[day].GetHourType(0, 0, false);
        // An empty place gives an empty string, so a comparison with a slot name fails instead of
        // dereferencing null.
        return cell ? cell->GetName() : "";
    }

    CTavorinDoc doc;
    // Declared after doc because it refers to it: members are destroyed in reverse order, so the
    // scope ends while the document still exists.
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
};

TEST_F(StandardHoursEditTest, OkWithYesAppliesTheChangedPlacesToTheYearAsOneUndoStep)
{
    const size_t steps = doc.GetCommandManager().GetCount();
    DocStandardHoursEdit edit(doc);
    ASSERT_TRUE(edit.Begin());
    EXPECT_FALSE(doc.Undo()); // no undo while the dialog is open
    EditMondayFirst("火２");
    EXPECT_EQ(edit.ChangedPlaces(), (std::vector<CPoint>{CPoint(0, 0)}));
    shell.yesNoAnswers = {true};
    edit.Finish(true);

    EXPECT_EQ(shell.questions, (std::vector<std::string>{DocStandardHoursEdit::kApplyQuestion}));
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
    EXPECT_EQ(PlanSlot(0), "火２");
    EXPECT_EQ(PlanSlot(1), "火１"); // Tuesday keeps its own slot
    // Day 0 is a Monday, so 0 + 7 is the next one.
    EXPECT_EQ(PlanSlot(7), "火２"); // the next Monday too

    // A single undo has to bring back both the standard week and the plan.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(MondayFirst(), "月１");
    EXPECT_EQ(PlanSlot(0), "月１");
}

TEST_F(StandardHoursEditTest, OkWithNoOrWithoutTheQuestionKeepsThePlan)
{
    for (bool ask : {true, false}) {
        const size_t steps = doc.GetCommandManager().GetCount();
        DocStandardHoursEdit edit(doc);
        ASSERT_TRUE(edit.Begin());
        // The first pass leaves 水３ in the standard week, so the second needs another slot to make
        // a real change.
        EditMondayFirst(ask ? "水３" : "木４");
        shell.yesNoAnswers = {false};
        shell.questions.clear();
        edit.Finish(ask);
        EXPECT_EQ(shell.questions.size(), ask ? 1u : 0u);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
        EXPECT_EQ(PlanSlot(0), "月１");
    }
}

TEST_F(StandardHoursEditTest, NothingChangedLeavesNoUndoStep)
{
    const size_t steps = doc.GetCommandManager().GetCount();
    DocStandardHoursEdit edit(doc);
    ASSERT_TRUE(edit.Begin());
    // A selection made in the dialog's grid is no change.
    doc.GetMatrixYearHour()->GetCell(CPoint(1, 1))->SetSelect(true);
    EXPECT_TRUE(edit.ChangedPlaces().empty());
    // With a yes ready, an unchanged history cannot come from a refusal.
    shell.yesNoAnswers = {true};
    edit.Finish(true);
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
}

TEST_F(StandardHoursEditTest, CancelLeavesTheDocumentAndItsHistoryAsTheyWere)
{
    const size_t steps = doc.GetCommandManager().GetCount();
    ASSERT_FALSE(doc.IsModified());
    {
        DocStandardHoursEdit edit(doc);
        ASSERT_TRUE(edit.Begin());
        EditMondayFirst("火２");
        // Two edits of one place: Cancel must take back both to reach 月１, not stop at 火２.
        EditMondayFirst("水３");
        EXPECT_TRUE(doc.IsModified());
        edit.Cancel();
    }
    EXPECT_EQ(MondayFirst(), "月１");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(shell.questions.empty());

    // An edit dropped without an ending is cancelled too.
    {
        DocStandardHoursEdit edit(doc);
        ASSERT_TRUE(edit.Begin());
        EditMondayFirst("火２");
    }
    EXPECT_EQ(MondayFirst(), "月１");
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
}

// Does without the fixture, whose SetUp would build a school.
TEST(StandardHoursEdit, BeforeASchoolYearExistsTheUserIsToldAndNoGroupOpens)
{
    CTavorinDoc doc;
    ActiveDocumentScope scope(doc);
    RecordingDocShell shell;
    DocStandardHoursEdit edit(doc);
    EXPECT_FALSE(edit.Begin());
    EXPECT_EQ(shell.messages, (std::vector<std::string>{DocStandardHoursEdit::kNoYearMessage}));
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
}

} // namespace
