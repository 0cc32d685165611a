#pragma once

// The year-plan grid of the main view (view type 0): one row per day of the school year, one column
// per field of the plan. Column widths and row heights follow the texts (GridYearScheduleSizes.cpp):
// a holiday name stands one character per line, with the detailed display the columns widen to the
// longest line of their texts, without it long texts wrap in their column and only the rows grow.
// Holidays and weekends are coloured, comments of several lines alternate their colours, and hour
// types that are not the day's standard slot can be shown bold.
//
// The sizes are caches emptied before every size refresh, when the document is rebuilt and when a
// cell of the matrix changes; the next request works them out again.

#include "GridCtrlBase2.h"
#include "MatrixBase2.h"
#include "TavorinDocReceiver.h"

#include <memory>
#include <vector>

class Date;

class CGridCtrlYearSchedule : public CGridCtrlBase2, public CTavorinDocReceiver, public MatrixBase2EventReceiver {
public:
    CGridCtrlYearSchedule() = default;
    ~CGridCtrlYearSchedule() override;

    // Scrolls (forced, keeping the column) to the first day not before the date, or to the last day.
    void ScrollToDate(const Date& date);
    // The detailed display (the view's "ShowDetaliYearScheduleFlag"): on after construction. A change
    // lays the grid out again; false when the flag was already so.
    bool SetShowDetail(bool on);
    bool IsShowDetail() const { return m_showDetail; }

    // --- the grid control ---
    bool CanDropAt(const wxPoint& screen, CellBase2* dragged) override;
    bool CanDropRangeAt(const wxPoint& screen, const CPoint& source, const CPoint& target, CellBase2* dragged) override;
    void RedrawAfterScroll(CGridCtrlBase2* sender, int bar, int pos) override;
    GridSize GetColHeaderCellSize() override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetBodyCellSize() override;
    std::vector<int> GetColWidths() override;
    std::vector<int> GetRowHeights() override;
    void BeforeRefreshCellSizes() override;
    void OnMatrixAttached(const MatrixPtr& matrix, bool rowHeader, bool colHeader) override;

    // --- the display delegate ---
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    std::string GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind) override;
    ColorRef GetHeaderBkColor() override;

    // --- the document and the matrix ---
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    bool ShowCell(CTavorinDoc* doc, MatrixBase2* matrix, const CPoint& pos) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;

private:
    // Works out both size vectors (GridYearScheduleSizes.cpp).
    void ComputeSizes();
    void DrawComment(GridDC& dc, const CPoint& pos, CellBase2* cell, int type, const GridRect& rect, unsigned format);
    void DrawFieldHeader(GridDC& dc, CellBase2* cell, const GridRect& rect, unsigned format);
    void DrawHourType(GridDC& dc, const CPoint& pos, CellBase2* cell, const GridRect& rect);
    // Whether the hour type is drawn bold: off the standard slot of its day and period, under the option.
    bool IsBoldHourType(const CPoint& pos, const CellBase2& hourType) const;

    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    bool m_showDetail = true;
    std::weak_ptr<MatrixBase2> m_listened;
};
