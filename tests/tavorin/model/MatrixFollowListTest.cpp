/*
 * Checks that a matrix bound to a row list and a column list keeps its grid in step when either
 * list gains, loses, swaps or replaces a header. The edits go to the list, the matrix is only read
 * afterwards, and the command returned by the edit is then undone and redone. The cases run with
 * subject, teacher and period headers. Grid rows are compared as strings in which a bar follows
 * each name.
 */
#include "MatrixTestSupport.h"

#include "CellPeriod.h"
#include "HeaderLists.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace mtest;

namespace {

// The list classes a matrix is bound to, with a cell of each one's kind.
enum class ListKind { Subjects, Teachers, Periods };

// Period cells all get the same date and period number, so the name set at the end is what tells
// them apart in the comparisons.
CellPtr MakeCell(ListKind kind, const std::string& name)
{
    CellPtr cell;
    switch (kind) {
    case ListKind::Subjects: cell = std::make_shared<CellSubject2>(); break;
    case ListKind::Teachers: cell = std::make_shared<CellTeacher2>(); break;
    case ListKind::Periods: cell = std::make_shared<CellHour2>(Date(2026, 4, 6), 1); break;
    }
    cell->SetName(name);
    return cell;
}

HeaderCellListPtr MakeList(ListKind kind, const std::vector<std::string>& names)
{
    HeaderCellListPtr list;
    switch (kind) {
    case ListKind::Subjects: list = std::make_shared<HeaderSubjectCellList>(); break;
    case ListKind::Teachers: list = std::make_shared<HeaderTeacherCellList>(); break;
    case ListKind::Periods: list = std::make_shared<HeaderHourCellList>(); break;
    }
    CellVector cells;
    for (const std::string& n : names)
        cells.push_back(MakeCell(kind, n));
    list->SetCells(cells, true);
    return list;
}

// Grid and headers hold the state expected after the edit; the state before it is the same for all
// cases. With rowList false the edit goes to the column list.
struct FollowCase {
    const char* what;
    bool rowList;
    char op; // a add, d delete, s swap, t set
    std::vector<std::string> grid;
    std::vector<std::string> headers;
};

class MatrixFollowsList : public ::testing::TestWithParam<std::tuple<FollowCase, ListKind>> {};

// Follows each list change through the bound matrix and compares the whole state after do, undo and
// redo, twice over.
TEST_P(MatrixFollowsList, ThroughUndoAndRedo)
{
    const auto& [c, kind] = GetParam();
    auto rows = MakeList(kind, {"r0", "r1", "r2"});
    auto cols = MakeList(kind, {"c0", "c1", "c2"});
    CellGrid grid;
    for (int y = 0; y < 3; ++y) {
        grid.emplace_back();
        // Cells are named column first: "20" stands at x 2, y 0, so the first row reads
        // "00|10|20|".
        for (int x = 0; x < 3; ++x)
            grid.back().push_back(Subject(std::to_string(x) + std::to_string(y)));
    }
    PlainMatrix m;
    m.Init(cols, rows, grid, std::make_shared<CellClass2>());
    MatrixRecorder rec;
    // Added after Init, so the events seen below come from the list edit alone.
    m.AddReceiver(&rec);
    auto& list = c.rowList ? rows : cols;
    const std::vector<std::string> gridBefore = GridNames(m);
    const std::vector<std::string> headersBefore = Names(*list);

    std::shared_ptr<CommandBase> cmd;
    switch (c.op) {
    case 'a': cmd = list->AddCell(1, MakeCell(kind, "new")); break;
    case 'd': cmd = list->DelCell(1); break;
    case 's': cmd = list->SwapCell(0, 2); break;
    case 't': cmd = list->SetCell(1, MakeCell(kind, "renamed")); break;
    }
    ASSERT_TRUE(cmd) << c.what;
    EXPECT_FALSE(rec.events.empty()) << c.what;
    // The first pass checks what the list call itself left behind, the second what Do left after
    // an Undo.
    for (int cycle = 0; cycle < 2; ++cycle) {
        EXPECT_EQ(GridNames(m), c.grid) << c.what << " after do " << cycle;
        EXPECT_EQ(Names(*list), c.headers) << c.what;
        EXPECT_EQ(m.GetRowCount(), rows->GetCount());
        EXPECT_EQ(m.GetCells().size(), rows->GetCount());
        for (const CellRow& row : m.GetCells())
            EXPECT_EQ(row.size(), cols->GetCount()) << c.what;
        cmd->Undo();
        EXPECT_EQ(GridNames(m), gridBefore) << c.what << " after undo " << cycle;
        EXPECT_EQ(Names(*list), headersBefore) << c.what;
        cmd->Do();
    }
}

// Eight edits times three kinds give 24 tests. Adding a row at index 1 puts a row of "_" places
// between r0 and r1; adding a column there turns "00|10|20|" into "00|_|10|20|". Setting a header
// changes its name and leaves the grid as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixFollowsList,
    ::testing::Combine(
        ::testing::Values(
            FollowCase{"row add", true, 'a', {"00|10|20|", "_|_|_|", "01|11|21|", "02|12|22|"}, {"r0", "new", "r1", "r2"}},
            FollowCase{"row delete", true, 'd', {"00|10|20|", "02|12|22|"}, {"r0", "r2"}},
            FollowCase{"row swap", true, 's', {"02|12|22|", "01|11|21|", "00|10|20|"}, {"r2", "r1", "r0"}},
            FollowCase{"row set", true, 't', {"00|10|20|", "01|11|21|", "02|12|22|"}, {"r0", "renamed", "r2"}},
            FollowCase{"column add", false, 'a', {"00|_|10|20|", "01|_|11|21|", "02|_|12|22|"}, {"c0", "new", "c1", "c2"}},
            FollowCase{"column delete", false, 'd', {"00|20|", "01|21|", "02|22|"}, {"c0", "c2"}},
            FollowCase{"column swap", false, 's', {"20|10|00|", "21|11|01|", "22|12|02|"}, {"c2", "c1", "c0"}},
            FollowCase{"column set", false, 't', {"00|10|20|", "01|11|21|", "02|12|22|"}, {"c0", "renamed", "c2"}}),
        ::testing::Values(ListKind::Subjects, ListKind::Teachers, ListKind::Periods)));

} // namespace
