/*
 * Checks the ordering of cell positions and the selection records that name a place in a matrix by
 * position and kind. A record reads its cells from the matrix on first use and caches them as
 * references that do not own them, so it has to be marked for refresh before it sees a replaced
 * cell. Helpers over a list of records switch the selection flag and gather the cells without
 * duplicates.
 */
#include "MatrixTestSupport.h"

#include "CellPosition.h"
#include "SelCellInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace mtest;

// Positions compare by y and then by x, so (5, 0) comes before (0, 1), and the row header (-1, 3)
// comes before (0, 3). The second (2, 2) is dropped as equal, leaving seven of the eight.
TEST(CellPosition, OrdersRowByRowWithHeadersFirst)
{
    std::set<Utils::CPointCmp> set;
    for (auto [x, y] : {std::pair{0, 1}, {5, 0}, {0, 0}, {0, -1}, {-1, 3}, {0, 3}, {2, 2}, {2, 2}})
        set.insert(Utils::CPointCmp(x, y));
    std::vector<CPoint> order(set.begin(), set.end());
    EXPECT_EQ(order, (std::vector<CPoint>{{0, -1}, {0, 0}, {5, 0}, {0, 1}, {2, 2}, {-1, 3}, {0, 3}}));

    std::set<CPointEx> ex{CPointEx(1, 1), CPointEx(1, 1), CPointEx(0, 2)};
    EXPECT_EQ(ex.size(), 2u);
    std::map<CPoint, int> map;
    map[CPoint(3, 0)] = 1;
    // (0, 0) sorts before (3, 0), the sole key, so the lookup lands on that entry.
    EXPECT_EQ(map.lower_bound(CPoint(0, 0))->second, 1);
}

namespace {

// 6 columns x 5 rows, places named "x,y".
struct Grid {
    std::shared_ptr<HeaderCellListT<CellSubject2>> rows = SubjectList({"r0", "r1", "r2", "r3", "r4"});
    std::shared_ptr<HeaderCellListT<CellSubject2>> cols = SubjectList({"c0", "c1", "c2", "c3", "c4", "c5"});
    PlainMatrix m;
    MatrixRecorder rec;
    Grid()
    {
        CellGrid grid;
        for (int y = 0; y < 5; ++y) {
            grid.emplace_back();
            for (int x = 0; x < 6; ++x)
                grid.back().push_back(Subject(std::to_string(x) + "," + std::to_string(y)));
        }
        m.Init(cols, rows, grid, nullptr);
        // Added after Init, so a test counts only the events it causes itself.
        m.AddReceiver(&rec);
    }
};

std::vector<std::string> NamesOf(const CellVector& cells)
{
    std::vector<std::string> out;
    for (const CellPtr& c : cells)
        out.push_back(c->GetName());
    return out;
}

} // namespace

// An empty cell name stands for a null cell; cells lists the grid cells that the kind adds to it.
struct RefreshCase {
    const char* what;
    CPoint pos;
    int kind;
    std::string cell;
    std::vector<std::string> cells;
};

class SelCellInfoRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(SelCellInfoRefresh, ReadsTheCellsThePositionAndKindName)
{
    Grid g;
    const RefreshCase& c = GetParam();
    SelCellInfo info(&g.m, c.pos, c.kind);
    EXPECT_TRUE(info.NeedsRefresh());
    const CellPtr cell = info.GetCell();
    EXPECT_EQ(cell ? cell->GetName() : std::string(), c.cell) << c.what;
    EXPECT_EQ(NamesOf(info.GetCells()), c.cells) << c.what;
    // Reading clears the mark even where the position names no cell, as in the last two cases.
    EXPECT_FALSE(info.NeedsRefresh()) << c.what;
}

// The row kind lists cells only on a row header: (-1, 4) gives the six cells of row 4, while a
// grid cell or a column header with that kind gives an empty list. Row 5 is one past the last
// index, 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelCellInfoRefresh,
    ::testing::Values(
        RefreshCase{"grid cell", CPoint(2, 3), SELKIND_CELL, "2,3", {}},
        RefreshCase{"whole kind on a grid cell", CPoint(2, 3), SELKIND_ROW, "2,3", {}},
        RefreshCase{"row header alone", CPoint(-1, 4), SELKIND_CELL, "r4", {}},
        RefreshCase{"whole row", CPoint(-1, 4), SELKIND_ROW, "r4", {"0,4", "1,4", "2,4", "3,4", "4,4", "5,4"}},
        RefreshCase{"whole column", CPoint(1, -1), SELKIND_COL, "c1", {"1,0", "1,1", "1,2", "1,3", "1,4"}},
        RefreshCase{"row kind on a column header", CPoint(1, -1), SELKIND_ROW, "c1", {}},
        RefreshCase{"row past the end", CPoint(0, 5), SELKIND_CELL, "", {}},
        RefreshCase{"corner", CPoint(-1, -1), SELKIND_ROW, "", {}}));

// One record has been read and the other has not, yet they are equal; a different kind or matrix
// makes them differ. A copy takes over the cached cell and needs no read of its own.
TEST(SelCellInfo, EqualityIgnoresTheRefreshStateAndTheCachedCells)
{
    Grid g;
    SelCellInfo a(&g.m, CPoint(1, 1), SELKIND_CELL);
    SelCellInfo b(&g.m, CPoint(1, 1), SELKIND_CELL);
    a.GetCell();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == SelCellInfo(&g.m, CPoint(1, 1), SELKIND_ROW));
    EXPECT_FALSE(a == SelCellInfo(nullptr, CPoint(1, 1), SELKIND_CELL));
    SelCellInfo copy(a);
    EXPECT_FALSE(copy.NeedsRefresh());
    EXPECT_EQ(copy.GetCell(), a.GetCell());
}

TEST(SelCellInfo, ReferencesDoNotKeepCellsAliveAndRefreshRereads)
{
    Grid g;
    SelCellInfo info(&g.m, CPoint(0, 0), SELKIND_CELL);
    ASSERT_EQ(info.GetCell()->GetName(), "0,0");
    // The test holds no CellPtr to the old cell, since one would keep it alive and the null check
    // below would fail.
    ASSERT_TRUE(g.m.SetCell(CPoint(0, 0), Subject("other")));
    // The old cell is gone; without a document nothing re-binds it.
    EXPECT_EQ(info.GetCell(), nullptr);
    // Without this mark the record goes on answering null instead of reading the matrix again.
    info.SetNeedsRefresh();
    EXPECT_EQ(info.GetCell()->GetName(), "other");
}

TEST(SelCellInfo, SetSelectMarksTheRowThenTheHeaderAndAnswersWhetherAnyChanged)
{
    Grid g;
    std::vector<SelCellInfo> infos{SelCellInfo(&g.m, CPoint(-1, 2), SELKIND_ROW),
                                   SelCellInfo(&g.m, CPoint(3, 2), SELKIND_CELL)};
    // The first record flags header r2 and the six cells of row 2. The second names (3, 2), which
    // is flagged by then and adds no event, hence seven.
    EXPECT_TRUE(SetSelectOfSelCellInfos(infos, true));
    EXPECT_TRUE(g.rows->GetCells()[2]->IsSelect());
    EXPECT_TRUE(g.m.GetCell(CPoint(5, 2))->IsSelect());
    EXPECT_FALSE(g.m.GetCell(CPoint(5, 1))->IsSelect());
    // Seven flags changed, each redraws once.
    EXPECT_EQ(g.rec.events.size(), 7u);
    // True means that at least one flag changed, so repeating the same call gives false, as does
    // an empty list.
    EXPECT_FALSE(SetSelectOfSelCellInfos(infos, true));
    EXPECT_TRUE(SetSelectOfSelCellInfos(infos, false));
    EXPECT_FALSE(g.m.GetCell(CPoint(3, 2))->IsSelect());
    std::vector<SelCellInfo> none;
    EXPECT_FALSE(SetSelectOfSelCellInfos(none, true));
}

// Both records for (2, 1) name a cell the column already has, and (9, 9) lies outside the grid and
// adds nothing, not even a null entry.
TEST(SelCellInfo, CellsOfAllRecordsAreListedOnce)
{
    Grid g;
    std::vector<SelCellInfo> infos{SelCellInfo(&g.m, CPoint(2, -1), SELKIND_COL),
                                   SelCellInfo(&g.m, CPoint(2, 1), SELKIND_CELL),
                                   SelCellInfo(&g.m, CPoint(2, 1), SELKIND_CELL),
                                   SelCellInfo(&g.m, CPoint(9, 9), SELKIND_CELL)};
    const std::set<CellPtr> cells = GetSelCellInfoCells(infos);
    EXPECT_EQ(cells.size(), 6u); // the header and the five cells of its column
    EXPECT_EQ(cells.count(g.m.GetCellPtr(CPoint(2, 1))), 1u);
}

// A null matrix is an accepted state: reads give null or an empty list, and selecting reports no
// change.
TEST(SelCellInfo, ARecordWithoutMatrixYieldsNothing)
{
    SelCellInfo info(nullptr, CPoint(0, 0), SELKIND_CELL);
    EXPECT_EQ(info.GetCell(), nullptr);
    EXPECT_TRUE(info.GetCells().empty());
    EXPECT_FALSE(info.SetSelect(true));
}
