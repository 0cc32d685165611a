/*
 * Checks the edits of the document's warning conditions: adding, replacing, moving, deleting,
 * showing and switching them all on or off. Calls through ops make an undo step of their own,
 * while calls on a DocEdit are gathered until its scope ends. Refused calls return false and leave
 * the list as it was. The order of the list is part of what undo must restore, so results are
 * compared as lists of names.
 */
#include "DocEditTestSupport.h"

#include "TavorinDocReceiver.h"
#include "WarningConditionManager.h"

using namespace edittest;

namespace {

class ShowEvents : public CTavorinDocReceiver {
public:
    // Keeps the index of each notice in order of arrival, so a test can check both what was told
    // and how often.
    void OnWarningConditionShowChanged(CTavorinDoc*, int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

class DocEditWarningConditionsTest : public EditFixture {
protected:
    WarningConditionPtr Make(const std::string& name)
    {
        WarningConditionPtr c = CreateWarningCondition(&doc, 2);
        c->SetName(name);
        return c;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const WarningConditionPtr& c : doc.GetWarningConditions().GetConditions())
            names.push_back(c->GetName());
        return names;
    }
};

TEST_F(DocEditWarningConditionsTest, AddingPastTheEndAppendsAndUndoRemovesIt)
{
    EXPECT_TRUE(ops.AddWarninigCondition(Make("A"), 0));
    // The list holds one condition, so index 9 lies past its end and B goes to position 1.
    EXPECT_TRUE(ops.AddWarninigCondition(Make("B"), 9));
    EXPECT_FALSE(ops.AddWarninigCondition(Make("A"), 0)); // duplicate name
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    // The refused duplicate left no step: only A and B count.
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 2u);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_TRUE(doc.Redo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    // Replacing is held to the same rule as adding: B is already the name of the other condition,
    // so position 0 keeps A.
    EXPECT_FALSE(ops.SetWarninigCondition(0, Make("B")));
    EXPECT_TRUE(ops.SetWarninigCondition(0, Make("C")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B"}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DocEditWarningConditionsTest, AddingAtANegativeIndexAppendsAsOneUndoStep)
{
    ASSERT_TRUE(ops.AddWarninigCondition(Make("A"), -1));
    ASSERT_TRUE(ops.AddWarninigCondition(Make("B"), -1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    // The duplicate check also applies when the index is negative.
    EXPECT_FALSE(ops.AddWarninigCondition(Make("A"), -1));
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 2u);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_TRUE(doc.Redo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DocEditWarningConditionsTest, MovesAndDeletesUndoThemselves)
{
    ops.AddWarninigCondition(Make("A"), 0);
    ops.AddWarninigCondition(Make("B"), 1);
    {
        DocEdit edit(doc);
        // The first condition cannot go up, nor the last one down. Both calls are refused, so the
        // step recorded at the end of this scope holds just the one move that follows.
        EXPECT_FALSE(edit.UpWarninigConditionIdx(0));
        EXPECT_FALSE(edit.DownWarninigConditionIdx(1));
        EXPECT_TRUE(edit.UpWarninigConditionIdx(1));
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    {
        DocEdit edit(doc);
        EXPECT_FALSE(edit.DelWarninigCondition(5));
        EXPECT_TRUE(edit.DelWarninigCondition(0));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"B"});
    // The deleted condition returns to position 0, ahead of B, rather than to the end.
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DocEditWarningConditionsTest, ShowFlagsAndTheSwitchTellTheWindows)
{
    ShowEvents events;
    doc.AddReceiver(&events);
    ops.AddWarninigCondition(Make("A"), 0);
    {
        DocEdit edit(doc);
        EXPECT_FALSE(edit.ShowWarninigConditionFlag(0, true)); // already shown
        EXPECT_TRUE(edit.ShowWarninigConditionFlag(0, false));
    }
    EXPECT_FALSE(doc.GetWarningConditions().GetCondition(0)->IsShow());
    EXPECT_TRUE(ops.SetEnableWarninigConditionFlag(false));
    EXPECT_FALSE(ops.SetEnableWarninigConditionFlag(false));
    EXPECT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.GetWarningConditions().IsEnable());
    // Hiding condition 0 sends its index. The switch concerns no single condition and sends -1,
    // once when turned off and once when undone. The two refused calls and the adding of A send
    // nothing.
    EXPECT_EQ(events.indexes, (std::vector<int>{0, -1, -1}));
    // The receiver is local to this test while the document belongs to the fixture and outlives
    // it, so it has to be taken off before it goes away.
    doc.RemoveReceiver(&events);
}

} // namespace
