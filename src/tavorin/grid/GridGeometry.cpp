/*
 * Turns cell sizes and a display map into running-sum boundaries on both axes, then answers cell
 * rectangles and hit tests from them. BuildPositions is the way in: it settles the map first, sums
 * the matrix rows and columns, and lays those sizes out again in display order. The queries are
 * const and build nothing, so without a build they find no cell. The size setters only store
 * values; boundaries already built keep the old sizes until Invalidate, or a changed row or column
 * count, drops them.
 */
#include "GridGeometry.h"

#include <algorithm>

namespace {

// Answers -1 outside the vector, negative indices included, so a missed hit test passes through
// the display map as a miss.
int At(const std::vector<int>& v, int i)
{
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : -1;
}

// Running sums starting at 0; sizes missing from the vector take the default.
std::vector<int> Bounds(const std::vector<int>& sizes, int count, int defaultSize)
{
    // Holds count + 1 entries, so item i spans bounds[i] to bounds[i + 1]. Sizes {30} with a count
    // of 3 and a default of 40 give {0, 30, 70, 110}.
    std::vector<int> bounds;
    bounds.reserve(static_cast<size_t>(count) + 1);
    bounds.push_back(0);
    for (int i = 0; i < count; ++i) {
        const int size = static_cast<size_t>(i) < sizes.size() ? sizes[static_cast<size_t>(i)] : defaultSize;
        bounds.push_back(bounds.back() + size);
    }
    return bounds;
}

// Recovers each size as the difference of two matrix boundaries and sums again in display order:
// bounds {0, 30, 70, 110} with the map {2, 0} give {0, 40, 70}.
std::vector<int> DisplayBounds(const std::vector<int>& bounds, const std::vector<int>& dispToMatrix)
{
    std::vector<int> out;
    out.reserve(dispToMatrix.size() + 1);
    out.push_back(0);
    for (int m : dispToMatrix) {
        // An entry that names no matrix item keeps its place with size 0, so indices into the
        // result still match the map.
        int size = 0;
        if (m >= 0 && static_cast<size_t>(m) + 1 < bounds.size())
            size = bounds[static_cast<size_t>(m) + 1] - bounds[static_cast<size_t>(m)];
        out.push_back(out.back() + size);
    }
    return out;
}

int HitAxis(const std::vector<int>& bounds, int v, bool boundaryMode)
{
    if (bounds.empty())
        return -1;
    const int count = static_cast<int>(bounds.size()) - 1;
    if (boundaryMode) {
        // The first boundary at or after v.
        const auto it = std::lower_bound(bounds.begin(), bounds.end(), v);
        // Past the last boundary the answer is the same as on it: with {0, 40, 80}, both 80 and 81
        // give 2.
        if (it == bounds.end())
            return count;
        return static_cast<int>(it - bounds.begin());
    }
    // The end is exclusive, so a coordinate on the last boundary is already a miss.
    if (v < bounds.front() || v >= bounds.back())
        return -1;
    // The last boundary at or before v starts the interval.
    const auto it = std::upper_bound(bounds.begin(), bounds.end(), v);
    // With {0, 40, 80}, 39 gives 0 and 40 gives 1. Where boundaries coincide, as in {0, 40, 40,
    // 80}, 40 gives 2: an item of size 0 is never hit.
    return static_cast<int>(it - bounds.begin()) - 1;
}

} // namespace

void GridDisplayMap::Clear()
{
    dispRowToRow.clear();
    dispColToCol.clear();
    rowToDispRow.clear();
    colToDispCol.clear();
}

void GridDisplayMap::MapIdentity(int rows, int cols)
{
    Clear();
    for (int r = 0; r < rows; ++r) {
        dispRowToRow.push_back(r);
        rowToDispRow.push_back(r);
    }
    for (int c = 0; c < cols; ++c) {
        dispColToCol.push_back(c);
        colToDispCol.push_back(c);
    }
}

bool GridGeometry::SetCellSize(const GridSize& size)
{
    if (size == m_cellSize)
        return false;
    m_cellSize = size;
    m_rowHeights.clear();
    m_colWidths.clear();
    return true;
}

bool GridGeometry::SetRowHeights(const std::vector<int>& heights)
{
    if (heights == m_rowHeights)
        return false;
    m_rowHeights = heights;
    return true;
}

bool GridGeometry::SetColWidths(const std::vector<int>& widths)
{
    if (widths == m_colWidths)
        return false;
    m_colWidths = widths;
    return true;
}

void GridGeometry::Invalidate()
{
    // The sizes set by the caller stay; only what is derived from them goes.
    m_map.Clear();
    m_colBounds.clear();
    m_rowBounds.clear();
    m_dispColBounds.clear();
    m_dispRowBounds.clear();
}

void GridGeometry::EnsureDisplayMap(int rows, int cols, const MapBuilder& build)
{
    // Only the counts are compared. A map that changes while the matrix keeps its row and column
    // counts is not noticed here and needs Invalidate first.
    if (static_cast<int>(m_map.rowToDispRow.size()) == rows && static_cast<int>(m_map.colToDispCol.size()) == cols)
        return;
    // The display boundaries follow the map's order, so they go with it; BuildPositions then finds
    // them empty and sums again.
    m_colBounds.clear();
    m_rowBounds.clear();
    m_dispColBounds.clear();
    m_dispRowBounds.clear();
    m_map.Clear();
    if (build)
        build(m_map);
    else
        m_map.MapIdentity(rows, cols);
}

void GridGeometry::BuildPositions(int rows, int cols, const MapBuilder& build)
{
    EnsureDisplayMap(rows, cols, build);
    if (!m_colBounds.empty() && !m_rowBounds.empty())
        return;
    // A lone 0 stands for a built but empty layout. It makes HasPositions true and keeps later
    // calls from rebuilding, while cell hit tests still miss.
    m_colBounds.assign(1, 0);
    m_rowBounds.assign(1, 0);
    m_dispColBounds.assign(1, 0);
    m_dispRowBounds.assign(1, 0);
    if (rows <= 0 || cols <= 0)
        return;
    m_colBounds = Bounds(m_colWidths, cols, m_cellSize.cx);
    m_rowBounds = Bounds(m_rowHeights, rows, m_cellSize.cy);
    m_dispColBounds = DisplayBounds(m_colBounds, m_map.dispColToCol);
    m_dispRowBounds = DisplayBounds(m_rowBounds, m_map.dispRowToRow);
}

CPoint GridGeometry::DisplayToMatrix(const CPoint& disp) const
{
    return CPoint(At(m_map.dispColToCol, disp.x), At(m_map.dispRowToRow, disp.y));
}

CPoint GridGeometry::MatrixToDisplay(const CPoint& pos) const
{
    return CPoint(At(m_map.colToDispCol, pos.x), At(m_map.rowToDispRow, pos.y));
}

GridSize GridGeometry::GetDisplayCount() const
{
    return GridSize{static_cast<int>(m_map.dispColToCol.size()), static_cast<int>(m_map.dispRowToRow.size())};
}

GridRect GridGeometry::GetDisplayCellRect(const CPoint& disp) const
{
    if (disp.x < 0 || disp.y < 0 || static_cast<size_t>(disp.x) + 1 >= m_dispColBounds.size() ||
        static_cast<size_t>(disp.y) + 1 >= m_dispRowBounds.size())
        return GridRect();
    const size_t x = static_cast<size_t>(disp.x);
    const size_t y = static_cast<size_t>(disp.y);
    // The leading edge skips the grid line: with columns 40 wide, display column 1 gets left 41
    // and right 80.
    return GridRect(m_dispColBounds[x] + 1, m_dispRowBounds[y] + 1, m_dispColBounds[x + 1], m_dispRowBounds[y + 1]);
}

GridRect GridGeometry::GetCellRectOfMatrixPos(const CPoint& pos) const
{
    // Each axis is filled on its own, so a position whose row is not displayed still gets its
    // column's left and right edges.
    const CPoint disp = MatrixToDisplay(pos);
    GridRect rect;
    if (disp.x >= 0 && static_cast<size_t>(disp.x) + 1 < m_dispColBounds.size()) {
        rect.left = m_dispColBounds[static_cast<size_t>(disp.x)] + 1;
        rect.right = m_dispColBounds[static_cast<size_t>(disp.x) + 1];
    }
    if (disp.y >= 0 && static_cast<size_t>(disp.y) + 1 < m_dispRowBounds.size()) {
        rect.top = m_dispRowBounds[static_cast<size_t>(disp.y)] + 1;
        rect.bottom = m_dispRowBounds[static_cast<size_t>(disp.y) + 1];
    }
    return rect;
}

CPoint GridGeometry::HitTest(const CPoint& content, bool boundaryMode) const
{
    const int col = HitAxis(m_dispColBounds, content.x, boundaryMode);
    if (col < 0)
        return CPoint(-1, -1);
    // A row miss keeps the column, giving (col, -1), so a caller can still tell which column lies
    // above a point below the last row.
    return CPoint(col, HitAxis(m_dispRowBounds, content.y, boundaryMode));
}

GridSize GridGeometry::GetCellSize(const CPoint& pos) const
{
    // One vector alone is not enough: with only the column widths set, this still answers the
    // default size, although the boundaries do use those widths.
    if (m_rowHeights.empty() || m_colWidths.empty())
        return m_cellSize;
    const int w = pos.x >= 0 && static_cast<size_t>(pos.x) < m_colWidths.size() ? m_colWidths[static_cast<size_t>(pos.x)] : 0;
    const int h = pos.y >= 0 && static_cast<size_t>(pos.y) < m_rowHeights.size() ? m_rowHeights[static_cast<size_t>(pos.y)] : 0;
    return GridSize{w, h};
}
