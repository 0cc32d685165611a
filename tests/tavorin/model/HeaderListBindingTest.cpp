/*
 * Tests the binding that keeps a control in step with a header cell list. Binding registers with
 * the list and refills at once; later changes of the list lead to OnListChanged, where
 * RecordingBinding asks MakeRefillPlan what to show and which item is current. It keeps the
 * result, so the tests can compare names, selection and number of refills. The keys it keeps are
 * plain cell pointers, to be turned back into cells only through Resolve.
 */
#include "HeaderListBinding.h"
#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mtest;

namespace {

// Refills the way the bound controls do: the plan's names, remembering the current one by name.
class RecordingBinding : public HeaderListBinding {
public:
    // Runs parallel to keys: the cell behind names[i] is keys[i].
    std::vector<std::string> names;
    std::vector<const CellBase2*> keys;
    std::string current;
    int refills = 0;

protected:
    void OnListChanged() override
    {
        ++refills;
        // Made from the old current name before that is overwritten below. Remembering a name and
        // not an index lets the selection survive inserts and swaps.
        const Plan plan = MakeRefillPlan(current, true);
        names.clear();
        keys.clear();
        for (const Item& item : plan.items) {
            names.push_back(item.name);
            keys.push_back(item.key);
        }
        // A negative index means that the remembered name isn't shown. The name is then forgotten,
        // so a later refill that brings the cell back doesn't select it again.
        current = plan.current >= 0 ? names[static_cast<size_t>(plan.current)] : std::string();
    }
};

// Works on a clone, so the cell in the list stays as it is until the list itself is told through
// SetCell.
CellPtr Renamed(const HeaderCellListBase& list, unsigned index, const std::string& name)
{
    CellPtr copy = list.GetCells()[index]->Clone();
    copy->SetName(name);
    return copy;
}

} // namespace

TEST(HeaderListBinding, EveryChangeAndItsUndoRefillsOnceAndKeepsTheCurrentName)
{
    struct Case {
        const char* what;
        std::function<CommandPtr(HeaderCellListBase&)> change;
        std::vector<std::string> after;
        std::string currentAfter;
    };
    // Each case starts from 国語, 数学, 理科 with 数学 current, so the changes put the current item at a
    // new index, leave it in place, or remove it.
    const Case cases[] = {
        {"insert before", [](HeaderCellListBase& l) { return l.AddCell(0, Subject("音楽")); },
         {"音楽", "国語", "数学", "理科"}, "数学"},
        {"delete another", [](HeaderCellListBase& l) { return l.DelCell(0); }, {"数学", "理科"}, "数学"},
        {"rename another", [](HeaderCellListBase& l) { return l.SetCell(2, Renamed(l, 2, "生物")); },
         {"国語", "数学", "生物"}, "数学"},
        {"swap", [](HeaderCellListBase& l) { return l.SwapCell(0, 1); }, {"数学", "国語", "理科"}, "数学"},
        {"delete the current", [](HeaderCellListBase& l) { return l.DelCell(1); }, {"国語", "理科"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = SubjectList({"国語", "数学", "理科"});
        RecordingBinding binding;
        // Set before binding, because BindList already refills and looks for this name.
        binding.current = "数学";
        binding.BindList(list);
        ASSERT_EQ(binding.refills, 1);
        EXPECT_EQ(binding.current, "数学");

        CommandPtr command = c.change(*list);
        ASSERT_TRUE(command);
        EXPECT_EQ(binding.refills, 2);
        EXPECT_EQ(binding.names, c.after);
        EXPECT_EQ(binding.current, c.currentAfter);

        command->Undo();
        // One refill each for bind, change and undo. The current name isn't compared here: after
        // its cell was deleted it stays empty even though the undo restores the cell.
        EXPECT_EQ(binding.refills, 3);
        EXPECT_EQ(binding.names, (std::vector<std::string>{"国語", "数学", "理科"}));
    }
}

TEST(HeaderListBinding, ResetAndClearRefillAndTheRestrictionFiltersByKindAndName)
{
    auto list = SubjectList({"国語", "数学", "理科"});
    RecordingBinding binding;
    // Only 理科 passes: the teacher has a matching name but the wrong kind, and 体育 isn't in the
    // list.
    binding.BindList(list, {Subject("理科"), Teacher("数学"), Subject("体育")});
    EXPECT_EQ(binding.names, (std::vector<std::string>{"理科"}));

    // New cell objects in another order; the restriction still matches them, as it compares kind
    // and name and not identity.
    list->SetCells({Subject("数学"), Subject("理科"), Subject("国語")}, true);
    EXPECT_EQ(binding.names, (std::vector<std::string>{"理科"}));
    list->Clear();
    EXPECT_TRUE(binding.names.empty());
    EXPECT_EQ(binding.refills, 3);

    RecordingBinding none;
    // A restriction that matches nothing shows nothing; only an empty restriction means no filter.
    none.BindList(SubjectList({"国語"}), {Subject("体育")});
    EXPECT_TRUE(none.names.empty());
}

// The cell left out stays out through a rename of it and every refill; another cell of its name is shown.
TEST(HeaderListBinding, TheCellLeftOutIsNeverShown)
{
    auto list = SubjectList({"国語", "数学", "理科"});
    RecordingBinding binding;
    // The empty second argument sets no restriction; the third is the cell to leave out.
    binding.BindList(list, {}, list->GetCells()[1]);
    EXPECT_EQ(binding.names, (std::vector<std::string>{"国語", "理科"}));
    ASSERT_TRUE(list->SetCell(1, Renamed(*list, 1, "算数")));
    // Carries the name the left-out cell had before its rename, which shows that the exclusion
    // doesn't go by name.
    ASSERT_TRUE(list->AddCell(3, Subject("数学")));
    EXPECT_EQ(binding.names, (std::vector<std::string>{"国語", "理科", "数学"}));
}

TEST(HeaderListBinding, KeysResolveOnlyWhileTheirCellIsInTheList)
{
    auto list = SubjectList({"国語", "数学"});
    RecordingBinding binding;
    binding.BindList(list);
    // A bare pointer that doesn't keep the cell alive.
    const CellBase2* mathKey = binding.keys[1];
    EXPECT_EQ(binding.Resolve(mathKey), list->GetCells()[1]);
    EXPECT_EQ(binding.Resolve(nullptr), nullptr);

    // The key outlives its cell: it must answer empty without being followed.
    CommandPtr del = list->DelCell(1);
    EXPECT_EQ(binding.Resolve(mathKey), nullptr);
    list->SetCells({Subject("英語")}, true);
    // The refill after SetCells renewed the keys, so the first one now belongs to 英語.
    EXPECT_EQ(binding.Resolve(binding.keys[0]), list->GetCells()[0]);

    binding.UnbindList();
    // The key is still stored here, but without a list there is nothing to look it up in.
    EXPECT_EQ(binding.Resolve(binding.keys[0]), nullptr);
    EXPECT_EQ(list->GetReceiverCount(), 0u);
}

TEST(HeaderListBinding, RebindingLeavesTheOldListAndAGoneBindingHearsNothing)
{
    auto first = SubjectList({"国語"});
    auto second = SubjectList({"数学", "理科"});
    {
        RecordingBinding binding;
        binding.BindList(first);
        // Binding again must first leave the old list, or edits of it would go on refilling this
        // control.
        binding.BindList(second);
        EXPECT_EQ(first->GetReceiverCount(), 0u);
        EXPECT_EQ(second->GetReceiverCount(), 1u);
        EXPECT_EQ(binding.names, (std::vector<std::string>{"数学", "理科"}));
        first->AddCell(1, Subject("英語"));
        // One refill for each of the two binds; the edit of the first list adds none.
        EXPECT_EQ(binding.refills, 2);
    }
    // The window that held the binding is gone; later edits of the list must not reach it.
    EXPECT_EQ(second->GetReceiverCount(), 0u);
    CommandPtr add = second->AddCell(0, Subject("音楽"));
    ASSERT_TRUE(add);
    add->Undo();
    EXPECT_EQ(Names(*second), (std::vector<std::string>{"数学", "理科"}));
}

TEST(HeaderListBinding, RememberedNameTakesTheFirstOrTheLastOfEqualNames)
{
    auto list = std::make_shared<HeaderCellListT<CellSubject2>>();
    list->SetCells({Subject("国語"), Subject("数学"), Subject("国語")}, true);
    RecordingBinding binding;
    binding.BindList(list);
    // 国語 stands at 0 and 2: false picks the first, true the last. An empty or unknown name gives
    // -1.
    EXPECT_EQ(binding.MakeRefillPlan("国語", false).current, 0);
    EXPECT_EQ(binding.MakeRefillPlan("国語", true).current, 2);
    EXPECT_EQ(binding.MakeRefillPlan("", true).current, -1);
    EXPECT_EQ(binding.MakeRefillPlan("体育", true).current, -1);
}
