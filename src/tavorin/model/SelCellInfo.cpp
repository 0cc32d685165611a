/*
 * Resolves a selection record to live cells and sets or gathers their selected state. GetCell and
 * GetCells both go through Refresh, which asks the matrix again only while the record is marked,
 * and then lock the weak references it left. SetSelect and the two free functions build on these,
 * so a cell that is gone by then is skipped.
 */
#include "SelCellInfo.h"

#include "MatrixBase2.h"

SelCellInfo::SelCellInfo(MatrixBase2* matrix, const CPoint& pos, int kind)
    : m_matrix(matrix), m_pos(pos), m_kind(kind)
{
}

bool SelCellInfo::operator==(const SelCellInfo& other) const
{
    return m_matrix == other.m_matrix && m_pos == other.m_pos && m_kind == other.m_kind;
}

void SelCellInfo::Refresh()
{
    if (!m_matrix || !m_needsRefresh)
        return;
    m_cell = CellWeakRef();
    m_cells.clear();
    // The matrix is brought up to date before its counts are read, since the position is checked
    // against them. A position outside both axes, such as (-1, -1), matches no branch and leaves
    // the record empty.
    m_matrix->Update();
    const int cols = static_cast<int>(m_matrix->GetColCount());
    const int rows = static_cast<int>(m_matrix->GetRowCount());
    const int x = m_pos.x;
    const int y = m_pos.y;
    if (x >= 0 && x < cols && y >= 0 && y < rows) {
        m_cell = CellWeakRef(m_matrix->GetCellPtr(m_pos));
    } else if (x < 0 && y >= 0 && y < rows) {
        const CellPtr header = m_matrix->GetRowHeaderCell(m_pos);
        m_cell = CellWeakRef(header);
        // With 5 columns, (-1, 3) of this kind yields the header of row 3 and the cells (0, 3) to
        // (4, 3).
        if (header && m_kind == SELKIND_ROW)
            for (int c = 0; c < cols; ++c)
                m_cells.emplace_back(m_matrix->GetCellPtr(CPoint(c, y)));
    } else if (x >= 0 && x < cols && y < 0) {
        const CellPtr header = m_matrix->GetColHeaderCell(m_pos);
        m_cell = CellWeakRef(header);
        if (header && m_kind == SELKIND_COL)
            for (int r = 0; r < rows; ++r)
                m_cells.emplace_back(m_matrix->GetCellPtr(CPoint(x, r)));
    }
    m_needsRefresh = 0;
}

CellPtr SelCellInfo::GetCell()
{
    Refresh();
    return m_cell.Lock();
}

CellVector SelCellInfo::GetCells()
{
    Refresh();
    return CellBase2::LockCellWeakRefs(m_cells);
}

bool SelCellInfo::SetSelect(bool select)
{
    // The row's or column's cells first, the header or single cell last.
    CellVector cells = GetCells();
    // May be null when nothing resolves; the loop passes over it.
    cells.push_back(GetCell());
    bool changed = false;
    for (const CellPtr& cell : cells)
        if (cell && cell->SetSelect(select))
            changed = true;
    return changed;
}

bool SetSelectOfSelCellInfos(std::vector<SelCellInfo>& infos, bool select)
{
    bool changed = false;
    for (SelCellInfo& info : infos)
        if (info.SetSelect(select))
            changed = true;
    return changed;
}

std::set<CellPtr> GetSelCellInfoCells(std::vector<SelCellInfo>& infos)
{
    // A cell covered by both a selected row and a selected column is kept once.
    std::set<CellPtr> cells;
    for (SelCellInfo& info : infos) {
        if (CellPtr cell = info.GetCell())
            cells.insert(cell);
        for (const CellPtr& cell : info.GetCells())
            if (cell)
                cells.insert(cell);
    }
    return cells;
}
