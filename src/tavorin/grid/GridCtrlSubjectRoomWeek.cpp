/*
 * Turns the pair-by-week summary into shown rows, cell texts, colours and tool-tips, while the
 * counting stays in the bound summary matrix. BuildDisplayMap picks the rows to show and leaves a
 * copy of its row map in m_rowToDisp, which IsRowShown and FindRow consult when scrolling.
 * DrawCell hands what CellTexts composes to DrawSumTexts, so wording and painting stay apart.
 * Options that can change which rows appear go through SetFlag and a full Relayout, whereas the
 * colour type and the term total merely repaint. Wherever a count is read, index 0 picks the
 * actual hours and index 1 the planned ones.
 */
#include "GridCtrlSubjectRoomWeek.h"

#include "CellDate.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellSum.h"
#include "GridCtrlRoomSubject2.h"
#include "GridDC.h"
#include "Corrections.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

namespace {

// The six corrections of a pair: its own, its subject's and its class-subject cell's.
struct RowCorrections {
    // The first letter tells the source (t the pair's own, s the subject's, c the class-subject
    // cell's), the second the set (a actual, p planned).
    int ta = 0, tp = 0, sa = 0, sp = 0, ca = 0, cp = 0;
    // Tests the parts and not their sum, so that +1 and -1, which cancel out, still count as a
    // correction and the tool-tip spells them out.
    bool Any() const { return ta || tp || sa || sp || ca || cp; }
};

// Collects as much as the pair allows: without a subject everything stays zero, and without a
// corrections table just the subject's part is filled.
RowCorrections CorrectionsOf(const CellSubjectRoom& pair, const Corrections* corrections)
{
    RowCorrections c;
    const CellSubject2* subject = pair.GetSubject();
    if (!subject)
        return c;
    // The subject carries its own offsets, so they are read before the table is needed.
    c.sa = subject->m_currOffset;
    c.sp = subject->m_planOffset;
    if (!corrections)
        return c;
    // Slots: teacher, class, subject.
    const CorrectionValues own = corrections->OfPair(pair.PeekRefCell(0), pair.PeekRefCell(1), subject);
    c.ta = own.curr;
    c.tp = own.plan;
    // A pair without a class has no class-subject cell, so ca and cp stay zero and the sums below
    // can add them unconditionally.
    if (const CellRoom2* room = pair.GetRoom()) {
        const CorrectionValues ofClass = corrections->OfClass(room, subject);
        c.ca = ofClass.curr;
        c.cp = ofClass.plan;
    }
    return c;
}

// What the pair's row adds to its counts: its own, its class's and its subject's correction.
int RowTotal(const CellSubjectRoom& pair, const Corrections* corrections, bool plan)
{
    const RowCorrections c = CorrectionsOf(pair, corrections);
    // With actual corrections of +1 for the pair, +2 for its class and -1 for its subject the row
    // adds 2, which the row header prints as "+2 ".
    return plan ? c.tp + c.cp + c.sp : c.ta + c.ca + c.sa;
}

} // namespace

MatrixSumSubjectRoomWeek* CGridCtrlSubjectRoomWeek::GetSumMatrix() const
{
    // Null without a matrix and also when another kind of matrix is bound, so callers test the
    // result before using it.
    return dynamic_cast<MatrixSumSubjectRoomWeek*>(GetMatrix().get());
}

// Repaints the grid and its three panes without measuring anything again; enough when texts or
// colours change but the set of rows does not.
void CGridCtrlSubjectRoomWeek::RefreshPanes()
{
    Refresh();
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->Refresh();
}

void CGridCtrlSubjectRoomWeek::Relayout()
{
    // The panes' layouts are dropped before RecalcLayout runs, so that it works from the new
    // option values and not from sizes and maps made under the old ones; the repaint comes last.
    for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
        pane->InvalidateLayout();
    RecalcLayout();
    RefreshPanes();
}

bool CGridCtrlSubjectRoomWeek::SetFlag(bool& flag, bool value)
{
    // An unchanged value costs no layout, and the answer lets the caller tell the two cases apart.
    if (flag == value)
        return false;
    flag = value;
    Relayout();
    return true;
}

bool CGridCtrlSubjectRoomWeek::SetDrawAllCell(bool flag) { return SetFlag(m_drawAll, flag); }
bool CGridCtrlSubjectRoomWeek::SetDrawTeacher(bool flag) { return SetFlag(m_drawTeacher, flag); }
bool CGridCtrlSubjectRoomWeek::SetDrawRoom(bool flag) { return SetFlag(m_drawRoom, flag); }
bool CGridCtrlSubjectRoomWeek::SetDrawTeacherRoom(bool flag) { return SetFlag(m_drawTeacherRoom, flag); }
// Needs the full layout too, though it looks like a mere choice of numbers: BuildDisplayMap hides
// rows by the total of the chosen set, so a pair with actual but no planned hours drops out when
// this is switched on.
bool CGridCtrlSubjectRoomWeek::SetDrawPlan(bool flag) { return SetFlag(m_drawPlan, flag); }

void CGridCtrlSubjectRoomWeek::SetColorType(int type)
{
    m_colorType = type;
    RefreshPanes();
}

void CGridCtrlSubjectRoomWeek::SetDrawTermTotal(bool flag)
{
    // The rows shown depend on the year total whichever total is displayed, so a repaint is enough
    // here.
    m_termTotal = flag;
    RefreshPanes();
}

bool CGridCtrlSubjectRoomWeek::ScrollToWeek(const CellWeek* week)
{
    MatrixSumSubjectRoomWeek* sum = GetSumMatrix();
    if (!sum || !week || !sum->GetColHeaderList())
        return false;
    const int col = sum->GetColHeaderList()->IndexOf(week);
    if (col < 0)
        return false;
    // The row is given as -1 because just the column matters here; ScrollToRow does the reverse.
    ScrollToCell(col, -1, true);
    const wxWindow* focus = wxWindow::FindFocus();
    // The focus may sit on the grid itself or on a window inside it. When it is elsewhere, the
    // view scrolls but the header selection is left as it was.
    if (focus && (focus == this || IsDescendant(const_cast<wxWindow*>(focus))))
        GetColHeader()->SelectCell(CPoint(col, 0), false);
    return true;
}

int CGridCtrlSubjectRoomWeek::FindRow(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher,
                                      bool firstDisplayed)
{
    MatrixSumSubjectRoomWeek* sum = GetSumMatrix();
    if (!sum)
        return -1;
    // Three attempts, from narrow to wide, each made only if the one before found nothing. The
    // result is a matrix row, not a display row.
    int row = sum->FindRow(subject, room, teacher);
    const HeaderCellListPtr& rows = sum->GetRowHeaderList();
    const int count = rows ? static_cast<int>(rows->GetCount()) : 0;
    const auto firstWhere = [&](auto match) {
        // Header entries that are empty or not pairs are passed over, and the lowest matching row
        // wins.
        for (int r = 0; r < count; ++r)
            if (auto* pair = dynamic_cast<CellSubjectRoom*>(SumHeaderCell(rows, r)); pair && match(*pair))
                return r;
        return -1;
    };
    if (row < 0)
        row = firstWhere([&](const CellSubjectRoom& p) { return p.GetSubject() == subject && p.GetRoom() == room; });
    if (row < 0)
        row = firstWhere([&](const CellSubjectRoom& p) { return p.GetSubject() == subject; });
    if (row >= 0 && firstDisplayed) {
        // Walks downward by display alone, so it may leave the rows of the subject asked for;
        // running off the end becomes -1 in the return below.
        while (row < count && !IsRowShown(row))
            ++row;
    }
    return row >= 0 && row < count ? row : -1;
}

bool CGridCtrlSubjectRoomWeek::ScrollToRow(const CellBase2* subject, const CellBase2* room, const CellBase2* teacher)
{
    // The exact row is sought first, shown or not; then the subject's first row, moved on to a
    // shown one, is scrolled to as well unless it is the same row.
    const int exact = FindRow(subject, room, teacher, false);
    if (exact >= 0)
        ScrollToCell(-1, exact, false);
    const int first = FindRow(subject, nullptr, nullptr, true);
    if (first >= 0 && first != exact)
        ScrollToCell(-1, first, false);
    return true;
}

bool CGridCtrlSubjectRoomWeek::IsRowShown(int row) const
{
    // Rows beyond the map count as hidden, which also covers the time before the first
    // BuildDisplayMap, when the map is empty.
    return row >= 0 && static_cast<size_t>(row) < m_rowToDisp.size() && m_rowToDisp[static_cast<size_t>(row)] >= 0;
}

GridSize CGridCtrlSubjectRoomWeek::GetColHeaderCellSize()
{
    // Two lines of the largest font with room around them take 40 pixels.
    return GridSizeByFont(GetGridFontSize(), {36, 32}, {41, 36}, {46, 40});
}

GridSize CGridCtrlSubjectRoomWeek::GetRowHeaderCellSize()
{
    // Heights match GetBodyCellSize at every font size (16, 20, 23) so that names line up with
    // their counts; likewise the column header and the body share their widths. Change them in
    // pairs.
    return GridSizeByFont(GetGridFontSize(), {80, 16}, {92, 20}, {104, 23});
}

GridSize CGridCtrlSubjectRoomWeek::GetBodyCellSize()
{
    return GridSizeByFont(GetGridFontSize(), {36, 16}, {41, 20}, {46, 23});
}

void CGridCtrlSubjectRoomWeek::OnPaint(CGridMatrixBase2* pane, const CPoint& /*first*/, const CPoint& /*end*/)
{
    // Pending rows are recounted when the body is painted, since it is the pane showing the
    // counts; painting a header does not trigger it.
    if (pane == GetBody())
        if (MatrixSumSubjectRoomWeek* sum = GetSumMatrix())
            sum->RecalcPendingRows();
}

void CGridCtrlSubjectRoomWeek::BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow,
                                               std::vector<int>& dispColToCol, std::vector<int>& rowToDispRow,
                                               std::vector<int>& colToDispCol)
{
    // The base call comes first because the loop below takes the number of rows from rowToDispRow.
    // Its column maps are kept as they are, so just rows are filtered.
    GridDispClassBase::BuildDisplayMap(matrix, dispRowToRow, dispColToCol, rowToDispRow, colToDispCol);
    if (!matrix)
        return;
    const HeaderCellListPtr& rows = matrix->GetRowHeaderList();
    auto* sum = dynamic_cast<MatrixSumSubjectRoomWeek*>(matrix);
    const size_t weeks = matrix->GetColCount();
    const int set = m_drawPlan ? 1 : 0;
    dispRowToRow.clear();
    for (size_t r = 0; r < rowToDispRow.size(); ++r) {
        auto* pair = dynamic_cast<CellSubjectRoom*>(SumHeaderCell(rows, static_cast<int>(r)));
        bool shown = pair != nullptr;
        if (shown) {
            const CellRoom2* room = pair->GetRoom();
            const CellSubject2* subject = pair->GetSubject();
            const bool teacher = pair->GetTeacher() != nullptr;
            // The three options split the pairs by what they hold: teacher only, class only, or
            // both. A pair with neither is not shown under any option, and these tests apply even
            // when m_drawAll is set.
            shown = (!room || room->m_alwaysInSums) && subject && subject->IsSumAlwaysShow() &&
                    ((m_drawTeacher && teacher && !room) || (m_drawRoom && room && !teacher) ||
                     (m_drawTeacherRoom && room && teacher));
        }
        if (shown && !m_drawAll) {
            // Year totals never fall, so the last week's tells whether any week has lessons.
            CellSumSubjectRoomWeek::Counts counts;
            // The test for weeks comes before weeks - 1 is formed, which would wrap round at zero.
            // No summary, no weeks or no counts hides the row.
            shown = sum && weeks &&
                    sum->GetCounts(static_cast<int>(r), static_cast<int>(weeks - 1), counts) &&
                    counts.yearTotal[set] > 0;
        }
        if (shown) {
            // Both directions are kept in step: with row 1 of three hidden, dispRowToRow becomes
            // {0, 2} and rowToDispRow {0, -1, 1}.
            rowToDispRow[r] = static_cast<int>(dispRowToRow.size());
            dispRowToRow.push_back(static_cast<int>(r));
        } else {
            rowToDispRow[r] = -1;
        }
    }
    // Kept for IsRowShown, which is asked outside the layout and has no access to the delegate's
    // maps.
    m_rowToDisp = rowToDispRow;
}

SumTexts CGridCtrlSubjectRoomWeek::CellTexts(const CPoint& /*pos*/, CellBase2* cell, int paneKind)
{
    SumTexts out;
    if (!cell)
        return out;
    if (auto* week = dynamic_cast<CellWeek*>(cell); week && paneKind == GRID_PANE_COL_HEADER) {
        out.push_back({SumText::Top, FormatStr("第%d週", week->GetWeekNumber()), cell->GetTextColor()});
        out.push_back({SumText::Lower, cell->GetName(), cell->GetTextColor()});
        return out;
    }
    if (auto* pair = dynamic_cast<CellSubjectRoom*>(cell); pair && paneKind == GRID_PANE_ROW_HEADER) {
        const CellSubject2* subject = pair->GetSubject();
        const CellRoom2* room = pair->GetRoom();
        const CellTeacher2* teacher = pair->GetTeacher();
        // A missing subject, class or teacher still adds an empty text, so a row header has four
        // entries whatever the pair holds.
        out.push_back({SumText::Top, subject ? subject->GetShortName() : std::string(),
                       subject ? subject->GetTextColor() : kGridBlack});
        out.push_back({SumText::Run, room ? room->GetName() : std::string(), room ? room->GetTextColor() : kGridBlack});
        out.push_back({SumText::Run, teacher ? teacher->GetName() : std::string(),
                       teacher ? teacher->GetTextColor() : kGridBlack});
        const MatrixSumSubjectRoomWeek* sum = GetSumMatrix();
        // Follows m_drawPlan, so the header shows the correction of the same set as the counts
        // beside it.
        const int correction = RowTotal(*pair, sum ? sum->GetCorrections() : nullptr, m_drawPlan);
        out.push_back({SumText::Right, correction != 0 ? FormatStr("%+d ", correction) : std::string("0 "), kGridBlack});
        return out;
    }
    auto* sumCell = dynamic_cast<CellSumSubjectRoomWeek*>(cell);
    if (!sumCell) {
        out.push_back({SumText::Top, cell->GetName(), cell->GetTextColor()});
        return out;
    }
    if (paneKind != GRID_PANE_BODY)
        return out;
    const int s = m_drawPlan ? 1 : 0;
    const int o = SumGridCorrectionType();
    const bool withOffset = o != 0;
    const bool offsetOnly = o == 2;
    const int total = m_termTotal ? sumCell->GetTermTotalNum(false, false, s) : sumCell->GetYearTotalNum(false, false, s);
    // Judged before any correction is added: a pair with a correction but no hours so far stays
    // blank, even when corrections alone are displayed.
    if (total <= 0)
        return out;
    const int correction = sumCell->GetCorrectionNum(s);
    // The same correction goes on the week and on the running total. With 3 hours this week, 40 so
    // far and a correction of +2 the cell reads " 3/ 40" for type 0, " 5/ 42" with corrections
    // added, and "+2 " for type 2.
    const int weekValue = sumCell->GetWeekNum(false, false, s) + (withOffset ? correction : 0);
    const int totalValue = total + (withOffset ? correction : 0);
    ColorRef weekColor = sumCell->GetTextColor();
    ColorRef totalColor = sumCell->GetTextColor();
    const int kind = withOffset ? 1 : 0;
    // Just one of the two numbers is coloured by rank. The rank is taken from the same basis as
    // the number, with or without corrections, and for totals from the term or the year as
    // displayed.
    if (m_colorType == COLOR_WEEKS)
        weekColor = RankColor(sumCell->GetOrder1Num(kind, offsetOnly, s), weekColor);
    else if (m_colorType == COLOR_TOTALS)
        totalColor = RankColor(m_termTotal ? sumCell->GetOrder3Num(kind, offsetOnly, s)
                                           : sumCell->GetOrder2Num(kind, offsetOnly, s),
                               totalColor);
    if (offsetOnly) {
        out.push_back({SumText::Right, (correction != 0 ? FormatStr("%+d", correction) : std::string("0")) + " ",
                       kGridBlack});
        return out;
    }
    out.push_back({SumText::Top, FormatStr("%2d", weekValue), weekColor});
    out.push_back({SumText::Run, "/", sumCell->GetTextColor()});
    out.push_back({SumText::Run, FormatStr("%3d", totalValue), totalColor});
    return out;
}

// The cell's own position goes to CellTexts; the display position and format are not used.
void CGridCtrlSubjectRoomWeek::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& pos, CellBase2* cell,
                                        int paneKind, const GridRect& rect, unsigned /*format*/)
{
    // The week's number and its Monday share the header evenly, rather than the number touching its top.
    DrawSumTexts(dc, paneKind == GRID_PANE_COL_HEADER ? SpreadTwoLines(rect, dc.LineHeight()) : rect,
                 CellTexts(pos, cell, paneKind));
}

std::string CGridCtrlSubjectRoomWeek::GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind)
{
    if (!matrix || paneKind == GRID_PANE_COL_HEADER)
        return {};
    // Row header and body tips both start from the pair in the row, so a row without one has no
    // tip.
    auto* pair = dynamic_cast<CellSubjectRoom*>(SumHeaderCell(matrix->GetRowHeaderList(), pos.y));
    if (!pair)
        return {};
    const auto* sum = dynamic_cast<const MatrixSumSubjectRoomWeek*>(matrix);
    const RowCorrections c = CorrectionsOf(*pair, sum ? sum->GetCorrections() : nullptr);
    const bool room = pair->GetRoom() != nullptr;
    const bool teacher = pair->GetTeacher() != nullptr;
    const std::string name = pair->GetName();
    if (paneKind == GRID_PANE_ROW_HEADER) {
        if (!c.Any()) {
            // A double-click edits the corrections of a pair with a class, and only there.
            const CTavorinDoc* doc = GetActiveDoc();
            return room && doc && doc->ShowsTeacherSchedule() ? "ダブルクリックで編集(時数補正値設定)" : std::string();
        }
        // The breakdown lists as many terms as the pair has sources. With 1 for the subject, 2 for
        // the class and -1 for the pair the actual side reads 2, then (1+2-1) as its terms.
        if (room && teacher)
            return FormatStr("[%s]\r\n補正値：%2d/%2d(実績/計画) \r\n　　  =(%2d+%2d+%2d)/(%2d+%2d+%2d)\r\n"
                             "　　　 (教科＋教科-ｸﾗｽ＋教科-ｸﾗｽ-先生 補正値)",
                             name.c_str(), c.sa + c.ca + c.ta, c.sp + c.cp + c.tp, c.sa, c.ca, c.ta, c.sp, c.cp, c.tp);
        if (teacher)
            return FormatStr("[%s]\r\n補正値：%2d/%2d(実績/計画) (教科 補正値)", name.c_str(), c.sa, c.sp);
        return FormatStr("[%s]\r\n補正値：%2d/%2d(実績/計画) \r\n　　  =(%2d+%2d)/(%2d+%2d)\r\n　　　 (教科＋教科-ｸﾗｽ 補正値)",
                         name.c_str(), c.sa + c.ca, c.sp + c.cp, c.sa, c.ca, c.sp, c.cp);
    }
    auto* sumCell = dynamic_cast<CellSumSubjectRoomWeek*>(matrix->GetCell(pos));
    auto* week = dynamic_cast<CellWeek*>(SumHeaderCell(matrix->GetColHeaderList(), pos.x));
    if (!sumCell || !week)
        return {};
    // The tip gives actual and planned hours side by side whatever m_drawPlan and the correction
    // type say, starting from uncorrected counts.
    const int wa = sumCell->GetWeekNum(false, false, 0);
    const int wp = sumCell->GetWeekNum(false, false, 1);
    std::string tip = FormatStr("[第%d週]-[%s]\r\n補正値無し：%4d/%4d (実績/計画)\r\n", week->GetWeekNumber(),
                                name.c_str(), wa, wp);
    // Without corrections the two further lines would repeat the first number and a zero, so the
    // tip ends here.
    if (!c.Any())
        return tip;
    if (room && teacher)
        return tip + FormatStr("補正値込み：%4d/%4d \r\n補正値のみ：%4d/%4d \r\n　　  　　=(%2d+%2d+%2d)/(%2d+%2d+%2d)\r\n"
                               "　　　 (教科＋教科-ｸﾗｽ＋教科-ｸﾗｽ-先生 補正値)",
                               wa + c.sa + c.ca + c.ta, wp + c.sp + c.cp + c.tp, c.sa + c.ca + c.ta,
                               c.sp + c.cp + c.tp, c.sa, c.ca, c.ta, c.sp, c.cp, c.tp);
    if (teacher)
        return tip + FormatStr("補正値込み：%4d/%4d \r\n補正値のみ：%4d/%4d  (教科 補正値)", wa + c.sa, wp + c.sp, c.sa,
                               c.sp);
    return tip + FormatStr("補正値込み：%4d/%4d \r\n補正値のみ：%4d/%4d \r\n　　  　　=(%2d+%2d)/(%2d+%2d)\r\n"
                           "　　　 (教科＋教科-ｸﾗｽ 補正値)",
                           wa + c.sa + c.ca, wp + c.sp + c.cp, c.sa + c.ca, c.sp + c.cp, c.sa, c.ca, c.sp, c.cp);
}
