#pragma once

// The two small grids of the year: the year plan's hours per hour type and grade ("年間行事集計"), and
// the standard week, one row per weekday and one column per period, each cell the hour type the
// year plan starts each such period with.

#include "GridCtrlBase2.h"
#include "GridSumTexts.h"
#include "TavorinDocReceiver.h"

class CGridCtrlYearScheduleSum : public CGridCtrlBase2 {
public:
    CGridCtrlYearScheduleSum() = default;

    SumTexts CellTexts(CellBase2* cell, int paneKind);

    // --- the grid control ---
    GridSize GetColHeaderCellSize() override { return GetBodyCellSize(); }
    GridSize GetRowHeaderCellSize() override { return GetBodyCellSize(); }
    GridSize GetBodyCellSize() override;

    // --- the display delegate ---
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    // Between hour types whose names start with different characters: the weekdays of the weekly slots.
    bool IsRowSeparator(int prevRow, int row) override;
    ColorRef GetHeaderBkColor() override { return RgbColor(220, 210, 210); }
};

class CGridCtrlYearHour : public CGridCtrlBase2, public CTavorinDocReceiver {
public:
    CGridCtrlYearHour() = default;

    // --- the grid control ---
    void RedrawAfterScroll(CGridCtrlBase2* sender, int bar, int pos) override;
    GridSize GetColHeaderCellSize() override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetBodyCellSize() override;

    // --- the display delegate ---
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    std::string GetToolTipText(const CPoint& /*pos*/, MatrixBase2* /*matrix*/, int /*paneKind*/) override { return {}; }

    // --- the document ---
    bool ShowCell(CTavorinDoc* doc, MatrixBase2* matrix, const CPoint& pos) override;
};
