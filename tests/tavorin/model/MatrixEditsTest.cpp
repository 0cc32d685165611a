/*
 * Checks the edits of a matrix: stores in one place, runs of stores, fills, swaps, the merge of a
 * whole grid, and rows or columns that come and go through the bound lists. A test makes an edit
 * through the Fixture, compares the grid names and recorded events, then runs the command back and
 * forth with Undo and Do. Which object stands in a place matters as much as its name, since a
 * later redo must put the same one back. A further group hands undone steps over from the history
 * to be freed bit by bit. The last group checks that the store revision moves with each kind of
 * store and stays still on reads.
 */
#include "CommandManager.h"
#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace mtest;

namespace {

struct Fixture {
    std::shared_ptr<HeaderCellListT<CellSubject2>> rows;
    std::shared_ptr<HeaderCellListT<CellSubject2>> cols;
    std::shared_ptr<PlainMatrix> matrix;
    MatrixRecorder rec;

    Fixture(int rowCount, int colCount, const CellPtr& tmpl = nullptr, bool shared = false)
    {
        std::vector<std::string> rn, cn;
        for (int i = 0; i < rowCount; ++i)
            rn.push_back("r" + std::to_string(i));
        for (int i = 0; i < colCount; ++i)
            cn.push_back("c" + std::to_string(i));
        rows = SubjectList(rn);
        cols = SubjectList(cn);
        CellGrid grid;
        // Places are named by column and then row without a separator, so "10" is column 1 of row
        // 0. The names stay clear only while both counts are at most ten.
        for (int y = 0; y < rowCount; ++y) {
            grid.emplace_back();
            for (int x = 0; x < colCount; ++x)
                grid.back().push_back(Subject(std::to_string(x) + std::to_string(y)));
        }
        matrix = std::make_shared<PlainMatrix>(shared);
        matrix->Init(cols, rows, grid, tmpl);
        matrix->AddReceiver(&rec);
        // Each test starts with no events, whatever the binding and attaching sent.
        rec.events.clear();
    }
    MatrixBase2& m() { return *matrix; }
};

// Walks the places row by row in rows of three: i = 4 gives (1,1). Counts above six leave the grid
// of two rows and three columns it is used with.
std::vector<CPoint> Places(int count)
{
    std::vector<CPoint> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(i % 3, i / 3);
    return out;
}

} // namespace

TEST(MatrixEdits, SetStoresACopyThatTakesTheRowsPlaceAndUndoRestoresTheOld)
{
    Fixture f(2, 2);
    // Holds the old cell, so that it can still be looked at after it has left the grid.
    CellPtr original = f.m().GetCells()[0][1];
    original->SetSelect(true);
    f.rec.events.clear();
    auto given = Subject("new");
    auto cmd = f.m().SetCell(CPoint(1, 0), given);
    ASSERT_TRUE(cmd);
    CellBase2* stored = f.m().GetCell(CPoint(1, 0));
    EXPECT_NE(stored, given.get());
    EXPECT_EQ(stored->GetName(), "new");
    EXPECT_EQ(stored->GetParent(), static_cast<CellBase2ParentEventReceiver*>(f.matrix.get()));
    // The replaced original is let go: deselected, and no longer reporting here.
    EXPECT_FALSE(original->IsSelect());
    EXPECT_EQ(original->GetParent(), nullptr);
    // The refresh comes from deselecting the old cell, ahead of the event for the store itself.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"refresh", "cell(1,0)10->new"}));
    EXPECT_EQ(cmd->Describe(), "Set(1,0) [10]->[new]");

    cmd->Undo();
    EXPECT_EQ(f.m().GetCell(CPoint(1, 0))->GetName(), "10");
    cmd->Do();
    // The redo puts back the very object the first run stored, not a new copy, so pointers to it
    // taken after the edit are right again.
    EXPECT_EQ(f.m().GetCell(CPoint(1, 0)), stored);
}

TEST(MatrixEdits, ReplaceKeepsTheLeavingCellAndItsUndoPutsBackAFreshCopy)
{
    Fixture f(2, 2);
    CellPtr original = f.m().GetCells()[1][0];
    original->SetFlag3(true);
    auto cmd = std::make_shared<MatrixBase2::CommandSetRun>();
    ASSERT_TRUE(cmd->Replace(f.matrix.get(), CPoint(0, 1), Subject("new")));
    EXPECT_EQ(cmd->Describe(), "<Set(0,1) [01]->[new]>");
    // Marked while out of the grid: the mark must not come back with the undo.
    original->SetSelect(true);

    cmd->Undo();
    const CellPtr restored = f.m().GetCellPtr(CPoint(0, 1));
    ASSERT_TRUE(restored);
    EXPECT_NE(restored, original);
    EXPECT_EQ(restored->GetName(), "01");
    // Neither mark comes back: the selection was made after the replace and the flag before it,
    // and the copy carries none of the two.
    EXPECT_FALSE(restored->IsSelect());
    EXPECT_FALSE(restored->GetFlag3());
    EXPECT_EQ(restored->GetParent(), static_cast<CellBase2ParentEventReceiver*>(f.matrix.get()));
    // Every later undo puts back that same copy.
    cmd->Do();
    cmd->Undo();
    EXPECT_EQ(f.m().GetCellPtr(CPoint(0, 1)), restored);
}

// An edit that replaces undone steps drops them a store at a time while it stores its own.
TEST(MatrixEdits, UndoneRunsTakenFromTheHistoryLetGoAStoreAtATimeOfWhatNothingElseHolds)
{
    Fixture f(1, 3);
    CommandManager manager;
    // Each step stores a cell of its own in every place; its cells leave the grid with its undo.
    std::vector<std::weak_ptr<CellBase2>> putBy[2];
    // A second owner of the first step, to show that dropping a step does not take apart one that
    // is still in use elsewhere.
    CommandListPtr held;
    for (int s = 0; s < 2; ++s) {
        auto run = std::make_shared<MatrixBase2::CommandSetRun>();
        for (int x = 0; x < 3; ++x) {
            ASSERT_TRUE(run->Set(f.matrix.get(), CPoint(x, 0), Subject("s" + std::to_string(s) + std::to_string(x))));
            putBy[s].push_back(f.m().GetCellPtr(CPoint(x, 0)));
        }
        auto step = std::make_shared<CommandList>();
        step->Add(run);
        manager.AddCommand(step);
        if (s == 0)
            held = step;
    }
    ASSERT_TRUE(manager.Undo());
    ASSERT_TRUE(manager.Undo());
    ASSERT_EQ(GridNames(f.m()), std::vector<std::string>{"00|10|20|"});

    // Takes the undone steps out of the history, which has nothing left to redo, but frees none of
    // their cells yet.
    DroppedSteps dropped(manager.TakeUndone());
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_TRUE(manager.GetSteps().empty());
    // Draws the cells of one step in column order, + for a living one and - for a freed one.
    auto alive = [&](int s) {
        std::string out;
        for (const auto& cell : putBy[s])
            out += cell.expired() ? '-' : '+';
        return out;
    };
    EXPECT_EQ(alive(0) + alive(1), "++++++");
    // Parts go from the back: the last store of the last step first, hence the cell of column 2 in
    // step 1.
    dropped.DropPart();
    EXPECT_EQ(alive(0) + alive(1), "+++++-");
    dropped.DropPart();
    EXPECT_EQ(alive(0) + alive(1), "++++--");
    // The limit of 100 keeps a holder that never becomes empty from hanging the test; the check
    // below then fails instead.
    for (int i = 0; i < 100 && !dropped.IsEmpty(); ++i)
        dropped.DropPart();
    EXPECT_TRUE(dropped.IsEmpty());
    // The step held elsewhere is only let go of: whole, it still redoes every store.
    EXPECT_EQ(alive(0) + alive(1), "+++---");
    ASSERT_EQ(held->GetCount(), 1u);
    EXPECT_TRUE(held->Do());
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"s00|s01|s02|"});

    // Whatever is left goes with the holder, and nothing is taken while a group is open.
    manager.AddCommand(held);
    // The manager is now the only owner of the step, so nothing outside protects its cells any
    // more.
    held.reset();
    ASSERT_TRUE(manager.Undo());
    manager.BeginGroup();
    EXPECT_TRUE(manager.TakeUndone().empty());
    manager.CancelGroup();
    // The refused take has cost nothing: the undone step can still be redone after the group is
    // cancelled.
    EXPECT_TRUE(manager.CanRedo());
    { DroppedSteps rest(manager.TakeUndone()); }
    EXPECT_EQ(alive(0), "---");
}

TEST(MatrixEdits, ReplaceInSharedCellsCopiesTheLeavingCellAtOnce)
{
    Fixture f(1, 1, nullptr, true);
    CellPtr original = f.m().GetCells()[0][0];
    auto cmd = std::make_shared<MatrixBase2::CommandSetRun>();
    ASSERT_TRUE(cmd->Replace(f.matrix.get(), CPoint(0, 0), Subject("x")));
    // A shared cell lives on elsewhere and may change there; the undo must give back how it was here.
    original->SetName("changed elsewhere");
    cmd->Undo();
    EXPECT_EQ(f.m().GetCell(CPoint(0, 0))->GetName(), "00");
}

TEST(MatrixEdits, ARunOfStoresUndoesInReverseOverItsMatricesAndRedoesWithTheSameCells)
{
    Fixture a(1, 2);
    Fixture b(1, 1);
    const CellPtr leaving = b.m().GetCellPtr(CPoint(0, 0));
    // One run may store into more than one matrix, and its undo must find the right matrix for
    // each store.
    MatrixBase2::CommandSetRun run;
    EXPECT_TRUE(run.IsEmpty());
    // A place stored twice in one run, as a clear followed by a set does.
    EXPECT_TRUE(run.Set(a.matrix.get(), CPoint(0, 0), Subject("x")));
    EXPECT_TRUE(run.Replace(b.matrix.get(), CPoint(0, 0), Subject("y")));
    EXPECT_TRUE(run.Set(a.matrix.get(), CPoint(0, 0), Subject("z")));
    // Refused stores are not kept: equal contents, a place outside the grid.
    EXPECT_FALSE(run.Set(a.matrix.get(), CPoint(1, 0), Subject("10")));
    EXPECT_FALSE(run.Set(a.matrix.get(), CPoint(2, 0), Subject("w")));
    // Both matrices name their first place 00, so the second entry is the one of b. The third
    // starts from x, because the first store had already changed that place.
    EXPECT_EQ(run.Describe(), "<Set(0,0) [00]->[x]><Set(0,0) [00]->[y]><Set(0,0) [x]->[z]>");
    EXPECT_EQ(GridNames(a.m()), std::vector<std::string>{"z|10|"});
    const CellPtr storedA = a.m().GetCellPtr(CPoint(0, 0));
    const CellPtr storedB = b.m().GetCellPtr(CPoint(0, 0));
    leaving->SetFlag3(true);

    a.rec.events.clear();
    EXPECT_TRUE(run.Undo());
    // The undo goes backwards: z to x, then x to 00. In forward order the place would end up with
    // x, the contents before the second store.
    EXPECT_EQ(a.rec.events, (std::vector<std::string>{"cell(0,0)z->x", "cell(0,0)x->00"}));
    EXPECT_EQ(GridNames(a.m()), std::vector<std::string>{"00|10|"});
    // The replaced cell comes back as a fresh copy, without what was done to it out of the grid.
    const CellPtr restored = b.m().GetCellPtr(CPoint(0, 0));
    EXPECT_NE(restored, leaving);
    EXPECT_EQ(restored->GetName(), "00");
    EXPECT_FALSE(restored->GetFlag3());

    a.rec.events.clear();
    EXPECT_TRUE(run.Do());
    EXPECT_EQ(a.rec.events, (std::vector<std::string>{"cell(0,0)00->x", "cell(0,0)x->z"}));
    EXPECT_EQ(a.m().GetCellPtr(CPoint(0, 0)), storedA);
    EXPECT_EQ(b.m().GetCellPtr(CPoint(0, 0)), storedB);
    // The fresh copy is made once; a further undo gives the same object again.
    run.Undo();
    EXPECT_EQ(b.m().GetCellPtr(CPoint(0, 0)), restored);
}

TEST(MatrixEdits, SharedCellsStayAsTheyAreWhenReplaced)
{
    Fixture f(1, 1, nullptr, true);
    CellPtr original = f.m().GetCells()[0][0];
    original->SetSelect(true);
    ASSERT_TRUE(f.m().SetCell(CPoint(0, 0), Subject("x")));
    // A cell that is not shared would be deselected on leaving. A shared one may still be in use
    // elsewhere, so its selection is left as it is.
    EXPECT_TRUE(original->IsSelect());
    EXPECT_EQ(f.m().GetCell(CPoint(0, 0))->GetParent(), nullptr);
}

TEST(MatrixEdits, SetRefusals)
{
    Fixture f(2, 2);
    // The place already holds equal contents, so there is nothing to do and no command to undo.
    EXPECT_FALSE(f.m().SetCell(CPoint(0, 0), Subject("00")));
    EXPECT_FALSE(f.m().SetCell(CPoint(2, 0), Subject("x")));
    EXPECT_FALSE(f.m().SetCell(CPoint(-1, 0), Subject("x")));
    // A refused store must not send an event either, or receivers would redraw for nothing.
    EXPECT_TRUE(f.rec.events.empty());

    // An empty place without a template takes no empty cell.
    ASSERT_TRUE(f.m().SetCell(CPoint(0, 0), nullptr));
    EXPECT_EQ(f.m().GetCell(CPoint(0, 0)), nullptr);
    // The place is empty already, so clearing it again is no change.
    EXPECT_FALSE(f.m().SetCell(CPoint(0, 0), nullptr));
    EXPECT_FALSE(f.m().SetCell(CPoint(0, 0), std::make_shared<CellClass2>()));
}

TEST(MatrixEdits, ClearingAPlaceWithATemplateStoresAFreshCopyAndReportsNull)
{
    // The places are filled with subjects while the template is a lesson, so the cell kind tells
    // which of the two a place holds.
    Fixture f(1, 2, std::make_shared<CellClass2>());
    auto cmd = f.m().SetCell(CPoint(1, 0), nullptr);
    ASSERT_TRUE(cmd);
    CellBase2* now = f.m().GetCell(CPoint(1, 0));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetCellType(), CellKind::Lesson);
    // The event gives null as the new cell although a copy of the template is stored, so a
    // receiver can tell a clear from a set.
    EXPECT_EQ(f.rec.events, std::vector<std::string>{"cell(1,0)10->null"});
    EXPECT_EQ(cmd->Describe(), "Set(1,0) [10]->[]");
}

struct FillCase {
    int places;
    // True hands FillEach a cell of its own for each place; false hands Fill one cell for all of
    // them.
    bool each;
    std::vector<std::string> events;
};

class MatrixFillEvents : public ::testing::TestWithParam<FillCase> {};

TEST_P(MatrixFillEvents, ReportPlaceByPlaceUpToFourThenOnce)
{
    const FillCase& c = GetParam();
    Fixture f(2, 3);
    std::shared_ptr<CommandBase> cmd;
    if (c.each) {
        CellVector cells;
        for (int i = 0; i < c.places; ++i)
            cells.push_back(Subject("n" + std::to_string(i)));
        cmd = f.m().FillEach(Places(c.places), cells);
    } else {
        cmd = f.m().Fill(Places(c.places), Subject("n"));
    }
    ASSERT_TRUE(cmd);
    EXPECT_EQ(f.rec.events, c.events);
    EXPECT_EQ(cmd->Describe(), "Fill(" + std::to_string(c.places) + " cells )");
}

// FillEach tells of four places one by one, but of five with a single change. Fill over six places
// sends nothing itself, so a receiver does not learn of it through an event.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixFillEvents,
    ::testing::Values(FillCase{4, true, {"cell(0,0)00->n0", "cell(1,0)10->n1", "cell(2,0)20->n2", "cell(0,1)01->n3"}},
                      FillCase{5, true, {"changed"}},
                      FillCase{6, false, {}}));

TEST(MatrixEdits, FillReturnsItsCommandEvenWhenNothingChangedAndDropsOutsidePlaces)
{
    Fixture f(1, 2);
    // (5,5) lies outside and is dropped, and (0,0) holds 00 already. A command still comes back
    // and counts the one place inside, where SetCell would have refused the equal contents.
    auto cmd = f.m().Fill({CPoint(0, 0), CPoint(5, 5)}, Subject("00"));
    EXPECT_TRUE(cmd);
    EXPECT_EQ(cmd->Describe(), "Fill(1 cells )");
    // With no place left inside the grid there is no command.
    EXPECT_FALSE(f.m().Fill({CPoint(5, 5)}, Subject("x")));

    auto fill = f.m().Fill({CPoint(0, 0), CPoint(1, 0)}, Subject("z"));
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"z|z|"});
    // Each place gets its own copy.
    EXPECT_NE(f.m().GetCell(CPoint(0, 0)), f.m().GetCell(CPoint(1, 0)));
    fill->Undo();
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"00|10|"});
}

TEST(MatrixEdits, SwapOfAPlaceWithItselfStillReportsTwice)
{
    Fixture f(2, 2);
    auto cmd = f.m().SwapCell(CPoint(1, 1), CPoint(1, 1));
    ASSERT_TRUE(cmd);
    // One event for each end of the swap, even where both ends are the same place.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"cell(1,1)11->11", "cell(1,1)11->11"}));
    f.rec.events.clear();
    auto swap = f.m().SwapCell(CPoint(0, 0), CPoint(1, 1));
    EXPECT_EQ(GridNames(f.m()), (std::vector<std::string>{"11|10|", "01|00|"}));
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"cell(0,0)00->11", "cell(1,1)11->00"}));
    swap->Undo();
    EXPECT_EQ(GridNames(f.m()), (std::vector<std::string>{"00|10|", "01|11|"}));
    // The grid has rows 0 and 1, so one end lies outside and the whole swap is refused.
    EXPECT_FALSE(f.m().SwapCell(CPoint(0, 0), CPoint(0, 2)));
}

TEST(MatrixEdits, SwapColumnsMovesCellsNotHeaders)
{
    Fixture f(2, 3);
    auto cmd = f.m().SwapCol(0, 2);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(GridNames(f.m()), (std::vector<std::string>{"20|10|00|", "21|11|01|"}));
    // Only the cells move. The column names stay where they are, so the cells of c0 now stand
    // under c2.
    EXPECT_EQ(Names(*f.cols), (std::vector<std::string>{"c0", "c1", "c2"}));
    EXPECT_EQ(cmd->Describe(), "SwapCol(0)<>(2)");
    cmd->Undo();
    EXPECT_EQ(GridNames(f.m()), (std::vector<std::string>{"00|10|20|", "01|11|21|"}));
    // Swapping a column with itself still answers a command; only a column outside the grid is
    // refused.
    EXPECT_TRUE(f.m().SwapCol(1, 1));
    EXPECT_FALSE(f.m().SwapCol(0, 3));
    EXPECT_FALSE(f.m().SwapCol(-1, 0));
}

TEST(MatrixEdits, ApplyCellsKeepsWhatTheUserChangedSinceTheBase)
{
    Fixture f(1, 3);
    // The grid as it stood before the user's change, against which that change is recognised.
    const CellGrid base{{Subject("00"), Subject("10"), Subject("20")}};
    ASSERT_TRUE(f.m().SetCell(CPoint(1, 0), Subject("user")));
    const CellGrid incoming{{Subject("new0"), Subject("new1"), Subject("20")}};
    CommandList list;
    // Place 0 still equals the base, so it takes new0. Place 1 holds user where the base has 10,
    // so it is kept. Place 2 is the same in both grids. An end of 99, far past the grid, is
    // accepted.
    EXPECT_TRUE(f.m().ApplyCells(&list, incoming, 0, 99, &base));
    EXPECT_TRUE(f.m().IsDirty());
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"new0|user|20|"});
    EXPECT_EQ(list.GetCount(), 1u);

    // Takes back only what the merge stored; the user's change was a command of its own and stays.
    list.Undo();
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"00|user|20|"});
    // Without a base the incoming grid wins everywhere it differs.
    CommandList all;
    EXPECT_TRUE(f.m().ApplyCells(&all, incoming, 0, 3));
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"new0|new1|20|"});
}

TEST(MatrixEdits, ApplyCellsRefusesMismatchedGridsAndEmptyRanges)
{
    Fixture f(1, 3);
    CommandList list;
    const CellGrid incoming{{Subject("a"), Subject("b"), Subject("c")}};
    f.rec.events.clear();
    // The range starts where it ends, so it covers nothing. The two calls below fail on shape
    // instead: a row of one cell against three, and no rows at all.
    EXPECT_FALSE(f.m().ApplyCells(&list, incoming, 2, 2));
    EXPECT_FALSE(f.m().ApplyCells(&list, {{Subject("a")}}, 0, 3));
    EXPECT_FALSE(f.m().ApplyCells(&list, {}, 0, 3));
    EXPECT_TRUE(f.rec.events.empty());
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"00|10|20|"});
    // A base of the wrong shape is ignored, not trusted.
    const CellGrid badBase{{Subject("x")}};
    // The base has one cell against three, so the call goes on as if none had been given and the
    // incoming grid wins everywhere.
    EXPECT_TRUE(f.m().ApplyCells(&list, incoming, 0, 3, &badBase));
    EXPECT_EQ(GridNames(f.m()), std::vector<std::string>{"a|b|c|"});
}

namespace {

// Fills every place of an inserted row, as a week pattern gives a new teacher the named hours.
struct RowFiller : HeaderCellListBaseEventReceiver {
    MatrixBase2* matrix = nullptr;
    void OnAfterInsert(HeaderCellListBase* /*list*/, int index, CellBase2* /*cell*/, CommandList* /*followers*/) override
    {
        // Runs after the insert, when the matrix already has the new row to store into. The
        // commands SetCell answers are dropped, so this filling is no part of an undo.
        for (unsigned x = 0; x < matrix->GetColCount(); ++x)
            matrix->SetCell(CPoint(static_cast<int>(x), index), Subject("filled"));
    }
};

} // namespace

TEST(MatrixEdits, DeletingARowKeepsEveryPlaceSoThatItsUndoPutsTheRowBackAsItWas)
{
    auto tmpl = std::make_shared<CellClass2>();
    Fixture f(4, 3, tmpl);
    // One place of row 2 already holds a template copy: the undo must give that back too, whatever
    // the list's insert made of the new row.
    ASSERT_TRUE(f.m().SetCell(CPoint(1, 2), nullptr));
    RowFiller filler;
    filler.matrix = f.matrix.get();
    // The undo inserts the row again and so wakes the filler, which writes into the new row. The
    // old places must be put back after that, or the row would read "filled".
    f.rows->AddReceiver(&filler);
    f.rec.events.clear();
    auto cmd = f.rows->DelCell(2);
    ASSERT_TRUE(cmd);
    auto* del = dynamic_cast<HeaderCellListBase::CommandDel*>(cmd.get());
    ASSERT_NE(del, nullptr);
    // The deletion records what the row's places held as followers; they are what the undo
    // restores the places from.
    EXPECT_FALSE(del->GetFollowers().IsEmpty());
    EXPECT_EQ(f.m().GetCells().size(), 3u);
    ASSERT_GE(f.rec.events.size(), 2u);
    // Only the last two events are pinned: the change and then the new size, after whatever the
    // single places sent.
    EXPECT_EQ(f.rec.events[f.rec.events.size() - 2], "changed");
    EXPECT_EQ(f.rec.events.back(), "size");

    cmd->Undo();
    EXPECT_EQ(GridNames(f.m())[2], "02|_|22|");
    // The filler was declared after the fixture and dies first, so the list must forget it before
    // the test ends.
    f.rows->RemoveReceiver(&filler);
}

TEST(MatrixEdits, ListsOtherThanItsOwnAreIgnored)
{
    Fixture f(2, 2);
    auto other = SubjectList({"x", "y"});
    // The matrix is bound to its own two lists, but now hears of this one as well. Having the same
    // length, its indexes would fit the grid, so a mix-up would show in the names.
    other->AddReceiver(f.matrix.get());
    ASSERT_TRUE(other->DelCell(0));
    ASSERT_TRUE(other->AddCell(0, Subject("z")));
    ASSERT_TRUE(other->SwapCell(0, 1));
    EXPECT_EQ(GridNames(f.m()), (std::vector<std::string>{"00|10|", "01|11|"}));
    EXPECT_TRUE(f.rec.events.empty());
}

namespace {

struct StoreCase {
    // Also serves as the gtest parameter name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    bool moves;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*run)(Fixture& f);
    // Runs before the first revision is taken, so that its own stores do not make the case pass.
    void (*prepare)(Fixture& f) = nullptr;
};

// A row or column whose places already hold template copies leaves without a store of its own.
void ClearRow1(Fixture& f)
{
    for (int x = 0; x < 3; ++x)
        f.m().SetCell(CPoint(x, 1), nullptr);
}
void ClearColumn0(Fixture& f)
{
    for (int y = 0; y < 3; ++y)
        f.m().SetCell(CPoint(0, y), nullptr);
}

class MatrixStoreRevision : public ::testing::TestWithParam<StoreCase> {};

} // namespace

// A reader that kept the grid's cells at one store revision trusts them while it stays: every way a
// place can come to hold another cell must move it, and a read must not.
TEST_P(MatrixStoreRevision, MovesWithEveryStoreAndNeverWithARead)
{
    const StoreCase& c = GetParam();
    Fixture f(3, 3, std::make_shared<CellClass2>());
    if (c.prepare)
        c.prepare(f);
    // Reads once beforehand, so that whatever a first read has to catch up with is not counted
    // against the case.
    f.m().GetCells();
    const std::uint64_t before = f.m().GetStoreRevision();
    c.run(f);
    // Only a difference is asked for; how far one edit moves the revision is left open.
    EXPECT_EQ(f.m().GetStoreRevision() != before, c.moves) << c.name;
}

// The cases that delete a row or column of template copies matter because no place is stored there
// first, so the removal alone has to move the revision. The write through KindCells goes past
// SetCell and must be noticed too. Setting an equal cell is refused and moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, MatrixStoreRevision,
    ::testing::Values(
        StoreCase{"Set", true, [](Fixture& f) { f.m().SetCell(CPoint(1, 1), Subject("n")); }},
        StoreCase{"UndoOfASet",
                  true,
                  [](Fixture& f) {
                      auto command = f.m().SetCell(CPoint(1, 1), Subject("n"));
                      // The set alone would satisfy the outer check, so the undo is held against
                      // the revision reached after the set.
                      const std::uint64_t done = f.m().GetStoreRevision();
                      command->Undo();
                      EXPECT_NE(f.m().GetStoreRevision(), done);
                  }},
        StoreCase{"ClearToTheTemplate", true, [](Fixture& f) { f.m().SetCell(CPoint(0, 2), nullptr); }},
        StoreCase{"ReplaceInARun",
                  true,
                  [](Fixture& f) { MatrixBase2::CommandSetRun().Replace(&f.m(), CPoint(2, 0), Subject("n")); }},
        StoreCase{"Fill", true, [](Fixture& f) { f.m().Fill({CPoint(0, 0)}, Subject("n")); }},
        StoreCase{"FillEach", true, [](Fixture& f) { f.m().FillEach({CPoint(2, 2)}, {Subject("n")}); }},
        StoreCase{"SwapPlaces", true, [](Fixture& f) { f.m().SwapCell(CPoint(0, 0), CPoint(1, 0)); }},
        StoreCase{"SwapColumns", true, [](Fixture& f) { f.m().SwapCol(0, 2); }},
        StoreCase{"RowAdded", true, [](Fixture& f) { f.rows->AddCell(1, Subject("n")); }},
        StoreCase{"RowDeleted", true, [](Fixture& f) { f.rows->DelCell(1); }},
        StoreCase{"RowOfTemplatesDeleted", true, [](Fixture& f) { f.rows->DelCell(1); }, ClearRow1},
        StoreCase{"RowsSwapped", true, [](Fixture& f) { f.rows->SwapCell(0, 2); }},
        StoreCase{"ColumnAdded", true, [](Fixture& f) { f.cols->AddCell(3, Subject("n")); }},
        StoreCase{"ColumnDeleted", true, [](Fixture& f) { f.cols->DelCell(0); }},
        StoreCase{"ColumnOfTemplatesDeleted", true, [](Fixture& f) { f.cols->DelCell(0); }, ClearColumn0},
        StoreCase{"ColumnsSwapped", true, [](Fixture& f) { f.cols->SwapCell(0, 1); }},
        StoreCase{"BoundAgain", true, [](Fixture& f) { f.m().Init(f.cols, f.rows, CellGrid(), nullptr); }},
        StoreCase{"Reset", true, [](Fixture& f) { f.m().Reset(); }},
        StoreCase{"AKindsOwnStore", true, [](Fixture& f) { f.matrix->KindCells()[1][2] = Subject("n"); }},
        StoreCase{"SetOfAnEqualCell", false,
                  [](Fixture& f) { f.m().SetCell(CPoint(1, 1), f.m().GetCells()[1][1]->Clone()); }},
        StoreCase{"Reads", false, [](Fixture& f) {
                      f.m().GetCell(CPoint(1, 1));
                      f.m().FindCell(f.m().GetCells()[2][2].get());
                      f.m().BringUpToDate();
                      // Selecting changes a cell but not which cell stands in the place, so it
                      // counts as a read here.
                      f.m().GetCells()[0][0]->SetSelect(true);
                      f.m().ClearAllSelect();
                  }}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });
