/*
 * Implements a grid pane: a window that shows a matrix's body, column headers or row headers,
 * depending on its kind. The pane registers as a receiver of its matrix, whose events drop the
 * layout or repaint cells. Points travel from client to content pixels through the scroll origin,
 * then to a display cell, and through the display map to a matrix position; rectangles go the
 * other way. Map and boundaries are built on demand, so whatever changes them must call
 * InvalidateLayout. Timers bring up the tip and end a flash with a repaint.
 */
#include "GridMatrixBase2.h"

#include "GridCtrlBase2.h"
#include "GridDC.h"
#include "GridToolTipWindow.h"
#include "TavorinDoc.h"
#include "UiFont.h"

#include <wx/dcbuffer.h>
#include <wx/modalhook.h>

#include <memory>
#include <set>

namespace {

// Line height and half-width character width of the three grid fonts.
constexpr int kFontHeights[3] = {14, 16, 18};
constexpr int kFontWidths[3] = {4, 5, 6};

// Gives a null cell when the list is missing or shorter than the index, so a header list may lag
// behind the matrix's own count.
CellPtr HeaderCellAt(const HeaderCellListPtr& list, int index)
{
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return CellPtr();
    return list->GetCells()[static_cast<size_t>(index)];
}

// A dialog opening comes in front of every pane: each takes its tip down, shown or still due, as the
// pointer has left it. The hook lives while any pane does.
class TipsDownOnDialog : public wxModalDialogHook {
public:
    // The hook is registered by its own address for exactly its lifetime, which is why copying is
    // ruled out.
    TipsDownOnDialog() { Register(); }
    ~TipsDownOnDialog() override { Unregister(); }
    TipsDownOnDialog(const TipsDownOnDialog&) = delete;
    TipsDownOnDialog& operator=(const TipsDownOnDialog&) = delete;

    static void Add(CGridMatrixBase2* pane)
    {
        // The set holds plain pointers, so a pane must take itself out before it is gone; its
        // destructor does.
        Panes().insert(pane);
        if (!Hook())
            Hook() = std::make_unique<TipsDownOnDialog>();
    }
    static void Remove(CGridMatrixBase2* pane)
    {
        Panes().erase(pane);
        if (Panes().empty())
            Hook().reset();
    }

protected:
    int Enter(wxDialog*) override
    {
        // HideTip leaves the set of panes alone, so it may be called while iterating over them.
        for (CGridMatrixBase2* pane : Panes())
            pane->HideTip();
        // wxID_NONE lets the dialog open as usual; another value would be taken as its result
        // without showing it.
        return wxID_NONE;
    }

private:
    static std::set<CGridMatrixBase2*>& Panes()
    {
        static std::set<CGridMatrixBase2*> panes;
        return panes;
    }
    static std::unique_ptr<TipsDownOnDialog>& Hook()
    {
        // Both statics live inside functions, so they are made at first use and do not depend on
        // initialization order across source files.
        static std::unique_ptr<TipsDownOnDialog> hook;
        return hook;
    }
};

} // namespace

CGridMatrixBase2::CGridMatrixBase2(int kind) : m_kind(kind)
{
    // Runs before Create, when no native window exists yet. A dialog opening in between still
    // reaches HideTip, which touches only the tip timer and the tip window.
    m_owner = this;
    TipsDownOnDialog::Add(this);
}

CGridMatrixBase2::~CGridMatrixBase2()
{
    // Comes first, so that no dialog can call into a pane that is being torn down.
    TipsDownOnDialog::Remove(this);
    m_tipTimer.Stop();
    m_flashTimer.Stop();
    // A window must not be destroyed while it holds the mouse capture.
    if (HasCapture())
        wxWindow::ReleaseMouse();
    // The matrix may outlive the pane and would otherwise go on sending events to it.
    if (m_matrix)
        m_matrix->RemoveReceiver(this);
}

bool CGridMatrixBase2::Create(wxWindow* parent, wxWindowID id)
{
    // Keys reach the pane even inside a panel that navigates with Tab; painting covers everything.
    if (!wxWindow::Create(parent, id, wxPoint(0, 0), wxSize(1, 1),
                          wxWANTS_CHARS | wxCLIP_CHILDREN | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // The system no longer erases the background, so the paint handler has to cover the whole
    // update region.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Both timers report to the same handler, and OnTimer tells them apart by these ids.
    m_tipTimer.SetOwner(this, kTipTimerId);
    m_flashTimer.SetOwner(this, kFlashTimerId);

    Bind(wxEVT_PAINT, &CGridMatrixBase2::OnPaintEvent, this);
    Bind(wxEVT_LEFT_DOWN, &CGridMatrixBase2::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CGridMatrixBase2::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CGridMatrixBase2::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CGridMatrixBase2::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CGridMatrixBase2::OnRightUp, this);
    Bind(wxEVT_MOTION, &CGridMatrixBase2::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CGridMatrixBase2::OnLeave, this);
    Bind(wxEVT_MOUSEWHEEL, &CGridMatrixBase2::OnWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGridMatrixBase2::OnCaptureLost, this);
    Bind(wxEVT_SET_CURSOR, &CGridMatrixBase2::OnSetCursor, this);
    Bind(wxEVT_CHAR_HOOK, &CGridMatrixBase2::OnKeyHook, this);
    Bind(wxEVT_KEY_UP, &CGridMatrixBase2::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CGridMatrixBase2::OnChar, this);
    Bind(wxEVT_MENU, &CGridMatrixBase2::OnMenu, this);
    Bind(wxEVT_SET_FOCUS, &CGridMatrixBase2::OnFocus, this);
    Bind(wxEVT_TIMER, &CGridMatrixBase2::OnTimer, this);
    return true;
}

const GridFont& CGridMatrixBase2::GetPaneFont() const
{
    // Each font is made at its first use and kept for the pane's life, so switching back costs no
    // measuring. The index needs no check here because SetFontIndex accepts only 0 to 2.
    std::optional<GridFont>& font = m_fonts[static_cast<size_t>(m_fontIndex)];
    if (!font)
        font = MakeGridFont(kFontHeights[m_fontIndex], kFontWidths[m_fontIndex]);
    return *font;
}

CTavorinDoc* CGridMatrixBase2::Doc() const
{
    return GetActiveDoc();
}

// ---------------------------------------------------------------------------------------------------
// Binding and sizes

void CGridMatrixBase2::SetMatrix(const MatrixPtr& matrix)
{
    // Leaving before joining keeps the pane registered once even when the same matrix is set
    // again. A null matrix simply unbinds the pane.
    if (m_matrix)
        m_matrix->RemoveReceiver(this);
    m_matrix = matrix;
    if (m_matrix)
        m_matrix->AddReceiver(this);
    InvalidateLayout();
    Refresh();
}

void CGridMatrixBase2::SetDispClass(DispClassBase* delegate)
{
    if (m_disp == delegate)
        return;
    m_disp = delegate;
    // The delegate builds the display map, so a map made by the former one cannot stay.
    InvalidateLayout();
}

bool CGridMatrixBase2::SetCellSize(const GridSize& size)
{
    // Only stores the size, as do the two setters below. When one answers true, InvalidateLayout
    // must follow before the new sizes show in the positions; returning the change lets a caller
    // set several and invalidate once.
    return m_geometry.SetCellSize(size);
}

bool CGridMatrixBase2::SetRowHeights(const std::vector<int>& heights)
{
    return m_geometry.SetRowHeights(heights);
}

bool CGridMatrixBase2::SetColWidths(const std::vector<int>& widths)
{
    return m_geometry.SetColWidths(widths);
}

bool CGridMatrixBase2::SetFontIndex(int index)
{
    // The index reaches into three-entry tables, so anything outside 0 to 2 is refused. False also
    // means the font was already in use.
    if (index < 0 || index > 2 || index == m_fontIndex)
        return false;
    m_fontIndex = index;
    Refresh();
    return true;
}

void CGridMatrixBase2::SetScrollUnits(int horizontal, int vertical)
{
    // A unit is the number of pixels per scroll step. Zero or less becomes 1, as a unit of 0 would
    // pin the scroll origin at 0.
    m_scrollUnitH = horizontal > 0 ? horizontal : 1;
    m_scrollUnitV = vertical > 0 ? vertical : 1;
}

void CGridMatrixBase2::InvalidateLayout()
{
    m_geometry.Invalidate();
    Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Display map and positions

void CGridMatrixBase2::EnsureDisplayMap()
{
    if (!m_matrix)
        return;
    MatrixBase2* matrix = m_matrix.get();
    const int rows = static_cast<int>(matrix->GetRowCount());
    const int cols = static_cast<int>(matrix->GetColCount());
    // The builder runs only if the map is missing or its counts differ, and within this call, so
    // capturing locals by reference holds.
    m_geometry.EnsureDisplayMap(rows, cols, [&](GridDisplayMap& map) {
        GetDispClass().BuildDisplayMap(matrix, map.dispRowToRow, map.dispColToCol, map.rowToDispRow, map.colToDispCol);
    });
}

void CGridMatrixBase2::BuildPositions()
{
    if (!m_matrix)
        return;
    MatrixBase2* matrix = m_matrix.get();
    const int rows = static_cast<int>(matrix->GetRowCount());
    const int cols = static_cast<int>(matrix->GetColCount());
    m_geometry.BuildPositions(rows, cols, [&](GridDisplayMap& map) {
        GetDispClass().BuildDisplayMap(matrix, map.dispRowToRow, map.dispColToCol, map.rowToDispRow, map.colToDispCol);
    });
}

CPoint CGridMatrixBase2::DisplayToMatrix(const CPoint& disp)
{
    // Without a matrix nothing is built, and the map emptied by SetMatrix answers -1 on both axes.
    EnsureDisplayMap();
    return m_geometry.DisplayToMatrix(disp);
}

CPoint CGridMatrixBase2::MatrixToDisplay(const CPoint& pos)
{
    EnsureDisplayMap();
    return m_geometry.MatrixToDisplay(pos);
}

GridSize CGridMatrixBase2::GetDisplayCount()
{
    EnsureDisplayMap();
    return m_geometry.GetDisplayCount();
}

CPoint CGridMatrixBase2::Normalize(const CPoint& pos) const
{
    // A header pane has one meaningful axis; the other is pinned to 0, so (5, 7) in a column
    // header becomes (5, 0). A miss of (-1, -1) becomes (-1, 0) there, so callers must test the
    // pane's own axis.
    if (m_kind == GRID_PANE_COL_HEADER)
        return CPoint(pos.x, 0);
    if (m_kind == GRID_PANE_ROW_HEADER)
        return CPoint(0, pos.y);
    return pos;
}

bool CGridMatrixBase2::IsValidPos(const CPoint& raw)
{
    if (!m_matrix)
        return false;
    const CPoint pos = Normalize(raw);
    switch (m_kind) {
    // A header position is checked against its own axis only, so column headers remain valid in a
    // matrix without rows.
    case GRID_PANE_COL_HEADER: return pos.x >= 0 && pos.x < static_cast<int>(m_matrix->GetColCount());
    case GRID_PANE_ROW_HEADER: return pos.y >= 0 && pos.y < static_cast<int>(m_matrix->GetRowCount());
    default: return m_matrix->IsValidPos(pos);
    }
}

CellPtr CGridMatrixBase2::GetCellPtr(const CPoint& raw)
{
    const CPoint pos = Normalize(raw);
    if (!IsValidPos(pos))
        return CellPtr();
    switch (m_kind) {
    case GRID_PANE_COL_HEADER: return HeaderCellAt(m_matrix->GetColHeaderList(), pos.x);
    case GRID_PANE_ROW_HEADER: return HeaderCellAt(m_matrix->GetRowHeaderList(), pos.y);
    default: return m_matrix->GetCellPtr(pos);
    }
}

CellBase2* CGridMatrixBase2::GetCell(const CPoint& pos)
{
    // The plain pointer does not keep the cell alive; to hold on to a cell, use GetCellPtr.
    return GetCellPtr(pos).get();
}

GridRect CGridMatrixBase2::GetDisplayCellRect(const CPoint& disp)
{
    BuildPositions();
    return m_geometry.GetDisplayCellRect(disp);
}

GridRect CGridMatrixBase2::GetCellRect(const CPoint& raw)
{
    const CPoint pos = Normalize(raw);
    if (!IsValidPos(pos))
        return GridRect();
    // Positions are built only after the check, so an invalid position costs no layout work.
    BuildPositions();
    return m_geometry.GetCellRectOfMatrixPos(pos);
}

wxPoint CGridMatrixBase2::GetScrollOrigin() const
{
    if (!m_grid)
        return wxPoint(0, 0);
    // Scroll positions count steps, not pixels: position 3 with a unit of 40 gives an origin of
    // 120.
    const int x = m_grid->GetScrollPosition(0) * m_scrollUnitH;
    const int y = m_grid->GetScrollPosition(1) * m_scrollUnitV;
    switch (m_kind) {
    // A header follows the body along its own axis and stays put on the other.
    case GRID_PANE_COL_HEADER: return wxPoint(x, 0);
    case GRID_PANE_ROW_HEADER: return wxPoint(0, y);
    default: return wxPoint(x, y);
    }
}

CPoint CGridMatrixBase2::HitTest(const CPoint& content, bool boundaryMode)
{
    if (!m_matrix)
        return CPoint(-1, -1);
    BuildPositions();
    return m_geometry.HitTest(content, boundaryMode);
}

CPoint CGridMatrixBase2::DisplayCellAtClientPoint(const wxPoint& client)
{
    const wxSize size = GetClientSize();
    if (client.x < 0 || client.y < 0 || client.x >= size.x || client.y >= size.y)
        return CPoint(-1, -1);
    const wxPoint origin = GetScrollOrigin();
    // Adding the origin turns client into content pixels: x 30 with an origin of 120 is 150, which
    // in columns 40 wide is display column 3.
    return HitTest(CPoint(client.x + origin.x, client.y + origin.y), false);
}

CPoint CGridMatrixBase2::CellAtClientPoint(const wxPoint& client)
{
    if (!m_matrix)
        return CPoint(-1, -1);
    const wxSize size = GetClientSize();
    // A miss is normalized too, so a header pane reports it with 0 on its pinned axis.
    if (client.x < 0 || client.y < 0 || client.x >= size.x || client.y >= size.y)
        return Normalize(CPoint(-1, -1));
    const CPoint disp = DisplayCellAtClientPoint(client);
    const CPoint pos = DisplayToMatrix(disp);
    // A point over a column but off the rows arrives here with disp.y of -1, because HitTest keeps
    // the column on a row miss.
    if (IsTeacherHoursBody() && pos.x >= 0 && disp.y < 0 && m_bandSize.cy > 0) {
        // The band below a weekly timetable answers its column with row -1, all the way down to the
        // pane's bottom, where it is drawn to (its laid-out height only makes room to scroll to it).
        const std::vector<int>& rows = m_geometry.GetDisplayRowBounds();
        const int y = client.y + GetScrollOrigin().y;
        if (!rows.empty() && y >= rows.back())
            return CPoint(pos.x, -1);
    }
    // The raw position is tested as well as the normalized one: in a column header (3, -1) would
    // become (3, 0) and pass, although the point lies on no displayed row.
    if (!IsValidPos(Normalize(pos)) || pos.x < 0 || pos.y < 0)
        return Normalize(CPoint(-1, -1));
    return Normalize(pos);
}

wxPoint CGridMatrixBase2::CellOriginAtScreenPoint(const wxPoint& screen)
{
    const wxPoint client = ScreenToClient(screen);
    const CPoint disp = DisplayCellAtClientPoint(client);
    const GridRect rect = GetDisplayCellRect(disp);
    if (rect.IsEmpty())
        return wxPoint(-1, -1);
    const wxPoint origin = GetScrollOrigin();
    // Taking off 1 steps back over the grid line to the cell's outer corner. Display column 1 of
    // width 40 has left 41, so its origin is content 40, or client 30 when scrolled by 10.
    return ClientToScreen(wxPoint(rect.left - 1 - origin.x, rect.top - 1 - origin.y));
}

void CGridMatrixBase2::InvalidateCell(const CPoint& pos)
{
    if (!IsValidPos(pos))
        return;
    const GridRect rect = GetCellRect(pos);
    // A valid position may have no displayed row or column, and then there is nothing to repaint.
    if (rect.IsEmpty())
        return;
    const wxPoint origin = GetScrollOrigin();
    // The rectangle is in content pixels and has to be shifted by the scroll origin. No erase is
    // asked for, since painting covers the background itself.
    RefreshRect(wxRect(rect.left - origin.x, rect.top - origin.y, rect.Width(), rect.Height()), false);
    m_repaintPending = true;
}

bool CGridMatrixBase2::IsTeacherHoursBody() const
{
    // The kind is part of the test because header panes bound to the same matrix must not answer
    // for the band below the body.
    return m_kind == GRID_PANE_BODY && m_matrix && m_matrix->GetMatrixType() == MatrixKind::TeacherHour;
}

bool CGridMatrixBase2::IsYearPlan() const
{
    return m_matrix && m_matrix->GetMatrixType() == MatrixKind::YearSchedule;
}

// ---------------------------------------------------------------------------------------------------
// Marks

void CGridMatrixBase2::AddFrameMarkA(const CPoint& pos, ColorRef color, int width)
{
    // Marks are only recorded; adding one asks for no repaint. Frames on the same cell pile up in
    // the order they were added.
    m_framesA.push_back(FrameMark{pos, color, width});
}

void CGridMatrixBase2::AddFrameMarkB(const CPoint& pos, ColorRef color, int width)
{
    m_framesB.push_back(FrameMark{pos, color, width});
}

void CGridMatrixBase2::AddFillMark(const CPoint& pos, ColorRef color)
{
    // Fills are keyed by position, so a second fill on a cell replaces the first, unlike frames
    // and bars.
    m_fills[pos] = color;
}

void CGridMatrixBase2::AddBarMark(const CPoint& pos, ColorRef color, int height)
{
    // Bars reuse FrameMark, with the bar's height in the field that holds the line width for
    // frames.
    m_bars.push_back(FrameMark{pos, color, height});
}

void CGridMatrixBase2::AddLinkMark(const CPoint& first, ColorRef color, int width, const CPoint& second)
{
    m_links.push_back(LinkMark{first, second, color, width});
}

void CGridMatrixBase2::DrawRectOutline(GridDC& dc, const GridRect& rect, ColorRef color, int width, wxPenStyle style)
{
    dc.RectOutline(rect, color, width, style);
}

void CGridMatrixBase2::DrawLink(GridDC& dc, const GridRect& a, const GridRect& b, ColorRef color, int size)
{
    const int ax = (a.left + a.right) / 2;
    const int ay = (a.top + a.bottom) / 2;
    const int bx = (b.left + b.right) / 2;
    const int by = (b.top + b.bottom) / 2;
    dc.Line(ax, ay, bx, by, color, size);
    // The odd side leaves a middle pixel on the cell's centre: size 2 around 50 gives edges 48 and
    // 53. The squares are drawn after the line and so cover its ends.
    const int side = 2 * size + 1;
    dc.FillRect(GridRect(ax - size, ay - size, ax - size + side, ay - size + side), color);
    dc.FillRect(GridRect(bx - size, by - size, bx - size + side, by - size + side), color);
}

// ---------------------------------------------------------------------------------------------------
// The bound matrix's events

void CGridMatrixBase2::OnChanged(MatrixBase2*)
{
    // The whole layout goes, since the map may differ even when the row and column counts are
    // unchanged, which EnsureDisplayMap would not notice.
    InvalidateLayout();
}

void CGridMatrixBase2::OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2*, CellBase2*)
{
    // An event from a matrix other than the bound one, or one without a position, is ignored.
    if (matrix == m_matrix.get() && pos)
        InvalidateCell(*pos);
}

void CGridMatrixBase2::OnSizeChanged(MatrixBase2*) {}

bool CGridMatrixBase2::OnRefresh(MatrixBase2* matrix)
{
    Refresh();
    Send(&CGridMatrixBase2EventReceiver::OnMatrixRefreshed, this, matrix);
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Timers and the tip

void CGridMatrixBase2::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kTipTimerId) {
        // Stopping here makes the timer fire once per start, whichever way it was started.
        m_tipTimer.Stop();
        // A pane gone behind another tab meanwhile shows no tip.
        if (GridToolTipWindow::HasText(m_tipText) && IsShownOnScreen())
            ShowTip();
        else
            HideTip();
        return;
    }
    if (event.GetId() == kFlashTimerId) {
        m_flashTimer.Stop();
        Refresh();
        return;
    }
    // Timer events with other ids are passed on to further handlers.
    event.Skip();
}

void CGridMatrixBase2::ShowTip()
{
    // The tip window is made at the first tip and reused afterwards, so a pane that never shows
    // one has none.
    if (!m_tipWindow)
        m_tipWindow = new GridToolTipWindow(this);
    // The pointer is read now rather than when the timer started, so the tip appears where the
    // pointer currently is.
    m_tipWindow->ShowText(m_tipText, wxGetMousePosition(), kTipMaxWidth);
}

void CGridMatrixBase2::HideTip()
{
    // A tip taken down stays down until the pointer rests again.
    m_tipTimer.Stop();
    // The window may not exist yet: the dialog hook calls this for every pane, including those
    // that never showed a tip.
    if (m_tipWindow && m_tipWindow->IsShown())
        m_tipWindow->Hide();
}

bool CGridMatrixBase2::IsTipShown() const
{
    // A tip that is still waiting on its timer does not count as shown.
    return m_tipWindow && m_tipWindow->IsShown();
}
