#pragma once

// Where the cells of one pane lie, in content pixels (the pane scrolled to its origin).
//
// A pane shows display rows and columns; the display map says which matrix row or column each one
// shows (a grid may hide fields or merge rows). Boundaries are running sums of the sizes: display
// column k spans [b(k), b(k + 1)), and its cell rectangle leaves out the grid line at b(k), so it is
// (b(k) + 1, b(k + 1)). Everything is rebuilt lazily after Invalidate; nothing here knows windows.

#include "GridTypes.h"

#include <functional>
#include <vector>

struct GridDisplayMap {
    std::vector<int> dispRowToRow;
    std::vector<int> dispColToCol;
    std::vector<int> rowToDispRow;
    std::vector<int> colToDispCol;

    void Clear();
    // Every row and column shows itself.
    void MapIdentity(int rows, int cols);
};

class GridGeometry {
public:
    using MapBuilder = std::function<void(GridDisplayMap&)>;

    // False when unchanged; a new size forgets the per-row and per-column sizes.
    bool SetCellSize(const GridSize& size);
    const GridSize& GetDefaultCellSize() const { return m_cellSize; }
    // Whole vectors; false when equal to the stored one. Empty means the default size everywhere.
    bool SetRowHeights(const std::vector<int>& heights);
    bool SetColWidths(const std::vector<int>& widths);
    const std::vector<int>& GetRowHeights() const { return m_rowHeights; }
    const std::vector<int>& GetColWidths() const { return m_colWidths; }

    // Drops the display map and every boundary.
    void Invalidate();

    // Builds the map when it does not have one entry per matrix row and column.
    void EnsureDisplayMap(int rows, int cols, const MapBuilder& build);
    // Builds the boundaries when they are missing (the map first).
    void BuildPositions(int rows, int cols, const MapBuilder& build);

    // (-1) for anything outside the map.
    CPoint DisplayToMatrix(const CPoint& disp) const;
    CPoint MatrixToDisplay(const CPoint& pos) const;
    // (displayed columns, displayed rows).
    GridSize GetDisplayCount() const;

    // Empty unless both display indices lie inside the boundaries.
    GridRect GetDisplayCellRect(const CPoint& disp) const;
    // By matrix position; an axis without a display index gets 0 for both edges.
    GridRect GetCellRectOfMatrixPos(const CPoint& pos) const;
    // Cell mode: the interval holding the coordinate, -1 beyond the end (a column miss answers
    // (-1, -1)). Boundary mode: the nearest boundary at or after the coordinate, the displayed
    // count beyond the end.
    CPoint HitTest(const CPoint& content, bool boundaryMode) const;
    // The cell size at a matrix position: (column width, row height), 0 beyond the vectors, when
    // both vectors are set; otherwise the default size.
    GridSize GetCellSize(const CPoint& pos) const;

    const std::vector<int>& GetDisplayColBounds() const { return m_dispColBounds; }
    const std::vector<int>& GetDisplayRowBounds() const { return m_dispRowBounds; }
    const std::vector<int>& GetColBounds() const { return m_colBounds; }
    const std::vector<int>& GetRowBounds() const { return m_rowBounds; }
    const GridDisplayMap& GetDisplayMap() const { return m_map; }
    bool HasPositions() const { return !m_colBounds.empty() && !m_rowBounds.empty(); }

private:
    GridSize m_cellSize{40, 48};
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    std::vector<int> m_colBounds;
    std::vector<int> m_rowBounds;
    std::vector<int> m_dispColBounds;
    std::vector<int> m_dispRowBounds;
    GridDisplayMap m_map;
};
