/*
 * Supplies cell sizes, texts and row separators for two table grids, one showing counts and one
 * showing plain names. In the first, CellTexts decides what a cell shows and DrawCell only passes
 * the result on to be drawn. Both take their sizes from the current grid font.
 */
#include "GridCtrlYearScheduleSum.h"

#include "CellSum.h"
#include "GridDC.h"
#include "TextCodec.h"
#include "TextUtils.h"

GridSize CGridCtrlYearScheduleSum::GetBodyCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {32, 16}, {36, 18}, {42, 20});
}

SumTexts CGridCtrlYearScheduleSum::CellTexts(CellBase2* cell, int paneKind)
{
    if (!cell)
        return {};
    // A count cell has a text only in the body; in the other panes it stays blank instead of
    // falling through to its name.
    if (cell->GetCellType() == CellKind::YearScheduleSum) {
        if (paneKind != GRID_PANE_BODY)
            return {};
        return {{SumText::Top, FormatStr("%4d", static_cast<CellYearScheduleSum*>(cell)->m_count), cell->GetTextColor()}};
    }
    return {{SumText::Top, cell->GetName(), cell->GetTextColor()}};
}

void CGridCtrlYearScheduleSum::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& /*pos*/, CellBase2* cell,
                                        int paneKind, const GridRect& rect, unsigned /*format*/)
{
    DrawSumTexts(dc, rect, CellTexts(cell, paneKind));
}

bool CGridCtrlYearScheduleSum::IsRowSeparator(int prevRow, int row)
{
    const MatrixPtr& matrix = GetMatrix();
    if (!matrix)
        return false;
    const HeaderCellListPtr& list = matrix->GetRowHeaderList();
    // Both rows must lie in the header list, so no line is drawn before the first row, where
    // prevRow is negative.
    if (!list || prevRow < 0 || row < 0 || static_cast<unsigned>(prevRow) >= list->GetCount() ||
        static_cast<unsigned>(row) >= list->GetCount())
        return false;
    const CellPtr& a = list->GetCells()[static_cast<size_t>(prevRow)];
    const CellPtr& b = list->GetCells()[static_cast<size_t>(row)];
    if (!a || !b)
        return false;
    // The names as the document stores them: the first double-byte character is the weekday.
    const std::string na = TextCodec::Utf8ToCp932(a->GetName()).text;
    const std::string nb = TextCodec::Utf8ToCp932(b->GetName()).text;
    // A double-byte character takes two bytes in CP932, so comparing two bytes compares the
    // weekday. 月1 and 月2 agree and get no line, while 月6 followed by 火1 does. A name shorter than
    // two bytes gives no line.
    return na.size() >= 2 && nb.size() >= 2 && na.compare(0, 2, nb, 0, 2) != 0;
}

// ---------------------------------------------------------------------------------------------------

void CGridCtrlYearHour::RedrawAfterScroll(CGridCtrlBase2* /*sender*/, int bar, int /*pos*/)
{
    RepaintAfterScroll(bar);
}

GridSize CGridCtrlYearHour::GetColHeaderCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {24, 16}, {27, 20}, {29, 23});
}

GridSize CGridCtrlYearHour::GetRowHeaderCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {40, 16}, {46, 20}, {50, 23});
}

GridSize CGridCtrlYearHour::GetBodyCellSize()
{
    // The widths must match those of the column header and the heights those of the row header, as
    // they do now, or headers and cells no longer line up.
    return GridSizeByFont(GetGridFontSize(), {24, 16}, {27, 20}, {29, 23});
}

void CGridCtrlYearHour::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& /*pos*/, CellBase2* cell,
                                 int /*paneKind*/, const GridRect& rect, unsigned /*format*/)
{
    // A position without a cell is left blank.
    if (cell)
        DrawTextRun(dc, wxPoint(rect.left, rect.top), cell->GetName(), cell->GetTextColor());
}

bool CGridCtrlYearHour::ShowCell(CTavorinDoc* /*doc*/, MatrixBase2* matrix, const CPoint& pos)
{
    return ShowMatrixPos(matrix, pos);
}
