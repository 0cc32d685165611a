#pragma once

// The holding place ("退避場所") beside the timetable: one column of held lessons, hour types and
// periods. With the document's holding-place order 1 ("クラス順にまとめて表示") equal held cells show
// as one row with their count, sorted by class and subject; with order 0 the rows are as stored. The
// document asks it (QueryDropPos, QueryDropCells, QueryDropPos2) to translate between the rows the
// user sees and the rows of the matrix.
//
// The view lays it out GetPreferredWidth() wide (plus its own margin) and calls TrackDragOver while a
// drag moves over the main window.

#include "GridCtrlBase2.h"
#include "TavorinDocReceiver.h"

#include <vector>

class CGridCtrlWorkArea2 : public CGridCtrlBase2, public CTavorinDocReceiver {
public:
    CGridCtrlWorkArea2() = default;

    // One body column at the current font size: the holding place shows exactly one column.
    int GetPreferredWidth();
    // Whether the screen point lies in the control; the control and its panes repaint when that
    // answer changes, so the hover shows once on entering and once on leaving.
    bool TrackDragOver(const wxPoint& screen);
    bool IsDropHover() const { return m_dropHover; }
    // For each displayed row, how many held cells it stands for.
    const std::vector<int>& GetGroupSizes() const { return m_groupSizes; }

    // --- the grid control ---
    bool CanDropAt(const wxPoint& screen, CellBase2* dragged) override;
    bool CanDropRangeAt(const wxPoint& screen, const CPoint& pressed, const CPoint& target, CellBase2* dragged) override;
    void RedrawAfterScroll(CGridCtrlBase2* sender, int bar, int pos) override;
    GridSize GetColHeaderCellSize() override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetBodyCellSize() override;

    // --- the display delegate ---
    void BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow, std::vector<int>& dispColToCol,
                         std::vector<int>& rowToDispRow, std::vector<int>& colToDispCol) override;
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;

    // --- the document ---
    void OnSelectionChanged(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnMatrixChanged(CTavorinDoc* doc, MatrixBase2* matrix) override;
    void OnRedraw(CTavorinDoc* doc) override;
    CPoint QueryDropPos(CTavorinDoc* doc, MatrixBase2* matrix, const CPoint& pos) override;
    std::vector<int> QueryDropCells(CTavorinDoc* doc, MatrixBase2* matrix, const CPoint& pos) override;
    CPoint QueryDropPos2(CTavorinDoc* doc, MatrixBase2* matrix, const CPoint& pos) override;

private:
    bool IsBodyMatrix(const MatrixBase2* matrix) const;
    void InvalidatePanes();
    // The order setting of the document (0 without one).
    static int OrderSetting();

    std::vector<int> m_groupSizes;
    bool m_dropHover = false;
};
