/*
 * Puts a header cell list through its edits and checks three things side by side: the names left
 * in it, the events its receivers got and their order, and the command the edit answered with. A
 * test fills a list, attaches a recorder, makes an edit and compares the recorded texts. A refused
 * edit answers a command that tests false and leaves the names as they were. Other tests run a
 * command back and forth with Undo and Do, to pin which object comes back and which follower
 * commands are kept. The recorder goes on after the filling, so that setup does not show among its
 * events.
 */
#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mtest;

namespace {

// Records every list event as a short text, and may record a follower command on insert.
class ListRecorder : public HeaderCellListBaseEventReceiver {
public:
    void OnSet(HeaderCellListBase*, int i, CellBase2* oldCopy, CellBase2* newCell, CommandList*) override
    {
        // A set changes the contents of the same cell object, so the old name has to be read from
        // oldCopy. Setting index 1 from b to c gives "set1:b>c".
        events.push_back("set" + std::to_string(i) + ":" + oldCopy->GetName() + ">" + newCell->GetName());
    }
    void OnBeforeDelete(HeaderCellListBase*, int i, CellBase2*, CommandList*) override
    {
        events.push_back("beforeDel" + std::to_string(i));
    }
    void OnBeforeInsert(HeaderCellListBase*, int i, CellBase2*, CommandList*) override
    {
        events.push_back("beforeIns" + std::to_string(i));
    }
    void OnDelete(HeaderCellListBase*, int i, CellBase2*, CommandList*) override
    {
        events.push_back("del" + std::to_string(i));
    }
    void OnInsert(HeaderCellListBase*, int i, CellBase2*, CommandList* followers) override
    {
        events.push_back("ins" + std::to_string(i));
        // Both checks are needed: follow stays empty unless a test sets it, and calling an empty
        // std::function throws; without a follower list there is nowhere to put the command.
        if (follow && followers)
            followers->Add(follow());
    }
    void OnAfterDelete(HeaderCellListBase*, int i, CellBase2*, CommandList*) override
    {
        events.push_back("afterDel" + std::to_string(i));
    }
    void OnAfterInsert(HeaderCellListBase*, int i, CellBase2*, CommandList*) override
    {
        events.push_back("afterIns" + std::to_string(i));
    }
    void OnSwap(HeaderCellListBase*, int a, int b) override
    {
        events.push_back("swap" + std::to_string(a) + "," + std::to_string(b));
    }
    void OnClear(HeaderCellListBase*) override { events.push_back("clear"); }
    void OnReset(HeaderCellListBase*) override { events.push_back("reset"); }

    // Grows for as long as the recorder lives and is not emptied between edits, so a test that
    // compares it whole must attach the recorder after its setup.
    std::vector<std::string> events;
    // Called anew on each insert, so a redo records a new command object and not the earlier one.
    std::function<CommandPtr()> follow;
};

// A follower without any effect of its own. It counts its undos in an int of the test, which shows
// whether the undo of the owning command also undid its followers.
class CountingCommand : public CommandBase {
public:
    explicit CountingCommand(int* undos) : m_undos(undos) {}
    bool Do() override { return true; }
    bool Undo() override
    {
        ++*m_undos;
        return true;
    }
    std::string Describe() override { return "count"; }

private:
    // Not owned: Undo writes through it, so the int must outlive each command that points to it.
    int* m_undos;
};

} // namespace

TEST(HeaderList, LookupsFindTheLowestIndexOfANameAndSkipEmptyEntries)
{
    auto list = SubjectList({"国語", "数学"});
    CellVector cells = list->GetCells();
    // With the flag true, SetCells takes the vector as it is. The places become 0 null, 1 国語, 2
    // 数学, 3 国語 again, 4 the empty name, so the lookups have to step over a null first.
    cells.insert(cells.begin(), nullptr);
    auto dup = Subject("国語");
    cells.push_back(dup);
    cells.push_back(Subject(""));
    list->SetCells(cells, true);

    EXPECT_EQ(list->IndexOfName("国語"), 1);
    EXPECT_EQ(list->IndexOfName("数学"), 2);
    EXPECT_EQ(list->IndexOfName("英語"), -1);
    // Lookup by object and lookup by name may differ for one cell: dup is found at 3, while its
    // name answers 1.
    EXPECT_EQ(list->IndexOf(dup.get()), 3);
    // A cell of the list whose name is empty is not found by identity either.
    EXPECT_EQ(list->IndexOf(cells[4].get()), -1);
    EXPECT_EQ(list->GetSharedCell(cells[2].get()), cells[2]);
    // A different object with a name the list holds is not enough; the search goes by identity.
    EXPECT_EQ(list->GetSharedCell(Subject("数学").get()), nullptr);
}

TEST(HeaderList, IndexFollowsARenameThroughTheCommands)
{
    auto list = SubjectList({"a", "b"});
    // This lookup comes before the edit on purpose. Had the list kept an index from it without
    // refreshing it on the set, b would still answer 1 afterwards.
    EXPECT_EQ(list->IndexOfName("b"), 1);
    ASSERT_TRUE(list->SetCell(1, Subject("c")));
    EXPECT_EQ(list->IndexOfName("b"), -1);
    EXPECT_EQ(list->IndexOfName("c"), 1);
    ASSERT_TRUE(list->SwapCell(0, 1));
    EXPECT_EQ(list->IndexOfName("c"), 0);
}

// One call of AddCell with the list it starts from and all that must come out of it. The events
// are compared as a whole, so an extra event fails the case just as a missing one does.
struct AddCase {
    const char* what;
    std::vector<std::string> start;
    // Unsigned, so -1 arrives as the largest value and lands past the end like any other index
    // that is too big.
    unsigned index;
    std::string name;
    bool allowDuplicate;
    // With -1 the list takes cells freely. Other values are held against the count before the add:
    // 7 refuses an eighth cell, and 1 refuses when two are already there.
    int maxCount;
    bool added;
    std::vector<std::string> after;
    std::vector<std::string> events;
    // Compared only when the add went through, since a refusal has no command to describe; refused
    // cases leave it empty.
    std::string describe;
};

class HeaderListAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(HeaderListAdd, AddsOrRefusesAsTheListAllows)
{
    const AddCase& c = GetParam();
    auto list = SubjectList(c.start);
    list->SetMaxCount(c.maxCount);
    // Attached after the filling and the limit, so only the events of the AddCell below are
    // recorded.
    ListRecorder rec;
    list->AddReceiver(&rec);
    auto cell = Subject(c.name);
    auto cmd = list->AddCell(c.index, cell, c.allowDuplicate);
    EXPECT_EQ(static_cast<bool>(cmd), c.added) << c.what;
    EXPECT_EQ(Names(*list), c.after) << c.what;
    EXPECT_EQ(rec.events, c.events) << c.what;
    if (cmd) {
        EXPECT_EQ(cmd->Describe(), c.describe);
        // The list holds the command's copy, never the caller's object.
        EXPECT_EQ(list->IndexOf(cell.get()), -1);
    }
}

// The order of the refusals shows in the events: a full list is refused before anything is sent,
// but an empty or taken name only after OnBeforeInsert. A receiver must therefore not take
// OnBeforeInsert as a promise that an insert follows. The reported index is where the cell lands:
// 7 in a list of one is told as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderListAdd,
    ::testing::Values(
        AddCase{"insert in the middle", {"a", "c"}, 1, "b", false, -1, true, {"a", "b", "c"},
                {"beforeIns1", "ins1", "afterIns1"}, "Add(1) [b]"},
        AddCase{"-1 appends and reports the count", {"a", "b"}, static_cast<unsigned>(-1), "z", false, -1, true,
                {"a", "b", "z"}, {"beforeIns2", "ins2", "afterIns2"}, "Add(2) [z]"},
        AddCase{"beyond the count appends", {"a"}, 7, "z", false, -1, true, {"a", "z"},
                {"beforeIns1", "ins1", "afterIns1"}, "Add(1) [z]"},
        AddCase{"empty name refused after OnBeforeInsert", {"a"}, 0, "", false, -1, false, {"a"}, {"beforeIns0"}, ""},
        AddCase{"taken name refused", {"a", "b"}, 0, "b", false, -1, false, {"a", "b"}, {"beforeIns0"}, ""},
        AddCase{"taken name allowed", {"a", "b"}, 0, "b", true, -1, true, {"b", "a", "b"},
                {"beforeIns0", "ins0", "afterIns0"}, "Add(0) [b]"},
        AddCase{"full list sends nothing", {"1", "2", "3", "4", "5", "6", "7"}, 0, "x", false, 7, false,
                {"1", "2", "3", "4", "5", "6", "7"}, {}, ""},
        AddCase{"a limit below the count is still a limit", {"1", "2"}, 0, "x", false, 1, false, {"1", "2"}, {}, ""}));

TEST(HeaderList, DuplicateAllowedThenLookupAnswersTheLowerIndex)
{
    auto list = SubjectList({"a", "b"});
    // Index 5 is past the end, so the second a lands at 2, and the lookup must still answer 0.
    ASSERT_TRUE(list->AddCell(5, Subject("a"), true));
    EXPECT_EQ(list->IndexOfName("a"), 0);
}

TEST(HeaderList, SetKeepsTheObjectAndCopiesTheContents)
{
    auto list = SubjectList({"a", "b"});
    ListRecorder rec;
    list->AddReceiver(&rec);
    // Kept to compare addresses: the set copies into this very object, so whoever points to a
    // header cell still points to the right one afterwards.
    CellBase2* before = list->GetCells()[1].get();
    auto fresh = Subject("c");
    // A field besides the name, to show that the set copies more than the name and that the undo
    // turns it back to 0.
    fresh->SetTextColor(0x123456);

    auto cmd = list->SetCell(1, fresh);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(list->GetCells()[1].get(), before);
    EXPECT_EQ(before->GetName(), "c");
    EXPECT_EQ(before->GetTextColor(), 0x123456u);
    EXPECT_EQ(list->IndexOf(fresh.get()), -1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"set1:b>c"});
    EXPECT_EQ(cmd->Describe(), "Set(1) [b]->[c]");

    cmd->Undo();
    EXPECT_EQ(list->GetCells()[1].get(), before);
    EXPECT_EQ(before->GetName(), "b");
    EXPECT_EQ(before->GetTextColor(), 0u);
}

TEST(HeaderList, SetRefusesAnotherCellsNameButNotItsOwn)
{
    auto list = SubjectList({"a", "b"});
    // The name a belongs to index 0, so index 1 may not take it; two lines on, the third argument
    // lifts that rule.
    EXPECT_FALSE(list->SetCell(1, Subject("a")));
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(list->SetCell(1, Subject("a"), true));
    // Equal contents still make a command and an event.
    ListRecorder rec;
    list->AddReceiver(&rec);
    // The list is a, a by now. Index 0 may still be set to a, so a cell that keeps its own name is
    // not refused because another cell has the name too.
    EXPECT_TRUE(list->SetCell(0, Subject("a")));
    EXPECT_EQ(rec.events.size(), 1u);
    // Index 2 is one past the end. Unlike an add, a set does not turn this into an append.
    EXPECT_FALSE(list->SetCell(2, Subject("x")));
    EXPECT_FALSE(list->SetCell(0, nullptr));
}

TEST(HeaderList, SetRefusesACellOfAnotherKind)
{
    auto list = SubjectList({"a"});
    // The list was built for subjects; the teacher cell is turned away before the contents of
    // index 0 are touched.
    EXPECT_FALSE(list->SetCell(0, Teacher("t")));
    EXPECT_EQ(list->GetCells()[0]->GetName(), "a");
}

TEST(HeaderList, DeleteUndoBringsBackEqualContentsInANewObjectThatKeepsItsIdentityAcrossRedo)
{
    auto list = SubjectList({"a", "b", "c"});
    list->GetCells()[1]->SetTextColor(0xFF);
    // For comparing addresses only. Nothing here promises that the object lives on after the
    // delete, so it must not be dereferenced.
    CellBase2* original = list->GetCells()[1].get();
    ListRecorder rec;
    list->AddReceiver(&rec);

    auto cmd = list->DelCell(1);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"beforeDel1", "del1", "afterDel1"}));
    EXPECT_EQ(cmd->Describe(), "Del(1) [b]");

    cmd->Undo();
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b", "c"}));
    CellBase2* restored = list->GetCells()[1].get();
    EXPECT_NE(restored, original);
    EXPECT_EQ(restored->GetTextColor(), 0xFFu);

    // The first undo made a new object; the undo after a redo must put that same object back, so a
    // pointer taken after the first undo stays right over further cycles.
    cmd->Do();
    cmd->Undo();
    EXPECT_EQ(list->GetCells()[1].get(), restored);
    EXPECT_FALSE(list->DelCell(3));
}

// A list whose items references name keeps what a deletion took out after the deletion's step is gone,
// so that a reference gives the name the item left with (a rename since it was made included) for as
// long as the contents live; it lets go when it is emptied. A list that marks nothing keeps nothing.
TEST(HeaderList, AListThatMarksItsLeaversKeepsThemUntilItIsEmptied)
{
    auto list = SubjectList({"a", "b"});
    list->SetMarksLeavers(true);
    // The reference notes the name at this moment, a, and GetName keeps answering it. GivenName
    // follows the item while it lives and falls back to a once it is gone.
    const CellWeakRef ref(list->GetCells()[0]);
    CellPtr renamed = list->GetCells()[0]->Clone();
    renamed->SetName("x");
    ASSERT_TRUE(list->SetCell(0, renamed));
    // A weak pointer, so that the test itself does not keep the item alive and hide whether the
    // list let it go.
    const std::weak_ptr<CellBase2> item = list->GetCells()[0];
    EXPECT_EQ(ref.GetName(), "a");
    EXPECT_EQ(ref.GivenName(), "x");

    // The returned command is a temporary that dies within this statement, so what keeps the item
    // afterwards is the list and not the undo step.
    ASSERT_TRUE(list->DelCell(0));
    ASSERT_FALSE(item.expired());
    EXPECT_TRUE(item.lock()->HasLeftList());
    EXPECT_EQ(ref.GivenName(), "x");

    // The list shows only b by now, yet emptying it must also release the a-turned-x it kept
    // aside.
    list->Clear();
    EXPECT_TRUE(item.expired());
    EXPECT_EQ(ref.GivenName(), "a");

    auto plain = SubjectList({"a"});
    const std::weak_ptr<CellBase2> plainItem = plain->GetCells()[0];
    ASSERT_TRUE(plain->DelCell(0));
    EXPECT_TRUE(plainItem.expired());
}

TEST(HeaderList, SwapOfOneIndexWithItselfStillSwapsAndTouches)
{
    auto list = SubjectList({"a", "b", "c"});
    ListRecorder rec;
    list->AddReceiver(&rec);
    const auto before = list->GetCells()[2]->GetChangeTime();
    auto cmd = list->SwapCell(2, 2);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(rec.events, std::vector<std::string>{"swap2,2"});
    // Not a strict comparison, since the swap may fall into the same clock tick as the reading
    // before it.
    EXPECT_GE(list->GetCells()[2]->GetChangeTime(), before);

    auto swap = list->SwapCell(0, 2);
    // The text gives the names as they stood before the swap: a was at 0 and c at 2.
    EXPECT_EQ(swap->Describe(), "Swap(0<->2) [a]<->[c]");
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"c", "b", "a"}));
    swap->Undo();
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(list->SwapCell(0, 3));
}

TEST(HeaderList, SetCellsKeepsTheFirstOfEachNameUnlessAsGiven)
{
    auto list = std::make_shared<HeaderCellListT<CellSubject2>>();
    ListRecorder rec;
    list->AddReceiver(&rec);
    const CellVector cells{Subject("a"), nullptr, Subject("b"), Subject("a")};
    // With false, the null and the second a are dropped, so four entries become two.
    list->SetCells(cells, false);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b"}));
    // SetCells takes the caller's own objects, where AddCell stores a copy.
    EXPECT_EQ(list->GetCells()[0], cells[0]);
    list->SetCells(cells, true);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "<null>", "b", "a"}));
    // One reset for each call, and no event for the single cells that came or went.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"reset", "reset"}));
}

TEST(HeaderList, ClearAnswersFalseAndStaysSilentWhenEmpty)
{
    auto list = SubjectList({});
    ListRecorder rec;
    list->AddReceiver(&rec);
    EXPECT_FALSE(list->Clear());
    EXPECT_TRUE(rec.events.empty());
    list->SetCells({Subject("a")}, true);
    EXPECT_TRUE(list->Clear());
    EXPECT_EQ(list->IndexOfName("a"), -1);
    // SetCells has already sent a reset, so only the last event is looked at.
    EXPECT_EQ(rec.events.back(), "clear");
}

TEST(HeaderList, MaxCountAnswersWhetherItChanged)
{
    auto list = SubjectList({"a", "b"});
    // -1 is what a new list already has, so nothing changes and the answer is false.
    EXPECT_FALSE(list->SetMaxCount(-1));
    EXPECT_TRUE(list->SetMaxCount(1));
    // A limit below the count cuts nothing off; it only stops further adds.
    EXPECT_EQ(list->GetCount(), 2u);
}

TEST(HeaderList, NonUniqueListAcceptsRepeatedNames)
{
    // The second argument turns the rule of unique names off for the whole list, so neither
    // AddCell nor SetCell needs its duplicate flag below.
    HeaderCellListBase list(std::make_shared<CellSubject2>(), false);
    EXPECT_TRUE(list.AddCell(0, Subject("月１")));
    EXPECT_TRUE(list.AddCell(1, Subject("月１")));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list.SetCell(0, Subject("月１")));
}

TEST(HeaderList, RedoRecordsFollowersAfreshSoUndoNeverReplaysAStaleSet)
{
    auto list = SubjectList({"a"});
    ListRecorder rec;
    int undos = 0;
    rec.follow = [&undos] { return std::make_shared<CountingCommand>(&undos); };
    list->AddReceiver(&rec);

    auto cmd = list->AddCell(1, Subject("b"));
    ASSERT_TRUE(cmd);
    auto* add = dynamic_cast<HeaderCellListBase::CommandAdd*>(cmd.get());
    ASSERT_NE(add, nullptr);
    // Each Do sends OnInsert again and so records a follower again. Were the earlier ones not
    // dropped first, the count would climb 1, 2, 3 instead of staying at 1.
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_EQ(add->GetFollowers().GetCount(), 1u);
        cmd->Undo();
        EXPECT_EQ(Names(*list), std::vector<std::string>{"a"});
        cmd->Do();
    }
    EXPECT_EQ(add->GetFollowers().GetCount(), 1u);
    // An add's undo leaves its followers alone.
    EXPECT_EQ(undos, 0);
}

TEST(HeaderList, DeleteUndoUndoesOnlyTheFollowersOfTheLastRun)
{
    auto list = SubjectList({"a", "b"});
    int undos = 0;
    // ListRecorder records followers on insert only, so the delete needs a receiver of its own.
    class DeleteFollower : public HeaderCellListBaseEventReceiver {
    public:
        void OnDelete(HeaderCellListBase*, int, CellBase2*, CommandList* followers) override
        {
            followers->Add(std::make_shared<CountingCommand>(undos));
        }
        // A class inside a function cannot use that function's local variables, so the counter is
        // handed in as a pointer.
        int* undos = nullptr;
    } follower;
    follower.undos = &undos;
    list->AddReceiver(&follower);

    auto cmd = list->DelCell(0);
    ASSERT_TRUE(cmd);
    // Here the undo does run the followers, one each time, giving 1, 2, 3. With stale followers
    // kept, the second undo would run two and jump from 1 to 3.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        cmd->Undo();
        EXPECT_EQ(undos, cycle);
        cmd->Do();
    }
    auto* del = dynamic_cast<HeaderCellListBase::CommandDel*>(cmd.get());
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->GetFollowers().GetCount(), 1u);
}

TEST(HeaderList, MutedListTellsNobody)
{
    auto list = SubjectList({"a"});
    ListRecorder rec;
    list->AddReceiver(&rec);
    // Muting stops only the events; the add below still happens and still answers a command.
    list->SetMute(true);
    EXPECT_TRUE(list->AddCell(1, Subject("b")));
    EXPECT_TRUE(rec.events.empty());
}

TEST(HeaderList, AnInsertBeyondTheEndIsReportedWhereItLands)
{
    auto list = SubjectList({"a", "b"});
    ListRecorder rec;
    list->AddReceiver(&rec);
    CommandList followers;
    // Calls the insert itself, with a follower list of the test's own. The -1 must be turned into
    // 2 before the first event goes out, or the three events would name different places.
    ASSERT_TRUE(list->DoInsert(static_cast<unsigned>(-1), Subject("z"), &followers, false));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"beforeIns2", "ins2", "afterIns2"}));
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b", "z"}));
}
