/*
 * Works out the row heights and column widths of the year schedule from its texts. ComputeSizes
 * gives the columns a starting width, then walks the cells before the first hour column and raises
 * the heights, and in detail mode the widths too, to what the texts need. Margins go on last, so
 * the comparisons before them work with bare text sizes.
 */
#include "GridCtrlYearSchedule.h"

#include "DocImportExport.h"
#include "GridDC.h"
#include "TavorinDoc.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

using FT = YearScheduleFiledType;

constexpr int kFontHeights[3] = {14, 16, 18};
// Added to every non-zero size, by font index.
constexpr int kRowMargins[3] = {4, 5, 6};
constexpr int kColMargins[3] = {3, 4, 5};

// The index goes into the three tables above, so their order has to stay 14, 16, 18.
int FontIndexOf(int fontSize)
{
    return fontSize == 16 ? 1 : fontSize == 18 ? 2 : 0;
}

// The text as it stands, lines split at its own breaks only.
GridRect MeasureLines(GridDC& dc, const std::string& text)
{
    return dc.DrawText(text, GridRect(0, 0, 0, 0), GridTextFormat::CalcRect);
}

} // namespace

void CGridCtrlYearSchedule::ComputeSizes()
{
    m_rowHeights.clear();
    m_colWidths.clear();
    const MatrixPtr& matrix = GetMatrix();
    CTavorinDoc* doc = GetActiveDoc();
    const YearSchedule* plan = doc ? doc->GetYearSchedule().get() : nullptr;
    // Both lists have been emptied by now, so without a matrix, columns or a plan they stay empty
    // rather than keep stale sizes.
    if (!matrix || matrix->GetColCount() == 0 || !plan)
        return;
    const int cols = static_cast<int>(matrix->GetColCount());
    const int rows = static_cast<int>(matrix->GetRowCount());
    const int fontIndex = FontIndexOf(GetGridFontSize());
    const int fontHeight = kFontHeights[fontIndex];

    // A memory DC needs a bitmap selected before it can be used; as it only measures here, one
    // pixel is enough.
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    GridDC dc(memory, GetGridTextCache());
    dc.SetFont(GetBody()->GetPaneFont());
    const int holidayLine = std::max(fontHeight, dc.LineHeight());

    const HeaderCellListPtr& colList = matrix->GetColHeaderList();
    const HeaderCellListBase* grades = doc->GetYearTypeList();
    const int defaultWidth = GetBodyCellSize().cx;
    m_colWidths.assign(static_cast<size_t>(cols), defaultWidth);
    for (int col = 0; col < cols; ++col) {
        const auto* field = colList && static_cast<unsigned>(col) < colList->GetCount()
                                ? dynamic_cast<const CellFldName*>(colList->GetCells()[static_cast<size_t>(col)].get())
                                : nullptr;
        if (!field)
            continue;
        int& width = m_colWidths[static_cast<size_t>(col)];
        // The field's widths are indexed by font; with fewer than three of them the column keeps
        // the default width.
        if (field->m_widths.size() >= 3)
            width = static_cast<int>(field->m_widths[static_cast<size_t>(fontIndex)]);
        if (!m_showDetail)
            continue;
        if (field->GetFldType() >= static_cast<int>(FT::FLD_HOUR))
            width = std::max(width, MeasureLines(dc, "８").Width());
        else if (field->m_gradeSlot >= 0 && static_cast<unsigned>(field->m_gradeSlot) < grades->GetCount())
            width = std::max(width, MeasureLines(dc, "\r\n" + grades->GetCells()[static_cast<size_t>(field->m_gradeSlot)]->GetName()).Width());
    }

    const int holidayCol = plan->GetFldColIdx(FT::FLD_HOLIDAY);
    const int firstHourCol = plan->GetFirstHourCol();
    // A missing holiday column gives a negative index, and the walk then starts at column 0.
    const int firstCol = std::max(0, holidayCol);
    // Hour columns do not affect the row heights; without them the walk runs to the last column.
    const int endCol = firstHourCol < 0 ? cols : std::min(cols, firstHourCol);
    // Rows start at two text lines, 28 at font size 14, which the margin later makes 32.
    m_rowHeights.assign(static_cast<size_t>(rows), 2 * fontHeight);
    for (int row = 0; row < rows; ++row) {
        int& height = m_rowHeights[static_cast<size_t>(row)];
        for (int col = firstCol; col < endCol; ++col) {
            const CellBase2* cell = matrix->GetCell(CPoint(col, row));
            if (!cell || cell->GetName().empty())
                continue;
            std::string text = cell->GetName();
            const int type = plan->GetColFldType(col);
            // The holiday name stands one character per line; our lines are taller than the font.
            if (type == static_cast<int>(FT::FLD_HOLIDAY)) {
                // Half the length, rounded up, is the number of lines: a length of 6 gives 3 and 7
                // gives 4, so 48 and 64 pixels at a line of 16.
                height = std::max(height, holidayLine * static_cast<int>((Cp932Length(text) + 1) / 2));
                // The stacked name must not reach the code below, which would measure it as a
                // horizontal line and could widen the column.
                continue;
            }
            // Rests on the numeric order of the field types: those from FLD_MONTH_REPORT_COMMENT
            // up to, but not including, FLD_HOUR have their text formatted before it is measured.
            const bool formatted = type >= static_cast<int>(FT::FLD_MONTH_REPORT_COMMENT) && type < static_cast<int>(FT::FLD_HOUR);
            int& width = m_colWidths[static_cast<size_t>(col)];
            // Detail mode fits the column to the text and keeps its lines; the other mode leaves
            // the width alone and fits the height.
            if (m_showDetail) {
                if (formatted)
                    text = YearSchedule::FormatCommentText(text, static_cast<unsigned>(type), 1);
                const GridRect measured = MeasureLines(dc, text);
                width = std::max(width, measured.Width());
                height = std::max(height, measured.Height());
            } else if (formatted) {
                height = std::max(height, MeasureLines(dc, YearSchedule::FormatCommentText(text, static_cast<unsigned>(type), 2)).Height());
            } else {
                // Wraps at the column's width, which is already final here because this mode
                // changes no width during the walk.
                height = std::max(height, dc.DrawText(text, GridRect(0, 0, width, height),
                                                      GridTextFormat::WordBreak | GridTextFormat::CalcRect)
                                              .Height());
            }
        }
    }

    for (int& height : m_rowHeights)
        if (height != 0)
            height += kRowMargins[fontIndex];
    // A width of 0 stays 0 instead of becoming a strip as wide as the margin.
    for (int& width : m_colWidths)
        if (width != 0)
            width += kColMargins[fontIndex];
}
