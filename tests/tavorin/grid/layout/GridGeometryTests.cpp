#include "GridGeometry.h"

#include <gtest/gtest.h>

namespace {

// Three columns (widths 40, 20, 30) over two rows of 16; columns 0 and 2 shown, row 1 shown before row 0.
GridGeometry SkippingGeometry()
{
    GridGeometry g;
    g.SetCellSize(GridSize{40, 16});
    g.SetColWidths({40, 20, 30});
    g.BuildPositions(2, 3, [](GridDisplayMap& m) {
        m.dispColToCol = {0, 2};
        m.colToDispCol = {0, -1, 1};
        m.dispRowToRow = {1, 0};
        m.rowToDispRow = {1, 0};
    });
    return g;
}

TEST(GridGeometry, BoundariesRunOverTheDisplayedColumnsOnly)
{
    const GridGeometry g = SkippingGeometry();
    EXPECT_EQ(g.GetColBounds(), (std::vector<int>{0, 40, 60, 90}));
    EXPECT_EQ(g.GetDisplayColBounds(), (std::vector<int>{0, 40, 70}));
    EXPECT_EQ(g.GetDisplayRowBounds(), (std::vector<int>{0, 16, 32}));
    // Each cell spans exactly its own displayed column, without its left and top grid line.
    EXPECT_EQ(g.GetDisplayCellRect(CPoint(1, 0)), GridRect(41, 1, 70, 16));
    EXPECT_EQ(g.GetCellRectOfMatrixPos(CPoint(2, 0)), GridRect(41, 17, 70, 32));
    // A hidden column has no display index: both its edges are 0.
    EXPECT_EQ(g.GetCellRectOfMatrixPos(CPoint(1, 0)), GridRect(0, 17, 0, 32));
    EXPECT_TRUE(g.GetDisplayCellRect(CPoint(2, 0)).IsEmpty());
    EXPECT_TRUE(g.GetDisplayCellRect(CPoint(-1, 0)).IsEmpty());
}

TEST(GridGeometry, MapsBetweenDisplayAndMatrix)
{
    const GridGeometry g = SkippingGeometry();
    EXPECT_EQ(g.DisplayToMatrix(CPoint(1, 0)), CPoint(2, 1));
    EXPECT_EQ(g.MatrixToDisplay(CPoint(2, 1)), CPoint(1, 0));
    EXPECT_EQ(g.MatrixToDisplay(CPoint(1, 0)), CPoint(-1, 1));
    EXPECT_EQ(g.DisplayToMatrix(CPoint(-1, 5)), CPoint(-1, -1));
    EXPECT_EQ(g.GetDisplayCount(), (GridSize{2, 2}));
}

TEST(GridGeometry, MergedRowsShareOneDisplayRow)
{
    GridGeometry g;
    g.SetCellSize(GridSize{48, 16});
    g.BuildPositions(3, 1, [](GridDisplayMap& m) {
        m.dispColToCol = {0};
        m.colToDispCol = {0};
        m.dispRowToRow = {0, 2};
        m.rowToDispRow = {0, 0, 1};
    });
    EXPECT_EQ(g.MatrixToDisplay(CPoint(0, 1)), CPoint(0, 0));
    EXPECT_EQ(g.GetCellRectOfMatrixPos(CPoint(0, 1)), g.GetCellRectOfMatrixPos(CPoint(0, 0)));
    EXPECT_EQ(g.GetDisplayRowBounds(), (std::vector<int>{0, 16, 32}));
}

struct HitCase {
    CPoint content;
    bool boundary;
    CPoint expected;
};

class GridGeometryHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(GridGeometryHit, FindsTheIntervalOrBoundary)
{
    const GridGeometry g = SkippingGeometry();
    EXPECT_EQ(g.HitTest(GetParam().content, GetParam().boundary), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridGeometryHit,
    ::testing::Values(
        // Cell mode: a point on a boundary belongs to the cell on its right (or below).
        HitCase{{0, 0}, false, {0, 0}}, HitCase{{39, 15}, false, {0, 0}}, HitCase{{40, 16}, false, {1, 1}},
        HitCase{{69, 31}, false, {1, 1}},
        // Beyond the last boundary: -1; a miss on the column answers no row either.
        HitCase{{10, 32}, false, {0, -1}}, HitCase{{70, 5}, false, {-1, -1}}, HitCase{{-1, 5}, false, {-1, -1}},
        // Boundary mode: on a boundary its index, inside an interval the next one, beyond the end the count.
        HitCase{{40, 16}, true, {1, 1}}, HitCase{{41, 17}, true, {2, 2}}, HitCase{{0, 0}, true, {0, 0}},
        HitCase{{500, 500}, true, {2, 2}}, HitCase{{-5, -5}, true, {0, 0}}));

TEST(GridGeometry, EmptyMatrixHitsNothing)
{
    GridGeometry g;
    g.BuildPositions(0, 0, nullptr);
    EXPECT_EQ(g.HitTest(CPoint(0, 0), false), CPoint(-1, -1));
    EXPECT_EQ(g.HitTest(CPoint(5, 5), false), CPoint(-1, -1));
    EXPECT_TRUE(g.GetDisplayCellRect(CPoint(0, 0)).IsEmpty());
    GridGeometry none;
    EXPECT_EQ(none.HitTest(CPoint(0, 0), true), CPoint(-1, -1));
}

TEST(GridGeometry, CellSizeUsesTheVectorsOnlyWhenBothAreSet)
{
    GridGeometry g;
    g.SetCellSize(GridSize{40, 16});
    g.SetColWidths({25, 35});
    EXPECT_EQ(g.GetCellSize(CPoint(1, 0)), (GridSize{40, 16}));
    g.SetRowHeights({20});
    EXPECT_EQ(g.GetCellSize(CPoint(1, 0)), (GridSize{35, 20}));
    EXPECT_EQ(g.GetCellSize(CPoint(2, 1)), (GridSize{0, 0}));
    // A new default size forgets both vectors; the same size changes nothing.
    EXPECT_FALSE(g.SetCellSize(GridSize{40, 16}));
    EXPECT_TRUE(g.SetCellSize(GridSize{46, 20}));
    EXPECT_TRUE(g.GetColWidths().empty());
    EXPECT_TRUE(g.GetRowHeights().empty());
}

TEST(GridGeometry, RebuildsTheMapWhenTheMatrixSizeChanges)
{
    GridGeometry g;
    int builds = 0;
    const auto build = [&](GridDisplayMap& m) {
        ++builds;
        m.MapIdentity(2, 2);
    };
    g.BuildPositions(2, 2, build);
    g.BuildPositions(2, 2, build);
    EXPECT_EQ(builds, 1);
    g.EnsureDisplayMap(3, 2, [&](GridDisplayMap& m) {
        ++builds;
        m.MapIdentity(3, 2);
    });
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(g.HasPositions());
}

} // namespace
