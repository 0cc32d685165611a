/*
 * Presents the teacher-by-subject summary: which teachers and subjects appear, what each cell says
 * and in which colour, with the counts read from the bound matrix. CellTexts composes the texts
 * for all three panes, taking the line under a teacher's name from GetTeacherCountText, and
 * DrawCell adds the subject marks before drawing them. The document's state is asked at every
 * call, so switching between timetable and sum period changes the source of the numbers without
 * anything being stored here. Only the draw-all option affects the layout; colour and count type
 * repaint.
 */
#include "GridCtrlTeacherSubject.h"

#include "CellMaster.h"
#include "CellSum.h"
#include "GridCtrlRoomSubject2.h"
#include "GridDC.h"
#include "MatrixSumTeacherSubject.h"
#include "TextUtils.h"

#include <algorithm>

namespace {

// Text colour of the free or working hours under a teacher's name.
constexpr ColorRef kTeacherCount = RgbColor(64, 64, 34);
// Underlines a subject whose m_teacherSumsNoCount is set.
constexpr ColorRef kNoWorkLine = RgbColor(230, 0, 0);
// Underlines a subject whose m_teacherSumsFreeHours is set, unless the red line already applies.
constexpr ColorRef kFreeTimeLine = RgbColor(0, 0, 230);

} // namespace

MatrixSumTeacherSubject* CGridCtrlTeacherSubject::GetSumMatrix() const
{
    // Null when no matrix or one of another kind is bound.
    return dynamic_cast<MatrixSumTeacherSubject*>(GetMatrix().get());
}

void CGridCtrlTeacherSubject::RefreshPanes()
{
    Refresh();
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->Refresh();
}

bool CGridCtrlTeacherSubject::SetDrawAllCell(bool drawAll)
{
    if (drawAll == m_drawAll)
        return false;
    m_drawAll = drawAll;
    // The option changes which rows and columns BuildDisplayMap lets through, so the old layouts
    // are dropped before the new one is calculated, and the repaint follows.
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->InvalidateLayout();
    RecalcLayout();
    RefreshPanes();
    return true;
}

void CGridCtrlTeacherSubject::SetColorType(int type)
{
    m_colorType = type;
    RefreshPanes();
}

void CGridCtrlTeacherSubject::SetCountType(int type)
{
    m_countType = type;
    RefreshPanes();
}

std::string CGridCtrlTeacherSubject::GetTeacherCountText(int row)
{
    MatrixSumTeacherSubject* sum = GetSumMatrix();
    if (!sum || row < 0)
        return {};
    const bool timetable = SumGridTimetableMode();
    // List and total must come from the same basis: slots while the timetable is shown, periods of
    // the sum otherwise. Mixing them would give meaningless shares.
    const std::vector<std::int32_t>& free = timetable ? sum->GetFreeSlots() : sum->GetFreePeriods();
    const int a = timetable ? sum->GetWorkSlotCount() : sum->GetWorkPeriodCount();
    // The list may hold fewer entries than there are rows; the empty answer makes CellTexts leave
    // out the second line.
    if (static_cast<size_t>(row) >= free.size())
        return {};
    const int f = free[static_cast<size_t>(row)];
    // With 40 in total and 10 free the four types give 30 working, 25% free, 75% working and, by
    // default, 10 free. A total of zero shows dashes instead of dividing by it.
    switch (m_countType) {
    case COUNT_WORK: return FormatStr("稼%4d", a - f);
    case COUNT_FREE_SHARE: return a == 0 ? "空----" : FormatStr("空%3d%%", f * 100 / a);
    // Subtracted from 100 and not divided afresh, so that both shares add up to 100 despite
    // truncation: 1 free of 3 gives 33% and 67%.
    case COUNT_WORK_SHARE: return a == 0 ? "稼----" : FormatStr("稼%3d%%", 100 - f * 100 / a);
    default: return FormatStr("空%4d", f);
    }
}

SumTexts CGridCtrlTeacherSubject::CellTexts(const CPoint& pos, CellBase2* cell, int paneKind)
{
    SumTexts out;
    if (!cell)
        return out;
    if (paneKind == GRID_PANE_COL_HEADER) {
        out.push_back({SumText::Top, cell->GetShortName(), cell->GetTextColor()});
        auto* subject = dynamic_cast<CellSubject2*>(cell);
        // One non-zero side is enough to show both, so +2 actual with no planned correction reads
        // "2/0".
        if (subject && (subject->m_currOffset != 0 || subject->m_planOffset != 0))
            out.push_back({SumText::Right, FormatStr("%d/%d", subject->m_currOffset, subject->m_planOffset), kGridBlack});
        return out;
    }
    if (paneKind == GRID_PANE_ROW_HEADER) {
        out.push_back({SumText::Top, cell->GetName(), cell->GetTextColor()});
        // The y position is the matrix row, which is also the index into the free-hours list.
        std::string count = GetTeacherCountText(pos.y);
        if (!count.empty())
            out.push_back({SumText::Lower, std::move(count), kTeacherCount});
        return out;
    }
    auto* sumCell = dynamic_cast<CellSumTeacherSubject*>(cell);
    if (!sumCell) {
        out.push_back({SumText::Top, cell->GetName(), cell->GetTextColor()});
        return out;
    }
    if (SumGridTimetableMode()) {
        // The weekly count has no planned counterpart, so both colour types fall back on its rank,
        // and corrections play no part.
        if (sumCell->m_weekNum != 0)
            AppendWeekCount(out, sumCell->m_weekNum, sumCell->m_weekRank,
                            m_colorType == COLOR_GRADE || m_colorType == COLOR_PLAN, sumCell->GetTextColor());
        return out;
    }
    const int o = SumGridCorrectionType();
    int actual = sumCell->m_currNum;
    int plan = sumCell->m_planNum;
    // Type 2 replaces the hours by the corrections, any other non-zero type adds them. Hours 10/12
    // with corrections 1/-2 become 1/-2 and 11/10.
    if (o == 2) {
        actual = sumCell->m_currOffset;
        plan = sumCell->m_planOffset;
    } else if (o != 0) {
        actual += sumCell->m_currOffset;
        plan += sumCell->m_planOffset;
    }
    // Tested after the corrections, so a cell without hours still shows a correction, and one
    // whose correction cancels both its hours is blank.
    if (actual == 0 && plan == 0)
        return out;
    ColorRef color = sumCell->GetTextColor();
    // The rank has to match the numbers shown, hence the separate rank once corrections are
    // involved. The plan comparison works on the corrected values.
    if (m_colorType == COLOR_GRADE)
        color = RankColor(o != 0 ? sumCell->m_offsetRank : sumCell->m_currRank, color);
    else if (m_colorType == COLOR_PLAN)
        color = PlanCompareColor(actual, plan, color);
    AppendActualOverPlan(out, actual, plan, o == 2, color);
    return out;
}

GridSize CGridCtrlTeacherSubject::GetColHeaderCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {27, 16}, {32, 20}, {36, 23});
}

GridSize CGridCtrlTeacherSubject::GetRowHeaderCellSize()
{
    GridSize size = GridSizeByFont(GetGridFontSize(), {38, 32}, {43, 40}, {49, 46});
    // A year holds more than a thousand periods: "空1060" is wider than that at every font size.
    const std::vector<std::string> widest{FormatStr("空%4d", 8888), FormatStr("稼%3d%%", 100)};
    // The table's width is a minimum; the measured text widens the column where the font needs
    // more. Heights stay equal to those of the body cells, so rows line up.
    size.cx = std::max(size.cx, WidestTextWidth(GetRowHeader(), widest));
    return size;
}

GridSize CGridCtrlTeacherSubject::GetBodyCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {27, 32}, {32, 40}, {36, 46});
}

void CGridCtrlTeacherSubject::BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow,
                                              std::vector<int>& dispColToCol, std::vector<int>& rowToDispRow,
                                              std::vector<int>& colToDispCol)
{
    // Fills the maps one to one with the matrix as far as the loops below rely on their sizes;
    // with draw-all set, this result stands as it is.
    GridDispClassBase::BuildDisplayMap(matrix, dispRowToRow, dispColToCol, rowToDispRow, colToDispCol);
    if (m_drawAll || !matrix)
        return;
    const HeaderCellListPtr& rows = matrix->GetRowHeaderList();
    dispRowToRow.clear();
    for (size_t r = 0; r < rowToDispRow.size(); ++r) {
        // Rows go by whether the header has an entry, not by hours, so a teacher without any
        // lessons remains visible.
        if (SumHeaderCell(rows, static_cast<int>(r))) {
            rowToDispRow[r] = static_cast<int>(dispRowToRow.size());
            dispRowToRow.push_back(static_cast<int>(r));
        } else {
            rowToDispRow[r] = -1;
        }
    }
    const HeaderCellListPtr& cols = matrix->GetColHeaderList();
    dispColToCol.clear();
    for (size_t c = 0; c < colToDispCol.size(); ++c) {
        auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(cols, static_cast<int>(c)));
        // Columns need a subject flagged for the teacher sums. With column 0 unflagged out of
        // three, dispColToCol is {1, 2} and colToDispCol {-1, 0, 1}.
        if (subject && subject->m_alwaysInTeacherSums) {
            colToDispCol[c] = static_cast<int>(dispColToCol.size());
            dispColToCol.push_back(static_cast<int>(c));
        } else {
            colToDispCol[c] = -1;
        }
    }
}

void CGridCtrlTeacherSubject::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& pos, CellBase2* cell,
                                       int paneKind, const GridRect& rect, unsigned /*format*/)
{
    if (!cell)
        return;
    if (paneKind == GRID_PANE_COL_HEADER)
        if (auto* subject = dynamic_cast<CellSubject2*>(cell)) {
            // At most one line is drawn, and the no-count mark takes precedence when both flags
            // are set. It comes before the texts, which therefore lie on top of it.
            if (subject->m_teacherSumsNoCount)
                dc.Line(rect.left, rect.bottom - 3, rect.right - 2, rect.bottom - 3, kNoWorkLine, 2);
            else if (subject->m_teacherSumsFreeHours)
                dc.Line(rect.left, rect.bottom - 3, rect.right - 2, rect.bottom - 3, kFreeTimeLine, 2);
        }
    DrawSumTexts(dc, rect, CellTexts(pos, cell, paneKind));
}

std::string CGridCtrlTeacherSubject::GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind)
{
    // The tip speaks of sum-period hours and corrections, neither of which the timetable display
    // shows, so there is none in that mode.
    if (!matrix || SumGridTimetableMode())
        return {};
    auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(matrix->GetColHeaderList(), pos.x));
    if (!subject)
        return {};
    if (paneKind == GRID_PANE_COL_HEADER) {
        // The hint about double-clicking appears just while the subject has no correction;
        // otherwise the values take its place.
        if (subject->m_currOffset != 0 || subject->m_planOffset != 0)
            return FormatStr("補正値：%2d/%2d(実績/計画) ", subject->m_currOffset, subject->m_planOffset);
        return "ダブルクリックで編集(時数補正値設定)";
    }
    if (paneKind != GRID_PANE_BODY)
        return {};
    // Needs a counted cell as well as a teacher in the row, since both are named or read below.
    auto* cell = dynamic_cast<CellSumTeacherSubject*>(matrix->GetCell(pos));
    CellBase2* teacher = SumHeaderCell(matrix->GetRowHeaderList(), pos.y);
    if (!cell || !teacher)
        return {};
    // Gives the hours without corrections, with them, and the corrections alone, whatever
    // correction type the grid displays. Hours 10/12 with a subject correction of 1/-2 give 10/12,
    // 11/10 and 1/-2.
    return FormatStr("[%s]-[%s]\r\n補正値無し：%4d/%4d \r\n", subject->GetName().c_str(), teacher->GetName().c_str(),
                     cell->m_currNum, cell->m_planNum) +
           FormatStr("補正値込み：%4d/%4d \r\n補正値のみ：%4d/%4d (教科補正値)", cell->m_currNum + subject->m_currOffset,
                     cell->m_planNum + subject->m_planOffset, subject->m_currOffset, subject->m_planOffset);
}
