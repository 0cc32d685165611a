/*
 * Checks how a matrix ties a row list, a column list and a grid of cells together, and how it lets
 * go of them again. Bind builds the three, and the tests then edit, rebind, reset or destroy them.
 * Much of it follows the parent link from a cell to its matrix: through it a selected cell makes
 * the matrix send a refresh, so the link must be gone before the matrix is. Other tests pin the
 * recount, which Init leaves pending and the first read that needs it runs once. The rest covers
 * the muting by a command list and the search for neighbouring equal cells.
 */
#include "MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace mtest;

namespace {

// Owns the lists as well as the matrix, so a test can drop the matrix and go on using the lists
// and their cells.
struct Bound {
    std::shared_ptr<HeaderCellListT<CellSubject2>> rows;
    std::shared_ptr<HeaderCellListT<CellSubject2>> cols;
    std::shared_ptr<PlainMatrix> matrix;
};

// rows r0.., columns c0.., places named "x,y" unless a template fills them.
Bound Bind(int rowCount, int colCount, bool fillGrid, const CellPtr& tmpl = nullptr, bool shared = false)
{
    Bound b;
    std::vector<std::string> rn, cn;
    for (int i = 0; i < rowCount; ++i)
        rn.push_back("r" + std::to_string(i));
    for (int i = 0; i < colCount; ++i)
        cn.push_back("c" + std::to_string(i));
    b.rows = SubjectList(rn);
    b.cols = SubjectList(cn);
    CellGrid grid;
    // Without fillGrid an empty grid goes to Init, which then makes the places itself, as copies
    // of tmpl where one is given.
    if (fillGrid)
        for (int y = 0; y < rowCount; ++y) {
            grid.emplace_back();
            for (int x = 0; x < colCount; ++x)
                grid.back().push_back(Subject(std::to_string(x) + "," + std::to_string(y)));
        }
    b.matrix = std::make_shared<PlainMatrix>(shared);
    // Init takes the columns before the rows; both are the same type here, so swapping them would
    // compile.
    b.matrix->Init(b.cols, b.rows, grid, tmpl);
    return b;
}

} // namespace

TEST(MatrixBase, InitFillsAGridOfDistinctTemplateCopiesThatReportToTheMatrix)
{
    auto tmpl = std::make_shared<CellClass2>();
    Bound b = Bind(3, 4, false, tmpl);
    MatrixBase2& m = *b.matrix;
    ASSERT_EQ(m.GetCells().size(), 3u);
    // Collects addresses: 3 rows of 4 must give 12 different ones, so no two places share a cell.
    std::set<CellBase2*> seen;
    for (const CellRow& row : m.GetCells()) {
        ASSERT_EQ(row.size(), 4u);
        for (const CellPtr& c : row) {
            ASSERT_TRUE(c);
            EXPECT_NE(c, tmpl);
            EXPECT_EQ(c->GetCellType(), CellKind::Lesson);
            // The matrix has the receiver as a base class, whose address may differ from that of
            // the matrix, so the comparison is made on the base pointer.
            EXPECT_EQ(c->GetParent(), static_cast<CellBase2ParentEventReceiver*>(&m));
            seen.insert(c.get());
        }
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(b.rows->GetCells()[0]->GetParent(), static_cast<CellBase2ParentEventReceiver*>(&m));
    EXPECT_EQ(m.GetRowCount(), 3u);
    EXPECT_EQ(m.GetColCount(), 4u);
    // Being a receiver of the list is how the matrix hears of rows that are added, deleted or
    // swapped.
    EXPECT_TRUE(b.rows->IsReceiver(&m));
}

TEST(MatrixBase, SharedCellsKeepTheirParent)
{
    Bound b = Bind(2, 2, true, nullptr, true);
    // With shared cells the matrix does not make itself the parent of its places, so their parent
    // stays null.
    EXPECT_EQ(b.matrix->GetCells()[0][0]->GetParent(), nullptr);
}

TEST(MatrixBase, InitKeepsAGridLongerThanItsLists)
{
    auto rows = SubjectList({"r0"});
    auto cols = SubjectList({"c0"});
    // Two grid rows, of two cells and one, over lists that name a single row and column.
    CellGrid grid{{Subject("a"), Subject("b")}, {Subject("c")}};
    PlainMatrix m;
    m.Init(cols, rows, grid, nullptr);
    EXPECT_EQ(GridNames(m), (std::vector<std::string>{"a|b|", "c|"}));
    // Validity follows the grid row by row: x = 1 exists in row 0 with its two cells, but not in
    // row 1 with its one.
    EXPECT_TRUE(m.IsValidPos(CPoint(1, 0)));
    EXPECT_FALSE(m.IsValidPos(CPoint(1, 1)));
}

TEST(MatrixBase, NegativePositionsAnswerNullWithoutTheRecount)
{
    Bound b = Bind(2, 2, true);
    PlainMatrix& m = *b.matrix;
    ASSERT_TRUE(m.IsDirty());
    const int before = m.updates;
    // A negative position can be answered without looking at the grid, so it leaves the pending
    // recount alone.
    EXPECT_EQ(m.GetCell(CPoint(-1, 0)), nullptr);
    EXPECT_EQ(m.GetCell(CPoint(0, -1)), nullptr);
    EXPECT_EQ(m.updates, before);
    EXPECT_TRUE(m.IsDirty());
    // Any other read runs it, once.
    EXPECT_EQ(m.GetCell(CPoint(2, 0)), nullptr);
    EXPECT_EQ(m.updates, before + 1);
    EXPECT_FALSE(m.IsDirty());
    EXPECT_EQ(m.GetCell(CPoint(1, 1))->GetName(), "1,1");
    EXPECT_EQ(m.updates, before + 1);
    // GetCellPtr answers a reference, so outside the grid it needs something to refer to: one
    // common empty pointer, recognised here by its address.
    EXPECT_EQ(&m.GetCellPtr(CPoint(9, 9)), &CellBase2::EmptyCell());
}

TEST(MatrixBase, FindCellAnswersThePlaceOfTheStoredObjectOnly)
{
    Bound b = Bind(2, 3, true);
    MatrixBase2& m = *b.matrix;
    CellBase2* stored = m.GetCell(CPoint(2, 1));
    EXPECT_EQ(m.FindCell(stored), CPoint(2, 1));
    auto given = Subject("new");
    ASSERT_TRUE(m.SetCell(CPoint(0, 0), given));
    // The matrix stored a copy, so the caller's object is not found; (-1, -1) means no place.
    EXPECT_EQ(m.FindCell(given.get()), CPoint(-1, -1));
    EXPECT_EQ(m.FindCell(nullptr), CPoint(-1, -1));
}

TEST(MatrixBase, HeaderCellsAnswerByPosition)
{
    Bound b = Bind(2, 3, true);
    MatrixBase2& m = *b.matrix;
    // A row header is picked by y alone, so an x of -1 does no harm; the column header below uses
    // only x.
    EXPECT_EQ(m.GetRowHeaderCell(CPoint(-1, 1))->GetName(), "r1");
    EXPECT_EQ(m.GetRowHeaderCell(CPoint(0, 2)), nullptr);
    EXPECT_EQ(m.GetColHeaderCell(CPoint(2, -1))->GetName(), "c2");
}

TEST(MatrixBase, ClearAllSelectAnswersWhetherAnythingWasSelectedAndRedrawsOnlyThen)
{
    Bound b = Bind(2, 2, true);
    MatrixBase2& m = *b.matrix;
    MatrixRecorder rec;
    m.AddReceiver(&rec);
    EXPECT_FALSE(m.ClearAllSelect());
    EXPECT_TRUE(rec.events.empty());

    m.GetCell(CPoint(1, 0))->SetSelect(true);
    b.cols->GetCells()[1]->SetSelect(true);
    // Selecting has sent refreshes of its own, which must not count below.
    rec.events.clear();
    EXPECT_TRUE(m.ClearAllSelect());
    // Two refreshes for the two cells deselected, a place and a column header.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"refresh", "refresh"}));
    EXPECT_FALSE(b.cols->GetCells()[1]->IsSelect());
}

TEST(MatrixBase, ClearAllSelectStillDeselectsWhatItsUnselectedLessonsReach)
{
    // One teacher is used by both lessons and is itself no place of the grid.
    auto teacher = Teacher("佐藤");
    CellGrid grid(1);
    for (int x = 0; x < 2; ++x)
        grid[0].push_back(std::make_shared<CellClass2>(teacher, Room("1-1"), Subject("国語")));
    auto matrix = std::make_shared<PlainMatrix>(false);
    matrix->Init(SubjectList({"c0", "c1"}), SubjectList({"r0"}), grid, nullptr);
    teacher->SetSelect(true);
    // No place or header was selected, so the answer is false, yet the teacher reached through the
    // lessons is deselected. False therefore does not mean that nothing changed.
    EXPECT_FALSE(matrix->ClearAllSelect());
    EXPECT_FALSE(teacher->IsSelect());
}

TEST(MatrixBase, ResetUnbindsAndTakesBackEveryParentLink)
{
    Bound b = Bind(2, 2, true);
    MatrixBase2& m = *b.matrix;
    // Held here so that the cell outlives the reset and its parent link can still be read.
    CellPtr cell = m.GetCells()[0][0];
    MatrixRecorder rec;
    m.AddReceiver(&rec);
    m.Reset();
    EXPECT_EQ(m.GetRowCount(), 0u);
    EXPECT_TRUE(m.GetCells().empty());
    EXPECT_FALSE(b.rows->IsReceiver(&m));
    EXPECT_EQ(cell->GetParent(), nullptr);
    EXPECT_EQ(b.rows->GetCells()[0]->GetParent(), nullptr);
    EXPECT_EQ(rec.events, std::vector<std::string>{"changed"});
}

TEST(MatrixBase, AHeaderSharedByTwoMatricesReportsToTheLastBoundAndSurvivesTheFirstGoing)
{
    auto rows = SubjectList({"r0"});
    auto cols = SubjectList({"c0"});
    auto first = std::make_shared<PlainMatrix>();
    auto second = std::make_shared<PlainMatrix>();
    first->Init(cols, rows, {}, nullptr);
    // A header cell has a single parent, so the later Init takes the link over from the first
    // matrix.
    second->Init(cols, rows, {}, nullptr);
    CellBase2* header = rows->GetCells()[0].get();
    // The first matrix may take back only links that still point to itself; clearing them all
    // would cut the header off from the second.
    first.reset();
    EXPECT_EQ(header->GetParent(), static_cast<CellBase2ParentEventReceiver*>(second.get()));
    second->Init(SubjectList({"x"}), SubjectList({"y"}), {}, nullptr);
    EXPECT_EQ(header->GetParent(), nullptr);
}

// A selected master cell must never call into a matrix that was unbound or destroyed (ASan run).
TEST(MatrixBase, SelectedHeaderCellOutlivesItsMatrixSafely)
{
    // Three ways to go: 0 resets the matrix, 1 binds it to other lists, 2 destroys it while still
    // bound.
    for (int how = 0; how < 3; ++how) {
        auto rows = SubjectList({"r0", "r1"});
        auto cols = SubjectList({"c0"});
        auto m = std::make_shared<PlainMatrix>();
        m->Init(cols, rows, {}, std::make_shared<CellClass2>());
        MatrixRecorder rec;
        m->AddReceiver(&rec);
        CellPtr header = rows->GetCells()[1];
        ASSERT_TRUE(header->SetSelect(true));
        EXPECT_EQ(rec.events, std::vector<std::string>{"refresh"}) << how;
        if (how == 0)
            m->Reset();
        else if (how == 1)
            m->Init(SubjectList({"a"}), SubjectList({"b"}), {}, nullptr);
        m.reset();
        // The list outlives the matrix and must not try to tell it about the clear.
        rows->Clear();
        // A change of selection goes through the parent link, so a link left behind would call
        // into the destroyed matrix here.
        EXPECT_TRUE(header->SetSelect(false)) << how;
        EXPECT_TRUE(header->SetSelect(true)) << how;
        header.reset(); // dies selected
    }
}

TEST(MatrixBase, CommandListRunMutesTheMatrixAndEndsWithOneChange)
{
    Bound b = Bind(2, 2, true);
    MatrixBase2& m = *b.matrix;
    MatrixRecorder rec;
    m.AddReceiver(&rec);
    auto list = std::make_shared<CommandList>();
    list->AddReceiver(&m);
    // Attaching the matrix to the command list already sends one change, before any command has
    // run.
    EXPECT_EQ(rec.events, std::vector<std::string>{"changed"});
    list->Add(m.SetCell(CPoint(0, 0), Subject("p")));
    list->Add(m.SetCell(CPoint(1, 1), Subject("q")));
    rec.events.clear();
    // Two single stores are taken back, but the matrix is muted meanwhile, so its receivers see
    // one change instead of an event for each place.
    list->Undo();
    EXPECT_EQ(rec.events, std::vector<std::string>{"changed"});
    EXPECT_EQ(GridNames(m), (std::vector<std::string>{"0,0|1,0|", "0,1|1,1|"}));
    rec.events.clear();
    list->Do();
    EXPECT_EQ(rec.events, std::vector<std::string>{"changed"});
    EXPECT_FALSE(m.IsMuted());
}

namespace {

// Cells that match when their first letter is equal.
class Letter : public CellSubject2 {
public:
    explicit Letter(const std::string& n) { SetName(n); }
    bool IsSameCell(const CellBase2& other) const override { return GetName()[0] == other.GetName()[0]; }
};

CellPtr L(const char* n)
{
    return n ? std::make_shared<Letter>(n) : nullptr;
}

} // namespace

// first and end limit the columns, with end not included: 3, 4 leaves only column 3. The list out
// is compared in the order found and does not contain the asked place itself.
struct SameCase {
    const char* what;
    bool vertical;
    bool horizontal;
    CPoint pos;
    int first;
    int end;
    bool answer;
    std::vector<CPoint> out;
};

class MatrixCollectSame : public ::testing::TestWithParam<SameCase> {};

TEST_P(MatrixCollectSame, FindsTheRunAndTheColumnsItCovers)
{
    //      x: 0    1    2    3    4
    // y 0:   a1   a2   b1   a3   a4
    // y 1:   a5   -    a6   a7   b2
    // y 2:   b3   a8   a9   c1   a10
    auto rows = SubjectList({"r0", "r1", "r2"});
    auto cols = SubjectList({"c0", "c1", "c2", "c3", "c4"});
    CellGrid grid{{L("a1"), L("a2"), L("b1"), L("a3"), L("a4")},
                  {L("a5"), L(nullptr), L("a6"), L("a7"), L("b2")},
                  {L("b3"), L("a8"), L("a9"), L("c1"), L("a10")}};
    PlainMatrix m;
    m.Init(cols, rows, grid, nullptr);
    const SameCase& c = GetParam();
    // Starts with a stray point, so that a call that adds to the list without emptying it first
    // fails.
    std::vector<CPoint> out{CPoint(42, 42)};
    CellBase2* cell = m.GetCell(c.pos);
    EXPECT_EQ(m.CollectSameCells(cell, c.vertical, c.horizontal, c.pos, out, c.first, c.end), c.answer) << c.what;
    EXPECT_EQ(out, c.out) << c.what;
}

// For "both" at (3,1), the run in row 1 goes left to (2,1) and stops at the empty place, so it
// covers columns 2 and 3. Column 2 then finds a9 at (2,2), whose own run adds (1,2); column 3
// finds a3 at (3,0), whose run adds (4,0). A horizontal search answers true even for a run of one,
// while a vertical one needs a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixCollectSame,
    ::testing::Values(
        SameCase{"both off", false, false, CPoint(0, 0), 0, 5, false, {}},
        SameCase{"run right then left", false, true, CPoint(1, 0), 0, 5, true, {CPoint(0, 0)}},
        SameCase{"run stops at the range", false, true, CPoint(3, 0), 3, 4, true, {}},
        SameCase{"run of one still answers true", false, true, CPoint(2, 1), 2, 3, true, {}},
        SameCase{"vertical in own column", true, false, CPoint(2, 1), 0, 5, true, {CPoint(2, 2)}},
        SameCase{"vertical without a match", true, false, CPoint(4, 1), 0, 5, false, {}},
        SameCase{"both: run widens the columns", true, true, CPoint(3, 1), 0, 5, true,
                 {CPoint(2, 1), CPoint(2, 2), CPoint(1, 2), CPoint(3, 0), CPoint(4, 0)}}));

TEST(MatrixBase, CellsLeavingTheMatrixNeverKeepALinkToIt)
{
    Bound b = Bind(3, 2, true);
    // The header and a cell of the row are held, so that both live on after the row is deleted and
    // can be tried once the matrix is gone.
    CellPtr header = b.rows->GetCells()[1];
    CellPtr rowCell = b.matrix->GetCells()[1][0];
    ASSERT_TRUE(b.rows->DelCell(1));
    EXPECT_EQ(header->GetParent(), nullptr);
    EXPECT_EQ(rowCell->GetParent(), nullptr);

    // Locked after binding: a replaced cell keeps its selection but lets go of the matrix.
    ASSERT_TRUE(b.matrix->SetSharedCells(true));
    CellPtr locked = b.matrix->GetCells()[0][0];
    locked->SetSelect(true);
    ASSERT_TRUE(b.matrix->SetCell(CPoint(0, 0), Subject("x")));
    EXPECT_TRUE(locked->IsSelect());
    EXPECT_EQ(locked->GetParent(), nullptr);

    b.matrix.reset();
    EXPECT_TRUE(header->SetSelect(true));
    EXPECT_TRUE(rowCell->SetSelect(true));
    EXPECT_TRUE(locked->SetSelect(false));
}

TEST(MatrixBase, BringUpToDateRunsThePendingRecount)
{
    Bound b = Bind(1, 1, true);
    ASSERT_TRUE(b.matrix->IsDirty());
    b.matrix->BringUpToDate();
    EXPECT_FALSE(b.matrix->IsDirty());
    EXPECT_EQ(b.matrix->updates, 1);
}

TEST(MatrixBase, ARecountThatReadsItsOwnMatrixRunsOnce)
{
    class Reading : public PlainMatrix {
    public:
        // Both reads come while the recount is running. If they started it again, it would call
        // itself without end.
        bool onUpdate() override
        {
            ++updates;
            seenRows = GetRowCount();
            return GetCell(CPoint(0, 0)) != nullptr;
        }
        unsigned seenRows = 0;
    } m;
    m.Init(SubjectList({"c"}), SubjectList({"r0", "r1"}), {{Subject("a")}}, nullptr);
    EXPECT_EQ(m.GetColCount(), 1u);
    EXPECT_EQ(m.updates, 1);
    // The recount sees two rows, as many as the row list names, though the grid given has only
    // one.
    EXPECT_EQ(m.seenRows, 2u);
    EXPECT_FALSE(m.IsDirty());
}

// The owner may empty or replace a bound list without rebinding first; the cells it took out must not
// keep a link to the matrix (ASan run).
TEST(MatrixBase, HeaderCellsTakenOutByClearOrReplaceForgetTheMatrix)
{
    for (bool clear : {true, false}) {
        Bound b = Bind(2, 2, true);
        CellPtr header = b.rows->GetCells()[0];
        if (clear)
            b.rows->Clear();
        else
            b.rows->SetCells({Subject("other")}, true);
        // The header has left the list by now, so the matrix could no longer reach it through the
        // list; the link must have been cut when the cell was taken out.
        b.matrix.reset();
        EXPECT_EQ(header->GetParent(), nullptr) << clear;
        EXPECT_TRUE(header->SetSelect(true));
    }
}
