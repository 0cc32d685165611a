/*
 * Paints one pane of the timetable grid, be it the body, the column header or the row header.
 * PaintTo resets the marks of the previous paint, works out the visible cells and what the two
 * axes hold, and gathers this in a PaintState that the later steps share. Receivers then add their
 * marks, after which links, cells, grid lines, field group captions, the remarks band, frames and
 * the current cell are painted in that order, later steps lying over earlier ones. Selection
 * frames are collected while cells and band are painted and drawn afterwards, so PaintFrames has
 * to follow both. A repaint requested during a paint is put off until later.
 */
#include "GridMatrixBase2.h"

#include "CellDate.h"
#include "CellField.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "GridDC.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "YearSchedule.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

using FT = YearScheduleFiledType;

ColorRef SettingColor(unsigned slot)
{
    return SettingInfo::Instance().GetColor(slot);
}

bool SettingOn(unsigned option)
{
    return SettingInfo::Instance().GetBool(option);
}

int KindOf(const CellBase2* cell)
{
    return cell ? cell->GetCellType() : CellKind::None;
}

// The first header cell stands for the whole axis; a missing or empty list gives None, so the axis
// flags in PaintTo simply stay false.
int FirstKind(const HeaderCellListPtr& list)
{
    if (!list || list->GetCount() == 0)
        return CellKind::None;
    return KindOf(list->GetCells().front().get());
}

// Accepts any index, including the negative ones DisplayToMatrix can return, and gives nullptr
// when it is outside the list. The pointer is borrowed from the list and must not be deleted or
// kept.
CellBase2* HeaderAt(const HeaderCellListPtr& list, int index)
{
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return nullptr;
    return list->GetCells()[static_cast<size_t>(index)].get();
}

bool Selected(const CellBase2* cell)
{
    return cell && cell->IsSelect();
}

// Whole hundredths of a second since the cell last changed, at most 100.
int HundredthsSinceChange(const CellBase2* cell)
{
    const double hundredths = std::floor(cell->GetElapsedSec() * 100.0);
    // The comparison of the value with itself is true just for NaN, which counts as old. Large
    // values and NaN are caught before the cast because converting them to int would be undefined.
    // For example, 0.257 s gives 25, a negative time gives 0 and 3 s gives 100.
    return hundredths >= 100.0 || hundredths != hundredths ? 100 : std::max(0, static_cast<int>(hundredths));
}

// PaintBand uses one index for these labels, for kBandColors and for the texts of a day, so the
// two arrays must keep the same length and order.
const std::array<const char*, 4> kBandLabels = {"【先生週日課表ヘッダ】", "【クラス週日課表ヘッダ】",
                                                "\r\n【先生週日課表備考欄】", "【クラス週日課表備考欄】"};
const std::array<ColorRef, 4> kBandColors = {RgbColor(0, 0, 100), RgbColor(0, 0, 160), RgbColor(0, 48, 0),
                                             RgbColor(0, 128, 0)};
constexpr ColorRef kBandLabelColor = RgbColor(128, 128, 128);

// Shared by all panes, so a paint of one pane makes IsPainting true for the others too. A counter
// rather than a flag, so that the end of a nested paint does not clear the state of the outer one.
int g_paintDepth = 0;

// Ties the count to a scope, which keeps it balanced on the early returns of PaintTo and on
// exceptions. Copying is disabled because a copy would decrement without having incremented.
struct PaintDepth {
    PaintDepth() { ++g_paintDepth; }
    ~PaintDepth() { --g_paintDepth; }
    PaintDepth(const PaintDepth&) = delete;
    PaintDepth& operator=(const PaintDepth&) = delete;
};

} // namespace

bool CGridMatrixBase2::IsPainting()
{
    return g_paintDepth > 0;
}

void CGridMatrixBase2::RepaintNow()
{
    RepaintNow({this});
}

// Repaints the given panes at once, or through the event queue when a paint is already running,
// since Update would otherwise start a paint inside a paint. The pointers must not be null. In the
// deferred case the call has not painted anything yet when it returns.
void CGridMatrixBase2::RepaintNow(std::initializer_list<CGridMatrixBase2*> panes)
{
    if (IsPainting()) {
        // The pointer is captured by value because the list of panes is gone by the time the
        // queued call runs.
        for (CGridMatrixBase2* pane : panes)
            pane->CallAfter([pane] {
                pane->Refresh();
                pane->Update();
            });
        return;
    }
    // All panes are invalidated before the first one is updated, so that the panes are repainted
    // together as one group.
    for (CGridMatrixBase2* pane : panes)
        pane->Refresh();
    for (CGridMatrixBase2* pane : panes)
        pane->Update();
}

// Working data of a single PaintTo call. It holds raw pointers to cells, document and plan that it
// does not own, so nothing in it may outlive the paint.
struct CGridMatrixBase2::PaintState {
    struct Visible {
        // The position as displayed, which can differ from pos, the normalized position in the
        // matrix. Row backgrounds go by the former, cell marks by the latter.
        CPoint disp;
        CPoint pos;
        CellBase2* cell;
        GridRect rect; // client coordinates
        int hundredths;
    };

    CTavorinDoc* doc = nullptr;
    YearSchedule* plan = nullptr;
    wxSize client;
    wxPoint origin;
    ColorRef bk = kGridWhite;
    // The visible range in display coordinates: first is included, end is not.
    CPoint first;
    CPoint end;
    GridSize displayed;
    int rows = 0;
    int cols = 0;
    // Used as a divisor by several steps, so it must stay at 1 or more.
    int periods = 6;
    bool colsHours = false;
    bool colsHourTypes = false;
    bool colsWeeks = false;
    bool colsSubjects = false;
    bool rowsTeachers = false;
    bool rowsClasses = false;
    bool rowsSubjectRooms = false;
    bool rowsDates = false;
    // Turned off while the selection starts with an Hour or HourType cell; PaintCellMarks then
    // leaves out the fills for matching rooms and subjects.
    bool lessonColoring = true;
    // One entry per teacher in the document's list. PaintTo looks it up by display row, which
    // relies on the teacher rows being shown in list order.
    std::vector<bool> teacherMarked;
    // Indexed by position in the document's year type list, the same index that GetHourFldYearIdx
    // is compared with in PaintCellMarks.
    std::vector<bool> gradeMarked;
    bool anyGrade = false;
    bool flashing = false;
    std::vector<Visible> visible;
    std::vector<ColorRef> rowBackground; // by display row, from first.y
    // Client rectangles collected during the cell and band steps. Drawing them straight away would
    // let the background of a neighbouring cell cover part of the frame.
    std::vector<GridRect> selFrames;
    std::vector<GridRect> bookingFrames;
    std::vector<GridRect> emphasisFrames;
};

void CGridMatrixBase2::OnPaintEvent(wxPaintEvent&)
{
    // Painted into a memory bitmap and put on the screen at once: the toolkit would otherwise send every
    // line and glyph to the display server, which costs several times the painting itself.
    wxBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CGridMatrixBase2::PaintTo(wxDC& raw)
{
    // Declared first so that IsPainting holds for the whole function, whichever return is taken.
    const PaintDepth depth;
    m_repaintPending = false;
    // These marks last for one paint. They are emptied before the OnPaint receivers run, so a
    // receiver has to add its marks again each time.
    m_framesA.clear();
    m_framesB.clear();
    m_fills.clear();
    m_bars.clear();
    m_links.clear();
    m_lastPaintFlashing = false;

    PaintState ps;
    ps.client = GetClientSize();
    GridDC dc(raw, GetGridTextCache());
    DispClassBase& disp = GetDispClass();
    ps.bk = m_kind == GRID_PANE_BODY ? disp.GetBodyBkColor() : disp.GetHeaderBkColor();
    if (IsMatrixReadOnly())
        ps.bk = DarkenColor(ps.bk, 15, 15, 15);
    dc.FillRect(GridRect(0, 0, ps.client.x, ps.client.y), ps.bk);
    // Checked after the fill, so a pane without a matrix still shows a plain background instead of
    // stale pixels.
    if (ps.client.x <= 0 || ps.client.y <= 0 || !m_matrix)
        return;
    MatrixBase2* matrix = m_matrix.get();
    ps.rows = static_cast<int>(matrix->GetRowCount());
    ps.cols = static_cast<int>(matrix->GetColCount());
    if (ps.rows <= 0 || ps.cols <= 0)
        return;
    BuildPositions();
    dc.SetFont(GetPaneFont());
    ps.doc = Doc();
    ps.plan = ps.doc ? ps.doc->GetYearSchedule().get() : nullptr;
    // A day length of 0 would cause a division by zero in the separator, field group and band
    // code, hence the lower limit of 1.
    ps.periods = ps.doc ? std::max(1, ps.doc->GetPeriodsPerDay()) : 6;

    // Origin and visible range.
    ps.origin = GetScrollOrigin();
    // The column header follows horizontal scrolling only, and the row header below follows
    // vertical scrolling only. The other axis is pinned to 0.
    if (m_kind == GRID_PANE_COL_HEADER)
        ps.origin.y = 0;
    if (m_kind == GRID_PANE_ROW_HEADER)
        ps.origin.x = 0;
    ps.displayed = m_geometry.GetDisplayCount();
    const CPoint first = m_geometry.HitTest(CPoint(ps.origin.x, ps.origin.y), false);
    const CPoint end = m_geometry.HitTest(CPoint(ps.origin.x + ps.client.x, ps.origin.y + ps.client.y), true);
    ps.first = CPoint(std::max(0, first.x), std::max(0, first.y));
    // A negative end means the pane reaches past the last cell, so the full count is used. With 40
    // displayed columns, a hit of -1 gives 40 and a hit of 12 gives 12.
    ps.end = CPoint(end.x < 0 ? ps.displayed.cx : std::min(end.x, ps.displayed.cx),
                    end.y < 0 ? ps.displayed.cy : std::min(end.y, ps.displayed.cy));
    if (m_kind == GRID_PANE_COL_HEADER) {
        ps.first.y = 0;
        // A header pane has a single line of cells. The minimum keeps the range empty when nothing
        // is displayed at all.
        ps.end.y = std::min(1, ps.displayed.cy);
    }
    if (m_kind == GRID_PANE_ROW_HEADER) {
        ps.first.x = 0;
        ps.end.x = std::min(1, ps.displayed.cx);
    }

    // What the axes hold.
    const int colKind = FirstKind(matrix->GetColHeaderList());
    const int rowKind = FirstKind(matrix->GetRowHeaderList());
    ps.colsHours = colKind == CellKind::Hour && m_kind != GRID_PANE_ROW_HEADER;
    ps.colsHourTypes = colKind == CellKind::HourType;
    ps.colsWeeks = colKind == CellKind::Week;
    ps.colsSubjects = colKind == CellKind::Subject && m_kind != GRID_PANE_ROW_HEADER;
    ps.rowsTeachers = rowKind == CellKind::Teacher && m_kind != GRID_PANE_COL_HEADER;
    ps.rowsClasses = rowKind == CellKind::Room;
    ps.rowsSubjectRooms = rowKind == CellKind::SubjectRoom;
    ps.rowsDates = rowKind == CellKind::Date;

    // Only the first selected entry decides the colouring mode; with no selection the default of
    // true stays.
    if (ps.doc && !ps.doc->GetSelection().empty()) {
        SelCellInfo firstEntry = ps.doc->GetSelection().front();
        const int kind = KindOf(firstEntry.GetCell().get());
        ps.lessonColoring = kind != CellKind::Hour && kind != CellKind::HourType;
    }

    // Row backgrounds.
    if (ps.doc && ps.rowsTeachers && SettingOn(SettingInfo::BOOL_DISP_SEL_SAME_TEACHEWR_SUBJECT))
        for (const CellPtr& teacher : ps.doc->GetTeacherList()->GetCells()) {
            // A null teacher still gets an entry, as skipping it would shift the marks of the
            // teachers after it.
            bool marked = false;
            if (teacher)
                for (const CellPtr& subject : static_cast<CellTeacher2*>(teacher.get())->GetSubjects())
                    marked = marked || Selected(subject.get());
            ps.teacherMarked.push_back(marked);
        }
    for (int r = ps.first.y; r < ps.end.y; ++r) {
        ColorRef color = ps.bk;
        if (m_kind != GRID_PANE_COL_HEADER) {
            // The teacher mark takes precedence over the striping, which darkens odd display rows
            // by 10 per colour component.
            if (static_cast<size_t>(r) < ps.teacherMarked.size() && ps.teacherMarked[static_cast<size_t>(r)])
                color = SettingColor(SettingInfo::COLOR_SEL_SAME_TEACHEWR_SUBJECT2);
            else if (r % 2 == 1)
                color = DarkenColor(ps.bk, 10, 10, 10);
            const GridRect cell = m_geometry.GetDisplayCellRect(CPoint(ps.first.x, r)).Offset(-ps.origin.x, -ps.origin.y);
            if (!cell.IsEmpty() && color != ps.bk)
                dc.FillRect(GridRect(cell.left, cell.top, ps.client.x, cell.bottom), color);
        }
        // Added for each row of the range, even where nothing was filled, because PaintCells finds
        // the entry by subtracting ps.first.y from the display row.
        ps.rowBackground.push_back(color);
    }

    // The paint hook adds its marks.
    CPoint hookFirst = m_geometry.DisplayToMatrix(ps.first);
    // The end lies one past the last visible cell and may have no matrix position. A negative
    // result is therefore replaced by the full column or row count, so receivers get a usable
    // exclusive end.
    CPoint hookEnd = m_geometry.DisplayToMatrix(ps.end);
    if (hookEnd.x < 0)
        hookEnd.x = ps.cols;
    if (hookEnd.y < 0)
        hookEnd.y = ps.rows;
    // Has to come before links, cells and frames are painted, since those steps read the marks the
    // receivers add here.
    Send(&CGridMatrixBase2EventReceiver::OnPaint, this, Normalize(hookFirst), hookEnd);

    // Recently changed cells flash unless nearly all of them changed (a load, a rebuild).
    int counted = 0;
    int recent = 0;
    for (int r = ps.first.y; r < ps.end.y; ++r)
        for (int c = ps.first.x; c < ps.end.x; ++c) {
            const CPoint d(c, r);
            const GridRect rect = m_geometry.GetDisplayCellRect(d);
            if (rect.IsEmpty())
                continue;
            const CPoint pos = Normalize(m_geometry.DisplayToMatrix(d));
            CellBase2* cell = GetCell(pos);
            if (!cell)
                continue;
            const int hundredths = HundredthsSinceChange(cell);
            ++counted;
            if (hundredths < 100)
                ++recent;
            ps.visible.push_back(PaintState::Visible{d, pos, cell, rect.Offset(-ps.origin.x, -ps.origin.y), hundredths});
        }
    // At most nine tenths of the visible cells may be recent. With 100 cells, 90 recent ones flash
    // (900 <= 900) but 91 do not (910 > 900). A single visible cell that has just changed does not
    // flash either, as 10 > 9.
    ps.flashing = recent > 0 && recent * 10 <= counted * 9;
    m_lastPaintFlashing = ps.flashing;

    if (ps.doc)
        for (const CellPtr& grade : ps.doc->GetYearTypeListPtr()->GetCells()) {
            ps.gradeMarked.push_back(Selected(grade.get()));
            ps.anyGrade = ps.anyGrade || ps.gradeMarked.back();
        }

    // Links go in before the cells, so cell fills lie over them where they overlap. A link is left
    // out when either end has no rectangle.
    for (const LinkMark& link : m_links) {
        const GridRect a = GetCellRect(link.first);
        const GridRect b = GetCellRect(link.second);
        if (!a.IsEmpty() && !b.IsEmpty())
            DrawLink(dc, a.Offset(-ps.origin.x, -ps.origin.y), b.Offset(-ps.origin.x, -ps.origin.y), link.color,
                     link.width);
    }

    // The order matters. Field groups wipe the grid lines inside their caption area, PaintBand can
    // still add selection frames, and PaintCurrentCell checks whether any were collected.
    PaintCells(dc, ps);
    PaintGridLines(dc, ps);
    PaintFieldGroups(dc, ps);
    PaintBand(dc, ps);
    PaintFrames(dc, ps);
    PaintCurrentCell(dc, ps);
    // Each flashing paint arms the one-shot timer again, so the cycle ends by itself with the
    // first paint that finds nothing to flash.
    if (ps.flashing)
        m_flashTimer.StartOnce(kFlashIntervalMs);
}

// ---------------------------------------------------------------------------------------------------
// Cells

void CGridMatrixBase2::PaintCells(GridDC& dc, PaintState& ps)
{
    DispClassBase& disp = GetDispClass();
    for (const PaintState::Visible& v : ps.visible) {
        // Starts the cell from its own row colour. Without this, LastFill in the flash step could
        // return the colour of the cell painted before it.
        dc.ResetLastFill(ps.rowBackground[static_cast<size_t>(v.disp.y - ps.first.y)]);
        disp.DrawCellBackground(dc, v.disp, v.pos, v.cell, m_kind, v.rect);
        PaintCellMarks(dc, ps, v.disp, v.pos, v.cell, v.rect);
        if (ps.flashing && v.hundredths < 100) {
            // The tint fades with age: a cell changed 0.25 s ago has 25 hundredths and is darkened
            // by 75 in the second and third colour components, one of 0.9 s by just 10. The first
            // component is untouched.
            const int d = 100 - v.hundredths;
            dc.FillRect(v.rect, DarkenColor(dc.LastFill(), 0, d, d));
        }
        dc.SetUpdateCurrentPos(true);
        disp.DrawCell(dc, v.disp, v.pos, v.cell, m_kind, v.rect, GridTextFormat::WordBreak);
        if (v.cell->GetCellType() == CellKind::Lesson) {
            if (v.cell->GetFlag3())
                ps.bookingFrames.push_back(v.rect);
            if (static_cast<CellClass2*>(v.cell)->IsEmphasis())
                ps.emphasisFrames.push_back(v.rect);
        }
    }
}

// Applies the fills that depend on selection and marks. Several can hit the same cell and the last
// one stays visible, so the order of the blocks sets their priority.
void CGridMatrixBase2::PaintCellMarks(GridDC& dc, PaintState& ps, const CPoint&, const CPoint& pos, CellBase2* cell,
                                      const GridRect& rect)
{
    const ColorRef selFill = SettingColor(SettingInfo::COLOR_SEL_FILL);
    const int kind = cell->GetCellType();
    if (kind == CellKind::Lesson && ps.lessonColoring) {
        auto* lesson = static_cast<CellClass2*>(cell);
        const bool roomSel = Selected(lesson->GetRoom());
        const bool subjectSel = Selected(lesson->GetSubject());
        // A fill set by a receiver beats the automatic ones. After that the narrowest match wins:
        // room and subject together, then room, then subject. If the combined option is off, a
        // lesson matching both falls through to the room colour, provided that option is on.
        const auto fill = m_fills.find(pos);
        if (fill != m_fills.end())
            dc.FillRect(rect, fill->second);
        else if (SettingOn(SettingInfo::BOOL_DISP_SEL_SAME_CLASS_SAME_SUBJECT) && roomSel && subjectSel)
            dc.FillRect(rect, SettingColor(SettingInfo::COLOR_SEL_SAME_ROOM_SAME_SUBJECT2));
        else if (SettingOn(SettingInfo::BOOL_DISP_SEL_SAME_CLASS) && roomSel)
            dc.FillRect(rect, SettingColor(SettingInfo::COLOR_SEL_SAME_ROOM2));
        else if (SettingOn(SettingInfo::BOOL_DISP_SEL_SAME_SUBJECT) && subjectSel)
            dc.FillRect(rect, SettingColor(SettingInfo::COLOR_SEL_SAME_SUBJECT2));
    }
    if (kind == CellKind::HourTypeRef && Selected(cell->GetRefCell(0).get())) {
        bool ok = true;
        // Once any grade is selected, the cell is filled only if its column is an hour field of a
        // selected grade. Outside a year plan no column can pass this test, so nothing is filled.
        if (ps.anyGrade) {
            ok = false;
            if (ps.plan && IsYearPlan()) {
                const int type = ps.plan->GetColFldType(pos.x);
                if (type >= 0 && ps.plan->IsHourFld(static_cast<unsigned>(type))) {
                    const unsigned grade = ps.plan->GetHourFldYearIdx(static_cast<unsigned>(type));
                    ok = grade < ps.gradeMarked.size() && ps.gradeMarked[grade];
                }
            }
        }
        if (ok)
            dc.FillRect(rect, selFill);
    }
    if (cell->IsSelect()) {
        // The range test depends on the numeric order of the CellKind values, so a kind inserted
        // between Subject and YearScheduleSum is filled as well. Other selected cells get a frame
        // without a fill.
        const bool filled = (kind >= CellKind::Subject && kind <= CellKind::YearScheduleSum) ||
                            kind == CellKind::YearType || kind == CellKind::HourTypeRef ||
                            kind == CellKind::SumTeacherSubject;
        if (filled)
            dc.FillRect(rect, selFill);
        AddSelectionFrames(ps, pos, cell, rect);
    }
    if (kind == CellKind::SubjectRoom || kind == CellKind::SumSubjectRoomWeek) {
        // A weekly sum cell is judged by the subject and room pair it refers to, so it lights up
        // together with that pair.
        CellBase2* pairCell = kind == CellKind::SubjectRoom ? cell : cell->GetRefCell(0).get();
        if (KindOf(pairCell) == CellKind::SubjectRoom) {
            auto* pair = static_cast<CellSubjectRoom*>(pairCell);
            const bool subjectTeacher = Selected(pair->GetSubject()) && Selected(pair->GetTeacher());
            // A pair without a room needs just subject and teacher selected; one with a room needs
            // all three.
            if (subjectTeacher && (!pair->GetRoom() || Selected(pair->GetRoom())))
                dc.FillRect(rect, selFill);
        }
    }
    if (kind == CellKind::SumRoomSubject || kind == CellKind::SumTeacherSubject || kind == CellKind::YearScheduleSum)
        if (Selected(cell->GetRefCell(0).get()) && Selected(cell->GetRefCell(1).get()))
            dc.FillRect(rect, selFill);
    // Comes last so that a swap candidate stays visible over the other fills. It does not depend
    // on lessonColoring.
    if (kind == CellKind::Lesson && cell->GetFlag4())
        dc.FillRect(rect, SettingColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM));
}

// Frames the selected cell and, for year plan fields that cover a week or a month, the same column
// on the other days of that period. This needs matrix rows to equal day indexes.
void CGridMatrixBase2::AddSelectionFrames(PaintState& ps, const CPoint& pos, CellBase2*, const GridRect& rect)
{
    ps.selFrames.push_back(rect);
    if (m_kind != GRID_PANE_BODY || !ps.plan || !IsYearPlan())
        return;
    CellBase2* header = HeaderAt(m_matrix->GetColHeaderList(), pos.x);
    if (KindOf(header) != CellKind::FldName || pos.y < 0)
        return;
    auto* field = static_cast<CellFldName*>(header);
    const int type = field->GetFldType();
    // Stays an empty range for fields that belong to a single day, so the loop below then adds
    // nothing.
    std::pair<unsigned, unsigned> days(0, 0);
    if (field->IsWeekUnit() || type == FT::FLD_WEEK_REPORT_COMMENT || type == FT::FLD_WEEK_SCHEDULE_HEADER)
        days = ps.plan->GetWeekRange(static_cast<unsigned>(pos.y));
    else if (type == FT::FLD_MONTH_REPORT_COMMENT)
        days = ps.plan->GetMonthRange(static_cast<unsigned>(pos.y));
    // The end is exclusive. For a cell in row 9 and a range of 7 to 14, rows 7, 8 and 10 to 13 are
    // added, row 9 having been framed already.
    for (unsigned day = days.first; day < days.second; ++day) {
        if (static_cast<int>(day) == pos.y)
            continue;
        const GridRect other = GetCellRect(CPoint(pos.x, static_cast<int>(day)));
        if (!other.IsEmpty())
            ps.selFrames.push_back(other.Offset(-ps.origin.x, -ps.origin.y));
    }
}

// ---------------------------------------------------------------------------------------------------
// Grid lines

void CGridMatrixBase2::PaintGridLines(GridDC& dc, PaintState& ps)
{
    const GridSize cell = m_geometry.GetDefaultCellSize();
    if (m_kind == GRID_PANE_COL_HEADER)
        dc.HLine(0, ps.client.x, cell.cy - 1, kGridBlack);
    if (m_kind == GRID_PANE_ROW_HEADER)
        dc.VLine(cell.cx - 1, 0, ps.client.y, kGridBlack);
    DispClassBase& disp = GetDispClass();
    const std::vector<int>& colBounds = m_geometry.GetDisplayColBounds();
    const std::vector<int>& rowBounds = m_geometry.GetDisplayRowBounds();
    const HeaderCellListPtr& colList = m_matrix->GetColHeaderList();
    const HeaderCellListPtr& rowList = m_matrix->GetRowHeaderList();

    // Boundary k is the left edge of display column k, so the end is included here to draw the
    // right edge of the last column.
    for (int k = ps.first.x; k <= ps.end.x && static_cast<size_t>(k) < colBounds.size(); ++k) {
        const int x = colBounds[static_cast<size_t>(k)] - ps.origin.x;
        dc.VLine(x, 0, ps.client.y, kGridBlack);
        if (m_kind == GRID_PANE_ROW_HEADER || k <= 0 || k >= ps.displayed.cx)
            continue;
        // Neighbours on the screen need not be neighbours in the matrix, so both sides of the
        // boundary are translated separately.
        const int prev = m_geometry.DisplayToMatrix(CPoint(k - 1, 0)).x;
        const int col = m_geometry.DisplayToMatrix(CPoint(k, 0)).x;
        if (prev < 0 || col < 0 || prev >= ps.cols || col >= ps.cols)
            continue;
        bool separator = disp.IsColSeparator(prev, col);
        // With 6 periods a day this thickens boundaries 6, 12, 18 and so on. For hour types, each
        // boundary after 5 days' worth of columns, from 31 on, is thick too.
        separator = separator || (ps.colsHours && k % ps.periods == 0);
        separator = separator || (ps.colsHourTypes && (k % ps.periods == 0 || k > 5 * ps.periods));
        if (!separator && ps.colsSubjects) {
            auto* a = dynamic_cast<CellSubject2*>(HeaderAt(colList, prev));
            auto* b = dynamic_cast<CellSubject2*>(HeaderAt(colList, col));
            separator = a && b && a->IsStdSubject() != b->IsStdSubject();
        }
        // In the year plan the line goes before the week A/B column and before the first hour
        // field of each grade.
        if (!separator && ps.rowsDates && ps.plan) {
            const int type = ps.plan->GetColFldType(col);
            separator = col == ps.plan->GetWeekABColIdx() ||
                        (type >= 0 && ps.plan->IsHourFld(static_cast<unsigned>(type)) &&
                         ps.plan->GetHourFldHourIdx(static_cast<unsigned>(type)) == 0);
        }
        if (!separator && ps.colsWeeks) {
            auto* a = dynamic_cast<CellWeek*>(HeaderAt(colList, prev));
            auto* b = dynamic_cast<CellWeek*>(HeaderAt(colList, col));
            separator = a && b && a->GetDate().GetMonth() != b->GetDate().GetMonth();
        }
        if (separator)
            dc.VLine(x - 1, 0, ps.client.y, kGridBlack);
    }

    for (int i = ps.first.y; i <= ps.end.y && static_cast<size_t>(i) < rowBounds.size(); ++i) {
        const int y = rowBounds[static_cast<size_t>(i)] - ps.origin.y;
        dc.HLine(0, ps.client.x, y, kGridBlack);
        if (m_kind == GRID_PANE_COL_HEADER || i <= 0 || i >= ps.displayed.cy)
            continue;
        const int prev = m_geometry.DisplayToMatrix(CPoint(0, i - 1)).y;
        const int row = m_geometry.DisplayToMatrix(CPoint(0, i)).y;
        if (prev < 0 || row < 0 || prev >= ps.rows || row >= ps.rows)
            continue;
        bool separator = disp.IsRowSeparator(prev, row);
        CellBase2* a = HeaderAt(rowList, prev);
        CellBase2* b = HeaderAt(rowList, row);
        if (!separator && ps.rowsTeachers && KindOf(a) == CellKind::Teacher && KindOf(b) == CellKind::Teacher)
            separator = static_cast<CellTeacher2*>(a)->GetYearTypeIndex() !=
                        static_cast<CellTeacher2*>(b)->GetYearTypeIndex();
        if (!separator && ps.rowsClasses && KindOf(a) == CellKind::Room && KindOf(b) == CellKind::Room)
            separator = static_cast<CellRoom2*>(a)->GetYearTypeRef().GetName() !=
                        static_cast<CellRoom2*>(b)->GetYearTypeRef().GetName();
        if (!separator && ps.rowsSubjectRooms && KindOf(a) == CellKind::SubjectRoom &&
            KindOf(b) == CellKind::SubjectRoom) {
            auto* pa = static_cast<CellSubjectRoom*>(a);
            auto* pb = static_cast<CellSubjectRoom*>(b);
            // Pairs with and without a room are kept apart first. Two pairs with rooms are then
            // compared by grade name, two without by the grade index of their teachers, and a
            // change of subject separates them in any case.
            if ((pa->GetRoom() == nullptr) != (pb->GetRoom() == nullptr))
                separator = true;
            else if (pa->GetRoom())
                separator = pa->GetRoom()->GetYearTypeRef().GetName() != pb->GetRoom()->GetYearTypeRef().GetName();
            else if (pa->GetTeacher() && pb->GetTeacher())
                separator = pa->GetTeacher()->GetYearTypeIndex() != pb->GetTeacher()->GetYearTypeIndex();
            separator = separator || pa->GetSubject() != pb->GetSubject();
        }
        if (!separator && ps.rowsDates && KindOf(a) == CellKind::Date)
            separator = static_cast<CellDate*>(a)->GetDate().GetDayOfWeek() == 7;
        if (separator)
            dc.HLine(0, ps.client.x, y - 1, kGridBlack);
    }
}

// ---------------------------------------------------------------------------------------------------
// Year-plan field groups in the column header

void CGridMatrixBase2::PaintFieldGroups(GridDC& dc, PaintState& ps)
{
    if (m_kind != GRID_PANE_COL_HEADER || !ps.doc)
        return;
    const HeaderCellListPtr& colList = m_matrix->GetColHeaderList();
    if (KindOf(HeaderAt(colList, 0)) != CellKind::FldName)
        return;
    const int grades = static_cast<int>(ps.doc->GetYearTypeListPtr()->GetCount());
    const int p = ps.periods;
    // Holds the group starts already handled, so that a group with several visible columns is
    // captioned once.
    std::set<int> drawn;
    for (int k = ps.first.x; k < ps.end.x; ++k) {
        const int col = m_geometry.DisplayToMatrix(CPoint(k, 0)).x;
        auto* field = dynamic_cast<CellFldName*>(HeaderAt(colList, col));
        if (!field)
            continue;
        const int type = field->GetFldType();
        if (!field->IsExtendedField() && type <= 29)
            continue;
        int groupStart = -1;
        int groupEnd = -1;
        int grade = -1;
        constexpr int custom3 = FT::FLD_CUSTOM3;
        constexpr int custom4 = FT::FLD_CUSTOM4;
        constexpr int hour = FT::FLD_HOUR;
        if (type >= custom3 && type < custom4) {
            groupStart = custom3;
            groupEnd = custom4;
        } else if (type >= custom4 && type < hour) {
            groupStart = custom4;
            groupEnd = hour;
        } else if (type >= hour) {
            // With 6 periods, a type of hour + 14 gives grade 2, a group from hour + 12 up to but
            // excluding hour + 18, and a start two columns to the left of this one.
            grade = (type - hour) / p;
            groupStart = hour + p * grade;
            groupEnd = groupStart + p;
        }
        if (groupStart < 0 || drawn.count(groupStart))
            continue;
        drawn.insert(groupStart);
        const int n = field->IsExtendedField() ? grades : p;
        // Counting back from the column found may reach columns scrolled out of view, which keeps
        // the caption centred on the whole group. It assumes that the fields of a group occupy
        // consecutive matrix columns in type order.
        const int startCol = col - (type - groupStart);
        GridRect area;
        for (int c = startCol; c < startCol + n && c < groupEnd - groupStart + startCol; ++c)
            area = area.Union(GetCellRect(CPoint(c, 0)));
        if (area.IsEmpty())
            continue;
        area = area.Offset(-ps.origin.x, -ps.origin.y);
        area.bottom = area.top + area.Height() / 2 - 1;
        if (area.IsEmpty())
            continue;
        // Erases the vertical lines that PaintGridLines drew between the columns of the group.
        dc.FillRect(area, ps.bk);
        ColorRef color = field->GetTextColor();
        if (grade >= 0)
            if (CellBase2* gradeCell = HeaderAt(ps.doc->GetYearTypeListPtr(), grade))
                color = gradeCell->GetTextColor();
        GridRect out;
        GridRect measured;
        DrawTextInRect(out, dc, GetFirstLine(field->GetName()), color, area,
                       measured, GridTextFormat::Center | GridTextFormat::VCenter | GridTextFormat::SingleLine);
        dc.HLine(area.left, area.right, area.bottom, kGridBlack);
    }
}

// ---------------------------------------------------------------------------------------------------
// The band below a weekly timetable

void CGridMatrixBase2::PaintBand(GridDC& dc, PaintState& ps)
{
    // The band hangs below the last row, so there is nothing to paint until that row is within the
    // visible range.
    if (m_matrix->GetMatrixType() != MatrixKind::TeacherHour || m_kind == GRID_PANE_COL_HEADER ||
        ps.end.y < ps.displayed.cy)
        return;
    const int lastRow = ps.rows - 1;
    const int bottom = ps.client.y - 1;
    if (m_kind == GRID_PANE_ROW_HEADER) {
        const GridRect last = GetCellRect(CPoint(0, lastRow)).Offset(-ps.origin.x, -ps.origin.y);
        const GridRect band(last.left, last.bottom + 1, last.right - 1, bottom);
        if (last.IsEmpty() || band.IsEmpty())
            return;
        dc.HLine(band.left, band.right, bottom, kGridBlack);
        GridRect out;
        GridRect measured;
        DrawTextInRect(out, dc, "\r\n備考", kGridBlack, band, measured,
                       GridTextFormat::WordBreak | GridTextFormat::WordEllipsis);
        return;
    }
    const int p = ps.periods;
    // Columns run in blocks of p per day. With 6 periods, columns 8 to 20 touch days 1 to 3, and
    // day 1 then starts at column 6.
    const int firstDay = ps.first.x / p;
    const int lastDay = ps.end.x / p;
    MatrixBase2* planMatrix = ps.doc ? ps.doc->GetMatrixYearSchedule().get() : nullptr;
    const int remarksCol = ps.plan ? ps.plan->GetWeekScheduleCommentColIdx() : -1;
    for (int day = firstDay; day <= lastDay; ++day) {
        const int c0 = day * p;
        const int c1 = c0 + p - 1;
        if (c0 >= ps.cols)
            break;
        const GridRect a = GetCellRect(CPoint(c0, lastRow));
        const GridRect b = GetCellRect(CPoint(std::min(c1, ps.cols - 1), lastRow));
        const GridRect both = a.Union(b).Offset(-ps.origin.x, -ps.origin.y);
        if (a.IsEmpty() && b.IsEmpty())
            continue;
        const GridRect band(both.left, both.bottom + 1, both.right - 1, bottom);
        // All days share the same last row, so if one has no room below it, none has.
        if (band.top >= bottom)
            break;
        dc.FillRect(band, ps.bk);
        if (ps.plan && static_cast<size_t>(day) < ps.plan->GetDayList().size()) {
            const YearSchedule::DayInfo& info = ps.plan->GetDayList()[static_cast<size_t>(day)];
            std::vector<std::string> items = info.GetFldItems(FT::FLD_WEEK_SCHEDULE_HEADER);
            for (const std::string& item : info.GetFldItems(FT::FLD_WEEK_SCHEDULE_COMMENT))
                items.push_back(item);
            // The loop below indexes the label and colour arrays with i, so surplus texts are cut
            // off here.
            if (items.size() > kBandLabels.size())
                items.resize(kBandLabels.size());
            // Keeps long remarks from running into the next day; the clipping ends with this
            // block, before the bottom line is drawn.
            wxDCClipper clip(dc.Dc(), wxRect(band.left, band.top, band.Width(), band.Height()));
            dc.SetUpdateCurrentPos(true);
            dc.MoveTo(band.left + 1, band.top + 1);
            for (size_t i = 0; i < items.size(); ++i) {
                dc.SetTextColor(kBandLabelColor);
                dc.OutputText(kBandLabels[i]);
                dc.SetTextColor(kBandColors[i]);
                dc.OutputText(items[i]);
            }
        }
        dc.HLine(band.left, band.right, bottom, kGridBlack);
        if (planMatrix && remarksCol >= 0)
            if (CellBase2* remarks = planMatrix->GetCell(CPoint(remarksCol, day)); remarks && remarks->IsSelect())
                ps.selFrames.push_back(band);
    }
}

// ---------------------------------------------------------------------------------------------------
// Frames and the current cell

void CGridMatrixBase2::PaintFrames(GridDC& dc, PaintState& ps)
{
    const ColorRef frame = SettingColor(SettingInfo::COLOR_SEL_FRAME);
    for (const GridRect& r : ps.selFrames) {
        dc.RectOutline(r, frame, 1, wxPENSTYLE_SOLID);
        // A second outline one pixel further out makes the selection frame two pixels thick.
        dc.RectOutline(r.Inflate(1, 1, 1, 1), frame, 1, wxPENSTYLE_SOLID);
    }
    const ColorRef booking = SettingColor(SettingInfo::COLOR_BOOKING_FRAME);
    for (const GridRect& r : ps.bookingFrames)
        dc.RectOutline(r, booking, 2, wxPENSTYLE_SOLID);
    if (SettingOn(SettingInfo::BOOL_DISP_EMPHASIS_CLASS))
        for (const GridRect& r : ps.emphasisFrames)
            dc.RectOutline(r, kGridBlack, 2, wxPENSTYLE_SOLID);
    const auto markRect = [&](const CPoint& pos) {
        const GridRect r = GetCellRect(pos);
        return r.IsEmpty() ? r : r.Offset(-ps.origin.x, -ps.origin.y);
    };
    // The B marks are drawn first, so an A mark on the same cell lies on top.
    for (const std::vector<FrameMark>* marks : {&m_framesB, &m_framesA})
        for (const FrameMark& mark : *marks) {
            const GridRect r = markRect(mark.pos);
            if (!r.IsEmpty())
                dc.RectOutline(GridRect(r.left, r.top + 1, r.right - 1, r.bottom - 1), mark.color, mark.width,
                               wxPENSTYLE_SOLID);
        }
    for (const FrameMark& bar : m_bars) {
        const GridRect r = markRect(bar.pos);
        // Here the width is the height of a strip along the bottom edge of the cell: a width of 3
        // fills the lowest three pixels.
        if (!r.IsEmpty())
            dc.FillRect(GridRect(r.left, r.bottom - bar.width, r.right, r.bottom), bar.color);
    }
}

// Marks the current cell in the pane that has the keyboard focus, so several panes side by side
// show one cursor at most.
void CGridMatrixBase2::PaintCurrentCell(GridDC& dc, PaintState& ps)
{
    const CPoint cur = GetCurrentCell();
    if (FindFocus() != this || !IsValidPos(cur))
        return;
    const GridRect r = GetCellRect(cur).Offset(-ps.origin.x, -ps.origin.y);
    if (r.IsEmpty())
        return;
    const ColorRef frame = SettingColor(SettingInfo::COLOR_SEL_FRAME);
    // The outline is solid when this paint recorded at least one selection frame and dotted
    // otherwise.
    if (!ps.selFrames.empty())
        dc.RectOutline(r.Inflate(2, 2, 2, 2), frame, 1, wxPENSTYLE_SOLID);
    else
        dc.RectOutline(r.Inflate(2, 2, 1, 1), frame, 1, wxPENSTYLE_DOT);
    // A small square over the lower right corner, 7 pixels wide: with r.right at 100 it spans 97
    // to 104.
    dc.FillRect(GridRect(r.right - 3, r.bottom - 3, r.right + 4, r.bottom + 4), frame);
}
