/*
 * Supplies the plain behaviour of a grid pane: matrix rows and columns shown in their own order,
 * and each cell drawn as its name in its own colour.
 */
#include "GridDispClassBase.h"

#include "CellBase2.h"
#include "GridDC.h"
#include "MatrixBase2.h"

void GridDispClassBase::BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow,
                                        std::vector<int>& dispColToCol, std::vector<int>& rowToDispRow,
                                        std::vector<int>& colToDispCol)
{
    GridDisplayMap map;
    if (matrix)
        map.MapIdentity(static_cast<int>(matrix->GetRowCount()), static_cast<int>(matrix->GetColCount()));
    // The caller's vectors are replaced whole, so nothing of an earlier matrix remains.
    dispRowToRow = std::move(map.dispRowToRow);
    dispColToCol = std::move(map.dispColToCol);
    rowToDispRow = std::move(map.rowToDispRow);
    colToDispCol = std::move(map.colToDispCol);
}

void GridDispClassBase::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& /*pos*/, CellBase2* cell,
                                 int /*paneKind*/, const GridRect& rect, unsigned format)
{
    GridRect out;
    GridRect measured;
    // A position without a cell has no name or colour to ask for, so it draws an empty text.
    if (!cell) {
        DrawTextInRect(out, dc, "", dc.GetTextColor(), rect, measured, format);
        return;
    }
    DrawTextInRect(out, dc, cell->GetName(), cell->GetTextColor(), rect, measured, format);
}

GridDispClassBase& GetDefaultGridDispClass()
{
    // One instance can serve many panes because the class keeps no data.
    static GridDispClassBase delegate;
    return delegate;
}
