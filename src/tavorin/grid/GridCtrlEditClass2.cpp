/*
 * Draws the cells of the timetable grid, gives its sizes and background colours, decides where a
 * drag may be dropped and answers document events. DrawCell branches on the cell's type and hands
 * period headers to DrawPeriodHeader and lessons to DrawLesson. DrawLesson reads the bold and
 * corner marks in m_found, so the paint hook has to fill them before the cells are drawn. The
 * document's view type is turned into m_displayMode, from which both background colours follow.
 * RedrawAfterScroll raises m_scrollPaint around its repaint, and the paint hook takes that flag as
 * leave to use earlier marks again.
 */
#include "GridCtrlEditClass2.h"

#include "DocCandidateSwap.h"
#include "DocPlacementRules.h"
#include "GridDC.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>

namespace {

ColorRef SettingColor(unsigned slot)
{
    return SettingInfo::Instance().GetColor(slot);
}

bool SettingOn(unsigned option)
{
    return SettingInfo::Instance().GetBool(option);
}

// The corner triangle points this far left and down from the cell's top-right corner.
constexpr int kCornerWidth = 6;
constexpr int kCornerHeight = 8;
// The weekly-timetable band is never shorter than this many rows.
constexpr int kMinBandLines = 10;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Operations

void CGridCtrlEditClass2::ScrollToDate(const Date& date)
{
    const MatrixPtr& matrix = GetMatrix();
    const HeaderCellListPtr colList = matrix ? matrix->GetColHeaderList() : HeaderCellListPtr();
    if (!colList)
        return;
    const int count = static_cast<int>(colList->GetCount());
    // This start value stands when all dated headers lie before the date: with 30 columns the grid
    // goes to column 29. A matrix without columns gives -1, and the check at the end then skips
    // the scroll.
    int target = static_cast<int>(matrix->GetColCount()) - 1;
    for (int col = 0; col < count; ++col) {
        CellBase2* header = colList->GetCells()[static_cast<size_t>(col)].get();
        if (!header)
            continue;
        // The cast below is valid for this cell type alone. Any other header ends the call without
        // scrolling, while an empty slot is just passed over.
        if (header->GetCellType() != CellKind::Hour)
            return;
        // The test takes the first header that is not earlier, so a date without a column of its
        // own lands on the next later one: with headers for the 3rd, 4th and 7th, the 5th scrolls
        // to the 7th.
        if (!(static_cast<CellHour2*>(header)->GetDate() < date)) {
            target = col;
            break;
        }
    }
    if (target >= 0)
        ScrollToCell(target, -1, true);
}

bool CGridCtrlEditClass2::CanDropAt(const wxPoint& screen, CellBase2* dragged)
{
    CTavorinDoc* doc = GetActiveDoc();
    return doc && DocRules::CanPlaceCell(*doc, HitTestScreen(screen), dragged);
}

// A negative target column means there is no usable target cell, and the screen point decides
// instead. Otherwise a drop is allowed when either the swap check or the plain placement rule
// accepts it.
bool CGridCtrlEditClass2::CanDropRangeAt(const wxPoint& screen, const CPoint& source, const CPoint& target,
                                         CellBase2* dragged)
{
    if (target.x < 0)
        return CanDropAt(screen, dragged);
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    CPoint swapTarget = target;
    // With lessons bound to their teacher, a drop can only mean the source's own row.
    if (SettingOn(SettingInfo::BOOL_ENABLE_MOVE_LIMIT) && SettingOn(SettingInfo::BOOL_LIMIT_SAME_TEACHER))
        swapTarget.y = source.y;
    // The row put in by the move limits counts for this swap check alone; the placement rule below
    // still judges the target as it was given.
    if (DocSwapPlanner(*doc).CheckCandidateSwap({source}, {swapTarget}))
        return true;
    return DocRules::CanPlaceCell(*doc, target, dragged);
}

void CGridCtrlEditClass2::RedrawAfterScroll(CGridCtrlBase2* /*sender*/, int bar, int /*pos*/)
{
    // The flag is up just while RepaintAfterScroll runs, so a paint that comes later finds it down
    // and works its marks out afresh.
    m_scrollPaint = true;
    RepaintAfterScroll(bar);
    m_scrollPaint = false;
}

// The height chosen here is also the line height of the weekly-timetable band, so a change to it
// resizes that band in GetExtraHeaderSize as well.
GridSize CGridCtrlEditClass2::GetRowHeaderCellSize()
{
    switch (GetGridFontSize()) {
    case 16:
        return GridSize{54, 20};
    case 18:
        return GridSize{62, 23};
    default:
        return GridSize{48, 16};
    }
}

// The band gets its height from the day with the longest text, so it fits every day of the plan
// and does not change size while scrolling. Outside the teacher-by-hour matrix, or without a year
// schedule, it has no size at all.
GridSize CGridCtrlEditClass2::GetExtraHeaderSize()
{
    const MatrixPtr& matrix = GetMatrix();
    CTavorinDoc* doc = GetActiveDoc();
    if (!matrix || matrix->GetMatrixType() != MatrixKind::TeacherHour || !doc || !doc->GetYearSchedule())
        return GridSize{0, 0};
    const YearSchedule& plan = *doc->GetYearSchedule();
    int lines = kMinBandLines;
    for (unsigned day = 0; day < plan.GetDayCount(); ++day) {
        const std::string text = plan.GetWeekScheduleText(day);
        // Lines are line breaks plus one: a text with 11 breaks needs 12 lines, which at the
        // default font makes 12 * 16 = 192. Shorter texts leave the minimum of 10 lines, or 160.
        lines = std::max(lines, static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1);
    }
    return GridSize{0, GetRowHeaderCellSize().cy * lines};
}

// The modes come from OnViewMatrixTypeChanged: 0 stands for view type 2, 2 for view type 1 and 1
// for the rest.
ColorRef CGridCtrlEditClass2::GetHeaderBkColor()
{
    switch (m_displayMode) {
    case 0:
        return RgbColor(210, 210, 210);
    case 1:
        return RgbColor(200, 200, 210);
    default:
        return RgbColor(210, 220, 210);
    }
}

ColorRef CGridCtrlEditClass2::GetBodyBkColor()
{
    return m_displayMode == 1 ? RgbColor(245, 245, 255) : kGridWhite;
}

// ---------------------------------------------------------------------------------------------------
// The document

void CGridCtrlEditClass2::OnAddSender(CTavorinDoc* doc)
{
    // The handler reads the type from the document and ignores both type arguments, so passing the
    // current type twice is enough to set m_displayMode for a newly added document.
    OnViewMatrixTypeChanged(doc, doc->GetViewMatrixType(), doc->GetViewMatrixType());
}

void CGridCtrlEditClass2::OnViewMatrixTypeChanged(CTavorinDoc* doc, int /*oldType*/, int /*newType*/)
{
    const int type = doc->GetViewMatrixType();
    m_displayMode = type == 1 ? 2 : type == 2 ? 0 : 1;
}

bool CGridCtrlEditClass2::ShowCell(CTavorinDoc* /*doc*/, MatrixBase2* matrix, const CPoint& pos)
{
    return ShowMatrixPos(matrix, pos);
}

void CGridCtrlEditClass2::OnWarningConditionChanged(CTavorinDoc* /*doc*/, int /*index*/)
{
    RepaintBody();
}

void CGridCtrlEditClass2::OnWarningConditionShowChanged(CTavorinDoc* /*doc*/, int /*index*/)
{
    RepaintBody();
}

void CGridCtrlEditClass2::RepaintBody()
{
    // Document events can arrive while the grid has no body pane, hence the check.
    if (GetBody())
        GetBody()->RepaintNow();
}

// ---------------------------------------------------------------------------------------------------
// Cells

void CGridCtrlEditClass2::DrawCell(GridDC& dc, const CPoint& /*dispPos*/, const CPoint& pos, CellBase2* cell,
                                   int paneKind, const GridRect& rect, unsigned /*format*/)
{
    if (!cell)
        return;
    const wxPoint topLeft(rect.left, rect.top);
    switch (cell->GetCellType()) {
    case CellKind::Teacher: {
        const CellPtr homeRoom = static_cast<CellTeacher2*>(cell)->GetHomeRoom();
        DrawTextRun(dc, topLeft, cell->GetName(), cell->GetTextColor());
        if (homeRoom) {
            // The home room is written in its own text colour. No position is passed, so the
            // colour has to be set before the output, and the output has to follow the teacher's
            // name directly.
            dc.SetTextColor(homeRoom->GetTextColor());
            dc.OutputText(homeRoom->GetName());
        }
        return;
    }
    case CellKind::Hour:
    case CellKind::HourType:
        // Period cells show nothing in other panes.
        if (paneKind == GRID_PANE_COL_HEADER)
            DrawPeriodHeader(dc, cell, rect);
        return;
    case CellKind::Lesson:
        DrawLesson(dc, pos, cell, rect);
        return;
    default:
        DrawTextRun(dc, topLeft, cell->GetName(), cell->GetTextColor());
        return;
    }
}

// Starts with an empty upper half and the header's name below, which is already the full answer
// for an hour type. A dated period replaces the lower half, and the first period of a day also
// fills the upper one.
std::array<std::string, 2> CGridCtrlEditClass2::PeriodHeaderLines(const CellBase2* header)
{
    std::array<std::string, 2> lines = {std::string(), header->GetName()};
    if (header->GetCellType() != CellKind::Hour)
        return lines;
    const auto* hour = static_cast<const CellHour2*>(header);
    const Date& date = hour->GetDate();
    if (hour->GetPeriod() == 1) {
        lines[0] = FormatStr("%2d/%2d", date.GetMonth(), date.GetDay());
        CTavorinDoc* doc = GetActiveDoc();
        YearSchedule* plan = doc ? doc->GetYearSchedule().get() : nullptr;
        // The week letter needs more than one week pattern and an entry for this day in the plan;
        // if either is lacking, the date stands alone.
        if (plan && plan->GetWeekABNum() > 1)
            if (const YearSchedule::DayInfo* day = plan->GetDayInfo(date.GetTime()))
                lines[0] += " " + day->GetFldText(YearScheduleFiledType::FLD_WEEK_AB);
    }
    // Periods count from 1 in the cell but from 0 in this call, so period 1 is passed as 0.
    lines[1] = DayHourText(date.GetDayOfWeek(), hour->GetPeriod() - 1);
    return lines;
}

void CGridCtrlEditClass2::DrawPeriodHeader(GridDC& dc, CellBase2* cell, const GridRect& rect)
{
    // Both period lists must exist before they are looked into below. Without them the header
    // stays blank, name included.
    if (!cell->GetRefListA() || !cell->GetRefListB())
        return;
    const std::array<std::string, 2> lines = PeriodHeaderLines(cell);
    const ColorRef color = cell->GetTextColor();
    DrawTextRun(dc, wxPoint(rect.left, rect.top), lines[0], color);
    const bool duplicates = !cell->GetRefListA()->empty();
    const bool missing = !cell->GetRefListB()->empty();
    // The lower half starts at mid-height: a cell with top 100 and height 32 puts it at 116. An
    // empty string leaves out the mark whose list has no entries.
    DrawTextRuns3(dc, wxPoint(rect.left, rect.top + rect.Height() / 2), lines[1], color, duplicates ? "●" : "",
                  SettingColor(SettingInfo::COLOR_HOUR_DUPULICATE_ROOM2), missing ? "★" : "",
                  SettingColor(SettingInfo::COLOR_HOUR_EMPTY_ROOM2));
}

void CGridCtrlEditClass2::DrawLesson(GridDC& dc, const CPoint& pos, CellBase2* cell, const GridRect& rect)
{
    auto* lesson = static_cast<CellClass2*>(cell);
    const wxPoint topLeft(rect.left, rect.top);
    // A free comment takes the place of room and subject, and such a lesson is not drawn bold
    // either.
    if (!lesson->GetFreeComment().empty()) {
        DrawTextRun(dc, topLeft, lesson->GetFreeComment(), lesson->GetTextColor());
    } else {
        const CellRoom2* room = lesson->GetRoom();
        const CellSubject2* subject = lesson->GetSubject();
        const std::string roomName = room ? room->GetName() : std::string();
        const std::string subjectName = subject ? subject->GetShortName() : std::string();
        const ColorRef roomColor = room ? room->GetTextColor() : lesson->GetTextColor();
        const ColorRef subjectColor = subject ? subject->GetTextColor() : lesson->GetTextColor();
        DrawTextRuns2(dc, topLeft, roomName, roomColor, subjectName, subjectColor);
        // Bold is made by drawing the same text a second time one pixel further right.
        if (m_found.bold.count(pos))
            DrawTextRuns2(dc, wxPoint(topLeft.x + 1, topLeft.y), roomName, roomColor, subjectName, subjectColor);
    }

    // The text above needs no document, but the comparisons for the corner do, so the lesson still
    // shows its text when there is none.
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const int view = doc->GetViewMatrixType();
    const bool dated = view == 2 || view == 3;
    const auto marked = m_found.cornerColors.find(pos);
    bool corner = marked != m_found.cornerColors.end();
    // The comparison with the plan comes last in the condition, so it is skipped for cells that
    // already have a corner or when the setting is off.
    corner = corner || (dated && SettingOn(SettingInfo::BOOL_DISP_DIFF_PLAN_CLASS) && !doc->IsSameAsPlan(pos));
    corner = corner || (view == 1 && SettingOn(SettingInfo::BOOL_DISP_DIFF_WEEKAB_CLASS) && doc->IsWeekPatternDifferent(pos));
    if (!corner)
        return;
    // A warning's colour wins over the colours for differences. Without one, the view alone tells
    // which difference was found, as the two tests above exclude each other.
    const ColorRef color = marked != m_found.cornerColors.end() ? marked->second
                           : dated ? SettingColor(SettingInfo::COLOR_DIFF_PLAN_CLASS)
                                   : SettingColor(SettingInfo::COLOR_DIFF_WEEKAB_CLASS);
    wxDC& raw = dc.Dc();
    raw.SetPen(wxPen(ToWxColour(color), 1));
    raw.SetBrush(wxBrush(ToWxColour(color)));
    // For a cell with right edge 100 and top 50 the points are (100, 50), (94, 50) and (100, 58).
    const wxPoint corners[3] = {{rect.right, rect.top}, {rect.right - kCornerWidth, rect.top},
                                {rect.right, rect.top + kCornerHeight}};
    raw.DrawPolygon(3, corners);
}

std::string CGridCtrlEditClass2::WeekScheduleTextOfColumn(CTavorinDoc& doc, int col)
{
    // At least one period keeps the division valid. With 6 periods a day, column 13 belongs to day
    // 13 / 6 = 2, counted from 0.
    const int periods = std::max(1, doc.GetPeriodsPerDay());
    return doc.GetYearSchedule() ? doc.GetYearSchedule()->GetWeekScheduleText(static_cast<unsigned>(col / periods))
                                 : std::string();
}
