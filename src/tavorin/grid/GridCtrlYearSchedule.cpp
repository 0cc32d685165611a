/*
 * Draws the year plan cell by cell, answers drop and tool tip queries, and keeps cached column
 * widths and row heights. DrawCell chooses a routine by cell kind, and those that need the plan
 * fetch it through Plan() on each call instead of keeping a pointer. GetColWidths and
 * GetRowHeights call ComputeSizes when their vector is empty, so emptying a vector is how the
 * other methods ask for new sizes. The grid also registers as a receiver with the attached matrix
 * and remembers it weakly, so it can withdraw when another matrix comes or when it is destroyed.
 */
#include "GridCtrlYearSchedule.h"

#include "DocPlacementRules.h"
#include "GridDC.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <array>

namespace {

using FT = YearScheduleFiledType;

CellBase2* HeaderAt(const HeaderCellListPtr& list, int index)
{
    // A missing list and an index outside it both give null, so callers test only the pointer. The
    // list keeps the cell; the pointer must not outlive it.
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return nullptr;
    return list->GetCells()[static_cast<size_t>(index)].get();
}

bool IsCommentType(int type)
{
    // Relies on the comment fields being one unbroken run of enumerators, both ends included: a
    // value inserted between the two counts as a comment.
    return type >= static_cast<int>(FT::FLD_MONTH_REPORT_COMMENT) && type <= static_cast<int>(FT::FLD_WEEK_SCHEDULE_COMMENT);
}

// The two colours the lines of a comment alternate between.
std::array<ColorRef, 2> CommentColors(int type)
{
    switch (type) {
    case FT::FLD_WEEK_SCHEDULE_COMMENT:
        return {RgbColor(0, 48, 0), RgbColor(0, 128, 0)};
    case FT::FLD_WEEK_SCHEDULE_HEADER:
        return {RgbColor(0, 0, 100), RgbColor(0, 0, 160)};
    default:
        return {RgbColor(0, 0, 128), RgbColor(0, 128, 0)};
    }
}

YearSchedule* Plan()
{
    CTavorinDoc* doc = GetActiveDoc();
    // The document holds the plan, so this pointer is for immediate use and should be fetched
    // again on the next call. It is null without an active document.
    return doc ? doc->GetYearSchedule().get() : nullptr;
}

CellBase2* GradeCell(int index)
{
    CTavorinDoc* doc = GetActiveDoc();
    return doc ? HeaderAt(doc->GetYearTypeListPtr(), index) : nullptr;
}

} // namespace

CGridCtrlYearSchedule::~CGridCtrlYearSchedule()
{
    // The matrix may be gone before the grid, in which case lock() gives null. If it still lives,
    // it has to drop this receiver, or it would later call into a destroyed grid.
    if (const MatrixPtr listened = m_listened.lock())
        listened->RemoveReceiver(this);
}

// ---------------------------------------------------------------------------------------------------
// Operations

void CGridCtrlYearSchedule::ScrollToDate(const Date& date)
{
    const MatrixPtr& matrix = GetMatrix();
    const HeaderCellListPtr rowList = matrix ? matrix->GetRowHeaderList() : HeaderCellListPtr();
    if (!rowList || rowList->GetCount() == 0)
        return;
    const int count = static_cast<int>(rowList->GetCount());
    // Starts at the last row, which stands if all days are earlier than the date. The first match
    // wins, so the rows must be in ascending date order. With days 3, 5 and 8 of a month, day 4
    // gives row 1 and day 9 leaves row 2.
    int target = count - 1;
    for (int row = 0; row < count; ++row) {
        const auto* day = dynamic_cast<const CellDate*>(HeaderAt(rowList, row));
        if (day && !(day->GetDate() < date)) {
            target = row;
            break;
        }
    }
    ScrollToCell(-1, target, true);
}

bool CGridCtrlYearSchedule::SetShowDetail(bool on)
{
    if (m_showDetail == on)
        return false;
    m_showDetail = on;
    // Both caches must be empty before the layout runs, so that sizes requested during it are
    // worked out for the new mode.
    m_rowHeights.clear();
    m_colWidths.clear();
    RecalcLayout();
    return true;
}

bool CGridCtrlYearSchedule::CanDropAt(const wxPoint& screen, CellBase2* dragged)
{
    CTavorinDoc* doc = GetActiveDoc();
    // Placement rules belong to DocRules; here the screen point is only turned into a cell
    // position. Without a document nothing can be dropped.
    return doc && DocRules::CanPlaceYearScheduleCell(*doc, HitTestScreen(screen), dragged);
}

bool CGridCtrlYearSchedule::CanDropRangeAt(const wxPoint& screen, const CPoint& /*source*/, const CPoint& target,
                                           CellBase2* dragged)
{
    CTavorinDoc* doc = GetActiveDoc();
    // A target with a negative row is not used; the position under the pointer is tested in its
    // place.
    return doc && DocRules::CanPlaceYearScheduleCell(*doc, target.y < 0 ? HitTestScreen(screen) : target, dragged);
}

void CGridCtrlYearSchedule::RedrawAfterScroll(CGridCtrlBase2* /*sender*/, int bar, int /*pos*/)
{
    RepaintAfterScroll(bar);
}

GridSize CGridCtrlYearSchedule::GetColHeaderCellSize()
{
    switch (GetGridFontSize()) {
    case 16:
        return GridSize{26, 36};
    case 18:
        return GridSize{30, 41};
    default:
        return GridSize{20, 32};
    }
}

GridSize CGridCtrlYearSchedule::GetRowHeaderCellSize()
{
    switch (GetGridFontSize()) {
    case 16:
        return GridSize{32, 36};
    case 18:
        return GridSize{36, 41};
    default:
        return GridSize{28, 32};
    }
}

GridSize CGridCtrlYearSchedule::GetBodyCellSize()
{
    switch (GetGridFontSize()) {
    case 16:
        return GridSize{26, 43};
    case 18:
        return GridSize{30, 50};
    default:
        return GridSize{20, 32};
    }
}

std::vector<int> CGridCtrlYearSchedule::GetColWidths()
{
    // An empty vector means the sizes are out of date. If the computation leaves it empty, the
    // next request computes again.
    if (m_colWidths.empty())
        ComputeSizes();
    return m_colWidths;
}

std::vector<int> CGridCtrlYearSchedule::GetRowHeights()
{
    if (m_rowHeights.empty())
        ComputeSizes();
    return m_rowHeights;
}

void CGridCtrlYearSchedule::BeforeRefreshCellSizes()
{
    m_rowHeights.clear();
    m_colWidths.clear();
}

void CGridCtrlYearSchedule::OnMatrixAttached(const MatrixPtr& matrix, bool /*rowHeader*/, bool /*colHeader*/)
{
    // Withdraws from the old matrix before joining the new one, so attaching the same matrix again
    // does not register the grid on top of its earlier registration.
    if (const MatrixPtr listened = m_listened.lock())
        listened->RemoveReceiver(this);
    // With a null matrix nothing is remembered, and the destructor then has nothing to withdraw
    // from.
    m_listened.reset();
    if (matrix) {
        matrix->AddReceiver(this);
        m_listened = matrix;
    }
}

ColorRef CGridCtrlYearSchedule::GetHeaderBkColor()
{
    return RgbColor(220, 210, 210);
}

// ---------------------------------------------------------------------------------------------------
// The document and the matrix

void CGridCtrlYearSchedule::OnDocumentRebuilt(CTavorinDoc* /*doc*/)
{
    // Only drops the caches and starts no layout; the next size request computes the new values.
    m_rowHeights.clear();
    m_colWidths.clear();
}

bool CGridCtrlYearSchedule::ShowCell(CTavorinDoc* /*doc*/, MatrixBase2* matrix, const CPoint& pos)
{
    // False means that the position belongs to another matrix, and neither the current cell nor
    // the scroll position is touched.
    if (!GetBody() || !matrix || matrix != GetBody()->GetMatrixRaw())
        return false;
    // A column of -1 addresses the day itself: the row header pane takes the current cell, at its
    // column 0, and the grid scrolls by row only.
    if (pos.x == -1) {
        GetRowHeader()->SetCurrentCell(CPoint(0, pos.y));
        ScrollToCell(-1, pos.y, false);
    } else {
        GetBody()->SetCurrentCell(pos);
        ScrollToCell(pos.x, pos.y, false);
    }
    return true;
}

void CGridCtrlYearSchedule::OnCellChanged(MatrixBase2* /*matrix*/, const CPoint* /*pos*/, CellBase2* /*oldCell*/,
                                          CellBase2* /*newCell*/)
{
    // The position of the change is not used: any changed cell drops all row heights and starts a
    // size refresh.
    m_rowHeights.clear();
    RefreshCellSizes();
}

// ---------------------------------------------------------------------------------------------------
// Cells

void CGridCtrlYearSchedule::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& pos, CellBase2* cell,
                                     int /*paneKind*/, const GridRect& rect, unsigned format)
{
    if (!cell)
        return;
    const wxPoint topLeft(rect.left, rect.top);
    GridRect out;
    GridRect measured;
    switch (cell->GetCellType()) {
    case CellKind::Date: {
        const auto* day = static_cast<const CellDate*>(cell);
        const Date& date = day->GetDate();
        const SettingInfo& settings = SettingInfo::Instance();
        ColorRef color = cell->GetTextColor();
        // The order of the tests sets the priority: a holiday on a Saturday or Sunday takes the
        // holiday colour, and the cell's own colour remains only for ordinary weekdays. Days of
        // the week count 6 for Saturday and 7 for Sunday.
        if (!day->GetHolidayText().empty())
            color = settings.GetColor(SettingInfo::COLOR_HOLIDAY);
        else if (date.GetDayOfWeek() == 7)
            color = settings.GetColor(SettingInfo::COLOR_SUNDAY);
        else if (date.GetDayOfWeek() == 6)
            color = settings.GetColor(SettingInfo::COLOR_SATDAY);
        const std::string text = date.FormatMonthDay("%2d/%2d") + "\r\n" + date.GetWeekdayText("(", ")");
        DrawTextInRect(out, dc, text, color, rect, measured, format | GridTextFormat::Center | GridTextFormat::VCenter);
        return;
    }
    case CellKind::Text: {
        const YearSchedule* plan = Plan();
        // Whether a text is a comment depends on its column in the plan, not on the cell itself.
        const int type = plan ? plan->GetColFldType(pos.x) : -1;
        if (IsCommentType(type))
            DrawComment(dc, pos, cell, type, rect, format);
        else
            DrawTextInRect(out, dc, cell->GetName(), cell->GetTextColor(), rect, measured, format);
        return;
    }
    case CellKind::FldName:
        DrawFieldHeader(dc, cell, rect, format);
        return;
    case CellKind::HourTypeRef:
        DrawHourType(dc, pos, cell, rect);
        return;
    default:
        DrawTextRun(dc, topLeft, cell->GetName(), cell->GetTextColor());
        return;
    }
}

void CGridCtrlYearSchedule::DrawComment(GridDC& dc, const CPoint& pos, CellBase2* cell, int type, const GridRect& rect,
                                        unsigned format)
{
    const YearSchedule* plan = Plan();
    // The matrix row is used directly as index into the day list, so rows and days must correspond
    // one to one. A row without a day draws nothing.
    if (cell->GetName().empty() || !plan || pos.y < 0 || static_cast<size_t>(pos.y) >= plan->GetDayList().size())
        return;
    const std::vector<std::string> lines =
        plan->GetDayList()[static_cast<size_t>(pos.y)].GetCommentDisplayLines(static_cast<unsigned>(type), m_showDetail ? 1 : 2);
    GridRect out;
    GridRect measured;
    // A single line keeps the cell's own colour and the caller's format; the alternating colours
    // start with two lines.
    if (lines.size() == 1) {
        DrawTextInRect(out, dc, lines.front(), cell->GetTextColor(), rect, measured, format);
        return;
    }
    const std::array<ColorRef, 2> colors = CommentColors(type);
    int top = rect.top;
    // Stacks the lines downwards and stops at the bottom edge, so lines that no longer fit are not
    // drawn. Blank lines count in the alternation too.
    for (size_t i = 0; i < lines.size() && top < rect.bottom; ++i) {
        const std::string& line = lines[i];
        const GridRect box(rect.left, top, rect.right, rect.bottom);
        // An empty line is measured as a space so that it still takes up a line's height;
        // otherwise the following lines would move up.
        const int height = dc.DrawText(line.empty() ? std::string(" ") : line, box, GridTextFormat::CalcRect).Height();
        dc.SetTextColor(colors[i % 2]);
        // The box is cut at the cell's bottom: with top 50, height 16 and bottom 60 it ends at 60,
        // not 66, and does not reach into the row below.
        dc.DrawText(line, GridRect(rect.left, top, rect.right, std::min(rect.bottom, top + height)), GridTextFormat::Left);
        top += height;
    }
}

void CGridCtrlYearSchedule::DrawFieldHeader(GridDC& dc, CellBase2* cell, const GridRect& rect, unsigned format)
{
    const auto* field = static_cast<const CellFldName*>(cell);
    const int type = field->GetFldType();
    std::string text = cell->GetExpandedName();
    ColorRef color = cell->GetTextColor();
    const YearSchedule* plan = Plan();
    // Types from FLD_HOUR upwards are hour columns, arranged grade by grade with one column per
    // period. With 6 periods, offset 13 belongs to grade index 13 / 6 = 2. The lower limit of 1
    // prevents a division by zero when the plan has no periods.
    if (type >= static_cast<int>(FT::FLD_HOUR)) {
        const int periods = plan ? std::max(1u, plan->GetHourNum()) : 6;
        if (const CellBase2* grade = GradeCell((type - FT::FLD_HOUR) / periods))
            color = grade->GetTextColor();
        // Drops what stands before the first line break but keeps the break, so the rest stays on
        // the second line. A text without a break is left whole.
        const size_t lineBreak = text.find("\r\n");
        if (lineBreak != std::string::npos)
            text = text.substr(lineBreak);
    } else if (const CellBase2* grade = GradeCell(field->m_gradeSlot)) {
        // The leading break puts the grade's name on the second line, level with the texts of the
        // hour columns. A slot that names no grade leaves the expanded name and colour as they
        // were.
        text = "\r\n" + grade->GetName();
        color = grade->GetTextColor();
    }
    GridRect out;
    GridRect measured;
    DrawTextInRect(out, dc, text, color, rect, measured, format | GridTextFormat::Center | GridTextFormat::VCenter);
}

void CGridCtrlYearSchedule::DrawHourType(GridDC& dc, const CPoint& pos, CellBase2* cell, const GridRect& rect)
{
    // IsBoldHourType casts the row to an unsigned type for its range check, so negative rows are
    // turned away here first.
    if (pos.y < 0)
        return;
    const CellPtr hourType = static_cast<const CellHourTypeRef*>(cell)->GetHourType();
    if (!hourType)
        return;
    const wxPoint topLeft(rect.left, rect.top);
    if (!IsBoldHourType(pos, *hourType)) {
        DrawTextRun(dc, topLeft, hourType->GetName(), hourType->GetTextColor());
        return;
    }
    // The pair starts in the pixel the grid's narrow text keeps free at its left, so that a bold name
    // takes no more width than a plain one: the hour columns are just as wide as their names.
    DrawTextRun(dc, wxPoint(topLeft.x - 1, topLeft.y), hourType->GetName(), hourType->GetTextColor());
    DrawTextRun(dc, topLeft, hourType->GetName(), hourType->GetTextColor());
}

bool CGridCtrlYearSchedule::IsBoldHourType(const CPoint& pos, const CellBase2& hourType) const
{
    const YearSchedule* plan = Plan();
    if (!plan || !SettingInfo::Instance().GetBool(SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR))
        return false;
    // Only hour columns can be bold; a column the plan does not know gives a negative type and is
    // drawn plain.
    const int type = plan->GetColFldType(pos.x);
    if (type < 0 || !plan->IsHourFld(static_cast<unsigned>(type)))
        return false;
    // Stays false for a row beyond the day list or a cell that is not a CellHourType, and both
    // then count as off the standard slot. Weekday and period must both match: a slot for weekday
    // 3, period 2 is plain on a day 3 in the column with hour index 2, but bold in the column with
    // index 3.
    bool standard = false;
    if (static_cast<size_t>(pos.y) < plan->GetDayList().size())
        if (const auto* slot = dynamic_cast<const CellHourType*>(&hourType))
            standard = slot->GetWeekday() == plan->GetDayList()[static_cast<size_t>(pos.y)].GetDate().GetDayOfWeek() &&
                       slot->GetPeriod() == static_cast<int>(plan->GetHourFldHourIdx(static_cast<unsigned>(type)));
    return !standard;
}

// ---------------------------------------------------------------------------------------------------
// Tool tips

std::string CGridCtrlYearSchedule::GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind)
{
    const YearSchedule* plan = Plan();
    if (!plan || !matrix || matrix->GetRowCount() == 0 || matrix->GetColCount() == 0)
        return std::string();
    if (paneKind == GRID_PANE_COL_HEADER) {
        // Header tips depend on the field type, not the column number, so they follow a field
        // wherever its column stands.
        const auto* field = dynamic_cast<const CellFldName*>(HeaderAt(matrix->GetColHeaderList(), pos.x));
        if (!field)
            return std::string();
        switch (field->GetFldType()) {
        case FT::FLD_WEEK_PLAN_EVENT: {
            // Takes the name from the school event column's header cell, so the tip quotes the
            // name that column carries at the moment.
            const CellBase2* events = HeaderAt(matrix->GetColHeaderList(), plan->GetSchoolEventColIdx());
            return "週案で出力する行事です。\r\n（空白の場合、" + (events ? events->GetName() : std::string()) +
                   "を出力します）";
        }
        case FT::FLD_NOTE:
        case FT::FLD_DUTY:
            return "月報、週報の備考欄に出力します。";
        case FT::FLD_HOLIDAY:
            return "祝日を設定すると年間計画表、月報、週報を出力するとき、その日を網掛けにします。";
        case FT::FLD_WEEK_NO:
            return "週Noは昇順数値を自動設定します。";
        case FT::FLD_SCHOOL_EVENT:
        case FT::FLD_OUTSIDE_EVENT:
        case FT::FLD_WEEK_AB:
            return std::string();
        // Fields without a fixed text have a tip only if they are extended fields, which bring
        // their own description.
        default:
            return field->IsExtendedField() ? field->m_description : std::string();
        }
    }
    if (paneKind != GRID_PANE_BODY || !matrix->IsValidPos(pos))
        return std::string();
    const CellBase2* cell = matrix->GetCell(pos);
    const int type = plan->GetColFldType(pos.x);
    // The row is checked against the day list before it is used as an index. Only comment columns
    // have body tips, since their lines may be cut off at the bottom of the cell.
    if (!cell || cell->GetCellType() != CellKind::Text || !IsCommentType(type) || pos.y < 0 ||
        static_cast<size_t>(pos.y) >= plan->GetDayList().size())
        return std::string();
    const YearSchedule::DayInfo& day = plan->GetDayList()[static_cast<size_t>(pos.y)];
    if (day.GetFldText(static_cast<unsigned>(type)).empty())
        return std::string();
    return day.GetCommentDisplayText(static_cast<unsigned>(type));
}
