#pragma once

// The display delegate of a grid pane: how it maps the matrix to what it shows and how it draws each
// cell. The grid control installs itself as the delegate of its three panes, so a concrete grid
// changes drawing by overriding these operations; a pane without a control uses the defaults.

#include "ColorRef.h"
#include "GridGeometry.h"
#include "GridTypes.h"

#include <string>
#include <vector>

class CellBase2;
class GridDC;
class MatrixBase2;

class GridDispClassBase {
public:
    virtual ~GridDispClassBase() = default;

    // Fills the four vectors of the display map; the default shows every row and column as itself.
    virtual void BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow, std::vector<int>& dispColToCol,
                                 std::vector<int>& rowToDispRow, std::vector<int>& colToDispCol);
    virtual void DrawCellBackground(GridDC& /*dc*/, const CPoint& /*dispPos*/, const CPoint& /*pos*/,
                                    CellBase2* /*cell*/, int /*paneKind*/, const GridRect& /*rect*/) {}
    // The default draws the cell's name in its text colour, laid out by the format.
    virtual void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                          const GridRect& rect, unsigned format);
    virtual std::string GetToolTipText(const CPoint& /*pos*/, MatrixBase2* /*matrix*/, int /*paneKind*/) { return {}; }
    // Display cells a page key moves.
    virtual CPoint GetPageUpStep() { return CPoint(0, -7); }
    virtual CPoint GetPageDownStep() { return CPoint(0, 7); }
    // A second line between two matrix rows or columns.
    virtual bool IsRowSeparator(int /*prevRow*/, int /*row*/) { return false; }
    virtual bool IsColSeparator(int /*prevCol*/, int /*col*/) { return false; }
    virtual ColorRef GetHeaderBkColor() { return RgbColor(210, 210, 210); }
    virtual ColorRef GetBodyBkColor() { return RgbColor(255, 255, 255); }
};

// The delegate of panes that have none of their own.
GridDispClassBase& GetDefaultGridDispClass();
