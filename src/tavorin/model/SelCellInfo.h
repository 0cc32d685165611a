#pragma once

#include "CellBase2.h"
#include "CellPosition.h"

#include <set>
#include <vector>

class MatrixBase2;

enum SelKind {
    SELKIND_CELL = 0, // the cell or header cell at the position alone
    SELKIND_COL = 1,  // a column header cell with every cell of its column
    SELKIND_ROW = 2,  // a row header cell with every cell of its row
};

// One entry of the user's selection. Its cells are held weakly and re-read from the matrix when the
// entry is marked for refresh, so a record never keeps a cell alive and survives a cell being replaced
// (the reference finds the new cell by kind and name).
class SelCellInfo {
public:
    // Nothing is read from the matrix until the first Refresh.
    SelCellInfo(MatrixBase2* matrix, const CPoint& pos, int kind);
    SelCellInfo(const SelCellInfo&) = default;
    SelCellInfo& operator=(const SelCellInfo&) = default;
    virtual ~SelCellInfo() = default;

    // Matrix, position and kind; the refresh flag and the cached references take no part.
    bool operator==(const SelCellInfo& other) const;

    void Refresh();
    CellPtr GetCell();
    // References that cannot be resolved are left out.
    CellVector GetCells();
    // True when at least one cell changed.
    bool SetSelect(bool select);

    MatrixBase2* GetMatrix() const { return m_matrix; }
    const CPoint& GetPos() const { return m_pos; }
    int GetKind() const { return m_kind; }
    bool NeedsRefresh() const { return m_needsRefresh != 0; }
    void SetNeedsRefresh() { m_needsRefresh = 1; }

private:
    MatrixBase2* m_matrix; // not owned: the document owns the matrix and outlives the record
    CPoint m_pos;
    unsigned char m_needsRefresh = 1;
    int m_kind;
    CellWeakRef m_cell;
    CellWeakRefList m_cells;
};

// Orders records row by row, as the copy to the internal clipboard walks them.
struct SelCellInfoPosLess {
    bool operator()(const SelCellInfo& a, const SelCellInfo& b) const { return a.GetPos() < b.GetPos(); }
};

// Runs SetSelect on every record, without stopping early; true when any changed a cell.
bool SetSelectOfSelCellInfos(std::vector<SelCellInfo>& infos, bool select);

// The distinct cells of all records, each once, ordered by cell identity.
std::set<CellPtr> GetSelCellInfoCells(std::vector<SelCellInfo>& infos);
