/*
 * Shows lesson counts with one row per class and one column per subject, and a class total in each
 * row header. Drawing and tooltips read the sum matrix and build their texts on demand, from
 * weekly counts in timetable mode and otherwise from actual over plan counts with corrections.
 * Settings choose which rows and columns appear, which subjects enter the totals and how numbers
 * are coloured. The columns to mark are cached in m_countedCols, where an empty vector means not
 * built yet; the setters that change the counting rule clear it.
 */
#include "GridCtrlRoomSubject2.h"

#include "CellMaster.h"
#include "CellSum.h"
#include "GridDC.h"
#include "MatrixSumRoomSubject2.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>

namespace {

constexpr ColorRef kCountedMark = RgbColor(255, 153, 51);
constexpr ColorRef kClassTotal = RgbColor(64, 64, 34);

// The correction texts of a class total or a cell: with, and only, corrections.
std::string CorrectionLines(int a, int p, int sa, int ca, int sp, int cp)
{
    // The values a and p are the uncorrected actual and plan counts, sa and sp the subject's
    // corrections, ca and cp those of the class within the subject. With a 10, p 12, sa 2, ca 1,
    // sp 0 and cp 1, the first line shows 13/13 and the second 3/1.
    return FormatStr("補正値込み：%4d/%4d\r\n補正値のみ：%4d/%4d\r\n　　　　　=(%2d+%2d)/(%2d+%2d)  (教科＋教科-ｸﾗｽ 補正値)",
                     a + sa + ca, p + sp + cp, sa + ca, sp + cp, sa, ca, sp, cp);
}

} // namespace

bool SumGridTimetableMode()
{
    const CTavorinDoc* doc = GetActiveDoc();
    return doc && doc->GetViewMatrixType() == 1;
}

// Type 0 shows plain counts, 2 the corrections alone, and other values the counts with corrections
// added. Without a document the answer 1 selects the last of these.
int SumGridCorrectionType()
{
    const CTavorinDoc* doc = GetActiveDoc();
    return doc ? doc->GetDrawSumOffsetType() : 1;
}

// The cast gives null when the grid has no matrix or one of another type, so callers have to test
// the result.
MatrixSumRoomSubject2* CGridCtrlRoomSubject2::GetSumMatrix() const
{
    return dynamic_cast<MatrixSumRoomSubject2*>(GetMatrix().get());
}

// Serves changes that can alter which rows and columns appear or what the headers contain. The
// panes are invalidated before RecalcLayout runs, and painting is requested only once the new
// layout stands.
void CGridCtrlRoomSubject2::Relayout()
{
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->InvalidateLayout();
    RecalcLayout();
    Refresh();
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->Refresh();
}

// Like the other setters that return bool, it gives false and does no work if the value is already
// set, so a caller can tell whether anything changed.
bool CGridCtrlRoomSubject2::SetDrawAllCell(bool drawAll)
{
    if (drawAll == m_drawAll)
        return false;
    m_drawAll = drawAll;
    Relayout();
    return true;
}

bool CGridCtrlRoomSubject2::SetSumWithTT(bool sumWithTT)
{
    if (sumWithTT == m_sumWithTT)
        return false;
    // The grid keeps its own copy even without a sum matrix. The matrix is switched before
    // Relayout, so the new texts are built from a matrix already in the wanted state.
    m_sumWithTT = sumWithTT;
    if (MatrixSumRoomSubject2* sum = GetSumMatrix(); sum && sum->IsSumWithTT() != sumWithTT)
        sum->SetSumWithTT(sumWithTT);
    Relayout();
    return true;
}

bool CGridCtrlRoomSubject2::SetDispCountType(int type)
{
    if (type == m_countType)
        return false;
    m_countType = type;
    // Emptying the cache makes BuildCountedColumns work out the marks again when a column header
    // cell is next drawn.
    m_countedCols.clear();
    Relayout();
    return true;
}

bool CGridCtrlRoomSubject2::SetCustomCountSubjects(const std::vector<std::shared_ptr<CellSubject2>>& subjects)
{
    // The vectors are compared pointer by pointer, so the same subjects in another order count as
    // a change.
    if (subjects == m_customSubjects)
        return false;
    m_customSubjects = subjects;
    m_countedCols.clear();
    Relayout();
    return true;
}

// Colours change neither cell sizes nor the set of shown rows, and CellTexts reads m_colorType
// while drawing, so a repaint is enough and Relayout is not needed.
void CGridCtrlRoomSubject2::SetColorType(int type)
{
    m_colorType = type;
    Refresh();
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->Refresh();
}

// Fills the cache once and then returns early until a setter clears it. Under COUNT_ALL and
// COUNT_SELECTED the entries stay false, so no column is marked although these rules do count
// columns towards the totals.
void CGridCtrlRoomSubject2::BuildCountedColumns()
{
    MatrixSumRoomSubject2* sum = GetSumMatrix();
    if (!sum || !m_countedCols.empty())
        return;
    const int cols = static_cast<int>(sum->GetColCount());
    if (cols == 0)
        return;
    m_countedCols.assign(static_cast<size_t>(cols), false);
    const HeaderCellListPtr& list = sum->GetColHeaderList();
    if (m_countType == COUNT_STANDARD) {
        for (int c = 0; c < cols; ++c)
            if (auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(list, c)); subject && subject->IsStdSubject())
                m_countedCols[static_cast<size_t>(c)] = true;
    } else if (m_countType == COUNT_CUSTOM && list) {
        for (const auto& subject : m_customSubjects) {
            // The range test keeps an index outside the columns from writing past the vector.
            const int c = list->IndexOf(subject.get());
            if (c >= 0 && c < cols)
                m_countedCols[static_cast<size_t>(c)] = true;
        }
    }
}

bool CGridCtrlRoomSubject2::IsCountedColumn(int col) const
{
    // The bound is the size of the cache, so a cache not yet built answers false.
    return col >= 0 && static_cast<size_t>(col) < m_countedCols.size() && m_countedCols[static_cast<size_t>(col)];
}

// Decides anew on each call and does not use m_countedCols. The cases that read the column header
// need a sum matrix, which GetClassTotalText has checked before it calls.
bool CGridCtrlRoomSubject2::CountsTowardsTotal(int col)
{
    MatrixSumRoomSubject2* sum = GetSumMatrix();
    switch (m_countType) {
    case COUNT_ALL:
        return true;
    case COUNT_STANDARD: {
        auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(sum->GetColHeaderList(), col));
        return subject && subject->IsStdSubject();
    }
    case COUNT_SELECTED: {
        CellBase2* subject = SumHeaderCell(sum->GetColHeaderList(), col);
        if (!subject)
            return false;
        // The refresh has to come first, so that IsSelect answers for the current selection.
        subject->RefreshSelect();
        return subject->IsSelect();
    }
    case COUNT_CUSTOM: {
        CellBase2* subject = SumHeaderCell(sum->GetColHeaderList(), col);
        return subject && std::any_of(m_customSubjects.begin(), m_customSubjects.end(),
                                      [&](const auto& s) { return s.get() == subject; });
    }
    default:
        return false;
    }
}

// Adds up one class row over the columns that CountsTowardsTotal accepts. Timetable mode sums
// m_weekNum alone. Otherwise plain counts, corrections per cell and corrections per subject go
// into separate sums, because the tooltip lists them apart. A row outside the matrix gives an
// empty text.
std::string CGridCtrlRoomSubject2::GetClassTotalText(int row, bool toolTip)
{
    MatrixSumRoomSubject2* sum = GetSumMatrix();
    if (!sum || row < 0 || static_cast<unsigned>(row) >= sum->GetRowCount())
        return {};
    const int cols = static_cast<int>(sum->GetColCount());
    if (SumGridTimetableMode()) {
        int t = 0;
        for (int c = 0; c < cols; ++c)
            if (CountsTowardsTotal(c))
                if (auto* cell = dynamic_cast<CellSumRoomSubject2*>(sum->GetCell(CPoint(c, row))))
                    t += cell->m_weekNum;
        return toolTip ? FormatStr("時間割内の合計時数\r\n %3d", t) : FormatStr("%3d", t);
    }
    int a = 0, p = 0, ca = 0, cp = 0, sa = 0, sp = 0;
    for (int c = 0; c < cols; ++c) {
        if (!CountsTowardsTotal(c))
            continue;
        auto* cell = dynamic_cast<CellSumRoomSubject2*>(sum->GetCell(CPoint(c, row)));
        // A column without a sum cell is left out entirely, including its subject's corrections.
        if (!cell)
            continue;
        a += cell->m_currNum;
        p += cell->m_planNum;
        const CorrectionValues correction = sum->CorrectionAt(CPoint(c, row));
        ca += correction.curr;
        cp += correction.plan;
        if (auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(sum->GetColHeaderList(), c))) {
            sa += subject->m_currOffset;
            sp += subject->m_planOffset;
        }
    }
    if (!toolTip) {
        // With a 10, ca 1 and sa 2, the number before the slash is 10 for type 0, 3 for type 2 and
        // 13 otherwise.
        switch (SumGridCorrectionType()) {
        case 0: return FormatStr("%4d/%4d", a, p);
        case 2: return FormatStr("%4d/%4d", ca + sa, cp + sp);
        default: return FormatStr("%4d/%4d", a + ca + sa, p + cp + sp);
        }
    }
    CellBase2* room = SumHeaderCell(sum->GetRowHeaderList(), row);
    std::string tip = FormatStr("[%s] クラス合計時数", room ? room->GetName().c_str() : "");
    tip += m_countType == COUNT_ALL ? "(常に集計の教科合計)\r\n" : "(選択教科合計)\r\n";
    tip += FormatStr("補正値無し：%4d/%4d (実績/計画)\r\n", a, p);
    tip += CorrectionLines(a, p, sa, ca, sp, cp);
    return tip;
}

// Returns the texts of one cell with their places and colours; an empty result leaves the cell
// blank. The total in a row header comes from GetClassTotalText, so header and tooltip rest on the
// same calculation.
SumTexts CGridCtrlRoomSubject2::CellTexts(const CPoint& pos, CellBase2* cell, int paneKind)
{
    SumTexts out;
    if (!cell)
        return out;
    if (paneKind == GRID_PANE_COL_HEADER) {
        auto* subject = dynamic_cast<CellSubject2*>(cell);
        out.push_back({SumText::Top, cell->GetShortName(), cell->GetTextColor()});
        if (subject && (subject->m_currOffset != 0 || subject->m_planOffset != 0))
            out.push_back({SumText::Right, FormatStr("%d/%d", subject->m_currOffset, subject->m_planOffset), kGridBlack});
        return out;
    }
    if (paneKind == GRID_PANE_ROW_HEADER) {
        out.push_back({SumText::Top, cell->GetName(), cell->GetTextColor()});
        if (GetSumMatrix()) {
            std::string total = GetClassTotalText(pos.y, false);
            if (!total.empty())
                out.push_back({SumText::Lower, std::move(total), kClassTotal});
        }
        return out;
    }
    auto* sumCell = dynamic_cast<CellSumRoomSubject2*>(cell);
    if (!sumCell) {
        out.push_back({SumText::Top, cell->GetName(), cell->GetTextColor()});
        return out;
    }
    if (SumGridTimetableMode()) {
        if (sumCell->m_weekNum != 0)
            AppendWeekCount(out, sumCell->m_weekNum, sumCell->m_weekRank,
                            m_colorType == COLOR_GRADE || m_colorType == COLOR_PLAN, sumCell->GetTextColor());
        return out;
    }
    const int o = SumGridCorrectionType();
    MatrixSumRoomSubject2* sum = GetSumMatrix();
    // Plain counts serve when corrections are off or there is no sum matrix. For type 2 the plain
    // counts are taken off again below, which leaves the corrections: corrected 7/8 with plain 5/8
    // becomes 2/0.
    const CorrectionValues corrected =
        o != 0 && sum ? sum->CorrectedCountsAt(pos) : CorrectionValues{sumCell->m_currNum, sumCell->m_planNum};
    int actual = corrected.curr;
    int plan = corrected.plan;
    if (o == 2) {
        actual -= sumCell->m_currNum;
        plan -= sumCell->m_planNum;
    }
    // Tested after the subtraction, so under type 2 a cell without corrections stays blank. Both
    // numbers must be zero; 2/0 is still drawn.
    if (actual == 0 && plan == 0)
        return out;
    ColorRef color = sumCell->GetTextColor();
    // The rank has to match the number on display: m_offsetRank for corrected counts, m_currRank
    // for plain ones. Corrections alone keep the cell's own colour here, while COLOR_PLAN compares
    // whichever pair is shown.
    if (m_colorType == COLOR_GRADE && o != 2)
        color = RankColor(o != 0 ? sumCell->m_offsetRank : sumCell->m_currRank, color);
    else if (m_colorType == COLOR_PLAN)
        color = PlanCompareColor(actual, plan, color);
    AppendActualOverPlan(out, actual, plan, o == 2, color);
    return out;
}

GridSize CGridCtrlRoomSubject2::GetColHeaderCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {27, 16}, {32, 20}, {36, 23});
}

GridSize CGridCtrlRoomSubject2::GetRowHeaderCellSize()
{
    GridSize size = GridSizeByFont(GetGridFontSize(), {48, 32}, {57, 40}, {67, 46});
    // A class total of four-digit counts ("1015/1015") is wider than that at every font size.
    size.cx = std::max(size.cx, WidestTextWidth(GetRowHeader(), {FormatStr("%4d/%4d", 8888, 8888)}));
    return size;
}

// The widths equal those of the column header and the heights those of the row header at each font
// size, which keeps the body lined up with both. Change them together.
GridSize CGridCtrlRoomSubject2::GetBodyCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {27, 32}, {32, 40}, {36, 46});
}

void CGridCtrlRoomSubject2::BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow,
                                            std::vector<int>& dispColToCol, std::vector<int>& rowToDispRow,
                                            std::vector<int>& colToDispCol)
{
    // The base call has to come first, because the filter takes the number of rows and columns
    // from the sizes of the maps it fills. Their contents are then replaced.
    GridDispClassBase::BuildDisplayMap(matrix, dispRowToRow, dispColToCol, rowToDispRow, colToDispCol);
    if (m_drawAll || !matrix)
        return;
    // Numbers the shown entries without gaps. If rows 0 and 2 of three are shown, dispToIndex
    // becomes {0, 2} and indexToDisp becomes {0, -1, 1}, where -1 stands for a hidden row.
    const auto filter = [](const HeaderCellListPtr& list, std::vector<int>& dispToIndex, std::vector<int>& indexToDisp,
                           auto shown) {
        dispToIndex.clear();
        for (size_t i = 0; i < indexToDisp.size(); ++i) {
            CellBase2* header = SumHeaderCell(list, static_cast<int>(i));
            if (header && shown(header)) {
                indexToDisp[i] = static_cast<int>(dispToIndex.size());
                dispToIndex.push_back(static_cast<int>(i));
            } else {
                indexToDisp[i] = -1;
            }
        }
    };
    filter(matrix->GetRowHeaderList(), dispRowToRow, rowToDispRow, [](CellBase2* c) {
        auto* room = dynamic_cast<CellRoom2*>(c);
        return room && room->m_alwaysInSums;
    });
    filter(matrix->GetColHeaderList(), dispColToCol, colToDispCol, [](CellBase2* c) {
        auto* subject = dynamic_cast<CellSubject2*>(c);
        return subject && subject->IsSumAlwaysShow();
    });
}

void CGridCtrlRoomSubject2::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& pos, CellBase2* cell,
                                     int paneKind, const GridRect& rect, unsigned /*format*/)
{
    if (!cell)
        return;
    if (paneKind == GRID_PANE_COL_HEADER) {
        // Has to run before IsCountedColumn, which only reads the cache. After the first header
        // cell it costs next to nothing.
        BuildCountedColumns();
        if (IsCountedColumn(pos.x)) {
            // A small triangle in the top right corner: with rect.right 100 and rect.top 0 its
            // corners are (94, 0), (100, 0) and (100, 8).
            const wxPoint corners[3] = {{rect.right - 6, rect.top}, {rect.right, rect.top}, {rect.right, rect.top + 8}};
            wxDC& wdc = dc.Dc();
            wdc.SetPen(wxPen(ToWxColour(kCountedMark), 1));
            wdc.SetBrush(wxBrush(ToWxColour(kCountedMark)));
            wdc.DrawPolygon(3, corners);
        }
    }
    DrawSumTexts(dc, rect, CellTexts(pos, cell, paneKind));
}

// In timetable mode only the row headers have a tip, because the tips of the other two panes deal
// with corrections, which that mode does not show.
std::string CGridCtrlRoomSubject2::GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind)
{
    if (!matrix || !matrix->GetRowHeaderList() || !matrix->GetColHeaderList())
        return {};
    const bool timetable = SumGridTimetableMode();
    switch (paneKind) {
    case GRID_PANE_COL_HEADER: {
        auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(matrix->GetColHeaderList(), pos.x));
        if (!subject || timetable)
            return {};
        if (subject->m_currOffset != 0 || subject->m_planOffset != 0)
            return FormatStr("補正値: %2d/%2d (実績/計画) ", subject->m_currOffset, subject->m_planOffset);
        return "ダブルクリックで編集(時数補正値設定)";
    }
    case GRID_PANE_ROW_HEADER:
        if (!SumHeaderCell(matrix->GetRowHeaderList(), pos.y))
            return {};
        return GetClassTotalText(pos.y, true);
    default: {
        if (timetable)
            return {};
        auto* cell = dynamic_cast<CellSumRoomSubject2*>(matrix->GetCell(pos));
        auto* sum = dynamic_cast<MatrixSumRoomSubject2*>(matrix);
        CellBase2* room = SumHeaderCell(matrix->GetRowHeaderList(), pos.y);
        auto* subject = dynamic_cast<CellSubject2*>(SumHeaderCell(matrix->GetColHeaderList(), pos.x));
        if (!cell || !sum || !room || !subject)
            return {};
        std::string tip = FormatStr("[%s]-[%s]\r\n補正値無し：%4d/%4d (実績/計画)\r\n", subject->GetName().c_str(),
                                    room->GetName().c_str(), cell->m_currNum, cell->m_planNum);
        const CorrectionValues correction = sum->CorrectionAt(pos);
        // All four corrections must be zero for the short editing hint; a single non-zero one
        // brings up the full breakdown.
        if (correction.curr == 0 && correction.plan == 0 && subject->m_currOffset == 0 && subject->m_planOffset == 0)
            return tip + "ダブルクリックで時数補正値設定";
        return tip + CorrectionLines(cell->m_currNum, cell->m_planNum, subject->m_currOffset, correction.curr,
                                     subject->m_planOffset, correction.plan);
    }
    }
}
